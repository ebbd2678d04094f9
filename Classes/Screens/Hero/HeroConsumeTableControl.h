#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Screens/Hero/HeroConsumeCell.h"
#include "UI/ScreenLoader.h"

class CharacterAttribute;
class HeroConsumeTableControl;

// Told which hero the player chose as material.
class HeroConsumeTableControlResponder {
public:
    virtual ~HeroConsumeTableControlResponder() {}
    virtual void onHeroConsumeTableClickConsumeHero(HeroConsumeTableControl* table, CharacterAttribute* hero) = 0;
};

// The modal list of heroes that may fill a material slot of the upgrade screen; every
// touch is taken, and one outside the list closes it.
class HeroConsumeTableControl : public cc::CCLayer,
                                public cc::extension::CCTableViewDataSource,
                                public cc::extension::CCTableViewDelegate,
                                public cc::extension::CCBSelectorResolver,
                                public cc::extension::CCBMemberVariableAssigner,
                                public cc::extension::CCNodeLoaderListener,
                                public HeroConsumeCellResponder {
public:
    static HeroConsumeTableControl* create();
    static const char* className() { return "HeroConsumeTableControl"; }
    // "QUV_UIControl_HeroConsumeTable.ccbi"; null, with a log line, when it cannot be read.
    static HeroConsumeTableControl* control();
    ~HeroConsumeTableControl() override;

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    void setResponder(HeroConsumeTableControlResponder* responder) { m_Responder = responder; }
    // Adds the table over the running scene with the candidates, in their order.
    void show(const std::vector<CharacterAttribute*>& heroes);
    const std::vector<CharacterAttribute*>& getHeroes() const { return m_Heroes; }

    void onHeroConsumeCellClickConsume(HeroConsumeCell* cell) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }

private:
    HeroConsumeTableControlResponder* m_Responder = nullptr;
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    std::vector<CharacterAttribute*> m_Heroes;
};

typedef ScreenLoader<HeroConsumeTableControl, cc::extension::CCLayerLoader> HeroConsumeTableControlLoader;
