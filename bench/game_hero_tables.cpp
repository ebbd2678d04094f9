// The hero roster page and the hero replace table with 1,000 heroes (the most the player
// data holds) against 10: opening each (the layout read, the rows sorted, the first screen
// of cells built; goal: under 16 ms) and a scrolling frame (the content moved by 25 points,
// the rows entering the view filled, the scheduler's step and the page drawn to the end;
// goal: within 1.2 times the same frame with 10 heroes). Over the sample set, on the
// offscreen GL context.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <type_traits>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "SampleSetWorld.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"

using namespace cc;
using cc::extension::CCTableView;

namespace {

// Mesa's software renderer draws on the calling thread, so that a frame's processor time
// holds its drawing too and the figures do not depend on how busy the machine is.
[[maybe_unused]] const int kDrawOnThisThread = setenv("LP_NUM_THREADS", "0", 1);

constexpr float kScrollStep = 25;  // points a frame: a brisk drag, a new row every third frame

struct World : bench::SampleSetWorld {
    int heroes = -1;
    int fighting = -1;

    World()
        : SampleSetWorld("heroes", {"QUV_Texture_UI_Hero.plist", "QUV_Texture_UI_HeroGrowth.plist",
                                    "QUV_Texture_UI_Controls.plist"})
    {
    }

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
        glFinish();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

// The pages as their openers leave them: read, rows sorted and the first screen of cells built.
NPCAssetsTableControl* openRoster()
{
    NPCAssetsTableControl* roster = NPCAssetsTableControl::control();
    if (roster) {
        roster->setPosition(CCPoint(320, 480));  // where the home menu shows it
        roster->updateTable();
    }
    return roster;
}
CCTableView* heroTable(NPCAssetsTableControl* roster) { return roster->getHeroTable(); }

HeroReplaceTableControl* openReplaceTable()
{
    HeroReplaceTableControl* table = HeroReplaceTableControl::control();
    if (table) {
        table->addHeroes();
        table->show();
    }
    return table;
}
CCTableView* replaceTable(HeroReplaceTableControl* table) { return table->getTableView(); }

template <class Page>
void measureOpening(benchmark::State& state, Page* (*open)(), CCTableView* (*tableOf)(Page*))
{
    if (!ready(state, std::is_same<Page, NPCAssetsTableControl>::value ? kRosterFighters : kReplaceFighters))
        return;
    unsigned int rows = 0;
    for (auto _ : state) {
        CCRefPtr<Page> page(open());
        if (!page || !tableOf(page.get())) {
            state.SkipWithError("the page did not open");
            return;
        }
        benchmark::DoNotOptimize(tableOf(page.get())->usedCellCount());
        state.PauseTiming();
        rows = page->numberOfCellsInTableView(tableOf(page.get()));
        // A page leaves the account's observers with its last reference.
        page.reset();
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["heroes"] = double(state.range(0));
    state.counters["rows"] = rows;
}

template <class Page>
void measureScrolling(benchmark::State& state, Page* (*open)(), CCTableView* (*tableOf)(Page*))
{
    if (!ready(state, std::is_same<Page, NPCAssetsTableControl>::value ? kRosterFighters : kReplaceFighters))
        return;
    CCRefPtr<CCScene> scene(CCScene::create());
    CCRefPtr<Page> page(open());
    if (!page || !tableOf(page.get())) {
        state.SkipWithError("the page did not open");
        return;
    }
    scene->addChild(page.get());
    scene->onEnter();
    Scroller scroller{tableOf(page.get()), page.get()};
    int64_t frames = 0;
    for (auto _ : state) {
        scroller.frame();
        ++frames;
    }
    state.counters["rows"] = page->numberOfCellsInTableView(scroller.table);
    state.counters["cells_in_use"] = scroller.table->usedCellCount();
    state.counters["points_per_frame"] = frames ? scroller.travelled / double(frames) : 0;
    scene->onExit();
    scene = nullptr;
    page.reset();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_OpenRoster(benchmark::State& state) { measureOpening(state, &openRoster, &heroTable); }
void BM_OpenReplaceTable(benchmark::State& state) { measureOpening(state, &openReplaceTable, &replaceTable); }
void BM_ScrollRosterFrame(benchmark::State& state) { measureScrolling(state, &openRoster, &heroTable); }
void BM_ScrollReplaceTableFrame(benchmark::State& state) { measureScrolling(state, &openReplaceTable, &replaceTable); }

} // namespace

BENCHMARK(BM_OpenRoster)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenReplaceTable)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollRosterFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ScrollReplaceTableFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
