/*
 * Tests the nine-slice sprite against a 30 x 30 texture painted in thirds, so each of the nine
 * regions has its own colour. The fixture builds a sprite from the whole texture and reaches the
 * nine parts through its batch node by tag, so tests can check part scales and texture rects
 * directly. Some tests draw and compare pixels, while others check inset arithmetic, rotated
 * frames, colour and opacity across a frame change, and creation failures.
 */
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GuiTestSupport.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;
using testsupport::Pixel;

namespace {

// Region colours, compared after drawing within nearPixel's tolerance.
const Pixel kCorner{255, 0, 0, 255};
const Pixel kTop{255, 255, 0, 255};
const Pixel kBottom{0, 255, 0, 255};
const Pixel kSide{255, 0, 255, 255};
const Pixel kCentre{0, 0, 255, 255};

// 30 x 30 in 10-texel thirds: red corners, a yellow top edge, a green bottom edge,
// magenta sides and a blue centre (row 0 is the top).
CCRefPtr<CCTexture2D> thirdsTexture()
{
    // Each texel's column and row come from x / 10 and y / 10; for example, (15, 25) is column 1,
    // row 2, the bottom edge, and a texel in neither column 1 nor row 1 is a corner.
    return paintedTexture(30, 30, [](unsigned x, unsigned y) {
        const unsigned column = x / 10;
        const unsigned row = y / 10;
        if (column != 1 && row != 1)
            return kCorner;
        if (column == 1 && row == 1)
            return kCentre;
        if (row == 0)
            return kTop;
        if (row == 2)
            return kBottom;
        return kSide;
    });
}

class Scale9SpriteTest : public GuiTest {
protected:
    CCScale9Sprite* thirds()
    {
        // The texture is kept in the fixture so tests can cut further frames from it with
        // texture.get().
        texture = thirdsTexture();
        return CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame::createWithTexture(texture.get(), CCRect(0, 0, 30, 30)));
    }
    static CCSprite* part(CCScale9Sprite* sprite, int tag)
    {
        // The tags these tests read are 0 (the centre), 3, 6 (top left), 7 (bottom right) and 8 (a
        // corner).
        return static_cast<CCSprite*>(sprite->getBatchNode()->getChildByTag(tag));
    }
    CCRefPtr<CCTexture2D> texture;
};

TEST_F(Scale9SpriteTest, StretchedTo100By40TheCornersStayTenPixels)
{
    CCScale9Sprite* sprite = thirds();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(30, 30)));
    // With no insets given, the caps default to the middle third of the 30 x 30 frame.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(10, 10, 10, 10)));
    // Worked: 100 x 40 less two 10-point caps each way leaves an 80 x 20 centre, so the 10 x 10
    // centre region scales 8 by 2.
    sprite->setPreferredSize(CCSize(100, 40));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setPosition(CCPoint(100, 100));
    stage(sprite);
    draw();

    struct Probe {
        int x, y;
        Pixel expected;
    };
    // The sprite covers world x 100 to 199 and y 100 to 139, and texture row 0 lands at the top,
    // so yellow is read at y 130 to 139 and green at 100 to 109.
    const Probe probes[] = {
        // bottom-left corner, its last pixels and the edges beside it
        {100, 100, kCorner}, {109, 109, kCorner}, {110, 100, kBottom}, {100, 110, kSide},
        // the other corners
        {190, 100, kCorner}, {199, 109, kCorner}, {100, 130, kCorner}, {109, 139, kCorner},
        {190, 130, kCorner}, {199, 139, kCorner},
        // edges stretched along their length, the centre both ways
        {189, 105, kBottom}, {150, 135, kTop}, {189, 135, kTop}, {195, 129, kSide},
        {110, 110, kCentre}, {189, 129, kCentre},
        // nothing outside
        {99, 100, {0, 0, 0, 0}}, {200, 139, {0, 0, 0, 0}}, {150, 140, {0, 0, 0, 0}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(p.x, p.y), p.expected));
    }
    // The centre scales 8 by 2; the corners keep their size.
    EXPECT_FLOAT_EQ(part(sprite, 0)->getScaleX(), 8);
    EXPECT_FLOAT_EQ(part(sprite, 0)->getScaleY(), 2);
    EXPECT_FLOAT_EQ(part(sprite, 8)->getScaleX(), 1);
}

TEST_F(Scale9SpriteTest, SizesTooSmallForTheCornersOrZeroCentresScaleToZero)
{
    struct Case {
        const char* name;
        CCRect insets;
        CCSize size;
        float scaleX, scaleY;
    };
    // Centre scale is (size - caps) / centre, floored at zero; for example, 5 x 40 with 10-point
    // caps gives max(5 - 20, 0) = 0 by (40 - 20) / 10 = 2.
    const Case cases[] = {
        {"smaller than the corners", CCRectZero, CCSize(15, 15), 0, 0},
        {"exactly the corners", CCRectZero, CCSize(20, 20), 0, 0},
        {"zero-width centre", CCRect(15, 10, 0, 10), CCSize(100, 40), 0, 2},
        {"zero-height centre", CCRect(10, 15, 10, 0), CCSize(100, 40), 8, 0},
        {"narrow but tall", CCRectZero, CCSize(5, 40), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCScale9Sprite* sprite = thirds();
        sprite->setCapInsets(c.insets);
        sprite->setPreferredSize(c.size);
        stage(sprite);
        draw();
        EXPECT_FLOAT_EQ(part(sprite, 0)->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(part(sprite, 0)->getScaleY(), c.scaleY);
        // All nine parts, tags 0 to 8, must keep non-negative scales even when the centre
        // collapses.
        for (int tag = 0; tag <= 8; ++tag) {
            EXPECT_GE(part(sprite, tag)->getScaleX(), 0);
            EXPECT_GE(part(sprite, tag)->getScaleY(), 0);
        }
        // Each case stages a fresh sprite, so the previous one is removed first.
        sprite->removeFromParent();
    }
}

TEST_F(Scale9SpriteTest, SingleInsetsLeaveTheOthersAtZero)
{
    CCScale9Sprite* sprite = thirds();
    sprite->setPreferredSize(CCSize(60, 60));
    sprite->setInsetLeft(5);
    // Worked: left 5 with the others at zero gives width 30 - 5 = 25 and the full height of 30.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(5, 0, 25, 30)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(60, 60)));  // kept through the rebuild
    sprite->setInsetTop(4);
    sprite->setInsetRight(3);
    sprite->setInsetBottom(2);
    // Worked: width 30 - 5 - 3 = 22 and height 30 - 4 - 2 = 24.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(5, 4, 22, 24)));
    EXPECT_TRUE(part(sprite, 6)->getTextureRect().equals(CCRect(0, 0, 5, 4)));  // top-left
    // The bottom-right cap starts at 30 - 3 = 27 and 30 - 2 = 28.
    EXPECT_TRUE(part(sprite, 7)->getTextureRect().equals(CCRect(27, 28, 3, 2)));  // bottom-right

    // A new frame drops the insets and takes the frame's size.
    sprite->setSpriteFrame(CCSpriteFrame::createWithTexture(texture.get(), CCRect(0, 0, 12, 9)));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 0);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(12, 9)));
    // With the insets dropped, the 12 x 9 frame falls back to thirds: 12 / 3 = 4 and 9 / 3 = 3.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(4, 3, 4, 3)));
}

TEST_F(Scale9SpriteTest, ARotatedRegionIsCutInItsTurnedPlace)
{
    texture = thirdsTexture();
    // A 30 x 20 region lying turned in the texture at (5, 2): 20 wide, 30 tall there.
    auto* frame = CCSpriteFrame::createWithTexture(texture.get(), CCRect(5, 2, 30, 20), true, CCPointZero,
                                                   CCSize(30, 20));
    // Worked: caps are left 4, top 3, right 30 - 4 - 20 = 6 and bottom 20 - 3 - 10 = 7.
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame, CCRect(4, 3, 20, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(30, 20)));
    CCSprite* topLeft = part(sprite, 6);
    EXPECT_TRUE(topLeft->isTextureRectRotated());
    // x = region x + region height - top - height, y = region y + left.
    EXPECT_TRUE(topLeft->getTextureRect().equals(CCRect(5 + 20 - 0 - 3, 2 + 0, 4, 3)));
    // Worked: the bottom-right cap starts 3 + 10 = 13 down and 4 + 20 = 24 across, so x = 5 + 20 -
    // 13 - 7 = 5, y = 26, and the size is 6 x 7.
    EXPECT_TRUE(part(sprite, 7)->getTextureRect().equals(CCRect(5 + 20 - 13 - 7, 2 + 24, 6, 7)));

    // Single insets of a rotated region turn with it.
    sprite->setInsetLeft(2);
    sprite->setInsetTop(1);
    // Width 28 is 30 less the left 2, and height 19 is 20 less the top 1.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(0, 2, 28, 19)));
}

TEST_F(Scale9SpriteTest, ColourAndOpacityNeedAnImageAndSurviveANewFrame)
{
    // A sprite with no image ignores colour and opacity and keeps white and 255.
    CCScale9Sprite* empty = CCScale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setColor(ccc3(10, 20, 30));
    empty->setOpacity(40);
    EXPECT_TRUE(ccc3BEqual(empty->getColor(), ccWHITE));
    EXPECT_EQ(empty->getOpacity(), 255);

    CCScale9Sprite* sprite = thirds();
    sprite->setColor(ccc3(10, 20, 30));
    sprite->setOpacity(40);
    // Colour and opacity set earlier are reapplied to the parts built for the new frame.
    sprite->setSpriteFrame(CCSpriteFrame::createWithTexture(texture.get(), CCRect(0, 0, 30, 30)));
    EXPECT_TRUE(ccc3BEqual(sprite->getColor(), ccc3(10, 20, 30)));
    EXPECT_EQ(part(sprite, 3)->getOpacity(), 40);
    EXPECT_TRUE(ccc3BEqual(part(sprite, 3)->getColor(), ccc3(10, 20, 30)));

    // A cascading parent's opacity becomes the sprite's own.
    CCNodeRGBA* parent = CCNodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(sprite);
    parent->setOpacity(100);
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_EQ(part(sprite, 0)->getOpacity(), 100);
}

TEST_F(Scale9SpriteTest, AMissingImageGivesNoSprite)
{
    // A missing frame name, a null frame and a missing file each yield null.
    EXPECT_EQ(CCScale9Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    EXPECT_EQ(CCScale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(CCScale9Sprite::create("no-such-image.png"), nullptr);
}

} // namespace
