// The social screens' lists when the server gives no answer: a request that never left,
// or one whose answer was lost, is told in words in the one alert that stays (never a
// bare code, never nothing), and a list that failed does not pass for an empty one.

#include <functional>

#include "SocialTestSupport.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "LoopbackHttpServer.h"
#include "Network/NetworkError.h"
#include "Screens/Social/FriendTableControl.h"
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

    MainMenu* home = nullptr;
};

// Each list, as the server's silence finds it: never sent (the server refuses every
// connection) and sent with its answer lost. Each is a read: the words say the server did
// not answer, never that something may have gone through.
TEST_F(NoAnswerTest, EveryListToldInWordsAndNeverTakenForEmpty)
{
    const struct {
        const char* name;
        const char* method;
        const char* path;  // the list's request
        // What comes before the list's request, answered.
        std::function<void()> before;
        // Asks for the list.
        std::function<void()> ask;
        // What shows where the list stands, and what it must show after the failure.
        std::function<std::string()> look;
        std::string expectedLook;
    } screens[] = {
        {"rewards", "GET", "awards", [] {},
         [this] {
             reply("GET", "awards/achievement", HttpReply::json(200, kNoCounts));
             push<RewardTableControl>("RewardTableControl");
         },
         [] { return std::string(); }, ""},
        {"achievements", "POST", "awards/achievement",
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
         [] { return std::string(); }, ""},
        // Not "0/30": the player's friends are not known.
        {"friends", "GET", "friends", [] {}, [this] { push<FriendTableControl>("FriendTableControl"); },
         [] {
             FriendTableControl* panel = panelOnHome<FriendTableControl>();
             return panel ? std::string(panel->getFriendCountLabel()->getString()) : "no panel";
         },
         "--/30"},
        {"recommendations", "GET", "friends/recommendation", [this] { friendsRead(); },
         [this] {
             FriendTableControl* panel = panelOnHome<FriendTableControl>();
             ASSERT_NE(panel, nullptr);
             panel->onMenuItem(panel->getAddMenuItem());
             deliverAll();
         },
         [] { return std::string(); }, ""},
        {"search", "GET", "friends/search/Moss",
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
         // The rows shown before stay: not taken for a search that found no one.
         [] { return std::to_string(panelOnHome<FriendTableControl>()->getSearchPanel()->getRows().size()); }, "1"},
        // Not "暂时没有消息": the messages are not known.
        {"messages", "GET", "messages", [] {}, [this] { push<MessageTableControl>("MessageTableControl"); },
         [] {
             MessageTableControl* panel = panelOnHome<MessageTableControl>();
             return panel ? std::string(panel->getEmptyNotice()->isVisible() ? "says empty" : "") : "no panel";
         },
         ""},
        {"announcements", "GET", "system/announcements", [] {},
         [this] {
             flow()->loadServerGonggao(true);
             deliverAll();
         },
         [] { return std::string(); }, ""},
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
            if (silence.neverSent)
                QuvAPIHelper::setBaseURL("http://127.0.0.1:" + std::to_string(closedPort) + "/");
            else
                reply(screen.method, screen.path, HttpReply::closeWithoutAnswer());
            screen.ask();
            EXPECT_EQ(alerts(), std::vector<std::string>{silence.words});
            EXPECT_EQ(hint(), "") << "no bare code, no list that found nothing";
            EXPECT_EQ(screen.look(), screen.expectedLook);
            EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0) << "the wait ends";
            if (!silence.neverSent) {
                EXPECT_EQ(lastRequest(screen.method, screen.path).method, screen.method) << "the request went out";
            }
            dismissAlerts();
        }
    }
}

} // namespace
