/*
 * Declares the invasion result menu: a GameMenu built through its loader typedef, which keeps the
 * copper reward for the collect button and binds one label and one button from the layout.
 */
#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

// After an invasion: the treasure taken and the collect button that shows the copper won.
class NMRQCompleteMenu : public GameMenu,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static NMRQCompleteMenu* create();
    static const char* className() { return "NMRQCompleteMenu"; }
    // "QUV_Menu_NMRQComplete.ccbi"; null, with a log line, when it cannot be read.
    static NMRQCompleteMenu* menu();

    // Set by the flow before updateMenu.
    void setCopperReward(unsigned long long copper) { m_CopperReward = copper; }
    // Returns what setCopperReward stored, or 0 when it was never set.
    unsigned long long getCopperReward() const { return m_CopperReward; }
    // Sets the treasure label only; the copper waits for onCollect.
    void updateMenu(unsigned long long treasures);
    // Opens the copper popup with the stored reward, then removes this menu from its parent.
    void onCollect(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getTreasureCountLabel() const { return m_TreasureCountLabel; }
    cc::CCMenuItemImage* getCollectMenuItem() const { return m_CollectMenuItem; }

private:
    // Unsigned, so the flow stores 0 for a negative gain before setting it.
    unsigned long long m_CopperReward = 0;
    cc::CCLabelTTF* m_TreasureCountLabel = nullptr;
    cc::CCMenuItemImage* m_CollectMenuItem = nullptr;
};

// The loader the layout reader uses for the "NMRQCompleteMenu" class, built on the layer loader.
typedef ScreenLoader<NMRQCompleteMenu, cc::extension::CCLayerLoader> NMRQCompleteMenuLoader;
