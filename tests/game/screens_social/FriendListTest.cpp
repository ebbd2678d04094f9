// The friends panel and its search tab over the loopback server: the three-request chain
// and the order it leaves, the rows drawn and read back, stamina sent and collected, a
// typed name sent as one path segment, invitations told after the server took them, and
// a deletion from the detail popup loading the chain again.
#include "SocialTestSupport.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/ReplyCheck.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Social/FriendDetailInfoControl.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/TypedPathText.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace socialtest;

namespace {

const std::string kFourFriends = rows(
    {row(1, "A", 3, 100), row(2, "B", 4, 200, kHeroB), row(3, "C", 5, 300),
     row(4, "D", 6, 5000000000ull)});

class FriendListTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        home = openHome();
        ASSERT_NE(home, nullptr);
    }

    // The panel pushed and entered, its chain answered with the three replies.
    FriendTableControl* openPanel(HttpReply friends, HttpReply sentMe, HttpReply sent)
    {
        reply("GET", "friends", std::move(friends));
        reply("GET", "friends/receive_powers", std::move(sentMe));
        reply("GET", "friends/send_powers", std::move(sent));
        home->pushTransitionView(FlowScreens::panel("FriendTableControl"), 0.5f, 0.5f);
        settle();
        deliverAll();
        return panelOnHome<FriendTableControl>();
    }
    // The requests of the friend screens, in order.
    std::vector<std::string> friendCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : sent())
            if (call.find(" friends") != std::string::npos && call.find("/count") == std::string::npos)
                calls.push_back(call);
        return calls;
    }
    static std::vector<std::string> order(FriendTableControl* panel)
    {
        std::vector<std::string> names;
        for (const FriendInfoCellModel& row : panel->getRows())
            names.push_back(row.nickname);
        return names;
    }
    // The panel with no friends, its add-friend tab open with no recommendations.
    SearchFriendControl* openSearchTab()
    {
        FriendTableControl* panel = openPanel(HttpReply::json(200, rows({})),
                                              HttpReply::json(200, R"({"friends": [], "received": []})"),
                                              HttpReply::json(200, R"({"friends": []})"));
        if (!panel)
            return nullptr;
        reply("GET", "friends/recommendation", HttpReply::json(200, R"({"friends": []})"));
        panel->onMenuItem(panel->getAddMenuItem());
        deliverAll();
        return panel->getSearchPanel();
    }
    static FriendInfoCell* cell(FriendTableControl* panel, unsigned int index)
    {
        return dynamic_cast<FriendInfoCell*>(panel->getTableView()->cellAtIndex(index));
    }
    // Which of a cell's stamina pieces show: get, send, received.
    static std::string staminaShown(FriendInfoCell* c)
    {
        return std::string(c->getGetPowerMenuItem()->isVisible() ? "get " : "") +
               (c->getSendPowerMenuItem()->isVisible() ? "send " : "") +
               (c->getReceivedIcon()->isVisible() ? "received" : "");
    }

    MainMenu* home = nullptr;
};

// Friends who sent stamina come first, the latest in the list first; a uid listed as both
// waiting and collected counts as collected; the rows show the players and their gifts.
TEST_F(FriendListTest, TheChainOrdersFriendsAndShowsTheirGifts)
{
    FriendTableControl* panel = openPanel(HttpReply::json(200, kFourFriends),
                                          HttpReply::json(200, R"({"friends": [2, 4, 1], "received": [1]})"),
                                          HttpReply::json(200, R"({"friends": [3]})"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(friendCalls(),
              (std::vector<std::string>{"GET friends", "GET friends/receive_powers", "GET friends/send_powers"}));
    EXPECT_EQ(order(panel), (std::vector<std::string>{"D", "B", "A", "C"}));
    EXPECT_EQ(panel->getFriendCountLabel()->getString(), std::string("4/30"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    const struct {
        unsigned int index;
        const char* stamina;
    } cases[] = {{0, "get send "}, {1, "get send "}, {2, "send received"}, {3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_NE(cell(panel, c.index), nullptr);
        EXPECT_EQ(staminaShown(cell(panel, c.index)), c.stamina);
    }
    FriendInfoCell* d = cell(panel, 0);
    EXPECT_EQ(d->getNameLabel()->getString(), std::string("D"));
    EXPECT_EQ(d->getLevelLabel()->getString(), std::string("等级:6"));
    EXPECT_EQ(d->getZhandouliLabel()->getString(), std::string("5000000000"));  // whole, past 32 bits
    EXPECT_TRUE(d->getTiliMenu()->isVisible());
    EXPECT_FALSE(d->getInviteMenu()->isVisible());
    // Drawn: hero 11's red pose on D's avatar card.
    EXPECT_TRUE(drawnWithin(worldBox(d->getAvatarMenuItem()), uitest::kRed));
}

// A friend list with a 10 MB nickname is refused before it is parsed, with the usual hint:
// no row, no label of it. A list of thousands keeps the rows a table shows.
TEST_F(FriendListTest, NicknamesAndRowsAreBounded)
{
    std::vector<std::string> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(row(10 + i, "F" + std::to_string(i), 3, 100));
    const HttpReply none = HttpReply::json(200, R"({"friends": []})");
    // The server answers the lists in the order they were queued.
    reply("GET", "friends", HttpReply::json(200, rows({row(1, "A", 3, 100), row(2, std::string(10 << 20, 'n'), 4, 200)})));
    FriendTableControl* panel = openPanel(HttpReply::json(200, rows(many)), none, none);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty());
    EXPECT_TRUE(logged("a string longer than 65536 bytes"));

    home->popTransitionView();
    settle();
    panel = openPanel(HttpReply::json(200, rows(many)), none, none);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRows().size(), ReplyCaps::kRows);
    EXPECT_EQ(timesLogged("\"friends\" holds 2000 entries; the first 500 are taken"), 1);
}

// A list that fails keeps the count of the rows before; a chain broken later still shows
// the rows it has, in reply order, so no tap acts on a row other than the one it shows.
// Each says why.
TEST_F(FriendListTest, ABrokenChainLeavesTheRowsItHasShown)
{
    FriendTableControl* panel =
        openPanel(HttpReply::json(200, kFourFriends), HttpReply::json(500, error(500, 5000, "服务器出错了")),
                  HttpReply::json(200, R"({"friends": []})"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hint(), "服务器出错了");
    EXPECT_EQ(order(panel), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(panel->numberOfCellsInTableView(panel->getTableView()), 4u);
    EXPECT_EQ(cell(panel, 3)->getNameLabel()->getString(), std::string("D"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    freshServer();
    reply("GET", "friends", HttpReply::json(200, R"({"friends": []})"));
    reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [], "received": []})"));
    reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
    panel->onEnter();
    deliverAll();
    EXPECT_EQ(panel->getFriendCountLabel()->getString(), std::string("0/30"));

    // A list whose answer cannot be read keeps the rows too, and says so.
    freshServer();
    reply("GET", "friends", HttpReply::json(200, R"({"friends": [{"uid": 1, )"));
    panel->onEnter();
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(panel->getFriendCountLabel()->getString(), std::string("0/30"));
}

// Sending: told on 204, the send item going; a refusal says why and keeps it. Collecting:
// the stamina written at once, the get item going, the friend named.
TEST_F(FriendListTest, StaminaIsSentAndCollected)
{
    FriendTableControl* panel = openPanel(HttpReply::json(200, kFourFriends),
                                          HttpReply::json(200, R"({"friends": [2], "received": []})"),
                                          HttpReply::json(200, R"({"friends": []})"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(order(panel)[0], "B");
    reply("POST", "friends/send_powers", HttpReply::json(409, error(409, 4076, "full")));
    reply("POST", "friends/send_powers", HttpReply::empty(204));
    cell(panel, 0)->onSendPower(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "对方今天接受体力已达上限!");
    EXPECT_TRUE(cell(panel, 0)->getSendPowerMenuItem()->isVisible());
    cell(panel, 0)->onSendPower(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "赠送体力成功");
    EXPECT_FALSE(cell(panel, 0)->getSendPowerMenuItem()->isVisible());
    EXPECT_TRUE(cell(panel, 1)->getSendPowerMenuItem()->isVisible());
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "friends/send_powers").body, body));
    EXPECT_EQ(body["friends"][0].asUInt64(), 2u);

    reply("PUT", "friends/receive_powers", HttpReply::json(200, R"({"powers": 57})"));
    cell(panel, 0)->onGetPower(nullptr);
    deliverAll();
    EXPECT_EQ(account()->m_PowerValue, 57u);
    EXPECT_EQ(hint(), "你的好友B向你赠送了1点体力");
    EXPECT_FALSE(cell(panel, 0)->getGetPowerMenuItem()->isVisible());
    EXPECT_TRUE(panel->getRows()[0].powerReceived);
}

// The add-friend tab: recommendations on every selection without the busy indicator; a
// typed name trimmed and sent as one segment; blanks refused; invitations by player id.
TEST_F(FriendListTest, SearchSendsOneSegmentAndInvitesByPlayerId)
{
    FriendTableControl* panel = openPanel(HttpReply::json(200, rows({row(1, "Moss Lantern", 3, 100)})),
                                          HttpReply::json(200, R"({"friends": [], "received": []})"),
                                          HttpReply::json(200, R"({"friends": []})"));
    ASSERT_NE(panel, nullptr);
    reply("GET", "friends/recommendation", HttpReply::json(200, R"({"friends": []})"));
    // Another screen's busy indicator outlives the recommendations, which showed none.
    const int otherOwner = 0;
    IndicatorControl::showIndicator("Loading...", true, &otherOwner);
    panel->onMenuItem(panel->getAddMenuItem());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    IndicatorControl::hideIndicator(&otherOwner);
    EXPECT_EQ(hint(), "没有推荐玩家");
    EXPECT_TRUE(panel->getSearchNode()->isVisible());
    EXPECT_FALSE(panel->getFriendNode()->isVisible());
    EXPECT_EQ(panel->getTitleBackground()->getScaleX(), -1.0f);
    SearchFriendControl* search = panel->getSearchPanel();
    ASSERT_NE(search->getNameBox(), nullptr);

    search->getNameBox()->setText("   ");
    search->onSearchMenuItem(nullptr);
    EXPECT_EQ(hint(), "请输入搜索关键字");

    // Two players named as the friend; only the friend's own id is refused.
    reply("GET", "friends/search/Moss%20Lantern%2F..%3Fx", HttpReply::json(200, rows({row(1, "Moss Lantern", 3, 100),
                                                                                       row(9, "Moss Lantern", 8, 900)})));
    search->getNameBox()->setText("  Moss Lantern/..?x \t");
    search->onSearchMenuItem(nullptr);
    deliverAll();
    EXPECT_EQ(sent().back(), "GET friends/search/Moss%20Lantern%2F..%3Fx");
    ASSERT_EQ(search->getRows().size(), 2u);
    FriendInfoCell* friendRow = dynamic_cast<FriendInfoCell*>(search->getTableView()->cellAtIndex(0));
    FriendInfoCell* stranger = dynamic_cast<FriendInfoCell*>(search->getTableView()->cellAtIndex(1));
    ASSERT_TRUE(friendRow && stranger);
    EXPECT_TRUE(stranger->getInviteMenu()->isVisible());
    EXPECT_FALSE(stranger->getTiliMenu()->isVisible());
    const size_t before = requestsSoFar();
    friendRow->onInvite(nullptr);
    EXPECT_EQ(hint(), "Moss Lantern已经是你的好友了");
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    // A search whose answer cannot be read keeps the rows and says so.
    reply("GET", "friends/search/Moss", HttpReply::json(200, R"({"friends": [)"));
    search->getNameBox()->setText("Moss");
    search->onSearchMenuItem(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    ASSERT_EQ(search->getRows().size(), 2u);
    search->getNameBox()->setText("  Moss Lantern/..?x \t");

    reply("POST", "friends/9/requests", HttpReply::json(403, error(403, 4071, "full")));
    reply("POST", "friends/9/requests", HttpReply::empty(204));
    stranger->onInvite(nullptr);
    EXPECT_NE(hint(), "已向Moss Lantern发出好友邀请");  // not before the server took it
    deliverAll();
    EXPECT_EQ(hint(), "当前好友数量已达上限");
    EXPECT_EQ(search->getRows().size(), 2u);
    stranger->onInvite(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "已向Moss Lantern发出好友邀请");
    ASSERT_EQ(search->getRows().size(), 1u);
    EXPECT_EQ(search->getRows()[0].uid, 1u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // The typed name stays; selecting the tab again asks for recommendations again.
    freshServer();
    reply("GET", "friends/recommendation", HttpReply::json(200, rows({row(5, "E", 2, 10)})));
    panel->onMenuItem(panel->getFriendMenuItem());
    panel->onMenuItem(panel->getAddMenuItem());
    deliverAll();
    EXPECT_EQ(std::string(search->getNameBox()->getText()), "  Moss Lantern/..?x \t");
    EXPECT_EQ(search->getRows().size(), 1u);
}

// What the player types is what is searched: the box takes a name of up to the 64 bytes the
// server reads, whole characters only, each letter with the marks typed on it (a mark the
// box cannot take takes its letter out, a mark with no letter is not taken), and the
// request carries exactly what the box holds and shows. A longer name set from outside the
// keyboard is refused in words, and nothing is sent.
TEST_F(FriendListTest, WhatTheSearchBoxShowsIsWhatIsSearched)
{
    SearchFriendControl* search = openSearchTab();
    ASSERT_NE(search, nullptr);
    extension::CCEditBox* box = search->getNameBox();
    ASSERT_NE(box, nullptr);
    server->otherwise(HttpReply::json(200, rows({})));

    const std::string accent = "\xcc\x81", diaeresis = "\xcc\x88";  // combining, two bytes each
    const std::string emoji = "\xf0\x9f\x90\x89";                  // four bytes
    const struct {
        const char* what;
        std::string typed;  // a character at a time
        std::string held;
    } cases[] = {
        {"seventeen Chinese characters", repeated("岚", 17), repeated("岚", 17)},
        {"a letter with a combining accent", repeated("a", 45) + "Zoe" + diaeresis, repeated("a", 45) + "Zoe" + diaeresis},
        {"twelve emoji and a letter", repeated(emoji, 12) + "x", repeated(emoji, 12) + "x"},
        {"plain letters at the limit", repeated("abcdefgh", 8), repeated("abcdefgh", 8)},
        {"letters over the limit", repeated("abcdefgh", 9), repeated("abcdefgh", 8)},
        {"Chinese characters over the limit", repeated("岚", 22), repeated("岚", 21)},
        {"an accent past the limit", repeated("a", 63) + "e" + accent, repeated("a", 63)},
        {"an accent with no letter", accent + "Moss", "Moss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSentAsHeld(box, c.typed, c.held, [search] { search->onSearchMenuItem(nullptr); }, "GET friends/search/");
        EXPECT_EQ(hint(), "该玩家不存在");
    }
    const size_t before = requestsSoFar();
    box->setText(repeated("a", 65).c_str());
    search->onSearchMenuItem(nullptr);
    deliverAll();
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    EXPECT_EQ(hint(), "搜索关键字过长");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A typed name is logged on the search's one line, whatever it holds: a CR or LF typed
// in it cannot start lines of its own.
TEST_F(FriendListTest, TypedSearchTextCannotForgeLogLines)
{
    SearchFriendControl* search = openSearchTab();
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->getNameBox(), nullptr);

    const std::string typed = std::string("青岚") + '\r' + '\n' + "X-Injected: 1" + '\n' + "GET /1/players";
    reply("GET", "friends/search/%E9%9D%92%E5%B2%9A%0D%0AX-Injected%3A%201%0AGET%20%2F1%2Fplayers",
          HttpReply::json(200, rows({})));
    m_Log->text.clear();
    search->getNameBox()->setText(typed.c_str());
    search->onSearchMenuItem(nullptr);
    deliverAll();
    EXPECT_EQ(sent().back(), "GET friends/search/%E9%9D%92%E5%B2%9A%0D%0AX-Injected%3A%201%0AGET%20%2F1%2Fplayers");
    EXPECT_TRUE(logged("Engine: search players:青岚\\x0d\\x0aX-Injected: 1\\x0aGET /1/players\n")) << m_Log->text;
    for (size_t start = 0; start < m_Log->text.size();) {
        const size_t end = m_Log->text.find('\n', start);
        const std::string line = m_Log->text.substr(start, end - start);
        EXPECT_NE(line.rfind("X-Injected", 0), 0u) << line;
        EXPECT_NE(line.rfind("GET /1/players", 0), 0u) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        start = end == std::string::npos ? m_Log->text.size() : end + 1;
    }
}

TEST(TypedPathTextTest, TrimsTheEndsOnly)
{
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {{"  a b  ", "a b"}, {"\t\n", ""}, {"", ""}, {" 青岚青岚青岚青岚青岚青岚青岚青岚青岚 ", "青岚青岚青岚青岚青岚青岚青岚青岚青岚"},
                 {" ../x ", "../x"}};
    for (const auto& c : cases)
        EXPECT_EQ(typedPathText(c.typed), c.text) << c.typed;
}

// Deleting from a friend's popup sends the uid and runs the whole chain again.
TEST_F(FriendListTest, ADeletionFromThePopupReloadsTheChain)
{
    FriendTableControl* panel = openPanel(HttpReply::json(200, kFourFriends),
                                          HttpReply::json(200, R"({"friends": [], "received": []})"),
                                          HttpReply::json(200, R"({"friends": []})"));
    ASSERT_NE(panel, nullptr);
    reply("GET", "friends/3/latest_scenarios", HttpReply::json(200, R"({"characters": [], "scenarios": []})"));
    cell(panel, 2)->onAvatar(nullptr);
    deliverAll();
    FriendDetailInfoControl* popup = onScene<FriendDetailInfoControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPlayerNameLabel()->getString(), std::string("C"));

    freshServer();
    reply("DELETE", "friends/3", HttpReply::empty(204));
    reply("GET", "friends", HttpReply::json(200, rows({row(1, "A", 3, 100), row(4, "D", 6, 1)})));
    reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [4], "received": []})"));
    reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
    popup->onDeleteFriendItem(nullptr);
    onScene<AlertControl>()->onConfirm(nullptr);
    deliverAll();
    EXPECT_EQ(friendCalls(), (std::vector<std::string>{"DELETE friends/3", "GET friends", "GET friends/receive_powers",
                                                "GET friends/send_powers"}));
    EXPECT_EQ(order(panel), (std::vector<std::string>{"D", "A"}));
    EXPECT_EQ(panel->getFriendCountLabel()->getString(), std::string("2/30"));
}

// The search and the recommendations fill the same rows: asked one after the other, in
// either order, and answered in either order, only the newest ask's answer fills them; the
// older's failure is not told.
TEST_F(FriendListTest, OnlyTheNewestAskOfTheSearchTabFillsItsRows)
{
    const int kRecommendations = 6, kSearch = 8;
    FriendTableControl* panel = openPanel(HttpReply::json(200, rows({})), HttpReply::json(200, R"({"friends": []})"),
                                          HttpReply::json(200, R"({"friends": []})"));
    ASSERT_NE(panel, nullptr);
    reply("GET", "friends/recommendation", HttpReply::json(200, rows({row(5, "Prior", 2, 10)})));
    panel->onMenuItem(panel->getAddMenuItem());
    deliverAll();
    SearchFriendControl* search = panel->getSearchPanel();
    ASSERT_EQ(search->getRows().size(), 1u);
    search->getNameBox()->setText("Reed");
    // The server holds both asks; the test answers them through their tasks.
    const auto asked = [search](int type) {
        for (NetworkTask* task : NetworkManager::sharedManager()->getTasks())
            if (task->getResponder() == search && task->getType() == type)
                return task;
        return static_cast<NetworkTask*>(nullptr);
    };
    const auto answer = [](NetworkTask* task, int status, const std::string& body) {
        Json::Value json;
        ASSERT_TRUE(QuvJson::parse(body, json));
        NetworkErrorInfo info;
        info.status = status;
        NetworkTaskResult result;
        result.setErrorInfo(status == 200, info);
        result.setJsonData(&json);
        task->taskFinished(&result);  // deletes the task
    };
    const struct {
        const char* what;
        int older, newer;  // the task types, in the order asked
        int olderStatus;
        bool newerAnsweredFirst;
    } cases[] = {
        {"search, then recommendations, answered in order", kSearch, kRecommendations, 200, false},
        {"search, then recommendations, answered the other way", kSearch, kRecommendations, 200, true},
        {"recommendations, then search, answered in order", kRecommendations, kSearch, 200, false},
        {"recommendations, then search, the older refused after", kRecommendations, kSearch, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        reply("GET", "friends/search/Reed", HttpReply::held(200, rows({})));
        reply("GET", "friends/recommendation", HttpReply::held(200, rows({})));
        for (const int type : {c.older, c.newer}) {
            if (type == kSearch)
                search->onSearchMenuItem(nullptr);
            else
                search->onMoreMenuItem(nullptr);
        }
        NetworkTask* older = asked(c.older);
        NetworkTask* newer = asked(c.newer);
        ASSERT_NE(older, nullptr);
        ASSERT_NE(newer, nullptr);
        const std::string olderBody = c.olderStatus == 200 ? rows({row(7, "Older", 2, 10)}) : error(500, 1, "busy");
        const std::string newerBody = rows({row(8, "Newest", 3, 20)});
        if (c.newerAnsweredFirst) {
            answer(newer, 200, newerBody);
            answer(older, c.olderStatus, olderBody);
        } else {
            answer(older, c.olderStatus, olderBody);
            answer(newer, 200, newerBody);
        }
        ASSERT_EQ(search->getRows().size(), 1u);
        EXPECT_EQ(search->getRows()[0].nickname, "Newest");
        EXPECT_EQ(search->getList().state(), ServerList::kLoaded);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(hint(), "");
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        // The held requests, answered now, reach no task.
        server->waitForRequests(1);
        server->releaseHeld();
        deliverAll();
        EXPECT_EQ(search->getRows()[0].nickname, "Newest");
    }
}

} // namespace
