/*
 * Checks how CCActionManager starts, steps, pauses and removes actions, and how it retains actions
 * and targets, including changes made by an action during its own step. Probe records each start,
 * step and stop in g_log and can run a hook inside step. The fixture's frame() clears the log,
 * runs one 1/60 s update and returns what was logged, so each expectation covers exactly one
 * frame. Retain counts check the references held by the manager and by its per-target entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;

namespace {

// Written by every Probe and cleared by SetUp and by each frame().
std::vector<std::string> g_log;
// Never reset; tests compare it before and after a frame.
int g_destroyed = 0;

// Logs its steps and stop; done after a number of steps; may run a hook while stepping.
class Probe : public CCAction {
public:
    Probe(std::string name, int steps) : m_name(std::move(name)), m_stepsLeft(steps) {}
    ~Probe() override { ++g_destroyed; }

    void startWithTarget(CCNode* target) override {
        CCAction::startWithTarget(target);
        g_log.push_back(m_name + ".start");
    }
    // The count drops before the hook runs, so a probe made with 2 steps reports done right after
    // its second step.
    void step(float) override {
        g_log.push_back(m_name + ".step");
        --m_stepsLeft;
        if (onStep) onStep();
    }
    bool isDone() override { return m_stepsLeft <= 0; }
    void stop() override {
        g_log.push_back(m_name + ".stop");
        // The base stop clears the target but keeps the original target, as the finished-action
        // test checks.
        CCAction::stop();
    }

    std::function<void()> onStep;

private:
    std::string m_name;
    int m_stepsLeft;
};

using Log = std::vector<std::string>;

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // adopt takes over the reference from new without adding one, so the fixture holds exactly
        // one.
        manager = CCRefPtr<CCActionManager>::adopt(new CCActionManager());
    }
    void TearDown() override {
        manager = nullptr;
        CCPoolManager::sharedPoolManager()->pop();
    }

    static CCRefPtr<CCNode> node() {
        auto n = CCRefPtr<CCNode>::adopt(new CCNode());
        n->init();
        return n;
    }
    // 1000 steps keeps a probe running through any test that does not set a smaller count.
    static CCRefPtr<Probe> probe(const char* name, int steps = 1000) {
        return CCRefPtr<Probe>::adopt(new Probe(name, steps));
    }
    Log frame() {
        g_log.clear();
        manager->update(1.0f / 60);
        return g_log;
    }

    CCRefPtr<CCActionManager> manager;
};

TEST_F(ActionManagerTest, ActionsAreStartedAtOnceAndSteppedInOrder) {
    auto n = node(), m = node();
    auto a = probe("A"), b = probe("B"), c = probe("C");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), m.get(), false);
    manager->addAction(c.get(), n.get(), false);
    EXPECT_EQ(g_log, (Log{"A.start", "B.start", "C.start"}));
    EXPECT_EQ(a->getTarget(), n.get());
    // One reference is the test's and one the manager's; the target likewise gains one for its
    // entry.
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(n->retainCount(), 2u);
    // Targets in the order of their first action, each target's actions in order.
    EXPECT_EQ(frame(), (Log{"A.step", "C.step", "B.step"}));
}

TEST_F(ActionManagerTest, PausedStateBelongsToTheTargetsEntry) {
    auto n = node();
    auto a = probe("A"), b = probe("B");
    // Not on stage: started, but not stepped until resumed.
    manager->addAction(a.get(), n.get(), true);
    EXPECT_EQ(a->getTarget(), n.get());
    // Paused at add time, so the action was started but the update steps nothing.
    EXPECT_EQ(frame(), Log{});
    // A second action joins the paused entry whatever its own argument says.
    manager->addAction(b.get(), n.get(), false);
    EXPECT_EQ(frame(), Log{});
    manager->resumeTarget(n.get());
    EXPECT_EQ(frame(), (Log{"A.step", "B.step"}));

    // Pausing a target without actions leaves no trace for a later add.
    auto m = node();
    auto c = probe("C");
    // m has no actions yet, so this pause records nothing and C is added unpaused.
    manager->pauseTarget(m.get());
    manager->addAction(c.get(), m.get(), false);
    manager->pauseTarget(n.get());
    // Only C steps: n was paused and m's entry was made after the earlier pause.
    EXPECT_EQ(frame(), (Log{"C.step"}));
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedAndRemovedAndItsTargetLetGo) {
    auto n = node();
    auto a = probe("A", 2), b = probe("B", 1);
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    EXPECT_EQ(frame(), (Log{"A.step", "B.step", "B.stop"}));
    EXPECT_EQ(b->getTarget(), nullptr);
    EXPECT_EQ(b->getOriginalTarget(), n.get());
    // The manager gave up its reference when B finished, leaving only the test's.
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(frame(), (Log{"A.step", "A.stop"}));
    // A finishing empties the entry, which releases the node.
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(frame(), Log{});
}

TEST_F(ActionManagerTest, ManagerKeepsATargetAliveWhileItHasActions) {
    CCNode* n = new CCNode();
    auto a = probe("A", 2);
    manager->addAction(a.get(), n, false);
    // After this, the manager's entry holds the only reference to the node.
    n->release();
    EXPECT_EQ(n->retainCount(), 1u);
    frame();
    frame();  // A finishes: the node goes with its entry
    EXPECT_EQ(a->getOriginalTarget(), n);  // a dangling pointer now, never read
}

TEST_F(ActionManagerTest, RemovedActionsAreNotStopped) {
    auto n = node();
    auto a = probe("A"), b = probe("B"), never = probe("N");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    g_log.clear();
    manager->removeAction(a.get());
    // Removing an action never added, or null, is a no-op.
    manager->removeAction(never.get());
    manager->removeAction(NULL);
    EXPECT_EQ(g_log, Log{});
    // A removed action loses the manager's reference without being stopped.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(frame(), (Log{"B.step"}));
    // Clears the entry without stop calls and releases the node; null is ignored.
    manager->removeAllActionsFromTarget(n.get());
    manager->removeAllActionsFromTarget(NULL);
    EXPECT_EQ(g_log, (Log{"B.step"}));
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(frame(), Log{});
}

TEST_F(ActionManagerTest, TagsFindAndRemoveTheFirstMatchOnly) {
    auto n = node(), m = node();
    auto a = probe("A"), b = probe("B"), c = probe("C");
    a->setTag(5);
    b->setTag(5);
    c->setTag(6);
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    manager->addAction(c.get(), n.get(), false);
    // Lookup returns the first match in add order, and only on the given target.
    EXPECT_EQ(manager->getActionByTag(5, n.get()), a.get());
    EXPECT_EQ(manager->getActionByTag(7, n.get()), nullptr);
    EXPECT_EQ(manager->getActionByTag(5, m.get()), nullptr);

    manager->removeActionByTag(5, n.get());
    EXPECT_EQ(manager->getActionByTag(5, n.get()), b.get());
    EXPECT_EQ(a->retainCount(), 1u);
    // The original target must match as well.
    manager->removeActionByTag(5, m.get());
    EXPECT_EQ(frame(), (Log{"B.step", "C.step"}));
}

TEST_F(ActionManagerTest, ActionThatRemovesItselfFinishesItsStep) {
    auto n = node();
    auto b = probe("B");
    // Created raw so that, after the release below, the manager holds the only reference.
    Probe* a = new Probe("A", 1000);
    a->onStep = [&] {
        manager->removeAction(a);
        EXPECT_EQ(a->retainCount(), 1u);  // only the salvage reference is left
        g_log.push_back("A.after");
    };
    manager->addAction(a, n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    a->release();
    const int destroyed = g_destroyed;
    EXPECT_EQ(frame(), (Log{"A.step", "A.after", "B.step"}));
    // A is destroyed only after its step returns, not inside removeAction.
    EXPECT_EQ(g_destroyed, destroyed + 1);
    EXPECT_EQ(frame(), (Log{"B.step"}));
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionNeitherSkipsNorRepeats) {
    auto n = node();
    auto a = probe("A"), b = probe("B"), c = probe("C");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    manager->addAction(c.get(), n.get(), false);
    // B removes A, which sits before it; C is still stepped once this frame.
    b->onStep = [&] { manager->removeAction(a.get()); };
    EXPECT_EQ(frame(), (Log{"A.step", "B.step", "C.step"}));
    b->onStep = nullptr;
    EXPECT_EQ(frame(), (Log{"B.step", "C.step"}));

    // The first action removing itself at index 0 leaves the loop on the next one.
    b->onStep = [&] { manager->removeAction(b.get()); };
    EXPECT_EQ(frame(), (Log{"B.step", "C.step"}));
}

TEST_F(ActionManagerTest, StopAllOfItsOwnNodeAndRunNewOnes) {
    auto n = node();
    auto a = probe("A"), b = probe("B"), d = probe("D"), e = probe("E");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    a->onStep = [&] {
        manager->removeAllActionsFromTarget(n.get());
        manager->addAction(d.get(), n.get(), false);
        manager->addAction(e.get(), n.get(), false);
    };
    // D lands before the loop's place and waits for the next frame; E is after it.
    EXPECT_EQ(frame(), (Log{"A.step", "D.start", "E.start", "E.step"}));
    // Both old actions were released by the manager without being stopped.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    // The new entry for D and E holds n again.
    EXPECT_EQ(n->retainCount(), 2u);
    EXPECT_EQ(frame(), (Log{"D.step", "E.step"}));
}

TEST_F(ActionManagerTest, EntryEmptiedDuringItsStepIsDeletedAfterwards) {
    auto n = node(), m = node();
    auto a = probe("A"), b = probe("B"), c = probe("C");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), n.get(), false);
    manager->addAction(c.get(), m.get(), false);
    a->onStep = [&] {
        manager->removeAllActionsFromTarget(n.get());
        // The entry is being looped over, so it keeps its target until the loop finishes.
        EXPECT_EQ(n->retainCount(), 2u);  // the entry holds it until its loop ends
    };
    EXPECT_EQ(frame(), (Log{"A.step", "C.step"}));
    // Once the loop ended, the empty entry was deleted and the node released.
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(frame(), (Log{"C.step"}));
}

TEST_F(ActionManagerTest, OtherTargetsChangedDuringAStep) {
    auto n = node(), m = node(), k = node(), fresh = node();
    auto a = probe("A"), b = probe("B"), c = probe("C"), x = probe("X");
    manager->addAction(a.get(), n.get(), false);
    manager->addAction(b.get(), m.get(), false);
    manager->addAction(c.get(), k.get(), false);
    a->onStep = [&] {
        // Another entry goes at once; a new one joins the end and is visited this frame.
        manager->removeAllActionsFromTarget(m.get());
        // Unlike the entry being stepped, m's entry and its reference go at once.
        EXPECT_EQ(m->retainCount(), 1u);
        manager->addAction(x.get(), fresh.get(), false);
    };
    // X is started when added and stepped after C in the same frame.
    EXPECT_EQ(frame(), (Log{"A.step", "X.start", "C.step", "X.step"}));
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesEverything) {
    auto n = node(), m = node();
    auto a = probe("A"), b = probe("B"), c = probe("C");
    manager->addAction(a.get(), n.get(), false);
    // Paused entries are released on destruction the same as running ones.
    manager->addAction(b.get(), n.get(), true);
    manager->addAction(c.get(), m.get(), true);
    g_log.clear();
    manager = nullptr;
    EXPECT_EQ(g_log, Log{});  // nothing is stopped
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(c->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(m->retainCount(), 1u);
}

} // namespace
