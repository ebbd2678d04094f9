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
class EquipInfoControl;
class SunMoonStarControl;

// Told of a row's buttons (the rows open their popups themselves).
class EquipInfoControlResponder {
public:
    virtual ~EquipInfoControlResponder() {}
    virtual void onEquipInfoControlCheckButton(EquipInfoControl*) {}
    virtual void onEquipInfoControlEquipButton(EquipInfoControl*) {}
};

// One item of the equipment page: card, name, level, wearer, value with its kind, stars
// and the strengthen button; the card opens the item's info.
class EquipInfoControl : public cc::extension::CCTableViewCell,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static EquipInfoControl* create();
    static const char* className() { return "EquipInfoControl"; }
    // "QUV_UIControl_EquipInfo.ccbi"; null, with a log line, when it cannot be read.
    static EquipInfoControl* control();

    void setResponder(EquipInfoControlResponder* responder) { m_Responder = responder; }
    void updateInfo(EquipAttribute* item);
    // The item shown, as the account holds it now; null when it is gone.
    EquipAttribute* getEquipment() const;

    void onQianghua(cc::CCObject* sender);
    void onEquipItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getEquipStateLabel() const { return m_EquipStateLabel; }
    cc::CCLabelTTF* getValueLabel() const { return m_ValueLabel; }
    cc::CCSprite* getEffectTypeIcon() const { return m_EffectTypeIcon; }
    CardSmallControl* getAvatar() const { return m_Avatar; }
    cc::CCMenuItemImage* getQianghuaMenuItem() const { return m_QianghuaMenuItem; }
    SunMoonStarControl* getStarControl() const { return m_StarControl; }

private:
    EquipInfoControlResponder* m_Responder = nullptr;
    // By uid: a reload of the player record frees the item while the row still shows it.
    uint64_t m_EquipUid = 0;
    // Not retained: children of the cell's own tree.
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_EquipStateLabel = nullptr;
    cc::CCLabelTTF* m_ValueLabel = nullptr;
    cc::CCSprite* m_EffectTypeIcon = nullptr;
    CardSmallControl* m_Avatar = nullptr;
    cc::CCMenuItemImage* m_QianghuaMenuItem = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    SunMoonStarControl* m_StarControl = nullptr;
    cc::CCMenu* m_Menu = nullptr;
};

typedef ScreenLoader<EquipInfoControl, cc::extension::CCNodeLoader> EquipInfoControlLoader;
