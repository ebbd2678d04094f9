#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCWeakRef.h"
#include "Flow/FlowScreens.h"
#include "Flow/MainMenuControl.h"
#include "Flow/SystemMenuControl.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

class PlayerInfoPanelControl;
class TransitionDelegate;

// The home menu between battles: background, the player's information bar, the system
// bar and a main layer whose panels work as a stack of groups. Opening a panel hides the
// groups shown so far and keeps them; closing it brings the last one back 0.4 s later.
// It dispatches the system bar and the main panel, holds back features the player's level
// has not opened, shows a won item after a campaign battle and drives the broadcast ticker.
class MainMenu : public GameMenu,
                 public cc::extension::CCBSelectorResolver,
                 public cc::extension::CCBMemberVariableAssigner,
                 public cc::extension::CCNodeLoaderListener,
                 public SystemMenuResponder,
                 public MainMenuControlResponder,
                 public HeroTeamControlResponder,
                 public ItemRewardResponder,
                 public NetworkTaskResponder {
public:
    // Tags of the panels on the main layer.
    enum PanelTag {
        kTagChapterMap = 1,
        kTagEquipTable = 3,
        kTagDailyTask = 5,
        kTagMainPanel = 6,
        kTagSettings = 7,
        kTagFriends = 8,
        kTagContest = 9,
        kTagShop = 10,
        kTagItemReward = 11,
    };
    // A panel of the stack, known while its node lives (the stack does not keep it).
    struct PanelRef {
        TransitionDelegate* panel = nullptr;
        cc::CCWeakRef<cc::CCNode> owner;
        TransitionDelegate* get() const { return owner.get() ? panel : nullptr; }
    };
    typedef std::vector<PanelRef> Group;

    static MainMenu* create();
    static const char* className() { return "MainMenu"; }
    // Registers the loaders of its panel classes, then reads "QUV_Menu_Main.ccbi"; null,
    // with a log line, when it cannot be read.
    static MainMenu* menu();

    ~MainMenu() override;

    void onEnter() override;
    void onExit() override;
    virtual void enableControl();
    virtual void disableControl();
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void onSystemMenuItem(SystemMenuControl* bar, SystemMenuItem::ItemType item) override;
    void onMainMenuControlSelectItem(MainMenuControl* panel, MainMenuControlItem::ItemType item) override;
    void onMainMenuControlDidEnter(MainMenuControl* panel) override;
    void onMainMenuControlDidExit(MainMenuControl* panel) override;
    void onItemRewardClose(ItemRewardControl* popup) override;
    void onItemRewardCheck(ItemRewardControl* popup) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    // The panel stack; positions are fractions of the main layer's size.
    void pushTransitionView(TransitionDelegate* panel, float x, float y);
    void popTransitionView();
    void cacheMainControl();
    void clearMainControl();
    void clearMainControlCache();
    void restoreMainControl();

    // Entry operations, on a fresh home menu before it is shown.
    void startWithChapterMap(int difficulty);
    void startWithChapterTable(int chapter, int difficulty);
    void startWithGGZJ();
    void startWithJWC();
    void startWithDailyTask();
    void startWithHeroTable();
    void startWithEquipTable();

    void showHomeControl();
    // The home's own group (the fight team and the main panel) is what shows, with no
    // panel pushed over it.
    bool showsHome() const;
    void showChapterMap(int difficulty);
    void showAllHeroTable();
    void showRewardInfo();
    void updateBroadcast(float dt);

    cc::CCNode* getMainLayer() const { return m_MainLayer.get(); }
    PlayerInfoPanelControl* getPlayerInfo() const { return m_PlayerInfo.get(); }
    SystemMenuControl* getSystemMenu() const { return m_SystemMenu.get(); }
    MainMenuControl* getMainMenuControl() const { return m_MainMenuControl.get(); }
    TransitionDelegate* getHeroTeamControl() const { return m_HeroTeamControl.get(); }
    const std::vector<Group>& getCurrentGroups() const { return m_CurrentGroups; }
    const std::vector<Group>& getCachedGroups() const { return m_CachedGroups; }

private:
    // The one-shot timers: their selectors are what the scheduler keeps one of.
    void restoreMainControlLater(float dt);
    void showHomeControlLater(float dt);
    // Enters the group's panels and makes it the current group on top; when that shows the
    // home, the tutorial is told.
    void enterGroup(const Group& group);
    // Adds the panel's node to the main layer at the fractions; an empty reference
    // without a node.
    PanelRef placePanel(TransitionDelegate* panel, float x, float y, int tag = -1);
    // Pushes the panel at the middle of the main layer, tagged when asked.
    void pushPanel(TransitionDelegate* panel, int tag = -1);
    void pushNamedPanel(const char* className, int tag = -1);
    // After a campaign battle: the won item, or the question about the reinforcement.
    void showWonItemOrInvite();
    void scheduleBroadcast();

    cc::CCRefPtr<cc::CCNode> m_MainmenuBackground;
    cc::CCRefPtr<cc::CCNode> m_MainLayer;
    cc::CCRefPtr<PlayerInfoPanelControl> m_PlayerInfo;
    cc::CCRefPtr<SystemMenuControl> m_SystemMenu;
    PanelRef m_HeroTeamControl;
    cc::CCWeakRef<MainMenuControl> m_MainMenuControl;
    std::vector<Group> m_CurrentGroups;
    std::vector<Group> m_CachedGroups;
};

typedef ScreenLoader<MainMenu, cc::extension::CCLayerLoader> MainMenuLoader;
