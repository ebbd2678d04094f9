#include "Screens/Social/SocialScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Social/FriendTableControl.h"

void installSocialScreens(FlowScreens& screens)
{
    screens.panels["FriendTableControl"] = []() -> TransitionDelegate* { return FriendTableControl::control(); };
}
