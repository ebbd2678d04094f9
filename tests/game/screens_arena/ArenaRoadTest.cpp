// The arena's road against the loopback server: an opponent challenged from the page, the
// battle played by the battle scene, the result menu (read back), back to the page and
// points exchanged for pills from the own row; then the result menu's and the exchange
// popup's cases one by one.
#include "ArenaTestSupport.h"
#include "Flow/ReplyReading.h"

#include "Battle/TeamManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ContestStartControl.h"
#include "Screens/Modes/ContestTableCell.h"
#include "Screens/Modes/JJDExchangeControl.h"
#include "Screens/Modes/JWCCompleteMenu.h"

namespace {

using namespace arenatest;

class ArenaRoadTest : public ArenaTest {
protected:
    // Two entries above the player (rank 3) and the player with 250 points.
    static std::string ranking()
    {
        return "{\"remain_times\": 2, \"top\": [" + entry(901, "First", 1) + "], \"front\": [" +
               entry(902, "Second", 2, kStriker) + "], \"self\": " + entry(kMe, "Me", 3, kStriker, 250) +
               ", \"back\": []}";
    }

    // The result menu over the after-battle view, or null.
    static JWCCompleteMenu* resultMenu()
    {
        GameMenu* current = SceneManager::sharedManager()->getMenuScene()->getCurrentMenu();
        cc::CCArray* children = current ? current->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (JWCCompleteMenu* menu = dynamic_cast<JWCCompleteMenu*>(children->objectAtIndex(i)))
                return menu;
        return dynamic_cast<JWCCompleteMenu*>(current);
    }

    // Quarter-second frames of the battle, answering its requests, until the result menu.
    JWCCompleteMenu* playUntilResultMenu(float seconds = 60)
    {
        for (int frame = 0; frame < int(seconds * 4) && !resultMenu(); ++frame) {
            tick(0.25f);
            if (QuvHttpClient::getInstance()->getPendingCount() > 0)
                deliverAll();
        }
        return resultMenu();
    }

    static JJDExchangeControl* exchangePopup() { return shown<JJDExchangeControl>(); }

    // The exchange popup shown, its offers come; then an exchange of its first offer.
    JJDExchangeControl* exchangeFirstOffer()
    {
        JJDExchangeControl* popup = JJDExchangeControl::control();
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return nullptr;
        popup->show();
        deliverAll();
        popup->onMenuItem(popup->getDuihuanMenuItemA());
        return popup;
    }

    static std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

    int count(const std::string& request) const
    {
        int n = 0;
        for (const std::string& sentRequest : sent())
            n += sentRequest == request;
        return n;
    }
};

TEST_F(ArenaRoadTest, ChallengedPlayedResultShownAndPointsExchanged)
{
    // The arena on map 7: the player's line at (320, 100) facing up, the opponent's team
    // entering 120 points ahead of it.
    Jwc& arena = data()->m_GameConfig->m_ScriptConfig.m_Jwc;
    arena.m_MapId = 7;
    arena._time_limit_var = 120;
    arena.m_Speed = 40;
    arena.m_PlayerStart.birth_pos = cc::CCPoint(320, 100);
    arena.m_OpponentStart.birth_pos = cc::CCPoint(320, 220);
    fightHeroes(1);
    reply("GET", "challenges", HttpReply::json(200, ranking()));
    ContestStartControl* page = openPanel<ContestStartControl>("ContestStartControl");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getEntries().size(), 3u);

    reply("POST", "challenges", HttpReply::json(200, R"({"challenge_uid": 321,
        "characters": [{"uid": 71, "model_id": 100, "level": 1, "quality": 1, "quality_level": 0}],
        "equipments": [], "equipments_map_characters": []})"));
    reply("DELETE", "challenges/321", HttpReply::json(200, R"({"golds": 40, "level": 5, "prestige": 30,
        "challenge": {"rank": 2}, "awards": {"prestige": 12, "golds": 0}, "upgrade": {"level": false}})"));
    page->onContestTableCellChallenge(dynamic_cast<ContestTableCell*>(page->getTableView()->cellAtIndex(1)));
    deliverAll();
    frames();
    ASSERT_NE(SceneManager::sharedManager()->currentGameScene(), nullptr) << "the battle is built";
    // The frame's end lets the page go with the home menu the battle replaced.
    cc::CCPoolManager::sharedPoolManager()->pop();

    JWCCompleteMenu* menu = playUntilResultMenu();
    ASSERT_NE(menu, nullptr) << "the battle never ended";
    EXPECT_TRUE(state()->isLevelPassed()) << "the striker fells the opponent's one hero";
    EXPECT_TRUE(body("DELETE", "challenges/321")["win"].asBool());
    EXPECT_TRUE(menu->getSuccessNode()->isVisible());
    EXPECT_FALSE(menu->getFailNode()->isVisible());
    EXPECT_EQ(text(menu->getWeiWangWinString()), "+12");
    EXPECT_EQ(text(menu->getRankLabel()), "2");
    EXPECT_EQ(account()->m_Prestige, 30);
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_TRUE(testsupport::nearPixel(readPixel(320, 800), kWon, 8));

    // Closing goes back to the arena, which lists the new ranks; the opponent is forgotten.
    restartServer();
    reply("GET", "challenges",
          HttpReply::json(200, "{\"remain_times\": 1, \"top\": [" + entry(901, "First", 1) + "], \"front\": [], " +
                                   "\"self\": " + entry(kMe, "Me", 2, kStriker, 300) + ", \"back\": [" +
                                   entry(902, "Second", 3) + "]}"));
    menu->onSelectClose(nullptr);
    settle();
    deliverAll();
    EXPECT_EQ(TeamManager::sharedManager()->getJWCTarget(), nullptr);
    page = panelOnHome<ContestStartControl>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getEntries().size(), 3u);
    EXPECT_EQ(text(page->getRankLabel()), "2");

    // The own row's exchange button opens the popup with the server's offers.
    reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 300, "pills": 4, "packages": [
        {"amount": 1, "price": {"amount": 100, "money": "score"}},
        {"amount": 5, "price": {"amount": 450, "money": "score"}}]})"));
    reply("POST", "shop/pills", HttpReply::json(200, R"({"pills": 5, "score": 200})"));
    ContestTableCell* own = dynamic_cast<ContestTableCell*>(page->getTableView()->cellAtIndex(1));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->getExchangeMenuItem()->isVisible());
    own->onExchange(nullptr);
    deliverAll();
    JJDExchangeControl* popup = exchangePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: 300");
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: 4");
    EXPECT_EQ(popup->getOfferAmounts(), (std::vector<int>{1, 5}));
    const int listsBefore = count("GET challenges");
    popup->onMenuItem(popup->getDuihuanMenuItemA());
    deliverAll();
    EXPECT_EQ(body("POST", "shop/pills")["amount"].asInt(), 1);
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: 200");
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: 5");
    EXPECT_EQ(account()->m_JJDAmount, 5u);
    EXPECT_EQ(hint(), "兑换成功");
    EXPECT_EQ(count("GET challenges"), listsBefore + 1) << "the arena behind reloads";
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    popup->onClose(nullptr);
    EXPECT_EQ(exchangePopup(), nullptr);
}

// Won, lost and a prestige of 0: the outcome's picture and texts, the power after a loss.
TEST_F(ArenaRoadTest, ResultMenuShowsTheOutcome)
{
    data()->setPlayerZhandouli(9000000123ull);
    const struct {
        bool won;
        int prestige, rank;
        const char* text;
        Pixel picture;
    } cases[] = {{true, 15, 42, "+15", kWon}, {false, 3, 42, "+3", kLost}, {false, 0, 7, "+0", kLost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JWCCompleteMenu* menu = JWCCompleteMenu::menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(text(menu->getRankLabel()), "");
        menu->updateMenu(c.won, c.prestige, c.rank);
        EXPECT_EQ(menu->getSuccessNode()->isVisible(), c.won);
        EXPECT_EQ(menu->getFailNode()->isVisible(), !c.won);
        EXPECT_EQ(text(c.won ? menu->getWeiWangWinString() : menu->getWeiWangLoseString()), c.text);
        EXPECT_EQ(text(menu->getRankLabel()), std::to_string(c.rank));
        EXPECT_EQ(text(menu->getZhandouliLabel()), c.won ? "" : "9000000123");
        render(menu);
        EXPECT_TRUE(testsupport::nearPixel(readPixel(320, 800), c.picture, 8));
    }
}

// Leaving the result for the hero or the equipment page forgets the opponent as closing
// does, so no later battle finds it.
TEST_F(ArenaRoadTest, LeavingTheResultForAnotherPageForgetsTheOpponent)
{
    const struct {
        const char* name;
        void (JWCCompleteMenu::*button)(cc::CCObject*);
        const char* panel;
    } cases[] = {{"hero", &JWCCompleteMenu::onWujiang, "NPCAssetsTableControl"},
                 {"equipment", &JWCCompleteMenu::onZhuangbei, "EquipAssetsTableControl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JWCPlayer opponent;
        opponent.m_UID = 902;
        TeamManager::sharedManager()->setJWCTarget(opponent);
        JWCCompleteMenu* menu = JWCCompleteMenu::menu();
        ASSERT_NE(menu, nullptr);
        SceneManager::sharedManager()->startMenu(menu);
        opened.clear();
        (menu->*c.button)(nullptr);
        settle();
        EXPECT_EQ(TeamManager::sharedManager()->getJWCTarget(), nullptr);
        EXPECT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_NE(std::find(opened.begin(), opened.end(), c.panel), opened.end());
    }
}

// The popup shows the offers that came: one offer leaves the second hidden and its button
// dead; an offer of no pills sends nothing; a refusal is the server's hint.
TEST_F(ArenaRoadTest, ExchangePopupSendsOnlyOffersThatCame)
{
    runMainScene();
    const struct {
        const char* name;
        std::string offers;
        bool pressB;
        int exchangeStatus;
        int exchanges;
        const char* hint;
        const char* points;
    } cases[] = {
        {"one offer, the second pressed", R"([{"amount": 2, "price": {"amount": 100, "money": "score"}}])", true, 200,
         0, "", "当前积分: 300"},
        {"no pills", R"([{"amount": 0, "price": {"amount": 100, "money": "score"}}])", false, 200, 0, "",
         "当前积分: 300"},
        {"refused", R"([{"amount": 2, "price": {"amount": 900, "money": "score"}}])", false, 403, 1, "积分不足",
         "当前积分: 300"},
        {"taken, the answer cut off", R"([{"amount": 2, "price": {"amount": 100, "money": "score"}}])", false, 200, 1,
         ReplyReading::kUnreadableWords, "当前积分: 300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HintControl::hideHint();
        restartServer();
        reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 300, "pills": 4, "packages": )" + c.offers + "}"));
        reply("POST", "shop/pills", HttpReply::json(c.exchangeStatus, c.exchangeStatus == 200
                                                                           ? R"({"pills": 6, "score": )"
                                                                           : error(c.exchangeStatus, 4099, "积分不足")));
        JJDExchangeControl* popup = JJDExchangeControl::control();
        ASSERT_NE(popup, nullptr);
        popup->show();
        EXPECT_FALSE(popup->getExchangeNodeA()->isVisible()) << "hidden until the offers come";
        deliverAll();
        EXPECT_TRUE(popup->getExchangeNodeA()->isVisible());
        EXPECT_FALSE(popup->getExchangeNodeB()->isVisible());
        cc::CCLabelTTF* price = dynamic_cast<cc::CCLabelTTF*>(popup->getExchangeNodeA()->getChildByTag(2));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(std::string(price->getString()).rfind("所需积分: ", 0), 0u);
        popup->onMenuItem(c.pressB ? popup->getDuihuanMenuItemB() : popup->getDuihuanMenuItemA());
        deliverAll();
        EXPECT_EQ(count("POST shop/pills"), c.exchanges);
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(text(popup->getJifenCountLabel()), c.points);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        popup->onClose(nullptr);
    }
}

// Negative points, in the offers or in an exchange's reply, are refused whole: the popup
// never shows them, and the pills the account holds stay.
TEST_F(ArenaRoadTest, NegativePointsAreRefusedWhole)
{
    runMainScene();
    const std::string offers = R"([{"amount": 2, "price": {"amount": 100, "money": "score"}}])";
    const struct {
        const char* name;
        std::string offersReply, exchangeReply;
        bool offersShown;
    } cases[] = {
        {"offers of negative points", R"({"score": -100, "pills": 4, "packages": )" + offers + "}",
         R"({"pills": 6, "score": 200})", false},
        {"an exchange leaving negative points", R"({"score": 300, "pills": 4, "packages": )" + offers + "}",
         R"({"pills": 6, "score": -100})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        account()->setJJDAmount(4);
        reply("GET", "shop/pills", HttpReply::json(200, c.offersReply));
        reply("POST", "shop/pills", HttpReply::json(200, c.exchangeReply));
        JJDExchangeControl* popup = JJDExchangeControl::control();
        ASSERT_NE(popup, nullptr);
        const std::string pointsBefore = text(popup->getJifenCountLabel());
        popup->show();
        deliverAll();
        EXPECT_EQ(popup->getExchangeNodeA()->isVisible(), c.offersShown);
        popup->onMenuItem(popup->getDuihuanMenuItemA());
        deliverAll();
        EXPECT_EQ(text(popup->getJifenCountLabel()), c.offersShown ? "当前积分: 300" : pointsBefore);
        EXPECT_EQ(account()->m_JJDAmount, 4u);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        popup->onClose(nullptr);
    }
}

// An exchange the server made, with an answer that cannot be read: nothing of it is taken,
// the points, pills and offers read "--", and the player record and the offers, with the
// points, are fetched again and shown in place of the old ones; the next exchange is of an
// offer the server now makes.
TEST_F(ArenaRoadTest, AnExchangeThatCannotBeReadFetchesThePillsAndThePointsAgain)
{
    runMainScene();
    account()->setJJDAmount(4);
    reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 300, "pills": 4, "packages": [
        {"amount": 1, "price": {"amount": 100, "money": "score"}}, {"amount": 5, "price": {"amount": 450, "money": "score"}}]})"));
    reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 200, "pills": 5, "packages": [
        {"amount": 2, "price": {"amount": 150, "money": "score"}}]})"));
    reply("POST", "shop/pills", HttpReply::json(200, R"({"pills": 5, "score": )"));
    reply("POST", "shop/pills", HttpReply::json(200, R"({"pills": 7, "score": 50})"));
    reply("GET", "players", HttpReply::json(200, R"({"pills": 5})"));
    JJDExchangeControl* popup = exchangeFirstOffer();
    ASSERT_NE(popup, nullptr);
    deliverUntilSent("GET", "players");
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(account()->m_JJDAmount, 4u);
    auto offer = [](cc::CCNode* node, int tag) {
        return text(dynamic_cast<cc::CCLabelTTF*>(node->getChildByTag(tag)));
    };
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: --");
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: --");
    for (cc::CCNode* node : {popup->getExchangeNodeA(), popup->getExchangeNodeB()}) {
        EXPECT_EQ(offer(node, 1), "--");
        EXPECT_EQ(offer(node, 2), "所需积分: --");
    }

    deliverAll();
    EXPECT_EQ(account()->m_JJDAmount, 5u);
    EXPECT_EQ(count("GET shop/pills"), 2);
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: 200");
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: 5");
    EXPECT_EQ(offer(popup->getExchangeNodeA(), 1), "2");
    EXPECT_FALSE(popup->getExchangeNodeB()->isVisible()) << "an offer no longer made";
    EXPECT_EQ(popup->getOfferAmounts(), std::vector<int>{2});
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    popup->onMenuItem(popup->getDuihuanMenuItemB());
    popup->onMenuItem(popup->getDuihuanMenuItemA());
    deliverAll();
    EXPECT_EQ(count("POST shop/pills"), 2);
    EXPECT_EQ(body("POST", "shop/pills")["amount"].asInt(), 2);
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: 7");
}

// The offers a server gives while a lost exchange may still land on it are not the offers:
// "--" stays and nothing is exchanged at them, until the record that answer fires is read
// and the offers are asked again.
TEST_F(ArenaRoadTest, OffersGivenBeforeALostExchangeLandsAreAskedAgainAfterTheRecord)
{
    runMainScene();
    account()->setJJDAmount(4);
    const std::string before = R"({"score": 300, "pills": 4, "packages": [{"amount": 1, "price": {"amount": 100, "money": "score"}}]})";
    reply("GET", "shop/pills", HttpReply::json(200, before));
    reply("GET", "shop/pills", HttpReply::json(200, before));
    reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 200, "pills": 5, "packages": [
        {"amount": 2, "price": {"amount": 150, "money": "score"}}]})"));
    reply("POST", "shop/pills", HttpReply::closeWithoutAnswer());
    reply("GET", "players", HttpReply::json(200, R"({"pills": 5})"));
    JJDExchangeControl* popup = exchangeFirstOffer();
    ASSERT_NE(popup, nullptr);
    deliverAll();
    ASSERT_EQ(text(popup->getJifenCountLabel()), "当前积分: --");

    // A tap asks; the server, the exchange not yet applied, gives the old offers.
    popup->onMenuItem(popup->getDuihuanMenuItemA());
    deliverUntilSent("GET", "players");
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: --") << "offers read before the lost exchange settled";
    EXPECT_EQ(text(popup->getJJDCountLabel()), "进阶丹: --");
    popup->onMenuItem(popup->getDuihuanMenuItemA());
    EXPECT_EQ(count("POST shop/pills"), 1) << "exchanged at offers not known";

    // The record, then the offers asked again.
    deliverAll();
    EXPECT_EQ(account()->m_JJDAmount, 5u);
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: 200");
    EXPECT_EQ(popup->getOfferAmounts(), std::vector<int>{2});
    EXPECT_EQ(count("POST shop/pills"), 1);
    dismissAlerts();
}

} // namespace
