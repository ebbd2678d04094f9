/*
 * Tests of the clipping node drawn straight into the window, checked by reading pixels back. They
 * cover plain and inverted stencils, stencils moved with the node or its parent, and nested nodes
 * that must intersect and leave the caller's GL stencil and depth state as found. Further tests
 * cover nesting beyond the eight stencil bits, hidden or missing stencils, the alpha threshold,
 * the touch query ccIsNodeShownAt, and enter and exit reaching the stencil. Most build through
 * clipperOverWindow, whose content is a red rectangle over the whole 640 x 960 window. A pixel is
 * therefore red where content passed the stencil and clear where it did not.
 */
#include <gtest/gtest.h>

#include "DrawTest.h"
#include "cocoa/CCArray.h"
#include "MiscNodesTestSupport.h"
#include "misc_nodes/CCClippingNode.h"
#include "touch_dispatcher/CCTouchClip.h"

using namespace cc;
using namespace misctest;
using testsupport::readPixel;

namespace {

using ClippingNodeTest = testsupport::DrawTest;

// Content over the whole window, clipped by the stencil.
CCClippingNode* clipperOverWindow(CCNode* stencil, bool inverted)
{
    // The stencil may be null; some tests pass none.
    CCClippingNode* clipper = CCClippingNode::create(stencil);
    clipper->setInverted(inverted);
    clipper->addChild(rectNode(0, 0, 640, 960));
    return clipper;
}

TEST_F(ClippingNodeTest, ContentShowsOnlyInsideTheStencilOrOutsideWhenInverted)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        clear();
        CCClippingNode* clipper = clipperOverWindow(rectNode(100, 100, 200, 200, ccc4f(0, 0, 1, 1)), inverted);
        // The default threshold is 1.
        EXPECT_EQ(clipper->getAlphaThreshold(), 1.0f);
        clipper->visit();
        // The stencil itself never reaches the colour buffer.
        EXPECT_EQ(readPixel(150, 150), inverted ? kClear : kRed);
        // (101, 198) lies just inside the stencil's corner; (98, 150) lies just left of its edge.
        EXPECT_EQ(readPixel(101, 198), inverted ? kClear : kRed);
        EXPECT_EQ(readPixel(98, 150), inverted ? kRed : kClear);
        EXPECT_EQ(readPixel(500, 800), inverted ? kRed : kClear);
    }
}

TEST_F(ClippingNodeTest, StencilIsPlacedWithTheClippingNode)
{
    CCClippingNode* clipper = clipperOverWindow(rectNode(0, 0, 100, 100), false);
    clipper->setPosition(CCPoint(300, 400));
    clipper->visit();
    // The content moved too: it covers the window from (300, 400) on.
    EXPECT_EQ(readPixel(350, 450), kRed);
    EXPECT_EQ(readPixel(50, 50), kClear);
    // (450, 450) is inside the moved content but past the stencil's span of 300 to 400.
    EXPECT_EQ(readPixel(450, 450), kClear);
}

TEST_F(ClippingNodeTest, InvertedNodeUnderAMovedParentStillCoversTheWindow)
{
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(300, 0));
    CCClippingNode* clipper = CCClippingNode::create(rectNode(0, 0, 50, 50));
    clipper->setInverted(true);
    // The content spans -1000 to 1000 around the clipper. With the parent's 300-point offset it
    // still covers the whole window.
    clipper->addChild(rectNode(-1000, -1000, 1000, 1000));
    parent->addChild(clipper);
    parent->visit();
    // Left of the parent's origin the layer bit must still have been set.
    EXPECT_EQ(readPixel(100, 500), kRed);
    EXPECT_EQ(readPixel(320, 20), kClear);
    // The hole is the 50-point stencil moved to x 300 to 350. (320, 20) falls in it and (400, 20)
    // beside it.
    EXPECT_EQ(readPixel(400, 20), kRed);
}

TEST_F(ClippingNodeTest, NestedNodesDrawTheIntersectionAndRestoreTheStencilState)
{
    // A caller's stencil state, to be found unchanged afterwards.
    glStencilFunc(GL_LEQUAL, 3, 0x0F);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0x7F);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);

    // The outer stencil covers 100 to 300 and the inner one 200 to 400. Only 200 to 300 lies in
    // both.
    CCClippingNode* outer = CCClippingNode::create(rectNode(100, 100, 300, 300));
    CCClippingNode* inner = clipperOverWindow(rectNode(200, 200, 400, 400), false);
    outer->addChild(inner);
    outer->visit();

    EXPECT_EQ(readPixel(250, 250), kRed);
    EXPECT_EQ(readPixel(150, 150), kClear);
    // (150, 150) lies only in the outer stencil and (350, 350) only in the inner one.
    EXPECT_EQ(readPixel(350, 350), kClear);

    // Every value set before drawing, the disabled stencil test included, must come back
    // unchanged.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(getInt(GL_STENCIL_FUNC), GL_LEQUAL);
    EXPECT_EQ(getInt(GL_STENCIL_REF), 3);
    EXPECT_EQ(getInt(GL_STENCIL_VALUE_MASK), 0x0F);
    EXPECT_EQ(getInt(GL_STENCIL_FAIL), GL_INCR);
    EXPECT_EQ(getInt(GL_STENCIL_PASS_DEPTH_FAIL), GL_DECR);
    EXPECT_EQ(getInt(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);
    EXPECT_EQ(getInt(GL_STENCIL_WRITEMASK), 0x7F);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
    glDepthMask(GL_TRUE);
    // These are put back to GL's defaults so later tests start from them.
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

TEST_F(ClippingNodeTest, NodesBeyondTheStencilBitsDrawUnclipped)
{
    ASSERT_EQ(getInt(GL_STENCIL_BITS), 8);
    // `depth` nested clipping nodes; all stencils cover the window but the innermost.
    auto chain = [](int depth) {
        CCNode* root = CCNode::create();
        CCNode* parent = root;
        for (int i = 1; i < depth; ++i) {
            CCClippingNode* clipper = CCClippingNode::create(rectNode(0, 0, 640, 960));
            parent->addChild(clipper);
            parent = clipper;
        }
        parent->addChild(clipperOverWindow(rectNode(0, 0, 100, 100), false));
        return root;
    };

    // At eight levels each clipper still has a bit of its own, so only the inner 100 x 100 shows.
    chain(8)->visit();
    EXPECT_EQ(readPixel(50, 50), kRed);
    EXPECT_EQ(readPixel(300, 300), kClear) << "eight levels still clip";

    clear();
    chain(9)->visit();
    EXPECT_EQ(readPixel(50, 50), kRed);
    EXPECT_EQ(readPixel(300, 300), kRed) << "the ninth level has no bit left";
}

TEST_F(ClippingNodeTest, HiddenOrMissingStencilDrawsNothingOrEverythingWhenInverted)
{
    for (bool hidden : {true, false}) {
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(testing::Message() << (hidden ? "hidden" : "no") << " stencil, inverted " << inverted);
            clear();
            // The stencil stays null unless it is the hidden one.
            CCNode* stencil = nullptr;
            if (hidden) {
                stencil = rectNode(100, 100, 200, 200);
                stencil->setVisible(false);
            }
            clipperOverWindow(stencil, inverted)->visit();
            // Without a drawn stencil there is no region, so both points match: all content shows
            // when inverted and none when plain.
            EXPECT_EQ(readPixel(150, 150), inverted ? kRed : kClear);
            EXPECT_EQ(readPixel(400, 400), inverted ? kRed : kClear);
        }
    }
}

TEST_F(ClippingNodeTest, AlphaThresholdLetsOnlyOpaqueStencilTexelsCount)
{
    // Left texel transparent, right texel opaque.
    CCRefPtr<CCTexture2D> texture = makeTexture(2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
    // The 2 x 1 texture is stretched over 200 x 100, so the transparent texel covers x 100 to 200
    // and the opaque one 200 to 300.
    TextureQuad* stencil = TextureQuad::create(texture.get(), 100, 100, 300, 200);
    CCNode* stencilChild = CCNode::create();
    stencil->addChild(stencilChild);

    CCClippingNode* clipper = clipperOverWindow(stencil, true);
    // At threshold 0 a texel of alpha 0 does not count and one of alpha 255 does. Inverted, the
    // opaque half cuts the hole.
    clipper->setAlphaThreshold(0);
    clipper->visit();

    EXPECT_EQ(readPixel(150, 150), kRed) << "transparent stencil texels leave the content";
    EXPECT_EQ(readPixel(250, 150), kClear) << "opaque stencil texels cut it out";
    EXPECT_EQ(readPixel(50, 50), kRed);

    // The stencil's subtree keeps the alpha-test program.
    CCGLProgram* alphaTest = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
    // The program is set on the stencil and also on its child.
    EXPECT_EQ(stencil->getShaderProgram(), alphaTest);
    EXPECT_EQ(stencilChild->getShaderProgram(), alphaTest);
}

// A touch finds the content hidden only where nothing of it is drawn: outside a stencil
// that draws alone within its box, or everywhere without a stencil shown. A stencil whose
// shape its box does not bound (a draw node has no size) and inverted holes hide nothing.
TEST_F(ClippingNodeTest, TouchesFindTheContentHiddenOnlyWhereNothingIsDrawn)
{
    enum Stencil { kBoxed, kUnsized, kHidden, kNone };
    const struct {
        const char* name;
        Stencil stencil;
        bool inverted;
        CCPoint at;
        bool shown;
    } cases[] = {
        {"inside the box", kBoxed, false, CCPoint(150, 150), true},
        {"beside the box", kBoxed, false, CCPoint(250, 150), false},
        {"below the box", kBoxed, false, CCPoint(150, 50), false},
        {"inverted, inside the box", kBoxed, true, CCPoint(150, 150), true},
        {"inverted, outside the box", kBoxed, true, CCPoint(250, 150), true},
        {"no size, outside the shape", kUnsized, false, CCPoint(250, 150), true},
        {"hidden stencil", kHidden, false, CCPoint(150, 150), false},
        {"hidden stencil, inverted", kHidden, true, CCPoint(150, 150), true},
        {"no stencil", kNone, false, CCPoint(150, 150), false},
        {"no stencil, inverted", kNone, true, CCPoint(150, 150), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        CCNode* stencil = nullptr;
        // A draw node keeps a zero size, so its box does not bound the rectangle it draws from 100
        // to 200.
        if (c.stencil == kUnsized) {
            stencil = rectNode(100, 100, 200, 200);
        } else if (c.stencil != kNone) {
            // The box gets a size and a position, so the shape and the box both span 100 to 200.
            stencil = rectNode(0, 0, 100, 100);
            stencil->setContentSize(CCSize(100, 100));
            stencil->setPosition(CCPoint(100, 100));
            stencil->setVisible(c.stencil != kHidden);
        }
        CCClippingNode* clipper = clipperOverWindow(stencil, c.inverted);
        // The clipper's only child is the red window-filling content.
        CCNode* content = static_cast<CCNode*>(clipper->getChildren()->objectAtIndex(0));
        clipper->visit();
        EXPECT_EQ(ccIsNodeShownAt(content, c.at), c.shown);
        const Pixel drawn = readPixel(int(c.at.x), int(c.at.y));
        // Any point answered as hidden must be clear. A shown point is checked as red only in the
        // plain boxed case, since other shown answers may cover undrawn points.
        if (!c.shown) {
            EXPECT_EQ(drawn, kClear) << "a point drawn counts as hidden";
        } else if (c.stencil == kBoxed && !c.inverted) {
            EXPECT_EQ(drawn, kRed);
        }
    }
}

TEST_F(ClippingNodeTest, StencilFollowsEnterAndExit)
{
    CCNode* stencil = rectNode(0, 0, 10, 10);
    CCClippingNode* clipper = CCClippingNode::create(stencil);
    // The stencil is held apart from the children and has no parent.
    EXPECT_EQ(stencil->getParent(), nullptr) << "the stencil is not a child";
    EXPECT_EQ(clipper->getChildrenCount(), 0u);
    // Entering the clipper runs the stencil and leaving stops it.
    clipper->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clipper->onExit();
    EXPECT_FALSE(stencil->isRunning());

    // Without a stencil, entering and leaving are harmless.
    CCClippingNode* bare = CCClippingNode::create();
    bare->onEnter();
    bare->onExit();
    EXPECT_EQ(bare->getStencil(), nullptr);
}

} // namespace
