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
#include <zlib.h>

#include "CompressFixtures.h"
#include "EngineDrawing.h"
#include "ImageFixtures.h"
#include "TextureFixtures.h"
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

using fixtures::webpLossless;
using fixtures::putLE32;
using fixtures::pvrV2;
using fixtures::pvrV3;
using fixtures::kV3RGBA8888;
using fixtures::kV3RGBA4444;
using fixtures::kV3RGB565;
using fixtures::kV3RGB888;
using fixtures::kV3A8;
using fixtures::kV3L8;
using fixtures::kV3LA88;
using fixtures::kV3BGRA8888;
using fixtures::kV3PVRTC4RGBA;
using fixtures::kV3PVRTC2RGB;

inline std::string zlibDeflate(const std::string& input, bool gzip) { return fixtures::deflateBytes(input, gzip); }

inline std::string ccz(const std::string& content) { return fixtures::cczBytes(content); }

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
    // A scale of 1/2 draws the texture's second mip level texel for pixel.
    void draw(cc::CCTexture2D* texture, float scale = 8)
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
        // Whole-number scales only.
        const int h = int(drawn->getContentSizeInPixels().height);
        const int scale = int(drawnScale);
        return testsupport::readPixel(int(x) * scale + scale / 2, (h - 1 - int(y)) * scale + scale / 2);
    }

    testsupport::TempFolders folders;
    cc::CCTexture2D* drawn = nullptr;
    float drawnScale = 1;

    // The RGBA bytes of the window's bottom-left w x h pixels.
    static std::string readPixels(int w, int h)
    {
        std::string rgba(size_t(w) * h * 4, '\0');
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, &rgba[0]);
        return rgba;
    }
};

inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 1)
{
    return testsupport::nearPixel(actual, expected, tolerance);
}

} // namespace texturetest
