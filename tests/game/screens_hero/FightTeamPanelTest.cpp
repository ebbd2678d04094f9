// The fight-team panel on the home menu over the loopback server: its row of cards and
// placeholders drawn and read back, drags that swap two heroes and upload the order, drops
// that swap nothing, a drag the system cancels, a refused upload, and taps that open the
// card page or the table of heroes to add.
#include "HeroTestSupport.h"
#include "Flow/MainMenuControl.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "UI/CardSmallControl.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cc;
using namespace herotest;

namespace {

// The panel is centred at (320, 662.4) of the home menu; its slots 120 points apart.
constexpr float kSlotY = 652.4f;
float slotX(int slot) { return 80.0f + 120.0f * slot; }

class FightTeamPanelTest : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        home = openHome();
        ASSERT_NE(home, nullptr);
        panel = panelOnHome<HeroTeamControl>();
        ASSERT_NE(panel, nullptr);
    }

    // A finger from the slot's centre sideways in two moves to (x, y), then lifted.
    void drag(int slot, float x, float y)
    {
        CCRefPtr<CCTouch> finger = touchDown(slotX(slot), kSlotY);
        touchMove(finger.get(), (slotX(slot) + x) / 2, kSlotY);
        touchMove(finger.get(), x, y);
        touchUp(finger.get());
    }
    std::vector<uint64_t> shownTeam() const
    {
        std::vector<uint64_t> uids;
        for (CharacterAttribute* shown : panel->getTeamHeroes())
            uids.push_back(shown->m_UID);
        return uids;
    }
    // Every slot item rests on the place of its tag.
    void expectItemsAtTheirSlots()
    {
        for (int tag = 0; tag < 5; ++tag) {
            SCOPED_TRACE(tag);
            ASSERT_NE(panel->slotItem(tag), nullptr);
            EXPECT_FLOAT_EQ(panel->slotItem(tag)->getPositionX(), panel->slotPosition(tag).x);
            EXPECT_FLOAT_EQ(panel->slotItem(tag)->getPositionY(), panel->slotPosition(tag).y);
        }
    }

    MainMenu* home = nullptr;
    HeroTeamControl* panel = nullptr;
};

// Three heroes fight and two models wait (the experience hero counts): three cards, two
// placeholders, the combat power; drawn, the first card's blue frame and the placeholders.
TEST_F(FightTeamPanelTest, ShowsTheTeamThenPlaceholders)
{
    EXPECT_EQ(shownTeam(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    EXPECT_EQ(panel->getZhandouliLabel()->getString(), std::string("1234"));
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_TRUE(panel->slotItem(tag)->isVisible()) << tag;
    EXPECT_NE(dynamic_cast<CardSmallControl*>(panel->slotItem(2)->getNormalImage()), nullptr);
    EXPECT_EQ(dynamic_cast<CardSmallControl*>(panel->slotItem(3)->getNormalImage()), nullptr);

    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(int(slotX(0)) + 30, int(kSlotY) - 30), uitest::kBlue) << "the blue hero's card frame";
    EXPECT_EQ(readPixel(int(slotX(1)) + 30, int(kSlotY) - 30), uitest::kGreen) << "the green hero's card frame";
    EXPECT_EQ(readPixel(int(slotX(3)), int(kSlotY)), kSlotFace) << "a placeholder";
    EXPECT_EQ(readPixel(int(slotX(4)), int(kSlotY)), kSlotFace) << "a placeholder";

    // With one model fewer waiting, the last slot hides.
    account()->deleteNPC(hero(kPurpleHero));
    EXPECT_TRUE(panel->slotItem(3)->isVisible());
    EXPECT_FALSE(panel->slotItem(4)->isVisible());
}

// A card dropped on another hero's card swaps the two and uploads the order at once;
// dropped on a placeholder, beside the row or moved only upwards, nothing is swapped or
// uploaded, and every card slides back to its slot in 0.1 s.
TEST_F(FightTeamPanelTest, DropsSwapOnlyOntoAnotherHero)
{
    const struct {
        const char* what;
        int from;
        float x, y;
        std::vector<uint64_t> team;
        bool uploads;
    } cases[] = {
        {"onto slot 2", 0, slotX(2) + 10, kSlotY + 20, {kThird, kSecond, kFirst}, true},
        {"back onto slot 0", 2, slotX(0), kSlotY, {kFirst, kSecond, kThird}, true},
        {"onto a placeholder", 1, slotX(3), kSlotY, {kFirst, kSecond, kThird}, false},
        {"beside the row", 1, slotX(2), kSlotY + 200, {kFirst, kSecond, kThird}, false},
    };
    // The replies of the two uploads, in turn.
    for (const auto& c : cases)
        if (c.uploads)
            reply("PUT", "characters/battle", HttpReply::json(200, fightReply(c.team)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = requestsSoFar();
        drag(c.from, c.x, c.y);
        EXPECT_EQ(shownTeam(), c.team);
        EXPECT_EQ(fightOrder(), c.team) << "written into the account at once";
        deliverAll();
        const std::vector<std::string> made = sentSince(before);
        const bool uploaded = std::find(made.begin(), made.end(), "PUT characters/battle") != made.end();
        EXPECT_EQ(uploaded, c.uploads);
        if (c.uploads) {
            EXPECT_EQ(uploadedOrder(), c.team);
        }
        EXPECT_EQ(fightOrder(), c.team);
        tick(0.1f + 1.0f / 60);
        expectItemsAtTheirSlots();
        EXPECT_EQ(panel->getSelectedItem(), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
    EXPECT_EQ(panel->getZhandouliLabel()->getString(), std::string("4321")) << "the reply's combat power";
    EXPECT_TRUE(alerts().empty());
}

// The system cancels a drag: the card is released and goes back to its slot; nothing is
// swapped or uploaded, and the next touch starts afresh.
TEST_F(FightTeamPanelTest, CancelledDragPutsTheCardBack)
{
    CCRefPtr<CCTouch> finger = touchDown(slotX(1), kSlotY);
    CCMenuItemImage* dragged = panel->getSelectedItem();
    ASSERT_NE(dragged, nullptr);
    const int raised = dragged->getZOrder();
    touchMove(finger.get(), slotX(2), kSlotY);
    EXPECT_NE(dragged->getPositionX(), panel->slotPosition(1).x);
    CCSet touches;
    touches.addObject(finger.get());
    director->getTouchDispatcher()->touchesCancelled(&touches, nullptr);
    EXPECT_EQ(panel->getSelectedItem(), nullptr);
    EXPECT_EQ(dragged->getZOrder(), raised - 1) << "back in its plane";
    EXPECT_FALSE(dragged->isSelected());
    tick(0.1f + 1.0f / 60);
    expectItemsAtTheirSlots();
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    deliverAll();
    EXPECT_EQ(lastRequest("PUT", "characters/battle").method, "") << "no upload";

    reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kSecond, kFirst, kThird})));
    drag(1, slotX(0), kSlotY);
    deliverAll();
    EXPECT_EQ(uploadedOrder(), std::vector<uint64_t>({kSecond, kFirst, kThird}));
}

// The server refuses the new order: the alert, and the panel and the account go back to
// the order the server holds.
TEST_F(FightTeamPanelTest, RefusedUploadRestoresTheServersOrder)
{
    reply("PUT", "characters/battle", HttpReply::json(500, error(500, 1, "no")));
    drag(0, slotX(1), kSlotY);
    EXPECT_EQ(shownTeam(), std::vector<uint64_t>({kSecond, kFirst, kThird}));
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>({"更新上阵武将信息失败\nno\nNetworkError(500)"}));
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    EXPECT_EQ(shownTeam(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    tick(0.1f + 1.0f / 60);
    expectItemsAtTheirSlots();

    // A hero added from a placeholder and refused leaves the team again, unflagged.
    panel->onHeroItemFight(panel->slotItem(3));
    ASSERT_TRUE(screens.pickHero);
    screens.pickHero(hero(kPurpleHero));
    EXPECT_TRUE(hero(kPurpleHero)->isFighting());
    deliverAll();
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    EXPECT_FALSE(hero(kPurpleHero)->isFighting());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A tap (or a drag that never moves sideways) on a card opens its card page; a tap on a
// placeholder opens the table of heroes to add, whose pick joins the team and is uploaded.
TEST_F(FightTeamPanelTest, TapsOpenTheCardPageOrTheTable)
{
    CCRefPtr<CCTouch> finger = touchDown(slotX(1), kSlotY);
    touchMove(finger.get(), slotX(1), kSlotY + 40);
    touchUp(finger.get());
    settle();
    HeroCardInfoControl* page = panelOnHome<HeroCardInfoControl>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getHero(), hero(kSecond));
    EXPECT_EQ(page->getSwitchTeamControl()->getSelectedIndex(), 1);
    EXPECT_FALSE(panel->isVisible()) << "set aside";
    home->popTransitionView();
    settle();
    ASSERT_TRUE(panel->isVisible());

    reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kFirst, kSecond, kThird, kPurpleHero})));
    tap(slotX(3), kSlotY);
    EXPECT_EQ(screens.log, std::vector<std::string>({"pick hero (shown empty)"}));
    screens.pickHero(hero(kPurpleHero));
    EXPECT_EQ(shownTeam(), std::vector<uint64_t>({kFirst, kSecond, kThird, kPurpleHero}));
    EXPECT_NE(dynamic_cast<CardSmallControl*>(panel->slotItem(3)->getNormalImage()), nullptr);
    EXPECT_TRUE(panel->slotItem(4)->isVisible()) << "the experience hero's model still waits";
    deliverAll();
    EXPECT_EQ(uploadedOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird, kPurpleHero}));
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird, kPurpleHero}));
}

// The main panel's arrange-team button opens the first fighting hero's card page, where
// the team is arranged, and its return brings the home group back.
TEST_F(FightTeamPanelTest, ArrangeTeamOpensTheFirstHerosCardPage)
{
    MainMenuControl* main = home->getMainMenuControl();
    ASSERT_NE(main, nullptr);
    main->onMenuItem(main->itemFor(MainMenuControlItem::kArrangeTeam));
    settle();
    HeroCardInfoControl* page = panelOnHome<HeroCardInfoControl>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->getHero(), hero(kFirst));
    EXPECT_FALSE(panel->isVisible()) << "set aside";
    home->popTransitionView();
    settle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(main->isVisible());
}

// A tap outside the panel is not claimed: it reaches the home menu's own buttons.
TEST_F(FightTeamPanelTest, TouchesOutsideThePanelPassOn)
{
    CCRefPtr<CCTouch> finger = touchDown(320, 300);
    EXPECT_EQ(panel->getSelectedItem(), nullptr);
    touchUp(finger.get());
    CCRefPtr<CCTouch> inside = touchDown(slotX(2), kSlotY);
    EXPECT_EQ(panel->getSelectedItem(), panel->slotItem(2));
    touchUp(inside.get());
    settle();
}

} // namespace
