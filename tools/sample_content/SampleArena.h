#pragma once

// The sample game's arena, its points shop and the hero collection book, invented for this
// repository. The stand-in server judges by it; the sample writer puts the arena's rank
// bands into "Jwc.lua".

#include <string>
#include <vector>

namespace sample {

// A band of arena ranks: the points it pays every 10 minutes.
struct ArenaRankBand {
    int rankFrom, rankTo;
    int salary;
};
const std::vector<ArenaRankBand>& arenaRankBands();
// Points every 10 minutes at the rank (the lowest band's beyond the table).
int arenaSalary(int rank);

// Challenges a day, and the purchase of more: ingots for `challengesPerPurchase`, at most
// `purchasesPerDay` purchases a day.
struct ArenaRules {
    int challengesPerDay;
    int purchasePrice;
    int challengesPerPurchase;
    int purchasesPerDay;
    int prestigeForWin;
    int prestigeForLoss;
    int rowsAbove;  // entries listed just above the player
    int rowsBelow;
    int topRows;
};
const ArenaRules& arenaRules();

// One offer of the points shop: evolution pills for arena points.
struct PointsOffer {
    int pills;
    int price;
};
const std::vector<PointsOffer>& pointsOffers();

// Addition types of the collection book.
enum AdditionType { kAddAttack = 2, kAddDefense = 3, kAddLife = 4 };

struct CollectionGroup {
    unsigned id;
    int volume;  // 0 first ("han"), 1 second ("warlord")
    const char* name;
    std::vector<unsigned> members;
    int additionType;
    int amount;
};
const std::vector<CollectionGroup>& collectionGroups();
// The bonus every group of a volume active gives, in percent.
struct VolumeBonus {
    int additionType;
    int percent;
};
VolumeBonus collectionVolumeBonus(int volume);
// "han" 0, "warlord" 1, anything else -1.
int collectionVolume(const std::string& name);

} // namespace sample
