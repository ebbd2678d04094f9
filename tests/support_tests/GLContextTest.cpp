/*
 * Checks, through the GLTest fixture, that the test context is OpenGL ES with 8-bit red and alpha,
 * 24-bit depth and 8-bit stencil buffers and a 640×960 drawable, and that cleared colours read
 * back exactly.
 */
#include <GLES2/gl2.h>
#include <string>

#include "GLTest.h"

using testsupport::GLTest;
using testsupport::Pixel;
using testsupport::readPixel;

TEST_F(GLTest, ContextIsOpenGLES2WithTheRequestedBuffers)
{
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // An rfind at position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
    GLint red = 0, alpha = 0, depth = 0, stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(alpha, 8);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    int width = 0, height = 0;
    testsupport::glWindow().drawableSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 960);
}

TEST_F(GLTest, ClearedColourReadsBack)
{
    // Each channel is scaled by 255 and rounded: 0.5 gives 127.5, so 128; 0.2, 0.4 and 0.6 give
    // 51, 102 and 153.
    const struct { float r, g, b, a; Pixel expected; } cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0f, {255, 0, 0, 255}},
        {0.0f, 0.5f, 1.0f, 1.0f, {0, 128, 255, 255}},
        {0.2f, 0.4f, 0.6f, 0.0f, {51, 102, 153, 0}},
    };
    for (const auto& c : cases) {
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(readPixel(0, 0), c.expected);
        // (639, 959) is the last pixel of the 640×960 drawable, so opposite corners are both
        // checked.
        EXPECT_EQ(readPixel(639, 959), c.expected);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
