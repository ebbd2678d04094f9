/*
 * Tests NetworkManager's task life cycle against the loopback server. The cases cover task ids and
 * log lines, routing each reply to its own task, deferred start, a responder that goes away, and
 * the routing of 401 and 410 refusals. They also cover error text, removing tasks during a reply,
 * a type with no operation, and platform sign-in through scripted social and Game Center services.
 * ScriptedTask sends one GET to a path the test chooses, so the test decides the reply.
 * RecordingResponder and Handler record the order of the callbacks.
 */
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NetworkFixture.h"
#include "Network/NetworkErrorHandler.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvGameCenterManager.h"
#include "Network/QuvHttpRequest.h"
#include "Network/SocialShareManager.h"
#include "ScriptedPlatform.h"

using testsupport::HttpReply;

namespace {

// A task whose operation is one request of the test's choosing.
class ScriptedTask : public NetworkTask {
public:
    ScriptedTask(int messageType, std::string path) : m_messageType(messageType), m_path(std::move(path)) {}

protected:
    // Sends one GET with the body "{}\n" under this task and the chosen message type. Returning
    // true reports that the operation has started.
    bool startOperation() override
    {
        QuvAPIHelper::getSharedInstance()->sendRequest(this, m_messageType, QuvHttpRequest::kHttpGet, m_path, "{}\n");
        return true;
    }

private:
    // The number the reply is filed under. Two tasks may share one, and each still gets its own
    // reply.
    int m_messageType;
    std::string m_path;
};

class Handler : public NetworkErrorHandler {
public:
    void handleNetworkErrorForSessionInvalidate(NetworkTask* task, NetworkTaskResult* result) override
    {
        // Records whether the handler got a task. In the session case below it gets none, so the
        // entry reads "null".
        calls.push_back(std::string("session ") + (task ? "task" : "null") + " " + std::to_string(result->getStatusCode()));
    }
    void handleNetworkErrorForVersionUnsupported(NetworkTask*, NetworkTaskResult* result) override
    {
        calls.push_back("version " + std::to_string(result->getStatusCode()));
    }
    std::vector<std::string> calls;
};

// Whether the capture holds the engine log line text, whole.
bool logged(const testsupport::LogCapture& log, const std::string& text)
{
    // The leading "\n" lets the first captured line match too. The pattern needs the whole line,
    // including "Engine: " and the newline, so a task id of 1 cannot match inside a line about 10.
    return ("\n" + log.text).find("\nEngine: " + text + "\n") != std::string::npos;
}

class NetworkTaskTest : public NetworkFixture {
protected:
    NetworkManager* manager() { return NetworkManager::sharedManager(); }

    NetworkTask* startScripted(NetworkTaskResponder* responder, int messageType, const std::string& path,
                               bool startNow = true, int type = 1000)
    {
        // The manager registers the new task. Finished tasks are destroyed afterwards, as the
        // "destructor task id" lines in the first test show.
        return manager()->addTask(new ScriptedTask(messageType, path), type, nullptr, responder, startNow);
    }
};

TEST_F(NetworkTaskTest, IdsCountUpAndEveryTaskLogsItsLife)
{
    server->on("GET", apiPath("a"), HttpReply::json(200, "{}"));
    RecordingResponder responder;
    testsupport::LogCapture log;
    NetworkTask* first = startScripted(&responder, 52, "a");
    NetworkTask* second = startScripted(&responder, 52, "a", true, 2000);
    const unsigned int id = first->getTaskID();
    // Ids are consecutive across tasks, whatever their types.
    EXPECT_EQ(second->getTaskID(), id + 1);
    deliverAll();
    ASSERT_EQ(responder.outcomes.size(), 2u);
    EXPECT_TRUE(manager()->getTasks().empty());
    for (unsigned int i : {id, id + 1}) {
        EXPECT_TRUE(logged(log, "<================== NetworkTaskStart:" + std::to_string(i))) << log.text;
        EXPECT_TRUE(logged(log, "NetworkTaskEnd:" + std::to_string(i) + " ==================>"));
        EXPECT_TRUE(logged(log, "destructor task id:" + std::to_string(i)));
    }
}

TEST_F(NetworkTaskTest, TwoTasksOfOneMessageTypeEachGetTheirOwnReply)
{
    server->on("GET", apiPath("first"), HttpReply::json(200, "{\"n\": 1}"));
    server->on("GET", apiPath("second"), HttpReply::json(404, "{\"error\": {\"code\": 404}}"));
    RecordingResponder responder;
    // Both tasks use message type 129. The first reply succeeds with JSON, and the second, a 404,
    // is marked failed with its status code.
    NetworkTask* a = startScripted(&responder, 129, "first", true, 107);
    NetworkTask* b = startScripted(&responder, 129, "second", true, 111);
    const unsigned int idA = a->getTaskID(), idB = b->getTaskID();
    deliverAll();
    ASSERT_EQ(responder.outcomes.size(), 2u);
    EXPECT_EQ(responder.outcomes[0].taskId, idA);
    EXPECT_FALSE(responder.outcomes[0].failed);
    EXPECT_EQ(responder.outcomes[0].json, "{\n   \"n\" : 1\n}\n");
    EXPECT_EQ(responder.outcomes[1].taskId, idB);
    EXPECT_TRUE(responder.outcomes[1].failed);
    EXPECT_EQ(responder.outcomes[1].statusCode, 404);
}

TEST_F(NetworkTaskTest, NotStartedSendsNothingUntilStarted)
{
    server->on("GET", apiPath("a"), HttpReply::json(200, "{}"));
    RecordingResponder responder;
    // A task that is not started is registered but sends nothing, even after a frame. It sends
    // only once start is called.
    NetworkTask* task = startScripted(&responder, 52, "a", false);
    tick();
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_EQ(manager()->getTasks().size(), 1u);
    task->start();
    deliverAll();
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(responder.outcomes.size(), 1u);
}

TEST_F(NetworkTaskTest, AResponderThatGoesAwayIsNotCalled)
{
    server->on("GET", apiPath("a"), HttpReply::json(200, "{}"));
    {
        RecordingResponder gone;
        // The responder is destroyed before the reply arrives. The task must still finish, leave
        // the registry and make no call into it.
        startScripted(&gone, 52, "a");
    }
    deliverAll();
    EXPECT_TRUE(manager()->getTasks().empty());
}

TEST_F(NetworkTaskTest, SessionAndVersionRefusalsGoToTheHandlerAfterTheResponder)
{
    server->on("GET", apiPath("numbered"), HttpReply::json(401, "{}"));
    server->on("GET", apiPath("old"), HttpReply::json(410, "{}"));
    server->on("PUT", apiPath("user/bind"), HttpReply::json(401, "{}"));
    Handler handler;
    NetworkManager::setErrorHandler(&handler);
    RecordingResponder responder;
    responder.onFinish = [&handler](NetworkTask*, NetworkTaskResult*) { handler.calls.push_back("responder"); };
    // The responder always hears first. A numbered 401 then reaches the session handler with no
    // task, and a 410 reaches the version handler.
    startScripted(&responder, 52, "numbered");
    deliverAll();
    startScripted(&responder, 53, "old");
    deliverAll();
    // A named operation's 401 reaches the responder only.
    BindAccountTaskParameter* parameter = new BindAccountTaskParameter();
    // Type 3 with a BindAccountTaskParameter is the named bind operation. Its 401 goes to the
    // responder only, with errorCode 401 and statusCode 0.
    manager()->createTask(3, parameter, &responder, false)->startBind(true);
    deliverAll();
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"responder", "session null 401", "responder", "version 410", "responder"}));
    ASSERT_EQ(responder.outcomes.size(), 3u);
    EXPECT_EQ(responder.outcomes[2].errorCode, 401);
    EXPECT_EQ(responder.outcomes[2].statusCode, 0);
}

// The reason a refusal's error object gives reaches the player's error text, for a named
// operation too (whose status stays out of its result); without one the text is the code.
TEST_F(NetworkTaskTest, ARefusalsReasonLeadsTheErrorText)
{
    const std::string refusal =
        R"({"error": {"code": 403, "desc": "Forbidden", "sub_error": {"code": 4104, "desc": "上阵武将不能用来激活"}}})";
    server->on("PUT", apiPath("groups/4"), HttpReply::json(403, refusal));
    server->on("GET", apiPath("numbered"), HttpReply::json(403, refusal));
    server->on("GET", apiPath("plain"), HttpReply::json(500, "{}"));
    server->on("PUT", apiPath("groups/5"), HttpReply::json(500, "not json"));
    RecordingResponder responder;
    std::vector<std::string> texts;
    responder.onFinish = [&texts](NetworkTask*, NetworkTaskResult* result) { texts.push_back(result->getError().getError()); };
    // The named operation's result has statusCode 0 and subCode 0 but keeps the sub-error's desc.
    // The numbered one keeps subCode 4104. A 500 with no error object, or with text that is not
    // JSON, gives only "NetworkError(500)".
    manager()->activateJXLGroup(&responder, 4, false);
    deliverAll();
    startScripted(&responder, 52, "numbered");
    deliverAll();
    startScripted(&responder, 52, "plain");
    deliverAll();
    manager()->activateJXLGroup(&responder, 5, false);
    deliverAll();
    EXPECT_EQ(texts, (std::vector<std::string>{"上阵武将不能用来激活\nNetworkError(403)",
                                               "上阵武将不能用来激活\nNetworkError(403)", "NetworkError(500)",
                                               "NetworkError(500)"}));
    ASSERT_EQ(responder.outcomes.size(), 4u);
    EXPECT_EQ(responder.outcomes[0].statusCode, 0);
    EXPECT_EQ(responder.outcomes[0].subCode, 0);
    EXPECT_EQ(responder.outcomes[0].subDescription, "上阵武将不能用来激活");
    EXPECT_EQ(responder.outcomes[1].subCode, 4104);
}

TEST_F(NetworkTaskTest, RemovingTasksWhileAReplyIsHandled)
{
    server->on("GET", apiPath("a"), HttpReply::json(200, "{}"));
    RecordingResponder responder;
    NetworkTask* tagged = startScripted(&responder, 52, "a");
    tagged->setTag(7);
    NetworkTask* other = startScripted(&responder, 52, "a");
    other->setTag(7);
    // The first reply's responder removes both tasks tagged 7, itself included.
    responder.onFinish = [this](NetworkTask*, NetworkTaskResult*) { manager()->removeTaskByTag(7); };
    deliverAll();
    EXPECT_EQ(responder.outcomes.size(), 1u);
    EXPECT_TRUE(manager()->getTasks().empty());
    EXPECT_EQ(manager()->getTaskByTag(7), nullptr);

    NetworkTask stray;
    // This task was never added, so removeTask leaves the registry unchanged.
    manager()->removeTask(&stray);  // not registered: nothing happens
}

TEST_F(NetworkTaskTest, ATypeWithoutOperationEndsAsFailedOnTheNextFrame)
{
    RecordingResponder responder;
    // Type 999 has no operation. The task is registered at once but fails only on the next frame,
    // not inside createTask.
    NetworkTask* task = manager()->createTask(999, nullptr, &responder, true);
    EXPECT_EQ(manager()->getTasks().size(), 1u);
    EXPECT_EQ(manager()->getTaskByID(task->getTaskID()), task);
    EXPECT_TRUE(responder.outcomes.empty());
    tick();
    ASSERT_EQ(responder.outcomes.size(), 1u);
    EXPECT_TRUE(responder.outcomes[0].failed);
    EXPECT_TRUE(manager()->getTasks().empty());
}

using testsupport::ScriptedSocialClient;

TEST_F(NetworkTaskTest, PlatformSignInWithoutAServiceFailsPromptly)
{
    RecordingResponder responder;
    // With no social client or Game Center platform set, all six sign-ins fail within four frames,
    // each with task type 4.
    for (QUV_PLATFORM platform : {QUV_PLATFORM_WEIBO, QUV_PLATFORM_QQ, QUV_PLATFORM_GAMECENTER, QUV_PLATFORM_AD,
                                  QUV_PLATFORM_MAC, QUV_PLATFORM_WECHAT})
        manager()->getPlatformAuth(platform, &responder);
    for (int frame = 0; frame < 4; ++frame)
        tick();
    ASSERT_EQ(responder.outcomes.size(), 6u);
    for (const RecordingResponder::Outcome& outcome : responder.outcomes) {
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.type, 4);
    }
    EXPECT_TRUE(manager()->getTasks().empty());
}

TEST_F(NetworkTaskTest, PlatformSignInWithScriptedServices)
{
    ScriptedSocialClient social;
    testsupport::ScriptedGameCenter gameCenter("G:12345");
    SocialShareManager::setClient(&social);
    QuvGameCenterManager::setPlatform(&gameCenter);
    RecordingResponder responder;
    std::vector<std::string> identities;
    responder.onFinish = [&identities](NetworkTask*, NetworkTaskResult* result) {
        BindAccountTaskResult* bound = dynamic_cast<BindAccountTaskResult*>(result);
        if (bound)
            identities.push_back(std::to_string(bound->platform) + " " + bound->uid + " " + bound->nickname);
    };
    testsupport::LogCapture log;
    manager()->getPlatformAuth(QUV_PLATFORM_WEIBO, &responder);
    // Only one task at a time: the Weibo sign-in has finished within its four frames before the
    // Game Center one starts.
    EXPECT_EQ(manager()->getTasks().size(), 1u);
    for (int frame = 0; frame < 4; ++frame)
        tick();
    manager()->getPlatformAuth(QUV_PLATFORM_GAMECENTER, &responder);
    EXPECT_EQ(manager()->getTasks().size(), 1u);
    EXPECT_EQ(manager()->getTasks()[0]->getType(), 4);
    for (int frame = 0; frame < 4; ++frame)
        tick();
    // Weibo reports platform 5 with the client's user and nickname. Game Center reports 3 with the
    // scripted id and an empty nickname.
    EXPECT_EQ(identities, (std::vector<std::string>{"5 weibo-user-0001 Zhang", "3 G:12345 "}));
    // The uid is a credential: never logged whole.
    EXPECT_EQ(log.text.find("weibo-user-0001"), std::string::npos);
    EXPECT_EQ(log.text.find("G:12345"), std::string::npos);

    // A bind task signs in first, then binds what it got.
    server->on("PUT", apiPath("user/bind"), HttpReply::empty(204));
    identities.clear();
    // The bind task signs in through the scripted client first, then sends one PUT. The target
    // carries force=false, and the body uses "qq" with the uid the client gave. The result reports
    // platform 2.
    NetworkTask* bind = manager()->delayBindAccount(QUV_PLATFORM_QQ, "", "", true, &responder);
    bind->start();
    for (int frame = 0; frame < 4; ++frame)
        tick();
    deliverAll();
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->requests()[0].target, apiPath("user/bind?force=false"));
    EXPECT_EQ(server->requests()[0].body, "{\n   \"platform_name\" : \"qq\",\n   \"platform_uid\" : \"weibo-user-0001\"\n}\n");
    EXPECT_EQ(identities, (std::vector<std::string>{"2 weibo-user-0001 Zhang"}));

    // With authorisation refused, the bind fails during sign-in, and no second request reaches the
    // server.
    social.authorised = false;
    identities.clear();
    manager()->delayBindAccount(QUV_PLATFORM_WEIBO, "", "", false, &responder)->start();
    for (int frame = 0; frame < 4; ++frame)
        tick();
    EXPECT_TRUE(responder.outcomes.back().failed);
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(NetworkTaskTest, SignInTasksRemovedBeforeTheirAnswerAreNotCalled)
{
    ScriptedSocialClient social;
    testsupport::ScriptedGameCenter gameCenter("G:12345");
    SocialShareManager::setClient(&social);
    QuvGameCenterManager::setPlatform(&gameCenter);
    RecordingResponder responder;
    struct Case {
        QUV_PLATFORM platform;
        int framesBeforeRemoval;  // 0: before the authorisation, 1: before the user info
    };
    for (const Case& c : {Case{QUV_PLATFORM_WEIBO, 0}, Case{QUV_PLATFORM_WEIBO, 1}, Case{QUV_PLATFORM_QQ, 1},
                          Case{QUV_PLATFORM_GAMECENTER, 0}}) {
        SCOPED_TRACE(std::to_string(c.platform) + " after " + std::to_string(c.framesBeforeRemoval));
        manager()->getPlatformAuth(c.platform, &responder);
        for (int frame = 0; frame < c.framesBeforeRemoval; ++frame)
            tick();
        ASSERT_EQ(manager()->getTasks().size(), 1u);
        // The answers already posted find the deleted task gone from the registries.
        manager()->removeAllTask();
        for (int frame = 0; frame < 3; ++frame)
            tick();
        EXPECT_TRUE(responder.outcomes.empty());
    }
}

} // namespace
