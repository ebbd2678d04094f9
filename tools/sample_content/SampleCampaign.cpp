#include "SampleCampaign.h"

namespace sample {

namespace {
constexpr int kFirstStageMap = 5;
}

const std::vector<UnitModel>& heroModels()
{
    static const std::vector<UnitModel> models = {
        {kStartingStrategist, "墨岚", 2, kStrategist, 5, 1, 1, "熟读兵书的谋士，以风雷之术克敌。", 0x3f7fd8},
        {kStartingWarrior, "铁砧", 2, kWarrior, 1, 2, 2, "手持重盾的战士，冲在队伍最前。", 0xd8503f},
        {kStartingArcher, "青羽", 2, kArcher, 6, 3, 3, "百步穿杨的弓手，远远压制敌阵。", 0x3fb85a},
        {104, "白鹭", 3, kPriest, 10, 4, 4, "随军的医者，能为同伴止血疗伤。", 0xe8e0c8},
        {105, "夜枭", 3, kAssassin, 2, 5, 5, "行踪无定的刺客，专攻敌人后排。", 0x6a4fa0},
        {106, "石墩", 1, kWarrior, 1, 6, 6, "憨厚的乡勇，力气比谁都大。", 0xa07a4a},
        {107, "柳哨", 1, kArcher, 6, 7, 7, "村口的猎户，常年与芦苇为伴。", 0x8ab04a},
        // Summoned only: the two purple heroes of the top-tier draw.
        {108, "赤霄", 4, kWarrior, 17, 8, 8, "身披赤甲的名将，一人可当百骑。", 0xc83a5a},
        {109, "紫微", 4, kStrategist, 5, 9, 9, "观星布阵的军师，雷火随令而至。", 0x9a4fd8},
    };
    return models;
}

const std::vector<UnitModel>& enemyModels()
{
    static const std::vector<UnitModel> models = {
        {201, "沼泽斥候", 1, kAssassin, 2, 21, 21, "", 0x5a6e48},
        {202, "苇盾兵", 1, kWarrior, 1, 22, 22, "", 0x7a8a50},
        {203, "泥弓手", 1, kArcher, 7, 23, 23, "", 0x8a6a40},
        {204, "沼王", 3, kWarrior, 17, 24, 24, "", 0x405030},
        {205, "灰狼骑", 2, kAssassin, 2, 25, 25, "", 0x707078},
        {206, "断斧将军", 4, kWarrior, 17, 26, 26, "", 0x503038},
        // The first stage's foes: few blows fell them, so a newcomer learns the swipes.
        {207, "芦苇小卒", 1, kAssassin, 2, 31, 31, "", 0xb8b060, 25},
        // The tutorial's later foes: tougher than the recruits, still felled in a few blows by
        // the level-1 heroes the tutorial gives; drawn apart from the grass they walk on.
        {208, "苇丛斥候", 1, kAssassin, 2, 32, 32, "", 0xc09050, 40},
        {209, "泥丸手", 1, kArcher, 7, 33, 33, "", 0x9a6a50, 40},
        {210, "竹盾卒", 1, kWarrior, 1, 34, 34, "", 0x6a7aa8, 40},
        // The hunt's animals and its tree.
        {227, "野猪", 1, kWarrior, 1, 27, 27, "", 0x7a5a3a},
        {228, "山鹿", 1, kAssassin, 2, 28, 28, "", 0xb08a5a},
        {229, "白狐", 2, kAssassin, 2, 29, 29, "", 0xe8e8f0},
        {230, "古树", 1, kWarrior, 0, 30, 30, "", 0x4a6a2a},
    };
    return models;
}

const UnitModel* unitModel(unsigned id)
{
    for (const std::vector<UnitModel>* list : {&heroModels(), &enemyModels()})
        for (const UnitModel& model : *list)
            if (model.id == id)
                return &model;
    return nullptr;
}

bool isStartingHero(unsigned id)
{
    return id == kStartingStrategist || id == kStartingWarrior || id == kStartingArcher;
}

namespace {

// Waves patrol between two points, roam an area, chase or stand and shoot.
Wave patrol(int time, int x, int y, std::vector<WaveUnit> units, int toX, int toY)
{
    return {time, x, y, 2, std::move(units), 1, 80, {{toX, toY}}, 0};
}

Wave chase(int time, int x, int y, std::vector<WaveUnit> units, int speed, int ai = 0)
{
    return {time, x, y, 2, std::move(units), 3, speed, {}, ai};
}

Wave turret(int time, int x, int y, std::vector<WaveUnit> units)
{
    return {time, x, y, 2, std::move(units), 4, 0, {}, 0};
}

std::vector<Chapter> makeCampaign()
{
    const WaveUnit recruit{207, 1, 1}, shield{202, 2, 1}, mudArcher{203, 2, 2};
    const WaveUnit reedScout{208, 1, 1}, thrower{209, 1, 1}, bambooShield{210, 1, 1};
    std::vector<Chapter> chapters;

    Chapter fen{1, "雾沼", "芦苇深处的沼泽，雾气终日不散。", 90, 70, 20, 2000, {}};
    fen.stages = {
        // Its own tall map: the battle's lessons steer the line up the field for seconds. The
        // second pair walks to and fro ahead of where the lessons leave the line, on the
        // screen then but clear of the line's column.
        {1, 1, "芦苇渡口", 3, 10, 120, 30, 300, 11, kFirstStageMap, 4,
         {patrol(1, 560, 1912, {recruit, recruit}, 820, 1912), patrol(4, 240, 480, {recruit, recruit}, 600, 480)},
         {{1, 2, true, 106}, {2, 1, false, 3}},
         107, 0},
        // The tutorial's second and third stages, for the level-1 heroes it gives (the chosen
        // hero, then each stage's recruit): foes come a few at a time, a soldier joins the line
        // and potions drop on the way, and the second stage's first win brings a recruit.
        {1, 2, "沉木小径", 3, 10, 120, 35, 350, 11, 2, 5,
         {patrol(1, 240, 260, {reedScout, reedScout}, 720, 260), chase(10, 700, 200, {bambooShield, bambooShield}, 50),
          turret(18, 480, 180, {thrower})},
         {{1, 1, false, 3}, {1, 2, true, 107}, {2, 1, false, 3}},
         106, 106},
        {1, 3, "雾中哨塔", 4, 8, 150, 40, 400, 12, 1, 6,
         {turret(1, 300, 220, {thrower}), turret(1, 660, 220, {thrower}),
          chase(8, 480, 160, {reedScout, reedScout, bambooShield}, 60), patrol(18, 200, 500, {bambooShield}, 760, 500)},
         {{1, 1, true, 106}, {3, 1, false, 3}, {3, 3, false, 7}},
         0, 107},
        {1, 4, "沼王之巢", 5, 5, 180, 60, 600, 13, 2, 5,
         {chase(1, 480, 200, {{204, 4, 3}, shield, shield}, 60, 2), turret(12, 240, 300, {mudArcher}),
          turret(12, 720, 300, {mudArcher})},
         {{1, 2, true, 107}, {2, 1, false, 3}, {3, 1, false, 9}},
         105, 0},
    };
    chapters.push_back(fen);

    const WaveUnit wolf{205, 4, 1}, wolfStrong{205, 5, 2}, shield2{202, 4, 1}, archer2{203, 4, 2};
    // Beside the first chapter on the map: the tutorial's words hang below the first chapter
    // while it points at it, across the map's middle.
    Chapter grove{2, "灰林关", "焦黑的林木夹道，关隘之上狼烟四起。", 230, 80, 30, 4000, {}};
    grove.stages = {
        {2, 1, "焦木道", 5, 10, 150, 50, 500, 11, 3, 5,
         {patrol(1, 200, 260, {wolf, wolf}, 760, 260), chase(9, 480, 160, {shield2, shield2, wolf}, 70)},
         {{1, 1, false, 2}, {2, 3, true, 106}},
         0, 104},
        {2, 2, "狼烟岗", 5, 10, 150, 55, 550, 12, 4, 6,
         {chase(1, 700, 200, {wolfStrong, wolf}, 80, 1), turret(6, 480, 160, {archer2}),
          patrol(12, 200, 420, {shield2, shield2, wolf}, 760, 420)},
         {{1, 2, true, 107}, {3, 1, false, 4}},
         0, 105},
        {2, 3, "断桥", 6, 8, 180, 60, 600, 12, 3, 7,
         {turret(1, 240, 220, {archer2}), turret(1, 720, 220, {archer2}),
          chase(5, 480, 160, {wolfStrong, wolf, wolf}, 80, 1), chase(15, 480, 160, {shield2, shield2}, 70)},
         {{3, 3, true, 106}, {4, 1, false, 3}, {1, 1, false, 5}},
         0, 104},
        {2, 4, "断斧营", 6, 5, 200, 80, 800, 13, 4, 5,
         {chase(1, 480, 180, {{206, 6, 3}, shield2, shield2}, 70, 2), turret(10, 240, 300, {archer2}),
          turret(10, 720, 300, {archer2})},
         {{1, 2, true, 107}, {2, 1, false, 3}, {3, 1, false, 9}},
         104, 0},
    };
    chapters.push_back(grove);
    return chapters;
}

} // namespace

const std::vector<Chapter>& campaign()
{
    static const std::vector<Chapter> chapters = makeCampaign();
    return chapters;
}

const Stage* findStage(int chapter, int section)
{
    for (const Chapter& c : campaign())
        for (const Stage& stage : c.stages)
            if (stage.chapter == chapter && stage.section == section)
                return &stage;
    return nullptr;
}

const Stage* nextStage(int chapter, int section)
{
    bool found = false;
    for (const Chapter& c : campaign())
        for (const Stage& stage : c.stages) {
            if (found)
                return &stage;
            found = stage.chapter == chapter && stage.section == section;
        }
    return nullptr;
}

const std::vector<MapLayout>& maps()
{
    // The line starts heading up its start column; no start column runs into a wall
    // within seconds.
    static const std::vector<MapLayout> layouts = {
        {1, {{3, 9}, {4, 9}, {12, 9}, {13, 9}, {12, 14}}, 7, 20},
        {2, {{3, 8}, {3, 9}, {11, 8}, {11, 9}, {2, 13}, {3, 13}, {11, 13}, {12, 13}}, 7, 18},
        {3, {{2, 10}, {3, 10}, {4, 10}, {10, 10}, {11, 10}, {12, 10}}, 7, 18},
        {4, {{5, 5}, {9, 5}, {5, 14}, {9, 14}}, 7, 18},
        // The first stage: the lessons run the line up its start column, a few tiles right,
        // then up columns 10 and 11 for six seconds; those stay open to the top wall, with
        // seconds to spare after the last lesson.
        {kFirstStageMap, {{3, 10}, {4, 10}, {13, 15}, {13, 16}, {3, 21}, {4, 21}, {13, 26}, {3, 30}}, 7, 38, 40},
    };
    return layouts;
}

const MapLayout* findMap(int id)
{
    for (const MapLayout& map : maps())
        if (map.id == id)
            return &map;
    return nullptr;
}

const std::vector<int>& playerLevelExperience()
{
    static const std::vector<int> experience = [] {
        std::vector<int> table = {50, 120, 220, 350, 520, 740, 1000, 1300, 1650, 2050,
                                  2500, 3000, 3600, 4300, 5100, 6000, 7000, 8100, 9300, 10600};
        // Past the first levels each step grows by a hundred more.
        while (table.size() < size_t(kPlayerLevelCap))
            table.push_back(2 * table.back() - table[table.size() - 2] + 100);
        return table;
    }();
    return experience;
}

} // namespace sample
