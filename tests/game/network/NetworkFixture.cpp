/*
 * Gives each network test new temporary folders with a cookie file inside them, fixed transport
 * settings, and a loopback server as the API base URL. After the test it tears down the tasks, the
 * transport, the deferred calls, the service hooks and the server. Frames are driven only by tick.
 * deliverAll alternates between waiting on the transport and ticking, so that replies handed to
 * the scheduler reach their tasks. RecordingResponder copies each finished task's result fields
 * into plain values that tests can compare.
 */
#include "NetworkFixture.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Helper/DeferredCalls.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Network/SocialShareManager.h"
#include "Network/QuvGameCenterManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"

namespace {

// The default headers ask the application for the target platform.
class TestApplication : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

} // namespace

void NetworkFixture::SetUp()
{
    // Created once for the process and never deleted, so later tests reuse the same application.
    static TestApplication* s_application = new TestApplication();
    (void)s_application;
    folders.reset(new testsupport::TempFolders());
    // Paths found in an earlier test's folders are gone with them.
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    // The cookie file lives in this test's data folder, so no cookies carry over from one test to
    // the next.
    strCookieFilename = folders->data() + "cookieFile.txt";
    // Resets the timeouts and the extra CA file, so every test starts from the same transport
    // settings.
    QuvHttpClient::setTimeouts(30000, 60000);
    QuvHttpClient::setExtraCAFile("");
    server.reset(new testsupport::LoopbackHttpServer());
    useServer(*server);
}

void NetworkFixture::TearDown()
{
    // Tasks are removed first, while the transport they sent through still exists. The server and
    // the base URL go next, and the folders last.
    NetworkManager::sharedManager()->removeAllTask();
    QuvHttpClient::destroyInstance();
    DeferredCalls::purgeSharedDeferredCalls();
    SocialShareManager::setClient(nullptr);
    QuvGameCenterManager::setPlatform(nullptr);
    NetworkManager::setErrorHandler(nullptr);
    server.reset();
    strCookieFilename.clear();
    QuvAPIHelper::setBaseURL("");
    folders.reset();
}

void NetworkFixture::useServer(testsupport::LoopbackHttpServer& target) { QuvAPIHelper::setBaseURL(target.baseUrl()); }

void NetworkFixture::tick() { cc::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60); }

void NetworkFixture::deliverAll()
{
    QuvHttpClient* client = QuvHttpClient::getInstance();
    // Each pass waits for at least one finished response and then ticks so the scheduler hands it
    // to its task. A reply that starts a new request keeps the loop running until nothing is
    // pending.
    while (client->getPendingCount() > 0) {
        client->waitForFinishedResponses(1);
        tick();
    }
}

// The JSON is styled only when the result carries some. onFinish runs after the outcome is stored,
// so a hook already sees this outcome in outcomes.
void RecordingResponder::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    Outcome outcome;
    outcome.taskId = task->getTaskID();
    outcome.type = task->getType();
    outcome.failed = result->isFailed();
    outcome.errorCode = result->getError().code;
    outcome.statusCode = result->getStatusCode();
    outcome.subCode = result->getErrorCode();
    outcome.subDescription = result->getSubErrorDescription();
    outcome.description = result->getError().info.description;
    if (Json::Value* json = result->getJsonData()) {
        outcome.hasJson = true;
        outcome.json = QuvJson::styled(*json);
    }
    outcomes.push_back(outcome);
    if (onFinish)
        onFinish(task, result);
}
