#pragma once

// Other players of the sample world, invented for this repository: the stand-in server keeps
// them as accounts of their own, so that the friend screens have someone to find and invite
// and the arena has opponents with real teams.

#include <string>
#include <vector>

namespace sample {

struct SampleItem {
    unsigned model;
    int level;
};

struct SampleHero {
    unsigned model;
    int level;
    int quality;       // 1 white to 4 purple
    int qualityLevel;  // evolution step
    std::vector<SampleItem> wears;  // one of a kind at most
};

struct SamplePlayer {
    const char* device;    // their login identity, never a client's
    const char* nickname;
    int level;
    int prestige;
    std::vector<SampleHero> team;  // the fight order
    // The campaign reached: the last chapter with a won stage, per difficulty (0 none).
    int normalChapter;
    int hardChapter;
};

const std::vector<SamplePlayer>& samplePlayers();

} // namespace sample
