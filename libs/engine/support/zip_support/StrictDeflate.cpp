#include "support/zip_support/StrictDeflate.h"

#include <cstdint>
#include <cstring>

namespace cc {
namespace {

constexpr int kMaxCodeLength = 15;
constexpr int kLitLenMost = 286;    // zlib's most; the fixed code's 286 and 287 are invalid
constexpr int kDistanceMost = 30;   // likewise; 30 and 31 are invalid
constexpr int kEndOfBlock = 256;

const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A decoded symbol: the bits it takes with its extra bits (the walk needs only their
// count), its kind, and the symbol itself. kPlain is a literal, a distance or a code
// length; kLong, a code longer than the table.
enum Kind : uint32_t { kPlain, kLength, kEnd, kLong, kInvalid };
constexpr uint32_t kRare = 6u << 8;  // kEnd, kLong or kInvalid
constexpr uint32_t entry(Kind kind, unsigned bits, int symbol = 0)
{
    return uint32_t(symbol) << 16 | uint32_t(kind) << 8 | bits;
}
constexpr unsigned bitsOf(uint32_t e) { return e & 0xff; }
constexpr Kind kindOf(uint32_t e) { return Kind(e >> 8 & 0xff); }
constexpr int symbolOf(uint32_t e) { return int(e >> 16); }

// The deflate bits, lowest first. Past the end it reads zeros, counted, so that a walk
// that used any of them is known to have run off the data.
class BitReader {
public:
    BitReader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}

    // At least 56 bits to peek at.
    void refill()
    {
        if (m_end - m_p >= 8) {
            uint64_t word;
            std::memcpy(&word, m_p, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap64(word);
#endif
            m_bits |= word << m_count;
            m_p += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        for (; m_count <= 56; m_count += 8) {
            if (m_p < m_end)
                m_bits |= uint64_t(*m_p++) << m_count;
            else
                m_zeros += 8;
        }
    }
    uint64_t peek() const { return m_bits; }
    void drop(unsigned n)
    {
        m_bits >>= n;
        m_count -= n;
    }
    unsigned take(unsigned n)
    {
        const unsigned v = unsigned(m_bits & ((uint64_t(1) << n) - 1));
        drop(n);
        return v;
    }
    bool ranOff() const { return m_zeros > m_count; }

    // Skips a stored block: the rest of the byte, the checked length and the bytes.
    bool skipStored()
    {
        drop(m_count & 7);
        refill();
        const unsigned length = take(16);
        const unsigned complement = take(16);
        if (ranOff() || length != (~complement & 0xffff))
            return false;
        m_p -= (m_count - m_zeros) / 8;  // whole bytes read ahead
        m_bits = 0;
        m_count = 0;
        m_zeros = 0;
        if (size_t(m_end - m_p) < length)
            return false;
        m_p += length;
        return true;
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
    uint64_t m_bits = 0;
    unsigned m_count = 0;  // bits in m_bits
    unsigned m_zeros = 0;  // zero bits read past the end
};

// A prefix code: a table on its first kTableBits bits, and canonical order for the few
// longer codes.
template <int kTableBits, int kSymbols>
class Code {
public:
    // False unless the lengths make a complete code: zlib refuses an over-full one, and of
    // the incomplete ones takes only those libdeflate reads differently (empty, one code).
    bool build(const uint8_t* lengths, int count, uint32_t (*entryOf)(int symbol, unsigned length))
    {
        int perLength[kMaxCodeLength + 1] = {};
        for (int s = 0; s < count; ++s)
            ++perLength[lengths[s]];
        int left = 1;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            left = left * 2 - perLength[len];
            if (left < 0)
                return false;
        }
        if (left != 0)
            return false;

        int index[kMaxCodeLength + 1] = {};  // where each length's symbols start in m_sorted
        unsigned next[kMaxCodeLength + 1] = {};  // each length's next code
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            m_perLength[len] = perLength[len];
            if (len > 1) {
                index[len] = index[len - 1] + perLength[len - 1];
                next[len] = (next[len - 1] + unsigned(perLength[len - 1])) << 1;
            }
        }
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (len == 0)
                continue;
            const uint32_t e = entryOf(s, unsigned(len)) | uint32_t(s) << 16;
            m_sorted[index[len]++] = e;
            const unsigned reversed = reverse(next[len]++, len);
            if (len <= kTableBits) {
                for (unsigned i = reversed; i < (1u << kTableBits); i += 1u << len)
                    m_table[i] = e;
            } else {
                m_table[reversed & ((1u << kTableBits) - 1)] = entry(kLong, 0);
            }
        }
        return true;
    }

    // The entry for the table's bits: kLong when the code is longer.
    uint32_t first(uint64_t bits) const { return m_table[bits & ((1u << kTableBits) - 1)]; }
    uint32_t decode(uint64_t bits) const
    {
        const uint32_t e = first(bits);
        return kindOf(e) == kLong ? decodeLong(bits) : e;
    }

private:
    static unsigned reverse(unsigned code, int length)
    {
        unsigned r = 0;
        for (int i = 0; i < length; ++i, code >>= 1)
            r = r << 1 | (code & 1);
        return r;
    }

    // A bit at a time, for codes longer than the table.
    uint32_t decodeLong(uint64_t bits) const
    {
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len, bits >>= 1) {
            code |= int(bits & 1);
            if (code - first < m_perLength[len])
                return m_sorted[index + code - first];
            index += m_perLength[len];
            first = (first + m_perLength[len]) << 1;
            code <<= 1;
        }
        return entry(kInvalid, 0);
    }

    uint32_t m_table[1u << kTableBits];
    uint32_t m_sorted[kSymbols];  // entries in canonical order
    int m_perLength[kMaxCodeLength + 1] = {};
};

using LitLenCode = Code<11, 288>;
using DistanceCode = Code<9, 32>;
using CodeLengthCode = Code<7, 19>;

uint32_t litLenEntry(int s, unsigned length)
{
    if (s < kEndOfBlock)
        return entry(kPlain, length);
    if (s == kEndOfBlock)
        return entry(kEnd, length);
    if (s < kLitLenMost)
        return entry(kLength, length + kLengthExtra[s - 257]);
    return entry(kInvalid, length);
}

uint32_t distanceEntry(int s, unsigned length)
{
    return s < kDistanceMost ? entry(kPlain, length + kDistanceExtra[s]) : entry(kInvalid, length);
}

uint32_t codeLengthEntry(int, unsigned length) { return entry(kPlain, length); }

struct Codes {
    LitLenCode litLen;
    DistanceCode distance;
};

bool buildFixedCodes(Codes& codes)
{
    uint8_t lengths[288];
    for (int s = 0; s < 288; ++s)
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    const uint8_t distances[32] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                   5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    return codes.litLen.build(lengths, 288, litLenEntry) && codes.distance.build(distances, 32, distanceEntry);
}

// A dynamic block's header, held to zlib's rules.
bool readDynamicCodes(BitReader& in, Codes& codes)
{
    in.refill();
    const int litLenCount = int(in.take(5)) + 257;
    const int distanceCount = int(in.take(5)) + 1;
    const int codeLengthCount = int(in.take(4)) + 4;
    if (litLenCount > kLitLenMost || distanceCount > kDistanceMost)
        return false;
    uint8_t codeLengthLengths[19] = {};
    for (int i = 0; i < codeLengthCount; ++i) {
        in.refill();
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(in.take(3));
    }
    CodeLengthCode codeLengths;
    if (!codeLengths.build(codeLengthLengths, 19, codeLengthEntry))
        return false;

    uint8_t lengths[kLitLenMost + kDistanceMost];
    const int total = litLenCount + distanceCount;
    for (int n = 0; n < total;) {
        in.refill();
        if (in.ranOff())
            return false;
        const uint32_t e = codeLengths.decode(in.peek());
        in.drop(bitsOf(e));
        const int symbol = symbolOf(e);
        if (symbol < 16) {
            lengths[n++] = uint8_t(symbol);
            continue;
        }
        // A repeat must have a length before it and stay within the count.
        int repeat;
        uint8_t value = 0;
        if (symbol == 16) {
            if (n == 0)
                return false;
            value = lengths[n - 1];
            repeat = 3 + int(in.take(2));
        } else {
            repeat = symbol == 17 ? 3 + int(in.take(3)) : 11 + int(in.take(7));
        }
        if (repeat > total - n)
            return false;
        for (; repeat > 0; --repeat)
            lengths[n++] = value;
    }
    // No end-of-block code: the block could never end.
    if (lengths[kEndOfBlock] == 0)
        return false;
    return codes.litLen.build(lengths, litLenCount, litLenEntry) &&
           codes.distance.build(lengths + litLenCount, distanceCount, distanceEntry);
}

// Decodes a block's symbols up to its end without producing them.
bool walkSymbols(BitReader& reader, const Codes& codes)
{
    // A copy the tables cannot alias, so that it stays in registers.
    BitReader in = reader;
    for (;;) {
        in.refill();  // a length and its distance take at most 48 bits
        if (in.ranOff())
            return false;
        const uint64_t bits = in.peek();
        // The distance is looked up after every symbol and counted only after a length:
        // literals and lengths mix at random, and a branch between them mispredicts.
        const uint32_t e = codes.litLen.first(bits);
        const uint32_t d = codes.distance.first(bits >> bitsOf(e)) & (0u - (e >> 8 & 1));
        if (((e | d) & kRare) == 0) {
            in.drop(bitsOf(e) + bitsOf(d));
            continue;
        }
        const uint32_t symbol = codes.litLen.decode(bits);
        in.drop(bitsOf(symbol));
        if (kindOf(symbol) == kEnd) {
            reader = in;
            return !in.ranOff();
        }
        if (kindOf(symbol) == kPlain)
            continue;
        const uint32_t distance = codes.distance.decode(in.peek());
        if (kindOf(symbol) != kLength || kindOf(distance) != kPlain)
            return false;
        in.drop(bitsOf(distance));
    }
}

} // namespace

bool ccIsStrictDeflate(const unsigned char* zlibData, size_t length)
{
    if (!zlibData || length < 2)
        return false;
    const unsigned cmf = zlibData[0];
    const unsigned flg = zlibData[1];
    if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20) != 0)
        return false;
    BitReader in(zlibData + 2, zlibData + length);
    Codes fixed;
    bool fixedBuilt = false;
    Codes dynamic;
    for (;;) {
        in.refill();
        const bool last = in.take(1) != 0;
        const unsigned type = in.take(2);
        if (in.ranOff())
            return false;
        if (type == 0) {
            if (!in.skipStored())
                return false;
        } else if (type == 1) {
            if (!fixedBuilt && !(fixedBuilt = buildFixedCodes(fixed)))
                return false;
            if (!walkSymbols(in, fixed))
                return false;
        } else if (type == 2) {
            if (!readDynamicCodes(in, dynamic) || !walkSymbols(in, dynamic))
                return false;
        } else {
            return false;
        }
        if (last)
            return true;
    }
}

} // namespace cc
