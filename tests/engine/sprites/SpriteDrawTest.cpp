#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"

using cc::CCRefPtr;
using cc::CCSprite;
using cc::CCSpriteBatchNode;
using cc::ccV3F_C4B_T2F_Quad;
using namespace spritetest;

namespace {

struct Probe {
    int x, y;  // from the sprite's lower-left corner
    Pixel expected;
};

struct DrawCase {
    const char* frame;
    bool flipX, flipY;
    std::vector<Probe> probes;
};

// Frames of the test sheet drawn at (100, 100), anchored at their lower-left corner: what
// each shows, flipped or not, through the sheet's rotated and trimmed entries.
const std::vector<DrawCase> kCases = {
    {"red.png", false, false, {{4, 4, kRed}, {12, 12, kRed}, {20, 4, kNone}}},
    {"quad.png", false, false, {{4, 4, kGreen}, {12, 4, kBlue}, {4, 12, kYellow}, {12, 12, kMagenta}}},
    {"q", true, false, {{4, 4, kBlue}, {12, 4, kGreen}, {4, 12, kMagenta}, {12, 12, kYellow}}},
    {"quad.png", false, true, {{4, 4, kYellow}, {12, 4, kMagenta}, {4, 12, kGreen}, {12, 12, kBlue}}},
    {"turned.png", false, false, {{4, 1, kGreen}, {4, 6, kYellow}, {12, 2, kBlue}, {12, 6, kBlue}, {4, 10, kNone}}},
    {"turned.png", true, false, {{12, 1, kGreen}, {12, 6, kYellow}, {4, 2, kBlue}}},
    // 8 x 8 of white in a 32 x 32 box, its centre moved by (4, -6).
    {"trimmed.png", false, false, {{20, 10, kWhite}, {17, 7, kWhite}, {10, 10, kNone}, {20, 16, kNone}}},
    {"trimmed.png", true, false, {{12, 10, kWhite}, {20, 10, kNone}}},
};

class SpriteDrawTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        writeSheet("art/sheet.plist", sheet(sheetFrames(true), 3));
        frames()->addSpriteFramesWithFile("art/sheet.plist");
    }

    CCSprite* placed(const DrawCase& c)
    {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(c.frame);
        EXPECT_NE(sprite, nullptr);
        sprite->setAnchorPoint(cc::CCPoint(0, 0));
        sprite->setPosition(cc::CCPoint(100, 100));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        return sprite;
    }

    void expectProbes(const DrawCase& c)
    {
        for (const Probe& p : c.probes)
            EXPECT_EQ(readPixel(100 + p.x, 100 + p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
    }
};

TEST_F(SpriteDrawTest, SheetFramesDrawTheSameSelfRenderingAndBatched)
{
    for (const DrawCase& c : kCases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipped x" : "") + (c.flipY ? " flipped y" : ""));
        CCSprite* alone = placed(c);
        const unsigned draws = cc::g_uNumberOfDraws;
        render(alone);
        EXPECT_EQ(cc::g_uNumberOfDraws, draws + 1);
        expectProbes(c);

        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(alone->getTexture());
        CCSprite* batched = placed(c);
        batch->addChild(batched);
        EXPECT_EQ(batched->getBatchNode(), batch);
        render(batch);
        expectProbes(c);
    }
}

// Moving, turning and tinting a batched sprite reach the atlas by the next draw.
TEST_F(SpriteDrawTest, BatchedSpriteFollowsItsChanges)
{
    CCSprite* sprite = placed(kCases[0]);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sprite->getTexture());
    batch->addChild(sprite);
    render(batch);
    EXPECT_EQ(readPixel(104, 104), kRed);

    sprite->setPosition(cc::CCPoint(200, 300));
    sprite->setColor(cc::ccc3(0, 255, 0));
    render(batch);
    EXPECT_EQ(readPixel(104, 104), kNone);
    EXPECT_EQ(readPixel(204, 304), (Pixel{0, 0, 0, 255}));  // red tinted green is black

    sprite->setColor(cc::ccc3(255, 255, 255));
    sprite->setScale(2.0f, 1.0f);
    sprite->setRotation(90);  // clockwise: the quad now hangs below the position
    render(batch);
    EXPECT_EQ(readPixel(204, 304), kNone);
    EXPECT_EQ(readPixel(204, 270), kRed);

    // A child sprite rides on its parent; hiding the parent collapses both quads.
    sprite->setRotation(0);
    sprite->setScale(1.0f);
    CCSprite* child = placed(kCases[1]);
    child->setPosition(cc::CCPoint(20, 0));
    sprite->addChild(child);
    render(batch);
    EXPECT_EQ(readPixel(224, 304), kGreen);
    sprite->setVisible(false);
    render(batch);
    EXPECT_EQ(readPixel(204, 304), kNone);
    EXPECT_EQ(readPixel(224, 304), kNone);
    const ccV3F_C4B_T2F_Quad& hidden = child->getQuad();
    EXPECT_EQ(hidden.tr.vertices.x, 0);
    EXPECT_EQ(hidden.tr.vertices.y, 0);
}

} // namespace
