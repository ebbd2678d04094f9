#pragma once

namespace cc {

// A broken invariant of the engine (never caused by input): writes "Assertion failed:
// (expression), in where" to standard error and aborts, in every build.
[[noreturn]] void ccFailAssertion(const char* expression, const char* where);

} // namespace cc
