/*
 * Declares the roster page with its two tables. The class is a layout-loaded node, acts as data
 * source and delegate for both tables, and observes the shared GameAchievement. As a
 * HeroCardInfoDataProvider it pages a hero card through the heroes in table order, and as a
 * TransitionDelegate it gets drop-down and draw-up effects. The update methods are public so other
 * code can force a refresh. highlightTab is the single place where the tab states and the table
 * visibility are switched together.
 */
#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GuideFocusObject.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroCardInfoDataProvider.h"
#include "Screens/Hero/NPCInfoControl.h"
#include "Screens/Hero/NPCSoulInfoModel.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
// Forward declarations suffice, because only pointers to these types are held.
class CCMenuItemImage;
class CCSprite;
}

// The roster: every owned hero on one tab (the fight team first, then the rest best
// first) and the souls per hero model on the other (recruitable first).
class NPCAssetsTableControl : public cc::CCNode,
                              public GuideFocusObject,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener,
                              public cc::extension::CCTableViewDataSource,
                              public cc::extension::CCTableViewDelegate,
                              public NPCInfoControlResponder,
                              public GameAchievementObserver,
                              public HeroCardInfoDataProvider,
                              public TransitionDelegate {
public:
    static NPCAssetsTableControl* create();
    static const char* className() { return "NPCAssetsTableControl"; }
    // "QUV_UIControl_NPCAssetsTable.ccbi"; null, with a log line, when it cannot be read.
    static NPCAssetsTableControl* control();

    ~NPCAssetsTableControl() override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    // The layout uses no control selectors, so every name resolves to null.
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;
    // Neighbours come from the hero list in its table order, fight team first.
    CharacterAttribute* getLeftNeighbourhood(HeroCardInfoControl* page) override;
    CharacterAttribute* getRightNeighbourhood(HeroCardInfoControl* page) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    // Row taps do nothing; rows act only through their own buttons.
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    // Rebuilding reads the shared account each time, so a call is needed after any change that
    // fires no observer or notification.
    void updateTable();
    void updateNPCTable();
    void updateSoulTable();
    void onTabNPC(cc::CCObject* sender);
    void onTabSoul(cc::CCObject* sender);
    // Public so that the tab handlers and onNodeLoaded share one switch that keeps tabs, tables
    // and the title in step.
    void highlightTab(cc::CCMenuItemImage* tab);
    void respondToSuccessXiejiaEvent(cc::CCObject* sender);

    // In table order: the fight order first, then the sorted rest.
    const std::vector<CharacterAttribute*>& getHeroes() const { return m_Heroes; }
    const std::vector<NPCSoulInfoModel>& getSouls() const { return m_Souls; }
    cc::extension::CCTableView* getHeroTable() const { return m_HeroTable.get(); }
    cc::extension::CCTableView* getSoulTable() const { return m_SoulTable.get(); }
    cc::CCMenuItemImage* getTabNPC() const { return m_TabNPC; }
    cc::CCMenuItemImage* getTabSoul() const { return m_TabSoul; }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }

private:
    // Target of the enter animation's callback. It is empty, so nothing waits on the animation.
    void dropdownAnimationDidFinished() {}

    // Not retained: children of the page's own tree.
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCMenuItemImage* m_TabNPC = nullptr;
    cc::CCMenuItemImage* m_TabSoul = nullptr;
    cc::CCSprite* m_TitleBackground = nullptr;
    // Retained, and both are children of m_TableContainer.
    cc::CCRefPtr<cc::extension::CCTableView> m_HeroTable;
    cc::CCRefPtr<cc::extension::CCTableView> m_SoulTable;
    // Not owned: the pointers come from the account's hero lists, and each rebuild replaces them.
    std::vector<CharacterAttribute*> m_Heroes;
    // Held by value and rebuilt in full by updateSoulTable.
    std::vector<NPCSoulInfoModel> m_Souls;
};

// The loader type that the layout reader uses to build this page.
typedef ScreenLoader<NPCAssetsTableControl, cc::extension::CCNodeLoader> NPCAssetsTableControlLoader;
