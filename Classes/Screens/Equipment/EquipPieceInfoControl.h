#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "Screens/Equipment/EquipPieceInfoModel.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

class EquipPieceInfoControl;
class SunMoonStarControl;

// Told when a row's combine button is pressed.
class EquipPieceInfoControlResponder {
public:
    virtual ~EquipPieceInfoControlResponder() {}
    virtual void onEquipPieceInfoControlHecheng(EquipPieceInfoControl* cell) = 0;
};

// One row of the piece tab: the piece card, how many are owned, how many one combination
// takes, and the combine button on combinable rows; the card opens a preview of the item.
class EquipPieceInfoControl : public cc::extension::CCTableViewCell,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener {
public:
    static EquipPieceInfoControl* create();
    static const char* className() { return "EquipPieceInfoControl"; }
    // "QUV_UIControl_EquipPieceInfo.ccbi"; null, with a log line, when it cannot be read.
    static EquipPieceInfoControl* control();

    void setResponder(EquipPieceInfoControlResponder* responder) { m_Responder = responder; }
    void updatePieceInfo(const EquipPieceInfoModel& row);
    const EquipPieceInfoModel& getRow() const { return m_Row; }

    void onHecheng(cc::CCObject* sender);
    void onEquipItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getAvatarMenuItem() const { return m_AvatarMenuItem; }
    cc::CCMenuItemImage* getHechengMenuItem() const { return m_HechengMenuItem; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getOwnedLabel() const { return m_OwnedLabel; }
    cc::CCLabelTTF* getHintLabel() const { return m_HintLabel; }
    cc::CCLabelTTF* getHintNameLabel() const { return m_HintNameLabel; }
    SunMoonStarControl* getStarControl() const { return m_StarControl; }

private:
    EquipPieceInfoControlResponder* m_Responder = nullptr;
    // Not retained: children of the cell's own tree.
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
    cc::CCMenuItemImage* m_HechengMenuItem = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_OwnedLabel = nullptr;
    cc::CCLabelTTF* m_HintLabel = nullptr;
    cc::CCLabelTTF* m_HintNameLabel = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    EquipPieceInfoModel m_Row;
    SunMoonStarControl* m_StarControl = nullptr;
};

typedef ScreenLoader<EquipPieceInfoControl, cc::extension::CCNodeLoader> EquipPieceInfoControlLoader;
