/*
 * Converts NUL-terminated UTF-8 text into a zero-terminated UTF-16 buffer and offers small helpers
 * over UTF-16 units. decodeOne checks and decodes one sequence at a time, refusing overlong forms,
 * surrogates and values above U+10FFFF. cc_utf8_to_utf16 writes each code point as one unit or a
 * surrogate pair and gives up at the first bad sequence. The trim and search helpers work per code
 * unit, so a surrogate pair counts as two units.
 */
#include "support/ccUTF8.h"

#include <cstring>

namespace cc {

namespace {

// Decodes one well-formed sequence at text[i] into cp and advances i; false when ill-formed.
bool decodeOne(const unsigned char* text, std::size_t size, std::size_t& i, unsigned int& cp)
{
    const unsigned char lead = text[i];
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    }

    // extra is the number of continuation bytes the lead byte announces, and cp starts with the
    // lead's payload bits.
    int extra = 0;
    // Bounds of the second byte; they exclude overlong forms, surrogates and anything past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0Fu;
        // After E0 the next byte must be A0..BF, since 80..9F would encode a value below 0x800
        // (overlong); after ED it must be 80..9F, since A0..BF would give surrogates D800..DFFF.
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07u;
        // After F0 the next byte must be 90..BF, or the value would be below 0x10000; after F4 it
        // must be 80..8F, or it would pass 0x10FFFF.
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        // Stray continuation bytes, C0, C1 and F5..FF.
        return false;
    }

    // i < size here, so size - i - 1 is the number of bytes after the lead and cannot wrap, and i
    // + extra is never computed.
    if (size - i - 1 < static_cast<std::size_t>(extra)) {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char byte = text[i + k];
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (byte < min || byte > max) {
            return false;
        }
        // Example E2 82 AC: cp starts at 2, becomes (2 << 6) | 0x02 = 0x82, then (0x82 << 6) |
        // 0x2C = 0x20AC.
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    i += 1 + extra;
    return true;
}

} // namespace

unsigned short* cc_utf8_to_utf16(const char* text, int* length)
{
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t size = std::strlen(text);
    // One unit per byte always suffices: no character needs more units than it has bytes.
    unsigned short* out = new unsigned short[size + 1]();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);

    // out is zero-filled, so the unit after the last one written is already the terminator.
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < size) {
        unsigned int cp = 0;
        if (!decodeOne(bytes, size, i, cp)) {
            delete[] out;
            return nullptr;
        }
        if (cp < 0x10000u) {
            out[units++] = static_cast<unsigned short>(cp);
        } else {
            // Example U+1F600: minus 0x10000 gives 0xF600; the high unit is D800 + 0x3D = D83D and
            // the low unit is DC00 + 0x200 = DE00.
            cp -= 0x10000u;
            out[units++] = static_cast<unsigned short>(0xD800u + (cp >> 10));
            out[units++] = static_cast<unsigned short>(0xDC00u + (cp & 0x3FFu));
        }
    }

    if (length != nullptr) {
        *length = static_cast<int>(units);
    }
    return out;
}

int cc_wcslen(const unsigned short* s)
{
    int n = 0;
    while (s[n] != 0) {
        ++n;
    }
    return n;
}

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* s)
{
    return std::vector<unsigned short>(s, s + cc_wcslen(s));
}

bool isspace_unicode(unsigned short c)
{
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void cc_utf8_trim_ws(std::vector<unsigned short>* v)
{
    std::size_t end = v->size();
    // A vector made only of white space ends up empty.
    while (end > 0 && isspace_unicode((*v)[end - 1])) {
        --end;
    }
    v->resize(end);
}

int cc_utf8_find_last_not_char(const std::vector<unsigned short>& v, unsigned short c)
{
    // Counting down from size keeps the unsigned index from wrapping, and an empty vector gives -1
    // at once.
    for (std::size_t i = v.size(); i > 0; --i) {
        if (v[i - 1] != c) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

} // namespace cc
