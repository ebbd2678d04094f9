/*
 * Declares the page for one volume of the collection book. The page is a layout-loaded node that
 * feeds and handles a table of group cells, and it receives the cells' activate and card taps,
 * network task results, alert answers and screen transitions. The list of groups is owned in
 * m_Rows. m_ConfirmGroups maps an open alert's tag to the group that the alert would activate.
 * m_List is built with a callback into askGroups, so the list's requests go through this page.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Network/AlertControlResponder.h"
#include "Network/APIDataRecords.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Hero/JXLGroup.h"
#include "Screens/Hero/JXLGroupCell.h"
#include "Screens/ServerList.h"
#include "UI/ScreenLoader.h"
#include "UI/TableViewPro.h"
#include "UI/TransitionDelegate.h"

namespace cc {
// Forward declarations are enough here, because the header holds only pointers to these types.
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

// A volume of the collection book: its groups (ready ones first, then those missing a
// member, then the active ones), the count of active groups and the volume's bonus. A
// ready group is activated on the server, which asks first when a member hero has grown.
class JXLMainControl : public cc::CCNode,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener,
                       public cc::extension::CCTableViewDataSource,
                       public cc::extension::CCTableViewDelegate,
                       public JXLGroupCellResponder,
                       public NetworkTaskResponder,
                       public TransitionDelegate,
                       public AlertControlResponder {
public:
    // Fixed width and height of one group cell in the table.
    static constexpr float kCellWidth = 295.0f;
    static constexpr float kCellHeight = 94.0f;

    static JXLMainControl* create();
    static const char* className() { return "JXLMainControl"; }
    // "QUV_UIControl_JXLMain.ccbi"; null, with a log line, when it cannot be read.
    static JXLMainControl* control();

    ~JXLMainControl() override;

    void updateJXL(JXLEntranceType volume);
    void activateGroupOffline(unsigned long long groupId);
    void updateBuffInfo(bool allActive, Group::ADDITION_TYPE type, int amount);
    void updateActivationInfo(int active, int total);
    void clearTableData();

    void onReturn(cc::CCObject* sender);
    void onEnter() override;
    void onExit() override;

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
    void tableCellTouched(cc::extension::CCTableView* table, cc::extension::CCTableViewCell* cell) override;
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    void onJXLGroupCellClickActivate(JXLGroupCell* cell) override;
    void onJXLGroupCellClickCard(JXLGroupCell* cell, unsigned int modelId) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void onAlertControlConfirm(AlertControl* alert) override;
    void onAlertControlCancel(AlertControl* alert) override;

    // Returns a reference to the owning vector. The JXLGroup objects stay owned by the page, and a
    // pointer taken from an element dies when its row is replaced or cleared.
    const std::vector<std::unique_ptr<JXLGroup>>& getRows() const { return m_Rows; }
    const std::map<uint64_t, int>& getOwnership() const { return m_Ownership; }
    JXLEntranceType getVolume() const { return m_Volume; }
    bool hasActivated() const { return m_ActivatedThisVisit; }
    // Returns the raw pointer behind the retaining m_TableView, so callers must not keep it beyond
    // the page's life.
    TableViewPro* getTableView() const { return m_TableView.get(); }
    cc::CCLabelTTF* getActivatedNumLabel() const { return m_ActivatedNumLabel; }
    cc::CCLabelTTF* getEffectValueLabel() const { return m_EffectValueLabel; }
    cc::CCSprite* getTitleSprite() const { return m_TitleSprite; }
    // The groups, read after the models the player holds and has held.
    const ServerList& getList() const { return m_List; }

private:
    void showBusy(NetworkTask* task);
    void askGroups();
    void applyGroupTable(const GetGroupInfoResult& info);
    void refillLiveCells();
    int rowIndexOf(uint64_t groupId) const;

    // Layout nodes held as raw, unretained pointers. Each stays null when the layout has no member
    // of that name.
    cc::CCMenuItemImage* m_ReturnMenuItem = nullptr;
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCLabelTTF* m_ActivatedNumLabel = nullptr;
    cc::CCLabelTTF* m_EffectValueLabel = nullptr;
    cc::CCSprite* m_TitleSprite = nullptr;
    // Retains the table, so it stays alive for as long as the page holds it.
    cc::CCRefPtr<TableViewPro> m_TableView;
    // Each group is owned through unique_ptr. Copying the vector is impossible, and clearing it
    // frees the groups.
    std::vector<std::unique_ptr<JXLGroup>> m_Rows;
    // A std::map keeps each 64-bit key once and in ascending order.
    std::map<uint64_t, int> m_Ownership;
    JXLEntranceType m_Volume = kJXLEntranceHMZL;
    bool m_ActivatedThisVisit = false;
    int m_ActiveCount = 0;
    int m_GroupCount = 0;
    // A std::set, so a value is held at most once however often it is inserted.
    std::set<unsigned int> m_BusyTasks;
    // The group each open confirmation would activate with force, by the alert's tag.
    std::map<int, uint64_t> m_ConfirmGroups;
    int m_LastConfirmTag = 0;
    // Declared last, so it is constructed after every other member and destroyed before them. Its
    // lambda captures this and must only run while the page exists.
    ServerList m_List{[this] { askGroups(); }};
};

// The loader type that the layout reader uses to build this page by its className.
typedef ScreenLoader<JXLMainControl, cc::extension::CCNodeLoader> JXLMainControlLoader;

// A held member's hero description (no dismantle button) over the main scene.
void showCollectionHeroDescription(unsigned int modelId);
