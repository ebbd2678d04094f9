// The copper draw: the server's terms, the local checks before a draw, the draw's reply
// written into the account at once, the coins and the hint after them, and the refusals.

#include "ShopTestSupport.h"

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkError.h"
#include "Screens/Shop/ZhaocaiControl.h"
#include "UI/AlertControl.h"

namespace shoptest {
namespace {

std::string terms(uint64_t ingots, uint64_t coppers, uint64_t price, uint64_t amount, int times)
{
    return "{\"silvers\": " + std::to_string(ingots) + ", \"coppers\": " + std::to_string(coppers) +
           ", \"open\": true, \"price\": " + std::to_string(price) + ", \"amount\": " + std::to_string(amount) +
           ", \"times\": " + std::to_string(times) + "}";
}

std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

class ZhaocaiTest : public ShopTest {
protected:
    // The panel over the main scene once its terms have arrived.
    ZhaocaiControl* openPanel(const std::string& info)
    {
        reply("GET", "shop/coppers", HttpReply::json(200, info));
        ZhaocaiControl* panel = ZhaocaiControl::control();
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        panel->setPosition(cc::CCPoint(320, 480));
        SceneManager::sharedManager()->getMainScene()->addChild(panel);
        deliverAll();
        return panel;
    }
    int drawsSent() const
    {
        int count = 0;
        for (const std::string& each : sent())
            count += each == "POST shop/coppers";
        return count;
    }
    // The three repeats of the two-frame coin animation.
    static constexpr float kCoins = 3 * 2 * 0.1f;
};

TEST_F(ZhaocaiTest, ADrawUpdatesTheAccountAtOnceAndNamesItsYieldAfterTheCoins)
{
    account()->m_YuanbaoAmount = 100;
    account()->m_TongqianAmount = 5;
    ZhaocaiControl* panel = openPanel(terms(100, 5, 10, 2000, 3));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->getTongqianLabel()), "2000");
    EXPECT_EQ(text(panel->getYuanbaoLabel()), "10");
    EXPECT_EQ(text(panel->getZhaocaiCountLabel()), "3");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_FALSE(panel->getEffectSprite()->isVisible());

    reply("POST", "shop/coppers", HttpReply::json(200, terms(90, 2005, 20, 2500, 2)));
    reply("POST", "shop/coppers", HttpReply::json(200, terms(70, 4505, 30, 3000, 1)));
    panel->onZhaocai(nullptr);
    deliverAll();
    // The next draw's terms at once, and the account already holds the draw.
    EXPECT_EQ(text(panel->getTongqianLabel()), "2500");
    EXPECT_EQ(text(panel->getYuanbaoLabel()), "20");
    EXPECT_EQ(text(panel->getZhaocaiCountLabel()), "2");
    EXPECT_EQ(account()->m_YuanbaoAmount, 90u);
    EXPECT_EQ(account()->m_TongqianAmount, 2005u);
    EXPECT_FALSE(panel->getZhaocaiMenuItem()->isEnabled());
    EXPECT_TRUE(panel->getEffectSprite()->isVisible());
    // The coins are drawn over the panel while they fall.
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(320, 480), kCoinColour);
    EXPECT_EQ(hint(), "");
    tick(kCoins + 0.05f);
    EXPECT_TRUE(panel->getZhaocaiMenuItem()->isEnabled());
    EXPECT_FALSE(panel->getEffectSprite()->isVisible());
    EXPECT_EQ(hint(), "获得铜钱2000");

    // The second hint names the yield the first draw's reply announced.
    panel->onZhaocai(nullptr);
    deliverAll();
    tick(kCoins + 0.05f);
    EXPECT_EQ(hint(), "获得铜钱2500");
    EXPECT_EQ(account()->m_TongqianAmount, 4505u);
}

TEST_F(ZhaocaiTest, LeavingDuringTheCoinsKeepsTheDrawAndLeavesNoIndicator)
{
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    account()->m_YuanbaoAmount = 100;
    reply("GET", "shop/coppers", HttpReply::json(200, terms(100, 5, 10, 2000, 3)));
    reply("POST", "shop/coppers", HttpReply::json(200, terms(90, 2005, 20, 2500, 2)));
    home->pushTransitionView(ZhaocaiControl::control(), 0.5f, 0.5f);
    settle();
    deliverAll();
    ZhaocaiControl* panel = visiblePanel<ZhaocaiControl>();
    ASSERT_NE(panel, nullptr);
    panel->onZhaocai(nullptr);
    deliverAll();
    ASSERT_TRUE(panel->getEffectSprite()->isVisible());
    home->popTransitionView();
    settle();
    tick(kCoins);
    EXPECT_EQ(visiblePanel<ZhaocaiControl>(), nullptr);
    EXPECT_EQ(account()->m_YuanbaoAmount, 90u);
    EXPECT_EQ(account()->m_TongqianAmount, 2005u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(ZhaocaiTest, LeavingWhileTheTermsAreAskedTakesOnlyItsOwnIndicator)
{
    IndicatorControl::showIndicator("other", false);
    reply("GET", "shop/coppers", HttpReply::json(200, terms(100, 5, 10, 2000, 3)));
    ZhaocaiControl* panel = ZhaocaiControl::control();
    ASSERT_NE(panel, nullptr);
    SceneManager::sharedManager()->getMainScene()->addChild(panel);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 2);
    panel->removeFromParentAndCleanup(true);
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    IndicatorControl::hideIndicator();
}

TEST_F(ZhaocaiTest, TheChecksBeforeADraw)
{
    const struct {
        const char* name;
        std::string info;
        const char* hint;
        bool sent;
    } cases[] = {
        {"no draws left", terms(100, 0, 10, 2000, 0), "今日招财次数已满，请明天再来！", false},
        {"too few ingots", terms(9, 0, 10, 2000, 3), "您的元宝不足！", false},
        {"exactly the price", terms(10, 0, 10, 2000, 3), "", true},
        {"a price past 32 bits", terms(4294967296ull, 0, 4294967297ull, 1, 3), "您的元宝不足！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshServer();
        HintControl::hideHint();
        ZhaocaiControl* panel = openPanel(c.info);
        ASSERT_NE(panel, nullptr);
        reply("POST", "shop/coppers", HttpReply::json(200, terms(0, 2000, 10, 2000, 2)));
        panel->onZhaocai(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(drawsSent(), c.sent ? 1 : 0);
        tick(kCoins + 0.05f);
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(ZhaocaiTest, RefusalsKeepTheTerms)
{
    const struct {
        int status;
        const char* hint;
        const char* alert;
    } cases[] = {
        // The alert comes last: alerts stay until answered.
        {423, "今日招财次数已满，请明天再来！", nullptr},
        {403, "您的元宝不足！", nullptr},
        {500, "", "获取招财信息失败\nno\nNetworkError(500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        freshServer();
        HintControl::hideHint();
        account()->m_YuanbaoAmount = 100;
        ZhaocaiControl* panel = openPanel(terms(100, 5, 10, 2000, 3));
        ASSERT_NE(panel, nullptr);
        reply("POST", "shop/coppers", HttpReply::json(c.status, error(c.status, 4060, "no")));
        panel->onZhaocai(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), c.hint);
        const std::vector<std::string> shownAlerts = alerts();
        EXPECT_EQ(shownAlerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        EXPECT_EQ(text(panel->getTongqianLabel()), "2000");
        EXPECT_EQ(text(panel->getZhaocaiCountLabel()), "3");
        EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
        EXPECT_TRUE(panel->getZhaocaiMenuItem()->isEnabled());
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        panel->removeFromParentAndCleanup(true);
    }
}

// A draw the server made, with an answer that cannot be read, or one whose answer never
// came: the alert says so, nothing of it is taken, the terms read "--", and the player
// record and the terms are fetched again and shown: at once after the 200, once the server
// answers again after no answer. A tap on terms not known asks for them, and draws nothing,
// also after an ask that found no server.
TEST_F(ZhaocaiTest, ADrawThatMayHaveBeenMadeFetchesTheAccountAndTheTermsAgain)
{
    const struct {
        const char* what;
        HttpReply answer;
        std::string alert;
        bool fetchedAtOnce;
    } cases[] = {
        {"an answer that cannot be read", HttpReply::json(200, R"({"silvers": 90, "coppers": )"),
         "获取招财信息失败\n" + std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(200)", true},
        {"no answer", HttpReply::closeWithoutAnswer(), NetworkError::noAnswerWords(-2, true), false},
    };
    auto shown = [](ZhaocaiControl* panel) {
        return text(panel->getTongqianLabel()) + " " + text(panel->getYuanbaoLabel()) + " " +
               text(panel->getZhaocaiCountLabel());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        account()->m_YuanbaoAmount = 100;
        account()->m_TongqianAmount = 5;
        freshServer();
        ZhaocaiControl* panel = openPanel(terms(100, 5, 10, 2000, 3));
        ASSERT_NE(panel, nullptr);
        freshServer();
        reply("POST", "shop/coppers", c.answer);
        reply("GET", "players", HttpReply::json(200, R"({"silvers": 90, "golds": 2005})"));
        if (!c.fetchedAtOnce)
            reply("GET", "shop/coppers", HttpReply::closeWithoutAnswer());
        reply("GET", "shop/coppers", HttpReply::json(200, terms(90, 2005, 20, 2500, 2)));
        panel->onZhaocai(nullptr);
        if (c.fetchedAtOnce)
            deliverUntilSent("GET", "players");
        else
            deliverAll();
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
        EXPECT_EQ(account()->m_TongqianAmount, 5u);
        EXPECT_EQ(shown(panel), "-- -- --");
        dismissAlerts();
        if (!c.fetchedAtOnce) {
            EXPECT_EQ(lastRequest("GET", "players").method, "");
            panel->onZhaocai(nullptr);
            deliverAll();
            EXPECT_EQ(shown(panel), "-- -- --") << "the ask found no server";
            dismissAlerts();
            panel->onZhaocai(nullptr);
        }

        deliverAll();
        EXPECT_EQ(account()->m_YuanbaoAmount, 90u);
        EXPECT_EQ(account()->m_TongqianAmount, 2005u);
        EXPECT_EQ(shown(panel), "2500 20 2");
        EXPECT_EQ(drawsSent(), 1) << "no draw on terms not known";
        EXPECT_FALSE(panel->getEffectSprite()->isVisible()) << "no coins for a draw not read";
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        panel->removeFromParentAndCleanup(true);
    }
}

// The terms a server gives while a lost draw may still land on it are not the terms: "--"
// stays and nothing is drawn at them, until the record that answer fires is read and the
// terms are asked again.
TEST_F(ZhaocaiTest, TermsGivenBeforeALostDrawLandsAreAskedAgainAfterTheRecord)
{
    account()->m_YuanbaoAmount = 100;
    account()->m_TongqianAmount = 5;
    ZhaocaiControl* panel = openPanel(terms(100, 5, 10, 2000, 3));
    ASSERT_NE(panel, nullptr);
    freshServer();
    reply("POST", "shop/coppers", HttpReply::closeWithoutAnswer());
    reply("GET", "shop/coppers", HttpReply::json(200, terms(100, 5, 10, 2000, 3)));
    reply("GET", "shop/coppers", HttpReply::json(200, terms(90, 2005, 20, 2500, 2)));
    reply("GET", "players", HttpReply::json(200, R"({"silvers": 90, "golds": 2005})"));
    auto shown = [panel] {
        return text(panel->getTongqianLabel()) + " " + text(panel->getYuanbaoLabel()) + " " +
               text(panel->getZhaocaiCountLabel());
    };
    panel->onZhaocai(nullptr);
    deliverAll();
    dismissAlerts();
    ASSERT_EQ(shown(), "-- -- --");

    // A tap asks; the server, the draw not yet applied, gives the old terms.
    panel->onZhaocai(nullptr);
    deliverUntilSent("GET", "players");
    EXPECT_EQ(shown(), "-- -- --") << "terms read before the lost draw settled";
    panel->onZhaocai(nullptr);
    EXPECT_EQ(drawsSent(), 1) << "drawn at terms not known";

    // The record, then the terms asked again.
    deliverAll();
    EXPECT_EQ(account()->m_YuanbaoAmount, 90u);
    EXPECT_EQ(shown(), "2500 20 2");
    EXPECT_EQ(drawsSent(), 1);
    dismissAlerts();
    panel->removeFromParentAndCleanup(true);
}

} // namespace
} // namespace shoptest
