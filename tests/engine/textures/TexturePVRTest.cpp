#include <gtest/gtest.h>
#include "support/zip_support/ZipUtils.h"
#include "LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "cocoa/CCRefPtr.h"
#include "host/Clock.h"
#include "host/image/PvrtcDecoder.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTexturePVR.h"

namespace cc {
class CCTexturePVRTestPeer {
public:
    static std::vector<unsigned> levelLengths(const CCTexturePVR& pvr)
    {
        std::vector<unsigned> lengths;
        for (unsigned i = 0; i < pvr.m_uNumberOfMipmaps; ++i)
            lengths.push_back(pvr.m_asMipmaps[i].len);
        return lengths;
    }
    // Where the upload stands: the level, and the rows of it in the texture so far.
    static unsigned uploadLevel(const CCTexturePVR& pvr) { return pvr.m_uploadLevel; }
    static unsigned uploadRow(const CCTexturePVR& pvr) { return pvr.m_uploadRow; }
};
} // namespace cc

using cc::CCRefPtr;
using cc::CCTexture2D;
using cc::CCTexturePVR;
using testsupport::Pixel;
using texturetest::near;
using texturetest::pvrV2;
using texturetest::pvrV3;

namespace {

CCRefPtr<CCTexture2D> newTexture() { return CCRefPtr<CCTexture2D>::adopt(new CCTexture2D()); }

std::string repeat(const std::vector<uint8_t>& unit, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out.append(unit.begin(), unit.end());
    return out;
}

// A PVRTC block of one opaque colour A (r5, g5, b4) and modulation 0.
std::string pvrtcBlocks(size_t count, int r5, int g5, int b4)
{
    const uint32_t colours = (0x8000u | r5 << 10 | g5 << 5 | b4 << 1);
    std::vector<uint8_t> block = {0, 0, 0, 0, uint8_t(colours), uint8_t(colours >> 8), 0x00, 0x80};
    return repeat(block, count);
}

class TexturePVRTest : public texturetest::TextureTest {
protected:
    // Parses a file's bytes the way the loader does and returns the level lengths.
    std::vector<unsigned> levels(const std::string& file, bool& parsed)
    {
        CCRefPtr<CCTexturePVR> pvr = CCRefPtr<CCTexturePVR>::adopt(new CCTexturePVR());
        std::vector<unsigned char> bytes(file.begin(), file.end());
        parsed = pvr->unpackPVRv2Data(bytes.data(), unsigned(bytes.size())) ||
                 pvr->unpackPVRv3Data(bytes.data(), unsigned(bytes.size()));
        return cc::CCTexturePVRTestPeer::levelLengths(*pvr);
    }

    // A loader with the file's load begun, or null.
    static CCRefPtr<CCTexturePVR> beginLoad(const std::string& path)
    {
        CCRefPtr<CCTexturePVR> pvr = CCRefPtr<CCTexturePVR>::adopt(new CCTexturePVR());
        return pvr->beginLoading(path.c_str()) ? pvr : CCRefPtr<CCTexturePVR>();
    }

    // The texture of a load spread over calls draws as the file loaded in one call, each
    // level (a mipmapped one at half scale too), in the window's 640 x 960 at most.
    void expectLoadedAsOneCall(CCTexturePVR* pvr, const std::string& path, int width, int height, bool mipmapped)
    {
        CCRefPtr<CCTexture2D> staged = newTexture();
        staged->initWithLoadedPVR(pvr);
        CCRefPtr<CCTexture2D> whole = newTexture();
        ASSERT_TRUE(whole->initWithPVRFile(path.c_str()));
        EXPECT_EQ(staged->hasMipmaps(), mipmapped);
        EXPECT_EQ(staged->getPixelFormat(), whole->getPixelFormat());
        for (float scale : {1.0f, mipmapped ? 0.5f : 1.0f}) {
            const int w = int(width * scale), h = std::min(int(height * scale), 960);
            draw(staged.get(), scale);
            const std::string stagedPixels = readPixels(w, h);
            EXPECT_NE(stagedPixels, std::string(stagedPixels.size(), '\0'));
            draw(whole.get(), scale);
            EXPECT_TRUE(readPixels(w, h) == stagedPixels) << "scale " << scale;
        }
    }
};

TEST_F(TexturePVRTest, Version2LevelsFollowTheDataLength)
{
    bool parsed = false;
    EXPECT_EQ(levels(pvrV2(256, 256, 0x19, std::string(43776, '\0')), parsed),
              (std::vector<unsigned>{32768, 8192, 2048, 512, 128, 32, 32, 32, 32}));
    EXPECT_TRUE(parsed);
    EXPECT_EQ(levels(pvrV2(256, 256, 0x19, std::string(41000, '\0')), parsed),
              (std::vector<unsigned>{32768, 8192, 40}));
    EXPECT_EQ(levels(pvrV2(64, 32, 0x12, std::string(8192, '\0')), parsed), (std::vector<unsigned>{8192}));
    // Bytes after the 1 x 1 level are not more levels.
    EXPECT_EQ(levels(pvrV2(2, 2, 0x12, std::string(16 + 4 + 400, '\0')), parsed), (std::vector<unsigned>{16, 4}));
    // Non-square uncompressed levels keep their own size down to one pixel.
    EXPECT_EQ(levels(pvrV2(4, 2, 0x12, std::string(32 + 8 + 4, '\0')), parsed), (std::vector<unsigned>{32, 8, 4}));
}

TEST_F(TexturePVRTest, Version3LevelsFollowTheHeaderCount)
{
    bool parsed = false;
    const std::string data = std::string(64, '\1') + std::string(16, '\2') + std::string(4, '\3');
    EXPECT_EQ(levels(pvrV3(4, 4, texturetest::kV3RGBA8888, 3, data, 0, "meta"), parsed),
              (std::vector<unsigned>{64, 16, 4}));
    EXPECT_TRUE(parsed);
}

TEST_F(TexturePVRTest, UncompressedFormatsUploadAsTheyAre)
{
    struct Case {
        const char* name;
        std::string file;
        cc::CCTexture2DPixelFormat format;
        Pixel drawn;
    } cases[] = {
        {"v2 RGBA8888", pvrV2(64, 32, 0x12, repeat({1, 2, 3, 4}, 64 * 32)), cc::kCCTexture2DPixelFormat_RGBA8888,
         {1, 2, 3, 4}},
        {"v3 RGBA8888", pvrV3(2, 2, texturetest::kV3RGBA8888, 1, repeat({9, 8, 7, 6}, 4)),
         cc::kCCTexture2DPixelFormat_RGBA8888, {9, 8, 7, 6}},
        {"v3 RGBA4444", pvrV3(2, 2, texturetest::kV3RGBA4444, 1, repeat({0x0F, 0xF8}, 4)),
         cc::kCCTexture2DPixelFormat_RGBA4444, {255, 136, 0, 255}},
        {"v3 RGB565", pvrV3(2, 2, texturetest::kV3RGB565, 1, repeat({0x00, 0xFC}, 4)),
         cc::kCCTexture2DPixelFormat_RGB565, {255, 130, 0, 255}},
        {"v3 RGB888", pvrV3(2, 2, texturetest::kV3RGB888, 1, repeat({10, 20, 30}, 4)),
         cc::kCCTexture2DPixelFormat_RGB888, {10, 20, 30, 255}},
        {"v3 A8", pvrV3(2, 2, texturetest::kV3A8, 1, repeat({77}, 4)), cc::kCCTexture2DPixelFormat_A8, {0, 0, 0, 77}},
        {"v3 L8", pvrV3(2, 2, texturetest::kV3L8, 1, repeat({90}, 4)), cc::kCCTexture2DPixelFormat_I8,
         {90, 90, 90, 255}},
        {"v3 LA88", pvrV3(2, 2, texturetest::kV3LA88, 1, repeat({90, 40}, 4)), cc::kCCTexture2DPixelFormat_AI88,
         {90, 90, 90, 40}},
        {"v2 RGB565", pvrV2(2, 2, 0x13, repeat({0x00, 0xFC}, 4), 0), cc::kCCTexture2DPixelFormat_RGB565,
         {255, 130, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("t.pvr", c.file);
        CCRefPtr<CCTexture2D> texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        EXPECT_FALSE(texture->hasMipmaps());
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        GLint filter = 0;
        cc::ccGLBindTexture2D(texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        draw(texture.get());
        EXPECT_TRUE(near(texel(1, 1), c.drawn));
    }
}

// Every level of a non-square mip chain is found, so the texture is complete and draws.
TEST_F(TexturePVRTest, MipmappedTexturesAreComplete)
{
    const std::string levels = repeat({255, 0, 0, 255}, 8) + repeat({0, 255, 0, 255}, 2) + repeat({0, 0, 255, 255}, 1);
    const std::string path = write("chain.pvr", pvrV2(4, 2, 0x12, levels));
    CCRefPtr<CCTexture2D> texture = newTexture();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    EXPECT_TRUE(texture->hasMipmaps());
    GLint filter = 0;
    cc::ccGLBindTexture2D(texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
    texture->setAliasTexParameters();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST_MIPMAP_NEAREST);
    draw(texture.get());
    EXPECT_EQ(texel(3, 1), (Pixel{255, 0, 0, 255}));
}

TEST_F(TexturePVRTest, PvrtcDataShowsEvenWithoutGpuSupport)
{
    struct Case {
        const char* name;
        std::string file;
        unsigned width, height;
    } cases[] = {
        {"v3 4 bpp", pvrV3(8, 8, texturetest::kV3PVRTC4RGBA, 1, pvrtcBlocks(4, 31, 16, 0)), 8, 8},
        {"v2 4 bpp", pvrV2(8, 8, 0x19, pvrtcBlocks(4, 31, 16, 0)), 8, 8},
        {"v2 2 bpp", pvrV2(16, 8, 0x18, pvrtcBlocks(4, 31, 16, 0)), 16, 8},
        {"v3 2 bpp RGB", pvrV3(16, 8, texturetest::kV3PVRTC2RGB, 1, pvrtcBlocks(4, 31, 16, 0)), 16, 8},
        {"v3 4 bpp with mipmaps", pvrV3(8, 8, texturetest::kV3PVRTC4RGBA, 4, pvrtcBlocks(16, 31, 16, 0)), 8, 8},
    };
    const bool gpu = cc::CCConfiguration::sharedConfiguration()->supportsPVRTC();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("fx.pvr", c.file);
        CCRefPtr<CCTexture2D> texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        if (!gpu) {
            EXPECT_EQ(texture->getPixelFormat(), cc::kCCTexture2DPixelFormat_RGBA8888);
        }
        draw(texture.get());
        // Colour A widened from 5 bits: 31 -> 255, 16 -> 132.
        EXPECT_TRUE(near(texel(c.width - 1, c.height - 1), Pixel{255, 132, 0, 255}));
    }
}

// Decoding PVRTC in software counts against the decode budget: a level that would decode
// past it is refused with a line (a 16,384-pixel square in a small file would be 1 GiB).
TEST_F(TexturePVRTest, SoftwarePvrtcDecodingHasABudget)
{
    if (cc::CCConfiguration::sharedConfiguration()->supportsPVRTC())
        GTEST_SKIP() << "the GPU takes PVRTC as it is";
    const std::string path = write("big.pvr", pvrV3(16, 16, texturetest::kV3PVRTC4RGBA, 1, pvrtcBlocks(16, 31, 16, 0)));
    const unsigned int budget = cc::ZipUtils::getMaxInflatedLength();
    cc::ZipUtils::setMaxInflatedLength(16 * 16 * 4 - 1);
    testsupport::LogCapture log;
    CCRefPtr<CCTexture2D> refused = newTexture();
    EXPECT_FALSE(refused->initWithPVRFile(path.c_str()));
    cc::ZipUtils::setMaxInflatedLength(budget);
    EXPECT_NE(log.text.find("would decode to more than 1023 bytes"), std::string::npos) << log.text;
    CCRefPtr<CCTexture2D> shown = newTexture();
    EXPECT_TRUE(shown->initWithPVRFile(path.c_str()));
}

TEST_F(TexturePVRTest, PremultipliedFlagFollowsTheProcessSetting)
{
    const std::string path = write("p.pvr", pvrV3(2, 2, texturetest::kV3RGBA8888, 1, repeat({1, 1, 1, 1}, 4), 2));
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str()));
    EXPECT_TRUE(pvr->hasPremultipliedAlpha());
    pvr->release();

    CCRefPtr<CCTexture2D> texture = newTexture();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    CCRefPtr<CCTexture2D> premultiplied = newTexture();
    ASSERT_TRUE(premultiplied->initWithPVRFile(path.c_str()));
    EXPECT_TRUE(premultiplied->hasPremultipliedAlpha());
}

TEST_F(TexturePVRTest, CompressedContainersAreInflated)
{
    const std::string pvr = pvrV2(2, 2, 0x12, repeat({0, 200, 0, 255}, 4));
    const std::string files[] = {
        write("Atlas.PVR.CCZ", texturetest::ccz(pvr)),
        write("effects/glow.pvr.gz", texturetest::gzip(pvr)),
    };
    for (const std::string& path : files) {
        CCRefPtr<CCTexture2D> texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str())) << path;
        draw(texture.get());
        EXPECT_EQ(texel(0, 0), (Pixel{0, 200, 0, 255})) << path;
    }
}

// Headers are checked against the bytes present; a bad file fails and the loader,
// having released itself, is never touched again (the sanitizers watch).
TEST_F(TexturePVRTest, TruncatedAndHostileFilesFailCleanly)
{
    const std::string good = pvrV3(4, 4, texturetest::kV3RGBA8888, 1, std::string(64, '\1'));
    const std::string v2 = pvrV2(4, 4, 0x12, std::string(64, '\1'));
    struct Case {
        const char* name;
        std::string file;
        const char* fileName;
    } cases[] = {
        {"51 bytes", v2.substr(0, 51), "a.pvr"},
        {"empty", "", "a.pvr"},
        {"header only", v2.substr(0, 52), "a.pvr"},
        {"v2 data length beyond the file", pvrV2(4, 4, 0x12, std::string(64, '\1'), 0xFF, 65), "a.pvr"},
        {"v2 data length 4 GiB", pvrV2(4, 4, 0x12, std::string(64, '\1'), 0xFF, 0xFFFFFFFF - 1), "a.pvr"},
        {"v2 last level cut short", pvrV2(4, 4, 0x12, std::string(60, '\1')), "a.pvr"},
        {"v2 unknown format", pvrV2(4, 4, 0x05, std::string(64, '\1')), "a.pvr"},
        {"v2 zero width", pvrV2(0, 4, 0x12, std::string(64, '\1')), "a.pvr"},
        {"v2 wider than any texture", pvrV2(1u << 20, 1, 0x12, std::string(64, '\1')), "a.pvr"},
        {"v2 BGRA without GPU support", pvrV2(4, 4, 0x1A, std::string(64, '\1')), "a.pvr"},
        {"v2 PVRTC level cut short", pvrV2(8, 8, 0x19, std::string(31, '\1')), "a.pvr"},
        {"v3 no levels", pvrV3(4, 4, texturetest::kV3RGBA8888, 0, std::string(64, '\1')), "a.pvr"},
        {"v3 seventeen levels", pvrV3(4, 4, texturetest::kV3RGBA8888, 17, std::string(64, '\1')), "a.pvr"},
        {"v3 more levels than data", pvrV3(4, 4, texturetest::kV3RGBA8888, 3, std::string(64, '\1')), "a.pvr"},
        {"v3 metadata beyond the file", pvrV3(4, 4, texturetest::kV3RGBA8888, 1, std::string(64, '\1'), 0, "", 65),
         "a.pvr"},
        {"v3 metadata 4 GiB", pvrV3(4, 4, texturetest::kV3RGBA8888, 1, std::string(64, '\1'), 0, "", 0xFFFFFFFF - 1),
         "a.pvr"},
        {"v3 unknown format", pvrV3(4, 4, 0x0808080800000000ULL, 1, std::string(64, '\1')), "a.pvr"},
        {"v3 level cut short", good.substr(0, good.size() - 1), "a.pvr"},
        {"v3 BGRA without GPU support", pvrV3(4, 4, texturetest::kV3BGRA8888, 1, std::string(64, '\1')), "a.pvr"},
        {"not a PVR", std::string(200, 'x'), "a.pvr"},
        {"corrupt CCZ", texturetest::ccz(good).substr(0, 20), "a.pvr.ccz"},
        {"CCZ of a truncated PVR", texturetest::ccz(good.substr(0, 100)), "a.pvr.ccz"},
        {"truncated gzip", texturetest::gzip(good).substr(0, 30), "a.pvr.gz"},
    };
    const bool bgra = cc::CCConfiguration::sharedConfiguration()->supportsBGRA8888();
    for (const Case& c : cases) {
        if (bgra && std::string(c.name).find("BGRA") != std::string::npos)
            continue;
        SCOPED_TRACE(c.name);
        const std::string path = write(c.fileName, c.file);
        CCRefPtr<CCTexture2D> texture = newTexture();
        EXPECT_FALSE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->getName(), 0u);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    CCRefPtr<CCTexture2D> missing = newTexture();
    EXPECT_FALSE(missing->initWithPVRFile((folders.resources() + "missing.pvr").c_str()));
    // The same bytes, intact, load.
    CCRefPtr<CCTexture2D> texture = newTexture();
    EXPECT_TRUE(texture->initWithPVRFile(write("good.pvr", good).c_str()));
}

// Bytes that compress poorly, so a file spans many chunks.
std::string noise(size_t length, uint32_t seed)
{
    std::string out(length, '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    return out;
}

// A file loaded a chunk per call: how large it is, and the fewest calls or bands it takes.
struct StagedCase {
    const char* name;
    std::string file;
    const char* fileName;
    int width, height;
    bool mipmapped;
    int least;
};

// A texture loaded a chunk per call, with other GL work between the calls (another
// texture bound, an error left behind), is the texture one call makes: every band of
// rows and every level lands where it belongs.
TEST_F(TexturePVRTest, TextureLoadedInChunksMatchesOneCall)
{
    host::ManualClock clock;
    clock.advanceOnEachReading(1000);  // a slice of 1 us then takes one chunk
    // At least: bands of at most 256 KB, 64 KB of inflating at a time.
    const StagedCase cases[] = {
        {"RGBA8888 with a second level, in CCZ",
         texturetest::ccz(pvrV3(512, 256, texturetest::kV3RGBA8888, 2, noise(512 * 256 * 4 + 256 * 128 * 4, 1))),
         "big.pvr.ccz", 512, 256, true, 12},
        {"RGB565, plain", pvrV2(512, 512, 0x13, noise(512 * 512 * 2, 2), 0), "wide.pvr", 512, 512, false, 3},
        {"LA88 smaller than a chunk, in CCZ", texturetest::ccz(pvrV3(4, 4, texturetest::kV3LA88, 1, noise(32, 3))),
         "small.pvr.ccz", 4, 4, false, 1},
    };
    GLuint other = 0;
    glGenTextures(1, &other);
    for (const StagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.fileName, c.file);
        CCRefPtr<CCTexturePVR> pvr = beginLoad(path);
        ASSERT_TRUE(pvr);
        CCTexturePVR::LoadStatus status;
        int calls = 1;
        while ((status = pvr->continueLoading(cc::CCWorkSlice::forMicros(1))) == CCTexturePVR::kLoadMore) {
            ++calls;
            cc::ccGLBindTexture2D(other);
            glEnable(GL_TEXTURE_2D);  // not a capability in GL ES 2: an error left behind
        }
        ASSERT_EQ(status, CCTexturePVR::kLoadDone);
        EXPECT_GE(calls, c.least);
        // Asked again once done: done, the texture untouched.
        EXPECT_EQ(pvr->continueLoading(cc::CCWorkSlice::forMicros(1)), CCTexturePVR::kLoadDone);
        while (glGetError() != GL_NO_ERROR) {
        }
        expectLoadedAsOneCall(pvr.get(), path, c.width, c.height, c.mipmapped);
    }
    glDeleteTextures(1, &other);
}

// A PVRTC sheet decoded in software is spread over frames too: a load a chunk per call
// decodes at most one band of block rows (256 KB of RGBA) a call, and the texture is the
// one a single call makes.
TEST_F(TexturePVRTest, SoftwarePvrtcDecodesInBandsOverCalls)
{
    if (cc::CCConfiguration::sharedConfiguration()->supportsPVRTC())
        GTEST_SKIP() << "the GPU takes PVRTC as it is";
    host::ManualClock clock;
    clock.advanceOnEachReading(1000);  // a slice of 1 us then takes one chunk
    // At least: bands decoded.
    const StagedCase cases[] = {
        {"4 bpp, in CCZ", texturetest::ccz(pvrV3(512, 512, texturetest::kV3PVRTC4RGBA, 1, noise(512 * 512 / 2, 7))),
         "sheet.pvr.ccz", 512, 512, false, 4},
        {"2 bpp RGB, tall", pvrV3(256, 1024, texturetest::kV3PVRTC2RGB, 1, noise(256 * 1024 / 4, 8)), "tall.pvr",
         256, 1024, false, 4},
        {"4 bpp with mipmaps", pvrV2(512, 256, 0x19, noise(512 * 256 / 2 + 256 * 128 / 2, 9)), "mips.pvr", 512, 256,
         true, 3},
    };
    for (const StagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        int bands = 0;
        unsigned level = 0, row = 0;  // where the upload stood after the last call
        const std::string path = write(c.fileName, c.file);
        CCRefPtr<CCTexturePVR> pvr = beginLoad(path);
        ASSERT_TRUE(pvr);
        CCTexturePVR::LoadStatus status;
        do {
            status = pvr->continueLoading(cc::CCWorkSlice::forMicros(1));
            // Once done, the upload stands past the last level, at its row 0.
            const unsigned nowLevel = cc::CCTexturePVRTestPeer::uploadLevel(*pvr);
            const unsigned nowRow = cc::CCTexturePVRTestPeer::uploadRow(*pvr);
            const unsigned width = std::max(unsigned(c.width) >> level, 1u);
            const unsigned height = std::max(unsigned(c.height) >> level, 1u);
            const unsigned decoded = nowLevel == level ? nowRow - row : height - row + nowRow;
            EXPECT_LE(decoded, host::PvrtcDecoder::bandRows(width, 256 * 1024)) << "level " << level << " row " << row;
            bands += decoded > 0;
            level = nowLevel;
            row = nowRow;
        } while (status == CCTexturePVR::kLoadMore);
        ASSERT_EQ(status, CCTexturePVR::kLoadDone);
        EXPECT_GE(bands, c.least);
        EXPECT_EQ(pvr->getFormat(), cc::kCCTexture2DPixelFormat_RGBA8888);
        expectLoadedAsOneCall(pvr.get(), path, c.width, c.height, c.mipmapped);
    }
}

} // namespace
