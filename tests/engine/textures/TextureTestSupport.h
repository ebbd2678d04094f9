#pragma once

// Shared by the texture tests: a GL fixture with fresh resource folders, drawing a
// texture one-to-one and reading its texels back, and writers of image, WebP and
// PVR files.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <webp/encode.h>
#include <zlib.h>

#include "CompressFixtures.h"
#include "EngineDrawing.h"
#include "ImageFixtures.h"
#include "CCConfiguration.h"
#include "GLTest.h"
#include "TempFolders.h"
#include "math/kmGL.h"
#include "platform/CCFileUtils.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace texturetest {

using testsupport::Pixel;

inline std::string webpLossless(unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), int(width), int(height), int(width * 4), &out);
    std::string file(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return file;
}

inline void putLE32(std::string& s, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// Version 2 header followed by the level data.
inline std::string pvrV2(uint32_t width, uint32_t height, uint32_t formatCode, const std::string& levels,
                         uint32_t alphaMask = 0xFF, uint32_t statedLength = UINT32_MAX)
{
    std::string file(52, '\0');
    putLE32(file, 0, 52);
    putLE32(file, 4, height);
    putLE32(file, 8, width);
    putLE32(file, 16, formatCode);
    putLE32(file, 20, statedLength == UINT32_MAX ? uint32_t(levels.size()) : statedLength);
    putLE32(file, 40, alphaMask);
    std::memcpy(&file[44], "PVR!", 4);
    putLE32(file, 48, 1);
    return file + levels;
}

// Version 3 header, metadata, then the level data.
inline std::string pvrV3(uint32_t width, uint32_t height, uint64_t pixelFormat, uint32_t mipmaps,
                         const std::string& levels, uint32_t flags = 0, const std::string& metadata = std::string(),
                         uint32_t statedMetadata = UINT32_MAX)
{
    std::string file(52, '\0');
    std::memcpy(&file[0], "PVR\3", 4);
    putLE32(file, 4, flags);
    putLE32(file, 8, uint32_t(pixelFormat));
    putLE32(file, 12, uint32_t(pixelFormat >> 32));
    putLE32(file, 24, height);
    putLE32(file, 28, width);
    putLE32(file, 32, 1);
    putLE32(file, 36, 1);
    putLE32(file, 40, 1);
    putLE32(file, 44, mipmaps);
    putLE32(file, 48, statedMetadata == UINT32_MAX ? uint32_t(metadata.size()) : statedMetadata);
    return file + metadata + levels;
}

const uint64_t kV3RGBA8888 = 0x0808080861626772ULL;
const uint64_t kV3RGBA4444 = 0x0404040461626772ULL;
const uint64_t kV3RGB565 = 0x0005060500626772ULL;
const uint64_t kV3RGB888 = 0x0008080800626772ULL;
const uint64_t kV3A8 = 0x0000000800000061ULL;
const uint64_t kV3L8 = 0x000000080000006CULL;
const uint64_t kV3LA88 = 0x000008080000616CULL;
const uint64_t kV3BGRA8888 = 0x0808080861726762ULL;
const uint64_t kV3PVRTC4RGBA = 3;
const uint64_t kV3PVRTC2RGB = 0;

inline std::string zlibDeflate(const std::string& input, bool gzip) { return fixtures::deflateBytes(input, gzip); }

// The CCZ container: "CCZ!", zlib compression (0), version 2, reserved, length, all big-endian.
inline std::string ccz(const std::string& content)
{
    std::string out(16, '\0');
    std::memcpy(&out[0], "CCZ!", 4);
    out[7] = 2;
    const uint32_t n = uint32_t(content.size());
    out[12] = char(n >> 24), out[13] = char(n >> 16), out[14] = char(n >> 8), out[15] = char(n);
    return out + zlibDeflate(content, false);
}

inline std::string gzip(const std::string& content) { return zlibDeflate(content, true); }

inline std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A GL context, the GPU facts the engine reads, and empty resource folders.
class TextureTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        cc::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        cc::CCFileUtils::purgeFileUtils();
        cc::CCTexture2D::setDefaultAlphaPixelFormat(cc::kCCTexture2DPixelFormat_RGBA8888);
        cc::CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        glViewport(0, 0, 640, 960);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        cc::ccGLBlendFunc(GL_ONE, GL_ZERO);  // texels come through unblended
        testsupport::loadOrthographicProjection();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        cc::CCTextureCache::purgeSharedTextureCache();
        cc::CCFileUtils::purgeFileUtils();
        cc::CCTexture2D::setDefaultAlphaPixelFormat(cc::kCCTexture2DPixelFormat_RGBA8888);
        cc::CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    std::string write(const std::string& name, const std::string& bytes) { return folders.writeResource(name, bytes); }

    // Draws the texture's content from the bottom-left corner of the window, each texel
    // as a `scale` x `scale` square, with nearest sampling and the texture's own program.
    void draw(cc::CCTexture2D* texture, int scale = 8)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        texture->setAliasTexParameters();
        drawn = texture;
        drawnScale = scale;
        const float w = texture->getContentSizeInPixels().width * scale;
        const float h = texture->getContentSizeInPixels().height * scale;
        const float s = texture->getMaxS(), t = texture->getMaxT();
        const GLfloat positions[] = {0, 0, w, 0, 0, h, w, h};
        const GLfloat coords[] = {0, t, s, t, 0, 0, s, 0};  // image row 0 at the top
        // PVR textures come without a program of their own.
        cc::CCGLProgram* program = texture->getShaderProgram();
        if (!program)
            program = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
        ASSERT_NE(program, nullptr);
        program->use();
        program->setUniformsForBuiltins();
        cc::ccGLBindTexture2D(texture->getName());
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_Position | cc::kCCVertexAttribFlag_TexCoords);
        glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // The texel (x, y) of the last drawn texture, y counted from the image's top row.
    Pixel texel(unsigned x, unsigned y)
    {
        const int h = int(drawn->getContentSizeInPixels().height);
        return testsupport::readPixel(int(x) * drawnScale + drawnScale / 2, (h - 1 - int(y)) * drawnScale + drawnScale / 2);
    }

    testsupport::TempFolders folders;
    cc::CCTexture2D* drawn = nullptr;
    int drawnScale = 1;
};

inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 1)
{
    return testsupport::nearPixel(actual, expected, tolerance);
}

} // namespace texturetest
