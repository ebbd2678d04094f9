#pragma once

namespace cc {

// The engine's version banner; the same text for the whole run.
const char* engineVersion();

} // namespace cc
