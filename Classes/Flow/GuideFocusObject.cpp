#include "Flow/GuideFocusObject.h"

#include "base_nodes/CCNode.h"
#include "Flow/GuideManager.h"

GuideFocusObject::~GuideFocusObject()
{
    for (auto& entry : m_FocusNodes)
        if (cc::CCNode* node = entry.second.get())
            removeFocusNode(node);
}

void GuideFocusObject::registerFocusNodeForLoationType(cc::CCNode* node, GuideLocationType location)
{
    if (GuideManager::isGuideFinished())
        return;
    m_FocusNodes[location].reset(node);
    GuideModel* model = GuideModel::sharedModel();
    model->setFocusNodeForLocation(location, node);
    if (location == model->m_CurrentFocusLocation)
        GuideManager::updateCurrentFocusLocation(location);
}

void GuideFocusObject::focusLocationEventDidHandled(GuideLocationType location)
{
    if (GuideManager::isGuideFinished() || location == 0)
        return;
    GuideManager::focusLocationEventDidHandled(location);
    GuideModel::sharedModel()->setFocusNodeForLocation(location, nullptr);
}

void GuideFocusObject::removeFocusNode(cc::CCNode* node)
{
    // A screen that outlives the game data (at the end of a run) has nothing to clear.
    if (GuideModel* model = GuideModel::existingModel())
        model->clearFocusNode(node);
}

bool GuideFocusObject::shouldIgnoreNodeEvent(cc::CCNode* node) const
{
    if (GuideManager::isGuideFinished())
        return false;
    // Only while the spotlight holds the screen: one waiting for a screen that never
    // comes leaves every button answering.
    const GuideModel* model = GuideModel::sharedModel();
    return model->m_CurrentFocusLocation != 0 &&
           model->getFocusNodeForLocation(model->m_CurrentFocusLocation) != node && GuideManager::spotlightHoldsTouches();
}

GuideLocationType GuideFocusObject::getFocusNodeLocationType(cc::CCNode* node) const
{
    if (GuideManager::isGuideFinished() || !node)
        return 0;
    for (const auto& entry : m_FocusNodes)
        if (entry.second.get() == node)
            return entry.first;
    return 0;
}

cc::CCNode* GuideFocusObject::getRegisteredFoucusNodeByLocationType(GuideLocationType location) const
{
    auto found = m_FocusNodes.find(location);
    return found == m_FocusNodes.end() ? nullptr : found->second.get();
}
