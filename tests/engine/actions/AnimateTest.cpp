#include "ActionProbes.h"
#include "GLTest.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace cc;
using namespace actiontest;

namespace {

// Sprites over a 4 x 1 texture, one frame per texel, so the frame a sprite shows
// tells the animation's progress.
class AnimateTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        ASSERT_TRUE(testsupport::glWindow().makeCurrent());
        const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        texture->initWithData(texels, kCCTexture2DPixelFormat_RGBA8888, 4, 1, CCSize(4, 1));
        for (int i = 0; i < 4; ++i)
            frames.emplace_back(CCSpriteFrame::createWithTexture(texture.get(), CCRect(float(i), 0, 1, 1)));
        sprite = CCRefPtr<CCSprite>(CCSprite::createWithSpriteFrame(frames[0].get()));
        sprite->setActionManager(manager.get());
        nodes.emplace_back(sprite.get());
    }
    void TearDown() override {
        frames.clear();
        sprite = nullptr;
        texture = nullptr;
        ActionFixture::TearDown();
    }

    // Frames given by index, each lasting the given delay units of 0.25 s.
    CCAnimation* animation(std::vector<int> order, std::vector<float> units, unsigned int loops) {
        CCArray* list = CCArray::create();
        for (size_t i = 0; i < order.size(); ++i) {
            auto* frame = new CCAnimationFrame();
            frame->initWithSpriteFrame(frames[order[i]].get(), units[i], nullptr);
            list->addObject(frame);
            frame->release();
        }
        return CCAnimation::create(list, 0.25f, loops);
    }

    // The index of the frame the sprite shows, or -1.
    int shown() {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i].get()))
                return int(i);
        return -1;
    }
    std::vector<int> play(int count, float dt) {
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            frame(dt);
            seen.push_back(shown());
        }
        return seen;
    }

    CCRefPtr<CCTexture2D> texture;
    std::vector<CCRefPtr<CCSpriteFrame>> frames;
    CCRefPtr<CCSprite> sprite;
};

TEST_F(AnimateTest, LoopsPlayTheirFramesAtTheirSplitTimes) {
    sprite->setDisplayFrame(frames[3].get());
    auto animate = run(CCAnimate::create(animation({0, 1, 2, 3}, {1, 1, 1, 1}, 2)), sprite.get());
    EXPECT_EQ(animate->getDuration(), 2);
    // Each loop starts again at the first frame; the last frame stays at the end.
    EXPECT_EQ(play(9, 0.25f), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 3}));
    EXPECT_FALSE(running(animate.get(), sprite.get()));

    // Frames of 1, 2 and 1 units split at 0, 0.25 and 0.75; a long frame shows the last
    // frame due.
    run(CCAnimate::create(animation({2, 0, 1}, {1, 2, 1}, 1)), sprite.get());
    EXPECT_EQ(play(3, 0.5f), (std::vector<int>{2, 0, 1}));
    auto jump = run(CCAnimate::create(animation({2, 0, 1}, {1, 2, 1}, 1)), sprite.get());
    EXPECT_EQ(play(2, 0.9f), (std::vector<int>{2, 1}));
}

TEST_F(AnimateTest, TheFrameShownBeforeComesBackOnlyWhenAskedAndFinished) {
    sprite->setDisplayFrame(frames[3].get());
    CCAnimation* restoring = animation({0, 1}, {1, 1}, 1);
    restoring->setRestoreOriginalFrame(true);
    auto animate = run(CCAnimate::create(restoring), sprite.get());
    EXPECT_EQ(play(3, 0.25f), (std::vector<int>{0, 1, 3}));

    // Removed early, it leaves the frame it showed.
    auto early = run(CCAnimate::create(restoring), sprite.get());
    play(2, 0.25f);
    manager->removeAction(early.get());
    EXPECT_EQ(shown(), 1);

    // Without the request, the last frame stays.
    run(CCAnimate::create(animation({0, 2}, {1, 1}, 1)), sprite.get());
    EXPECT_EQ(play(3, 0.25f), (std::vector<int>{0, 2, 2}));
}

TEST_F(AnimateTest, ReverseAndCopy) {
    sprite->setDisplayFrame(frames[1].get());
    CCAnimation* forwards = animation({0, 1, 2, 3}, {1, 1, 1, 2}, 1);
    forwards->setRestoreOriginalFrame(true);
    auto animate = CCRefPtr<CCAnimate>(CCAnimate::create(forwards));

    // The frames backwards with their delays, then the frame from before.
    run(animate->reverse(), sprite.get());
    EXPECT_EQ(play(6, 0.25f), (std::vector<int>{3, 3, 2, 1, 0, 1}));

    auto copy = CCRefPtr<CCAnimate>::adopt(static_cast<CCAnimate*>(animate->copy()));
    EXPECT_NE(copy->getAnimation(), forwards);
    run(copy.get(), sprite.get());
    EXPECT_EQ(play(6, 0.25f), (std::vector<int>{0, 1, 2, 3, 3, 1}));

    // Frames added after the animate was made are not played.
    CCAnimation* grown = animation({0, 2}, {1, 1}, 1);
    auto fixed = CCRefPtr<CCAnimate>(CCAnimate::create(grown));
    auto* extra = new CCAnimationFrame();
    extra->initWithSpriteFrame(frames[3].get(), 1, nullptr);
    grown->getFrames()->addObject(extra);
    extra->release();
    run(fixed.get(), sprite.get());
    EXPECT_EQ(play(3, 0.25f), (std::vector<int>{0, 2, 2}));
}

// An overshooting ease hands the animate times below 0; they count no loop, so the
// next loop still starts again at the first frame.
TEST_F(AnimateTest, TimesBelowZeroCountNoLoop) {
    auto animate = CCRefPtr<CCAnimate>(CCAnimate::create(animation({0, 1, 2, 3}, {1, 1, 1, 1}, 10)));
    animate->startWithTarget(sprite.get());
    animate->update(-0.15f);  // a loop and a half before the start
    animate->update(0.05f);   // half the first loop
    EXPECT_EQ(shown(), 2);
    animate->update(0.125f);  // a quarter into the second loop
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, FlipXFlipsTheSpriteAndItsReverseFlipsBack) {
    auto flip = CCRefPtr<CCFlipX>(CCFlipX::create(true));
    run(flip.get(), sprite.get());
    frame(0.1f);
    EXPECT_TRUE(sprite->isFlipX());
    auto copy = CCRefPtr<CCFiniteTimeAction>::adopt(static_cast<CCFiniteTimeAction*>(flip->copy()));
    run(flip->reverse(), sprite.get());
    frame(0.1f);
    EXPECT_FALSE(sprite->isFlipX());
    run(copy.get(), sprite.get());
    frame(0.1f);
    EXPECT_TRUE(sprite->isFlipX());
}

} // namespace
