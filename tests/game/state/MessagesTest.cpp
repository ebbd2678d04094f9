/*
 * Tests the shared message-count manager by making the fixture its alert presenter, its request
 * sink and one of its observers, so every callback becomes a string in `calls` that each test
 * compares with an expected sequence. Each update method should issue its own task number, and
 * each reply should update a count, notify observers, raise an alert or log, depending on the task
 * and whether it failed. The book count is checked against the player's level and the levels at
 * which features open. Observer delivery is checked for order, duplicate registration and changes
 * made during a notification.
 */
#include <functional>

#include "GameMessageManager.h"
#include "IAlertPresenter.h"
#include "IMessageCountRequests.h"
#include "StateTest.h"

namespace {

using Reply = GameMessageManager::CountReply;

// Records what the counters ask for, tell and show.
class MessagesTest : public StateTest, public IAlertPresenter, public IMessageCountRequests, public GameMessageObserver {
protected:
    // Purging after the base setup and before wiring means the three hooks go onto the manager the
    // test then reaches through counters(), not onto one left by an earlier test.
    void SetUp() override
    {
        StateTest::SetUp();
        GameMessageManager::purgeSharedManager();
        counters()->setAlertPresenter(this);
        counters()->setRequests(this);
        counters()->addObserver(this);
    }
    void TearDown() override
    {
        GameMessageManager::purgeSharedManager();
        StateTest::TearDown();
    }

    static GameMessageManager* counters() { return GameMessageManager::sharedManager(); }

    void showAlert(const std::string& text, int controlType, int alignment) override
    {
        calls.push_back("alert " + text + " " + std::to_string(controlType) + "/" + std::to_string(alignment));
    }
    // Each request override records a fixed task number; EachCounterAsksForItsTask pins the
    // mapping 20, 21, 22 and 108.
    void getSystemMessageCount(GameMessageManager* m) override { request(20, m); }
    void getUnacceptedPowerMessageCount(GameMessageManager* m) override { request(21, m); }
    void getJXLMessageCount(GameMessageManager* m) override { request(22, m); }
    void getRewardMessageCount(GameMessageManager* m) override { request(108, m); }
    void gameMessageDidChange(GameMessageType type) override { calls.push_back("told " + std::to_string(type)); }

    // The manager must pass itself as the responder, so a reply can be routed back to
    // countRequestFinished.
    void request(int type, GameMessageManager* responder)
    {
        EXPECT_EQ(responder, counters());
        calls.push_back("task " + std::to_string(type));
    }

    // errorCode and errorText are the same for every reply, so an expected alert is the failure
    // title followed directly by errorText (which starts with a newline), then the control type
    // and alignment, both 1 here.
    static Reply reply(int type, bool failed, int status, int count)
    {
        Reply r;
        r.taskType = type;
        r.failed = failed;
        r.statusCode = status;
        r.errorCode = 7;
        r.errorText = "\n服务器忙";
        r.count = count;
        return r;
    }

    // Filled by every override in call order; tests clear it before the window they check.
    std::vector<std::string> calls;
};

TEST_F(MessagesTest, EachCounterAsksForItsTask)
{
    counters()->updateSystemMessage();
    counters()->updateUnacceptedPowerMessage();
    counters()->updateJXLMessage();
    counters()->updateRewardMessage();
    EXPECT_EQ(calls, (std::vector<std::string>{"task 20", "task 21", "task 22", "task 108"}));
}

// Failures differ by task: system and book failures only alert; a failed stamina reply still tells
// observers and then alerts; a failed reward reply tells observers and logs the error code instead
// of alerting; an unknown task does nothing.
TEST_F(MessagesTest, RepliesUpdateTheCountsAndTellTheObservers)
{
    struct Case {
        const char* what;
        Reply reply;
        std::vector<std::string> calls;
        const char* log;
    };
    const Case cases[] = {
        {"system messages", reply(20, false, 200, 4), {"told 0"}, "获取系统消息数量成功,共4条"},
        {"system messages failed", reply(20, true, 500, 9), {"alert 获取系统消息数量失败\n服务器忙 1/1"}, nullptr},
        {"stamina gifts", reply(21, false, 200, 3), {"told 1"}, "获取体力消息数量成功,共3条"},
        {"stamina gifts failed", reply(21, true, 404, 3), {"told 1", "alert 获取体力消息数量失败\n服务器忙 1/1"}, nullptr},
        {"book", reply(22, false, 200, 6), {"told 3"}, "获取将星录消息数量成功,共6条"},
        {"book failed", reply(22, true, 0, 1), {"alert 获取将星录消息数量失败\n服务器忙 1/1"}, nullptr},
        {"rewards", reply(108, false, 200, 2), {"told 2"}, nullptr},
        {"rewards failed", reply(108, true, 503, 2), {"told 2"}, "获取奖励消息数量失败:7"},  // no alert
        {"another task", reply(33, false, 200, 2), {}, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Both records are cleared for each case, so each expectation covers exactly one
        // countRequestFinished.
        m_Log.clear();
        counters()->countRequestFinished(c.reply);
        EXPECT_EQ(calls, c.calls) << c.what;
        if (c.log) {
            EXPECT_EQ(logged(c.log), 1) << c.what;
        }
    }
    // What the failures left: system and book counts kept, stamina and rewards cleared.
    EXPECT_EQ(counters()->getSystemMessageCount(), 4);
    EXPECT_EQ(counters()->getUnacceptedPowerMessageCount(), 0);
    EXPECT_EQ(counters()->getRewardMessageCount(), 0);
    EXPECT_EQ(counters()->getJXLAvailableMessageCount(), 6);  // every feature open without open.lua
}

TEST_F(MessagesTest, TheBookBadgeFollowsTheOpenVolumes)
{
    Reply book = reply(22, false, 200, 9);
    book.firstVolume = 4;
    book.secondVolume = 5;
    counters()->countRequestFinished(book);
    EXPECT_EQ(counters()->getJXLHMZLMessageCount(), 4);
    EXPECT_EQ(counters()->getJXLQXGJMessageCount(), 5);
    config().m_OpenInfo.m_Functions = {{10, kFeatureJXLFirstVolume}, {20, kFeatureJXLSecondVolume}};
    struct Case {
        unsigned int level;
        int badge;
    };
    // The volumes are 4 and 5, opening at levels 10 and 20: level 25 sees both (9), level 15 only
    // the first (4), level 5 neither (0).
    for (const Case& c : {Case{25, 9}, Case{15, 4}, Case{5, 0}}) {
        account().m_PlayerLevel = c.level;
        EXPECT_EQ(counters()->getJXLAvailableMessageCount(), c.badge) << c.level;
    }

    // Activations lower a volume and the total, never below 0, and tell nobody.
    calls.clear();
    // The first volume starts at 4, so the fifth activation finds it already at 0 and it stays
    // there.
    for (int i = 0; i < 5; ++i)
        counters()->activateOneHMZL();
    EXPECT_EQ(counters()->getJXLHMZLMessageCount(), 0);
    counters()->activateOneQXGJ();
    EXPECT_EQ(counters()->getJXLQXGJMessageCount(), 4);
    account().m_PlayerLevel = 25;
    EXPECT_EQ(counters()->getJXLAvailableMessageCount(), 3);  // 9 less six activations
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessagesTest, ObserversInRegistrationOrderOnASnapshot)
{
    struct Named : GameMessageObserver {
        Named(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        void gameMessageDidChange(GameMessageType) override
        {
            log.push_back(name);
            if (onCall)
                onCall();
        }
        std::vector<std::string>& log;
        std::string name;
        std::function<void()> onCall;
    };
    // Removing the fixture leaves only the Named observers, so `order` alone records the
    // deliveries.
    counters()->removeObserver(this);
    std::vector<std::string> order;
    Named a(order, "a"), b(order, "b"), c(order, "c"), late(order, "late");
    counters()->addObserver(&a);
    counters()->addObserver(&b);
    counters()->addObserver(&a);  // once only
    counters()->addObserver(&c);
    counters()->removeObserver(&late);  // not registered: nothing
    // b removes c and adds another: c is not told, the newcomer waits for the next round.
    b.onCall = [&] {
        counters()->removeObserver(&c);
        counters()->addObserver(&late);
    };
    counters()->setRewardMessageCount(1);
    // Clearing onCall keeps the second round from removing and adding again; that round reaches a,
    // b and late, giving the five expected names.
    b.onCall = nullptr;
    counters()->setRewardMessageCount(1);  // unchanged, told again
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

} // namespace
