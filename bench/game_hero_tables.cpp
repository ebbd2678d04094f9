// The hero roster page and the hero replace table with 1,000 heroes (the most the player
// data holds) against 10: opening each (the layout read, the rows sorted, the first screen
// of cells built; goal: under 16 ms) and a scrolling frame (the content moved by 25 points,
// the rows entering the view filled, the scheduler's step and the page drawn; goal: within
// 1.2 times the same frame with 10 heroes). Over the sample set, on the offscreen GL context.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Data/GameConfig.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Helper/QuvUtils.h"
#include "host/Device.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "SampleResources.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/UIServices.h"

using namespace cc;
using cc::extension::CCTableView;

namespace {

constexpr int kPlatformIPhone = 4;
constexpr float kScrollStep = 25;  // points a frame: a brisk drag, a new row every third frame

struct World {
    host::Window window;
    std::string root;
    int heroes = -1;
    int fighting = -1;
    bool ok = false;

    World()
    {
        if (!bench::openOffscreenWindow(window))
            return;
        if (!EAGLView::create(&window)) {
            std::fprintf(stderr, "no GL surface over the window\n");
            return;
        }
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, kResolutionShowAll);
        director->setProjection(kCCDirectorProjection2D);
        host::Device::setDisplayDPI(160);

        char pattern[] = "/tmp/orvandel-bench-heroes-XXXXXX";
        root = std::string(mkdtemp(pattern)) + "/";
        const std::vector<std::string> failures = sampleresources::writeSampleResources(root);
        if (!failures.empty()) {
            std::fprintf(stderr, "sample set not written: %s\n", failures.front().c_str());
            return;
        }
        host::Paths::setResourceRoot(root);
        CCFileUtils::purgeFileUtils();
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        if (!tables->loadNpcBase("NpcBase.obj") || !tables->loadEquipBase("EquipBase.obj") ||
            !tables->loadDataModel("DataModel.obj"))
            return;
        GameDataManager::sharedManager()->loadScriptConfig();
        UIServices::install();
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_Cards_1.plist",
                                  "QUV_Texture_UI_Hero.plist", "QUV_Texture_UI_HeroGrowth.plist",
                                  "QUV_Texture_UI_Controls.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        ok = true;
    }

    ~World() { std::filesystem::remove_all(root); }

    // The account with `count` heroes of the sample models at random levels and evolutions
    // (the first of each model in turn, so that ten heroes hold every model), the first
    // `fighters` of them fighting, and some souls of every model.
    void fillAccount(int count, int fighters)
    {
        if (count == heroes && fighters == fighting)
            return;
        GameDataManager* data = GameDataManager::sharedManager();
        GameAchievement* account = data->m_GameAchievement;
        account->reset();
        std::mt19937 random(11);
        const std::vector<sample::UnitModel>& models = sample::heroModels();
        for (int i = 0; i < count; ++i) {
            const size_t pick = size_t(i) < models.size() ? size_t(i) : random() % models.size();
            const sample::UnitModel& model = models[pick];
            CharacterAttribute* hero = data->addHero(700000 + unsigned(i), model.id, 1 + int(random() % 60),
                                                     model.quality, int(random() % 4));
            if (hero && int(account->m_HeroFightOrder.size()) < fighters)
                account->appendFightHero(hero);
        }
        for (const sample::UnitModel& model : models)
            account->m_NPCSouls[model.id] = 5 + model.id % 40;
        heroes = count;
        fighting = fighters;
    }
};

World& world()
{
    static World w;
    return w;
}

// The roster is measured with a fight team of five. The replace table lists the best hero
// of each model outside the team, so it is measured with no team: all nine models, ten
// heroes or a thousand.
constexpr int kRosterFighters = 5;
constexpr int kReplaceFighters = 0;

bool ready(benchmark::State& state, int fighters)
{
    if (!world().ok) {
        state.SkipWithError("no world");
        return false;
    }
    world().fillAccount(int(state.range(0)), fighters);
    return true;
}

// One frame of a steady drag: the content moved by a step, turning at either end, the
// rows that enter filled, the scheduler's step, the page drawn and the frame's pool emptied.
struct Scroller {
    CCTableView* table;
    CCNode* page;
    float direction = 1;
    double travelled = 0;

    void frame()
    {
        const CCPoint offset = table->getContentOffset();
        const float high = table->maxContainerOffset().y;
        // Content shorter than the view does not move.
        const float low = std::min(table->minContainerOffset().y, high);
        float y = offset.y + direction * kScrollStep;
        if (y >= high) {
            y = high;
            direction = -1;
        } else if (y <= low) {
            y = low;
            direction = 1;
        }
        travelled += std::abs(y - offset.y);
        table->setContentOffset(CCPoint(offset.x, y));
        CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
        page->visit();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

void BM_OpenRoster(benchmark::State& state)
{
    if (!ready(state, kRosterFighters))
        return;
    for (auto _ : state) {
        // As the home menu's entry opens it: read, then both tabs' rows sorted and shown.
        CCRefPtr<NPCAssetsTableControl> roster(NPCAssetsTableControl::control());
        if (!roster) {
            state.SkipWithError("the roster did not open");
            return;
        }
        roster->updateTable();
        benchmark::DoNotOptimize(roster->getHeroTable()->usedCellCount());
        state.PauseTiming();
        if (roster->getHeroes().size() != size_t(state.range(0)))
            state.SkipWithError("not every hero is listed");
        // The page leaves the account's observers with its last reference.
        roster.reset();
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["heroes"] = double(state.range(0));
}

void BM_OpenReplaceTable(benchmark::State& state)
{
    if (!ready(state, kReplaceFighters))
        return;
    for (auto _ : state) {
        CCRefPtr<HeroReplaceTableControl> table(HeroReplaceTableControl::control());
        if (!table) {
            state.SkipWithError("the replace table did not open");
            return;
        }
        table->addHeroes();
        table->show();
        benchmark::DoNotOptimize(table->getTableView()->usedCellCount());
        state.PauseTiming();
        state.counters["rows"] = table->getNumOfHeroes();
        table.reset();
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["heroes"] = double(state.range(0));
}

void BM_ScrollRosterFrame(benchmark::State& state)
{
    if (!ready(state, kRosterFighters))
        return;
    CCRefPtr<CCScene> scene(CCScene::create());
    CCRefPtr<NPCAssetsTableControl> roster(NPCAssetsTableControl::control());
    if (!roster) {
        state.SkipWithError("the roster did not open");
        return;
    }
    roster->setPosition(CCPoint(320, 480));
    scene->addChild(roster.get());
    scene->onEnter();
    roster->updateTable();
    Scroller scroller{roster->getHeroTable(), roster.get()};
    int64_t frames = 0;
    for (auto _ : state) {
        scroller.frame();
        ++frames;
    }
    state.counters["cells_in_use"] = scroller.table->usedCellCount();
    state.counters["points_per_frame"] = frames ? scroller.travelled / double(frames) : 0;
    scene->onExit();
    scene = nullptr;
    roster.reset();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_ScrollReplaceTableFrame(benchmark::State& state)
{
    if (!ready(state, kReplaceFighters))
        return;
    CCRefPtr<CCScene> scene(CCScene::create());
    CCRefPtr<HeroReplaceTableControl> table(HeroReplaceTableControl::control());
    if (!table) {
        state.SkipWithError("the replace table did not open");
        return;
    }
    scene->addChild(table.get());
    scene->onEnter();
    table->addHeroes();
    table->getTableView()->reloadData();
    Scroller scroller{table->getTableView(), table.get()};
    int64_t frames = 0;
    for (auto _ : state) {
        scroller.frame();
        ++frames;
    }
    state.counters["rows"] = table->getNumOfHeroes();
    state.counters["points_per_frame"] = frames ? scroller.travelled / double(frames) : 0;
    scene->onExit();
    scene = nullptr;
    table.reset();
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace

BENCHMARK(BM_OpenRoster)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenReplaceTable)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollRosterFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ScrollReplaceTableFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
