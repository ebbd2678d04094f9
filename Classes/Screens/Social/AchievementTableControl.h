#pragma once

#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/ServerList.h"
#include "Screens/Social/AchievementCell.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCSprite;
}

class NetworkTaskResult;

// What a refused claim of the reward centre or an achievement list tells: the server's
// reason, or "领取奖励失败:" and the status where it gives none.
std::string claimRefusalWords(const NetworkTaskResult* result);
// A claim of the list not made: the refusal told (with no answer in the one alert of no
// answer, otherwise claimRefusalWords), and one the server itself refused reads the list
// again, which ends as the server holds it (an award gone, or claimed already, leaves it).
void claimRefused(const NetworkTaskResult* result, ServerList& list);

// Told when an achievement list closes after a claim was tried.
class AchievementTableControlResponder {
public:
    virtual ~AchievementTableControlResponder() {}
    virtual void onAchievementTableClose() {}
};

// The awards of one achievement kind, each claimable once reached; opened from the reward
// centre.
class AchievementTableControl : public cc::CCNode,
                                public cc::extension::CCBSelectorResolver,
                                public cc::extension::CCBMemberVariableAssigner,
                                public cc::extension::CCNodeLoaderListener,
                                public cc::extension::CCTableViewDataSource,
                                public cc::extension::CCTableViewDelegate,
                                public AchievementCellResponder,
                                public NetworkTaskResponder,
                                public TransitionDelegate {
public:
    static constexpr float kRowHeight = 94;

    static AchievementTableControl* create();
    static const char* className() { return "AchievementTableControl"; }
    // "QUV_UIControl_AchievementTable.ccbi"; null, with a log line, when it cannot be read.
    static AchievementTableControl* control();

    ~AchievementTableControl() override;

    void setAchievementType(AchievementType kind);
    void setResponder(AchievementTableControlResponder* responder) { m_Responder = responder; }

    void onEnter() override;
    void onExit() override;
    void onAchievementCellSelectAccept(AchievementCell* cell) override;
    void onReturn(cc::CCObject* sender);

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

    AchievementType getAchievementType() const { return m_Kind; }
    const std::string& getKey() const { return m_Key; }
    const std::vector<AchievementCellModel>& getEntries() const { return m_Entries; }
    bool isClaimAttempted() const { return m_ClaimAttempted; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    cc::CCSprite* getTitleSprite() const { return m_TitleSprite.get(); }
    const ServerList& getList() const { return m_List; }

private:
    // Where the rows stand is kept: a list read again does not jump back to the top.
    void askEntries();

    AchievementTableControlResponder* m_Responder = nullptr;
    cc::CCRefPtr<cc::CCNode> m_TablePlaceholder;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    cc::CCRefPtr<cc::CCSprite> m_TitleSprite;
    bool m_ClaimAttempted = false;
    bool m_FirstLoad = true;
    AchievementType m_Kind = 0;
    std::string m_Key;
    std::vector<AchievementCellModel> m_Entries;
    ServerList m_List{[this] { askEntries(); }};
};

typedef ScreenLoader<AchievementTableControl, cc::extension::CCNodeLoader> AchievementTableControlLoader;
