/*
 * Holds the sample arena's fixed tables: rank bands, challenge rules, points-shop offers and
 * collection groups. Each is a function-local static that is built on its first call and returned
 * by reference. Small lookups work over these tables.
 */
#include "SampleArena.h"

#include "SampleCampaign.h"

namespace sample {

const std::vector<ArenaRankBand>& arenaRankBands()
{
    static const std::vector<ArenaRankBand> bands = {{1, 1, 60}, {2, 3, 45}, {4, 10, 30}, {11, 100, 15},
                                                     {101, 100000, 5}};
    return bands;
}

int arenaSalary(int rank)
{
    // Bands are checked in order, so rank 7 falls in 4 to 10 and pays 30.
    for (const ArenaRankBand& band : arenaRankBands())
        if (rank >= band.rankFrom && rank <= band.rankTo)
            return band.salary;
    // Ranks outside every band, such as 0 or 200000, get the last band's 5.
    return arenaRankBands().back().salary;
}

const ArenaRules& arenaRules()
{
    // In field order: 5 challenges, price 20, 5 per purchase, 3 purchases, prestige 12 and 3, rows
    // 3 above, 2 below, 3 top.
    static const ArenaRules rules{5, 20, 5, 3, 12, 3, 3, 2, 3};
    return rules;
}

const std::vector<PointsOffer>& pointsOffers()
{
    static const std::vector<PointsOffer> offers = {{1, 100}, {5, 450}};
    return offers;
}

const std::vector<CollectionGroup>& collectionGroups()
{
    static const std::vector<CollectionGroup> groups = {
        {1, 0, "芦苇三友", {kStartingStrategist, kStartingWarrior, kStartingArcher}, kAddAttack, 5},
        {2, 0, "乡野双雄", {106, 107}, kAddLife, 8},
        {3, 0, "渡口同袍", {kStartingWarrior, 106}, kAddDefense, 4},
        {4, 1, "医者与刺客", {104, 105}, kAddAttack, 6},
        {5, 1, "夜行者", {105, kStartingArcher, 107}, kAddDefense, 6},
    };
    return groups;
}

VolumeBonus collectionVolumeBonus(int volume)
{
    // Every volume other than 0 gets the attack bonus, including -1.
    return volume == 0 ? VolumeBonus{kAddLife, 5} : VolumeBonus{kAddAttack, 8};
}

int collectionVolume(const std::string& name)
{
    return name == "han" ? 0 : name == "warlord" ? 1 : -1;
}

} // namespace sample
