/*
 * Declares the hunt's battle panel node. Its four labels are bound by name from the layout and
 * rewritten when the battle flow passes scene info to updateMissionInfo. The enum gives the model
 * ids whose kills the panel counts; other models in the tally are not shown.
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

// The hunt's panel in the battle: the time left and the deer, tigers and dragons taken.
class XTDWSceneTitlePanelControl : public cc::CCNode,
                                   public cc::extension::CCBMemberVariableAssigner,
                                   public IBattleModePanel {
public:
    // Keys into the game layer's hunt kill tally.
    enum { kDeer = 227, kTiger = 228, kDragon = 229 };

    static XTDWSceneTitlePanelControl* create();
    static const char* className() { return "XTDWSceneTitlePanelControl"; }

    void updateMissionInfo(GameSceneInfo* info) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCLabelTTF* getTimeLabel() const { return m_TimeLabel; }
    cc::CCLabelTTF* getItemLabelDeer() const { return m_ItemLabelDeer; }
    cc::CCLabelTTF* getItemLabelTiger() const { return m_ItemLabelTiger; }
    cc::CCLabelTTF* getItemLabelDragon() const { return m_ItemLabelDragon; }

private:
    // Each label is null until the layout binds it.
    cc::CCLabelTTF* m_TimeLabel = nullptr;
    cc::CCLabelTTF* m_ItemLabelDeer = nullptr;
    cc::CCLabelTTF* m_ItemLabelTiger = nullptr;
    cc::CCLabelTTF* m_ItemLabelDragon = nullptr;
};

typedef ScreenLoader<XTDWSceneTitlePanelControl, cc::extension::CCNodeLoader> XTDWSceneTitlePanelControlLoader;
