/*
 * Registers the shop hub's panel factory with the flow under the key "ShopControl".
 */
#include "Screens/Shop/ShopScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Shop/ShopControl.h"

void installShopScreens(FlowScreens& screens)
{
    screens.panels["ShopControl"] = []() -> TransitionDelegate* { return ShopControl::control(); };
}
