/*
 * Computes the sample game's hero numbers: the experience each level needs, a unit's level-1
 * values from its profession row scaled by quality and strength, growth of 8 percent of base per
 * level, and the evolution step's bonus. heroShownValues builds on heroValues, which builds on
 * unitBaseValues, unitGrowth and evolveSteps, so a change to any base rule reaches every figure
 * above it. combatPowerOf folds the shown values into one number. abilityScript writes the same
 * constants and steps into the client's script text, keeping the client's table in step with what
 * the server decides here.
 */
#include "SampleGrowth.h"

#include <cmath>

namespace sample {

namespace {
// Level-1 values by profession (warrior, assassin, strategist, archer, priest).
const int kBase[6][3] = {{0, 0, 0}, {620, 55, 30}, {420, 70, 15}, {380, 85, 12}, {400, 75, 14}, {450, 45, 18}};
} // namespace

int heroLevelExperience(int level)
{
    // Only levels 1 to 59 need experience; level 4, for example, needs 30 times 4 to the power
    // 1.5, which is 240.
    if (level < 1 || level >= kHeroLevelCap)
        return 0;
    return static_cast<int>(30 * std::pow(level, 1.5));
}

// Scaled by quality; enemies are a little weaker than heroes of their level.
UnitValues unitBaseValues(const UnitModel& model)
{
    const int profession = model.profession >= 1 && model.profession <= 5 ? model.profession : 1;
    // Quality 1 gives 1.0 and quality 4 gives 1.45; a quality of 0 or less shrinks the values
    // below the white figures.
    const float quality = 1.0f + 0.15f * (model.quality - 1);
    // Ids from 200 up are taken as enemies at 0.8. Strength is a percent, so a strength-100
    // warrior hero of quality 3 gets a health of 620 times 1.3, which is 806.
    const float side = (model.id >= 200 ? 0.8f : 1.0f) * model.strength / 100.0f;
    UnitValues values;
    values.health = static_cast<int>(kBase[profession][0] * quality * side);
    values.attack = static_cast<int>(kBase[profession][1] * quality * side);
    values.defence = static_cast<int>(kBase[profession][2] * quality * side);
    return values;
}

// 8 % of the base a level.
UnitValues unitGrowth(const UnitModel& model)
{
    const UnitValues base = unitBaseValues(model);
    // Growth is kept in hundredths, so eight times the base is 8 percent a level: a base health of
    // 806 gives 6448, which adds 64.48 health a level.
    return UnitValues{base.health * 8, base.attack * 8, base.defence * 8};
}

UnitValues heroValues(const UnitModel& model, int level, int rating)
{
    const UnitValues base = unitBaseValues(model), growth = unitGrowth(model);
    float add = 0;
    // The last step whose star equals the rating sets the bonus; a rating of 0, or one with no
    // step, adds nothing.
    for (const EvolveStep& step : evolveSteps())
        if (step.star == rating)
            add = step.addPercent / 100.0f;
    const float n = static_cast<float>(level - 1);
    // Each value is (base + (level - 1) × growth / 100) × (1 + bonus), truncated. A base of 806
    // with growth 6448 at level 11 and rating 2 gives (806 + 644.8) × 1.2, which truncates to
    // 1740.
    auto value = [&](int b, int g) { return static_cast<int>((b + n * (g / 100.0f)) * (add + 1.0f)); };
    return UnitValues{value(base.health, growth.health), value(base.attack, growth.attack),
                      value(base.defence, growth.defence)};
}

UnitValues heroShownValues(const UnitModel& model, int level, int rating, const std::vector<WornItem>& worn)
{
    UnitValues values = heroValues(model, level, rating);
    // Indexed by item type 1 to 3, with index 0 unused. An item with a null model gets type 0 and
    // is skipped, and only the first item of each type counts.
    bool taken[4] = {false, false, false, false};
    for (const WornItem& item : worn) {
        const int type = item.model ? item.model->type : 0;
        // One item a slot, as the client's slots hold them.
        if (type < kWeapon || type > kOrnament || taken[type])
            continue;
        taken[type] = true;
        int64_t value = equipmentValue(*item.model, item.level);
        // An item that matches the hero model's exclusive one of its type is multiplied by 1.2 in
        // float and then truncated.
        if (exclusiveEquipment(model.id, type) == item.model->id)
            value = static_cast<int64_t>(static_cast<float>(value) * 1.2f);
        // Weapons add to attack, armour adds to defence, and ornaments add to health.
        int& into = type == kWeapon ? values.attack : type == kArmour ? values.defence : values.health;
        into += static_cast<int>(value);
    }
    return values;
}

int64_t combatPowerOf(const UnitValues& shown)
{
    // The int64 first operand keeps the sum from overflowing int. Health is divided as an integer,
    // so attack 100, defence 50 and health 1004 give 350.
    return int64_t(shown.attack) + shown.defence + shown.health / 5;
}

// A white material is worth a new hero's first level, so the recruit the first stage gives
// lifts the starting hero to level 2.
int materialExperience(int quality)
{
    static const int kExperience[] = {0, 30, 40, 80, 160};
    // A quality outside 1 to 4 gets the white figure of 30, not 0.
    return quality >= 1 && quality <= 4 ? kExperience[quality] : kExperience[1];
}

const std::vector<EvolveStep>& evolveSteps()
{
    static const std::vector<EvolveStep> steps = {
        {1, 10, 2, 0, 1000}, {2, 20, 4, 1, 2000}, {3, 35, 8, 2, 4000}};
    return steps;
}

// Step 0 gives 10 ingots and step 3 gives 40.
int dismantleIngots(int rating) { return 10 + 10 * rating; }

std::string abilityScript()
{
    // Each figure comes from the same functions and constants the server uses, so the script
    // cannot drift from them.
    std::string script = "_exp_white_var = " + std::to_string(materialExperience(1)) +
                         "\n_exp_green_var = " + std::to_string(materialExperience(2)) +
                         "\n_exp_blue_var = " + std::to_string(materialExperience(3)) +
                         "\n_exp_purple_var = " + std::to_string(materialExperience(4)) +
                         "\n_fee_onecard_var = " + std::to_string(kCopperPerMaterial) +
                         "\n_cardexp_percent_var = " + std::to_string(kMaterialExperiencePercent) +
                         "\nHero_Evolve_Table = {";
    for (const EvolveStep& step : evolveSteps())
        script += (step.star > 1 ? ",\n                     " : "") + std::string("{star = ") +
                  std::to_string(step.star) + ", add_percent = " + std::to_string(step.addPercent) +
                  ", jjd_num = " + std::to_string(step.pills) + ", card_num = " + std::to_string(step.cards) +
                  ", fee = " + std::to_string(step.copper) + "}";
    // Unlike the lines above, the equipment upgrade table is written as literals, so changes to
    // the equipment rules do not reach it.
    return script + "}\nEquip_Update_Table = {basic_fee = 100, ratio_weapon = 2, ratio_armor = 2, ratio_ornament = 3, "
                    "sale_percent = 50}\n";
}

} // namespace sample
