/*
 * Drives the program's platform services (player sign-in, achievements and scores, social sign-in,
 * payments, the web view and the device identity) through the shared objects under host::, which
 * each case configures and which answer on later frames. Their answers are queued on
 * DeferredCalls, so tests that wait for results turn frames with tick() until the responders hear
 * back. SetUp resets the host objects and connects the managers to their implementations. TearDown
 * cancels pending tasks, drains ten frames and then disconnects everything. Sign-in results are
 * collected by SignInResponder into SignIn records.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "CCXWebViewIOS.h"
#include "GameCenterManagerDelegateImp.h"
#include "Helper/DeferredCalls.h"
#include "IAPHelper.h"
#include "LogCapture.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTaskResponder.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvGameCenterManager.h"
#include "Network/SocialShareManager.h"
#include "PlatformUtility.h"
#include "SocialSignInClientImp.h"
#include "TempFolders.h"
#include "host/Device.h"
#include "host/GameKit.h"
#include "host/Paths.h"
#include "host/PaymentQueue.h"
#include "host/SocialClient.h"
#include "host/WebPage.h"

namespace {

// Each iteration turns the deferred-call queue once with a zero time step, so something scheduled
// n frames ahead runs after n calls; tick(3) runs three updates.
void tick(int frames = 1)
{
    for (int i = 0; i < frames; ++i)
        DeferredCalls::sharedDeferredCalls()->update(0);
}

// The parts of one finished sign-in task that the tests compare. The -1 defaults remain when no
// result arrived, and platform also stays -1 when the result is not a BindAccountTaskResult.
struct SignIn {
    bool failed = false;
    int status = -1;
    int platform = -1;
    std::string uid;
    std::string nickname;
};

// Records every finished task's outcome. The dynamic_cast takes the platform, uid and nickname
// only from bind-account results; other results keep SignIn's defaults for those fields.
class SignInResponder : public NetworkTaskResponder {
public:
    void networkTaskDidFinished(NetworkTask*, NetworkTaskResult* result) override
    {
        SignIn outcome;
        outcome.failed = result->isFailed();
        outcome.status = result->getError().code;
        if (BindAccountTaskResult* bound = dynamic_cast<BindAccountTaskResult*>(result)) {
            outcome.platform = bound->platform;
            outcome.uid = bound->uid;
            outcome.nickname = bound->nickname;
        }
        outcomes.push_back(outcome);
    }
    std::vector<SignIn> outcomes;
};

class PlatformServicesTest : public ::testing::Test {
protected:
    // Every test starts from reset host objects, with the Game Center manager and the social share
    // manager connected to the implementations the tests reach through them.
    void SetUp() override
    {
        host::GameKit::shared().reset();
        host::SocialClient::shared().reset();
        host::PaymentQueue::shared().reset();
        QuvGameCenterManager::setPlatform(GameCenterManagerDelegateImp::sharedManager());
        SocialShareManager::setClient(SocialSignInClientImp::shared());
    }
    // Pending tasks are removed and ten frames drained while the managers are still connected, so
    // queued answers are flushed first. Only then are the managers ended and disconnected and the
    // host objects given default configurations. Purging the deferred-call singleton gives the
    // next test a fresh queue.
    void TearDown() override
    {
        NetworkManager::sharedManager()->removeAllTask();
        tick(10);
        SocialShareManager::end();
        SocialShareManager::setClient(nullptr);
        SocialShareManager::setKeys(SocialSignInKeys());
        QuvGameCenterManager::setPlatform(nullptr);
        host::GameKit::shared().configure(host::GameKit::Config());
        host::SocialClient::shared().configure(host::SocialClient::Config());
        host::PaymentQueue::shared().configure(host::PaymentQueue::Config());
        DeferredCalls::purgeSharedDeferredCalls();
    }

    // Signs in with the platform, ticking until the task finishes (at most 20 frames).
    SignIn signInWith(QUV_PLATFORM platform)
    {
        // The responder lives on this function's stack, so the loop waits up to 20 frames for the
        // task to report, and exactly one report is expected.
        SignInResponder responder;
        NetworkManager::sharedManager()->getPlatformAuth(platform, &responder);
        for (int frame = 0; frame < 20 && responder.outcomes.empty(); ++frame)
            tick();
        EXPECT_EQ(responder.outcomes.size(), 1u);
        // With no outcome, a default SignIn is returned instead of indexing an empty vector; its
        // -1 fields make the caller's checks fail.
        return responder.outcomes.empty() ? SignIn() : responder.outcomes[0];
    }
};

// The Game Center sign-in ends as the stand-in is set: the player's id on success, the
// failed flag with status 0 and no id otherwise; no id ever reaches the log.
TEST_F(PlatformServicesTest, GameCenterSignInFinishesItsTask)
{
    // Log output is captured for the whole test so that the last check can search it for the
    // player id's digits.
    testsupport::LogCapture log;
    struct Case {
        host::GameKit::SignIn signIn;
        bool failed;
        const char* uid;
    } cases[] = {
        {host::GameKit::SignIn::Unavailable, true, ""},
        {host::GameKit::SignIn::Cancel, true, ""},
        {host::GameKit::SignIn::Fail, true, ""},
        {host::GameKit::SignIn::Accept, false, "G:31415926"},
    };
    // Every case reconfigures the shared GameKit with a three-frame delay, which fits within the
    // 20 frames signInWith waits. Only Accept yields the id, and status stays 0 even when the
    // sign-in fails.
    for (const Case& c : cases) {
        host::GameKit::Config config;
        config.signIn = c.signIn;
        config.playerId = "G:31415926";
        config.delayFrames = 3;
        host::GameKit::shared().configure(config);
        const SignIn outcome = signInWith(QUV_PLATFORM_GAMECENTER);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.platform, QUV_PLATFORM_GAMECENTER);
        EXPECT_EQ(outcome.uid, c.uid);
    }
    // Signed in once, a second sign-in takes the signed-in player even if the next
    // attempt would be refused.
    host::GameKit::Config refusing = host::GameKit::shared().config();
    // Only the sign-in answer changes; the copied configuration keeps the Accept case's player id
    // and delay.
    refusing.signIn = host::GameKit::SignIn::Cancel;
    host::GameKit::shared().configure(refusing);
    const SignIn again = signInWith(QUV_PLATFORM_GAMECENTER);
    EXPECT_FALSE(again.failed);
    EXPECT_EQ(again.uid, "G:31415926");
    // The search is for the digits alone, so a log line that drops the "G:" prefix still fails the
    // check.
    EXPECT_EQ(log.text.find("31415926"), std::string::npos) << log.text;
}

// Achievements are submitted only when they raise what the cache holds.
TEST_F(PlatformServicesTest, AchievementsRiseOnly)
{
    // GameKit's store is seeded directly before the manager exists: after authenticating, "lower"
    // holds 60 and "done" holds 100.
    host::GameKit::Config config;
    config.signIn = host::GameKit::SignIn::Accept;
    host::GameKit::shared().configure(config);
    std::string error;
    ASSERT_TRUE(host::GameKit::shared().authenticate(error));
    ASSERT_TRUE(host::GameKit::shared().reportAchievement("lower", 60, error));
    ASSERT_TRUE(host::GameKit::shared().reportAchievement("done", 100, error));

    struct Recorder : GameCenterManagerDelegate {
        void achievementSubmitted(const std::string* identifier, double percent, const std::string&) override
        {
            submitted.push_back(identifier ? *identifier + " " + std::to_string(static_cast<int>(percent)) : "none");
        }
        std::vector<std::string> submitted;
    } recorder;
    GameCenterManager manager;
    manager.setDelegate(&recorder);
    EXPECT_EQ(manager.earnedAchievementCache(), nullptr);
    // Against the seeded 60 and 100, "lower" at 50 is below 60 and "done" at 100 equals 100, so
    // neither is sent. "lower" at 70 raises 60 and "new" at 10 is not held at all, so only these
    // two reach the delegate, in call order.
    manager.submitAchievement("lower", 50);
    manager.submitAchievement("done", 100);
    manager.submitAchievement("lower", 70);
    manager.submitAchievement("new", 10);
    EXPECT_TRUE(recorder.submitted.empty());  // answers come on a later frame
    tick();
    EXPECT_EQ(recorder.submitted, (std::vector<std::string>{"lower 70", "new 10"}));
    // The manager's cache starts out null and is filled once the answers arrive; GameKit's own
    // store then also holds 70 for "lower".
    ASSERT_NE(manager.earnedAchievementCache(), nullptr);
    EXPECT_EQ(manager.earnedAchievementCache()->at("lower"), 70);
    std::map<std::string, double> kept;
    ASSERT_TRUE(host::GameKit::shared().loadAchievements(kept, error));
    EXPECT_EQ(kept["lower"], 70);

    // A delegate that takes nothing leaves each answer to "Missed Method".
    GameCenterManagerDelegate silent;
    // The plain GameCenterManagerDelegate overrides nothing. The log is captured only from here
    // on, so the search sees just the score answer's message.
    manager.setDelegate(&silent);
    testsupport::LogCapture log;
    manager.reportScore(1200, "stages");
    tick();
    EXPECT_NE(log.text.find("Missed Method"), std::string::npos);
}

// The social sign-in registers the keys in order, authorises, then reads the user; the
// answers reach the task a few frames later, and cancellations and failures fail it.
TEST_F(PlatformServicesTest, SocialSignInThroughTheClient)
{
    // The keys are set before init, which registers them with the shared client. The client then
    // reports its app key, both services as connected, and the QQ API class name.
    SocialSignInKeys keys;
    keys.weiboAppKey = "5550001";
    keys.weiboAppSecret = "s3cr3t-value";
    keys.qzoneAppId = "7770002";
    SocialShareManager::setKeys(keys);
    SocialShareManager::init();
    EXPECT_EQ(host::SocialClient::shared().appKey(), "3a4d209fb27");
    EXPECT_TRUE(host::SocialClient::shared().isConnected(SocialSignInClient::kServiceSinaWeibo));
    EXPECT_TRUE(host::SocialClient::shared().isConnected(SocialSignInClient::kServiceQZone));
    EXPECT_EQ(SocialSignInClientImp::shared()->qqApiClass(), "QQApiInterface");

    testsupport::LogCapture log;
    host::SocialClient::Config config;
    config.uid = "u-98765";
    config.userName = "Lan";
    config.delayFrames = 2;
    // Every refusing outcome, with a two-frame delay, must fail the QQ sign-in and leave the uid
    // empty. Afterwards the QZone cache still holds no user id, so failed sign-ins store no
    // identity.
    for (host::SocialClient::Outcome outcome : {host::SocialClient::Outcome::Unavailable,
                                                host::SocialClient::Outcome::Cancel, host::SocialClient::Outcome::Fail}) {
        config.outcome = outcome;
        host::SocialClient::shared().configure(config);
        const SignIn refused = signInWith(QUV_PLATFORM_QQ);
        EXPECT_TRUE(refused.failed);
        EXPECT_TRUE(refused.uid.empty());
    }
    EXPECT_TRUE(SocialShareManager::sharedManager()->weiboGetAuthUserId(SOCIALSHARE_PLATFORM_QZONE).empty());

    // Only Accept delivers the configured uid and user name. The QUV_PLATFORM_WEIBO sign-in also
    // records the auth options it asked with: no automatic auth, no powered-by mark, and view
    // style 2.
    config.outcome = host::SocialClient::Outcome::Accept;
    host::SocialClient::shared().configure(config);
    const SignIn weibo = signInWith(QUV_PLATFORM_WEIBO);
    EXPECT_FALSE(weibo.failed);
    EXPECT_EQ(weibo.uid, "u-98765");
    EXPECT_EQ(weibo.nickname, "Lan");
    const SocialSignInClient::AuthOptions& asked = SocialSignInClientImp::shared()->lastAuthOptions();
    EXPECT_FALSE(asked.autoAuth);
    EXPECT_FALSE(asked.showPoweredBy);
    EXPECT_EQ(asked.viewStyle, 2);
    // The cache holds the same identity; removing the account drops it.
    SocialShareManager* manager = SocialShareManager::sharedManager();
    EXPECT_EQ(manager->weiboGetAuthUserId(SOCIALSHARE_PLATFORM_SINA_WEIBO), "u-98765");
    EXPECT_EQ(manager->weiboGetAuthUserName(SOCIALSHARE_PLATFORM_SINA_WEIBO), "Lan");
    // Removing the account clears both the manager's cached identity and the client's
    // authorisation for that service.
    manager->weiboRemoveAccount(SOCIALSHARE_PLATFORM_SINA_WEIBO);
    EXPECT_TRUE(manager->weiboGetAuthUserId(SOCIALSHARE_PLATFORM_SINA_WEIBO).empty());
    EXPECT_FALSE(host::SocialClient::shared().isAuthorized(SocialSignInClient::kServiceSinaWeibo));

    // Another platform is not served at all: no observer is registered.
    struct Listener : ISocialShare {
    } listener;
    // Platform value 3 is neither served platform, so neither call registers the listener under
    // platform 0 or 1.
    manager->weiboAuth(&listener, static_cast<SOCIALSHARE_PLATFORM>(3));
    manager->weiboUpdateAuthUserInfo(&listener, static_cast<SOCIALSHARE_PLATFORM>(3));
    EXPECT_FALSE(manager->isObserving(&listener, 0));
    EXPECT_FALSE(manager->isObserving(&listener, 1));

    // The open-URL hand-off recognises only the connected services' answers.
    EXPECT_TRUE(SocialShareManager::handleOpenURL("wb5550001://response?id=1"));
    EXPECT_TRUE(SocialShareManager::handleOpenURL("tencent7770002://qzapp/mqzone/0"));
    EXPECT_FALSE(SocialShareManager::handleOpenURL("wb1234://response"));
    EXPECT_FALSE(SocialShareManager::handleOpenURL("https://example.org/"));

    // The log must contain neither the uid nor the configured key or secret. It must still contain
    // both shareAuth messages, which are matched by their exact text.
    for (const char* secret : {"u-98765", "s3cr3t-value", "5550001"})
        EXPECT_EQ(log.text.find(secret), std::string::npos) << secret << " in\n" << log.text;
    EXPECT_NE(log.text.find("shareAuth 取消授权"), std::string::npos);
    EXPECT_NE(log.text.find("shareAuth 授权成功"), std::string::npos);
}

// Each way a payment ends reaches the receiver as itself; success only when purchased.
TEST_F(PlatformServicesTest, PurchaseOutcomes)
{
    // Receives both callbacks: purchaseFinished as success or failure with a quantity, and
    // purchaseOutcome with the exact outcome.
    struct Receiver : IAPHelperReceiver {
        void purchaseFinished(bool success, int quantity) override
        {
            finished.push_back(std::string(success ? "success " : "failure ") + std::to_string(quantity));
        }
        void purchaseOutcome(Outcome outcome, int) override { outcomes.push_back(outcome); }
        std::vector<std::string> finished;
        std::vector<Outcome> outcomes;
    };
    using Outcome = IAPHelperReceiver::Outcome;
    // A restored payment sends only its outcome and no purchaseFinished, while failed and
    // cancelled payments both finish as failure.
    struct Case {
        host::PaymentQueue::Outcome queue;
        std::vector<std::string> finished;
        Outcome outcome;
    } cases[] = {
        {host::PaymentQueue::Outcome::Purchased, {"success 1"}, Outcome::Purchased},
        {host::PaymentQueue::Outcome::Failed, {"failure 1"}, Outcome::Failed},
        {host::PaymentQueue::Outcome::Cancelled, {"failure 1"}, Outcome::Cancelled},
        {host::PaymentQueue::Outcome::Restored, {}, Outcome::Restored},
    };
    // Every case builds a fresh helper and receiver against a queue that answers after two frames.
    for (const Case& c : cases) {
        host::PaymentQueue::Config config;
        config.outcome = c.queue;
        config.delayFrames = 2;
        host::PaymentQueue::shared().configure(config);
        Receiver receiver;
        IAPHelper helper;
        helper.addObserver(&receiver);
        helper.buy(1);
        // Two answers of two frames each: the products, then the payment.
        tick(3);
        // After three frames the product answer (frame 2) has arrived, but the payment answer, due
        // two frames after it at frame 4, has not.
        EXPECT_TRUE(receiver.finished.empty());
        tick(1);
        EXPECT_EQ(receiver.finished, c.finished);
        EXPECT_EQ(receiver.outcomes, std::vector<Outcome>{c.outcome});
        // Every transaction is expected to be finished by the helper, whatever its outcome, which
        // leaves the queue's unfinished list empty.
        EXPECT_TRUE(host::PaymentQueue::shared().unfinished().empty());

        // Another kind asks for no product and buys nothing.
        helper.buy(7);
        // Eight frames would cover both two-frame answers, yet kind 7 brings no further outcome.
        tick(8);
        EXPECT_EQ(receiver.outcomes.size(), 1u);
    }
    // A helper gone before its answer hears nothing and frees nothing twice.
    {
        host::PaymentQueue::Config config;
        config.outcome = host::PaymentQueue::Outcome::Purchased;
        host::PaymentQueue::shared().configure(config);
        Receiver receiver;
        {
            // The helper is destroyed right after buying, while its request is still queued; eight
            // frames later the receiver must still have heard nothing.
            IAPHelper helper;
            helper.addObserver(&receiver);
            helper.buy(1);
        }
        tick(8);
        EXPECT_TRUE(receiver.finished.empty());
    }
}

// The web view shows once until removed, and loads only what the allow list admits.
TEST_F(PlatformServicesTest, WebViewOpensOnlyAllowedPages)
{
    // The opener records every address instead of opening it. It is cleared again before the
    // recorded list is checked.
    std::vector<std::string> opened;
    host::setWebPageOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    CCXWebViewIOS view;
    // Before showWebViewWithFrame no view is shown, so the load is refused. The second show is
    // ignored while the first is up, as the kept width of 300 shows.
    EXPECT_FALSE(view.updateURL("https://example.org/news"));
    view.showWebViewWithFrame(10, 20, 300, 400);
    view.showWebViewWithFrame(0, 0, 1, 1);
    EXPECT_EQ(view.frame().width, 300);
    EXPECT_TRUE(view.updateURL("https://example.org/news"));
    // Only the https page passes the allow list; the plain http and file addresses are refused and
    // never reach the opener.
    EXPECT_FALSE(view.updateURL("http://example.org/plain"));
    EXPECT_FALSE(view.updateURL("file:///etc/passwd"));
    view.removeWebView();
    EXPECT_FALSE(view.isShown());
    // After removeWebView a new show takes effect, here with width 1.
    view.showWebViewWithFrame(0, 0, 1, 1);
    EXPECT_EQ(view.frame().width, 1);
    host::setWebPageOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/news"});
}

// The device's identity is made once, kept owner-only and the same on the next start;
// before system 6.0 it is the network hardware address.
TEST_F(PlatformServicesTest, DeviceIdentityAndVersions)
{
    // TempFolders provides the data folder whose device_identifier file the identity is checked
    // in.
    testsupport::TempFolders folders;
    // The first call creates the identity with kind 0 and a 36-character string. A second call
    // must return the same pair, and the file must be readable and writable by its owner only.
    const std::pair<int, std::string> first = PlatformUtility::getCurrentDeviceId();
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.second.size(), 36u);
    EXPECT_EQ(PlatformUtility::getCurrentDeviceId(), first);
    struct stat info;
    ASSERT_EQ(stat((folders.data() + "device_identifier").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Six bytes format as twelve uppercase hex digits with no separators.
    const unsigned char bytes[6] = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};
    EXPECT_EQ(PlatformUtility::formatHardwareAddress(bytes), "001B638445E6");
    testing::internal::CaptureStdout();
    // An interface name that does not exist yields an empty address and a single error line on
    // standard output.
    EXPECT_EQ(PlatformUtility::hardwareAddressOf("no-such-if9"), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: if_nametoindex error\n");
    // A system version below 6.0 switches the identity to kind 1. Setting the empty version
    // afterwards restores the default for later tests.
    host::Device::setSystemVersion("5.1.1");
    EXPECT_EQ(PlatformUtility::getCurrentDeviceId().first, 1);
    host::Device::setSystemVersion("");

    // The version code must equal the host's version, and the version name must not be empty.
    EXPECT_EQ(PlatformUtility::getAppVersionCode(), host::version());
    EXPECT_FALSE(PlatformUtility::getAppVersionName().empty());
}

} // namespace
