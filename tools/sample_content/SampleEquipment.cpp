/*
 * Holds the sample equipment models and the formulas built on them: value by level, pieces needed
 * to combine by quality, strengthening and sale prices, and the starting items. Lookups scan the
 * static table in order and return pointers into it, and those pointers stay valid for the whole
 * run.
 */
#include "SampleEquipment.h"

namespace sample {

const std::vector<EquipmentModel>& equipmentModels()
{
    static const std::vector<EquipmentModel> models = {
        {501, "铁剑", kWeapon, 1, 30, 300, "寻常的铁剑。", {}, 0x9aa4b0},
        {502, "皮甲", kArmour, 1, 20, 200, "鞣过的兽皮甲。", {}, 0x9a6a3a},
        {503, "玉佩", kOrnament, 1, 15, 150, "温润的小玉佩。", {}, 0x7ac8a0},
        {511, "雾刃", kWeapon, 3, 80, 800, "沼王营中缴获的利刃。", {102, 105}, 0x5a8ad8},
        {512, "苇编盾甲", kArmour, 2, 45, 450, "芦苇编成，轻而坚韧。", {102}, 0xb8b060},
        {513, "灰林护符", kOrnament, 3, 50, 500, "刻着狼纹的护符。", {101, 103, 104}, 0x707078},
        {521, "断斧", kWeapon, 4, 150, 1500, "断斧将军的战斧，斧刃已缺。", {}, 0xa040a0},
    };
    return models;
}

const EquipmentModel* equipmentModel(unsigned id)
{
    for (const EquipmentModel& model : equipmentModels())
        if (model.id == id)
            return &model;
    return nullptr;
}

// The table has one field a slot, so the last model naming the hero holds it.
unsigned exclusiveEquipment(unsigned heroModel, int type)
{
    // Stays 0 when no model of that type names the hero.
    unsigned exclusive = 0;
    for (const EquipmentModel& model : equipmentModels())
        for (unsigned hero : model.exclusiveHeroes)
            if (hero == heroModel && model.type == type)
                exclusive = model.id;
    return exclusive;
}

int64_t equipmentValue(const EquipmentModel& model, int level)
{
    // Levels below 1 count as 1, and growth is per hundred levels: model 511 at level 5 is 80 + 4
    // * 800 / 100 = 112.
    return int64_t(model.value) + (int64_t(level > 0 ? level : 1) - 1) * model.growth / 100;
}

namespace {
const int kPieces[][2] = {{1, 5}, {2, 10}, {3, 20}, {4, 40}};
}

int piecesToCombine(int quality)
{
    for (const auto& entry : kPieces)
        if (entry[0] == quality)
            return entry[1];
    // Qualities outside 1 to 4 need 0 pieces, so piecesCombine accepts any non-negative count for
    // them.
    return 0;
}

bool piecesCombine(int quality, int64_t pieces) { return pieces >= piecesToCombine(quality); }

const std::vector<int>& combineQualities()
{
    static const std::vector<int> qualities = {1, 2, 3, 4};
    return qualities;
}

int64_t strengthenPrice(const EquipmentModel& model, int level)
{
    const int ratio = model.type == kOrnament ? 3 : 2;
    // Ornaments cost more: model 513, quality 3, at level 2 costs 100 + 2 * 50 * 3 * 3 = 1000.
    return 100 + int64_t(level) * 50 * ratio * model.quality;
}

int64_t salePrice(const EquipmentModel& model, int level)
{
    // Model 501 at level 3 sells for 100 + 40 * 2 = 180.
    return 100 * int64_t(model.quality) + 40 * (int64_t(level) - 1);
}

const std::vector<StartingItem>& startingEquipment()
{
    static const std::vector<StartingItem> items = {
        {501, 1, true}, {502, 1, false}, {503, 2, false}, {512, 1, false}};
    return items;
}

const std::vector<StartingPieces>& startingPieces()
{
    static const std::vector<StartingPieces> pieces = {{503, 6}, {511, 4}};
    return pieces;
}

} // namespace sample
