/*
 * Trims blank and control bytes from both ends of typed text and leaves the middle untouched.
 */
#include "Screens/Social/TypedPathText.h"

namespace {

// Matches space, the bytes below it, and DEL. Bytes of multibyte UTF-8 characters are all 0x80 or
// more, so they never match.
bool isEdgeBlank(unsigned char c) { return c <= 0x20 || c == 0x7f; }

} // namespace

std::string typedPathText(const std::string& typed)
{
    size_t begin = 0, end = typed.size();
    while (begin < end && isEdgeBlank(static_cast<unsigned char>(typed[begin])))
        ++begin;
    while (end > begin && isEdgeBlank(static_cast<unsigned char>(typed[end - 1])))
        --end;
    return typed.substr(begin, end - begin);
}
