#include "Screens/Social/SocialScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/MessageTableControl.h"
#include "Screens/Social/RewardTableControl.h"

void installSocialScreens(FlowScreens& screens)
{
    screens.panels["FriendTableControl"] = []() -> TransitionDelegate* { return FriendTableControl::control(); };
    screens.panels["RewardTableControl"] = []() -> TransitionDelegate* { return RewardTableControl::control(); };
    screens.panels["MessageTableControl"] = []() -> TransitionDelegate* { return MessageTableControl::control(); };
}
