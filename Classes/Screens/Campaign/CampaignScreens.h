#pragma once

struct FlowScreens;

// Fills the flow's entries of the campaign road: the chapter map and its opening of a
// chapter's stage list (which leads on to the reinforcement picker).
void installCampaignScreens(FlowScreens& screens);
