/*
 * Declares the ladder's battle panel: a node that takes its labels and icons from a layout through
 * the member-variable assigner and receives the battle's bonus, title and mission updates through
 * the IBattleModePanel interface. The pointer members stay null until the layout assigns them, so
 * every getter can return null before loading.
 */
#pragma once

#include "base_nodes/CCNode.h"
#include "Battle/IBattleFlow.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCNodeLoader.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

// The ladder's panel in the battle: the level's title, the bonuses bought for it, the
// time left and the enemies still to defeat.
class GGZJBuffPanelControl : public cc::CCNode,
                             public cc::extension::CCBMemberVariableAssigner,
                             public IBattleModePanel {
public:
    static GGZJBuffPanelControl* create();
    static const char* className() { return "GGZJBuffPanelControl"; }

    // Receives the three bonus values the battle flow pushes to this panel.
    void updateBuffInfo(int health, int attack, int defence) override;
    void updateMissionTitle(const char* title) override;
    void updateMissionInfo(GameSceneInfo* info) override;
    // Called by the layout reader once for each named member node.
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCLabelTTF* getHealthLabel() const { return m_HealthLabel; }
    cc::CCLabelTTF* getAttackLabel() const { return m_AttackLabel; }
    cc::CCLabelTTF* getDefenceLabel() const { return m_DefenceLabel; }
    cc::CCLabelTTF* getTimeLabel() const { return m_TimeLabel; }
    cc::CCLabelTTF* getMissionTitleLabel() const { return m_MissionTitleLabel; }
    cc::CCLabelTTF* getTaskInfoLabel() const { return m_TaskInfoLabel; }

private:
    // Not owned; each stays null if the layout has no node of that name.
    cc::CCSprite* m_HealthIcon = nullptr;
    cc::CCSprite* m_AttackIcon = nullptr;
    cc::CCSprite* m_DefenceIcon = nullptr;
    cc::CCLabelTTF* m_HealthLabel = nullptr;
    cc::CCLabelTTF* m_AttackLabel = nullptr;
    cc::CCLabelTTF* m_DefenceLabel = nullptr;
    cc::CCLabelTTF* m_TimeLabel = nullptr;
    cc::CCLabelTTF* m_MissionTitleLabel = nullptr;
    cc::CCLabelTTF* m_TaskInfoLabel = nullptr;
};

// Pairs the panel with a plain node loader, so its layout root is read as a CCNode.
typedef ScreenLoader<GGZJBuffPanelControl, cc::extension::CCNodeLoader> GGZJBuffPanelControlLoader;
