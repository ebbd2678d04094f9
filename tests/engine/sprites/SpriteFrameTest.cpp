/*
 * Checks sprite frames under a content scale factor, covering how points and pixels convert, how a
 * frame finds its texture by file name in the shared texture cache, and how a copy relates to the
 * frame it came from. Each test gets its texture from the fixture, which writes the shared sheet
 * PNG and loads it through the cache.
 */
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "SpriteTestSupport.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCSpriteFrame.h"

using cc::CCPoint;
using cc::CCRect;
using cc::CCRefPtr;
using cc::CCSize;
using cc::CCSpriteFrame;
using cc::CCTexture2D;
using namespace spritetest;

namespace {

class SpriteFrameTest : public SpriteTest {
protected:
    // Writes the 64 x 32 sheet image under the given name, then loads it through the shared cache,
    // so the cache holds the returned texture.
    CCTexture2D* texture(const char* name)
    {
        write(name, sheetPng());
        return cc::CCTextureCache::sharedTextureCache()->addImage(name);
    }
};

// Each field is compared exactly, which only holds because halving and doubling these small whole
// numbers gives exact floats.
void expectRect(const CCRect& r, float x, float y, float w, float h)
{
    EXPECT_EQ(r.origin.x, x);
    EXPECT_EQ(r.origin.y, y);
    EXPECT_EQ(r.size.width, w);
    EXPECT_EQ(r.size.height, h);
}

TEST_F(SpriteFrameTest, KeepsGeometryInPixelsAndPoints)
{
    // At scale 2, a rect given in points maps to pixels by doubling every field, so (10, 20, 30,
    // 40) becomes (20, 40, 60, 80).
    cc::CCDirector::sharedDirector()->setContentScaleFactorForTesting(2.0f);
    CCTexture2D* t = texture("a.png");

    // Given only a rect, the frame's original size is the rect's size, its offset is zero and it
    // is not rotated.
    CCSpriteFrame* fromPoints = CCSpriteFrame::createWithTexture(t, CCRect(10, 20, 30, 40));
    expectRect(fromPoints->getRectInPixels(), 20, 40, 60, 80);
    expectRect(fromPoints->getRect(), 10, 20, 30, 40);
    EXPECT_TRUE(fromPoints->getOriginalSizeInPixels().equals(CCSize(60, 80)));
    EXPECT_TRUE(fromPoints->getOriginalSize().equals(CCSize(30, 40)));
    EXPECT_TRUE(fromPoints->getOffset().equals(CCPoint(0, 0)));
    EXPECT_FALSE(fromPoints->isRotated());
    EXPECT_EQ(fromPoints->getTexture(), t);

    // Values given in pixels are halved to get points, so offset (4, -2) becomes (2, -1) and
    // original size (64, 84) becomes (32, 42).
    CCSpriteFrame* fromPixels =
        CCSpriteFrame::createWithTexture(t, CCRect(20, 40, 60, 80), true, CCPoint(4, -2), CCSize(64, 84));
    EXPECT_TRUE(fromPixels->getOffset().equals(CCPoint(2, -1)));
    EXPECT_TRUE(fromPixels->getOffsetInPixels().equals(CCPoint(4, -2)));
    EXPECT_TRUE(fromPixels->getOriginalSize().equals(CCSize(32, 42)));
    expectRect(fromPixels->getRect(), 10, 20, 30, 40);
    EXPECT_TRUE(fromPixels->isRotated());
}

TEST_F(SpriteFrameTest, NamedTextureComesFromTheCacheOnEveryCall)
{
    CCRefPtr<CCSpriteFrame> unnamed = CCRefPtr<CCSpriteFrame>::adopt(new CCSpriteFrame());
    // An empty file name leads to no texture at all.
    unnamed->initWithTextureFilename("", CCRect(0, 0, 1, 1), false, cc::CCPointZero, CCSize(1, 1));
    EXPECT_EQ(unnamed->getTexture(), nullptr);

    CCTexture2D* t = texture("named.png");
    CCRefPtr<CCSpriteFrame> named = CCRefPtr<CCSpriteFrame>::adopt(new CCSpriteFrame());
    named->initWithTextureFilename("named.png", CCRect(0, 0, 1, 1), false, cc::CCPointZero, CCSize(1, 1));
    EXPECT_EQ(named->getTexture(), t);
    // A count of one means only the cache holds the texture.
    EXPECT_EQ(t->retainCount(), 1u);  // not kept by the frame
    cc::CCTextureCache::sharedTextureCache()->removeTexture(t);
    // After the texture leaves the cache, asking the frame again loads the file by name and files
    // the result under the same key.
    CCTexture2D* reloaded = named->getTexture();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey("named.png"), reloaded);
}

TEST_F(SpriteFrameTest, CopySharesTheTextureAndEveryValue)
{
    cc::CCDirector::sharedDirector()->setContentScaleFactorForTesting(2.0f);
    CCTexture2D* t = texture("c.png");
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(t, CCRect(2, 4, 6, 8), true, CCPoint(1, 3), CCSize(10, 12));
    // The count is taken after the frame exists, so the difference measures only what the copy
    // adds.
    const unsigned references = t->retainCount();
    CCRefPtr<CCSpriteFrame> copy = CCRefPtr<CCSpriteFrame>::adopt(static_cast<CCSpriteFrame*>(frame->copy()));
    EXPECT_NE(copy.get(), frame);
    // The copy starts with a single reference, and the pointer takes it over.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->getTexture(), t);
    EXPECT_EQ(t->retainCount(), references + 1);
    EXPECT_TRUE(copy->getRectInPixels().equals(frame->getRectInPixels()));
    EXPECT_TRUE(copy->getRect().equals(frame->getRect()));
    EXPECT_TRUE(copy->getOffset().equals(frame->getOffset()));
    EXPECT_TRUE(copy->getOriginalSize().equals(frame->getOriginalSize()));
    EXPECT_EQ(copy->isRotated(), frame->isRotated());
    EXPECT_EQ(copy->getTextureFilename(), frame->getTextureFilename());
}

} // namespace
