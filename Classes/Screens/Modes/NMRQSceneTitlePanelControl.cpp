/*
 * Fills the invasion battle's title panel with the home's remaining health, as a percent of the
 * configured home life, and the treasure score read from the current game scene's field.
 * updateMissionInfo ignores a null info. It shows 0 treasure when there is no game scene or no
 * layer, and the loader binds just the two labels.
 */
#include "Screens/Modes/NMRQSceneTitlePanelControl.h"

#include <string>

#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/GameSceneInfo.h"
#include "Data/GameConfig.h"
#include "Flow/ReplyReading.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/CreateNode.h"
#include "UI/SceneManager.h"

using namespace cc;

NMRQSceneTitlePanelControl* NMRQSceneTitlePanelControl::create() { return createNode<NMRQSceneTitlePanelControl>(); }

void NMRQSceneTitlePanelControl::updateMissionInfo(GameSceneInfo* info)
{
    if (!info)
        return;
    const float life = ReplyReading::data()->m_GameConfig->m_ScriptConfig.m_NmrqInfo.home_life;
    // A home configured without life reads 0 %, not a division by zero.
    const int percent = life > 0 && info->m_HomeHealth > 0 ? static_cast<int>(info->m_HomeHealth / life * 100) : 0;
    modescreens::setText(m_HomeHealthLabel, std::to_string(percent) + "%");
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    // A missing scene or layer makes the treasure label read 0.
    GameLayer* field = scene ? scene->getGameLayer() : nullptr;
    modescreens::setText(m_TreasureCountLabel, std::to_string(field ? field->getInvasionScore() : 0));
}

bool NMRQSceneTitlePanelControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_HomeHealthLabel", node, m_HomeHealthLabel) ||
            bindLayoutMember(name, "m_TreasureCountLabel", node, m_TreasureCountLabel);
    return true;
}
