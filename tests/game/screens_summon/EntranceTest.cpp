// The summoning entrance and its top-tier popup: prices and countdowns from the info
// reply, the one-second tick, draws through the flow held until the result is dismissed,
// and the popup that follows the entrance's countdown.

#include "SummonTestSupport.h"
#include "Flow/ReplyReading.h"

#include "label_nodes/CCLabelTTF.h"
#include "Network/NetworkError.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Hero/DianjiangShenjiangControl.h"
#include "Screens/Hero/ZhaomuEffectControl.h"
#include "UI/AlertControl.h"

namespace summontest {
namespace {

std::string category(const char* name, const std::string& countdown, uint64_t price, int times, const char* money = "gold")
{
    return std::string("{\"category\": \"") + name + "\", \"countdown\": " + countdown +
           ", \"price\": {\"money\": \"" + money + "\", \"amount\": " + std::to_string(price) +
           "}, \"times\": " + std::to_string(times) + "}";
}

std::string infoReply(const std::vector<std::string>& categories)
{
    std::string joined;
    for (const std::string& each : categories)
        joined += (joined.empty() ? "" : ", ") + each;
    return "{\"categories\": [" + joined + "]}";
}

std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

class EntranceTest : public SummonTest {
protected:
    // One tick of the entrance's one-second timer, with room for the frames' rounding.
    void second() { tick(1.02f); }

    // The entrance over the main scene once its first info reply has been delivered; the
    // later ones answer the requests after it (the server repeats the last).
    DianjiangEntranceControl* openEntrance(const std::string& info, const std::vector<HttpReply>& later = {})
    {
        reply("GET", "shop/characters", HttpReply::json(200, info));
        for (const HttpReply& each : later)
            reply("GET", "shop/characters", each);
        DianjiangEntranceControl* entrance = DianjiangEntranceControl::control();
        EXPECT_NE(entrance, nullptr);
        if (!entrance)
            return nullptr;
        SceneManager::sharedManager()->getMainScene()->addChild(entrance);
        deliverAll();
        return entrance;
    }

    // The draw requests sent so far, by category.
    std::vector<std::string> draws() const
    {
        std::vector<std::string> out;
        for (const testsupport::RecordedRequest& request : server->requests()) {
            Json::Value body;
            if (request.method == "POST" && request.path == api("shop/characters") && QuvJson::parse(request.body, body))
                out.push_back(QuvJson::stringOf(body, "category"));
        }
        return out;
    }
    int infoRequests() const
    {
        int count = 0;
        for (const std::string& each : sent())
            count += each == "GET shop/characters";
        return count;
    }
};

TEST_F(EntranceTest, ShowsThePricesAndCountsTheFreeDrawsDownEachSecond)
{
    account()->m_Youqingdian = 18446744073709551615ull;
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("yong", "null", 10, 0, "friend"), category("hu", "3661", 9007199254740993ull, 0),
                                category("shen1", "null", 30, 5), category("shen10", "0", 2500, 0)}));
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(text(entrance->getYongjiangCostLabel()), "10");
    EXPECT_EQ(text(entrance->getYouqingdianOwnedLabel()), "18446744073709551615");
    // The terms are shown whole at once: a price with its currency and the time left, or
    // free, never a price where the draw is free.
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "9007199254740993");
    EXPECT_TRUE(entrance->getHujiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "01:01:01后免费");
    EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "免费");
    EXPECT_FALSE(entrance->getShenjiangCostTypeIcon()->isVisible());
    EXPECT_FALSE(entrance->getShenjiangFreeTimeLabel()->isVisible());
    // The first tick shows the server's value, the next one second less.
    second();
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "01:01:01后免费");
    EXPECT_TRUE(entrance->getHujiangFreeTimeLabel()->isVisible());
    EXPECT_TRUE(entrance->getHujiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "9007199254740993");
    second();
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "01:01:00后免费");
    // No countdown: free, without the icon, the word centred on the button.
    EXPECT_FALSE(entrance->getShenjiangFreeTimeLabel()->isVisible());
    EXPECT_FALSE(entrance->getShenjiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "免费");
    EXPECT_FLOAT_EQ(entrance->getShenjiangCostLabel()->getPositionX(),
                    entrance->getShenjiangMenuItem()->getPositionX() -
                        entrance->getShenjiangCostLabel()->boundingBox().size.width / 2);
}

TEST_F(EntranceTest, CountdownTexts)
{
    const struct {
        const char* countdown;
        std::vector<std::string> ticks;  // the label after each tick; "" when hidden
    } cases[] = {
        {"360000", {"100:00:00后免费", "99:59:59后免费"}},
        {"59", {"00:00:59后免费", "00:00:58后免费"}},
        // At 0 the label hides and the price turns free; a later info reply puts it back.
        {"1", {"00:00:01后免费", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.countdown);
        freshServer();
        DianjiangEntranceControl* entrance = openEntrance(infoReply({category("hu", c.countdown, 20, 0)}));
        ASSERT_NE(entrance, nullptr);
        for (const std::string& expected : c.ticks) {
            second();
            cc::CCLabelTTF* label = entrance->getHujiangFreeTimeLabel();
            EXPECT_EQ(label->isVisible() ? text(label) : "", expected);
            EXPECT_EQ(text(entrance->getHujiangCostLabel()), expected.empty() ? "免费" : "20");
        }
        entrance->removeFromParentAndCleanup(true);
    }
}

TEST_F(EntranceTest, UnknownCategoriesAndRefusalsChangeNothing)
{
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("shen1", "100", 280, 5), category("shen99", "0", 1, 1)}),
                     {HttpReply::json(500, error(500, 5000, "服务器出错了")),
                      HttpReply::json(200, R"({"categories": [{"category": "shen1", )")});
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->getModel().getItem("shen1").amount, 280u);
    EXPECT_EQ(entrance->getModel().getItem("shen1").times, 5);
    EXPECT_TRUE(logged("unknown draw category \"shen99\" left out"));
    // A refused info request leaves the prices and the tick as they were, with a hint.
    entrance->respondToDianjiangInfoChangeEvent(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "服务器出错了");
    EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "280");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    // So does one whose answer cannot be read, saying so.
    entrance->respondToDianjiangInfoChangeEvent(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "280");
    second();
    EXPECT_EQ(text(entrance->getShenjiangFreeTimeLabel()), "00:01:40后免费");
}

TEST_F(EntranceTest, ADrawHoldsTheButtonsUntilItsResultIsDismissedAndRefreshesTheInfo)
{
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("yong", "null", 10, 0, "friend"), category("hu", "50", 20, 0)}),
                     {HttpReply::json(200, infoReply({category("yong", "null", 12, 0, "friend")}))});
    ASSERT_NE(entrance, nullptr);
    reply("POST", "shop/characters", HttpReply::json(200, drawReply({kBlue1})));
    reply("POST", "shop/characters", HttpReply::json(403, error(403, 4060, "元宝不足")));
    entrance->onYongjiang(nullptr);
    entrance->onHujiang(nullptr);
    entrance->onYongjiang(nullptr);
    deliverAll();
    EXPECT_EQ(draws(), std::vector<std::string>{"yong"});
    EXPECT_TRUE(entrance->isDrawPending());
    // The draw's success asked the info again.
    EXPECT_EQ(infoRequests(), 2);
    EXPECT_EQ(text(entrance->getYongjiangCostLabel()), "12");
    EXPECT_EQ(text(entrance->getYouqingdianOwnedLabel()), "5");
    ZhaomuEffectControl* effect = shown<ZhaomuEffectControl>();
    ASSERT_NE(effect, nullptr);
    tick(2.0f);
    tap(320, 480);
    EXPECT_FALSE(entrance->isDrawPending());
    // A refused draw frees the buttons at once.
    entrance->onHujiang(nullptr);
    deliverAll();
    EXPECT_EQ(draws(), (std::vector<std::string>{"yong", "hu"}));
    EXPECT_EQ(hint(), "元宝不足");
    EXPECT_FALSE(entrance->isDrawPending());
}

TEST_F(EntranceTest, TheTopTierPopupShowsTheCountBeforeThePurpleHero)
{
    const struct {
        int times;
        bool countShown;
        const char* count;
        bool centred;
    } cases[] = {{5, true, "4", false}, {1, false, "", true}, {0, true, "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        freshServer();
        DianjiangEntranceControl* entrance = openEntrance(
            infoReply({category("shen1", "100", 280, c.times), category("shen10", "null", 2500, 0)}));
        ASSERT_NE(entrance, nullptr);
        entrance->onShenjiang(nullptr);
        DianjiangShenjiangControl* popup = shown<DianjiangShenjiangControl>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup, entrance->getShenjiangPopup());
        EXPECT_EQ(text(popup->getOneCostLabel()), "280");
        EXPECT_TRUE(popup->getOneCostSprite()->isVisible());
        // The ten price is never free.
        EXPECT_EQ(text(popup->getTenCostLabel()), "2500");
        EXPECT_EQ(popup->getRemainTimesLabel()->isVisible(), c.countShown);
        EXPECT_EQ(popup->getPurpleRemainSprite()->isVisible(), c.countShown);
        if (c.countShown) {
            EXPECT_EQ(text(popup->getRemainTimesLabel()), c.count);
        }
        EXPECT_TRUE(popup->getPurpleNoticeSprite()->isVisible());
        EXPECT_FLOAT_EQ(popup->getPurpleNoticeSprite()->getPositionX(), c.centred ? 320.0f : 400.0f);
        popup->removeFromParentAndCleanup(true);
        entrance->removeFromParentAndCleanup(true);
    }
}

TEST_F(EntranceTest, TheTopTierPopupFollowsTheCountdownClosesOnATapOutsideAndIsReplacedNotStacked)
{
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("shen1", "2", 280, 3), category("shen10", "null", 2500, 0)}));
    ASSERT_NE(entrance, nullptr);
    entrance->onShenjiang(nullptr);
    DianjiangShenjiangControl* first = shown<DianjiangShenjiangControl>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first->getOneCostLabel()), "280");
    // Each tick updates the popup after counting down: free once the count is at 0.
    second();
    EXPECT_EQ(text(first->getOneCostLabel()), "280");
    EXPECT_TRUE(first->getOneCostSprite()->isVisible());
    second();
    EXPECT_EQ(text(first->getOneCostLabel()), "免费");
    EXPECT_FALSE(first->getOneCostSprite()->isVisible());
    EXPECT_FLOAT_EQ(first->getOneCostLabel()->getPositionX(),
                    first->getOneMenuItem()->getPositionX() - first->getOneCostLabel()->boundingBox().size.width / 2);

    // Pressed again while open: one popup, the newest, which the tick updates.
    entrance->onShenjiang(nullptr);
    int popups = 0;
    cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        popups += dynamic_cast<DianjiangShenjiangControl*>(children->objectAtIndex(i)) != nullptr;
    EXPECT_EQ(popups, 1);
    DianjiangShenjiangControl* popup = entrance->getShenjiangPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown<DianjiangShenjiangControl>(), popup);

    // A tap on the panel (not on a button) keeps it; one outside closes it.
    tap(200, 400);
    EXPECT_EQ(shown<DianjiangShenjiangControl>(), popup);
    tap(320, 200);
    EXPECT_EQ(shown<DianjiangShenjiangControl>(), nullptr);
}

TEST_F(EntranceTest, TheTopTierButtonsDrawOneOrTenOnceUntilTheResultIsDismissed)
{
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("shen1", "100", 280, 3), category("shen10", "null", 2500, 0)}),
                     {HttpReply::json(200, infoReply({}))});
    ASSERT_NE(entrance, nullptr);
    entrance->onShenjiang(nullptr);
    DianjiangShenjiangControl* popup = entrance->getShenjiangPopup();
    ASSERT_NE(popup, nullptr);
    reply("POST", "shop/characters", HttpReply::json(403, error(403, 4060, "元宝不足")));
    reply("POST", "shop/characters", HttpReply::json(200, drawReply({kBlue1})));
    // A tap on the draw-ten button itself (at 170 + 220, 380 + 100) sends it and stays open.
    tap(390, 480);
    popup->onDianjiangTen(nullptr);
    deliverAll();
    EXPECT_EQ(draws(), std::vector<std::string>{"shen10"});
    EXPECT_EQ(shown<DianjiangShenjiangControl>(), popup);
    EXPECT_FALSE(popup->isDrawPending());
    popup->onDianjiangOne(nullptr);
    popup->onDianjiangOne(nullptr);
    deliverAll();
    EXPECT_EQ(draws(), (std::vector<std::string>{"shen10", "shen1"}));
    EXPECT_TRUE(popup->isDrawPending());
    ASSERT_NE(shown<ZhaomuEffectControl>(), nullptr);
    tick(2.0f);
    tap(320, 480);
    EXPECT_FALSE(popup->isDrawPending());
}

// A free draw whose request went out and got no answer may have been made: the entrance
// calls no draw free any more, nor shows a price it may not have, and draws nothing at such
// a price (a tap asks for the terms first, here and in the top-tier popup). Once the server
// answers again, the account is fetched and then the terms: the button shows the price the
// server now asks, and only a tap after that draws.
TEST_F(EntranceTest, AFreeDrawWhoseAnswerWasLostIsNeverTakenForFree)
{
    DianjiangEntranceControl* entrance = openEntrance(
        infoReply({category("hu", "0", 20, 0), category("shen1", "0", 280, 3), category("shen10", "null", 2500, 0)}),
        {HttpReply::json(200, infoReply({category("hu", "86400", 20, 0), category("shen1", "0", 280, 3),
                                         category("shen10", "null", 2500, 0)}))});
    ASSERT_NE(entrance, nullptr);
    second();
    ASSERT_EQ(text(entrance->getHujiangCostLabel()), "免费");
    reply("POST", "shop/characters", HttpReply::closeWithoutAnswer());
    entrance->onHujiang(nullptr);
    deliverAll();
    // A draw the player made is told in the alert that stays.
    EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::noAnswerWords(-2, true)});
    dismissAlerts();
    EXPECT_FALSE(entrance->isDrawPending());
    // Nothing but "--": no figure, no currency, no free mark, no countdown.
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_EQ(text(entrance->getHujiangCostLabel()), "--");
        EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "--");
        EXPECT_FALSE(entrance->getHujiangCostTypeIcon()->isVisible());
        EXPECT_FALSE(entrance->getShenjiangCostTypeIcon()->isVisible());
        EXPECT_FALSE(entrance->getHujiangFreeTimeLabel()->isVisible());
        EXPECT_FALSE(entrance->getShenjiangFreeTimeLabel()->isVisible());
        second();
    }
    entrance->onShenjiang(nullptr);
    DianjiangShenjiangControl* popup = entrance->getShenjiangPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getOneCostLabel()), "--");
    EXPECT_EQ(text(popup->getTenCostLabel()), "--");
    // The draws left before the sure one are not known either, where it read "2".
    EXPECT_TRUE(popup->getRemainTimesLabel()->isVisible());
    EXPECT_EQ(text(popup->getRemainTimesLabel()), "--");
    popup->removeFromParentAndCleanup(true);
    EXPECT_EQ(lastRequest("GET", "players").method, "") << "nothing to fetch before the server answers";

    // The server answers again (the announcements here): the account is fetched, then the
    // terms, which the entrance shows.
    const int asked = infoRequests();
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(lastRequest("GET", "players").method, "GET");
    EXPECT_EQ(infoRequests(), asked + 1);
    dismissAlerts();  // the player data this test's server does not answer
    // The terms come whole, not a second later: the price with its currency, the free
    // draw as free.
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "20");
    EXPECT_TRUE(entrance->getHujiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "24:00:00后免费");
    EXPECT_EQ(text(entrance->getShenjiangCostLabel()), "免费");
    EXPECT_FALSE(entrance->getShenjiangCostTypeIcon()->isVisible());
    second();
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "20");
    EXPECT_TRUE(entrance->getHujiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "24:00:00后免费");
    EXPECT_EQ(draws(), std::vector<std::string>{"hu"}) << "one draw sent, the lost one";
}

// The terms a server gives while a lost free draw may still land on it (it answers the
// quicker ask first, then applies the slow draw) are not the terms: the entrance keeps
// "--" and draws nothing at them, reads the record that answer fires, and only then asks
// again; the price the server now asks shows, never "free" for a draw the server charges.
TEST_F(EntranceTest, TermsGivenBeforeALostDrawLandsAreAskedAgainAfterTheRecord)
{
    const std::string free = infoReply({category("hu", "0", 20, 0), category("shen1", "0", 280, 3),
                                        category("shen10", "null", 2500, 0)});
    const std::string charged = infoReply({category("hu", "86400", 20, 0), category("shen1", "0", 280, 3),
                                           category("shen10", "null", 2500, 0)});
    DianjiangEntranceControl* entrance =
        openEntrance(free, {HttpReply::json(200, free), HttpReply::json(200, charged)});
    ASSERT_NE(entrance, nullptr);
    reply("POST", "shop/characters", HttpReply::closeWithoutAnswer());
    reply("GET", "players", HttpReply::json(200, R"({"level": 1, "characters": [{"uid": 5001, "model_id": 100,
        "level": 1, "experience": 0, "quality": 2, "quality_level": 0}], "characters_sequence": [5001]})"));
    entrance->onHujiang(nullptr);
    deliverAll();
    dismissAlerts();
    ASSERT_EQ(text(entrance->getHujiangCostLabel()), "--");

    // A tap at "--" asks; the server, the draw not yet applied, says it is free.
    entrance->onHujiang(nullptr);
    deliverUntilSent("GET", "players");
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "--") << "terms read before the lost draw settled";
    EXPECT_FALSE(entrance->getHujiangFreeTimeLabel()->isVisible());
    entrance->onHujiang(nullptr);
    EXPECT_EQ(draws(), std::vector<std::string>{"hu"}) << "drawn at terms not known";

    // The record with the drawn hero, then the terms asked again: the price it now costs.
    deliverAll();
    ASSERT_NE(account()->getHero(5001), nullptr);
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "20");
    EXPECT_TRUE(entrance->getHujiangCostTypeIcon()->isVisible());
    EXPECT_EQ(text(entrance->getHujiangFreeTimeLabel()), "24:00:00后免费");
    EXPECT_EQ(draws(), std::vector<std::string>{"hu"});
    dismissAlerts();
}

// Taps before the terms are known again ask for them rather than draw, whether on the
// entrance or in the top-tier popup.
TEST_F(EntranceTest, DrawsTappedWhileTheTermsAreNotKnownAskForThemInstead)
{
    DianjiangEntranceControl* entrance =
        openEntrance(infoReply({category("hu", "0", 20, 0), category("shen1", "0", 280, 3), category("shen10", "null", 2500, 0)}),
                     {HttpReply::json(200, infoReply({category("hu", "600", 20, 0), category("shen1", "600", 280, 3),
                                                      category("shen10", "null", 2500, 0)}))});
    ASSERT_NE(entrance, nullptr);
    reply("POST", "shop/characters", HttpReply::closeWithoutAnswer());
    entrance->onHujiang(nullptr);
    deliverAll();
    entrance->onShenjiang(nullptr);
    DianjiangShenjiangControl* popup = entrance->getShenjiangPopup();
    ASSERT_NE(popup, nullptr);
    const int asked = infoRequests();
    popup->onDianjiangOne(nullptr);
    deliverAll();
    // Asked at the tap, then again once the record that answer fired was read.
    EXPECT_EQ(infoRequests(), asked + 2);
    second();
    EXPECT_EQ(text(popup->getOneCostLabel()), "280") << "the popup follows the terms fetched";
    popup->removeFromParentAndCleanup(true);
    EXPECT_EQ(text(entrance->getHujiangCostLabel()), "20");
    EXPECT_EQ(draws(), std::vector<std::string>{"hu"});
    dismissAlerts();
}

} // namespace
} // namespace summontest
