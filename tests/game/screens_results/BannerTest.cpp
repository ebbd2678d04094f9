// The pictured battle-end banner: the pieces of each type, the 0.5 s hidden and 2.0 s
// shown on hand-ticked frames with the callback once, replaying after a type change,
// and the battle asking for it through its widgets.
#include <cstdio>

#include "ResultFixtures.h"
#include "Screens/Campaign/BattleFinishControl.h"

using namespace cc;
using namespace resulttest;

namespace {

// Counts the banner's callbacks.
struct Finished : CCObject {
    int count = 0;
    void done() { ++count; }
};

class BannerTest : public ResultTest {
protected:
    BattleFinishControl* banner()
    {
        if (!m_Banner) {
            m_Banner.reset(BattleFinishControl::control());
            if (m_Banner) {
                m_Banner->setAnimationFinishCallFunc(&m_Finished, callfunc_selector(Finished::done));
                SceneManager::sharedManager()->getMainScene()->addChild(m_Banner.get());
            }
        }
        return m_Banner.get();
    }

    void TearDown() override
    {
        if (m_Banner)
            m_Banner->removeFromParentAndCleanup(true);
        m_Banner.reset();
        ResultTest::TearDown();
    }

    // Whether the node turns over the next tenth of a second.
    bool turns(CCNode* node)
    {
        const float before = node->getRotation();
        tick(0.1f);
        return node->getRotation() != before;
    }
    // Whether the node is both shown and hidden over the next 0.4 s.
    bool blinks(CCNode* node)
    {
        bool shown = false, hidden = false;
        for (int frame = 0; frame < 24; ++frame) {
            tick(1.0f / 60);
            (node->isVisible() ? shown : hidden) = true;
        }
        return shown && hidden;
    }

    CCRefPtr<BattleFinishControl> m_Banner;
    Finished m_Finished;
};

TEST_F(BannerTest, EachTypeShowsItsPiecesAndCallsBackOnce)
{
    const struct {
        int type;
        Pixel light;   // at the centre
        Pixel state;   // the text-state piece where it ends its slide
        Pixel battle;  // the text-battle piece where it ends its slide
        bool star;
    } cases[] = {{kBattleFinishTypeWin, kYellow, kBlue, kGreen, true},
                 {kBattleFinishTypeEnd, kYellow, kDarkGrey, kGreen, true},
                 {kBattleFinishTypeFail, kRed, kWhite, kPurple, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_Finished.count = 0;
        ASSERT_NE(banner(), nullptr);
        banner()->setControlType(c.type);
        banner()->setVisible(true);
        banner()->playAnimation();
        EXPECT_TRUE(banner()->isPlayingAnimation());
        EXPECT_EQ(banner()->getWinContainer()->isVisible(), c.type != kBattleFinishTypeFail);
        EXPECT_EQ(banner()->getFailContainer()->isVisible(), c.type == kBattleFinishTypeFail);
        EXPECT_EQ(banner()->getCurrentStar() != nullptr, c.star);

        tick(0.49f);
        EXPECT_FALSE(banner()->isVisible()) << "hidden for the first half second";
        EXPECT_EQ(drawnAt(banner(), 320, 480), kClear);
        tick(0.04f);  // an action's first frame only starts it
        ASSERT_TRUE(banner()->isVisible());
        tick(0.6f);
        // The pieces have slid in: the text battle to 0.35 of the width, the state to 0.65.
        EXPECT_FLOAT_EQ(banner()->getCurrentTextBattle()->getPositionX(), 224);
        EXPECT_FLOAT_EQ(banner()->getCurrentTextState()->getPositionX(), 416);
        EXPECT_FLOAT_EQ(banner()->getCurrentTextState()->getPositionY(), 400) << "y is kept";
        EXPECT_NE(banner()->getCurrentLight()->getRotation(), 0.0f) << "the light turns";
        render(banner());
        EXPECT_EQ(readPixel(320, 480), c.light);
        EXPECT_EQ(readPixel(424, 400), c.state);
        EXPECT_EQ(readPixel(216, 400), c.battle);
        EXPECT_EQ(m_Finished.count, 0);

        tick(1.35f);  // 2.48 s after playing
        EXPECT_EQ(m_Finished.count, 0);
        EXPECT_TRUE(banner()->isPlayingAnimation());
        tick(0.06f);
        EXPECT_EQ(m_Finished.count, 1) << "2.5 s after playing, give or take the first frame";
        EXPECT_FALSE(banner()->isPlayingAnimation());
        tick(3.0f);
        EXPECT_EQ(m_Finished.count, 1) << "once per play";
        EXPECT_TRUE(turns(banner()->getCurrentLight())) << "the light keeps turning";
    }
}

// A replay with the other outcome animates the new pieces only and hides the other
// container; a banner without a target ends its play without calling anything.
TEST_F(BannerTest, ReplayAfterATypeChangeLeavesThePreviousPiecesAlone)
{
    ASSERT_NE(banner(), nullptr);
    banner()->setControlType(kBattleFinishTypeWin);
    banner()->playAnimation();
    tick(2.6f);
    CCNode* winLight = banner()->getCurrentLight();
    CCNode* winStar = banner()->getCurrentStar();
    ASSERT_NE(winStar, nullptr);
    EXPECT_TRUE(blinks(winStar));

    banner()->setControlType(kBattleFinishTypeFail);
    banner()->setAnimationFinishCallFunc(nullptr, nullptr);
    banner()->playAnimation();
    tick(1.0f);
    EXPECT_FALSE(banner()->getWinContainer()->isVisible());
    EXPECT_TRUE(banner()->getFailContainer()->isVisible());
    EXPECT_FALSE(turns(winLight));
    EXPECT_FALSE(blinks(winStar));
    EXPECT_NE(banner()->getCurrentLight(), winLight);
    EXPECT_TRUE(turns(banner()->getCurrentLight()));
    EXPECT_EQ(drawnAt(banner(), 320, 480), kRed);
    tick(1.0f);
    EXPECT_FALSE(banner()->isPlayingAnimation());
    EXPECT_EQ(m_Finished.count, 1) << "only the first play had a target";

    // And back to a win, which shows the victory picture again.
    banner()->setControlType(kBattleFinishTypeWin);
    EXPECT_TRUE(banner()->getWinContainer()->isVisible());
    EXPECT_FALSE(banner()->getFailContainer()->isVisible());
    CCSprite* state = dynamic_cast<CCSprite*>(banner()->getCurrentTextState());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isFrameDisplayed(frame("QUV_UI_BattleWin2.png")));
}

// The battle asks its widgets for the banner: the pictured one once the result screens are
// installed (installing them again changes nothing), the timing-only one while its layout
// cannot be read.
TEST_F(BannerTest, TheBattleGetsThePicturedBannerWhileItsLayoutIsThere)
{
    installResultScreens(FlowScreens::shared());
    CCRefPtr<BattleFinishBanner> pictured(IBattleWidgets::current().createFinishBanner());
    EXPECT_NE(dynamic_cast<BattleFinishControl*>(pictured.get()), nullptr);

    std::remove((m_Folders->resources() + "QUV_UIControl_BattleFinish.ccbi").c_str());
    ResourceManage::purgeSharedResourceMange();
    CCRefPtr<BattleFinishBanner> plain(IBattleWidgets::current().createFinishBanner());
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_EQ(dynamic_cast<BattleFinishControl*>(plain.get()), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_BattleFinish.ccbi"));
}

} // namespace
