/*
 * Keeps the tutorial state inside the game data manager and maps guide locations to focus entries.
 * Screens set a location's focus, the spotlight reads it back, clearFocus blanks entries whose
 * focus is gone, and reset returns every field to its default.
 */
#include "Flow/GuideModel.h"

#include "Player/GameDataManager.h"

GuideModel* GuideModel::sharedModel()
{
    GameDataManager* manager = GameDataManager::sharedManager();
    // The slot is typed as the base interface. dynamic_cast gives null when it is empty or holds
    // another kind, and in both cases a fresh model is handed to setGuideModel.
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
    // Creates neither the manager nor the model.
    return manager ? dynamic_cast<GuideModel*>(manager->m_GuideModel) : nullptr;
}

void GuideModel::reset()
{
    m_Step = 0;
    m_MainFinished = false;
    m_ExtraIdle = false;
    m_CurrentFocusLocation = 0;
    m_Focuses.clear();
}

cc::CCNode* GuideModel::getFocusNodeForLocation(GuideLocationType location) const
{
    return getFocusForLocation(location).currentNode();
}

const GuideFocus& GuideModel::getFocusForLocation(GuideLocationType location) const
{
    // An unknown location returns this shared empty focus, so the returned reference outlives the
    // call and nothing is inserted into the map.
    static const GuideFocus kNothing;
    auto found = m_Focuses.find(location);
    return found == m_Focuses.end() ? kNothing : found->second;
}

void GuideModel::setFocusNodeForLocation(GuideLocationType location, cc::CCNode* node)
{
    setFocusForLocation(location, GuideFocus(node));
}

// operator[] inserts or overwrites, so a second set for the same location replaces the first.
void GuideModel::setFocusForLocation(GuideLocationType location, const GuideFocus& focus) { m_Focuses[location] = focus; }

void GuideModel::clearFocus(const GuideFocus& focus)
{
    // Matching entries are emptied, not erased; the location stays in the map and reads as a
    // default focus.
    for (auto& entry : m_Focuses)
        if (entry.second == focus)
            entry.second = GuideFocus();
}
