/*
 * Declares the ladder result menu. menu() reads its layout, during which onAssignCCBMemberVariable
 * collects the named nodes and onNodeLoaded resolves them into the typed members. Only after that
 * can updateMenuModel fill the menu. The selector resolver binds the close button, and the alert
 * responder lets the failure alert close the menu.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/FlowScreens.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

// After a ladder level: on a pass its rewards, the level and the fight's duration; on a
// failure with tries left only an alert with the tries; on a failure without tries the
// levels passed. Closing goes home to the ladder's page.
class GGZJCompleteMenu : public GameMenu,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener,
                         public AlertControlResponder,
                         public NetworkTaskResponder {
public:
    static GGZJCompleteMenu* create();
    static const char* className() { return "GGZJCompleteMenu"; }
    // "QUV_Menu_GGZJComplete.ccbi"; null, with a log line, when it cannot be read.
    static GGZJCompleteMenu* menu();

    // Clears the member map and the shown-item list.
    ~GGZJCompleteMenu() override;

    // Call only after loading; before that the target pointers are null and nothing is shown.
    void updateMenuModel(const GGZJCompleteMenuModel& model);
    // Spreads the shown reward items evenly over the pass node's width.
    void adjustPosition();
    // Both the button and the alert's confirm end here, handing the close to the game logic
    // handler.
    void onSelectClose(cc::CCObject* sender);
    void onAlertControlConfirm(AlertControl* alert) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    // Resolves the collected names into the typed members below and dresses the close button.
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getFrameBackground() const { return m_FrameBackground; }
    cc::CCNode* getPassNode() const { return m_PassNode; }
    cc::CCNode* getFailNode() const { return m_FailNode; }
    cc::CCSprite* getPassSprite() const { return m_PassSprite; }
    cc::CCSprite* getFailSprite() const { return m_FailSprite; }
    cc::CCLabelTTF* getTitleLabel() const { return m_TitleLabel; }
    cc::CCLabelTTF* getTongqianRewardLabel() const { return m_TongqianRewardLabel; }
    cc::CCLabelTTF* getYuanbaoRewardLabel() const { return m_YuanbaoRewardLabel; }
    cc::CCLabelTTF* getTalvekMilingRewardLabel() const { return m_TalvekMilingRewardLabel; }
    cc::CCLabelTTF* getDurationLabel() const { return m_DurationLabel; }
    cc::CCLabelTTF* getPointRewardLabel() const { return m_PointRewardLabel; }
    cc::CCLabelTTF* getPassLevelLabel() const { return m_PassLevelLabel; }
    cc::CCMenuItemImage* getCloseMenuItem() const { return m_CloseMenuItem; }
    cc::CCNode* getTongqianItem() const { return m_TongqianItem; }
    cc::CCNode* getYuanbaoItem() const { return m_YuanbaoItem; }
    cc::CCNode* getTalvekmilingItem() const { return m_TalvekmilingItem; }
    // The reward item nodes the last update kept, in the order copper, ingots, then the third
    // reward.
    const std::vector<cc::CCNode*>& getShownItems() const { return m_ShownItems; }

private:
    // Keyed by layout member name; a second node under the same name replaces the first.
    std::map<std::string, cc::CCNode*> m_Members;  // not retained
    // Each stays null when its name is missing from the layout.
    cc::CCSprite* m_FrameBackground = nullptr;
    cc::CCSprite* m_PassSprite = nullptr;
    cc::CCSprite* m_FailSprite = nullptr;
    cc::CCNode* m_PassNode = nullptr;
    cc::CCNode* m_FailNode = nullptr;
    cc::CCLabelTTF* m_TitleLabel = nullptr;
    cc::CCSprite* m_TongqianIcon = nullptr;
    cc::CCSprite* m_YuanbaoIcon = nullptr;
    cc::CCSprite* m_TalvekMilingIcon = nullptr;
    cc::CCLabelTTF* m_TongqianRewardLabel = nullptr;
    cc::CCLabelTTF* m_YuanbaoRewardLabel = nullptr;
    cc::CCLabelTTF* m_TalvekMilingRewardLabel = nullptr;
    cc::CCLabelTTF* m_DurationLabel = nullptr;
    cc::CCLabelTTF* m_PointRewardLabel = nullptr;
    cc::CCLabelTTF* m_PassLevelLabel = nullptr;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
    cc::CCNode* m_TongqianItem = nullptr;
    cc::CCNode* m_YuanbaoItem = nullptr;
    cc::CCNode* m_TalvekmilingItem = nullptr;
    // Rebuilt by each updateMenuModel and read by adjustPosition.
    std::vector<cc::CCNode*> m_ShownItems;  // not retained
};

// Reads the menu's layout root as a layer.
typedef ScreenLoader<GGZJCompleteMenu, cc::extension::CCLayerLoader> GGZJCompleteMenuLoader;
