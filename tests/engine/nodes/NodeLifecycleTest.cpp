/*
 * Tests a node's lifecycle: the order of enter, exit and cleanup events over a tree, as a script
 * engine sees them, and how timers, per-frame updates and actions are held until the node enters,
 * paused on exit and dropped on cleanup. CountingAction never ends and counts starts and steps;
 * TickNode counts updates and timer calls; RecordingScriptEngine writes each node event to the
 * journal as "name:event". The tests drive the scheduler with tick, or a scheduler's own update,
 * and check the counters.
 */
#include "NodeTestSupport.h"
#include "actions/CCAction.h"

using namespace cc;
using nodetest::journal;
using nodetest::JournalNode;
using nodetest::note;

namespace {

using Journal = std::vector<std::string>;

// An action that never ends and counts its steps.
class CountingAction : public CCAction {
public:
    static CountingAction* create()
    {
        CountingAction* action = new CountingAction();
        action->autorelease();
        return action;
    }
    // Never done, so the action stays in the action manager until it is stopped or cleaned up.
    bool isDone() override { return false; }
    void startWithTarget(CCNode* target) override
    {
        CCAction::startWithTarget(target);
        // Counts starts after the base class has set the target.
        ++starts;
    }
    void step(float) override { ++steps; }
    int starts = 0;
    int steps = 0;
};

// Counts its per-frame updates and timer calls.
class TickNode : public CCNode {
public:
    static TickNode* create()
    {
        TickNode* node = new TickNode();
        node->autorelease();
        return node;
    }
    void update(float dt) override
    {
        ++updates;
        // Calls the base update as well, after counting.
        CCNode::update(dt);
    }
    void onTimer(float dt)
    {
        ++timerCalls;
        lastTimerDt = dt;
    }
    int updates = 0;
    int timerCalls = 0;
    float lastTimerDt = 0;
};

class NodeLifecycleTest : public nodetest::NodeTest {};

// Records the node events a script engine would receive, as "name:event".
class RecordingScriptEngine : public CCScriptEngineProtocol {
public:
    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject*) override {}
    void removeScriptHandler(int handler) override { note("removeHandler:" + std::to_string(handler)); }
    int executeNodeEvent(CCNode* node, int action) override
    {
        // The cast holds only because each node in these tests that reaches the engine is a
        // JournalNode.
        note(static_cast<JournalNode*>(node)->name() + ":" + std::to_string(action));
        return 0;
    }
    int executeMenuItemEvent(CCMenuItem*) override { return 0; }
    int executeNotificationEvent(CCNotificationCenter*, const char*) override { return 0; }
    int executeLayerTouchEvent(CCLayer*, int, CCTouch*) override { return 0; }
    int executeLayerTouchesEvent(CCLayer*, int, CCSet*) override { return 0; }
    int executeAccelerometerEvent(CCLayer*, CCAcceleration*) override { return 0; }
    int executeLayerKeypadEvent(CCLayer*, int) override { return 0; }
};

// A node that only reports through the script engine.
class ScriptedNode : public JournalNode {
public:
    static ScriptedNode* create(const std::string& name)
    {
        ScriptedNode* node = new ScriptedNode(name);
        node->autorelease();
        return node;
    }
    // Each override calls CCNode's version directly, skipping JournalNode's own journal entries,
    // so only the script engine's notes reach the journal.
    void draw() override {}
    void onEnter() override { CCNode::onEnter(); }
    void onEnterTransitionDidFinish() override { CCNode::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { CCNode::onExitTransitionDidStart(); }
    void onExit() override { CCNode::onExit(); }
    void cleanup() override { CCNode::cleanup(); }

private:
    using JournalNode::JournalNode;
};

TEST_F(NodeLifecycleTest, EnterAndExitWalkTheTreeInOrder)
{
    // The manager is given the engine here, and removeScriptEngine at the end of the test takes it
    // away again.
    CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingScriptEngine());
    {
        // Events: enter 0, exit 1, enter finished 2, exit started 3, cleanup 4.
        CCRefPtr<ScriptedNode> root(ScriptedNode::create("R"));
        ScriptedNode* child = ScriptedNode::create("C");
        child->addChild(ScriptedNode::create("G"));
        root->addChild(child);
        root->addChild(ScriptedNode::create("D"));
        EXPECT_EQ(root->getScriptType(), kScriptTypeLua);

        root->onEnter();
        EXPECT_TRUE(child->isRunning());
        root->onEnterTransitionDidFinish();
        // Enter and enter-finished go parent first: R, C, G, then D.
        EXPECT_EQ(journal(), (Journal{"R:0", "C:0", "G:0", "D:0", "R:2", "C:2", "G:2", "D:2"}));
        journal().clear();

        root->onExitTransitionDidStart();
        root->onExit();
        EXPECT_FALSE(child->isRunning());
        // Exit-started and exit go children first: G, C, D, then R.
        EXPECT_EQ(journal(), (Journal{"G:3", "C:3", "D:3", "R:3", "G:1", "C:1", "D:1", "R:1"}));
        journal().clear();

        root->cleanup();
        // Cleanup goes parent first, like enter.
        EXPECT_EQ(journal(), (Journal{"R:4", "C:4", "G:4", "D:4"}));
        journal().clear();

        root->registerScriptHandler(7);
        root->unregisterScriptHandler();
        // Unregistering hands the stored handler to the engine's removeScriptHandler.
        EXPECT_EQ(journal(), (Journal{"removeHandler:7"}));
        journal().clear();
    }
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST_F(NodeLifecycleTest, AddingToARunningParentEntersAtOnce)
{
    JournalNode* idle = JournalNode::create("I");
    idle->addChild(JournalNode::create("a"));
    // A parent that is not running does not enter the child it is given.
    EXPECT_TRUE(journal().empty());

    JournalNode* running = JournalNode::create("R");
    running->onEnter();
    journal().clear();
    running->addChild(JournalNode::create("b"));
    // A running parent calls both onEnter and onEnterTransitionDidFinish on a new child at once.
    EXPECT_EQ(journal(), (Journal{"b.enter", "b.enterDone"}));
}

TEST_F(NodeLifecycleTest, TimersUpdatesAndActionsWaitForEnter)
{
    TickNode* node = TickNode::create();
    CountingAction* action = CountingAction::create();
    action->setTag(1);
    node->runAction(action);
    node->scheduleUpdate();
    node->schedule(schedule_selector(TickNode::onTimer));

    // runAction starts the action at once, even though the node has not entered yet.
    EXPECT_EQ(action->starts, 1);
    tick(0.1f);
    tick(0.1f);
    // Everything scheduled before onEnter stays paused, so two ticks change nothing.
    EXPECT_EQ(action->steps, 0);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->timerCalls, 0);

    node->onEnter();
    tick(0.1f);
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(node->updates, 1);
    tick(0.1f);
    EXPECT_EQ(node->timerCalls, 1);  // the first tick only starts the timer's clock

    node->onExit();
    tick(0.1f);
    // Two ticks ran while the node was running, so steps and updates are 2; the tick after onExit
    // adds nothing.
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);

    // Cleanup removes the action and the timers, so entering again brings none of them back.
    node->cleanup();
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    node->onEnter();
    tick(0.1f);
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(node->timerCalls, 1);
    node->onExit();
}

TEST_F(NodeLifecycleTest, RemovalWithoutCleanupKeepsActionsPaused)
{
    CCNode* parent = CCNode::create();
    parent->onEnter();
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        CCRefPtr<JournalNode> child(JournalNode::create("C"));
        parent->addChild(child.get());
        CountingAction* action = CountingAction::create();
        action->setTag(5);
        child->runAction(action);
        tick(0.1f);
        ASSERT_EQ(action->steps, 1);
        journal().clear();

        // The second argument chooses whether cleanup runs as part of the removal.
        parent->removeChild(child.get(), cleanup);
        Journal expected{"C.exitStart", "C.exit"};
        if (cleanup)
            expected.push_back("C.cleanup");
        EXPECT_EQ(journal(), expected);
        EXPECT_FALSE(child->isRunning());
        // Without cleanup the action stays on the child, but paused, as the tick that follows
        // shows.
        EXPECT_EQ(child->getActionByTag(5) != nullptr, !cleanup);
        tick(0.1f);
        EXPECT_EQ(action->steps, 1);
        // Stops the action kept when there was no cleanup, so it does not stay in the action
        // manager.
        child->stopAllActions();
    }
    parent->onExit();
}

TEST_F(NodeLifecycleTest, ScheduleOnceFiresOnceAfterItsDelay)
{
    TickNode* node = TickNode::create();
    node->onEnter();
    node->scheduleOnce(schedule_selector(TickNode::onTimer), 0.5f);
    // Six ticks of 0.25 cover 1.5 seconds, but the timer fires only once, and it gets the 0.5
    // seconds that passed since it was scheduled.
    for (int i = 0; i < 6; ++i)
        tick(0.25f);
    EXPECT_EQ(node->timerCalls, 1);
    EXPECT_FLOAT_EQ(node->lastTimerDt, 0.5f);

    node->schedule(schedule_selector(TickNode::onTimer), 1.0f);
    node->unschedule(schedule_selector(TickNode::onTimer));
    // Unscheduling NULL does nothing.
    node->unschedule(NULL);
    for (int i = 0; i < 6; ++i)
        tick(0.5f);
    EXPECT_EQ(node->timerCalls, 1);
    node->onExit();
    node->cleanup();
}

TEST_F(NodeLifecycleTest, ActionsByTagGoThroughTheNode)
{
    CCNode* node = CCNode::create();
    CountingAction* first = CountingAction::create();
    CountingAction* second = CountingAction::create();
    first->setTag(3);
    second->setTag(3);
    EXPECT_EQ(node->runAction(first), first);
    node->runAction(second);
    // With two actions under one tag, lookup and stopActionByTag both act on the first one run.
    EXPECT_EQ(node->getActionByTag(3), first);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), second);
    node->stopAction(second);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
}

TEST_F(NodeLifecycleTest, ChangingTheSchedulerDropsTimersOfTheOldOne)
{
    TickNode* node = TickNode::create();
    node->onEnter();
    node->schedule(schedule_selector(TickNode::onTimer));
    CCRefPtr<CCScheduler> own = CCRefPtr<CCScheduler>::adopt(new CCScheduler());
    // Changing schedulers drops the timer registered with the director's scheduler, so ticks no
    // longer reach it.
    node->setScheduler(own.get());
    EXPECT_EQ(node->getScheduler(), own.get());
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(node->timerCalls, 0);

    node->schedule(schedule_selector(TickNode::onTimer));
    own->update(0.1f);
    own->update(0.1f);
    // Two updates of the node's own scheduler give one call, as the first only starts the timer's
    // clock.
    EXPECT_EQ(node->timerCalls, 1);
    node->onExit();
    node->cleanup();
    // Gives the node back the director's scheduler so its later cleanup goes through the usual
    // scheduler.
    node->setScheduler(CCDirector::sharedDirector()->getScheduler());
}

TEST_F(NodeLifecycleTest, ScriptHandlerIsStoredAndCleared)
{
    CCNode* node = CCNode::create();
    // No script engine is set here, so the script type is none.
    EXPECT_EQ(node->getScriptType(), kScriptTypeNone);
    node->registerScriptHandler(12);
    EXPECT_EQ(node->getScriptHandler(), 12);
    // Registering again replaces the stored handler.
    node->registerScriptHandler(13);
    EXPECT_EQ(node->getScriptHandler(), 13);
    node->unregisterScriptHandler();
    // Unregistering sets the handler back to 0.
    EXPECT_EQ(node->getScriptHandler(), 0);
}

} // namespace
