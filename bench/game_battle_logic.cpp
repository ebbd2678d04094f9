// A frame of battle logic, no drawing: N enemy units in N/10 teams of ten (patrolling,
// roaming, chasing and standing turrets) around the player's line of five steered by a
// swipe now and then; every team and unit stepped (movement, turn points, routes, skill
// cooldowns, health bars, AI steps), every unit hit or healed once a second (more than
// skills that wait 2 s between strikes can deal), with its tint, hit flash and floating
// number, and the scheduler's actions ticked. Goal: under 0.5 ms a frame at 200 units in 20 teams;
// the runs at 50, 100, 200 and 400 units show how it grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Battle/Character.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/ResourceManage.h"
#include "Data/RushTable.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"

namespace {

constexpr unsigned int kModel = 100;
constexpr float kFrame = 1.0f / 60;

void put32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>(v >> (8 * i));
}

std::string table(const std::string& record, size_t size)
{
    std::string out(16, '\0');
    put32(out, 8, 1);
    put32(out, 12, static_cast<uint32_t>(size));
    return out + record;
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
    static const char* const files[] = {"NpcBase.obj", "DataModel.obj", "dot.png", "jiaxue.fnt", "diaoxue.fnt"};
    static const struct Remover {
        ~Remover()
        {
            for (const char* file : files)
                std::remove((root + file).c_str());
            std::remove(root.c_str());
        }
    } remover;
    std::string npc(323, '\0');
    put32(npc, 0, kModel);
    npc[37] = 1;
    npc[38] = 1;
    put32(npc, 47, 5);
    put32(npc, 307, 1);
    std::string curve(28, '\0');
    put32(curve, 0, 1);
    put32(curve, 4, 100000);
    put32(curve, 8, 50);
    put32(curve, 12, 20);
    std::ofstream(root + "NpcBase.obj", std::ios::binary) << table(npc, 323);
    std::ofstream(root + "DataModel.obj", std::ios::binary) << table(curve, 28);
    std::ofstream(root + "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    std::ofstream(root + "jiaxue.fnt") << numberFont();
    std::ofstream(root + "diaoxue.fnt") << numberFont();
    host::Paths::setResourceRoot(root);
    cc::CCFileUtils::purgeFileUtils();
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    return tables->loadNpcBase("NpcBase.obj") && tables->loadDataModel("DataModel.obj");
}

// The battle of one run: the player's line and the enemy teams on a root node that runs.
struct Battle {
    explicit Battle(int enemyUnits) : root(cc::CCNode::create())
    {
        root->onEnter();
        Team* player = new Team(nullptr, Team::kPlayerTeamID);
        player->autorelease();
        TeamManager::sharedManager()->setPlayerTeam(player);
        for (int i = 0; i < 5; ++i)
            add(player, CharacterAttribute::kCharacterHero, QUV_DIRECT_UP, cc::CCPoint(1000, 1000));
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
            Team* team = new Team(nullptr, static_cast<unsigned int>(t + 1));
            team->autorelease();
            team->setRushTable(wave);
            for (int i = 0; i < 10; ++i)
                add(team, CharacterAttribute::kCharacterEnemy, QUV_DIRECT_RIGHT, at);
            if (moveType != 4)
                team->aiStart();
            teams.emplace_back(team);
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

    void add(Team* team, CharacterAttribute::CharacterType type, QUV_DIRECT dir, const cc::CCPoint& at)
    {
        Character* unit = Character::create(kModel, type, 1, dir);
        team->addCharacter(unit, root.get(), at);
        units.push_back(unit);
    }

    void frame()
    {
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

void BM_BattleLogicFrame(benchmark::State& state)
{
    if (!world()) {
        state.SkipWithError("no GL context or design tables");
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    Battle battle(enemies);
    for (int i = 0; i < 120; ++i)  // two seconds in: every team on its way
        battle.frame();
    for (auto _ : state)
        battle.frame();
    state.counters["units"] = enemies;
    // Seconds of a frame per unit on the field.
    state.counters["per_unit"] = benchmark::Counter(double(enemies + 5), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleLogicFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
