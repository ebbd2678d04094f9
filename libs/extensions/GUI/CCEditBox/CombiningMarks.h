#pragma once

#include <cstddef>
#include <string>

namespace cc {
namespace extension {

// A mark drawn on the character before it (an accent, a vowel sign): Unicode's combining
// marks, general categories Mn, Mc and Me.
bool isCombiningMark(char32_t c);
// Whether UTF-8 text starts with a combining mark.
bool startsWithCombiningMark(const std::string& text);
// Where the last character of UTF-8 text starts, the marks after it counted with it (0 for
// empty text).
size_t lastCharacterStart(const std::string& text);

} // namespace extension
} // namespace cc
