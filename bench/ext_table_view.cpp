// A table view scrolled by flings, one frame per iteration: the scheduler's step (the
// fling moves the content, cells leaving the view are recycled and the entering ones
// asked for) and the table's visit. A table of 10,000 rows should cost what one of 100
// does: only the cells in view exist and the rows in view are found by binary search.
#include <benchmark/benchmark.h>


#include "CCDirector.h"
#include "CCScheduler.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "OffscreenGL.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/Device.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "touch_dispatcher/CCTouch.h"

using namespace cc;
using namespace cc::extension;

namespace {

constexpr float kRowHeight = 40;

// Rows of 40 points, each a cell with a child node, recycled through the table's queue.
class Rows : public CCTableViewDataSource {
public:
    explicit Rows(unsigned int count) : m_count(count) {}
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(320, kRowHeight); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = CCTableViewCell::create();
            CCNode* content = CCNode::create();
            content->setContentSize(CCSize(320, kRowHeight));
            cell->addChild(content);
        }
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return m_count; }

private:
    unsigned int m_count;
};

struct Setup {
    host::Window window;
    bool ok = false;

    Setup()
    {
        if (!bench::openOffscreenDirector(window))
            return;
        host::Device::setDisplayDPI(160);
        ok = true;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// A touch at a design point (y up).
void place(CCTouch* touch, float x, float y) { touch->setTouchInfo(0, x, 960 - y); }

// A quick drag of five 40-point steps, up or down, then the release that starts a fling.
void fling(CCTableView* table, bool up)
{
    CCTouch touch;
    touch.retain();  // on the stack: never released to zero
    const float start = up ? 250 : 650;
    place(&touch, 320, start);
    table->ccTouchBegan(&touch, nullptr);
    for (int step = 1; step <= 5; ++step) {
        place(&touch, 320, start + (up ? 40.0f : -40.0f) * step);
        table->ccTouchMoved(&touch, nullptr);
    }
    table->ccTouchEnded(&touch, nullptr);
}

void BM_FlingFrame(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("no GL context");
        return;
    }
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    Rows rows(static_cast<unsigned int>(state.range(0)));
    CCRefPtr<CCScene> scene(CCScene::create());
    scene->onEnter();
    CCTableView* table = CCTableView::create(&rows, CCSize(320, 600));
    table->setPosition(CCPoint(160, 200));
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    scene->addChild(table);
    table->reloadData();
    // Start in the middle of the rows, so flings go both ways without meeting an end.
    const float middle = -(rows.numberOfCellsInTableView(table) * kRowHeight) / 2;
    table->setContentOffset(CCPoint(0, middle));

    bool up = true;
    int framesLeft = 0;
    int64_t frames = 0;
    double travelled = 0;
    float last = table->getContentOffset().y;
    for (auto _ : state) {
        if (framesLeft == 0) {
            // Alternate directions around the middle; each fling runs its course.
            up = table->getContentOffset().y < middle;
            fling(table, up);
            framesLeft = 90;
        }
        scheduler->update(1.0f / 60);
        table->visit();
        --framesLeft;
        ++frames;
        const float y = table->getContentOffset().y;
        travelled += y > last ? y - last : last - y;
        last = y;
    }
    state.counters["cells_in_use"] = table->usedCellCount();
    state.counters["points_per_frame"] = frames ? travelled / frames : 0;
    scene->onExit();
    scene = nullptr;
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace

BENCHMARK(BM_FlingFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
