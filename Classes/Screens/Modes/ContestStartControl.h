#pragma once

#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Data/JWCPlayer.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Modes/ContestTableCell.h"
#include "Screens/ServerList.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
}

namespace Json {
class Value;
}

// The arena page: the top of the ranking, the entries just above the player, the player's
// own entry and those just below, as the server lists them; the player's rank and the
// challenges left today. An entry above is challenged (the flow runs the battle), more
// challenges are bought for ingots, and the list reloads at every full and half hour and
// whenever the player's arena points change.
class ContestStartControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public cc::extension::CCTableViewDataSource,
                            public cc::extension::CCTableViewDelegate,
                            public ContestTableCellResponder,
                            public AlertControlResponder,
                            public NetworkTaskResponder,
                            public TransitionDelegate {
public:
    enum { kTagBuyChallenges = 101 };
    static constexpr float kRowHeight = 74.0f;

    static ContestStartControl* create();
    static const char* className() { return "ContestStartControl"; }
    // "QUV_UIControl_ContestStart.ccbi"; null, with a log line, when it cannot be read.
    static ContestStartControl* control();

    ~ContestStartControl() override;

    void onEnter() override;
    void onExit() override;
    void loadRankData();
    void loopUpdate(float dt);
    // The half-hour reload, against a wall-clock time in seconds.
    void reloadAtHalfHour(std::time_t now);
    void respondToPlayerJifenUpdate(cc::CCObject* object);
    void updateRemainTimeLabel(int remaining);
    void addJWCPlayer(const Json::Value& entry, JWCPlayer::RankType section);

    void respondToGetJWCRankData(NetworkTask* task, NetworkTaskResult* result);
    void respondToStartJWC(NetworkTask* task, NetworkTaskResult* result);
    void respondToBuyJWCChallengeTickets(NetworkTask* task, NetworkTaskResult* result);
    void respondToGetJWCChallengeTicketPrice(NetworkTask* task, NetworkTaskResult* result);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    void onContestTableCellCheckTeam(ContestTableCell* cell) override;
    void onContestTableCellChallenge(ContestTableCell* cell) override;
    void onAlertControlConfirm(AlertControl* alert) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    const std::vector<JWCPlayer>& getEntries() const { return m_Entries; }
    int getRemainingChallenges() const { return m_RemainingChallenges; }
    bool isStartPending() const { return m_StartPending; }
    cc::CCLabelTTF* getRankLabel() const { return m_RankLabel; }
    cc::CCLabelTTF* getChallengeCountLabel() const { return m_ChallengeCountLabel; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    // The ranking with the player's rank and challenges left.
    const ServerList& getList() const { return m_List; }

private:
    // Shows the busy indicator for a request; its reply takes it away, and no other.
    void showBusy(NetworkTask* task);
    void requestRankData();

    cc::CCNode* m_BodyContainer = nullptr;
    cc::CCLabelTTF* m_RankLabel = nullptr;
    cc::CCLabelTTF* m_ChallengeCountLabel = nullptr;
    cc::CCNode* m_TablePlaceholder = nullptr;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    std::vector<JWCPlayer> m_Entries;
    int m_SelectedIndex = -1;
    bool m_StartPending = false;
    int m_RemainingChallenges = 0;
    // The entry being challenged, as it was when tapped: a list reloaded meanwhile does
    // not change whom the reply starts against.
    std::unique_ptr<JWCPlayer> m_ChallengedEntry;
    std::set<unsigned int> m_BusyTasks;
    // The ranking was shown once: a read again keeps the player's place in it.
    bool m_RankingShown = false;
    ServerList m_List{[this] { requestRankData(); }};
};

typedef ScreenLoader<ContestStartControl, cc::extension::CCNodeLoader> ContestStartControlLoader;
