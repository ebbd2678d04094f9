#pragma once

struct FlowScreens;

// Fills the flow's entries of the friend, message, reward, gift-code and announcement screens.
void installSocialScreens(FlowScreens& screens);
