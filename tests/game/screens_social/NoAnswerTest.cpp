// The social screens' lists when the server gives no answer: a request that never left,
// or one whose answer was lost, is told in words in the one alert that stays (never a
// bare code, never nothing); a list that failed says so where it stands, never passing for
// an empty one, and is asked again when shown again once the server answers.

#include <functional>

#include "SocialTestSupport.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "LoopbackHttpServer.h"
#include "Network/NetworkError.h"
#include "Screens/ServerList.h"
#include "Screens/Social/AchievementTableControl.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/GonggaoControl.h"
#include "Screens/Social/MessageTableControl.h"
#include "Screens/Social/RewardTableControl.h"
#include "Screens/Social/SearchFriendControl.h"
#include "UI/AlertControl.h"

namespace {

using namespace socialtest;

const char* const kNoCounts = R"({"signin": 0, "levelup": 0, "completechapter": 0, "jiaowu": 0})";

class NoAnswerTest : public SocialTest {
protected:
    // A home of its own on a fresh server, its requests answered.
    void freshHome()
    {
        freshServer();
        answerHomeRequests();
        home = openHome();
        deliverAll();
        dismissAlerts();
        HintControl::hideHint();
    }
    template <class T>
    T* push(const char* panel)
    {
        home->pushTransitionView(FlowScreens::panel(panel), 0.5f, 0.5f);
        settle();
        deliverAll();
        return panelOnHome<T>();
    }
    FriendTableControl* friendsRead()
    {
        reply("GET", "friends", HttpReply::json(200, rows({row(1, "Moss Lantern", 3, 100)})));
        reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [], "received": []})"));
        reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
        return push<FriendTableControl>("FriendTableControl");
    }

    size_t askedFor(const std::string& method, const std::string& path) const
    {
        size_t count = 0;
        for (const testsupport::RecordedRequest& request : server->requests())
            count += request.method == method && request.path == api(path);
        return count;
    }
    // The finger on the middle of the node.
    void tapOn(cc::CCNode* node)
    {
        const cc::CCRect box = worldBox(node);
        tap((box.getMinX() + box.getMaxX()) / 2, (box.getMinY() + box.getMaxY()) / 2);
    }
    // What stands where the list does: its failed words, which must lie within the list's box.
    static std::string words(const ServerList* list)
    {
        if (!list)
            return "no list";
        cc::CCNode* item = list->getFailedWords();
        if (!item || !list->showsFailedWords())
            return "";
        const cc::CCRect box = worldBox(item->getParent()->getParent());
        const cc::CCRect said = worldBox(item);
        if (said.getMinX() < box.getMinX() || said.getMaxX() > box.getMaxX() || said.getMinY() < box.getMinY() ||
            said.getMaxY() > box.getMaxY())
            return "failed words beyond the list's box";
        return "failed words";
    }

    MainMenu* home = nullptr;
};

const char* const kAward = R"({"awards": [{"uid": 5, "type": "alpha", "create_at": 1, "stuff": {"type": "gold", "amount": 10}}]})";
const char* const kMessage = R"({"now": [{"message_uid": 3, "type": "notice", "sub_type": "challenge", "create_at": 1,
                                          "data": {"win": true, "rank": 0, "uid": 5, "nickname": "铁壁"}}], "history": []})";

// Each list, as the server's silence finds it: never sent (the server refuses every
// connection) and sent with its answer lost. Each is a read: the words say the server did
// not answer, never that something may have gone through. The list says it failed where
// it stands, not empty; once the server answers again, showing it again (its tab, its
// panel, a tap on the failed words) asks for it and shows the rows the server holds.
TEST_F(NoAnswerTest, EveryListToldInWordsAndNeverTakenForEmpty)
{
    const struct {
        const char* name;
        const char* method;
        const char* path;  // the list's request
        std::string rows;  // the list as the server holds it once it answers again
        // What comes before the list's request, answered.
        std::function<void()> before;
        // Asks for the list.
        std::function<void()> ask;
        // What shows where the list stands, after the failure.
        std::function<std::string()> look;
        std::string failedLook;
        // Shows the list again, and the rows it then shows.
        std::function<void()> again;
        std::function<size_t()> rowsShown;
        size_t readRows;
        std::string readLook;
    } screens[] = {
        {"rewards", "GET", "awards", kAward, [] {},
         [this] {
             reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
             push<RewardTableControl>("RewardTableControl");
         },
         [] { return words(&panelOnHome<RewardTableControl>()->getDailyList()); }, "failed words",
         [] {
             RewardTableControl* centre = panelOnHome<RewardTableControl>();
             centre->onTab(centre->getDailyTab());
         },
         [] { return panelOnHome<RewardTableControl>()->getAwards().size(); }, 1, ""},
        {"achievements", "POST", "awards/achievement", R"({"infos": [{"status": "canget", "level": 10, "items": []}]})",
         [this] {
             reply("GET", "awards", HttpReply::json(200, R"({"awards": []})"));
             reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
             push<RewardTableControl>("RewardTableControl");
         },
         [this] {
             RewardTableControl* centre = panelOnHome<RewardTableControl>();
             ASSERT_NE(centre, nullptr);
             centre->onAchievementEntry(centre->getEntry(1));
             settle();
             deliverAll();
         },
         [] { return words(&panelOnHome<AchievementTableControl>()->getList()); }, "failed words",
         [this] { tapOn(panelOnHome<AchievementTableControl>()->getList().getFailedWords()); },
         [] { return panelOnHome<AchievementTableControl>()->getEntries().size(); }, 1, ""},
        // Not "0/30": the player's friends are not known.
        {"friends", "GET", "friends", rows({row(1, "Moss Lantern", 3, 100)}),
         [this] {
             reply("GET", "friends/receive_powers", HttpReply::json(200, R"({"friends": [], "received": []})"));
             reply("GET", "friends/send_powers", HttpReply::json(200, R"({"friends": []})"));
         },
         [this] { push<FriendTableControl>("FriendTableControl"); },
         [] {
             FriendTableControl* panel = panelOnHome<FriendTableControl>();
             return std::string(panel->getFriendCountLabel()->getString()) + " " + words(&panel->getList());
         },
         "--/30 failed words", [this] { tapOn(panelOnHome<FriendTableControl>()->getList().getFailedWords()); },
         [] { return panelOnHome<FriendTableControl>()->getRows().size(); }, 1, "1/30 "},
        {"recommendations", "GET", "friends/recommendation", rows({row(9, "Reed", 2, 20)}), [this] { friendsRead(); },
         [this] {
             FriendTableControl* panel = panelOnHome<FriendTableControl>();
             ASSERT_NE(panel, nullptr);
             panel->onMenuItem(panel->getAddMenuItem());
             deliverAll();
         },
         [] { return words(&panelOnHome<FriendTableControl>()->getSearchPanel()->getList()); }, "failed words",
         [] {
             FriendTableControl* panel = panelOnHome<FriendTableControl>();
             panel->onMenuItem(panel->getAddMenuItem());
         },
         [] { return panelOnHome<FriendTableControl>()->getSearchPanel()->getRows().size(); }, 1, ""},
        // The rows shown before stay under the words: not taken for a search that found no one.
        {"search", "GET", "friends/search/Moss", rows({row(1, "Moss Lantern", 3, 100), row(2, "Moss Fern", 4, 90)}),
         [this] {
             FriendTableControl* panel = friendsRead();
             ASSERT_NE(panel, nullptr);
             reply("GET", "friends/recommendation", HttpReply::json(200, rows({row(9, "Reed", 2, 20)})));
             panel->onMenuItem(panel->getAddMenuItem());
             deliverAll();
         },
         [this] {
             SearchFriendControl* search = panelOnHome<FriendTableControl>()->getSearchPanel();
             search->getNameBox()->setText("Moss");
             search->onSearchMenuItem(nullptr);
             deliverAll();
         },
         [] {
             SearchFriendControl* search = panelOnHome<FriendTableControl>()->getSearchPanel();
             return std::to_string(search->getRows().size()) + " " + words(&search->getList());
         },
         "1 failed words", [this] { tapOn(panelOnHome<FriendTableControl>()->getSearchPanel()->getList().getFailedWords()); },
         [] { return panelOnHome<FriendTableControl>()->getSearchPanel()->getRows().size(); }, 2, "2 "},
        // Not "暂时没有消息": the messages are not known.
        {"messages", "GET", "messages", kMessage, [] {}, [this] { push<MessageTableControl>("MessageTableControl"); },
         [] {
             MessageTableControl* panel = panelOnHome<MessageTableControl>();
             return std::string(panel->getEmptyNotice()->isVisible() ? "says empty " : "") + words(&panel->getList());
         },
         "failed words", [this] { tapOn(panelOnHome<MessageTableControl>()->getList().getFailedWords()); },
         [] { return panelOnHome<MessageTableControl>()->getMessages().size(); }, 1, ""},
        // Not "没有系统公告": the announcements are not known. They stand in no list: the
        // settings' button asks again.
        {"announcements", "GET", "system/announcements", R"({"announcements": [{"title": "T", "content": "aGk="}]})",
         [] {},
         [this] {
             flow()->loadServerGonggao(true);
             deliverAll();
         },
         [] { return hint(); }, "", [] { flow()->loadServerGonggao(true); },
         [] { return size_t(onScene<GonggaoControl>() ? 1 : 0); }, 1, ""},
    };
    int closedPort = 0;
    {
        testsupport::LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    const struct {
        const char* name;
        bool neverSent;
        std::string words;
    } silences[] = {
        {"never sent", true, NetworkError::noAnswerWords(-1, false)},
        {"its answer lost", false, NetworkError::noAnswerWords(-2, false)},
    };
    for (const auto& screen : screens) {
        for (const auto& silence : silences) {
            SCOPED_TRACE(std::string(screen.name) + ", " + silence.name);
            freshHome();
            screen.before();
            dismissAlerts();
            HintControl::hideHint();
            if (!silence.neverSent)
                reply(screen.method, screen.path, HttpReply::closeWithoutAnswer());
            // Answered once the server is heard again.
            reply(screen.method, screen.path, HttpReply::json(200, screen.rows));
            if (silence.neverSent)
                QuvAPIHelper::setBaseURL("http://127.0.0.1:" + std::to_string(closedPort) + "/");
            screen.ask();
            EXPECT_EQ(alerts(), std::vector<std::string>{silence.words});
            EXPECT_EQ(hint(), "") << "no bare code, no list that found nothing";
            EXPECT_EQ(screen.look(), screen.failedLook);
            EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0) << "the wait ends";
            if (!silence.neverSent) {
                EXPECT_EQ(lastRequest(screen.method, screen.path).method, screen.method) << "the request went out";
            }
            dismissAlerts();

            QuvAPIHelper::setBaseURL(server->baseUrl());
            const size_t asked = askedFor(screen.method, screen.path);
            screen.again();
            deliverAll();
            EXPECT_EQ(askedFor(screen.method, screen.path), asked + 1) << "shown again, the list is asked for";
            EXPECT_EQ(screen.rowsShown(), screen.readRows);
            EXPECT_EQ(screen.look(), screen.readLook);
            EXPECT_EQ(alerts(), std::vector<std::string>{});
            dismissAlerts();
        }
    }
}

} // namespace
