/*
 * Drives the scheduler with Probe targets that append each call to the shared log and can run a
 * hook inside an update, a timer callback or their own destructor, so tests can schedule,
 * unschedule or pause while a tick is in progress. Each test gets a fresh scheduler; tick() clears
 * the log, advances the scheduler once and returns the calls in order. Expected logs check the
 * order of updates and timers. Retain counts check that the scheduler holds one reference per
 * update entry and one per target with timers, and lets go at the points the tests pin down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "CCScheduler.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;

namespace {

// Shared by every probe, so calls from different targets interleave in the order the scheduler
// made them.
std::vector<std::string> g_log;

// A target that logs its calls and may run a hook from inside them.
class Probe : public CCObject {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    // Runs when the scheduler's release frees the last reference, which lets a test act on the
    // scheduler from inside that release.
    ~Probe() override {
        if (onDestroy) onDestroy();
    }

    void update(float dt) override {
        g_log.push_back(m_name + ".update:" + fmt(dt));
        if (onUpdate) onUpdate();
    }
    void tickA(float dt) {
        g_log.push_back(m_name + ".a:" + fmt(dt));
        if (onA) onA();
    }
    void tickB(float dt) {
        g_log.push_back(m_name + ".b:" + fmt(dt));
        if (onB) onB();
    }
    void tickC(float dt) {
        g_log.push_back(m_name + ".c:" + fmt(dt));
        if (onC) onC();
    }

    // %g keeps expected strings short: 1.0 prints as "1" and 1.125 as "1.125".
    static std::string fmt(float v) {
        char buf[32];
        snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }

    std::function<void()> onUpdate, onA, onB, onC, onDestroy;

private:
    std::string m_name;
};

// adopt takes over the single reference of new, so a fresh probe counts 1 and each scheduler hold
// shows as one more.
CCRefPtr<Probe> probe(const char* name) {
    return CCRefPtr<Probe>::adopt(new Probe(name));
}

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        scheduler = CCRefPtr<CCScheduler>::adopt(new CCScheduler());
    }
    // The test's own pointers are gone by now, so releasing the scheduler frees any probe still
    // scheduled.
    void TearDown() override { scheduler = nullptr; }

    std::vector<std::string> tick(float dt) {
        g_log.clear();
        scheduler->update(dt);
        return g_log;
    }

    CCRefPtr<CCScheduler> scheduler;
};

using Log = std::vector<std::string>;

// Updates run by ascending priority, with kCCPrioritySystem ahead of -1 and equal priorities in
// scheduling order (A before B, P before Q); timers come after all updates, in the order their
// targets first got one (T2 before T1).
TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersByTargetOrder) {
    auto a = probe("A"), b = probe("B"), neg = probe("N"), pos = probe("P"), sys = probe("S"), pos2 = probe("Q");
    auto t1 = probe("T1"), t2 = probe("T2");

    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t2.get(), 0, false);
    scheduler->scheduleUpdateForTarget(pos.get(), 1, false);
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t1.get(), 0, false);
    scheduler->scheduleUpdateForTarget(neg.get(), -1, false);
    scheduler->scheduleUpdateForTarget(b.get(), 0, false);
    scheduler->scheduleUpdateForTarget(pos2.get(), 1, false);
    scheduler->scheduleUpdateForTarget(sys.get(), kCCPrioritySystem, false);

    // First tick only starts the timers' clocks.
    EXPECT_EQ(tick(0.5f), (Log{"S.update:0.5", "N.update:0.5", "A.update:0.5", "B.update:0.5", "P.update:0.5",
                               "Q.update:0.5"}));
    // The interval-0 timers fire on their second tick with that tick's 0.25.
    EXPECT_EQ(tick(0.25f), (Log{"S.update:0.25", "N.update:0.25", "A.update:0.25", "B.update:0.25",
                                "P.update:0.25", "Q.update:0.25", "T2.a:0.25", "T1.a:0.25"}));
}

TEST_F(SchedulerTest, TargetsAreRetainedWhileScheduled) {
    auto a = probe("A");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), a.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), a.get(), 0, false);
    // One reference for the caller, one for the update entry and one for the target's timer
    // record, however many selectors it holds.
    EXPECT_EQ(a->retainCount(), 3u);
    scheduler->unscheduleSelector(schedule_selector(Probe::tickA), a.get());
    // tickB still keeps the timer record, so nothing is released until the last selector goes.
    EXPECT_EQ(a->retainCount(), 3u);
    scheduler->unscheduleSelector(schedule_selector(Probe::tickB), a.get());
    EXPECT_EQ(a->retainCount(), 2u);
    scheduler->unscheduleUpdateForTarget(a.get());
    EXPECT_EQ(a->retainCount(), 1u);

    // Unknown targets and selectors, and nulls, are ignored.
    auto other = probe("O");
    scheduler->unscheduleSelector(schedule_selector(Probe::tickA), other.get());
    scheduler->unscheduleSelector(schedule_selector(Probe::tickA), NULL);
    scheduler->unscheduleSelector(NULL, a.get());
    scheduler->unscheduleUpdateForTarget(NULL);
    scheduler->unscheduleAllForTarget(NULL);

    // Destroying the scheduler lets go of everything.
    scheduler->scheduleUpdateForTarget(a.get(), 5, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), a.get(), 1, true);
    EXPECT_EQ(a->retainCount(), 3u);
    scheduler = nullptr;
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, RescheduledUpdateKeepsItsPriorityAndTakesThePausedFlag) {
    auto a = probe("A"), b = probe("B");
    scheduler->scheduleUpdateForTarget(a.get(), -5, false);
    scheduler->scheduleUpdateForTarget(b.get(), 0, false);
    // The second call keeps priority -5, which is why A still runs before B, and adds no second
    // retain.
    scheduler->scheduleUpdateForTarget(a.get(), 10, false);
    EXPECT_EQ(tick(1), (Log{"A.update:1", "B.update:1"}));
    EXPECT_EQ(a->retainCount(), 2u);

    // The paused flag of a repeated call does apply: A stops while B runs.
    scheduler->scheduleUpdateForTarget(a.get(), 10, true);
    EXPECT_EQ(tick(1), (Log{"B.update:1"}));
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringTickIsDeferredAndCanBeRevived) {
    auto a = probe("A"), b = probe("B"), c = probe("C");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleUpdateForTarget(b.get(), 0, false);
    scheduler->scheduleUpdateForTarget(c.get(), 0, false);

    // A removes itself and B; both stay retained until the end of the tick.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(a.get());
        scheduler->unscheduleUpdateForTarget(b.get());
        // Removal during a tick only marks the entry; B, not yet reached, is skipped, and both
        // references are dropped once the tick ends.
        EXPECT_EQ(a->retainCount(), 2u);
        EXPECT_EQ(b->retainCount(), 2u);
    };
    EXPECT_EQ(tick(1), (Log{"A.update:1", "C.update:1"}));
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(tick(1), (Log{"C.update:1"}));

    // Unscheduled and rescheduled in the same tick: the entry and its place stay.
    c->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(c.get());
        scheduler->scheduleUpdateForTarget(c.get(), 0, false);
    };
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    a->onUpdate = nullptr;
    // C's entry keeps its place ahead of A, which was scheduled later, and holds a single retain
    // (count 2).
    EXPECT_EQ(tick(1), (Log{"C.update:1", "A.update:1"}));
    EXPECT_EQ(tick(1), (Log{"C.update:1", "A.update:1"}));
    EXPECT_EQ(c->retainCount(), 2u);
}

TEST_F(SchedulerTest, UpdateMarkedWhileTheTickRemovesMarkedOnesWaitsForTheNextTick) {
    auto a = probe("A"), c = probe("C");
    Probe* b = new Probe("B");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c.get(), 0, false);
    b->release();  // the scheduler holds the only reference

    // B goes at the end of the tick; its destructor unschedules A, which that walk has
    // passed, and C, which it has not.
    b->onUpdate = [&] { scheduler->unscheduleUpdateForTarget(b); };
    b->onDestroy = [&] {
        scheduler->unscheduleUpdateForTarget(a.get());
        scheduler->unscheduleUpdateForTarget(c.get());
    };
    // C is still called because B's destructor runs only after every update of this tick; A then
    // stays marked and retained (2) while C is released at once (1).
    EXPECT_EQ(tick(1), (Log{"A.update:1", "B.update:1", "C.update:1"}));
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(c->retainCount(), 1u);
    // A is not called again, and goes at the end of the next tick.
    EXPECT_EQ(tick(1), Log{});
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, UpdatesKeepTheirOrderAsEntriesAreFreedAndMadeAgain) {
    std::vector<CCRefPtr<Probe>> probes;
    for (int i = 0; i < 300; ++i) {
        probes.push_back(probe(std::to_string(i).c_str()));
        // Priorities cycle -1, 0, 1 with i, so entries of the three priorities interleave in
        // creation order.
        scheduler->scheduleUpdateForTarget(probes.back().get(), i % 3 - 1, false);
    }
    // Every other one goes, outside a tick and inside one; new ones take their place.
    for (int i = 0; i < 150; i += 2)
        scheduler->unscheduleUpdateForTarget(probes[i].get());
    // Probe 299 has priority 1 and is the last update called, so its removals hit entries the tick
    // has already passed.
    probes[299]->onUpdate = [&] {
        for (int i = 150; i < 300; i += 2)
            scheduler->unscheduleUpdateForTarget(probes[i].get());
    };
    tick(1);
    probes[299]->onUpdate = nullptr;
    // These new probes must come after the surviving older ones of the same priority.
    for (int i = 300; i < 450; ++i) {
        probes.push_back(probe(std::to_string(i).c_str()));
        scheduler->scheduleUpdateForTarget(probes.back().get(), i % 3 - 1, false);
    }

    // For priority -1 this gives 3, 9, 15, ... 297, then 300, 303, ... 447: odd survivors first,
    // then the new ones.
    Log expected;
    for (int priority = -1; priority <= 1; ++priority)
        for (int i = 0; i < 450; ++i)
            if (i % 3 - 1 == priority && (i % 2 == 1 || i >= 300))
                expected.push_back(std::to_string(i) + ".update:1");
    EXPECT_EQ(tick(1), expected);
    // Every removed probe, whether removed outside or inside the tick, is down to its own single
    // reference.
    for (int i = 0; i < 300; i += 2)
        EXPECT_EQ(probes[i]->retainCount(), 1u) << i;
}

TEST_F(SchedulerTest, UpdateScheduledDuringTickBehindTheLastVisitedEntryWaitsForTheNextTick) {
    auto a = probe("A"), b = probe("B"), n = probe("N");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    a->onUpdate = [&] {
        scheduler->scheduleUpdateForTarget(b.get(), 0, false);
        scheduler->scheduleUpdateForTarget(n.get(), -1, false);
    };
    // Neither new entry runs in the tick that added it, B even though it sorts after A; from the
    // next tick N's priority -1 puts it first.
    EXPECT_EQ(tick(1), (Log{"A.update:1"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(tick(1), (Log{"N.update:1", "A.update:1", "B.update:1"}));
}

TEST_F(SchedulerTest, IntervalTimerCountsFromItsFirstTickAndRestartsAfterEachCall) {
    auto t = probe("T");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 1.0f, false);
    Log calls;
    for (int frame = 1; frame <= 7; ++frame) {
        for (const std::string& line : tick(0.375f)) calls.push_back(std::to_string(frame) + " " + line);
    }
    EXPECT_EQ(calls, (Log{"4 T.a:1.125", "7 T.a:1.125"}));
}

// One timer setup run against a fresh scheduler: repeat counts calls after the first, and expected
// lists each call as its frame and the argument it got.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    Log expected;  // "frame:argument"
};

TEST_F(SchedulerTest, TimerRepeatsAndDelays) {
    // The surplus case traces as: frames 2 to 4 reach 0.75 past the 0.6 delay, the 0.15 surplus
    // starts the interval, and frames 5 and 6 bring it to 0.65.
    const TimerCase cases[] = {
        {"once after a delay", 0, 0, 0.5f, 0.25f, 8, {"3:0.5"}},
        {"interval 0 fires every tick after the first", 0, kCCRepeatForever, 0, 0.25f, 4,
         {"2:0.25", "3:0.25", "4:0.25"}},
        {"repeat 2 without delay fires three times", 0.5f, 2, 0, 0.25f, 12, {"3:0.5", "5:0.5", "7:0.5"}},
        {"delay then interval, repeat 1", 0.5f, 1, 1.0f, 0.25f, 12, {"5:1", "7:0.5"}},
        {"surplus over the delay carries into the interval", 0.5f, 1, 0.6f, 0.25f, 12, {"4:0.75", "6:0.65"}},
        {"repeat for ever with a delay", 1.0f, kCCRepeatForever, 0.5f, 0.5f, 6, {"2:0.5", "4:1", "6:1"}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler = CCRefPtr<CCScheduler>::adopt(new CCScheduler());
        auto t = probe("T");
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), c.interval, c.repeat, c.delay, false);
        Log calls;
        for (int frame = 1; frame <= c.frames; ++frame) {
            for (const std::string& line : tick(c.dt)) {
                // Only the argument after the first colon is kept, so "T.a:0.5" in frame 3 becomes
                // "3:0.5".
                calls.push_back(std::to_string(frame) + ":" + line.substr(line.find(':') + 1));
            }
        }
        EXPECT_EQ(calls, c.expected);
        // A timer that has run out is gone, and so is the target's record.
        if (c.repeat != kCCRepeatForever) {
            EXPECT_EQ(t->retainCount(), 1u);
        }
    }
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainOnlyChangesTheInterval) {
    auto t = probe("T");
    // Interval 10 with repeat 0, so it would fire once, ten seconds after its first tick.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 10.0f, 0, 0, false);
    tick(1);
    tick(1);
    // The elapsed time (1) and the repeat count (0) stay.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 2.0f, kCCRepeatForever, 0, false);
    // Elapsed 1 plus this tick's 1 reaches the new interval 2; with repeat still 0 this one call
    // ends the timer and the target is released.
    EXPECT_EQ(tick(1), (Log{"T.a:2"}));
    EXPECT_EQ(t->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfFinishesAndLaterTimersStillRun) {
    auto t = probe("T");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickC), t.get(), 0, false);
    tick(1);
    t->onA = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tickA), t.get()); };
    // A's self-removal takes effect after its call and does not disturb B and C later in the same
    // tick.
    EXPECT_EQ(tick(1), (Log{"T.a:1", "T.b:1", "T.c:1"}));
    EXPECT_EQ(tick(1), (Log{"T.b:1", "T.c:1"}));

    // Removing an earlier timer from a later one skips nothing and repeats nothing.
    t->onC = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tickB), t.get()); };
    EXPECT_EQ(tick(1), (Log{"T.b:1", "T.c:1"}));
    EXPECT_EQ(tick(1), (Log{"T.c:1"}));
    // The timer record stays for tickC, so the scheduler still holds T once.
    EXPECT_EQ(t->retainCount(), 2u);
}

TEST_F(SchedulerTest, OneShotThatSchedulesItselfAnewKeepsTheNewTimer) {
    auto t = probe("T");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, 0, 0.5f, false);
    // Clearing the hook first makes the renewal happen once; the new timer survives the old one
    // finishing.
    t->onA = [&] {
        t->onA = nullptr;
        scheduler->unscheduleSelector(schedule_selector(Probe::tickA), t.get());
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, 0, 0.5f, false);
    };
    Log calls;
    // Steps of 0.25: the first timer counts frames 2 and 3 to reach the 0.5 delay.
    for (int frame = 1; frame <= 8; ++frame) {
        for (const std::string& line : tick(0.25f)) calls.push_back(std::to_string(frame) + " " + line);
    }
    // The new timer starts its clock in the tick that made it.
    EXPECT_EQ(calls, (Log{"3 T.a:0.5", "5 T.a:0.5"}));
    // Both one-shots are done, so the target is released.
    EXPECT_EQ(t->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetInsideItsOwnTimer) {
    auto t = probe("T"), u = probe("U");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), t.get(), 0, false);
    scheduler->scheduleUpdateForTarget(t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), u.get(), 0, false);
    tick(1);
    t->onA = [&] {
        scheduler->unscheduleAllForTarget(t.get());
        // The target stays alive until its turn ends.
        EXPECT_GE(t->retainCount(), 2u);
    };
    // T's update already ran, as updates precede timers; tickB is skipped for the rest of this
    // tick while U, another target, still runs.
    EXPECT_EQ(tick(1), (Log{"T.update:1", "T.a:1", "U.a:1"}));
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(tick(1), (Log{"U.a:1"}));
}

TEST_F(SchedulerTest, TargetRemovedFromAnotherTargetsTimerIsGoneAtOnce) {
    auto t = probe("T"), u = probe("U"), v = probe("V");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), u.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), v.get(), 0, false);
    tick(1);
    t->onA = [&] {
        scheduler->unscheduleAllForTarget(u.get());
        // U is not the target being run, so its record and reference go at once and its timer is
        // not called later in the tick.
        EXPECT_EQ(u->retainCount(), 1u);
    };
    EXPECT_EQ(tick(1), (Log{"T.a:1", "V.a:1"}));
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimersAndElapsedTime) {
    auto t = probe("T");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 1.0f, true);
    scheduler->scheduleUpdateForTarget(t.get(), 0, true);
    EXPECT_EQ(tick(1), Log{});
    scheduler->resumeTarget(t.get());
    // Resuming starts the timer's clock on this tick without counting its 0.5.
    EXPECT_EQ(tick(0.5f), (Log{"T.update:0.5"}));  // timer clock starts
    EXPECT_EQ(tick(0.5f), (Log{"T.update:0.5"}));
    scheduler->pauseTarget(t.get());
    // While paused, the 5 seconds are not added to the timer.
    EXPECT_EQ(tick(5), Log{});
    scheduler->resumeTarget(t.get());
    // 0.5 before the pause plus 0.5 now reaches the interval 1.
    EXPECT_EQ(tick(0.5f), (Log{"T.update:0.5", "T.a:1"}));

    // A new timer joins an existing record in the record's paused state.
    scheduler->pauseTarget(t.get());
    // The false paused argument is ignored for a record that already exists.
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), t.get(), 0, false);
    tick(1);
    EXPECT_EQ(tick(1), Log{});
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityRemovesEveryTimerAndHigherUpdates) {
    auto n = probe("N"), z = probe("Z"), p = probe("P"), t = probe("T");
    scheduler->scheduleUpdateForTarget(n.get(), -3, false);
    scheduler->scheduleUpdateForTarget(z.get(), 0, false);
    scheduler->scheduleUpdateForTarget(p.get(), 4, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    scheduler->scheduleUpdateForTarget(t.get(), -10, false);
    tick(1);

    // Priorities at or above the minimum go: P at 4 now, N at -3 and Z at 0 with the later call at
    // -3.
    scheduler->unscheduleAllWithMinPriority(1);
    // The timer target's update goes with its timers, whatever its priority.
    EXPECT_EQ(tick(1), (Log{"N.update:1", "Z.update:1"}));
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(p->retainCount(), 1u);

    scheduler->unscheduleAllWithMinPriority(-3);
    EXPECT_EQ(tick(1), Log{});

    // unscheduleAll removes an update even at INT_MIN priority.
    scheduler->scheduleUpdateForTarget(n.get(), INT_MIN, false);
    scheduler->unscheduleAll();
    EXPECT_EQ(tick(1), Log{});
    EXPECT_EQ(n->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllFromInsideATimerCallback) {
    auto t = probe("T"), u = probe("U"), a = probe("A");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), t.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), u.get(), 0, false);
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    tick(1);
    t->onA = [&] { scheduler->unscheduleAll(); };
    // A's update ran before the timers; the call from T.a stops T.b and U.a in this same tick, and
    // every reference is dropped once the tick ends.
    EXPECT_EQ(tick(1), (Log{"A.update:1", "T.a:1"}));
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(u->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(tick(1), Log{});
}

TEST_F(SchedulerTest, TimerTargetAddedDuringTickStartsItsClockInThatTick) {
    auto t = probe("T"), u = probe("U");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), t.get(), 0, false);
    t->onA = [&] { scheduler->scheduleSelector(schedule_selector(Probe::tickA), u.get(), 0, false); };
    tick(1);
    // U, added during the previous tick, is still not called here; its first call comes in the
    // tick after.
    EXPECT_EQ(tick(1), (Log{"T.a:1"}));
    t->onA = nullptr;
    EXPECT_EQ(tick(1), (Log{"T.a:1", "U.a:1"}));
}

TEST_F(SchedulerTest, TimeScaleScalesTheStep) {
    auto a = probe("A");
    EXPECT_EQ(scheduler->getTimeScale(), 1.0f);
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), a.get(), 0, false);
    tick(1);
    // Scale 0.5 halves the tick's 1 for both the update and the timer.
    EXPECT_EQ(tick(1), (Log{"A.update:0.5", "A.a:0.5"}));
}

} // namespace
