/*
 * Decodes Base64 with a 256-entry lookup table built on first use. _base64Decode packs each four
 * alphabet characters into 24 bits and writes three bytes, and it finishes a short last group when
 * "=" follows. base64Decode sizes and allocates the buffer around it and frees it on error.
 */
#include "support/base64.h"

#include <cstddef>
#include <new>

namespace cc {
namespace {

// 0..63 for alphabet characters, -1 for everything else.
struct DecodeTable {
    signed char value[256];
    DecodeTable()
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
};

const DecodeTable& decodeTable()
{
    // As a function-local static, the table is built once, on first use.
    static const DecodeTable table;
    return table;
}

} // namespace

int _base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength)
{
    const DecodeTable& table = decodeTable();
    unsigned int bits = 0;
    int pending = 0;
    unsigned int written = 0;
    int errors = 0;
    bool sawPad = false;

    for (unsigned int i = 0; i < inLength; ++i) {
        unsigned char c = in[i];
        if (c == '=') {
            sawPad = true;
            break;
        }
        int value = table.value[c];
        if (value < 0)
            continue;
        // Each character adds 6 bits at the bottom. The first three are each shifted left 6, and
        // the fourth fills the low bits unshifted, giving 24 bits that are written high byte
        // first.
        bits += static_cast<unsigned int>(value);
        if (++pending == 4) {
            out[written++] = static_cast<unsigned char>(bits >> 16);
            out[written++] = static_cast<unsigned char>(bits >> 8);
            out[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        } else {
            bits <<= 6;
        }
    }

    if (sawPad) {
        // Two characters give 18 bits, whose top 8 (bits >> 10) make one byte. Three characters
        // give 24 bits, which hold two bytes. One character cannot make a byte and counts as an
        // error.
        switch (pending) {
        case 1:
            errors = 1;
            break;
        case 2:
            out[written++] = static_cast<unsigned char>(bits >> 10);
            break;
        case 3:
            out[written++] = static_cast<unsigned char>(bits >> 16);
            out[written++] = static_cast<unsigned char>(bits >> 8);
            break;
        default:
            break;
        }
    }
    // Without "=", an incomplete last group is dropped.

    *outLength = written;
    return errors;
}

unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    // 64-bit arithmetic: inLength * 3 overflows 32 bits for large inputs.
    size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    *out = new (std::nothrow) unsigned char[capacity];
    if (!*out)
        return 0;
    unsigned int length = 0;
    if (_base64Decode(in, inLength, *out, &length) != 0) {
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    return length;
}

} // namespace cc
