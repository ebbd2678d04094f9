/*
 * Declares the friends panel, a layout-built node that serves as the data source and delegate of
 * its own table view and answers callbacks from friend cells, the detail popup, the search panel,
 * network tasks, alerts and screen transitions. The table shows m_Rows, one FriendInfoCellModel
 * per row, with m_RowsRead telling an unread list apart from an empty one. m_List is built with a
 * callback that runs loadFriends on this control. The getters expose the layout nodes and the rows
 * without copying them.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/ServerList.h"
#include "Screens/Social/FriendDetailInfoControl.h"
#include "Screens/Social/FriendInfoCell.h"
#include "Screens/Social/SearchFriendControl.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
// Only pointers to these types are held, so forward declarations are enough here.
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

// The friends panel of the home menu: the friend list with the day's stamina gifts, and
// the add-friend tab holding the friend search.
class FriendTableControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public cc::extension::CCTableViewDataSource,
                           public cc::extension::CCTableViewDelegate,
                           public AlertControlResponder,
                           public FriendDetailInfoControlResponder,
                           public FriendInfoCellResponder,
                           public NetworkTaskResponder,
                           public SearchFriendResponder,
                           public TransitionDelegate {
public:
    static FriendTableControl* create();
    static const char* className() { return "FriendTableControl"; }
    // "QUV_UIControl_FriendTable.ccbi"; null, with a log line, when it cannot be read.
    static FriendTableControl* control();

    ~FriendTableControl() override;

    // isFriend and isFriendUID answer membership questions by nickname and by uid; the nickname is
    // taken by value.
    bool isFriend(std::string nickname) override;
    bool isFriendUID(uint64_t uid) override;
    void onFriendDetailInfoControlDelete(FriendDetailInfoControl* popup) override;
    void onFriendInfoCellGetPower(FriendInfoCell* cell) override;
    void onFriendInfoCellSendPower(FriendInfoCell* cell) override;
    void onFriendInfoCellAvatar(FriendInfoCell* cell) override;

    void onEnter() override;
    void onExit() override;
    void onMenuItem(cc::CCObject* sender);
    void highlightMenuItem(cc::CCMenuItemImage* item);
    // Friends who sent stamina first (the latest in the list first), then the others.
    void resortTable();

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    // The transition animations move the control itself.
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    // Taps and scrolling need no handling here; actions on a row arrive through the
    // FriendInfoCellResponder callbacks above.
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    // Returns a reference to the member itself, so later changes to the rows show through it.
    const std::vector<FriendInfoCellModel>& getRows() const { return m_Rows; }
    // A raw pointer; the reference is held by m_TableView.
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    SearchFriendControl* getSearchPanel() const { return m_SearchPanel.get(); }
    cc::CCLabelTTF* getFriendCountLabel() const { return m_FriendCountLabel; }
    cc::CCNode* getFriendNode() const { return m_FriendNode; }
    cc::CCNode* getSearchNode() const { return m_SearchNode; }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }
    cc::CCMenuItemImage* getAddMenuItem() const { return m_AddMenuItem; }
    cc::CCMenuItemImage* getFriendMenuItem() const { return m_FriendMenuItem; }
    // The friends with the stamina each sent and was sent, read in one chain.
    const ServerList& getList() const { return m_List; }

private:
    // The chain that loads the list: friends, stamina received, stamina sent.
    void loadFriends();
    void updateCountLabel();
    void reloadRows();
    // Returns a pointer into m_Rows, which any change that reallocates the vector invalidates, so
    // it must not be kept across a rebuild of the rows.
    FriendInfoCellModel* rowOf(uint64_t uid);

    LayoutMembers m_Members;
    // The layout nodes start null and stay null if the layout does not assign them, so every use
    // has to check them.
    cc::CCNode* m_SearchNode = nullptr;
    cc::CCNode* m_FriendNode = nullptr;
    cc::CCSprite* m_TitleBackground = nullptr;
    cc::CCLabelTTF* m_FriendCountLabel = nullptr;
    cc::CCNode* m_TablePlaceholder = nullptr;
    cc::CCMenuItemImage* m_AddMenuItem = nullptr;
    cc::CCMenuItemImage* m_FriendMenuItem = nullptr;
    // A counted reference, so the table view does not rely on the node tree alone to stay alive.
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    std::vector<FriendInfoCellModel> m_Rows;
    // The list was read once: until then its count is not known, not 0.
    bool m_RowsRead = false;
    // Held by a counted reference, like the table view.
    cc::CCRefPtr<SearchFriendControl> m_SearchPanel;
    // Declared last, so every other member is built before it and destroyed after it; its callback
    // captures this, so it is valid only while this control lives.
    ServerList m_List{[this] { loadFriends(); }};
};

// The loader that builds this class when its name appears in a layout.
typedef ScreenLoader<FriendTableControl, cc::extension::CCNodeLoader> FriendTableControlLoader;
