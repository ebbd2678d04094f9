#pragma once

#include <cstdint>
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
#include "Screens/Social/FriendInfoCell.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
namespace extension {
class CCEditBox;
}
}

// Asked whether a player is already a friend before inviting them.
class SearchFriendResponder {
public:
    virtual ~SearchFriendResponder() {}
    virtual bool isFriend(std::string nickname)
    {
        (void)nickname;
        return false;
    }
    // The same question by player id, which tells two players of one name apart.
    virtual bool isFriendUID(uint64_t uid)
    {
        (void)uid;
        return false;
    }
};

// The friends panel's add-friend tab: players the server recommends, a search by name and
// the invitations sent to them.
class SearchFriendControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public cc::extension::CCTableViewDataSource,
                            public cc::extension::CCTableViewDelegate,
                            public AlertControlResponder,
                            public FriendInfoCellResponder,
                            public NetworkTaskResponder,
                            public TransitionDelegate {
public:
    // The longest name searched, in bytes, as the server reads it: the box takes no more,
    // whole characters only, so what it shows is what is sent.
    static constexpr int kMaxSearchBytes = 64;

    static SearchFriendControl* create();
    static const char* className() { return "SearchFriendControl"; }
    // "QUV_UIControl_SearchFriend.ccbi"; null, with a log line, when it cannot be read.
    static SearchFriendControl* control();

    ~SearchFriendControl() override;

    void setResponder(SearchFriendResponder* responder) { m_Responder = responder; }
    // Makes the name box the first time, then asks for recommendations.
    void enterAnimationComplete();

    void onSearchMenuItem(cc::CCObject* sender);
    void onMoreMenuItem(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);
    void onFriendInfoCellInvite(FriendInfoCell* cell) override;

    void onExit() override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    const std::vector<FriendInfoCellModel>& getRows() const { return m_Rows; }
    cc::extension::CCEditBox* getNameBox() const { return m_NameBox.get(); }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    // The recommendations or the search last asked for.
    const ServerList& getList() const { return m_List; }

private:
    // The search for m_AskedName, or the recommendations when it is empty.
    void askRows();

    SearchFriendResponder* m_Responder = nullptr;
    cc::CCRefPtr<cc::CCNode> m_NamePlaceholder;
    cc::CCRefPtr<cc::CCNode> m_TablePlaceholder;
    cc::CCRefPtr<cc::extension::CCEditBox> m_NameBox;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    std::vector<FriendInfoCellModel> m_Rows;
    std::string m_AskedName;
    // The recommendations a tab selection asks for show no busy indicator.
    bool m_AskQuietly = false;
    ServerList m_List{[this] { askRows(); }};
};

typedef ScreenLoader<SearchFriendControl, cc::extension::CCNodeLoader> SearchFriendControlLoader;
