// The social lists an action may have changed (a claim, a friend deleted, stamina taken,
// an invitation answered) are read again whenever the player record, stale after a lost
// action, is fetched again while they are shown; once their panel has gone they ask
// nothing.

#include <functional>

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
const char* const kAward = R"({"uid": 5, "type": "alpha", "create_at": 1, "stuff": {"type": "gold", "amount": 10}})";
const char* const kEntry = R"({"status": "canget", "level": 10, "items": []})";
const char* const kMessage = R"({"message_uid": 3, "type": "notice", "sub_type": "challenge", "create_at": 1,
                                 "data": {"win": true, "rank": 0, "uid": 5, "nickname": "铁壁"}})";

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

    MainMenu* home = nullptr;
};

TEST_F(RowsReadAgainTest, ShownListsReadAgainOnceTheRecordIsFetchedAgain)
{
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::string was, now;  // the list as the panel opened on it, and as the server now holds it
        // Opens the panel.
        std::function<void()> open;
        std::function<size_t()> rows;
        size_t rowsNow;
    } lists[] = {
        {"daily awards", "GET", "awards", R"({"awards": []})", std::string(R"({"awards": [)") + kAward + "]}",
         [this] {
             reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
             push("RewardTableControl");
         },
         [] { return panelOnHome<RewardTableControl>()->getAwards().size(); }, 1},
        {"achievements", "POST", "awards/achievement", std::string(R"({"infos": [)") + kEntry + "]}",
         std::string(R"({"infos": [)") + kEntry + ", " + kEntry + "]}",
         [this] {
             reply("GET", "awards", HttpReply::json(200, R"({"awards": []})"));
             reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
             push("RewardTableControl");
             RewardTableControl* centre = panelOnHome<RewardTableControl>();
             centre->onAchievementEntry(centre->getEntry(1));
             settle();
             deliverAll();
         },
         [] { return panelOnHome<AchievementTableControl>()->getEntries().size(); }, 2},
        {"friends", "GET", "friends", rows({row(1, "Moss Lantern", 3, 100)}),
         rows({row(1, "Moss Lantern", 3, 100), row(2, "Reed", 2, 20)}),
         [this] {
             reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [], "received": []})"));
             reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
             push("FriendTableControl");
         },
         [] { return panelOnHome<FriendTableControl>()->getRows().size(); }, 2},
        {"messages", "GET", "messages", R"({"now": [], "history": []})",
         std::string(R"({"now": [)") + kMessage + R"(], "history": []})", [this] { push("MessageTableControl"); },
         [] { return panelOnHome<MessageTableControl>()->getMessages().size(); }, 1},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        freshServer();
        answerHomeRequests();
        home = openHome();
        ASSERT_NE(home, nullptr);
        deliverAll();
        // Each reply is taken once but the last, which stays.
        reply(list.method, list.path, HttpReply::json(200, list.was));
        reply(list.method, list.path, HttpReply::json(200, list.now));
        list.open();
        ASSERT_EQ(list.rows(), list.rowsNow - 1);
        const size_t asked = askedFor(list.method, list.path);
        recordFetchedAgain();
        EXPECT_EQ(askedFor(list.method, list.path), asked + 1);
        EXPECT_EQ(list.rows(), list.rowsNow);

        // Gone from the screen, the panel hears no more of it.
        home->popTransitionView();
        settle();
        const size_t left = askedFor(list.method, list.path);
        recordFetchedAgain();
        EXPECT_EQ(askedFor(list.method, list.path), left);
    }
}

} // namespace
