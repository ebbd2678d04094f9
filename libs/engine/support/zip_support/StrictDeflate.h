#pragma once

#include <cstddef>

namespace cc {

// Walks a zlib stream's blocks without inflating them: true when every block has a header
// zlib accepts and complete codes, the streams libdeflate reads exactly as zlib does.
// libdeflate accepts more than zlib in dynamic headers (over 286 literal/length or 30
// distance codes, a code-length repeat past the count) and reads any bits through an empty
// or one-code table where zlib finds an invalid code; those streams, and any that are cut
// short or malformed, give false and are left to zlib.
bool ccIsStrictDeflate(const unsigned char* zlibData, size_t length);

} // namespace cc
