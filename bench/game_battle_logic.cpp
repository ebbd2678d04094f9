// A frame of battle logic, no drawing: N enemy units in N/10 teams of ten (patrolling,
// roaming, chasing and standing turrets) around the player's line of five steered by a
// swipe now and then; every team and unit stepped (movement, turn points, routes, skill
// cooldowns, health bars, AI steps), every unit hit or healed once a second, with its
// tint, hit flash and floating number, and the scheduler's actions ticked.
// Without skills (BM_BattleLogicFrame): goal under 0.5 ms a frame at 200 units.
// With skills (BM_BattleLogicFrameWithSkills): every unit carries one of the 27 skill
// kinds of a "skill.lua" of our own, reaching 300 points all round, and acts whenever
// its cooldown lets it and something is in reach (the shots, traps, heals and speed-ups
// act without): the units of both sides are offered to each other as the field's
// collision step does, records strike and statuses spread over whole teams, projectiles
// fly and strike, flame traps burn. Goal: under 1 ms a frame at 200 units.
// The runs at 50, 100, 200 and 400 units show how each grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/DataFixtures.h"
#include "Battle/Character.h"
#include "Battle/GameLayer.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/ResourceManage.h"
#include "Data/RushTable.h"
#include "Helper/QuvUtils.h"
#include "support/CCPointExtension.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

namespace {

constexpr unsigned int kModel = 100;
constexpr float kFrame = 1.0f / 60;

// Every skill kind, each the normal skill of model 1000 + kind.
const unsigned int kKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

// One row per kind: a reach of 300 all round, cooldowns of 3 s, statuses of 2 s.
std::string skillScript()
{
    std::string rows;
    for (unsigned int kind : kKinds) {
        const bool area = kind == 3 || kind == 5 || kind == 13 || kind == 17 || kind == 18 || kind == 19 ||
                          kind == 20 || kind == 23 || kind == 26 || kind == 27;
        rows += "  [" + std::to_string(kind) + "] = {attack_range = 300, attack_direction = 360, attack_type = " +
                std::string(kind == 10 || kind == 16 ? "5" : area ? "1" : kind == 2 ? "2" : "0") +
                ", damage_range = 40, damage_times = 3, damage_interval = 0.5, damage_target = 100,"
                " damage_others = 80, add_life = 20, effect_id1 = " + std::to_string(kind % 21) +
                ", bullet_speed = 200, bullet_clear = 400, reduce_speed = 30, damage_burn = 50, state_time = 2,"
                " fire_time = 3, fire_damage = 1, damage_tolife = 10, add_speed = 30, reduce_defense = 20,"
                " skill_coldtime = 3},\n";
    }
    return "Skill_Table = {\n" + rows + "}\n";
}

// A 1 x 1 white PNG: the page of the number fonts.
const unsigned char kDotPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
    0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The floating numbers' fonts: '+', '-' and the digits, each the page's one dot.
std::string numberFont()
{
    const std::string chars = "+-0123456789";
    std::string text = "info face=\"Bench\" size=8 padding=0,0,0,0 spacing=1,1\n"
                       "common lineHeight=8 base=8 scaleW=1 scaleH=1 pages=1 packed=0\n"
                       "page id=0 file=\"dot.png\"\nchars count=" + std::to_string(chars.size()) + "\n";
    for (char c : chars)
        text += "char id=" + std::to_string(int(c)) +
                " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=0 chnl=15\n";
    return text + "kernings count=0\n";
}

// One unit model (curve 1: health 100000, attack 50, defence 20) in the design tables,
// and the number fonts, in a resource folder removed when the program ends.
bool loadModel()
{
    char pattern[] = "/tmp/orvandel-bench-battle-XXXXXX";
    static const std::string root = std::string(mkdtemp(pattern)) + "/";
    static const char* const files[] = {"NpcBase.obj", "DataModel.obj", "dot.png",      "jiaxue.fnt",
                                        "diaoxue.fnt", "skill.lua",     "flames.plist", "map_bench.tmx"};
    static const struct Remover {
        ~Remover()
        {
            for (const char* file : files)
                std::remove((root + file).c_str());
            std::remove(root.c_str());
        }
    } remover;
    auto model = [](unsigned int id, unsigned int skill) {
        std::string npc(323, '\0');
        datafixtures::putLE32(npc, 0, id);
        npc[37] = 1;
        npc[38] = 1;
        datafixtures::putLE32(npc, 39, skill);
        datafixtures::putLE32(npc, 47, 5);
        datafixtures::putLE32(npc, 307, 1);
        return npc;
    };
    std::string npcs = model(kModel, 0);
    for (unsigned int kind : kKinds)
        npcs += model(1000 + kind, kind);
    const std::string npcTable = datafixtures::objTable({npcs}, 323);
    std::string curve(28, '\0');
    datafixtures::putLE32(curve, 0, 1);
    datafixtures::putLE32(curve, 4, 100000);
    datafixtures::putLE32(curve, 8, 50);
    datafixtures::putLE32(curve, 12, 20);
    std::ofstream(root + "NpcBase.obj", std::ios::binary) << npcTable;
    std::ofstream(root + "skill.lua") << skillScript();
    // The flames' frame (its texture is the font page's dot) and a map of 60 x 60 tiles
    // of 32 points with no layers: the field's walls are not what is measured.
    std::ofstream(root + "flames.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>QUV_Attack_Flames_1.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key>"
           "<string>{0,0}</string><key>sourceSize</key><string>{64,64}</string></dict>"
           "<key>QUV_Attack_Flames_Enemy_1.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
           "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{64,64}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>1</integer><key>textureFileName</key>"
           "<string>dot.png</string></dict></dict></plist>";
    std::ofstream(root + "map_bench.tmx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" "
                                               "orientation=\"orthogonal\" width=\"60\" height=\"60\" "
                                               "tilewidth=\"32\" tileheight=\"32\">\n</map>\n";
    std::ofstream(root + "DataModel.obj", std::ios::binary) << datafixtures::objTable({curve}, 28);
    std::ofstream(root + "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    std::ofstream(root + "jiaxue.fnt") << numberFont();
    std::ofstream(root + "diaoxue.fnt") << numberFont();
    host::Paths::setResourceRoot(root);
    cc::CCFileUtils::purgeFileUtils();
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("flames.plist");
    return tables->loadNpcBase("NpcBase.obj") && tables->loadDataModel("DataModel.obj");
}

// The battle of one run: the player's line and the enemy teams on a root node that runs;
// with skills, on a field whose map holds the units, projectiles and traps.
struct Battle {
    Battle(int enemyUnits, bool skills) : root(cc::CCNode::create()), skills(skills)
    {
        root->onEnter();
        cc::CCNode* parent = root.get();
        if (skills) {
            field = GameLayer::createWithTileMap(cc::CCTMXTiledMap::create("map_bench.tmx"), kGameModeCampaign);
            root->addChild(field);
            TeamManager::sharedManager()->setBattleField(field);
            parent = field->getTileMap();
        }
        Team* player = new Team(field, Team::kPlayerTeamID);
        player->autorelease();
        TeamManager::sharedManager()->setPlayerTeam(player);
        for (int i = 0; i < 5; ++i)
            add(player, parent, CharacterAttribute::kCharacterHero, QUV_DIRECT_UP, playerStart());
        player->run();
        teams.emplace_back(player);
        for (int t = 0; t < enemyUnits / 10; ++t) {
            const uint8_t moveType = static_cast<uint8_t>(1 + t % 4);
            const cc::CCPoint at(200.0f + 90 * (t % 20), 300.0f + 120 * (t / 20));
            RushTable* wave = new RushTable();
            wave->autorelease();
            wave->m_MoveType = moveType;
            wave->m_Speed = 100;
            wave->m_Direction = 4;
            wave->m_Position = at;
            wave->m_Route = {cc::CCPoint(at.x + 400, at.y), at};
            wave->m_RangeFrom = cc::CCPoint(at.x - 300, at.y - 300);
            wave->m_RangeTo = cc::CCPoint(at.x + 300, at.y + 300);
            Team* team = new Team(field, static_cast<unsigned int>(t + 1));
            team->autorelease();
            team->setRushTable(wave);
            for (int i = 0; i < 10; ++i)
                add(team, parent, CharacterAttribute::kCharacterEnemy, QUV_DIRECT_RIGHT, at);
            if (moveType != 4)
                team->aiStart();
            teams.emplace_back(team);
            TeamManager::sharedManager()->addNPCTeam(team);
        }
    }

    ~Battle()
    {
        for (cc::CCRefPtr<Team>& team : teams)
            team->removeAllMembers();
        teams.clear();
        TeamManager::resetSharedManager();
        root->onExit();
        root->cleanup();
    }

    // With skills the line starts among the enemies' first row, so that it fights.
    cc::CCPoint playerStart() const { return skills ? cc::CCPoint(1000, 200) : cc::CCPoint(1000, 1000); }

    void add(Team* team, cc::CCNode* parent, CharacterAttribute::CharacterType type, QUV_DIRECT dir,
             const cc::CCPoint& at)
    {
        const unsigned int model = skills ? 1000 + kKinds[units.size() % (sizeof kKinds / sizeof kKinds[0])] : kModel;
        Character* unit = Character::create(model, type, 1, dir);
        team->addCharacter(unit, parent, at);
        units.push_back(unit);
    }

    // The field's share of a frame: the units of both sides offered to each other (the
    // distance and the angle from each one's heading), projectiles and flame traps.
    void fieldStep()
    {
        Team* player = teams[0].get();
        for (size_t t = 1; t < teams.size(); ++t) {
            cc::CCArray* enemies = teams[t]->getMembers();
            for (unsigned int e = 0; e < enemies->count(); ++e) {
                Character* enemy = static_cast<Character*>(enemies->objectAtIndex(e));
                for (unsigned int p = 0; p < player->getMembers()->count(); ++p) {
                    Character* hero = static_cast<Character*>(player->getMembers()->objectAtIndex(p));
                    const float d = cc::ccpDistance(hero->getPosition(), enemy->getPosition());
                    hero->autoSetAttackTarget(enemy, d, cc::ccpAngle(hero->getVelocity(),
                                                                     enemy->getPosition() - hero->getPosition()));
                    const cc::CCPoint heading = enemy->getMoveState() == Character::kMoveStateRun
                                                    ? enemy->getVelocity()
                                                    : QuvUtils::getVector(enemy->getDirect());
                    enemy->autoSetAttackTarget(hero, d, cc::ccpAngle(heading, hero->getPosition() - enemy->getPosition()));
                }
            }
        }
        field->updateBullets(kFrame);
        field->refreshFlameTrapList(kFrame);
        field->manageFlameTrapCollision(kFrame);
    }

    void frame()
    {
        if (skills)
            fieldStep();
        for (cc::CCRefPtr<Team>& team : teams)
            team->update(kFrame);
        // Spread evenly: units / 60 hits a frame.
        owed += units.size();
        for (; owed >= 60; owed -= 60) {
            Character* unit = units[next++ % units.size()];
            unit->handleHit(Character::kHitSkill, next % 2 ? 7 : -7, true);
        }
        if (++frames % 30 == 0)
            teams[0]->handleSlide(frames % 60 ? cc::CCPoint(20, 0) : cc::CCPoint(0, 20));
        cc::CCDirector::sharedDirector()->getScheduler()->update(kFrame);
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    cc::CCRefPtr<cc::CCNode> root;
    bool skills;
    GameLayer* field = nullptr;
    std::vector<cc::CCRefPtr<Team>> teams;
    std::vector<Character*> units;
    size_t next = 0;
    size_t owed = 0;
    int frames = 0;
};

bool world()
{
    static host::Window window;
    static const bool ready = bench::openOffscreenWindow(window) && loadModel();
    return ready;
}

void runBattle(benchmark::State& state, bool skills)
{
    if (!world()) {
        state.SkipWithError("no GL context or design tables");
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    Battle battle(enemies, skills);
    for (int i = 0; i < 120; ++i)  // two seconds in: every team on its way, skills cooling down
        battle.frame();
    for (auto _ : state)
        battle.frame();
    state.counters["units"] = enemies;
    // Seconds of a frame per unit on the field.
    state.counters["per_unit"] = benchmark::Counter(double(enemies + 5), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    if (skills) {
        state.counters["shots"] = double(battle.field->getBullets()->count());
        unsigned int statuses = 0;
        for (Character* unit : battle.units)
            statuses += unit->getAttachedStatuses()->count() +
                        (unit->getSpreadStatuses() ? unit->getSpreadStatuses()->count() : 0);
        state.counters["statuses"] = statuses;
        // Units whose skill acted in the last 3 s (it is cooling down).
        unsigned int acted = 0;
        for (Character* unit : battle.units)
            acted += unit->getNormalSkill() && unit->getNormalSkill()->getColdTimeLeft() > 0;
        state.counters["acted_3s"] = acted;
    }
}

void BM_BattleLogicFrame(benchmark::State& state) { runBattle(state, false); }
BENCHMARK(BM_BattleLogicFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_BattleLogicFrameWithSkills(benchmark::State& state) { runBattle(state, true); }
BENCHMARK(BM_BattleLogicFrameWithSkills)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
