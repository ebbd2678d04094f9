#pragma once

// The sample game's roster rules and its hero keeper: the souls recruiting a hero of each
// quality takes (shared by the sample set's "SysConfig.lua" and the stand-in server), and
// an account that owns enough heroes, souls, items and pills to use every hero screen.

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

// Souls a hero of the quality (1 white to 4 purple) takes to recruit; 0 for other qualities.
int soulsToRecruit(int quality);
// Whether the souls held recruit a hero of the quality, as the client's roster judges it:
// a quality without a count takes none, so any souls held recruit it.
bool soulsRecruit(int quality, int64_t souls);
// The "Herosoul_Table" line of "SysConfig.lua".
std::string herosoulTable();

struct KeeperHero {
    unsigned model;
    int level;
    int qualityLevel;  // evolution step
    long long experience;
    bool fights;
};
struct KeeperItem {
    unsigned model;
    int level;
    int wearer;  // index into heroes, -1 for none
};
struct HeroKeeper {
    const char* device;  // the identity the client's debug-device switch signs in with
    const char* nickname;
    int level;
    long long coppers, ingots, pills;
    std::vector<KeeperHero> heroes;  // the fight order is the order of those that fight
    std::vector<std::pair<unsigned, long long>> souls;
    std::vector<KeeperItem> items;
};
const HeroKeeper& heroKeeper();

} // namespace sample
