#pragma once

#include <cstdint>

namespace cc {

// The most bytes deflate data of the given length can inflate to: one input byte
// never expands past about 1032, plus slack for headers and tiny inputs. Sizes that
// a header states beyond this are lies.
inline uint64_t ccMostInflatableFrom(uint64_t compressedLength) { return compressedLength * 1032 + 1024; }

} // namespace cc
