#include "UILayouts.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkError.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/LoadingEffectControl.h"

using namespace cc;
using namespace uitest;

namespace {

class OverlayTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        writeOverlayLayouts(*m_Folders);
        scene = runMainScene();
        taps = CCRefPtr<Taps>::adopt(new Taps());
    }
    void TearDown() override
    {
        // Every test leaves the class-wide counts as it found them.
        EXPECT_EQ(HintControl::getHintCount(), 0);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        UITest::TearDown();
    }

    // A tappable item at (100, 100) below the overlays.
    void addItemBelow() { tappableItem(scene, "item.png", 100, 100, taps.get()); }

    CCScene* scene = nullptr;
    CCRefPtr<Taps> taps;
};

// Fades in within 0.3 s while rising 15 points x scale in 0.5 s, starts fading at 2.5 s,
// gone at 2.8 s; it never takes a touch.
TEST_F(OverlayTest, HintRisesStaysAndFades)
{
    QuvUtils::m_ResolutionScale = 2.0f;
    addItemBelow();
    HintControl::showHint("请选择英雄");
    HintControl* hint = HintControl::getSharedHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(HintControl::getHintCount(), 1);
    EXPECT_EQ(hint->getParent(), scene);
    EXPECT_STREQ(hint->getHintLabel()->getString(), "请选择英雄");
    CCSprite* body = hint->getHintBody();
    EXPECT_FLOAT_EQ(body->getPositionY(), 960 * 0.65f);
    EXPECT_EQ(body->getOpacity(), 0);
    tap(100, 100);
    EXPECT_EQ(taps->count, 1);

    tick(0.35f, 0.01f);
    EXPECT_EQ(body->getOpacity(), 255);
    EXPECT_EQ(hint->getHintLabel()->getOpacity(), 255);
    tick(0.2f, 0.01f);
    EXPECT_FLOAT_EQ(body->getPositionY(), 960 * 0.65f + 30);
    tick(1.9f, 0.01f);  // 2.45 s
    EXPECT_EQ(body->getOpacity(), 255);
    tick(0.15f, 0.01f);
    EXPECT_LT(body->getOpacity(), 255);
    EXPECT_NE(hint->getParent(), nullptr);
    tick(0.25f, 0.01f);  // 2.85 s
    EXPECT_EQ(HintControl::getHintCount(), 0);
    EXPECT_EQ(HintControl::getSharedHint(), nullptr);

    HintControl::hideHint();  // a surplus hide is ignored
    EXPECT_EQ(HintControl::getHintCount(), 0);
}

TEST_F(OverlayTest, NewHintReplacesTheOneShown)
{
    HintControl::showHint("first");
    CCRefPtr<HintControl> first(HintControl::getSharedHint());
    tick(1.0f, 0.01f);
    HintControl::showHint("second");
    EXPECT_EQ(first->getParent(), nullptr);
    HintControl* second = HintControl::getSharedHint();
    ASSERT_NE(second, first.get());
    EXPECT_EQ(HintControl::getHintCount(), 1);
    EXPECT_STREQ(second->getHintLabel()->getString(), "second");
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tick(2.7f, 0.01f);
    EXPECT_EQ(second->getParent(), scene);
    tick(0.15f, 0.01f);
    EXPECT_EQ(HintControl::getSharedHint(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// An empty text puts up no box, and the hint on screen runs on untouched.
TEST_F(OverlayTest, EmptyHintIsNotShown)
{
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        HintControl::showHint(empty);
        EXPECT_EQ(HintControl::getHintCount(), 0);
        EXPECT_EQ(HintControl::getSharedHint(), nullptr);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    EXPECT_EQ(timesLogged("an empty hint is not shown"), 2);

    HintControl::showHint("shown");
    CCRefPtr<HintControl> shown(HintControl::getSharedHint());
    tick(1.0f, 0.01f);
    HintControl::showHint("");
    EXPECT_EQ(HintControl::getSharedHint(), shown.get());
    EXPECT_STREQ(shown->getHintLabel()->getString(), "shown");
    tick(1.85f, 0.01f);  // gone 2.8 s after it was shown, not after the empty one
    EXPECT_EQ(HintControl::getHintCount(), 0);
}

// The body holds every line of its words, with a margin, growing past its laid-out height
// when they need it (the words keep their size); the next short hint has the laid-out body.
TEST_F(OverlayTest, HintBodyHoldsEveryLineOfItsWords)
{
    write("QUV_UIControl_Hint.ccbi",
          layout(lw::Node("HintControl")
                     .withChild(sprite("body.png", 320, 100)
                                    .member(lw::kDocumentRoot, "m_HintBody")
                                    .withChild(at(lw::Node("CCLabelTTF"), 100, 20)
                                                   .with(lw::fontTTF("fontName", "Helvetica"))
                                                   .with(lw::floatScale("fontSize", 12))
                                                   .with(lw::text("string", ""))
                                                   .member(lw::kDocumentRoot, "m_HintLabel")))));
    auto worldBox = [](CCNode* node) {
        const CCSize size = node->getContentSize();
        return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    };
    HintControl::showHint("替换装备失败\n服务器的回复无法读取\nNetworkError(200)");
    HintControl* hint = HintControl::getSharedHint();
    ASSERT_NE(hint, nullptr);
    tick(0.6f, 0.01f);
    const CCRect body = worldBox(hint->getHintBody()), words = worldBox(hint->getHintLabel());
    EXPECT_GT(words.size.height, 40) << "three lines, taller than the laid-out body";
    EXPECT_LE(body.getMinY(), words.getMinY());
    EXPECT_GE(body.getMaxY(), words.getMaxY());
    EXPECT_NEAR(hint->getHintLabel()->getScaleY() * hint->getHintBody()->getScaleY(), 1.0f, 1e-4f) << "the words keep their size";
    // Drawn: the grey box reaches above the laid-out one, beside the words.
    render(scene);
    const float laidOutTop = body.getMinY() + body.size.height / 2 + 20;
    EXPECT_TRUE(nearPixel(readPixel(int(body.getMinX()) + 4, int(laidOutTop) + 3), kGrey, 8))
        << readPixel(int(body.getMinX()) + 4, int(laidOutTop) + 3);

    HintControl::showHint("短");
    hint = HintControl::getSharedHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->getHintBody()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(hint->getHintLabel()->getScaleY(), 1.0f);
    tick(2.85f, 0.01f);
}

// Told once: a hint of a request with no reply goes when an alert comes up saying the
// same, and no such hint shows while the alert says it; other words still do. A lost
// answer's alert taking over a request's that never left takes its hint with it.
TEST_F(OverlayTest, NoReplyIsToldOnce)
{
    const char* unreachable = NetworkError::noAnswerWords(-1, true);
    const char* lost = NetworkError::noAnswerWords(-2, true);
    HintControl::showHint(unreachable);
    EXPECT_EQ(HintControl::getHintCount(), 1);
    NetworkError notSent;
    notSent.code = -1;
    AlertControl* alert = AlertControl::showNoAnswer(notSent);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(HintControl::getHintCount(), 0);
    HintControl::showHint(unreachable);
    EXPECT_EQ(HintControl::getHintCount(), 0);
    HintControl::showHint("请选择英雄");
    EXPECT_EQ(HintControl::getHintCount(), 1);
    tick(2.85f, 0.01f);
    HintControl::showHint(lost);
    EXPECT_EQ(HintControl::getHintCount(), 1) << "the alert says the server cannot be reached";
    NetworkError answerLost;
    answerLost.code = -2;
    EXPECT_EQ(AlertControl::showNoAnswer(answerLost), nullptr);
    EXPECT_EQ(HintControl::getHintCount(), 0);
    HintControl::showHint(lost);
    EXPECT_EQ(HintControl::getHintCount(), 0);
    alert->onConfirm(nullptr);
    HintControl::showHint(lost);
    EXPECT_EQ(HintControl::getHintCount(), 1) << "no alert says it now";
    tick(2.85f, 0.01f);
}

TEST_F(OverlayTest, HintWithoutLayoutOrBodyIsLoggedNotFatal)
{
    write("QUV_UIControl_Hint.ccbi", layout(lw::Node("HintControl").withChild(label("m_HintLabel", 320, 640))));
    HintControl::showHint("no body");
    EXPECT_TRUE(logged("QUV_UIControl_Hint.ccbi: has no m_HintBody"));
    EXPECT_EQ(HintControl::getHintCount(), 1);
    tick(2.85f, 0.01f);
    EXPECT_EQ(HintControl::getHintCount(), 0);

    std::remove((m_Folders->resources() + "QUV_UIControl_Hint.ccbi").c_str());
    HintControl::showHint("nowhere");
    EXPECT_TRUE(logged("QUV_UIControl_Hint.ccbi: gives no hint"));
    EXPECT_EQ(HintControl::getHintCount(), 0);
}

// Counted: nested shows keep one overlay until the last hide.
TEST_F(OverlayTest, IndicatorIsCountedAndSwallowsTouches)
{
    addItemBelow();
    IndicatorControl* overlay = IndicatorControl::showIndicator("Loading...", true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene);
    EXPECT_EQ(overlay->getZOrder(), 0);
    EXPECT_STREQ(overlay->getIndicatorLabel()->getString(), "Loading...");
    ASSERT_NE(overlay->getLoadingEffect(), nullptr);
    EXPECT_TRUE(overlay->getLoadingEffect()->isVisible());
    EXPECT_EQ(IndicatorControl::showIndicator("", false), overlay);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 2);
    EXPECT_FALSE(overlay->getLoadingEffect()->isVisible());
    EXPECT_STREQ(overlay->getIndicatorLabel()->getString(), "");
    tap(100, 100);
    EXPECT_EQ(taps->count, 0);

    IndicatorControl::hideIndicator();
    EXPECT_EQ(overlay->getParent(), scene);
    tap(100, 100);
    EXPECT_EQ(taps->count, 0);
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getSharedIndicator(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    tap(100, 100);
    EXPECT_EQ(taps->count, 1);
}

// A hide from an owner that showed nothing leaves another owner's overlay in place.
TEST_F(OverlayTest, IndicatorHidesOnlyWhatTheOwnerShowed)
{
    int screen = 0, flow = 0;
    IndicatorControl* overlay = IndicatorControl::showIndicator("Loading...", true, &screen);
    IndicatorControl::hideIndicator(&flow);
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getSharedIndicator(), overlay);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);

    IndicatorControl::showIndicator("Loading...", true, &flow);
    IndicatorControl::hideIndicator(&screen);
    EXPECT_EQ(overlay->getParent(), scene);
    IndicatorControl::hideIndicator(&screen);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    IndicatorControl::hideIndicator(&flow);
    EXPECT_EQ(IndicatorControl::getSharedIndicator(), nullptr);
}

// Each circle jumps to the place of the next lower tag every 0.1 s.
TEST_F(OverlayTest, CirclesTurnOnePlacePerTenthOfASecond)
{
    IndicatorControl* overlay = IndicatorControl::showIndicator("Loading...", true);
    ASSERT_NE(overlay, nullptr);
    CCNode* circles = overlay->getLoadingEffect()->getCirclesContainer();
    ASSERT_NE(circles, nullptr);
    ASSERT_EQ(circles->getChildrenCount(), 4u);
    const CCPoint places[4] = {CCPoint(0, 0), CCPoint(20, 0), CCPoint(20, 20), CCPoint(0, 20)};
    CCNode* circle = circles->getChildByTag(2);
    EXPECT_TRUE(circle->getPosition().equals(places[2]));
    tick(0.05f, 0.01f);  // sampled between the jumps
    EXPECT_TRUE(circle->getPosition().equals(places[2]));
    for (int expected : {1, 0, 3, 2, 1, 0}) {
        tick(0.1f, 0.01f);
        SCOPED_TRACE(expected);
        EXPECT_TRUE(circle->getPosition().equals(places[expected]));
        EXPECT_TRUE(circles->getChildByTag(0)->getPosition().equals(places[(expected + 2) % 4]));
    }
    IndicatorControl::hideIndicator();
}

TEST_F(OverlayTest, IndicatorWithoutItsLayoutShowsNothingAndCountsNothing)
{
    std::remove((m_Folders->resources() + "QUV_UIControl_Indicator.ccbi").c_str());
    EXPECT_EQ(IndicatorControl::showIndicator("Loading...", true), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_Indicator.ccbi: gives no busy indicator"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // A layout lacking its label and effect still shows, and says what it lacks.
    write("QUV_UIControl_Indicator.ccbi", layout(lw::Node("IndicatorControl")));
    ASSERT_NE(IndicatorControl::showIndicator("Loading...", true), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_Indicator.ccbi: has no m_IndicatorLabel"));
    EXPECT_TRUE(logged("QUV_UIControl_Indicator.ccbi: has no m_LoadingEffect"));
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
