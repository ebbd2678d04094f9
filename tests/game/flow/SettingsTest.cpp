// The settings panel: its list, its switches stored locally and on the server, and its
// other items.
#include "FlowTestSupport.h"
#include "Flow/SettingsControl.h"
#include "Flow/SplashLoadingView.h"
#include "Helper/QuvJson.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/ScrollViewPro.h"

using namespace cc;
using namespace flowtest;

namespace {

// Fixture for the settings panel. Each test queues server replies with reply() before opening the
// panel, because openPanel delivers the panel's first request straight away.
class SettingsTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, then the main scene starts so that openPanel has a scene to
        // add the panel to. Screens are recorded so the items' screens show up in opened.
        FlowTest::SetUp();
        runMainScene();
        recordScreens();
    }

    // Returns a reference to the live config, so writes made before openPanel set the switches the
    // panel starts from.
    static SystemConfig& local() { return data()->m_GameConfig->m_SystemConfig; }

    // The panel opened in the running scene, its first request answered.
    SettingsControl* openPanel()
    {
        // This can return null, so every test asserts on the result before using it.
        SettingsControl* panel = SettingsControl::control();
        if (!panel)
            return nullptr;
        panel->setPosition(CCPoint(320, 480));
        SceneManager::sharedManager()->getMainScene()->addChild(panel);
        // Answers the settings GET queued by the test. Without this the switches would still show
        // the local values.
        deliverAll();
        return panel;
    }

    // The keys of the last settings upload.
    std::vector<std::string> uploaded() const
    {
        Json::Value body;
        // Returns no keys when no PUT was recorded or its body is not a JSON object. Object
        // members come back in key order, so both switches read as {"music", "sound"}.
        if (!QuvJson::parse(lastRequest("PUT", "user/settings").body, body) || !body.isObject())
            return {};
        return body.getMemberNames();
    }
};

TEST_F(SettingsTest, ListOpensWithItsFirstFourRowsInTheFrame)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    // Sound is off locally while the server says on, so the panel has a server copy to reconcile.
    local().m_GameSoundEffectEnable = false;
    SettingsControl* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    CCMenu* items = panel->getItemMenu();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getTouchPriority(), 1);
    // Expected tags row by row from the top; tag 4 sits last.
    const int order[] = {1, 2, 3, 5, 6, 4};
    ASSERT_EQ(items->getChildrenCount(), 6u);
    for (int row = 0; row < 6; ++row) {
        CCNode* item = static_cast<CCNode*>(items->getChildren()->objectAtIndex(row));
        EXPECT_EQ(item->getTag(), order[row]);
        // Rows are 73 apart with the last at 0, so row 0 sits at 73 * 5 = 365.
        EXPECT_FLOAT_EQ(item->getPositionY(), 73.0f * (5 - row));
    }
    // -146 is two rows of 73, which leaves four of the six rows inside the frame.
    EXPECT_TRUE(panel->getScrollView()->getContentOffset().equals(CCPoint(0, -146)));
    EXPECT_TRUE(panel->itemWithTag(SettingsControl::kMusic)->isSelected());
}

// The server's copy wins where it differs; without one, the local switches go up.
TEST_F(SettingsTest, ServerCopyIsAdoptedOrTheLocalOneUploaded)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": false, "sound": true})"));
    // Music is playing, so adopting the server's false must switch it off locally.
    SceneManager::sharedManager()->playBackgroundMusic(10, true);
    SettingsControl* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(local().m_BackgroundMusicEnable);
    EXPECT_TRUE(local().m_GameSoundEffectEnable);
    EXPECT_FALSE(panel->itemWithTag(SettingsControl::kMusic)->isSelected());
    EXPECT_TRUE(panel->itemWithTag(SettingsControl::kSound)->isSelected());
    EXPECT_TRUE(logged("设置页面获取成功"));
    // An empty method means no PUT was ever recorded.
    EXPECT_EQ(lastRequest("PUT", "user/settings").method, "");  // nothing uploaded

    freshServer();
    // A 404 means there is no server copy, so both local switches are uploaded.
    reply("GET", "user/settings", HttpReply::json(404, "{}"));
    reply("PUT", "user/settings", HttpReply::empty(204));
    openPanel();
    EXPECT_EQ(uploaded(), std::vector<std::string>({"music", "sound"}));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(SettingsTest, SwitchActsAtOnceAndUploadsOnlyItself)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    reply("PUT", "user/settings", HttpReply::empty(204));
    // Replies to the same path are used in queue order: the music toggle gets the 204 and the
    // sound toggle gets the 500.
    reply("PUT", "user/settings", HttpReply::json(500, R"({"error": {"code": 5, "desc": "x"}})"));
    SceneManager::sharedManager()->playBackgroundMusic(10, true);
    SettingsControl* panel = openPanel();
    ASSERT_NE(panel, nullptr);

    panel->onSettingItem(panel->itemWithTag(SettingsControl::kMusic));
    deliverAll();
    EXPECT_FALSE(local().m_BackgroundMusicEnable);
    EXPECT_EQ(local().m_BackgroundMusicID, 10);  // kept for switching back on
    EXPECT_FALSE(panel->itemWithTag(SettingsControl::kMusic)->isSelected());
    EXPECT_EQ(uploaded(), std::vector<std::string>({"music"}));

    // A failed upload keeps the new local switch and says so.
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kSound));
    deliverAll();
    EXPECT_FALSE(local().m_GameSoundEffectEnable);
    EXPECT_EQ(uploaded(), std::vector<std::string>({"sound"}));
    ASSERT_EQ(alerts().size(), 1u);
    // The alert joins the failure words and the network error code with a newline.
    EXPECT_EQ(alerts()[0], "设置页面更新失败\nNetworkError(500)");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A drag that starts on a switch scrolls the list and leaves the switch as it was.
TEST_F(SettingsTest, DragStartingOnASwitchDoesNotToggleIt)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    SettingsControl* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    CCMenuItemImage* music = panel->itemWithTag(SettingsControl::kMusic);
    // A point inside the music item in world space, so the touch lands on the switch.
    const CCPoint on = music->convertToWorldSpace(CCPoint(10, 10));
    CCRefPtr<CCTouch> touch = touchDown(on.x, on.y);
    // Six moves of 10 each drag the touch 60 points upward, which counts as a scroll rather than a
    // tap.
    for (int step = 1; step <= 6; ++step)
        touchMove(touch.get(), on.x, on.y + 10 * step);
    touchUp(touch.get());
    deliverAll();
    EXPECT_TRUE(local().m_BackgroundMusicEnable);
    EXPECT_TRUE(music->isSelected());
    EXPECT_EQ(lastRequest("PUT", "user/settings").method, "");

    // A tap toggles.
    const CCPoint still = music->convertToWorldSpace(CCPoint(10, 10));
    tap(still.x, still.y);
    EXPECT_FALSE(local().m_BackgroundMusicEnable);
}

TEST_F(SettingsTest, OtherItemsOpenTheirScreensOrLeave)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    // An empty list, so asking from the settings yields the no-announcements hint.
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    SettingsControl* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Binding is closed, so the only effect is the hint.
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kBindAccount));
    EXPECT_EQ(hint(), "绑定功能暂未开放");
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kGiftCode));
    EXPECT_EQ(opened, std::vector<std::string>({"gift codes"}));
    // Announcements asked from here say when there are none.
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kAnnouncements));
    deliverAll();
    EXPECT_EQ(hint(), "没有系统公告");
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kBackToLogin));
    // Going back to login puts the splash on screen.
    EXPECT_NE(shown<SplashLoadingView>(), nullptr);
    // Every request is answered by now, so no busy indicator is left behind.
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
