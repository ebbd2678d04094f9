/*
 * Tests for the render texture: texture and depth-stencil sizes, how its sprite shows the texture,
 * clearing, saving and restoring GL and matrix state around begin and end, auto-draw of other
 * children, and failed creation. Each test creates a render texture, draws into it between begin
 * or beginWithClear and end, then reads texels back with texturePixel or screen pixels with
 * readPixel. Several tests change global GL state, such as clear values, masks, scissor and
 * stencil, and set it back before returning so later tests start from defaults. The NPOT flag is
 * forced through a peer class, and the fixture's teardown refreshes the configuration afterwards.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "CCConfiguration.h"
#include "DrawTest.h"
#include "MiscNodesTestSupport.h"
#include "math/kmGL.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"

namespace cc {
// Stands in for a GPU without non-power-of-two textures.
class CCConfigurationTestPeer {
public:
    // Writes the configuration's NPOT flag directly, so a test can pick which texture-size path
    // the render texture takes without a matching GPU.
    static void setNPOT(CCConfiguration* configuration, bool npot) { configuration->m_bSupportsNPOT = npot; }
};
} // namespace cc

using namespace cc;
using namespace misctest;
using testsupport::readPixel;

namespace {

// Exposes the depth-stencil renderbuffer name so its size can be checked against the texture's
// size.
class RenderTextureProbe : public CCRenderTexture {
public:
    static RenderTextureProbe* create(int w, int h, GLuint depthStencilFormat)
    {
        RenderTextureProbe* rt = new RenderTextureProbe();
        // Autorelease comes before init, so an object whose init fails is still handed to the pool
        // rather than leaked when nullptr is returned.
        rt->autorelease();
        return rt->initWithWidthAndHeight(w, h, kCCTexture2DPixelFormat_RGBA8888, depthStencilFormat) ? rt : nullptr;
    }
    GLuint renderbuffer() const { return m_uDepthRenderBufffer; }
};

class RenderTextureTest : public testsupport::DrawTest {
protected:
    // Gathers GPU info again before the base teardown, because the tests overwrite the
    // configuration's NPOT flag through the peer.
    void TearDown() override
    {
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        DrawTest::TearDown();
    }
};

TEST_F(RenderTextureTest, TextureSizeFollowsScaleAndPowerOfTwoSupport)
{
    struct Case {
        bool npot;
        float scale;
        unsigned int texW, texH;
        float contentW, contentH;
    };
    // Sizes are rounded to powers of two only without NPOT: 100x50 becomes 128x64, and at scale 2
    // the 200x100 pixels become 256x128, while the content size in pixels stays unrounded.
    const Case cases[] = {
        {true, 1, 100, 50, 100, 50},
        {false, 1, 128, 64, 100, 50},
        {false, 2, 256, 128, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "npot " << c.npot << ", scale " << c.scale);
        CCConfigurationTestPeer::setNPOT(CCConfiguration::sharedConfiguration(), c.npot);
        director->setContentScaleFactorForTesting(c.scale);
        RenderTextureProbe* rt = RenderTextureProbe::create(100, 50, GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(rt, nullptr);
        CCTexture2D* texture = rt->getSprite()->getTexture();
        EXPECT_EQ(texture->getPixelsWide(), c.texW);
        EXPECT_EQ(texture->getPixelsHigh(), c.texH);
        EXPECT_EQ(texture->getContentSizeInPixels().width, c.contentW);
        EXPECT_EQ(texture->getContentSizeInPixels().height, c.contentH);

        // The depth-stencil renderbuffer must match the padded texture size, not the content size,
        // or the framebuffer's attachments would differ in size.
        glBindRenderbuffer(GL_RENDERBUFFER, rt->renderbuffer());
        GLint w = 0, h = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        EXPECT_EQ(GLuint(w), c.texW);
        EXPECT_EQ(GLuint(h), c.texH);
    }
}

TEST_F(RenderTextureTest, SpriteShowsTheTextureUpright)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 64, kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_NE(rt, nullptr);
    CCSprite* sprite = rt->getSprite();
    EXPECT_EQ(sprite->getParent(), rt);
    // The sprite is flipped vertically because GL stores the texture bottom row first; the blend
    // function is premultiplied-alpha (ONE, ONE_MINUS_SRC_ALPHA).
    EXPECT_EQ(sprite->getScaleY(), -1.0f);
    EXPECT_EQ(sprite->getBlendFunc().src, GLenum(GL_ONE));
    EXPECT_EQ(sprite->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));

    rt->begin();
    rectNode(10, 10, 30, 20)->visit();
    rt->end();
    // What was drawn is in the texture, bottom row first as GL stores it.
    CCTexture2D* texture = sprite->getTexture();
    // Texel coordinates here are in GL order, with row 0 at the bottom.
    EXPECT_EQ(texturePixel(texture, 15, 15), kRed);
    EXPECT_EQ(texturePixel(texture, 15, 45), kClear);
    EXPECT_EQ(texturePixel(texture, 40, 15), kClear);

    // Shown centred on the node, the right way up.
    rt->setPosition(CCPoint(200, 200));
    rt->visit();
    // A 64x64 texture centred on (200,200) starts at 200 - 32 = 168, so texel (15,15) lands at
    // screen (183,183) when the flip shows it upright.
    EXPECT_EQ(readPixel(168 + 15, 168 + 15), kRed);
    EXPECT_EQ(readPixel(168 + 15, 168 + 50), kClear);
}

TEST_F(RenderTextureTest, NewTextureStartsTransparentAndLeavesTheClearStateAlone)
{
    // Textures filled with colour first, so the driver has storage that held colour.
    for (int i = 0; i < 3; ++i) {
        // CCRefPtr drops each texture at the end of the iteration, so its GL storage is freed
        // before the textures under test are made.
        CCRefPtr<CCRenderTexture> used(CCRenderTexture::create(96, 96, kCCTexture2DPixelFormat_RGBA8888));
        ASSERT_TRUE(used);
        used->beginWithClear(0, 1, 0, 1, 1);
        used->end();
    }
    // These settings would mask green, move the clear colour and limit clearing to one pixel if
    // creation used them as they are; a new texture must still come out fully transparent.
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (CCTexture2DPixelFormat format : {kCCTexture2DPixelFormat_RGBA8888, kCCTexture2DPixelFormat_RGBA4444}) {
        SCOPED_TRACE(int(format));
        CCRenderTexture* rt = CCRenderTexture::create(96, 96, format);
        ASSERT_NE(rt, nullptr);
        CCTexture2D* texture = rt->getSprite()->getTexture();
        for (const auto& at : {std::pair<int, int>{0, 0}, {48, 48}, {95, 95}, {10, 80}})
            EXPECT_EQ(texturePixel(texture, at.first, at.second), kClear) << at.first << "," << at.second;
    }
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.25f);
    EXPECT_EQ(clear[2], 0.75f);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // Puts the defaults back for later tests.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
}

TEST_F(RenderTextureTest, BeginAndEndRestoreFramebufferViewportAndMatrices)
{
    CCRenderTexture* rt = CCRenderTexture::create(32, 16, kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_NE(rt, nullptr);
    // Marks on both stacks: an unbalanced pop would uncover what lies below them.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLTranslatef(1, 2, 3);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLTranslatef(4, 5, 6);
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);

    rt->begin();
    // Between begin and end the texture's framebuffer is bound and the viewport matches the 32x16
    // texture.
    EXPECT_NE(getInt(GL_FRAMEBUFFER_BINDING), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    rt->end();

    // After end the default framebuffer is bound again and the viewport is expected back at
    // 640x960.
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING), 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 960);
    kmMat4 after;
    kmGLGetMatrix(KM_GL_PROJECTION, &after);
    // Whole matrices are compared bytewise, so end must pop exactly what begin pushed on both
    // stacks.
    EXPECT_EQ(std::memcmp(after.mat, projection.mat, sizeof after.mat), 0);
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    EXPECT_EQ(std::memcmp(after.mat, modelview.mat, sizeof after.mat), 0);
    // Removes the marks pushed above and leaves modelview as the current mode for later tests.
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
}

TEST_F(RenderTextureTest, ClearTouchesOnlyTheBuffersAskedForAndKeepsTheClearValues)
{
    CCRenderTexture* rt = CCRenderTexture::create(32, 32, kCCTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(rt, nullptr);
    // The caller's clear values, kept by both clears below.
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glClearDepthf(0.5f);
    glClearStencil(3);
    // Stencil 1 everywhere, then a clear of colour and depth only.
    rt->beginWithClear(0, 0, 1, 1, 1, 1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    rt->end();
    // Clears colour and depth only, leaving the stencil at 1.
    rt->beginWithClear(0, 0, 0, 0, 1);
    EXPECT_EQ(texturePixel(rt->getSprite()->getTexture(), 5, 5), kClear) << "colour cleared";
    // The stencil still holds 1: only where it equals 1 does this draw land.
    glEnable(GL_STENCIL_TEST);
    // The rectangle passes the test only where the stencil still equals 1; had the second clear
    // reset the stencil, texel (5,5) would stay clear.
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    rectNode(0, 0, 32, 32)->visit();
    glDisable(GL_STENCIL_TEST);
    // Restores the stencil function so later tests are not affected.
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    rt->end();
    EXPECT_EQ(texturePixel(rt->getSprite()->getTexture(), 5, 5), kRed);

    GLfloat colour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_EQ(getInt(GL_STENCIL_CLEAR_VALUE), 3);
}

TEST_F(RenderTextureTest, OtherChildrenAreDrawnIntoTheTextureOnlyWithAutoDraw)
{
    CCRenderTexture* rt = CCRenderTexture::create(32, 32, kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_NE(rt, nullptr);
    rt->addChild(rectNode(0, 0, 16, 32));
    CCTexture2D* texture = rt->getSprite()->getTexture();

    // Without auto-draw, visit draws only the sprite with its still-empty texture, so the red
    // child appears neither in the texture nor on the screen.
    rt->visit();
    EXPECT_EQ(texturePixel(texture, 8, 8), kClear);
    EXPECT_EQ(readPixel(4, 4), kClear) << "nor on the screen";

    rt->setAutoDraw(true);
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    rt->setClearColor(ccc4f(0, 0, 1, 1));
    // With auto-draw, visit clears the texture to blue and then draws the children, so the
    // rectangle's left half turns red and the right half stays blue.
    rt->visit();
    EXPECT_EQ(texturePixel(texture, 8, 8), kRed);
    EXPECT_EQ(texturePixel(texture, 24, 8), (Pixel{0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, FramebufferThatCannotBeCompletedIsAFailure)
{
    // A colour format as the depth attachment leaves the framebuffer incomplete.
    EXPECT_EQ(CCRenderTexture::create(32, 32, kCCTexture2DPixelFormat_RGBA8888, GL_RGBA4), nullptr);
    // A zero width fails too.
    EXPECT_EQ(CCRenderTexture::create(0, 32, kCCTexture2DPixelFormat_RGBA8888), nullptr);
    // Failed creation must leave the framebuffer and renderbuffer bindings at zero.
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(getInt(GL_RENDERBUFFER_BINDING), 0);
}

// The tutorial's spotlight: a clipping node with a draw-node stencil, drawn into a
// render texture that has depth and stencil.
TEST_F(RenderTextureTest, ClippingNodeClipsInsideARenderTexture)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        CCRenderTexture* rt =
            CCRenderTexture::create(128, 128, kCCTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(rt, nullptr);
        CCClippingNode* clipper = CCClippingNode::create(rectNode(32, 32, 96, 96, ccc4f(0, 1, 0, 1)));
        clipper->setInverted(inverted);
        clipper->addChild(rectNode(0, 0, 128, 128));
        // Clearing the stencil to 0 is required, or stale stencil values would decide which texels
        // the clipping node lets through.
        rt->beginWithClear(0, 0, 0, 0, 1, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        clipper->visit();
        rt->end();
        CCTexture2D* texture = rt->getSprite()->getTexture();
        // The stencil covers 32 to 96 in both axes: plain clipping keeps red only inside it at
        // (64,64); inverted keeps red only outside it, at (10,10) and (120,64).
        EXPECT_EQ(texturePixel(texture, 64, 64), inverted ? kClear : kRed);
        EXPECT_EQ(texturePixel(texture, 10, 10), inverted ? kRed : kClear);
        EXPECT_EQ(texturePixel(texture, 120, 64), inverted ? kRed : kClear);
    }
}

} // namespace
