/*
 * Fills the ladder's buff panel. updateBuffInfo writes the three stat boosts as percentages, and
 * updateMissionTitle and updateMissionInfo write the stage title, time left and kill goal from a
 * scene info. Labels come from the layout by name.
 */
#include "Screens/Modes/GGZJBuffPanelControl.h"

#include <string>

#include "Battle/GameSceneInfo.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"

using namespace cc;

GGZJBuffPanelControl* GGZJBuffPanelControl::create() { return createNode<GGZJBuffPanelControl>(); }

void GGZJBuffPanelControl::updateBuffInfo(int health, int attack, int defence)
{
    // Each value is printed as given with "%" appended, so 15 shows as "15%" and -5 as "-5%".
    modescreens::setText(m_HealthLabel, std::to_string(health) + "%");
    modescreens::setText(m_AttackLabel, std::to_string(attack) + "%");
    modescreens::setText(m_DefenceLabel, std::to_string(defence) + "%");
}

// A null title clears the label instead of passing null on.
void GGZJBuffPanelControl::updateMissionTitle(const char* title) { modescreens::setText(m_MissionTitleLabel, title ? title : ""); }

void GGZJBuffPanelControl::updateMissionInfo(GameSceneInfo* info)
{
    // With no info, the time and task labels keep whatever they showed before.
    if (!info)
        return;
    modescreens::setText(m_TimeLabel, info->getDescriptionForInfo(kGameSceneInfoRemainingTime));
    modescreens::setText(m_TaskInfoLabel, info->getDescriptionForInfo(kGameSceneInfoKillsNeeded));
}

// The three icons are bound but never written here. The call returns true for every name and
// target.
bool GGZJBuffPanelControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_HealthIcon", node, m_HealthIcon) || bindLayoutMember(name, "m_AttackIcon", node, m_AttackIcon) ||
            bindLayoutMember(name, "m_DefenceIcon", node, m_DefenceIcon) ||
            bindLayoutMember(name, "m_HealthLabel", node, m_HealthLabel) ||
            bindLayoutMember(name, "m_AttackLabel", node, m_AttackLabel) ||
            bindLayoutMember(name, "m_DefenceLabel", node, m_DefenceLabel) ||
            bindLayoutMember(name, "m_TimeLabel", node, m_TimeLabel) ||
            bindLayoutMember(name, "m_MissionTitleLabel", node, m_MissionTitleLabel) ||
            bindLayoutMember(name, "m_TaskInfoLabel", node, m_TaskInfoLabel);
    return true;
}
