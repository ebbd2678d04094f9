/*
 * Tests for PvrtcDecoder that build PVRTC data by hand, decode it to RGBA and check sample pixels.
 * Each 8-byte block holds a little-endian modulation word followed by a colour word carrying
 * colours A and B and a mode flag. The checks cover level sizes, the Morton order of blocks, both
 * modes at 4 and 2 bits per pixel, cropping of small levels, decoding in bands of rows against a
 * whole decode, and the inputs the decoder refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/image/PvrtcDecoder.h"

using host::PvrtcDecoder;

namespace {

// Halves of the colour word.
uint32_t opaqueA(int r5, int g5, int b4) { return 0x8000u | r5 << 10 | g5 << 5 | b4 << 1; }
// Blue gets a full 5 bits here, whereas opaqueA keeps only 4 bits of blue and leaves bit 0 free
// for putBlock's mode flag.
uint32_t opaqueB(int r5, int g5, int b5) { return 0x8000u | r5 << 10 | g5 << 5 | b5; }
// Bit 15 stays clear, unlike the opaque forms, so the top bits are read as alpha: 7 decodes to 238
// in the blend test.
uint32_t translucentA(int a3, int r4, int g4, int b3) { return uint32_t(a3 << 12 | r4 << 8 | g4 << 4 | b3 << 1); }

void putBlock(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t a, uint32_t b, bool mode)
{
    // B fills the upper 16 bits and A the lower; bit 0 carries the mode, which works only because
    // opaqueA and translucentA leave A's bit 0 clear.
    const uint32_t colours = b << 16 | a | (mode ? 1u : 0u);
    // Grows the data just far enough to hold block `index`, so blocks can be written in any order,
    // and any gap is zero bytes.
    if (data.size() < (index + 1) * 8)
        data.resize((index + 1) * 8);
    // Bytes 0 to 3 of the block take the modulation word, low byte first, and bytes 4 to 7 take
    // the colour word.
    for (int i = 0; i < 4; ++i) {
        data[index * 8 + i] = uint8_t(modulation >> (8 * i));
        data[index * 8 + 4 + i] = uint8_t(colours >> (8 * i));
    }
}

// Every block is the same, so interpolating between neighbouring blocks gives back the same two
// colours everywhere.
std::vector<uint8_t> uniform(size_t blocks, uint32_t modulation, uint32_t a, uint32_t b, bool mode)
{
    std::vector<uint8_t> data;
    for (size_t i = 0; i < blocks; ++i)
        putBlock(data, i, modulation, a, b, mode);
    return data;
}

// Row-major RGBA at 4 bytes a pixel, so (x, y) starts at byte (y * width + x) * 4.
std::vector<uint8_t> pixel(const std::vector<uint8_t>& rgba, unsigned width, unsigned x, unsigned y)
{
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Widens a 5-bit channel to 8 bits by repeating its top bits: 31 gives 248 | 7 = 255, and 1 gives
// 8 | 0 = 8.
int widen5(int v) { return (v << 3) | (v >> 2); }

// At 4 bpp, 256 x 256 takes 256 * 256 / 2 = 32768 bytes. A 4 x 4 level is one block yet takes 32
// bytes, the 2 x 2 minimum of 8-byte blocks. At 2 bpp, 64 x 8 is 8 x 2 blocks of 8 x 4 pixels,
// which is 128 bytes.
TEST(PvrtcDecoder, LevelSizesHaveTwoByTwoBlocksAtLeast)
{
    EXPECT_EQ(PvrtcDecoder::levelSize(256, 256, false), 32768u);
    EXPECT_EQ(PvrtcDecoder::levelSize(256, 256, true), 16384u);
    EXPECT_EQ(PvrtcDecoder::levelSize(4, 4, false), 32u);
    EXPECT_EQ(PvrtcDecoder::levelSize(1, 1, true), 32u);
    EXPECT_EQ(PvrtcDecoder::levelSize(64, 8, true), 128u);
}

TEST(PvrtcDecoder, FourBitModulationBlendsTheTwoColours)
{
    // In the expected values, 0x55555555 gives every pixel the 2-bit value 1 and 0xAAAAAAAA the
    // value 2. Without punch-through these take 3/8 and 5/8 of B: 255 * 3 / 8 rounds down to 95.
    // With punch-through, 1 and 2 both give the half-way colour, and 2 also makes alpha 0.
    const uint32_t red = opaqueA(31, 0, 0), blue = opaqueB(0, 0, 31);
    struct Case {
        const char* name;
        uint32_t modulation;
        uint32_t a;
        bool mode;
        bool keepAlpha;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"all A", 0x00000000, red, false, true, {255, 0, 0, 255}},
        {"all B", 0xFFFFFFFF, red, false, true, {0, 0, 255, 255}},
        {"3/8 of B", 0x55555555, red, false, true, {159, 0, 95, 255}},
        {"5/8 of B", 0xAAAAAAAA, red, false, true, {95, 0, 159, 255}},
        {"punch-through", 0xAAAAAAAA, red, true, true, {127, 0, 127, 0}},
        {"half way, opaque", 0x55555555, red, true, true, {127, 0, 127, 255}},
        {"translucent A", 0x00000000, translucentA(7, 15, 0, 0), false, true, {255, 0, 0, 238}},
        {"RGB variant ignores alpha", 0x00000000, translucentA(3, 15, 0, 0), false, false, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four blocks are the 2 x 2 minimum for an 8 x 8 level at 4 bpp.
        const std::vector<uint8_t> data = uniform(4, c.modulation, c.a, blue, c.mode);
        std::vector<uint8_t> rgba(8 * 8 * 4);
        // With keepAlpha false the decoder reports alpha 255 even for a translucent A, as the last
        // case expects.
        ASSERT_TRUE(PvrtcDecoder::decode(data.data(), data.size(), 8, 8, false, c.keepAlpha, rgba.data()));
        // Samples the pixels at 0, 3 and 6 on each axis, which span both blocks in each direction.
        for (unsigned y = 0; y < 8; y += 3)
            for (unsigned x = 0; x < 8; x += 3)
                EXPECT_EQ(pixel(rgba, 8, x, y), c.expected) << x << "," << y;
    }
}

// Each block's colour shows undiluted at its centre; blocks are found in Morton order.
TEST(PvrtcDecoder, BlocksAreReadInMortonOrder)
{
    struct Layout {
        unsigned width, height;
        std::vector<std::pair<unsigned, unsigned>> blockAt;  // block (x, y) stored at each index
    } layouts[] = {
        {16, 8, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        {8, 16, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}},
    };
    for (const Layout& layout : layouts) {
        std::vector<uint8_t> data;
        for (size_t i = 0; i < layout.blockAt.size(); ++i)
            putBlock(data, i, 0, opaqueA(int(i * 4 + 1), 31 - int(i), 0), opaqueB(0, 0, 0), false);
        std::vector<uint8_t> rgba(layout.width * layout.height * 4);
        ASSERT_TRUE(PvrtcDecoder::decode(data.data(), data.size(), layout.width, layout.height, false, true,
                                         rgba.data()));
        for (size_t i = 0; i < layout.blockAt.size(); ++i) {
            // For example, at 16 x 8 index 2 is block (1, 0). Its centre is pixel (6, 2), and it
            // should show red widen5(9) = 74 and green widen5(29) = 239.
            const unsigned x = layout.blockAt[i].first * 4 + 2, y = layout.blockAt[i].second * 4 + 2;
            EXPECT_EQ(pixel(rgba, layout.width, x, y),
                      (std::vector<uint8_t>{uint8_t(widen5(int(i * 4 + 1))), uint8_t(widen5(31 - int(i))), 0, 255}))
                << layout.width << "x" << layout.height << " block " << i;
        }
    }
}

TEST(PvrtcDecoder, TwoBitDirectModeUsesOneBitPerPixel)
{
    // Rows 0 and 1 of each 8 x 4 block take colour B, rows 2 and 3 colour A.
    const std::vector<uint8_t> data = uniform(4, 0x0000FFFF, opaqueA(31, 0, 0), opaqueB(0, 0, 31), false);
    std::vector<uint8_t> rgba(16 * 8 * 4);
    ASSERT_TRUE(PvrtcDecoder::decode(data.data(), data.size(), 16, 8, true, true, rgba.data()));
    EXPECT_EQ(pixel(rgba, 16, 3, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(rgba, 16, 3, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Pixel (12, 5) lies in row 1 of block (1, 1), so it takes B like row 1 of block (0, 0).
    EXPECT_EQ(pixel(rgba, 16, 12, 5), (std::vector<uint8_t>{0, 0, 255, 255}));
}

// Interpolated mode: values on the even squares, the odd squares averaged from
// their neighbours horizontally, vertically or both, as the block's flags say.
TEST(PvrtcDecoder, TwoBitInterpolatedModeAveragesNeighbours)
{
    // Stored values: 3 (all B) on rows 0 and 2, 0 (all A) on rows 1 and 3.
    struct Case {
        const char* name;
        uint32_t modulation;
        // Expected colour of pixel 1 of row 0, whose horizontal neighbours are B and whose
        // vertical neighbours are A, the row above wrapping to a row 3.
        std::vector<uint8_t> oddSquareOfRow0;
    } cases[] = {
        {"both", 0x00FF00FE, {127, 0, 127, 255}},
        {"horizontal", 0x00EF00FF, {0, 0, 255, 255}},
        {"vertical", 0x00FF00FF, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode flag selects interpolated mode, and the case names say which averaging each
        // modulation word picks.
        const std::vector<uint8_t> data = uniform(4, c.modulation, opaqueA(31, 0, 0), opaqueB(0, 0, 31), true);
        std::vector<uint8_t> rgba(16 * 8 * 4);
        ASSERT_TRUE(PvrtcDecoder::decode(data.data(), data.size(), 16, 8, true, true, rgba.data()));
        EXPECT_EQ(pixel(rgba, 16, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
        EXPECT_EQ(pixel(rgba, 16, 1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
        EXPECT_EQ(pixel(rgba, 16, 1, 0), c.oddSquareOfRow0);
        // Pixel (9, 4) is the same place in block (1, 1), so every block agrees.
        EXPECT_EQ(pixel(rgba, 16, 9, 4), c.oddSquareOfRow0);
    }
}

TEST(PvrtcDecoder, LevelsSmallerThanTheBlockGridAreCropped)
{
    // A 2 x 1 level still reads the 2 x 2 block minimum that levelSize gives, and only the pixels
    // inside the level are written out.
    const std::vector<uint8_t> data = uniform(4, 0, opaqueA(0, 31, 0), opaqueB(0, 0, 0), false);
    // The 0xEE fill shows that all 8 bytes were written.
    std::vector<uint8_t> rgba(2 * 1 * 4, 0xEE);
    ASSERT_TRUE(PvrtcDecoder::decode(data.data(), data.size(), 2, 1, false, true, rgba.data()));
    EXPECT_EQ(rgba, (std::vector<uint8_t>{0, 255, 0, 255, 0, 255, 0, 255}));
}

TEST(PvrtcDecoder, RefusesShortDataAndOddSizes)
{
    // The 32 bytes hold 4 blocks. In order, the calls give one byte too few, a 16 x 16 level that
    // needs 16 blocks, a width of 12, a width of 0, and null data.
    const std::vector<uint8_t> data = uniform(4, 0, opaqueA(0, 31, 0), opaqueB(0, 0, 0), false);
    std::vector<uint8_t> rgba(16 * 16 * 4);
    EXPECT_FALSE(PvrtcDecoder::decode(data.data(), data.size() - 1, 8, 8, false, true, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(data.data(), data.size(), 16, 16, false, true, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(data.data(), data.size(), 12, 8, false, true, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(data.data(), data.size(), 0, 8, false, true, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(nullptr, 0, 8, 8, false, true, rgba.data()));
}

// Noise blocks of both modes, so every pixel depends on its neighbouring blocks.
std::vector<uint8_t> noiseBlocks(size_t blocks, uint32_t seed)
{
    // A linear congruential generator in which each byte takes bits 16 to 23 of the state. The
    // random bit 0 of each colour word mixes the two modes.
    std::vector<uint8_t> data(blocks * 8);
    for (uint8_t& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return data;
}

// A level decoded a band of block rows at a time gives the pixels of the whole decode,
// the bands at its top and bottom edges included (they read blocks across the wrap).
TEST(PvrtcDecoder, BandsOfRowsMatchTheWholeLevel)
{
    struct Case {
        unsigned width, height;
        bool twoBpp;
        unsigned band;
    } cases[] = {
        {64, 64, false, 4},  {64, 64, false, 12}, {32, 128, false, 8}, {128, 8, false, 4},
        {64, 32, true, 12},  {16, 4, true, 4},    {8, 2, false, 4},    {256, 16, true, 8},
        {16, 256, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.twoBpp ? " 2 bpp" : " 4 bpp") +
                     ", bands of " + std::to_string(c.band));
        const size_t length = PvrtcDecoder::levelSize(c.width, c.height, c.twoBpp);
        // Seeding from the size gives each case its own data, and the same data for the whole and
        // the banded decodes.
        const std::vector<uint8_t> data = noiseBlocks(length / 8, c.width * 31 + c.height);
        std::vector<uint8_t> whole(size_t(c.width) * c.height * 4);
        ASSERT_TRUE(PvrtcDecoder::decode(data.data(), length, c.width, c.height, c.twoBpp, true, whole.data()));
        std::vector<uint8_t> banded;
        for (unsigned row = 0; row < c.height; row += c.band) {
            // The last band may be shorter: 64 rows in bands of 12 give five bands of 12, then one
            // of 4.
            const unsigned rows = std::min(c.band, c.height - row);
            // The 0xEE fill makes any unwritten byte show up as a mismatch.
            std::vector<uint8_t> band(size_t(c.width) * rows * 4, 0xEE);
            ASSERT_TRUE(PvrtcDecoder::decodeRows(data.data(), length, c.width, c.height, c.twoBpp, true, row, rows,
                                                 band.data()));
            banded.insert(banded.end(), band.begin(), band.end());
        }
        EXPECT_TRUE(banded == whole);
    }
}

TEST(PvrtcDecoder, BandsAreWholeBlockRowsWithinTheirBytes)
{
    // A 1024-wide RGBA row is 4096 bytes, and 256 KiB holds 64 rows. One byte less holds 63 rows,
    // which rounds down to whole 4-row block rows: 60.
    EXPECT_EQ(PvrtcDecoder::bandRows(1024, 256 * 1024), 64u);
    EXPECT_EQ(PvrtcDecoder::bandRows(1024, 256 * 1024 - 1), 60u);
    EXPECT_EQ(PvrtcDecoder::bandRows(16384, 256 * 1024), 4u);
    EXPECT_EQ(PvrtcDecoder::bandRows(65536, 256 * 1024), 4u);  // one block row at least
    // Even a budget of the largest size_t gives 65536 rows for an 8-wide level.
    EXPECT_EQ(PvrtcDecoder::bandRows(8, size_t(-1)), 65536u);
}

TEST(PvrtcDecoder, RefusesRowsOutsideTheLevel)
{
    // Sixteen blocks make the 16 x 16 level at 4 bpp.
    const std::vector<uint8_t> data = uniform(16, 0, opaqueA(0, 31, 0), opaqueB(0, 0, 0), false);
    std::vector<uint8_t> rgba(16 * 16 * 4);
    // Rows 12 to 19 run past row 15. Starting at row 17 is beyond the level even with 0 rows. A
    // count of 0xFFFFFFFF would wrap if added to the start in 32 bits, and is refused as well.
    EXPECT_FALSE(PvrtcDecoder::decodeRows(data.data(), data.size(), 16, 16, false, true, 12, 8, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decodeRows(data.data(), data.size(), 16, 16, false, true, 17, 0, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decodeRows(data.data(), data.size(), 16, 16, false, true, 4, 0xFFFFFFFF, rgba.data()));
    EXPECT_TRUE(PvrtcDecoder::decodeRows(data.data(), data.size(), 16, 16, false, true, 12, 4, rgba.data()));
    // The buffer holds only the band, so its row 3 is row 15 of the level, and this is the last
    // pixel.
    EXPECT_EQ(pixel(rgba, 16, 15, 3), (std::vector<uint8_t>{0, 255, 0, 255}));
}

} // namespace
