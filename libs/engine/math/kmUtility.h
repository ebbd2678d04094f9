#pragma once

namespace cc {

float kmSQR(float x);

// Uses the true value of pi, so kmDegreesToRadians(180) is pi rounded to float.
float kmDegreesToRadians(float degrees);

} // namespace cc
