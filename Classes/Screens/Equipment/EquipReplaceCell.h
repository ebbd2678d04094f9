#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class CardSmallControl;
class EquipAttribute;
class EquipReplaceCell;

// Told when a row's replace button is pressed.
class EquipReplaceCellResponder {
public:
    virtual ~EquipReplaceCellResponder() {}
    virtual void onEquipReplaceCellClickReplace(EquipReplaceCell* cell) = 0;
};

// One item of the replace list: card with level, name, wearer, value and the button that
// chooses it (off for the item the hero wears now).
class EquipReplaceCell : public cc::extension::CCTableViewCell,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static EquipReplaceCell* create();
    static const char* className() { return "EquipReplaceCell"; }
    // "QUV_UIControl_EquipReplaceCell.ccbi"; null, with a log line, when it cannot be read.
    static EquipReplaceCell* control();

    void setResponder(EquipReplaceCellResponder* responder) { m_Responder = responder; }
    void updateEquipCell(EquipAttribute* item, bool isCurrent);
    // The item shown, as the account holds it now; null when it is gone.
    EquipAttribute* getEquipment() const;
    void enableControl();
    void disableControl();

    void onReplace(cc::CCObject* sender);
    // The item's info, view-only.
    void onEquipItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getReplaceMenuItem() const { return m_ReplaceMenuItem; }
    CardSmallControl* getCardAvatar() const { return m_CardAvatar; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getEquipStateLabel() const { return m_EquipStateLabel; }
    cc::CCLabelTTF* getEffectValueLabel() const { return m_EffectValueLabel; }
    cc::CCSprite* getEffectIcon() const { return m_EffectIcon; }

private:
    EquipReplaceCellResponder* m_Responder = nullptr;
    // By uid: a reload of the player record frees the item while the row still shows it.
    uint64_t m_EquipUid = 0;
    // Not retained: children of the cell's own tree.
    cc::CCMenuItemImage* m_ReplaceMenuItem = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    CardSmallControl* m_CardAvatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_EquipStateLabel = nullptr;
    cc::CCLabelTTF* m_EffectValueLabel = nullptr;
    cc::CCSprite* m_EffectIcon = nullptr;
};

typedef ScreenLoader<EquipReplaceCell, cc::extension::CCNodeLoader> EquipReplaceCellLoader;
