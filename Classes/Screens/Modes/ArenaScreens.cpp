/*
 * Binds the flow's arena entries (the page factory and a result-menu builder) and opens the player
 * popup for a ranking entry.
 */
#include "Screens/Modes/ArenaScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Modes/ContestStartControl.h"
#include "Screens/Modes/JWCCompleteMenu.h"
#include "Screens/Social/FriendDetailInfoControl.h"

void installArenaScreens(FlowScreens& screens)
{
    // The page is built under the name "ContestStartControl" each time the flow asks for it.
    screens.panels["ContestStartControl"] = []() -> TransitionDelegate* { return ContestStartControl::control(); };
    screens.arenaResultMenu = [](bool won, int prestige, int rank) -> GameMenu* {
        // A menu that cannot be read is returned as null without being updated.
        JWCCompleteMenu* menu = JWCCompleteMenu::menu();
        if (menu)
            menu->updateMenu(won, prestige, rank);
        return menu;
    };
}

void showArenaPlayerDetail(const JWCPlayer& entry)
{
    // Nothing is shown when the popup layout cannot be read.
    if (FriendDetailInfoControl* popup = FriendDetailInfoControl::control()) {
        popup->updateJWCPlayerInfo(entry);
        popup->show();
    }
}
