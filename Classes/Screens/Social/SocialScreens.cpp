#include "Screens/Social/SocialScreens.h"

#include "Flow/FlowScreens.h"

void installSocialScreens(FlowScreens& screens) { (void)screens; }
