// The splash's account dialogs: the platform chooser and the debug identity dialog.
#include "FlowTestSupport.h"
#include "Flow/InputDeviceNameView.h"
#include "Flow/SNSLoginControl.h"
#include "Flow/SplashLoadingView.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvJson.h"
#include "Network/LoginData.h"
#include "Network/QuvGameCenterManager.h"
#include "ScriptedPlatform.h"
#include "UI/MenuItemButton.h"

using namespace cc;
using namespace flowtest;

namespace {

// Records the answers of the platform chooser.
struct ChooserAnswers : SNSLoginControlResponder {
    std::vector<std::string> told;
    // Each callback appends one string, so a test compares the whole sequence of answers in order;
    // the platform appears as its numeric enum value.
    void onSNSLoginControlLogin(SNSLoginControl*, QUV_PLATFORM platform) override
    {
        told.push_back("login " + std::to_string(platform));
    }
    void onSNSLoginControlClose(SNSLoginControl*) override { told.push_back("close"); }
};

class SplashDialogsTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The signin/ios POST is scripted to answer 404 with an empty JSON body before the main
        // scene runs, so any sign-in the splash starts gets a reply.
        FlowTest::SetUp();
        reply("POST", "signin/ios", HttpReply::json(404, "{}"));
        runMainScene();
    }
    void TearDown() override
    {
        // The debug-device setting and the Game Center platform are shared state that tests
        // change, so they are reset here before they can leak into later tests.
        QuvUtils::setDebugDevice(false, QuvUtils::defaultDebugDeviceIdentifier());
        QuvGameCenterManager::setPlatform(nullptr);
        FlowTest::TearDown();
    }

    template <class Dialog>
    Dialog* addDialog(Dialog* dialog)
    {
        // A null dialog passes straight through, so the caller's ASSERT_NE reports the failed
        // creation instead of crashing here.
        if (dialog)
            SceneManager::sharedManager()->getMainScene()->addChild(dialog, 10);
        return dialog;
    }

    SplashLoadingView* loadedSplash()
    {
        flow()->startSplashLoadingView();
        // 40 frames of 1/60 s give about 0.67 s of simulated time, letting the splash finish
        // loading before it is looked up.
        for (int frame = 0; frame < 40; ++frame)
            tick(1.0f / 60);
        return shown<SplashLoadingView>();
    }
};

// Items tagged 2 and 3 choose Sina Weibo and Game Center, any other QZone; the close
// button tells the responder; a tap outside the panel closes the dialog and tells nobody.
TEST_F(SplashDialogsTest, PlatformChooserTellsThePlatformOfTheItem)
{
    ChooserAnswers answers;
    SNSLoginControl* chooser = addDialog(SNSLoginControl::control());
    ASSERT_NE(chooser, nullptr);
    chooser->setResponder(&answers);
    // The item menu's priority sits one below the background menu's, and a lower value is served
    // first, so taps on items reach the items rather than the background.
    tick(0.2f);
    EXPECT_EQ(chooser->getSNSMenu()->getTouchPriority(), -257);
    EXPECT_EQ(chooser->getBackgroundMenu()->getTouchPriority(), -256);
    // The three taps at y 480 are expected to answer with platforms 5, 3 and 2 in that order.
    for (float x : {220.0f, 320.0f, 420.0f})
        tap(x, 480);
    tap(400, 560);
    EXPECT_EQ(answers.told, std::vector<std::string>({"login 5", "login 3", "login 2", "close"}));

    answers.told.clear();
    // The reference keeps the chooser alive after the outside tap removes it, so getParent can
    // still be read.
    CCRefPtr<SNSLoginControl> held(chooser);
    tap(40, 40);
    tick(0.2f);
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_TRUE(answers.told.empty());
}

// The account button opens the chooser; a platform that signs in becomes the cached
// identity and the sign-in starts with it.
TEST_F(SplashDialogsTest, ChosenPlatformSignsInWithItsIdentity)
{
    testsupport::ScriptedGameCenter gameCenter("G:555");
    QuvGameCenterManager::setPlatform(&gameCenter);
    SplashLoadingView* splash = loadedSplash();
    ASSERT_NE(splash, nullptr);
    splash->onSwitchAccountMenuItem(nullptr);
    SNSLoginControl* chooser = shown<SNSLoginControl>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getZOrder(), 10);
    // The responder method is called directly, standing in for a tap on the Game Center item.
    splash->onSNSLoginControlLogin(chooser, QUV_PLATFORM_GAMECENTER);
    for (int frame = 0; frame < 4; ++frame)
        tick(1.0f / 60);
    deliverAll();
    EXPECT_EQ(data()->m_LoginData->getPlatform(), QUV_PLATFORM_GAMECENTER);
    EXPECT_EQ(data()->m_LoginData->getUid(), "G:555");
    Json::Value body;
    // The request body must parse as JSON, and its uid field must carry the scripted Game Center
    // identity.
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "signin/ios").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "uid"), "G:555");

    // Without a platform service the authorisation fails and the identity stays.
    QuvGameCenterManager::setPlatform(nullptr);
    // This second login runs with no platform service set.
    splash->onSNSLoginControlLogin(chooser, QUV_PLATFORM_GAMECENTER);
    for (int frame = 0; frame < 4; ++frame)
        tick(1.0f / 60);
    ASSERT_EQ(alerts().size(), 1u);
    // rfind with position 0 returns 0 only when the alert starts with that prefix.
    EXPECT_EQ(alerts()[0].rfind("授权失败\n", 0), 0u);
    EXPECT_EQ(data()->m_LoginData->getUid(), "G:555");
}

// The typed identity signs in as anyone, so it exists only with the debug-device setting.
TEST_F(SplashDialogsTest, TypedIdentityExistsOnlyForTheDebugDevice)
{
    SplashLoadingView* splash = loadedSplash();
    ASSERT_NE(splash, nullptr);
    // Without the debug setting there is no test button, the test menu is hidden, and the handler
    // opens no dialog.
    EXPECT_EQ(splash->getTestButton(), nullptr);
    EXPECT_FALSE(splash->getTestMenu()->isVisible());
    splash->onTestMenuItem(nullptr);
    EXPECT_EQ(shown<InputDeviceNameView>(), nullptr);

    QuvUtils::setDebugDevice(true, "debug-device");
    // Clearing the scene makes the next loadedSplash build a fresh splash that reads the new
    // setting.
    SceneManager::sharedManager()->getMainScene()->removeAllChildrenWithCleanup(true);
    splash = loadedSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getTestButton(), nullptr);
    EXPECT_TRUE(splash->getTestMenu()->isVisible());

    const struct {
        const char* typed;
        QUV_PLATFORM platform;
        const char* uid;
    } cases[] = {{"abc", QUV_PLATFORM_AD, "abc"}, {"", QUV_PLATFORM_AD, nullptr}};
    for (const auto& c : cases) {
        splash->onTestMenuItem(nullptr);
        InputDeviceNameView* dialog = shown<InputDeviceNameView>();
        ASSERT_NE(dialog, nullptr);
        tick(0.2f);  // the edit box comes when the panel has entered
        ASSERT_NE(dialog->getEditBox(), nullptr);
        // The edit box gets -258, below the chooser's -257 and -256, so it takes touches first.
        EXPECT_EQ(dialog->getEditBox()->getTouchPriority(), -258);
        dialog->getEditBox()->setText(c.typed);
        dialog->onMenuItem(dialog->getConfirmMenuItem());
        tick(0.2f);
        deliverAll();
        EXPECT_EQ(shown<InputDeviceNameView>(), nullptr);
        LoginData cached;
        // A fresh LoginData read from the cache checks what was stored, not only what is in
        // memory.
        cached.readCache();
        EXPECT_EQ(cached.getPlatform(), c.platform);
        EXPECT_EQ(cached.getUid(), c.uid ? c.uid : QuvUtils::getDebugDeviceIDString(false).second);
        EXPECT_EQ(cached.getNickname(), "");
        EXPECT_EQ(lastRequest("POST", "signin/ios").method, "POST");
    }

    // Cancelling leaves without confirming.
    const size_t before = requestsSoFar();
    splash->onTestMenuItem(nullptr);
    InputDeviceNameView* dialog = shown<InputDeviceNameView>();
    ASSERT_NE(dialog, nullptr);
    tick(0.2f);
    dialog->onMenuItem(dialog->getCancelMenuItem());
    tick(0.2f);
    deliverAll();
    // An empty list means the cancel sent no request after the count was taken.
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
}

} // namespace
