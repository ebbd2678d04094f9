#pragma once

#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Data/HumanPlayer.h"
#include "Flow/GuideFocusObject.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/ServerList.h"
#include "Screens/Social/FriendHelpCell.h"
#include "UI/ScreenLoader.h"
#include "UI/TableViewPro.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItemImage;
}

namespace Json {
class Value;
}

// The panel before a campaign battle: friends and other players the server recommends,
// each lending a hero. Taking one of them, or skipping, starts the stage at once; the
// choice is kept by the team manager for the battle and the invitation after it.
class FriendHelpTableControl : public cc::CCNode,
                               public GuideFocusObject,
                               public cc::extension::CCBSelectorResolver,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener,
                               public cc::extension::CCTableViewDataSource,
                               public cc::extension::CCTableViewDelegate,
                               public AlertControlResponder,
                               public FriendHelpCellResponder,
                               public NetworkTaskResponder,
                               public TransitionDelegate {
public:
    // The tutorial points at the first row's help button, or at skip without rows.
    enum { kGuideReinforcement = 6 };

    static FriendHelpTableControl* create();
    static const char* className() { return "FriendHelpTableControl"; }
    // "QUV_UIControl_FriendHelpTable.ccbi"; null, with a log line, when it cannot be read.
    static FriendHelpTableControl* control();

    ~FriendHelpTableControl() override;

    void setTagetStage(int chapter, int stage, int difficulty);

    void onEnter() override;
    // Leaving the picker without starting the stage drops what was loaded for it.
    void onExit() override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void onFriendHelpCellSelectHelp(FriendHelpCell* cell) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    void onSkipMenuItem(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    const std::vector<HumanPlayer>& getPlayers() const { return m_Players; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    // The words shown over the list while no player lends a hero.
    cc::CCLabelTTF* getEmptyNotice() const { return m_EmptyNotice; }
    cc::CCMenuItemImage* getSkipMenuItem() const { return m_SkipMenuItem.get(); }
    const ServerList& getList() const { return m_List; }
    cc::CCMenuItemImage* getReturnMenuItem() const { return m_ReturnMenuItem; }
    int getTargetChapter() const { return m_TargetChapter; }
    int getTargetStage() const { return m_TargetStage; }
    int getTargetDifficulty() const { return m_TargetDifficulty; }
    // The rows of a list reply: its friends, then its other players; false, changing
    // nothing, for a reply that cannot be read.
    bool fillPlayers(const Json::Value& reply);

private:
    // Starts the stage after the choice, reporting the tutorial location of the node.
    void startTargetStage(cc::CCNode* guideNode);
    void askPlayers();

    int m_TargetChapter = 0;
    int m_TargetStage = 0;
    int m_TargetDifficulty = 0;
    cc::CCRefPtr<cc::CCNode> m_TablePlaceholder;
    cc::CCRefPtr<cc::CCMenuItemImage> m_SkipMenuItem;
    cc::CCRefPtr<TableViewPro> m_TableView;
    cc::CCLabelTTF* m_EmptyNotice = nullptr;  // a child of the placeholder
    std::vector<HumanPlayer> m_Players;
    cc::CCMenuItemImage* m_ReturnMenuItem = nullptr;
    ServerList m_List{[this] { askPlayers(); }};
};

typedef ScreenLoader<FriendHelpTableControl, cc::extension::CCNodeLoader> FriendHelpTableControlLoader;
