/*
 * Checks how CCNodeRGBA keeps its own opacity and colour apart from the displayed values, and when
 * a parent's displayed values are multiplied into a child's. Each test builds a small tree with
 * create(), sets values, then reads the displayed results. The fixture drains the autorelease pool
 * after each test, so no node is released by hand.
 */
#include "NodeTestSupport.h"

using namespace cc;

namespace {

class NodeRGBATest : public nodetest::NodeTest {};

TEST_F(NodeRGBATest, StartsWhiteAndOpaqueWithoutCascading)
{
    // A fresh node is white and fully opaque, and both cascade flags are off, so nothing it is
    // given passes on to its children.
    CCNodeRGBA* node = CCNodeRGBA::create();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_TRUE(ccc3BEqual(node->getColor(), ccWHITE));
    EXPECT_TRUE(ccc3BEqual(node->getDisplayedColor(), ccWHITE));
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    EXPECT_FALSE(node->isCascadeColorEnabled());
    // Asking for true still reads back false, so a plain CCNodeRGBA keeps no
    // opacity-modifies-colour setting.
    node->setOpacityModifyRGB(true);
    EXPECT_FALSE(node->isOpacityModifyRGB());
}

TEST_F(NodeRGBATest, OpacityCascadesThroughRGBANodesOnly)
{
    // The tree is parent -> child and parent -> plain -> below, with all three RGBA nodes
    // cascading opacity.
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    CCNode* plain = CCNode::create();
    CCNodeRGBA* below = CCNodeRGBA::create();
    parent->addChild(child);
    parent->addChild(plain);
    plain->addChild(below);
    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    below->setCascadeOpacityEnabled(true);

    // Displayed opacity is own x parent's displayed / 255, and the parent still shows 255, so 128
    // x 255 / 255 stays 128.
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // the parent still shows 255

    parent->setOpacity(128);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
    // 128 x 128 / 255 = 64.25, truncated to 64; the child's own opacity is untouched.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    // A plain node in between stops the cascade.
    EXPECT_EQ(below->getDisplayedOpacity(), 255);
}

TEST_F(NodeRGBATest, ChildTakesTheParentOpacityOnlyWhenTheParentCascades)
{
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    parent->addChild(child);
    child->setCascadeOpacityEnabled(true);
    // The child cascades but the parent does not, and a parent that does not cascade pushes
    // nothing down to its children.
    parent->setOpacity(100);  // not cascading: the child is left alone
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    // Turning the flag on recomputes nothing by itself.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    // Setting the same value again is what recomputes, now against the parent's displayed 100.
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 78);  // 200 * 100 / 255 = 78.4
}

TEST_F(NodeRGBATest, DisplayedValuesTruncate)
{
    struct Case {
        GLubyte own;
        GLubyte parent;
        GLubyte shown;
    };
    // Each case is {own, parent, shown} with shown = own x parent / 255 truncated: 1 x 254 / 255 =
    // 0.996 gives 0, and 254 x 254 / 255 = 253.004 gives 253.
    const Case cases[] = {{255, 254, 254}, {1, 254, 0}, {255, 255, 255}, {0, 255, 0}, {128, 128, 64}, {254, 254, 253}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " x " << int(c.parent));
        CCNodeRGBA* node = CCNodeRGBA::create();
        node->setOpacity(c.own);
        node->updateDisplayedOpacity(c.parent);
        EXPECT_EQ(node->getDisplayedOpacity(), c.shown);

        // The same rule runs per channel. Red pairs own with parent, so it shows c.shown. Green is
        // 255 x parent, so it shows the parent. Blue is own x 255, so it shows own.
        node->setColor(ccc3(c.own, 255, c.own));
        node->updateDisplayedColor(ccc3(c.parent, c.parent, 255));
        EXPECT_EQ(node->getDisplayedColor().r, c.shown);
        EXPECT_EQ(node->getDisplayedColor().g, c.parent);
        EXPECT_EQ(node->getDisplayedColor().b, c.own);
    }
}

TEST_F(NodeRGBATest, ColourCascadesPerChannel)
{
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    CCNodeRGBA* grandchild = CCNodeRGBA::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setCascadeColorEnabled(true);
    child->setCascadeColorEnabled(true);
    // The parent is still white, so the child displays its own colour, and the grandchild shows
    // the child's colour because the child cascades.
    child->setColor(ccc3(255, 128, 0));
    EXPECT_TRUE(ccc3BEqual(child->getDisplayedColor(), ccc3(255, 128, 0)));
    EXPECT_TRUE(ccc3BEqual(grandchild->getDisplayedColor(), ccc3(255, 128, 0)));

    parent->setColor(ccc3(128, 255, 255));
    // Per channel: 255 x 128 / 255 = 128, 128 x 255 / 255 = 128, and 0 stays 0. The grandchild
    // follows the child.
    EXPECT_TRUE(ccc3BEqual(child->getDisplayedColor(), ccc3(128, 128, 0)));
    EXPECT_TRUE(ccc3BEqual(grandchild->getDisplayedColor(), ccc3(128, 128, 0)));
    EXPECT_TRUE(ccc3BEqual(child->getColor(), ccc3(255, 128, 0)));

    // Opacity does not move the colours, nor the reverse.
    parent->setCascadeOpacityEnabled(true);
    // Cascading opacity leaves the displayed colours where they were.
    parent->setOpacity(10);
    EXPECT_TRUE(ccc3BEqual(child->getDisplayedColor(), ccc3(128, 128, 0)));
}

} // namespace
