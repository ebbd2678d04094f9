/*
 * Checks CCSprite through the quad it builds, covering the default white texture, texture
 * coordinates inset by half a texel, flips, trimmed frames placed by their offset, and opacity
 * with and without premultiplied colour, including cascading from a parent. It also checks which
 * display frame a sprite reports and how frames are chosen from a cached animation. The fixture
 * writes a plain white PNG of any size, so only geometry and vertex colours vary.
 */
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "SpriteTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

using cc::CCPoint;
using cc::CCRect;
using cc::CCRefPtr;
using cc::CCSize;
using cc::CCSprite;
using cc::CCSpriteFrame;
using cc::CCTexture2D;
using cc::ccV3F_C4B_T2F_Quad;
using namespace spritetest;

namespace {

class SpriteNodeTest : public SpriteTest {
protected:
    CCTexture2D* texture(const char* name, unsigned w = 64, unsigned h = 32)
    {
        write(name, pngOf(w, h, [](unsigned, unsigned) { return kWhite; }));
        return cc::CCTextureCache::sharedTextureCache()->addImage(name);
    }
};

// All four corners must carry the same colour, because tint and opacity are applied to the whole
// quad.
void expectColors(const ccV3F_C4B_T2F_Quad& q, cc::ccColor4B c)
{
    for (const cc::ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        EXPECT_EQ(v->colors.r, c.r);
        EXPECT_EQ(v->colors.g, c.g);
        EXPECT_EQ(v->colors.b, c.b);
        EXPECT_EQ(v->colors.a, c.a);
    }
}

TEST_F(SpriteNodeTest, WithoutTextureShowsTheCachedWhiteTexture)
{
    CCSprite* first = CCSprite::create();
    ASSERT_NE(first, nullptr);
    CCTexture2D* white = first->getTexture();
    ASSERT_NE(white, nullptr);
    // The default texture is a 2 x 2 white image filed in the shared cache under a fixed key, and
    // the sprite's size and rect stay zero.
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"), white);
    EXPECT_EQ(white->getPixelsWide(), 2u);
    EXPECT_TRUE(first->getContentSize().equals(cc::CCSizeZero));
    EXPECT_TRUE(first->getTextureRect().equals(cc::CCRectZero));
    // The source factor depends on the texture, GL_ONE when its alpha is premultiplied and
    // GL_SRC_ALPHA otherwise, while the destination factor is the same in both cases.
    const GLenum src = white->hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA;
    EXPECT_EQ(first->getBlendFunc().src, src);
    EXPECT_EQ(first->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    // A second default sprite reuses the same cached texture rather than making a new one.
    EXPECT_EQ(CCSprite::create()->getTexture(), white);

    // Nothing to load or to find: no sprite.
    EXPECT_EQ(CCSprite::create("missing.png"), nullptr);
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("unknown.png"), nullptr);
    EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);

    // Taken out of the cache, it is made again and filed again; sprites keep the one they hold.
    cc::CCTextureCache::sharedTextureCache()->removeTextureForKey("cc_2x2_white_image");
    // The next default sprite finds no cached entry, so it gets a new texture, and that texture is
    // the one now filed under the key.
    CCTexture2D* again = CCSprite::create()->getTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, white);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"), again);
}

TEST_F(SpriteNodeTest, TextureCoordinatesStayHalfATexelInsideAndFollowFlips)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture("t.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(64, 32)));
    // For a 64 x 32 texture the edges sit half a texel in: u runs from 1/128 to 1/128 + 126/128 =
    // 127/128, and v runs from 1/64 to 63/64. The v value is smaller at the top because image rows
    // are stored top first.
    const float left = 1.0f / 128, right = 1.0f / 128 + 126.0f / 128;
    const float top = 1.0f / 64, bottom = 1.0f / 64 + 62.0f / 64;
    const ccV3F_C4B_T2F_Quad& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, top);
    // Self-rendering vertices span the rect from the offset position.
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 64);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 32);

    // Flipping on x swaps u between the left and right corners, and flipping on y swaps v between
    // top and bottom.
    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, left);
    sprite->setFlipY(true);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, top);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, bottom);
}

TEST_F(SpriteNodeTest, TrimmedFramePlacesItsQuadByTheOffsetAndFlips)
{
    CCTexture2D* t = texture("trim.png");
    // The rect is 10 x 10 inside a 20 x 20 original, with offset (3, -2). The offset position is
    // ((20 - 10) / 2 + 3, (20 - 10) / 2 - 2) = (8, 3), so the quad runs from x 8 and reaches y 3 +
    // 10 = 13.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 10, 10), false, CCPoint(3, -2), CCSize(20, 20));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(20, 20)));
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(8, 3)));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 8);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 13);
    // Flipping negates the offset on that axis: x becomes 5 - 3 = 2, and after a y flip, y becomes
    // 5 + 2 = 7.
    sprite->setFlipX(true);
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(2, 3)));
    sprite->setFlipY(true);
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(2, 7)));
}

TEST_F(SpriteNodeTest, OpacityPremultipliesOnlyWhenAsked)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture("o.png"));
    ASSERT_TRUE(sprite->isOpacityModifyRGB());  // PNG textures come premultiplied
    // With premultiplied colour, opacity 128 scales white's 255 down to 128 in every channel.
    sprite->setOpacity(128);
    expectColors(sprite->getQuad(), {128, 128, 128, 128});
    // Without premultiplying, the colour stays 255 and only alpha carries the 128.
    sprite->setOpacityModifyRGB(false);
    expectColors(sprite->getQuad(), {255, 255, 255, 128});

    // Colour and opacity cascade from an ancestor that asks for it.
    CCRefPtr<cc::CCNodeRGBA> parent = CCRefPtr<cc::CCNodeRGBA>::adopt(new cc::CCNodeRGBA());
    parent->init();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(sprite);
    // The sprite's own opacity goes back to 255 so that only the parent's 51 shows. Premultiplying
    // is still off here, which is why red stays at 255 instead of being scaled down to 51.
    sprite->setOpacity(255);
    parent->setColor(cc::ccc3(255, 0, 0));
    parent->setOpacity(51);
    expectColors(sprite->getQuad(), {255, 0, 0, 51});
}

TEST_F(SpriteNodeTest, DisplayFrameIsRecognisedAndDescribed)
{
    CCTexture2D* t = texture("f.png");
    CCSpriteFrame* a = CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 16, 16), false, CCPoint(1, 2), CCSize(20, 20));
    CCSpriteFrame* b = CCSpriteFrame::createWithTexture(t, CCRect(16, 0, 16, 8));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(b);
    // The sprite was created showing b, so a does not count as displayed yet.
    EXPECT_FALSE(sprite->isFrameDisplayed(a));
    sprite->setDisplayFrame(a);
    EXPECT_TRUE(sprite->isFrameDisplayed(a));
    CCRefPtr<CCSpriteFrame> copy = CCRefPtr<CCSpriteFrame>::adopt(static_cast<CCSpriteFrame*>(a->copy()));
    // Frames are compared by their contents rather than by pointer, so a copy of a also counts as
    // displayed.
    EXPECT_TRUE(sprite->isFrameDisplayed(copy.get()));
    EXPECT_FALSE(sprite->isFrameDisplayed(b));

    // The returned frame describes what the sprite currently shows, with a's texture, rect, offset
    // and original size.
    CCSpriteFrame* described = sprite->displayFrame();
    EXPECT_EQ(described->getTexture(), t);
    EXPECT_TRUE(described->getRect().equals(a->getRect()));
    EXPECT_TRUE(described->getOffset().equals(a->getOffset()));
    EXPECT_TRUE(described->getOriginalSize().equals(a->getOriginalSize()));

    // Frames of a cached animation, by name and index; anything else changes nothing.
    cc::CCArray* spriteFrames = cc::CCArray::create(b, a, nullptr);
    cc::CCAnimationCache::sharedAnimationCache()->addAnimation(cc::CCAnimation::createWithSpriteFrames(spriteFrames, 0.1f), "walk");
    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(b));
    // Index 2 is past the two frames and "run" is not in the cache, so both calls leave b showing,
    // and the bad index is logged.
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    sprite->setDisplayFrameWithAnimationName("run", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(b));
    EXPECT_TRUE(logged({"sprite", "no frame 2", "walk"}));
}

} // namespace
