#pragma once

// Shared by the flow tests: the UI kit's offscreen world with the loopback server as the
// game server, the layouts of the flow's screens written with the layout writer over a
// sheet drawn here, and recording doubles for the screens other issues build.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/UILayouts.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "CompressFixtures.h"
#include "Data/ObjParseEngine.h"
#include "DataFixtures.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Flow/SplashLoadingView.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "UI/GuideTipControl.h"
#include "Helper/DeferredCalls.h"
#include "LoopbackHttpServer.h"
#include "Network/BattleResult.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Player/GameMessageManager.h"
#include "support/CCNotificationCenter.h"
#include "UI/AlertControl.h"
#include "UI/GameMenu.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/MenuScene.h"
#include "UI/TransitionDelegate.h"
#include "UI/UIServices.h"

namespace flowtest {

using namespace uitest;
using testsupport::HttpReply;

// The path the server sees for an API path.
inline std::string api(const std::string& path) { return "//1/" + path; }

// A refusal's body: the status, and the sub-error's code and text.
inline std::string error(int status, int code, const char* text)
{
    return "{\"error\": {\"code\": " + std::to_string(status) + ", \"desc\": \"no\", \"sub_error\": {\"code\": " +
           std::to_string(code) + ", \"desc\": \"" + text + "\"}}}";
}

// A stand-in panel of another issue's screens: it records its entries and exits.
class TestPanel : public cc::CCNode, public TransitionDelegate {
public:
    static TestPanel* create(const std::string& name, std::vector<std::string>* log)
    {
        TestPanel* panel = new TestPanel();
        panel->init();
        panel->autorelease();
        panel->m_Name = name;
        panel->m_Log = log;
        return panel;
    }
    void enterWithAnimation() override
    {
        setVisible(true);
        m_Log->push_back("enter " + m_Name);
    }
    void exitWithAnimation(bool remove) override
    {
        setVisible(false);
        m_Log->push_back("exit " + m_Name);
        if (remove)
            removeFromParentAndCleanup(true);
    }
    cc::CCNode* getOwner() override { return this; }
    const std::string& name() const { return m_Name; }

private:
    std::string m_Name;
    std::vector<std::string>* m_Log = nullptr;
};

// A result menu of another issue.
class TestMenu : public GameMenu {
public:
    static TestMenu* create(const std::string& name)
    {
        TestMenu* menu = new TestMenu();
        menu->init();
        menu->autorelease();
        menu->m_Name = name;
        return menu;
    }
    std::string m_Name;
};

// The sheet of the flow's screens: the UI kit's test frames and the flow's own.
inline std::vector<FrameArt> flowFrames()
{
    std::vector<FrameArt> frames = layoutFrames();
    const std::vector<FrameArt> own = {{"QUV_UI_Login_Hint.png", 40, 20, kGreen}, {"QUV_UI_Login.png", 40, 20, kBlue},
                                       {"QUV_UI_GuangBan.png", 8, 8, kWhite},     {"QUV_UI_Power_Bar.png", 100, 10, kGreen},
                                       {"QUV_UI_Prestige_Bar.png", 100, 10, kBlue}, {"QUV_UI_Main_Button_Selected.png", 40, 40, kRed}};
    frames.insert(frames.end(), own.begin(), own.end());
    return frames;
}

inline lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

// The splash: labels, the halo, the particles' holder, the three menus and the start item.
inline lw::Node splashLayout()
{
    return sized(lw::Node("SplashLoadingView"), 640, 960)
        .with(lw::point("anchorPoint", 0.5f, 0.5f))
        .withChild(label("m_LoadingLabel", 320, 300))
        .withChild(label("m_VersionLabel", 600, 20))
        .withChild(sprite("circle.png", 320, 700).member(lw::kDocumentRoot, "m_GuangHuan"))
        .withChild(at(lw::Node("CCNode"), 320, 800).member(lw::kDocumentRoot, "m_EmitterNode"))
        .withChild(sized(at(lw::Node("CCMenu"), 220, 160), 200, 80).member(lw::kDocumentRoot, "m_LoginMenu"))
        .withChild(sized(at(lw::Node("CCMenu"), 500, 60), 80, 40).member(lw::kDocumentRoot, "m_AccountMenu"))
        .withChild(sized(at(lw::Node("CCMenu"), 40, 60), 80, 40).member(lw::kDocumentRoot, "m_TestMenu"))
        .withChild(sprite("body.png", 320, 200).member(lw::kDocumentRoot, "m_StartBackground"))
        .withChild(menu().withChild(menuItem("CCMenuItemImage", "m_StartMenuItem", "onLoginMenuItem:", 320, 200)));
}

// The new-player menu: the three hero items (model ids 11, 12, 13), the name's place, the
// random-name and start items.
inline lw::Node startMenuLayout(int strategist = 11, int warrior = 12, int archer = 13)
{
    auto hero = [](const char* member, int tag, float x) {
        return menuItem("CCMenuItemImage", member, "onMenuItem:", x, 600).with(lw::integer("tag", tag));
    };
    return lw::Node("StartMenu")
        .withChild(label("m_DescriptionLabel", 320, 500))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_NPCMenu")
                       .withChild(hero("m_MoushiMenuItem", strategist, 120))
                       .withChild(hero("m_ZhanshiMenuItem", warrior, 320))
                       .withChild(hero("m_GongshouMenuItem", archer, 520)))
        .withChild(sized(at(lw::Node("CCNode"), 220, 380), 200, 40).member(lw::kDocumentRoot, "m_NamePlaceholder"))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onRandomName:", 500, 400))
                       .withChild(menuItem("CCMenuItemImage", "m_StartMenuItem", "onStart:", 320, 200)));
}

// A dialog: its background menu over the screen, the panel and its items.
inline lw::Node dialogLayout(const char* className, const char* itemsMenu, std::vector<lw::Node> items)
{
    lw::Node controls = menu().member(lw::kDocumentRoot, itemsMenu);
    for (lw::Node& item : items)
        controls.withChild(item);
    return lw::Node(className)
        .withChild(sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BackgroundMenu"))
        .withChild(sized(sprite("body.png", 320, 480), 200, 200).member(lw::kDocumentRoot, "m_MainSprite"))
        .withChild(controls);
}

inline lw::Node snsLoginLayout()
{
    auto platform = [](int tag, float x) {
        return menuItem("CCMenuItemImage", nullptr, "onLoginItem:", x, 480).with(lw::integer("tag", tag));
    };
    return dialogLayout("SNSLoginControl", "m_SNSMenu",
                        {platform(2, 220), platform(3, 320), platform(7, 420),
                         menuItem("CCMenuItemImage", "m_CloseMenuItem", "onClose:", 400, 560)});
}

inline lw::Node inputDeviceNameLayout()
{
    return dialogLayout("InputDeviceNameView", "m_ControlMenu",
                        {menuItem("CCMenuItemImage", "m_ConfirmMenuItem", "onMenuItem:", 250, 420),
                         menuItem("CCMenuItemImage", "m_CancelMenuItem", "onMenuItem:", 390, 420),
                         menuItem("CCMenuItemImage", "m_CloseMenuItem", "onMenuItem:", 400, 560)})
        .withChild(sized(at(lw::Node("CCNode"), 240, 470), 160, 30).member(lw::kDocumentRoot, "m_EditBoxPlaceholder"));
}

// The home menu: its main layer and the two bars, each the root of its own file.
inline lw::Node homeMenuLayout()
{
    return lw::Node("MainMenu")
        .withChild(sprite("body.png", 320, 480).member(lw::kDocumentRoot, "m_MainmenuBackground"))
        .withChild(sized(at(lw::Node("CCNode"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_MainLayer"))
        .withChild(at(lw::Node("CCBFile"), 0, 880)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_PlayerInfo.ccbi"))
                       .member(lw::kDocumentRoot, "m_PlayerInfo"))
        .withChild(at(lw::Node("CCBFile"), 0, 0)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_SystemMenu.ccbi"))
                       .member(lw::kDocumentRoot, "m_SystemMenu"));
}

// The eight system buttons along the bottom, 80 points apart, tagged 1 to 8.
inline lw::Node systemMenuLayout()
{
    lw::Node buttons = menu().member(lw::kDocumentRoot, "m_PanelMenu");
    for (int item = 1; item <= 8; ++item)
        buttons.withChild(menuItem("MenuItemButton", nullptr, "onSystemPanelItem:", 40 + 80 * (item - 1), 40)
                              .with(lw::integer("tag", item)));
    return lw::Node("SystemMenuControl").withChild(buttons);
}

inline lw::Node playerInfoLayout()
{
    return lw::Node("PlayerInfoPanelControl")
        .withChild(label("m_PlayerNameLabel", 60, 40))
        .withChild(label("m_LevelLabel", 20, 40))
        .withChild(label("m_GoldAmountLabel", 200, 40))
        .withChild(label("m_DollarAmountLabel", 300, 40))
        .withChild(label("m_PowerValueLabel", 400, 40))
        .withChild(label("m_WeiwangLabel", 500, 40))
        .withChild(at(lw::Node("CCNode"), 400, 20).member(lw::kDocumentRoot, "m_HealthBar"))
        .withChild(at(lw::Node("CCNode"), 500, 20).member(lw::kDocumentRoot, "m_WeiwangBar"))
        .withChild(sized(at(lw::Node("CCNode"), 100, 0), 300, 20)
                       .member(lw::kDocumentRoot, "m_BroadcastBackground")
                       .withChild(label("m_BroadcastLabel", 0, 0)));
}

// The main panel: the seven buttons in a row, in item order.
inline lw::Node mainPanelLayout()
{
    const char* members[] = {"m_HeroMenuItem",   "m_RewardMenuItem",  "m_EquipMenuItem", "m_ArrangeTeamMenuItem",
                             "m_MessageMenuItem", "m_FriendMenuItem", "m_JXLMenuItem"};
    lw::Node buttons = menu().member(lw::kDocumentRoot, "m_Menu");
    for (int item = 0; item < 7; ++item)
        buttons.withChild(menuItem("CCMenuItemImage", members[item], "onMenuItem:", -240 + 80 * item, 0));
    return lw::Node("MainMenuControl").withChild(buttons);
}

// The settings panel: a frame four rows of 73 points high.
inline lw::Node settingsLayout()
{
    return lw::Node("SettingsControl")
        .withChild(sized(at(lw::Node("CCNode"), -250, -146), 500, 292).member(lw::kDocumentRoot, "m_TableContainer"));
}

inline void writeFlowLayouts(const testsupport::TempFolders& folders)
{
    writeOverlayLayouts(folders);
    writeSheet(folders, "ui.plist", flowFrames());
    folders.writeResource("QUV_UI_SplashLoadingView.ccbi", layout(splashLayout()));
    folders.writeResource("QUV_Menu_Start.ccbi", layout(startMenuLayout()));
    folders.writeResource("QUV_UIControl_SNSLogin.ccbi", layout(snsLoginLayout()));
    folders.writeResource("QUV_UI_InputDeviceNameView.ccbi", layout(inputDeviceNameLayout()));
    folders.writeResource("QUV_Menu_Main.ccbi", layout(homeMenuLayout()));
    folders.writeResource("QUV_UIControl_SystemMenu.ccbi", layout(systemMenuLayout()));
    folders.writeResource("QUV_UIControl_PlayerInfo.ccbi", layout(playerInfoLayout()));
    folders.writeResource("QUV_UIControl_MainMenu.ccbi", layout(mainPanelLayout()));
    folders.writeResource("QUV_UIControl_Settings.ccbi", layout(settingsLayout()));
    folders.writeResource("QUV_Menu_Loading.ccbi", layout(sized(lw::Node("LoadingMenu"), 640, 960)));
    folders.writeResource("QUV_UIControl_Badge.ccbi", layout(lw::Node("BadgeControl").withChild(label("m_BadgeLabel", 0, 0))));
    folders.writeResource("QUV_Sprite_SettingItem.ccbi",
                          layout(sprite("body.png", 0, 0)
                                     .withChild(sprite("circle.png", 150, 20).with(lw::integer("tag", 1)))
                                     .withChild(sprite("clickme.png", 150, 20).with(lw::integer("tag", 2)))));
    const char* buttons[] = {"Home", "Fight", "Friend", "Shop", "Manual", "Setting", "Contest", "DailyTask"};
    for (int item = 1; item <= 8; ++item)
        folders.writeResource(std::string("QUV_Sprite_SystemButton_") + buttons[item - 1] + ".ccbi",
                              layout(sprite("button.png", 0, 0).with(lw::integer("tag", item))));
}

// Hero models 11 to 13 (the starting heroes) and 100, a player level table whose level 3
// needs 90 prestige, and the sheet and layouts.
inline void writeFlowResources(const testsupport::TempFolders& folders)
{
    using namespace datafixtures;
    std::vector<NpcBaseRecord> heroes(4);
    const uint32_t models[] = {11, 12, 13, 100};
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i].id = models[i];
        heroes[i].name = "Hero " + std::to_string(models[i]);
        heroes[i].quality = 2;
        heroes[i].dataModel = 1;
    }
    folders.writeResource("NpcBase.obj", objTable(recordBytes(heroes), NpcBase::kSize));
    folders.writeResource("DataModel.obj", objTable({dataModelRecord(1, 100, 20, 10)}, DataModel::kSize));
    folders.writeResource("PlayerLevelup.obj",
                          objTable({playerLevelUpRecord(1, 30), playerLevelUpRecord(3, 90)}, PlayerLevelUp::kSize));
    writeFlowLayouts(folders);
}

// The flow over a fresh game world, with the loopback server as the game server. Frames
// are explicit ticks; replies are delivered by ticking until the transport has none left.
class FlowTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        writeResources();
        freshFlow();
        // As the game starts it: the flow hears the end of every task.
        flow();
        strCookieFilename = m_Folders->data() + "cookieFile.txt";
        QuvHttpClient::setTimeouts(30000, 60000);
        freshServer();
        UIServices::install();
    }

    void TearDown() override
    {
        NetworkManager::sharedManager()->removeAllTask();
        QuvHttpClient::destroyInstance();
        DeferredCalls::purgeSharedDeferredCalls();
        freshFlow();
        server.reset();
        QuvAPIHelper::setBaseURL("");
        strCookieFilename.clear();
        UITest::TearDown();
    }

    // The files the flow reads; a suite playing on another resource set writes that instead.
    virtual void writeResources() { writeFlowResources(*m_Folders); }

    static void freshFlow()
    {
        GameLogicHandler::purgeSharedHandler();
        NetworkManager::setErrorHandler(nullptr);
        FlowScreens::reset();
        GameMessageManager::purgeSharedManager();
        TeamManager::resetSharedManager();
    }

    // A new server with no scripts (a script's replies queue up behind earlier ones).
    void freshServer()
    {
        server.reset(new testsupport::LoopbackHttpServer());
        QuvAPIHelper::setBaseURL(server->baseUrl());
    }

    static GameLogicHandler* flow() { return GameLogicHandler::sharedHandler(); }
    // The splash shown, the main scene run and the preloading run to the end.
    SplashLoadingView* splashLoaded()
    {
        flow()->startSplashLoadingView();
        m_SceneRunning = true;
        director->drawScene();
        for (int frame = 0; frame < 40; ++frame)
            tick(1.0f / 60);
        return shown<SplashLoadingView>();
    }
    // The tables the preloading would load.
    static void loadTables()
    {
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        tables->loadNpcBase("NpcBase.obj");
        tables->loadDataModel("DataModel.obj");
        tables->loadPlayerLevelUp("PlayerLevelup.obj");
    }
    // An equipment table of one sword, model 501.
    void loadEquipTable()
    {
        datafixtures::EquipBaseRecord sword;
        sword.id = 501;
        sword.name = "Longsword";
        m_Folders->writeResource("EquipBase.obj", datafixtures::objTable({sword.bytes()}, EquipBase::kSize));
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj"));
    }
    // The requests every home menu makes (broadcast and counters), answered empty.
    void answerHomeRequests()
    {
        reply("GET", "system/broadcast", HttpReply::json(200, R"({"broadcast": [], "interval": 0})"));
        for (const char* counter : {"messages/count", "awards/count", "friends/receive_powers/count", "groups/count"})
            reply("GET", counter, HttpReply::json(200, R"({"count": 0})"));
    }
    // The home menu, entered.
    MainMenu* openHome()
    {
        flow()->startHomeMenu();
        tick(0.35f);
        return currentMenu<MainMenu>();
    }
    // Lets a pushed panel enter and its drop-down end.
    void settle() { tick(0.4f + 0.35f + 2.0f / 60); }

    // The panel of the class shown on the home menu's main layer, or null.
    template <class T>
    static T* panelOnHome()
    {
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        cc::CCArray* children = home ? home->getMainLayer()->getChildren() : nullptr;
        T* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* node = dynamic_cast<T*>(children->objectAtIndex(i)))
                found = node;
        return found;
    }
    // The node of the class among the main scene's children, or null.
    template <class T>
    static T* shown()
    {
        cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* node = dynamic_cast<T*>(children->objectAtIndex(i)))
                return node;
        return nullptr;
    }
    // The menu layer's current menu as the class, or null.
    template <class T>
    static T* currentMenu()
    {
        return dynamic_cast<T*>(SceneManager::sharedManager()->getMenuScene()->getCurrentMenu());
    }
    // The text of the hint on screen, or empty.
    static std::string hint()
    {
        HintControl* shownHint = HintControl::getSharedHint();
        return shownHint && shownHint->getHintLabel() ? shownHint->getHintLabel()->getString() : "";
    }
    // The texts of the alerts over the running scene, oldest first.
    static std::vector<std::string> alerts()
    {
        std::vector<std::string> texts;
        cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
        cc::CCArray* children = scene ? scene->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (AlertControl* alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
                texts.push_back(alert->getAlertLabel()->getString());
        return texts;
    }
    // Takes the alerts off the running scene unanswered.
    static void dismissAlerts()
    {
        cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
        std::vector<cc::CCRefPtr<AlertControl>> showing;
        cc::CCArray* children = scene ? scene->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (AlertControl* alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
                showing.emplace_back(alert);
        for (const cc::CCRefPtr<AlertControl>& alert : showing)
            alert->removeFromParent();
    }
    static GameDataManager* data() { return GameDataManager::sharedManager(); }

    // The responder hears, for a request of the task type, what the transport tells of a
    // 200 whose body is not JSON: failed, with that status and no JSON.
    static void answerUnreadable(NetworkTaskResponder* responder, int type, QuvMessageType asked)
    {
        NetworkTask* task = NetworkManager::sharedManager()->createTask(type, nullptr, responder, false);
        NetworkErrorInfo status;
        status.status = 200;
        NetworkTaskResult result;
        result.setErrorInfo(false, status);
        task->QuvCallbackAsked(asked);
        task->taskFinished(&result);  // deletes the task
    }

    // Frames until every request sent has been answered and what the answers started has
    // run (a task that ends at once does so on the next frame); waits for the transport
    // between frames, never on a clock.
    void deliverAll()
    {
        QuvHttpClient* client = QuvHttpClient::getInstance();
        for (int frames = 0; frames < 1000; ++frames) {
            if (client->getPendingCount() > 0) {
                client->waitForFinishedResponses(1);
                tick(1.0f / 60);
                continue;
            }
            tick(1.0f / 60);
            tick(1.0f / 60);
            if (client->getPendingCount() == 0)
                return;
        }
        ADD_FAILURE() << "requests still pending";
    }

    // Frames, with the answers ahead of it, until a request of the method and path has
    // reached the server (the times given, counting those before); its own answer is not
    // taken yet (a frame would take it).
    void deliverUntilSent(const std::string& method, const std::string& path, long times = 1)
    {
        QuvHttpClient* client = QuvHttpClient::getInstance();
        const std::string wanted = method + " " + path;
        const auto arrived = [&] {
            const std::vector<std::string> all = sent();
            return std::count(all.begin(), all.end(), wanted) >= times;
        };
        for (int frames = 0; frames < 1000; ++frames) {
            if (arrived())
                return;
            if (client->getPendingCount() > 0) {
                client->waitForFinishedResponses(1);
                if (arrived())
                    return;
            }
            tick(1.0f / 60);
        }
        ADD_FAILURE() << wanted << " never sent";
    }

    // The lists shown asked again as often, before any answer, as the flow's notice that
    // the server state was fetched again asks them.
    static void askShownListsAgain(int times)
    {
        for (int ask = 0; ask < times; ++ask)
            cc::CCNotificationCenter::sharedNotificationCenter()->postNotification(GameLogicHandler::kServerStateRefetched);
    }
    // A campaign finish whose answer is lost: the record and the stage records stale.
    void loseACampaignFinish()
    {
        reply("DELETE", "anabasis/9", HttpReply::closeWithoutAnswer());
        NetworkManager::sharedManager()->finishAnabasis(nullptr, 0, 9, BattleResult());
        deliverAll();
    }
    // The order in which what a lost campaign finish left stale is read: the record met
    // by the gateway first waits for the server's next answer, after the stage records.
    struct StaleReadOrder {
        const char* what;
        HttpReply firstRecord;
        int answersNeeded;  // of the server, to other requests, until both are read
        // Times the state fetched again is told: once for the fetches that settle together,
        // and again for a kind settled on a later answer.
        int notices;
    };
    static std::vector<StaleReadOrder> staleReadOrders()
    {
        return {{"both read on one answer", HttpReply::json(200, R"({"golds": 100})"), 1, 1},
                {"the record met by the gateway, read on the next answer", HttpReply::empty(503), 2, 2}};
    }
    // The fetches of the record and the stage records answered in that order, the server
    // answering other requests as often as it takes.
    void readStaleStateIn(const StaleReadOrder& order, const std::function<void()>& beforeEachAnswer = {})
    {
        reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
        reply("GET", "players", order.firstRecord);
        reply("GET", "players", HttpReply::json(200, R"({"golds": 100})"));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        for (int answer = 0; answer < order.answersNeeded; ++answer) {
            if (beforeEachAnswer)
                beforeEachAnswer();
            flow()->loadServerGonggao(false);
            deliverAll();
            dismissAlerts();
        }
    }

    static GuideModel* model() { return GuideModel::sharedModel(); }
    static GuideHandler* guide() { return flow()->getGuideHandler(); }
    // The text of the tutorial's tip on screen, or empty.
    static std::string tipText()
    {
        GuideTipControl* tip = guide()->getTip();
        return tip && tip->getGuideLabel() ? tip->getGuideLabel()->getString() : "";
    }
    // Confirms the tip on screen and lets the upload's answer continue the tutorial.
    void confirmTip()
    {
        GuideTipControl* tip = guide()->getTip();
        ASSERT_NE(tip, nullptr) << "no tip at step " << model()->m_Step;
        tip->onMenuItem(nullptr);
        deliverAll();
    }
    // The step and finished flag of the player's last tutorial upload ({-1, false} when none).
    std::pair<int, bool> lastUpload() const
    {
        Json::Value body;
        if (!QuvJson::parse(lastRequest("PUT", "accounts/77/guide").body, body))
            return {-1, false};
        return {QuvJson::intOf(body, "step"), QuvJson::boolOf(body, "finish")};
    }

    // Counting what an action sent. A request the game has made reaches the server on the
    // transport's thread, maybe only after the test has gone on (the home's counters on a
    // loaded machine): a count taken before it arrives puts it with whatever comes next.
    // These first wait for every request made so far to be answered (not delivered: no frame
    // runs), so each is counted where it was made. Not for a test holding a reply.
    size_t requestsSoFar()
    {
        QuvHttpClient::getInstance()->waitForFinishedResponses(SIZE_MAX);
        return server->requestCount();
    }
    // The requests made since the mark (a requestsSoFar()), as sent() names them.
    std::vector<std::string> sentSince(size_t mark)
    {
        requestsSoFar();
        const std::vector<std::string> all = sent();
        return std::vector<std::string>(all.begin() + std::min(mark, all.size()), all.end());
    }

    // The method and path (without the API prefix) of every request, in order.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> out;
        for (const testsupport::RecordedRequest& request : server->requests())
            out.push_back(request.method + " " + request.path.substr(api("").size()));
        return out;
    }
    testsupport::RecordedRequest lastRequest(const std::string& method, const std::string& path) const
    {
        testsupport::RecordedRequest found;
        for (const testsupport::RecordedRequest& request : server->requests())
            if (request.method == method && request.path == api(path))
                found = request;
        return found;
    }

    void reply(const std::string& method, const std::string& path, HttpReply answer)
    {
        server->on(method, api(path), std::move(answer));
    }

    // Records every stand-in screen opened, in `opened`.
    void recordScreens()
    {
        FlowScreens& screens = FlowScreens::shared();
        for (const char* name : {"EquipAssetsTableControl", "DailyTaskControl", "ContestStartControl",
                                 "GGZJSummaryControl", "GGZJStartControl", "JXLEntranceControl", "FriendTableControl",
                                 "ShopControl", "RewardTableControl", "MessageTableControl", "HeroCardInfoControl"})
            screens.panels[name] = [this, name] { return panel(name); };
        screens.heroTeamPanel = [this](HeroTeamControlResponder*) { return panel("HeroTeamControl"); };
        screens.heroTablePanel = [this] { return panel("NPCAssetsTableControl"); };
        screens.chapterMapPanel = [this](int difficulty) {
            return panel("ChapterMapControl " + std::to_string(difficulty));
        };
        screens.showChapterStageTable = [this](cc::CCNode*, int chapter, int difficulty) {
            opened.push_back("stage table " + std::to_string(chapter) + "/" + std::to_string(difficulty));
        };
        screens.showAnnouncements = [this](const GonggaoControlModel& model) {
            std::string text = "announcements";
            for (const auto& entry : model.entries)
                text += " [" + entry.first + ": " + entry.second + "]";
            opened.push_back(text);
        };
        screens.showNotice = [this](const std::string& text, GonggaoControlResponder* responder, int tag) {
            opened.push_back("notice " + std::to_string(tag) + " " + text);
            noticeResponder = responder;
            return cc::CCNode::create();
        };
        screens.showPlayerUpgradeReward = [this](int ingots, int level) {
            opened.push_back("level up " + std::to_string(ingots) + " " + std::to_string(level));
        };
        screens.showGiftCodeScreen = [this] { opened.push_back("gift codes"); };
        screens.presentRecruitedHero = [this](int model) { opened.push_back("recruit " + std::to_string(model)); };
        screens.showSummonEffect = [this](const std::vector<int>& models) {
            std::string text = "summon";
            for (int model : models)
                text += " " + std::to_string(model);
            opened.push_back(text);
        };
        screens.itemRewardPopup = [this](ItemRewardResponder* responder, Reward*) {
            opened.push_back("won item");
            itemRewardResponder = responder;
            return cc::CCNode::create();
        };
    }

    TestPanel* panel(const std::string& name)
    {
        opened.push_back(name);
        return TestPanel::create(name, &panelLog);
    }

    std::unique_ptr<testsupport::LoopbackHttpServer> server;
    std::vector<std::string> opened;
    std::vector<std::string> panelLog;
    GonggaoControlResponder* noticeResponder = nullptr;
    ItemRewardResponder* itemRewardResponder = nullptr;
};

} // namespace flowtest
