// The battle field's own frame: logic, collision detection and the drawing order of the
// whole field, with the player's line of five and N enemy units in teams of ten (routes,
// roaming, chasing, turrets) released from a stage's waves on a 60 x 60 tile map with
// walls at its edges; pick-ups lie about and every unit is offered the other side as
// targets each frame. Goal: under 1 ms of CPU a frame at 200 units; the runs at 50, 100,
// 200 and 400 units show how it grows.
// BM_ThreeMinuteStage: a campaign stage of three minutes simulated at a fixed 1/60 s step
// with nothing presented: 18 waves of ten enter every 10 s, a unit falls every second and
// drops the server's loot, the line takes what it meets, the outcome test runs each frame,
// and the stage ends with its victory phase and the packed battle record. Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/DataFixtures.h"
#include "Battle/Character.h"
#include "Battle/FightDataManager.h"
#include "Battle/GameLayer.h"
#include "Battle/GameStateModel.h"
#include "Battle/IBattleFlow.h"
#include "Battle/Item.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/GameLevel.h"
#include "Data/ResourceManage.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "Player/GameDataManager.h"

namespace {

constexpr unsigned int kModel = 100;
constexpr float kFrame = 1.0f / 60;
constexpr int kMapTiles = 60;

// The map: 60 x 60 tiles of 32 points, walls along its edges, the born point low in the
// middle.
std::string stageMap()
{
    std::string gids;
    for (int row = 0; row < kMapTiles; ++row)
        for (int column = 0; column < kMapTiles; ++column) {
            const bool edge = row == 0 || column == 0 || row == kMapTiles - 1 || column == kMapTiles - 1;
            gids += std::string(edge ? "1" : "0") + (row == kMapTiles - 1 && column == kMapTiles - 1 ? "" : ",");
        }
    const std::string size = std::to_string(kMapTiles);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
           size + "\" height=\"" + size + "\" tilewidth=\"32\" tileheight=\"32\">\n"
           "<tileset firstgid=\"1\" name=\"walls\" tilewidth=\"32\" tileheight=\"32\"><image source=\"dot.png\"/>"
           "</tileset>\n<layer name=\"stop\" width=\"" + size + "\" height=\"" + size +
           "\"><properties><property name=\"zorder\" value=\"0\"/></properties><data encoding=\"csv\">" + gids +
           "</data></layer>\n<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"960\" y=\"1700\"/>"
           "</objectgroup>\n</map>\n";
}

// A 1 x 1 white PNG: the walls' tile.
const unsigned char kDotPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
    0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One unit model (health 100000, attack 50, defence 20), the pick-up kinds and the map, in
// a resource folder removed when the program ends; five heroes in the account's team.
bool loadWorld()
{
    char pattern[] = "/tmp/orvandel-bench-field-XXXXXX";
    static const std::string root = std::string(mkdtemp(pattern)) + "/";
    static const char* const files[] = {"NpcBase.obj", "DataModel.obj", "dot.png", "item.lua", "map_1.tmx"};
    static const struct Remover {
        ~Remover()
        {
            for (const char* file : files)
                std::remove((root + file).c_str());
            std::remove(root.c_str());
        }
    } remover;
    std::string npc(323, '\0');
    datafixtures::putLE32(npc, 0, kModel);
    npc[37] = 1;
    npc[38] = 1;
    datafixtures::putLE32(npc, 47, 5);
    datafixtures::putLE32(npc, 307, 1);
    std::string curve(28, '\0');
    datafixtures::putLE32(curve, 0, 1);
    datafixtures::putLE32(curve, 4, 100000);
    datafixtures::putLE32(curve, 8, 50);
    datafixtures::putLE32(curve, 12, 20);
    std::ofstream(root + "NpcBase.obj", std::ios::binary) << datafixtures::objTable({npc}, 323);
    std::ofstream(root + "DataModel.obj", std::ios::binary) << datafixtures::objTable({curve}, 28);
    std::ofstream(root + "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    std::ofstream(root + "item.lua") << "Item_Table = {{effect_id = 1}, {effect_id = 1}}\n";
    std::ofstream(root + "map_1.tmx") << stageMap();
    host::Paths::setResourceRoot(root);
    cc::CCFileUtils::purgeFileUtils();
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    if (!tables->loadNpcBase("NpcBase.obj") || !tables->loadDataModel("DataModel.obj"))
        return false;
    GameDataManager* data = GameDataManager::sharedManager();
    LuaSysConfig& sys = data->m_GameConfig->m_ScriptConfig.m_SysConfig;
    sys.item_exist_time = 20;
    sys.item_twinkle_time = 3;
    sys.pass_goldcoin_num = 5;
    for (int i = 0; i < 5; ++i)
        data->appendHeroToFightTeam(data->addHero(100 + i, kModel, 1, 1, 0));
    return true;
}

// The flow as the stage needs it: the kills count for the pass condition.
class CountingFlow : public IBattleFlow {
public:
    void levelComplete(bool, bool) override {}
    void updateGame() override {}
    void updateStageKilledCount(cc::CCArray* dead) override
    {
        GameStateModel::sharedModel()->getSceneInfo()->m_Counter1 += static_cast<int>(dead->count());
    }
    void requestMoreNanmanNpcs() override {}
    BattleInfo* getCurrentBattleInfo() override { return nullptr; }
    void pauseGame() override {}
    void resumeGame() override {}
    void gameSceneDidEnter() override {}
    void slideGuideDidFinished() override {}
    int currentGuideStep() override { return 0; }
};

bool world()
{
    static CountingFlow flow;
    IBattleFlow::install(&flow);
    static host::Window window;
    static const bool ready = bench::openOffscreenWindow(window) && loadWorld();
    return ready;
}

// A wave of ten of the move type at the point.
RushTable* wave(int time, const cc::CCPoint& at, uint8_t moveType)
{
    RushTable* w = new RushTable();
    w->autorelease();
    w->m_Time = time;
    w->m_Position = at;
    w->m_Direction = 4;
    w->m_MoveType = moveType;
    w->m_Speed = 100;
    w->m_Route = {cc::CCPoint(at.x + 400, at.y), at};
    w->m_RangeFrom = cc::CCPoint(at.x - 300, at.y - 300);
    w->m_RangeTo = cc::CCPoint(at.x + 300, at.y + 300);
    for (int i = 0; i < 10; ++i)
        w->m_Npcs.push_back({i + 1, kModel, 1, 1});
    return w;
}

// The stage's level in the battle state: its waves and the kills that pass it.
GameLevel& stage(int kills, int timeLimit)
{
    GameStateModel* model = GameStateModel::sharedModel();
    model->reset();
    model->setGameMode(kGameModeCampaign);
    GameLevel* level = new GameLevel(0);
    level->m_MapId = 1;
    level->_time_limit_var = timeLimit;
    level->m_PassCondition.num = kills;
    model->replaceLevelData(level);
    return *level;
}

// A frame as the scene runs it: the field, the outcome test, the director's actions and
// timers, and the frame's autorelease pool.
void frame(GameLayer* field)
{
    field->update(kFrame);
    GameDataManager::sharedManager()->updateGameState();
    cc::CCDirector::sharedDirector()->getScheduler()->update(kFrame);
    cc::CCPoolManager::sharedPoolManager()->pop();
}

void BM_BattleFieldFrame(benchmark::State& state)
{
    if (!world()) {
        state.SkipWithError("no GL context or design tables");
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    GameLevel& level = stage(1000000, 100000);
    for (int t = 0; t < enemies / 10; ++t)
        level.m_RushTables.emplace_back(
            wave(0, cc::CCPoint(200.0f + 80 * (t % 20), 300.0f + 110 * (t / 20)), static_cast<uint8_t>(1 + t % 4)));
    cc::CCRefPtr<GameLayer> field(GameLayer::create(level, 0));
    if (!field) {
        state.SkipWithError("no field");
        return;
    }
    cc::CCRefPtr<cc::CCNode> root(cc::CCNode::create());
    root->onEnter();
    root->addChild(field.get());
    for (int i = 0; i < 20; ++i)  // coins lying about for the head to test
        field->addItem(Item::createOfKind(Item::kSilver), cc::CCPoint(150.0f + 80 * i, 1500));
    for (int i = 0; i < 180; ++i)  // three seconds in: every team released and on its way
        frame(field.get());
    for (auto _ : state)
        frame(field.get());
    state.counters["units"] = enemies;
    state.counters["teams"] = field->getNpcTeams()->count();
    state.counters["per_unit"] = benchmark::Counter(double(enemies + 5), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    root->onExit();
    root->removeAllChildrenWithCleanup(true);
}
BENCHMARK(BM_BattleFieldFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_ThreeMinuteStage(benchmark::State& state)
{
    if (!world()) {
        state.SkipWithError("no GL context or design tables");
        return;
    }
    int frames = 0;
    size_t record = 0;
    for (auto _ : state) {
        GameLevel& level = stage(170, 200);
        ItemLoots loots;
        for (int w = 0; w < 18; ++w) {
            level.m_RushTables.emplace_back(
                wave(w * 10, cc::CCPoint(300.0f + 60 * (w % 20), 600.0f + 40 * (w % 5)), static_cast<uint8_t>(1 + w % 4)));
            for (int i = 1; i <= 10; ++i)
                loots.loots.push_back({w + 1, i, 2, static_cast<uint64_t>(i % 2 ? Item::kSilver : Item::kGold)});
        }
        cc::CCRefPtr<GameLayer> field(GameLayer::create(level, 0));
        field->getLoots() = loots;
        cc::CCRefPtr<cc::CCNode> root(cc::CCNode::create());
        root->onEnter();
        root->addChild(field.get());
        GameStateModel* model = GameStateModel::sharedModel();
        frames = 0;
        // A unit of the oldest team falls every second, until the stage is decided.
        while (!model->isLevelCompleted() && frames < 200 * 60) {
            if (frames % 60 == 59 && field->getNpcTeams()->count() > 0) {
                Team* oldest = static_cast<Team*>(field->getNpcTeams()->objectAtIndex(0));
                if (Character* unit = oldest->getLeader())
                    if (!unit->isDead() && !unit->isInvincible())
                        unit->handleHit(Character::kHitSkill, 1000000, false);
            }
            frame(field.get());
            ++frames;
        }
        field->setGameWillFinish(true);
        while (!field->isFinishDone()) {
            field->updateAfterLevelComplete(kFrame, model->isLevelPassed());
            cc::CCDirector::sharedDirector()->getScheduler()->update(kFrame);
            cc::CCPoolManager::sharedPoolManager()->pop();
            ++frames;
        }
        FightDataManager::sharedDataManager()->complete(model->isLevelPassed(), false);
        record = FightDataManager::sharedDataManager()->toJson().asString().size();
        root->onExit();
        root->removeAllChildrenWithCleanup(true);
    }
    state.counters["frames"] = frames;
    state.counters["record_bytes"] = double(record);
}
BENCHMARK(BM_ThreeMinuteStage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
