#pragma once

// The sample game's rules of hero growth, shared by the sample-resource writer (the level
// and value tables, "Ability.lua") and the stand-in server (upgrades, evolutions and
// dismantlings), so that what the client shows and what the server decides agree.

#include <cstdint>
#include <string>
#include <vector>

#include "SampleCampaign.h"
#include "SampleEquipment.h"

namespace sample {

// Heroes level up to this level.
constexpr int kHeroLevelCap = 60;
// Experience a hero of the level needs for the next (0 at the cap and beyond).
int heroLevelExperience(int level);

// A unit's values: at level 1, and their growth a level in hundredths.
struct UnitValues {
    int health = 0, attack = 0, defence = 0;
};
UnitValues unitBaseValues(const UnitModel& model);
UnitValues unitGrowth(const UnitModel& model);
// An owned hero's values at the level and evolution step, as the client computes them.
UnitValues heroValues(const UnitModel& model, int level, int rating);
// An item a hero wears, at its strengthening level.
struct WornItem {
    const EquipmentModel* model;
    int level;
};
// The values the client shows for an owned hero: those above with what it wears added, an
// item of its own exclusive kind counting 1.2 times (the sample game gives no group bonuses).
UnitValues heroShownValues(const UnitModel& model, int level, int rating, const std::vector<WornItem>& worn);
// A team's combat power is the sum of its heroes' shown values, health counting a fifth.
int64_t combatPowerOf(const UnitValues& shown);

// Feeding heroes: the experience a material of each quality gives (1 white to 4 purple),
// the copper each material costs, and the share of a material's own experience passed on.
int materialExperience(int quality);
constexpr int kCopperPerMaterial = 100;
constexpr int kMaterialExperiencePercent = 80;

// Evolution steps: step n (from 1) adds a share to the values and needs pills, cards of
// the same model and copper.
struct EvolveStep {
    int star;
    int addPercent;
    int pills;
    int cards;
    int copper;
};
const std::vector<EvolveStep>& evolveSteps();

// Dismantling: allowed from this level, for ingots by evolution step.
constexpr int kDismantleLevel = 30;
int dismantleIngots(int rating);

// "Ability.lua" of the sample set, written from the rules above.
std::string abilityScript();

} // namespace sample
