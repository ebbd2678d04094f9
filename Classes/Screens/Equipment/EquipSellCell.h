/*
 * Declares the sale row: a table cell read from a layout, filled by updateEquipInfo and marked by
 * setSelected, which keeps the flag and redraws through updateSelectedView.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/StaleTerms.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

class CardSmallControl;
class EquipAttribute;

// One item of the sale page: card, name, level, price, wearer, and the selected look.
class EquipSellCell : public cc::extension::CCTableViewCell,
                      public cc::extension::CCBSelectorResolver,
                      public cc::extension::CCBMemberVariableAssigner,
                      public cc::extension::CCNodeLoaderListener {
public:
    static EquipSellCell* create();
    static const char* className() { return "EquipSellCell"; }
    // "QUV_UIControl_EquipSellCell.ccbi"; null, with a log line, when it cannot be read.
    static EquipSellCell* control();
    // What a price not yet given by the server reads, as every figure not known.
    static constexpr const char* kUnknownPrice = StaleTerms::kNotKnown;

    // Null clears the stored item and leaves the drawn texts as they were.
    void updateEquipInfo(EquipAttribute* item);
    EquipAttribute* getEquipment() const { return m_Equipment; }
    // Records the flag and redraws the selected look straight away.
    void setSelected(bool selected);
    bool isSelected() const { return m_Selected; }
    // Draws the look for the stored flag; a reused cell needs it again after loading.
    void updateSelectedView();

    // The row's layout wires no menu or control callbacks to the cell.
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getBackground() const { return m_Background; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getPriceLabel() const { return m_PriceLabel; }
    cc::CCLabelTTF* getEquipStateLabel() const { return m_EquipStateLabel; }
    cc::CCSprite* getSelectedStateIcon() const { return m_SelectedStateIcon; }

private:
    // The last item given, null included; the table points it at its current rows.
    EquipAttribute* m_Equipment = nullptr;
    // Holds the nodes offered while reading until onNodeLoaded claims them by name.
    LayoutMembers m_Members;
    // Not retained: children of the cell's own tree.
    cc::CCSprite* m_Background = nullptr;
    CardSmallControl* m_Avatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_PriceLabel = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    cc::CCLabelTTF* m_EquipStateLabel = nullptr;
    cc::CCSprite* m_SelectedStateIcon = nullptr;
    // Only setSelected changes it.
    bool m_Selected = false;
};

// The loader registered and used when the row's layout is read.
typedef ScreenLoader<EquipSellCell, cc::extension::CCNodeLoader> EquipSellCellLoader;
