#pragma once

namespace cc {

float kmSQR(float x);

// Uses the true value of pi, so kmDegreesToRadians(180) is pi rounded to float.
float kmDegreesToRadians(float degrees);

// Broken invariants of the matrix code: writes the message to standard error and aborts.
[[noreturn]] void kmFatal(const char* message);

} // namespace cc
