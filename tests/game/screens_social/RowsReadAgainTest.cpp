// The social lists an action may have changed (a claim, a friend deleted, stamina taken,
// an invitation answered) are read again whenever the player record, stale after a lost
// action, is fetched again while they are shown; once their panel has gone they ask
// nothing and fill nothing. One lost action reads a list once; an ask supersedes the read
// under way; a list read again keeps the player's place in it.

#include <functional>
#include <memory>

#include "SocialTestSupport.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "LoopbackHttpServer.h"
#include "Screens/Social/AchievementTableControl.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/MessageTableControl.h"
#include "Screens/Social/RewardTableControl.h"

namespace {

using namespace socialtest;

const char* const kNoCounts = R"({"signin": 0, "levelup": 0, "completechapter": 0, "jiaowu": 0})";
const std::string kFourFriends = rows(
    {row(1, "A", 3, 100), row(2, "B", 4, 200), row(3, "C", 5, 300), row(4, "D", 6, 400)});

class RowsReadAgainTest : public SocialTest {
protected:
    void push(const char* panel)
    {
        home->pushTransitionView(FlowScreens::panel(panel), 0.5f, 0.5f);
        settle();
        deliverAll();
    }
    size_t askedFor(const std::string& method, const std::string& path) const
    {
        size_t count = 0;
        for (const testsupport::RecordedRequest& request : server->requests())
            count += request.method == method && request.path == api(path);
        return count;
    }
    // As after a lost action: the record marked stale, fetched again and settled.
    void recordFetchedAgain()
    {
        flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
        deliverAll();
    }
    // A fresh server and home.
    void freshHome()
    {
        freshServer();
        answerHomeRequests();
        home = openHome();
        ASSERT_NE(home, nullptr);
        deliverAll();
    }
    // The friends panel opened on A, B, C, D, of whom B and D sent stamina (so D, B, A, C).
    FriendTableControl* openFriends()
    {
        reply("GET", "friends", HttpReply::json(200, kFourFriends));
        answerStamina();
        push("FriendTableControl");
        return panelOnHome<FriendTableControl>();
    }
    void answerStamina()
    {
        reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [2, 4], "received": []})"));
        reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
    }
    static std::vector<std::string> order(FriendTableControl* panel)
    {
        std::vector<std::string> names;
        for (const FriendInfoCellModel& friendRow : panel->getRows())
            names.push_back(friendRow.nickname);
        return names;
    }
    // The requests of one read of the friends.
    std::vector<size_t> friendReads() const
    {
        return {askedFor("GET", "friends"), askedFor("GET", "friends/receive_powers"),
                askedFor("GET", "friends/send_powers")};
    }

    // A list that reads again on the record fetched again, with its rows and table.
    struct ShownList {
        const char* name;
        const char* method;
        const char* path;
        std::function<std::string(int)> withRows;  // a reply of that many rows
        std::function<void()> open;                 // opens the panel
        std::function<size_t()> rows;
        std::function<cc::extension::CCTableView*()> table;
        std::function<cc::CCNode*()> panel;
    };
    std::vector<ShownList> shownLists()
    {
        const auto many = [](const char* key, int count, const std::function<std::string(int)>& entry,
                             const char* more = "") {
            std::string out = std::string("{\"") + key + "\": [";
            for (int i = 1; i <= count; ++i)
                out += (i > 1 ? ", " : "") + entry(i);
            return out + "]" + more + "}";
        };
        return {
            {"daily awards", "GET", "awards",
             [many](int n) {
                 return many("awards", n, [](int i) {
                     return "{\"uid\": " + std::to_string(i) +
                            R"(, "type": "alpha", "create_at": 1, "stuff": {"type": "gold", "amount": 10}})";
                 });
             },
             [this] {
                 reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
                 push("RewardTableControl");
             },
             [] { return panelOnHome<RewardTableControl>()->getAwards().size(); },
             [] { return panelOnHome<RewardTableControl>()->getTableView(); },
             [] { return panelOnHome<RewardTableControl>(); }},
            {"achievements", "POST", "awards/achievement",
             [many](int n) { return many("infos", n, [](int i) {
                 return R"({"status": "got", "level": )" + std::to_string(10 * i) + R"(, "items": []})"; }); },
             [this] {
                 reply("GET", "awards", HttpReply::json(200, R"({"awards": []})"));
                 reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
                 push("RewardTableControl");
                 RewardTableControl* centre = panelOnHome<RewardTableControl>();
                 centre->onAchievementEntry(centre->getEntry(1));
                 settle();
                 deliverAll();
             },
             [] { return panelOnHome<AchievementTableControl>()->getEntries().size(); },
             [] { return panelOnHome<AchievementTableControl>()->getTableView(); },
             [] { return panelOnHome<AchievementTableControl>(); }},
            {"friends", "GET", "friends",
             [many](int n) { return many("friends", n, [](int i) { return row(i, "F" + std::to_string(i), 3, 100); }); },
             [this] {
                 answerStamina();
                 push("FriendTableControl");
             },
             [] { return panelOnHome<FriendTableControl>()->getRows().size(); },
             [] { return panelOnHome<FriendTableControl>()->getTableView(); },
             [] { return panelOnHome<FriendTableControl>(); }},
            {"messages", "GET", "messages",
             [many](int n) {
                 return many("now", n, [](int i) {
                     return R"({"message_uid": )" + std::to_string(i) +
                            R"(, "type": "notice", "sub_type": "challenge", "create_at": 1,
                                "data": {"win": true, "rank": 0, "uid": 5, "nickname": "铁壁"}})";
                 }, R"(, "history": [])");
             },
             [this] { push("MessageTableControl"); },
             [] { return panelOnHome<MessageTableControl>()->getMessages().size(); },
             [] { return panelOnHome<MessageTableControl>()->getTableView(); },
             [] { return panelOnHome<MessageTableControl>(); }},
        };
    }
    // How far the table is scrolled down from its top.
    static float fromTop(cc::extension::CCTableView* table)
    {
        return table->getContentOffset().y - table->minContainerOffset().y;
    }

    MainMenu* home = nullptr;
};

TEST_F(RowsReadAgainTest, ShownListsReadAgainOnceTheRecordIsFetchedAgain)
{
    for (const ShownList& list : shownLists()) {
        SCOPED_TRACE(list.name);
        ASSERT_NO_FATAL_FAILURE(freshHome());
        // The list as the panel opened on it, and as the server now holds it: each reply is
        // taken once but the last, which stays.
        reply(list.method, list.path, HttpReply::json(200, list.withRows(1)));
        reply(list.method, list.path, HttpReply::json(200, list.withRows(2)));
        list.open();
        ASSERT_EQ(list.rows(), 1u);
        const size_t asked = askedFor(list.method, list.path);
        recordFetchedAgain();
        EXPECT_EQ(askedFor(list.method, list.path), asked + 1);
        EXPECT_EQ(list.rows(), 2u);

        // Gone from the screen, the panel hears no more of it.
        home->popTransitionView();
        settle();
        const size_t left = askedFor(list.method, list.path);
        recordFetchedAgain();
        EXPECT_EQ(askedFor(list.method, list.path), left);
    }
}

// A campaign finish lost with the friends shown: the record and the stage records it left
// stale read on one answer have the friends read once, senders latest first; a record met
// by the gateway holds back nothing, and the friends are read again when it is read on the
// server's next answer.
TEST_F(RowsReadAgainTest, ALostCampaignFinishReadsTheShownFriendsOnce)
{
    for (const StaleReadOrder& stale : staleReadOrders()) {
        SCOPED_TRACE(stale.what);
        ASSERT_NO_FATAL_FAILURE(freshHome());
        FriendTableControl* panel = openFriends();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(order(panel), (std::vector<std::string>{"D", "B", "A", "C"}));
        loseACampaignFinish();
        const std::vector<size_t> before = friendReads();
        readStaleStateIn(stale);
        const size_t reads = size_t(stale.notices);
        EXPECT_EQ(friendReads(), (std::vector<size_t>{before[0] + reads, before[1] + reads, before[2] + reads}));
        EXPECT_EQ(order(panel), (std::vector<std::string>{"D", "B", "A", "C"}));
        EXPECT_EQ(panel->getList().state(), ServerList::kLoaded);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// The friends asked twice before either read is answered: the first chain stops at its
// first answer, which fills nothing and tells nothing of its failure; the newest fills the
// rows in the order one read gives.
TEST_F(RowsReadAgainTest, AnAskSupersedesTheFriendsReadUnderWay)
{
    const struct {
        const char* what;
        HttpReply first;
    } cases[] = {
        {"the first read answered", HttpReply::json(200, kFourFriends)},
        {"the first read refused", HttpReply::json(500, error(500, 1, "busy"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(freshHome());
        FriendTableControl* panel = openFriends();
        ASSERT_NE(panel, nullptr);
        freshServer();
        reply("GET", "friends", c.first);
        reply("GET", "friends", HttpReply::json(200, kFourFriends));
        answerStamina();
        askShownListsAgain(2);
        deliverAll();
        EXPECT_EQ(friendReads(), (std::vector<size_t>{2, 1, 1}));
        EXPECT_EQ(order(panel), (std::vector<std::string>{"D", "B", "A", "C"}));
        EXPECT_EQ(panel->getList().state(), ServerList::kLoaded);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(hint(), "");
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// A panel taken away while its list is read again fills nothing with the answer, nor tells
// its failure, though something still holds the panel.
TEST_F(RowsReadAgainTest, APanelGoneWhileItsListIsReadFillsNothing)
{
    for (const ShownList& list : shownLists()) {
        for (const int status : {200, 500}) {
            SCOPED_TRACE(std::string(list.name) + " answered " + std::to_string(status));
            ASSERT_NO_FATAL_FAILURE(freshHome());
            reply(list.method, list.path, HttpReply::json(200, list.withRows(1)));
            list.open();
            ASSERT_EQ(list.rows(), 1u);
            cc::CCRefPtr<cc::CCNode> held(list.panel());
            freshServer();
            answerHomeRequests();
            reply(list.method, list.path,
                  status == 200 ? HttpReply::held(200, list.withRows(3)) : HttpReply::held(500, error(500, 1, "busy")));
            askShownListsAgain(1);
            home->popTransitionView();
            settle();
            ASSERT_FALSE(held->isRunning());
            // Its request reached the server, which answers it now. The count is taken before
            // looking, so a request arriving in between ends the wait instead of being waited past.
            for (size_t seen = server->requestCount(); askedFor(list.method, list.path) == 0;
                 seen = server->requestCount())
                server->waitForRequests(seen + 1);
            server->releaseHeld();
            deliverAll();
            EXPECT_EQ(askedFor(list.method, list.path), 1u);
            // The rows as the panel last showed them, counted by its table.
            auto* source = dynamic_cast<cc::extension::CCTableViewDataSource*>(held.get());
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->numberOfCellsInTableView(nullptr), 1u);
            EXPECT_EQ(alerts(), std::vector<std::string>{});
            dismissAlerts();
            HintControl::hideHint();
        }
    }
}

// A list scrolled down and read again stays where the player left it; with fewer rows it
// stays as far down as they reach.
TEST_F(RowsReadAgainTest, AListReadAgainKeepsThePlayersPlace)
{
    for (const ShownList& list : shownLists()) {
        SCOPED_TRACE(list.name);
        ASSERT_NO_FATAL_FAILURE(freshHome());
        reply(list.method, list.path, HttpReply::json(200, list.withRows(20)));
        reply(list.method, list.path, HttpReply::json(200, list.withRows(20)));
        reply(list.method, list.path, HttpReply::json(200, list.withRows(6)));
        list.open();
        ASSERT_EQ(list.rows(), 20u);
        cc::extension::CCTableView* table = list.table();
        ASSERT_NE(table, nullptr);
        const float down = 2.5f * table->getDataSource()->cellSizeForTable(table).height;
        table->setContentOffset(cc::CCPoint(0, table->minContainerOffset().y + down));
        ASSERT_FLOAT_EQ(fromTop(table), down);

        recordFetchedAgain();
        ASSERT_EQ(list.rows(), 20u);
        EXPECT_FLOAT_EQ(fromTop(table), down);

        recordFetchedAgain();
        ASSERT_EQ(list.rows(), 6u);
        const float reach = std::max(0.0f, -table->minContainerOffset().y);
        EXPECT_FLOAT_EQ(fromTop(table), std::min(down, reach));
        EXPECT_LT(std::min(down, reach), down) << "six rows reach less far";
    }
}

} // namespace
