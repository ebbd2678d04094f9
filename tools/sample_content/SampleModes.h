#pragma once

// The daily modes of the sample game: what the data scripts tell the client and the
// stand-in server decides by ("Ggzj.lua", "Nmrq.lua", "Xtdw.lua").

#include <vector>

namespace sample {

// The ladder: bonus prices in ladder points for 20, 50 and 100 percent, the tries of a
// day (a lost level takes one) and what a passed level brings.
struct LadderSettings {
    int lowPrice = 10;
    int mediumPrice = 20;
    int highPrice = 40;
    int dailyTries = 3;
    int pointsPerLevel = 5;
    int copperPerLevel = 100;
    int talvekEvery = 5;  // one talvek order every so many levels
    int rankedPlayers = 20;
};

// The invasion: its stamina, runs a day, copper per treasure, the lanes waves come down,
// the rows of its normal and hard squads, the waves of the first reply and of each further
// one, and the waves a run may have in all.
struct InvasionSettings {
    int stamina = 5;
    int dailyRuns = 3;
    int treasurePrice = 10;
    int homeLife = 1500;
    int lanes = 2;
    int normalRows = 2;
    int hardRows = 1;
    int firstWaves = 4;
    int furtherWaves = 2;
    int maxWaves = 30;
};

// The hunt: its stamina, runs a day, and the heroes its animals may carry: the n-th animal
// of a run (counted from 1) and the hero model it leaves.
struct HuntPrize {
    int animal;
    unsigned model;
};
struct HuntSettings {
    int stamina = 4;
    int dailyRuns = 2;
    int timeLimit = 90;
    std::vector<HuntPrize> prizes = {{2, 104}, {5, 106}};
};

const LadderSettings& ladder();
const InvasionSettings& invasion();
const HuntSettings& hunt();

} // namespace sample
