#include <gtest/gtest.h>

#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

class Probe : public CCNode {
public:
    static Probe* create()
    {
        Probe* probe = new Probe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    void update(float) override { ++updates; }
    void continuation(float) { ++continued; }
    void later(float) {}

    int updates = 0;
    int continued = 0;
};

using SchedulerPin = BattleTest;

// What the battle scene's tutorial relies on: a one-shot timer scheduled on the paused
// scene runs although the scene stays paused (the pause holds the frame update and the
// timers the scene had when it paused). A timer's first frame only starts its clock, so
// a delay of 0 fires at the second frame...
TEST_F(SchedulerPin, OneShotOnAPausedNodeRunsWhileItIsPaused)
{
    Probe* scene = Probe::create();
    root->addChild(scene);
    scene->scheduleUpdate();
    step();
    EXPECT_EQ(scene->updates, 1);
    scene->pauseSchedulerAndActions();
    scene->scheduleOnce(schedule_selector(Probe::continuation), 0);
    step(2);
    EXPECT_EQ(scene->continued, 1);
    EXPECT_EQ(scene->updates, 1);
    step(2);
    EXPECT_EQ(scene->continued, 1);
    scene->resumeSchedulerAndActions();
    step();
    EXPECT_EQ(scene->updates, 2);
}

// ...while one scheduled when an earlier timer of the node was still pending waits for
// the resume.
TEST_F(SchedulerPin, OneShotBehindAPendingTimerWaitsForTheResume)
{
    Probe* scene = Probe::create();
    root->addChild(scene);
    scene->scheduleOnce(schedule_selector(Probe::later), 5);
    scene->pauseSchedulerAndActions();
    scene->scheduleOnce(schedule_selector(Probe::continuation), 0);
    step(3);
    EXPECT_EQ(scene->continued, 0);
    scene->resumeSchedulerAndActions();
    step(2);
    EXPECT_EQ(scene->continued, 1);
}

} // namespace
