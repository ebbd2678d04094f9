// The message counters and the stage-count reset of the game data, driven by replies of
// the loopback server.
#include <functional>
#include <string>
#include <vector>

#include "host/Log.h"
#include "NetworkFixture.h"
#include "Player/GameDataManager.h"
#include "Network/NetworkError.h"
#include "Player/GameMessageManager.h"
#include "Player/IAlertPresenter.h"

using testsupport::HttpReply;

namespace {

using Strings = std::vector<std::string>;

// Records what the counters tell, show and log.
class MessageCountersTest : public NetworkFixture, public IAlertPresenter, public GameMessageObserver {
protected:
    // The shared manager is purged first, so counts and observers left by earlier tests are gone.
    // The sink keeps only the log lines that contain the count text, with each line's last
    // character dropped.
    void SetUp() override
    {
        NetworkFixture::SetUp();
        GameMessageManager::purgeSharedManager();
        counters()->setAlertPresenter(this);
        counters()->addObserver(this);
        host::Log::setSink([this](std::string_view line) {
            if (line.find("消息数量") != std::string_view::npos)
                calls.push_back(std::string(line.substr(0, line.size() - 1)));
        });
    }
    void TearDown() override
    {
        // The sink goes first, then both shared managers, so the next test starts with zero counts
        // and fresh game data.
        host::Log::setSink({});
        GameMessageManager::purgeSharedManager();
        GameDataManager::purgeSharedManager();
        NetworkFixture::TearDown();
    }

    static GameMessageManager* counters() { return GameMessageManager::sharedManager(); }

    void showFailure(const std::string& title, const NetworkError& error) override
    {
        // The expected strings show the title, then the sub-error's desc, then
        // "NetworkError(code)", each on its own line.
        calls.push_back("alert " + error.getErrorWithTitle(title.c_str()));
    }
    // The type is recorded as its number. In the cases below, 0 follows system messages, 1 stamina
    // gifts, 2 rewards and 3 the book.
    void gameMessageDidChange(GameMessageType type) override { calls.push_back("told " + std::to_string(type)); }

    Strings calls;
};

TEST_F(MessageCountersTest, RepliesUpdateTheCountsAndTellTheObservers)
{
    const std::string error = R"({"error": {"code": 500, "desc": "busy", "sub_error": {"code": 7, "desc": "later"}}})";
    struct Case {
        const char* what;
        std::function<void()> ask;
        std::string path;
        HttpReply reply;
        Strings calls;
    };
    // The failure paths differ by counter. A failed system count alerts without telling anyone. A
    // failed stamina count tells and then alerts. A failed reward count tells, logs the sub-error
    // code 7 and shows no alert. A failed book count alerts and keeps its earlier counts.
    const Case cases[] = {
        {"system messages", [] { counters()->updateSystemMessage(); }, "messages/count",
         HttpReply::json(200, R"({"count": 4})"), {"Engine: 获取系统消息数量成功,共4条", "told 0"}},
        {"system messages failed", [] { counters()->updateSystemMessage(); }, "messages/count",
         HttpReply::json(500, error), {"alert 获取系统消息数量失败\nlater\nNetworkError(500)"}},
        {"stamina gifts", [] { counters()->updateUnacceptedPowerMessage(); }, "friends/receive_powers/count",
         HttpReply::json(200, R"({"count": 3})"), {"Engine: 获取体力消息数量成功,共3条", "told 1"}},
        {"stamina gifts failed", [] { counters()->updateUnacceptedPowerMessage(); }, "friends/receive_powers/count",
         HttpReply::json(404, error), {"told 1", "alert 获取体力消息数量失败\nlater\nNetworkError(404)"}},
        {"book", [] { counters()->updateJXLMessage(); }, "groups/count",
         HttpReply::json(200, R"({"count": 6, "han": 4, "warlord": 2, "new": true})"),
         {"Engine: 获取将星录消息数量成功,共6条", "told 3"}},
        {"book without an answer", [] { counters()->updateJXLMessage(); }, "groups/count",
         HttpReply::closeWithoutAnswer(),
         // A count only reads: the server did not answer in time, and nothing may have gone through.
         {"alert 获取将星录消息数量失败\n" + std::string(NetworkError::noAnswerWords(-2, false)) + "\nNetworkError(-2)"}},
        {"rewards", [] { counters()->updateRewardMessage(); }, "awards/count", HttpReply::json(200, R"({"count": 2})"),
         {"told 2"}},
        {"rewards failed: cleared, no alert", [] { counters()->updateRewardMessage(); }, "awards/count",
         HttpReply::json(503, error), {"told 2", "Engine: 获取奖励消息数量失败:7"}},
        {"the same count again is told again", [] { counters()->updateSystemMessage(); }, "messages/count",
         HttpReply::json(200, R"({"count": 4})"), {"Engine: 获取系统消息数量成功,共4条", "told 0"}},
        {"a count of the wrong kind reads 0", [] { counters()->updateUnacceptedPowerMessage(); },
         "friends/receive_powers/count", HttpReply::json(200, R"({"count": "three"})"),
         {"Engine: 获取体力消息数量成功,共0条", "told 1"}},
    };
    for (const Case& c : cases) {
        // A fresh server per case: its script keeps answering with the last reply.
        server.reset(new testsupport::LoopbackHttpServer());
        useServer(*server);
        // apiPath adds the "//1/" prefix that the server sees in front of every API path.
        server->on("GET", apiPath(c.path), c.reply);
        calls.clear();
        c.ask();
        // Waits until the reply is handled, so calls holds the whole effect of this one case.
        deliverAll();
        EXPECT_EQ(calls, c.calls) << c.what;
    }
    // Traced from the cases: system 4 comes from the last system reply, stamina 0 from the reply
    // whose count is "three", and rewards 0 from the failed reward case that cleared it.
    EXPECT_EQ(counters()->getSystemMessageCount(), 4);
    EXPECT_EQ(counters()->getUnacceptedPowerMessageCount(), 0);
    EXPECT_EQ(counters()->getRewardMessageCount(), 0);
    // The failed book request kept the counts of the one before.
    EXPECT_EQ(counters()->getJXLHMZLMessageCount(), 4);
    EXPECT_EQ(counters()->getJXLQXGJMessageCount(), 2);
}

TEST_F(MessageCountersTest, TheBookBadgeFollowsTheOpenVolumes)
{
    // The total 9 is han 4 plus warlord 5. These three counts feed the badge checks below.
    server->on("GET", apiPath("groups/count"), HttpReply::json(200, R"({"count": 9, "han": 4, "warlord": 5})"));
    counters()->updateJXLMessage();
    deliverAll();
    GameDataManager* data = GameDataManager::sharedManager();
    // The first volume opens at level 10 and the second at level 20.
    data->m_GameConfig->m_ScriptConfig.m_OpenInfo.m_Functions = {{10, kFeatureJXLFirstVolume},
                                                                {20, kFeatureJXLSecondVolume}};
    struct Case {
        unsigned int level;
        int badge;
    };
    // At level 25 both volumes are open and the badge is the total, 9. At 15 only the first is
    // open, giving its count, 4. At 5 neither is open, giving 0.
    for (const Case& c : {Case{25, 9}, Case{15, 4}, Case{5, 0}}) {
        data->m_GameAchievement->m_PlayerLevel = c.level;
        EXPECT_EQ(counters()->getJXLAvailableMessageCount(), c.badge) << c.level;
    }

    // Activations lower a volume and the total, never below 0, and tell nobody.
    calls.clear();
    // Four of these activations bring the first volume from 4 to 0, and the fifth leaves it at 0.
    // The total still drops once for each activation.
    for (int i = 0; i < 5; ++i)
        counters()->activateOneHMZL();
    EXPECT_EQ(counters()->getJXLHMZLMessageCount(), 0);
    counters()->activateOneQXGJ();
    EXPECT_EQ(counters()->getJXLQXGJMessageCount(), 4);
    // With both volumes open the badge reads the lowered total, 3, and not the sum of the volumes,
    // 0 and 4.
    data->m_GameAchievement->m_PlayerLevel = 25;
    EXPECT_EQ(counters()->getJXLAvailableMessageCount(), 3);  // 9 less six activations
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageCountersTest, ObserversInRegistrationOrderOnASnapshot)
{
    // Logs its name on each change and can run onCall during the notification, to change the
    // observer list mid-round.
    struct Named : GameMessageObserver {
        Named(Strings& log, std::string name) : log(log), name(std::move(name)) {}
        void gameMessageDidChange(GameMessageType) override
        {
            log.push_back(name);
            if (onCall)
                onCall();
        }
        Strings& log;
        std::string name;
        std::function<void()> onCall;
    };
    // The fixture leaves the list, so only the named observers record.
    counters()->removeObserver(this);
    Strings order;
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
    // First round: a, then b. b removes c, so c is skipped, and adds late, which is not told this
    // round. The second round, with the same value, tells a, b and late.
    counters()->setRewardMessageCount(1);
    b.onCall = nullptr;
    counters()->setRewardMessageCount(1);
    EXPECT_EQ(order, (Strings{"a", "b", "a", "b", "late"}));
}

TEST_F(MessageCountersTest, APendingStageResetIsSentOnce)
{
    server->on("POST", apiPath("shop/anabasis"), HttpReply::json(200, "{}"));
    GameDataManager* data = GameDataManager::sharedManager();
    StageChallengeInfo stage;
    stage.chapter = 3;
    stage.stage = 5;
    stage.difficulty = 1;
    // Stores a pending order for chapter 3, stage 5, difficulty 1. The consume calls below send
    // it.
    data->createRecoverStageChallengeOrder(stage, 0);
    RecordingResponder responder;
    data->consumeRecoverStageChallengeOrder(&responder);
    data->consumeRecoverStageChallengeOrder(&responder);  // nothing pending any more
    deliverAll();
    ASSERT_EQ(server->requests().size(), 1u);
    // The request body maps difficulty 1 to "hard" and the stage to "section". The responder then
    // sees task type 56, and the order is cleared.
    EXPECT_EQ(server->requests()[0].body, "{\n   \"chapter\" : 3,\n   \"degree\" : \"hard\",\n   \"section\" : 5\n}\n");
    ASSERT_EQ(responder.outcomes.size(), 1u);
    EXPECT_EQ(responder.outcomes[0].type, 56);
    EXPECT_EQ(data->m_RecoverStageChallengeOrder, nullptr);
}

} // namespace
