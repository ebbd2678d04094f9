/*
 * Declares a battle panel node with two labels. The layout reader binds them by name through
 * onAssignCCBMemberVariable, and the battle flow later hands GameSceneInfo to updateMissionInfo to
 * write them. The loader typedef lets the reader build the panel by class name.
 */
#pragma once

#include "base_nodes/CCNode.h"
#include "Battle/IBattleFlow.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCNodeLoader.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
}

// The invasion's panel in the battle: the home's life in percent and the treasure taken.
class NMRQSceneTitlePanelControl : public cc::CCNode,
                                   public cc::extension::CCBMemberVariableAssigner,
                                   public IBattleModePanel {
public:
    static NMRQSceneTitlePanelControl* create();
    static const char* className() { return "NMRQSceneTitlePanelControl"; }

    void updateMissionInfo(GameSceneInfo* info) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCLabelTTF* getHomeHealthLabel() const { return m_HomeHealthLabel; }
    cc::CCLabelTTF* getTreasureCountLabel() const { return m_TreasureCountLabel; }

private:
    // Null until the layout binds it, and null for good if the layout lacks it. Getters pass it on
    // as it is.
    cc::CCLabelTTF* m_HomeHealthLabel = nullptr;
    cc::CCLabelTTF* m_TreasureCountLabel = nullptr;
};

// Pairs the panel with a plain node loader, not the layer loader the result menu uses.
typedef ScreenLoader<NMRQSceneTitlePanelControl, cc::extension::CCNodeLoader> NMRQSceneTitlePanelControlLoader;
