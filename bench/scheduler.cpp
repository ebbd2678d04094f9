// One scheduler tick with many per-frame updates and many running actions. The counts
// are fixed so that figures from different runs compare.
#include <benchmark/benchmark.h>

#include <vector>

#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;

namespace {

constexpr int kUpdates = 10000;
constexpr int kActions = 10000;
// One frame at 60 Hz, passed as dt to every tick; the targets only add it up, so its value does
// not change the work done.
constexpr float kFrame = 1.0f / 60;

// The cheapest possible update target, a virtual update that adds dt, so the tick's cost is mostly
// the scheduler's own bookkeeping.
class Ticker : public CCObject {
public:
    void update(float dt) override { elapsed += dt; }
    float elapsed = 0.0f;
};

// Runs for ever and does the least an action does: accumulate its time.
class Endless : public CCFiniteTimeAction {
public:
    void step(float dt) override { elapsed += dt; }
    bool isDone() override { return false; }
    float elapsed = 0.0f;
};

// Builds a scheduler with the action manager as one update target, plus the given number of
// tickers and of endless actions, each action on a node of its own.
struct World {
    CCRefPtr<CCScheduler> scheduler = CCRefPtr<CCScheduler>::adopt(new CCScheduler());
    CCRefPtr<CCActionManager> actions = CCRefPtr<CCActionManager>::adopt(new CCActionManager());
    // Holds a reference to every ticker and node for as long as the World lives; tickers repeats
    // the ticker pointers for the plain loop in BM_UpdatesFloor.
    std::vector<CCRefPtr<CCObject>> keep;
    std::vector<CCObject*> tickers;

    World(int updates, int actionCount) {
        // The action manager is itself scheduled, so each scheduler tick is also what steps the
        // actions that BM_TickActions measures.
        scheduler->scheduleUpdateForTarget(actions.get(), kCCPrioritySystem, false);
        for (int i = 0; i < updates; ++i) {
            auto ticker = CCRefPtr<Ticker>::adopt(new Ticker());
            scheduler->scheduleUpdateForTarget(ticker.get(), 0, false);
            tickers.push_back(ticker.get());
            keep.emplace_back(ticker);
        }
        for (int i = 0; i < actionCount; ++i) {
            auto node = CCRefPtr<CCNode>::adopt(new CCNode());
            node->init();
            auto action = CCRefPtr<Endless>::adopt(new Endless());
            actions->addAction(action.get(), node.get(), false);
            keep.emplace_back(node);
        }
        // Pops the current autorelease pool once setup is done, outside any timed loop.
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~World() {
        // The destructor body runs before the members are destroyed, so the scheduler drops its
        // targets while keep still holds them.
        scheduler->unscheduleAll();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

// Reports seconds per item: the rate counter turns items into items times iterations divided by
// time, and kInvert flips it. For example, 10,000 updates in a 500 µs tick give 5e-8 s, which is
// 50 ns per update.
void perItem(benchmark::State& state, const char* name, int items) {
    state.counters[name] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickUpdates(benchmark::State& state) {
    World world(kUpdates, 0);
    for (auto _ : state) {
        world.scheduler->update(kFrame);
    }
    perItem(state, "s_per_update", kUpdates);
}
BENCHMARK(BM_TickUpdates)->Unit(benchmark::kMicrosecond);

// The floor of BM_TickUpdates: the same targets, made in the same order, updated by a
// plain loop of virtual calls over an array of them.
void BM_UpdatesFloor(benchmark::State& state) {
    World world(kUpdates, 0);
    for (auto _ : state) {
        for (CCObject* ticker : world.tickers)
            ticker->update(kFrame);
        // Stops the compiler from dropping or merging the elapsed writes, which nothing in the
        // loop reads.
        benchmark::ClobberMemory();
    }
    perItem(state, "s_per_update", kUpdates);
}
BENCHMARK(BM_UpdatesFloor)->Unit(benchmark::kMicrosecond);

void BM_TickActions(benchmark::State& state) {
    World world(0, kActions);
    for (auto _ : state) {
        world.scheduler->update(kFrame);
    }
    perItem(state, "s_per_action", kActions);
}
BENCHMARK(BM_TickActions)->Unit(benchmark::kMicrosecond);

void BM_TickUpdatesAndActions(benchmark::State& state) {
    World world(kUpdates, kActions);
    for (auto _ : state) {
        world.scheduler->update(kFrame);
    }
    // Both kinds of callback are counted together, because one tick runs all 20,000.
    perItem(state, "s_per_callback", kUpdates + kActions);
}
BENCHMARK(BM_TickUpdatesAndActions)->Unit(benchmark::kMicrosecond);

} // namespace
