#pragma once

// The sample game's own content, invented for this repository: heroes, enemies and the two
// chapters of the campaign. One description serves the sample-resource writer (which turns
// it into data scripts, tables and art) and the stand-in server (which judges battles and
// hands out rewards by it), so the two always agree.

#include <string>
#include <vector>

namespace sample {

// Professions as the design tables number them.
enum Profession { kWarrior = 1, kAssassin = 2, kStrategist = 3, kArcher = 4, kPriest = 5 };

// The three heroes a new player chooses from.
constexpr unsigned kStartingStrategist = 101;
constexpr unsigned kStartingWarrior = 102;
constexpr unsigned kStartingArcher = 103;

struct UnitModel {
    unsigned id;
    const char* name;        // shown in the game (Simplified Chinese)
    int quality;             // 1 white to 4 purple
    int profession;
    unsigned skill;          // "skill.lua" row
    unsigned texture;        // the number in "QUV_Character_<texture>_..." frame names
    unsigned dataModel;      // "DataModel.obj" row: base values and growth
    const char* description;
    unsigned colour;         // 0xRRGGBB of its drawn figure
    int strength = 100;      // percent of its profession's base values
};

// Heroes the player can own, then enemies.
const std::vector<UnitModel>& heroModels();
const std::vector<UnitModel>& enemyModels();
const UnitModel* unitModel(unsigned id);

bool isStartingHero(unsigned id);

struct WaveUnit {
    unsigned model;
    int level;
    int type;  // 1 ordinary, 2 and 3 the strong kinds (3 a boss)
};

// One enemy wave of a stage, in script coordinates (pixels from the map's top left).
struct Wave {
    int time;       // release second
    int x, y;
    int direction;  // 1 up, 2 down, 3 left, 4 right
    std::vector<WaveUnit> units;
    int moveType;   // 0 standing, 1 route, 2 area, 3 chase, 4 turret
    int speed;
    std::vector<std::pair<int, int>> route;
    int ai;         // "AIconfig.lua" row, 0 for none
};

// What the server hands out in a battle: a soldier that joins the line, or a pick-up.
struct Drop {
    int wave;        // 1-based: the wave's team id
    int index;       // 1-based unit of the wave
    bool unit;       // true: id is a unit model to summon; false: a pick-up kind 1 to 9
    unsigned id;
};

struct Stage {
    int chapter;
    int section;
    const char* name;
    int power;           // stamina a battle costs
    int challengeTimes;  // battles a day
    int timeLimit;       // seconds
    int rewardExp;
    int rewardMoney;     // copper for a won battle
    int music;           // 11 to 13
    int mapId;
    int passNumber;      // enemies to defeat to pass (the kill-count pass type)
    std::vector<Wave> waves;
    std::vector<Drop> drops;
    unsigned firstClearHero;  // hero model given once, at the first won battle; 0 none
    unsigned soulModel;       // a soul of this hero model for every won battle; 0 none
};

struct Chapter {
    int number;
    const char* name;
    const char* info;
    int mapX, mapY;     // the chapter's place on the chapter map, in points (y from the map's top)
    int completeGold;   // ingots for clearing the chapter
    int completeCopper;
    std::vector<Stage> stages;
};

const std::vector<Chapter>& campaign();
// The main tutorial leads through the first chapter's first stages, this many.
constexpr int kTutorialStages = 3;
const Stage* findStage(int chapter, int section);
// The stage after this one in the campaign, or null after the last.
const Stage* nextStage(int chapter, int section);

// Tile maps of the battle field: square tiles, walls around the edge and a few inside.
// The top edge is two rows deep, so that with the view at the top of the map some of it
// shows below the battle's bar along the top of the screen.
constexpr int kTileSize = 64;      // pixels
constexpr int kMapColumns = 15;
constexpr int kMapRows = 22;       // most maps; the first stage's is taller
constexpr int kTopWallRows = 2;
constexpr int kMapHeight = kTileSize * kMapRows;  // script y runs down from the top
struct MapLayout {
    int id;
    std::vector<std::pair<int, int>> innerWalls;  // (column, row) from the top left
    int startColumn, startRow;                     // where the player's line begins
    int rows = kMapRows;

    int height() const { return rows * kTileSize; }
};
const std::vector<MapLayout>& maps();
// The map of this id, or null.
const MapLayout* findMap(int id);

// Players level up to this level; the level table holds a record for every level to it.
constexpr int kPlayerLevelCap = 60;
// Player experience needed to leave each level (index 0 is level 1), one entry a level to
// the cap.
const std::vector<int>& playerLevelExperience();

} // namespace sample
