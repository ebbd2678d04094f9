#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCSprite;
}

class EquipAttribute;
class SunMoonStarControl;

// The large card of one equipment item inside the popups' layouts: the frame of its
// quality, its picture and its quality stars. It keeps no reference to the item.
class EquipCardLargeControl : public cc::CCNode,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener {
public:
    static EquipCardLargeControl* create();
    static const char* className() { return "EquipCardLargeControl"; }

    // Overwrites frame, picture and stars; the item must not be null.
    void updateEquip(EquipAttribute* equip);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getCardFrame() const { return m_CardFrame; }
    cc::CCSprite* getAvatar() const { return m_Avatar; }
    SunMoonStarControl* getStarControl() const { return m_StarControl; }

private:
    LayoutMembers m_Members;
    // Not retained: children of the card's own tree.
    cc::CCSprite* m_CardFrame = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    cc::CCSprite* m_Avatar = nullptr;
    SunMoonStarControl* m_StarControl = nullptr;
};

typedef ScreenLoader<EquipCardLargeControl, cc::extension::CCNodeLoader> EquipCardLargeControlLoader;
