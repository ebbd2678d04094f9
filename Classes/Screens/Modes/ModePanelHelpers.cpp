/*
 * Routes panel pushes and pops to the scene manager's home menu. Either call does nothing without
 * a home menu, and a push also does nothing without a panel.
 */
#include "Screens/Modes/ModePanelHelpers.h"

#include "Flow/MainMenu.h"
#include "UI/SceneManager.h"

namespace modescreens {

void pushPanel(TransitionDelegate* panel)
{
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    if (home && panel)
        home->pushTransitionView(panel, 0.5f, 0.5f);
}

void popPanel()
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

} // namespace modescreens
