/*
 * Keeps this screen's focus for each location in a map and copies each one into the shared guide
 * model. Registration is skipped once every guide is finished. Registering the location the model
 * is currently waiting on also moves the spotlight onto it. Lookups read each focus's current
 * node, so a table row resolves to whichever cell holds it at that moment.
 */
#include "Flow/GuideFocusObject.h"

#include "base_nodes/CCNode.h"
#include "Flow/GuideManager.h"

GuideFocusObject::~GuideFocusObject()
{
    // existingModel avoids creating a model during teardown, and only this screen's registered
    // focuses are cleared.
    if (GuideModel* model = GuideModel::existingModel())
        for (const auto& entry : m_Focuses)
            model->clearFocus(entry.second);
}

void GuideFocusObject::registerFocusNodeForLoationType(cc::CCNode* node, GuideLocationType location)
{
    registerFocus(GuideFocus(node), location);
}

void GuideFocusObject::registerFocusRowForLocationType(TableViewPro* table, unsigned int row, GuideFocus::NodeOfCell nodeOf,
                                                       GuideLocationType location)
{
    registerFocus(GuideFocus(table, row, std::move(nodeOf)), location);
}

void GuideFocusObject::registerFocus(const GuideFocus& focus, GuideLocationType location)
{
    if (GuideManager::isGuideFinished())
        return;
    // Registering a location again replaces its earlier focus, both here and in the model.
    m_Focuses[location] = focus;
    GuideModel* model = GuideModel::sharedModel();
    model->setFocusForLocation(location, focus);
    if (location == model->m_CurrentFocusLocation)
        GuideManager::updateCurrentFocusLocation(location);
}

void GuideFocusObject::focusLocationEventDidHandled(GuideLocationType location)
{
    if (GuideManager::isGuideFinished() || location == 0)
        return;
    GuideManager::focusLocationEventDidHandled(location);
    // The model's node is cleared only after the manager has handled the event.
    GuideModel::sharedModel()->setFocusNodeForLocation(location, nullptr);
}

void GuideFocusObject::removeFocusNode(cc::CCNode* node)
{
    // A screen that outlives the game data (at the end of a run) has nothing to clear.
    if (GuideModel* model = GuideModel::existingModel())
        model->clearFocus(GuideFocus(node));
}

bool GuideFocusObject::shouldIgnoreNodeEvent(cc::CCNode* node) const
{
    if (GuideManager::isGuideFinished())
        return false;
    // Only while the spotlight holds the screen: one waiting for a screen that never
    // comes leaves every button answering.
    const GuideModel* model = GuideModel::sharedModel();
    // Location 0 means nothing is focused, so no tap is ignored. A tap on a node other than the
    // focused one is dropped only while the spotlight holds touches.
    return model->m_CurrentFocusLocation != 0 &&
           model->getFocusNodeForLocation(model->m_CurrentFocusLocation) != node && GuideManager::spotlightHoldsTouches();
}

GuideLocationType GuideFocusObject::getFocusNodeLocationType(cc::CCNode* node) const
{
    if (GuideManager::isGuideFinished() || !node)
        return 0;
    // If a node is registered under several locations, the lowest location in map order is
    // returned.
    for (const auto& entry : m_Focuses)
        if (entry.second.currentNode() == node)
            return entry.first;
    return 0;
}

cc::CCNode* GuideFocusObject::getRegisteredFoucusNodeByLocationType(GuideLocationType location) const
{
    auto found = m_Focuses.find(location);
    // Unlike the lookup above, this one answers even after every guide is finished.
    return found == m_Focuses.end() ? nullptr : found->second.currentNode();
}
