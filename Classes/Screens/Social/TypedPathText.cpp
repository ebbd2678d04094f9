#include "Screens/Social/TypedPathText.h"

namespace {

bool isEdgeBlank(unsigned char c) { return c <= 0x20 || c == 0x7f; }

} // namespace

std::string typedPathText(const std::string& typed, size_t maxBytes)
{
    size_t begin = 0, end = typed.size();
    while (begin < end && isEdgeBlank(static_cast<unsigned char>(typed[begin])))
        ++begin;
    while (end > begin && isEdgeBlank(static_cast<unsigned char>(typed[end - 1])))
        --end;
    std::string text = typed.substr(begin, end - begin);
    if (text.size() > maxBytes) {
        size_t cut = maxBytes;
        // Back to the first byte of the character the cut falls in.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}
