#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Screens/ScreenTables.h"
#include "support/ccLog.h"
#include "UI/ScreenLoader.h"

class CharacterAttribute;

// A modal list of heroes to pick from, over the running scene: the layout's
// m_TableContainer holds the list, each row a `Cell` read from its own layout and filled
// with one hero, its responder the table (`Derived`). `Derived` names its layout (kLayout),
// its row width in points (kCellWidth) and the list's touch priority (kListPriority).
template <class Derived, class Cell>
class HeroPickTable : public cc::CCLayer,
                      public cc::extension::CCTableViewDataSource,
                      public cc::extension::CCTableViewDelegate,
                      public cc::extension::CCBSelectorResolver,
                      public cc::extension::CCBMemberVariableAssigner,
                      public cc::extension::CCNodeLoaderListener {
public:
    ~HeroPickTable() override
    {
        if (m_TableView) {
            m_TableView->setDataSource(nullptr);
            m_TableView->setDelegate(nullptr);
        }
    }

    const std::vector<CharacterAttribute*>& getHeroes() const { return m_Heroes; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    cc::CCNode* getTableContainer() const { return m_TableContainer; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView*) override
    {
        const float scale = QuvUtils::getResolutionScale();
        return cc::CCSize(Derived::kCellWidth * scale, kRowHeight * scale);
    }

    unsigned int numberOfCellsInTableView(cc::extension::CCTableView*) override { return unsigned(m_Heroes.size()); }

    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override
    {
        Cell* cell = dynamic_cast<Cell*>(table->dequeueCell());
        if (!cell) {
            cell = Cell::control();
            if (!cell)
                return cc::extension::CCTableViewCell::create();
            cell->setResponder(static_cast<Derived*>(this));
        }
        if (idx < m_Heroes.size())
            cell->updateHeroCell(m_Heroes[idx]);
        return cell;
    }

    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }

    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override
    {
        return target == this && bindLayoutMember(name, "m_TableContainer", node, m_TableContainer);
    }

    void onNodeLoaded(cc::CCNode*, cc::extension::CCNodeLoader*) override
    {
        if (!m_TableContainer)
            cc::CCLogRefusal(Derived::kLayout, "has no m_TableContainer; the heroes cannot be listed");
        if (!m_TableView)
            m_TableView.reset(addTopDownTable(m_TableContainer, this, this));
        if (m_TableView)
            m_TableView->setTouchPriority(Derived::kListPriority);
    }

protected:
    static constexpr float kRowHeight = 75;

    // The hero of a row, or null past the list's end.
    CharacterAttribute* heroAt(unsigned int row) const { return row < m_Heroes.size() ? m_Heroes[row] : nullptr; }

    // Adds the table over the running scene (none: it stays off the screen) and lists the rows.
    void showRows()
    {
        if (cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene())
            scene->addChild(this);
        if (m_TableView)
            m_TableView->reloadData();
    }

    // Not retained: a child of the table's own tree.
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCRefPtr<TableViewPro> m_TableView;
    std::vector<CharacterAttribute*> m_Heroes;
};
