#pragma once

// For tests that draw engine nodes: the director's window over the offscreen context,
// 640 x 960 points on 640 x 960 pixels with the 2D projection, so a point is a pixel
// and (0, 0) is the bottom-left one. Header only: the suites that use it link the engine.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "GLTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace testsupport {

// The director drawing into the test window (whose context must be current): 640 x 960
// points with the 2D projection. Null, with a failure, when the window has no surface.
inline cc::CCDirector* directorOnTestWindow()
{
    // One per process, shared with the GL view tests' fixture when a suite has both.
    static cc::EAGLView* surface =
        cc::EAGLView::sharedEGLView() ? cc::EAGLView::sharedEGLView() : cc::EAGLView::create(&glWindow());
    if (!surface) {
        ADD_FAILURE() << "no GL surface on the test window";
        return nullptr;
    }
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
    director->setContentScaleFactorForTesting(1.0f);
    director->setProjection(cc::kCCDirectorProjection2D);
    return director;
}

class DrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        director = directorOnTestWindow();
        ASSERT_NE(director, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        clear();
    }

    void TearDown() override
    {
        cc::CCPoolManager::sharedPoolManager()->pop();
        director->setContentScaleFactorForTesting(1.0f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Clears colour, depth and stencil of the bound framebuffer.
    static void clear(float r = 0, float g = 0, float b = 0, float a = 0)
    {
        glClearColor(r, g, b, a);
        glClearDepthf(1);
        glClearStencil(0);
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    cc::CCDirector* director = nullptr;
};

// A texture of RGBA texels (straight alpha), row 0 first, sampled nearest.
inline cc::CCRefPtr<cc::CCTexture2D> makeTexture(unsigned int width, unsigned int height,
                                                 const std::vector<GLubyte>& rgba)
{
    cc::CCRefPtr<cc::CCTexture2D> texture = cc::CCRefPtr<cc::CCTexture2D>::adopt(new cc::CCTexture2D());
    texture->initWithData(rgba.data(), cc::kCCTexture2DPixelFormat_RGBA8888, width, height,
                          cc::CCSize(float(width), float(height)));
    texture->setAliasTexParameters();
    return texture;
}

} // namespace testsupport
