#pragma once

// The sample game's equipment, invented for this repository: the models the design table
// holds, what combining their pieces takes, what strengthening and selling cost, and the
// kit a new account starts with. The sample-resource writer and the stand-in server both
// read it, so the client's tables and the server's rules agree.

#include <cstdint>
#include <vector>

namespace sample {

enum EquipType { kWeapon = 1, kArmour = 2, kOrnament = 3 };

struct EquipmentModel {
    unsigned id;
    const char* name;
    int type;        // EquipType
    int quality;     // 1 white to 4 purple
    unsigned value;  // at level 1
    unsigned growth; // per level, in hundredths
    const char* description;
    std::vector<unsigned> exclusiveHeroes;  // hero models that take 1.2 times its value
    unsigned colour;                        // 0xRRGGBB of its drawn picture
};

const std::vector<EquipmentModel>& equipmentModels();
const EquipmentModel* equipmentModel(unsigned id);
// The item of the type exclusive to the hero model, as its table record names it (0 for none).
unsigned exclusiveEquipment(unsigned heroModel, int type);

// The item's value at a level, as the client computes it from the table.
int64_t equipmentValue(const EquipmentModel& model, int level);
// Pieces one combination takes, by quality (0 for a quality without a count).
int piecesToCombine(int quality);
// Whether the pieces held make an item of the quality, as the client's piece tab judges
// it: a quality without a count takes none, so any pieces held make one.
bool piecesCombine(int quality, int64_t pieces);
// The qualities that have a combine count, in order.
const std::vector<int>& combineQualities();

// Strengthening: the highest level, and the copper the step from a level costs.
constexpr int kMaxEquipmentLevel = 20;
int64_t strengthenPrice(const EquipmentModel& model, int level);
// The copper an item sells for.
int64_t salePrice(const EquipmentModel& model, int level);

// A new account's kit: an item the first hero wears, items in the bag and pieces.
struct StartingItem {
    unsigned model;
    int level;
    bool worn;
};
const std::vector<StartingItem>& startingEquipment();
struct StartingPieces {
    unsigned model;
    int amount;
};
const std::vector<StartingPieces>& startingPieces();

} // namespace sample
