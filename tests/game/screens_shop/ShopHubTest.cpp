// The shop hub: opened by the system bar's shop button, it leads to the summoning
// entrance, the brocade bags and the copper draw; recharge is not open yet.

#include "ShopTestSupport.h"

#include "Flow/SystemMenuControl.h"
#include "Screens/Equipment/JinnangControl.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Shop/ShopControl.h"
#include "Screens/Shop/ZhaocaiControl.h"

namespace shoptest {
namespace {

// Each test reaches the hub the way the player does, through the home menu's system bar, rather
// than building the hub directly.
class ShopHubTest : public ShopTest {
protected:
    // The hub pushed by the system bar's shop button, its drop-down ended.
    ShopControl* openHub()
    {
        MainMenu* home = openHome();
        EXPECT_NE(home, nullptr);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; the failure is recorded and null is returned for the caller's own check.
        if (!home)
            return nullptr;
        home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kShop);
        // The drop-down must end before the lookup, because visiblePanel returns the last visible
        // ShopControl on the main layer, or null.
        settle();
        return visiblePanel<ShopControl>();
    }
};

TEST_F(ShopHubTest, EachWorkingEntryPushesItsPanelAndTheHubGivesWay)
{
    // The listings each entry's panel asks for are answered up front, with empty or minimal terms,
    // so deliverAll can finish every push.
    reply("GET", "shop/characters", HttpReply::json(200, R"({"categories": []})"));
    reply("GET", "shop/boxs", HttpReply::json(200, R"({"boxs": []})"));
    reply("GET", "shop/coppers", HttpReply::json(200, R"({"silvers": 0, "coppers": 0, "price": 1, "amount": 1, "times": 1})"));
    const struct {
        const char* name;
        // A pointer to the hub's getter lets one loop drive all three entries; it is called
        // through ->* below.
        cc::CCMenuItemImage* (ShopControl::*item)() const;
        std::function<bool()> pushed;
    } entries[] = {
        {"summoning", &ShopControl::getDianjiangMenuItem, [] { return visiblePanel<DianjiangEntranceControl>() != nullptr; }},
        {"brocade bags", &ShopControl::getTalvekMenuItem, [] { return visiblePanel<JinnangControl>() != nullptr; }},
        {"copper draw", &ShopControl::getZhaocaiMenuItem, [] { return visiblePanel<ZhaocaiControl>() != nullptr; }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        ShopControl* hub = openHub();
        ASSERT_NE(hub, nullptr);
        hub->onMenuItem((hub->*entry.item)());
        settle();
        deliverAll();
        EXPECT_TRUE(entry.pushed());
        // The pushed panel hides the hub, so no visible ShopControl is found.
        EXPECT_EQ(visiblePanel<ShopControl>(), nullptr);
        // Its return pops back to the hub.
        SceneManager::sharedManager()->getHomeMenu()->popTransitionView();
        settle();
        EXPECT_FALSE(entry.pushed());
        // The pop brings back the same hub object, not a new one.
        EXPECT_EQ(visiblePanel<ShopControl>(), hub);
    }
}

TEST_F(ShopHubTest, RechargeIsNotOpenAndActivityDoesNothing)
{
    ShopControl* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->onMenuItem(hub->getActivityMenuItem());
    settle();
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(visiblePanel<ShopControl>(), hub);
    hub->onMenuItem(hub->getRechargeMenuItem());
    settle();
    EXPECT_EQ(hint(), "暂未开启");
    EXPECT_EQ(visiblePanel<ShopControl>(), hub);
    // Neither tap sent any shop request.
    for (const std::string& request : sent())
        EXPECT_EQ(request.find("shop/"), std::string::npos) << request;
}

TEST_F(ShopHubTest, TheTutorialPointsAtSummoningOnlyOnceTheHubHasDroppedDown)
{
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kShop);
    // At 0.5 s the hub is visible but has no summoning focus node yet; 0.3 s later that node is
    // the summoning item's normal image.
    tick(0.4f + 0.1f);
    ShopControl* hub = visiblePanel<ShopControl>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getRegisteredFoucusNodeByLocationType(ShopControl::kGuideSummoning), nullptr);
    tick(0.3f);
    EXPECT_EQ(hub->getRegisteredFoucusNodeByLocationType(ShopControl::kGuideSummoning),
              hub->getDianjiangMenuItem()->getNormalImage());
}

} // namespace
} // namespace shoptest
