#pragma once

#include <memory>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Player/GameAchievement.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class EquipPieceTableResponder;
class EquipTableResponder;

// The home-menu panel of everything the player owns in the equipment line: the items on
// the equipment tab, the pieces on the piece tab, each split into weapon, armour and
// accessory sub-tabs that a sideways swipe steps through; its sell button opens the sale
// page. The six tables follow the account's equipment and pieces.
class EquipAssetsTableControl : public cc::CCNode,
                                public cc::extension::CCBSelectorResolver,
                                public cc::extension::CCBMemberVariableAssigner,
                                public cc::extension::CCNodeLoaderListener,
                                public AlertControlResponder,
                                public TransitionDelegate,
                                public cc::CCTargetedTouchDelegate,
                                public GameAchievementObserver {
public:
    // A swipe: sideways more than this many points (times the resolution scale), and more
    // than 1.5 times as far as up or down.
    static constexpr float kSwipeDistance = 20.0f;
    static constexpr float kSwipeSlope = 1.5f;

    static EquipAssetsTableControl* create();
    static const char* className() { return "EquipAssetsTableControl"; }
    // "QUV_UIControl_EquipAssetsTable.ccbi"; null, with a log line, when it cannot be read.
    static EquipAssetsTableControl* control();

    ~EquipAssetsTableControl() override;

    void onEquipTab(cc::CCObject* sender);
    void onPieceTab(cc::CCObject* sender);
    void onSubTitleTab(cc::CCObject* sender);
    void onSellMenuItem(cc::CCObject* sender);
    void highlightTab(cc::CCMenuItemImage* tab, cc::CCMenuItemImage* subTab);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch*, cc::CCEvent*) override {}
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void onAlertControlConfirm(AlertControl*) override {}
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;

    cc::CCMenuItemImage* getCurrentTab() const { return m_CurrentTab; }
    cc::CCMenuItemImage* getCurrentSubTab() const { return m_CurrentSubTab; }
    cc::CCMenuItemImage* getEquipTabMenuItem() const { return m_EquipTabMenuItem; }
    cc::CCMenuItemImage* getPieceTabMenuItem() const { return m_PieceTabMenuItem; }
    cc::CCMenuItemImage* getWeaponMenuItem() const { return m_WeaponMenuItem; }
    cc::CCMenuItemImage* getArmorMenuItem() const { return m_ArmorMenuItem; }
    cc::CCMenuItemImage* getAccessoryMenuItem() const { return m_AccessoryMenuItem; }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }
    // Equipment weapon, armour, accessory, then piece weapon, armour, accessory.
    const std::vector<cc::extension::CCTableView*>& getTables() const { return m_Tables; }
    EquipTableResponder* getCurrentEquipResponder() const { return m_CurrentEquipResponder; }
    EquipPieceTableResponder* getCurrentPieceResponder() const { return m_CurrentPieceResponder; }
    // By type 1 to 3; null otherwise.
    EquipTableResponder* getEquipResponder(int type) const;
    EquipPieceTableResponder* getPieceResponder(int type) const;

private:
    void refillEquipTables(float);

    // Not retained: nodes of the page's own tree.
    cc::CCSprite* m_TitleBackground = nullptr;
    cc::CCMenu* m_mainMenu = nullptr;
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCMenuItemImage* m_EquipTabMenuItem = nullptr;
    cc::CCMenuItemImage* m_PieceTabMenuItem = nullptr;
    cc::CCMenuItemImage* m_WeaponMenuItem = nullptr;
    cc::CCMenuItemImage* m_ArmorMenuItem = nullptr;
    cc::CCMenuItemImage* m_AccessoryMenuItem = nullptr;
    std::vector<cc::CCMenuItemImage*> m_TabItems;
    std::vector<cc::CCMenuItemImage*> m_SubTabItems;
    cc::CCMenuItemImage* m_CurrentTab = nullptr;
    cc::CCMenuItemImage* m_CurrentSubTab = nullptr;
    std::vector<cc::extension::CCTableView*> m_Tables;
    EquipTableResponder* m_CurrentEquipResponder = nullptr;
    std::vector<std::unique_ptr<EquipTableResponder>> m_EquipResponders;
    EquipPieceTableResponder* m_CurrentPieceResponder = nullptr;
    std::vector<std::unique_ptr<EquipPieceTableResponder>> m_PieceResponders;
    bool m_TouchRegistered = false;
};

typedef ScreenLoader<EquipAssetsTableControl, cc::extension::CCNodeLoader> EquipAssetsTableControlLoader;
