/*
 * Fills the hunt's battle panel. The remaining time comes from the scene info. The three kill
 * counts come from the current game layer's hunt tally, looked up by the model ids the header
 * names. If there is no scene or no layer, every count shows 0, and the labels are still written.
 */
#include "Screens/Modes/XTDWSceneTitlePanelControl.h"

#include <map>
#include <string>

#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/GameSceneInfo.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/CreateNode.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
// A model the tally lacks reads 0; the tally itself is only read.
int killsOf(const std::map<unsigned int, int>* tally, unsigned int model)
{
    if (!tally)
        return 0;
    auto found = tally->find(model);
    return found == tally->end() ? 0 : found->second;
}
} // namespace

XTDWSceneTitlePanelControl* XTDWSceneTitlePanelControl::create() { return createNode<XTDWSceneTitlePanelControl>(); }

void XTDWSceneTitlePanelControl::updateMissionInfo(GameSceneInfo* info)
{
    // With no info, every label keeps what it showed.
    if (!info)
        return;
    modescreens::setText(m_TimeLabel, info->getDescriptionForInfo(kGameSceneInfoRemainingTime));
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    GameLayer* field = scene ? scene->getGameLayer() : nullptr;
    // Points at the layer's own map, read only within this call.
    const std::map<unsigned int, int>* tally = field ? &field->getHuntKillCounts() : nullptr;
    // With a tally of {227: 3}, this shows 3 deer, then 0 tigers and 0 dragons.
    modescreens::setText(m_ItemLabelDeer, std::to_string(killsOf(tally, kDeer)));
    modescreens::setText(m_ItemLabelTiger, std::to_string(killsOf(tally, kTiger)));
    modescreens::setText(m_ItemLabelDragon, std::to_string(killsOf(tally, kDragon)));
}

// Each name binds at most one member; the chain stops at the first match.
bool XTDWSceneTitlePanelControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TimeLabel", node, m_TimeLabel) ||
            bindLayoutMember(name, "m_ItemLabelDeer", node, m_ItemLabelDeer) ||
            bindLayoutMember(name, "m_ItemLabelTiger", node, m_ItemLabelTiger) ||
            bindLayoutMember(name, "m_ItemLabelDragon", node, m_ItemLabelDragon);
    // Gives true for every name, bound or not.
    return true;
}
