#include "Flow/GuideModel.h"

#include "base_nodes/CCNode.h"
#include "Player/GameDataManager.h"

GuideModel* GuideModel::sharedModel()
{
    GameDataManager* manager = GameDataManager::sharedManager();
    GuideModel* model = dynamic_cast<GuideModel*>(manager->m_GuideModel);
    if (!model) {
        model = new GuideModel();
        manager->setGuideModel(model);
    }
    return model;
}

GuideModel* GuideModel::existingModel()
{
    GameDataManager* manager = GameDataManager::existingManager();
    return manager ? dynamic_cast<GuideModel*>(manager->m_GuideModel) : nullptr;
}

void GuideModel::reset()
{
    m_Step = 0;
    m_MainFinished = false;
    m_ExtraIdle = false;
    m_CurrentFocusLocation = 0;
    m_FocusNodes.clear();
}

cc::CCNode* GuideModel::getFocusNodeForLocation(GuideLocationType location) const
{
    auto found = m_FocusNodes.find(location);
    return found == m_FocusNodes.end() ? nullptr : found->second.get();
}

void GuideModel::setFocusNodeForLocation(GuideLocationType location, cc::CCNode* node)
{
    m_FocusNodes[location].reset(node);
}

void GuideModel::clearFocusNode(cc::CCNode* node)
{
    for (auto& entry : m_FocusNodes)
        if (entry.second.get() == node)
            entry.second.reset();
}
