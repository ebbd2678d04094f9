/*
 * Exercises the touch dispatcher: priority order of its two handler lists, claiming and swallowing
 * by targeted handlers, the set of unswallowed touches handed to standard handlers, changes to
 * registration made while an event is being dispatched, switching dispatch off, and how handlers
 * hold their delegates. Each Delegate appends one line per call to g_log, and the fixture's
 * dispatch() clears that log, builds a set from the fixture's three touches, calls one dispatcher
 * entry point and returns what was logged. Because a set walks its touches by address,
 * expectations that involve several touches are built from order() instead of assuming ascending
 * ids.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"

namespace {

using cc::CCEvent;
using cc::CCObject;
using cc::CCRefPtr;
using cc::CCSet;
using cc::CCTouch;
using cc::CCTouchDispatcher;

// Shared by every Delegate; cleared in SetUp and again at the start of each dispatch(), so a
// returned log holds only that dispatch's calls.
std::vector<std::string> g_log;

// Logs "<name> <call> <touch ids>"; answers ccTouchBegan with `claims` (or the
// per-touch rule) and runs `hook` inside every call.
class Delegate : public CCObject, public cc::CCTargetedTouchDelegate {
public:
    // With the default, a targeted delegate claims every touch it is offered.
    explicit Delegate(std::string name, bool claims = true) : name(std::move(name)), claims(claims) {}
    std::string name;
    bool claims;
    // When set, decides the claim per touch and overrides `claims`.
    std::function<bool(CCTouch*)> claimRule;
    // Runs after the call is logged; the touch is nullptr for the set-based calls.
    std::function<void(const std::string& call, CCTouch*)> hook;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override
    {
        // Every dispatch in these tests passes a null event, so this checks the targeted handler
        // receives the event as given.
        EXPECT_EQ(event, nullptr);
        record("began", touch);
        return claimRule ? claimRule(touch) : claims;
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { record("moved", touch); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { record("ended", touch); }
    void ccTouchCancelled(CCTouch* touch, CCEvent*) override { record("cancelled", touch); }

    void ccTouchesBegan(CCSet* touches, CCEvent*) override { recordSet("touches-began", touches); }
    void ccTouchesMoved(CCSet* touches, CCEvent*) override { recordSet("touches-moved", touches); }
    void ccTouchesEnded(CCSet* touches, CCEvent*) override { recordSet("touches-ended", touches); }
    void ccTouchesCancelled(CCSet* touches, CCEvent*) override { recordSet("touches-cancelled", touches); }

private:
    void record(const std::string& call, CCTouch* touch)
    {
        // For example "A began 1" for touch id 1.
        g_log.push_back(name + " " + call + " " + std::to_string(touch->getID()));
        if (hook)
            hook(call, touch);
    }
    void recordSet(const std::string& call, CCSet* touches)
    {
        std::string line = name + " " + call;
        // Ids follow the set's own order, for example "S touches-began 0 2".
        for (CCObject* object : *touches)
            line += " " + std::to_string(static_cast<CCTouch*>(object)->getID());
        g_log.push_back(line);
        // A set call has no single touch, so the hook gets nullptr.
        if (hook)
            hook(call, nullptr);
    }
};

using Log = std::vector<std::string>;

class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        dispatcher = CCRefPtr<CCTouchDispatcher>::adopt(new CCTouchDispatcher());
        // The dispatcher must be initialised before any delegate is added or any event sent.
        ASSERT_TRUE(dispatcher->init());
        for (int i = 0; i < 3; ++i) {
            touches.push_back(CCRefPtr<CCTouch>::adopt(new CCTouch()));
            // Touches get ids 0, 1 and 2 at (0, 0), (10, 20) and (20, 40), so touches[i] has id i.
            touches.back()->setTouchInfo(i, 10.0f * i, 20.0f * i);
        }
    }
    void TearDown() override
    {
        // The dispatcher is released before the pool is popped, so whatever it autoreleased while
        // being torn down goes in the same pop.
        dispatcher = nullptr;
        drain();
    }
    // Pops the shared pool manager's current pool; tests also call it mid-body so retain counts
    // settle before they are read.
    static void drain() { cc::CCPoolManager::sharedPoolManager()->pop(); }

    // A set of the given touches; the set iterates them by address, as the view's do.
    CCRefPtr<CCSet> setOf(std::initializer_list<int> ids)
    {
        auto set = CCRefPtr<CCSet>::adopt(new CCSet());
        // The set only points at the fixture's touches; the fixture keeps them alive.
        for (int id : ids)
            set->addObject(touches[id].get());
        return set;
    }
    // The ids in the order the dispatcher walks them.
    std::vector<int> order(std::initializer_list<int> ids)
    {
        std::vector<int> result;
        // Built exactly as dispatch() builds its set, so the walk order seen here is the order the
        // dispatcher will see.
        CCRefPtr<CCSet> set = setOf(ids);
        for (CCObject* object : *set)
            result.push_back(static_cast<CCTouch*>(object)->getID());
        return result;
    }
    Log dispatch(void (CCTouchDispatcher::*kind)(CCSet*, CCEvent*), std::initializer_list<int> ids)
    {
        // Cleared here as well, so calls made while the fixture was being set up never appear in
        // the result.
        g_log.clear();
        auto set = setOf(ids);
        (dispatcher.get()->*kind)(set.get(), nullptr);
        return g_log;
    }
    std::vector<std::string> priorities(cc::CCArray* handlers)
    {
        std::vector<std::string> result;
        // Renders each handler as "name:priority" in list order, for example "R:-128".
        for (unsigned i = 0; i < handlers->count(); ++i) {
            auto* handler = static_cast<cc::CCTouchHandler*>(handlers->objectAtIndex(i));
            // The cast holds because every delegate registered in these tests is a Delegate or a
            // subclass of it.
            result.push_back(static_cast<Delegate*>(handler->getDelegate())->name + ":" +
                             std::to_string(handler->getPriority()));
        }
        return result;
    }

    // Delegates live in the fixture: the handlers release them after the test body.
    Delegate& make(const std::string& name, bool claims = true)
    {
        // The fixture keeps its own reference, so the delegate outlives its handlers however the
        // test removes them.
        delegates.push_back(CCRefPtr<Delegate>::adopt(new Delegate(name, claims)));
        return *delegates.back();
    }

    std::vector<CCRefPtr<Delegate>> delegates;
    CCRefPtr<CCTouchDispatcher> dispatcher;
    std::vector<CCRefPtr<CCTouch>> touches;
};

// Member pointers passed to dispatch() to pick the entry point.
constexpr auto kBegan = &CCTouchDispatcher::touchesBegan;
constexpr auto kMoved = &CCTouchDispatcher::touchesMoved;
constexpr auto kEnded = &CCTouchDispatcher::touchesEnded;
constexpr auto kCancelled = &CCTouchDispatcher::touchesCancelled;

// Lists are sorted by ascending priority, and a delegate added later goes before earlier ones of
// equal priority: Q was added after P, both at 0, so Q comes first.
TEST_F(TouchDispatch, LowerPriorityFirstAndLatestAmongEquals)
{
    Delegate& p = make("P");
    Delegate& q = make("Q");
    Delegate& r = make("R");
    dispatcher->addTargetedDelegate(&p, 0, false);
    dispatcher->addTargetedDelegate(&q, 0, false);
    dispatcher->addTargetedDelegate(&r, -128, false);
    // P keeps priority 0 and stays non-swallowing, as the next line's expectation shows.
    dispatcher->addTargetedDelegate(&p, -500, true);  // registered already: ignored
    EXPECT_EQ(priorities(dispatcher->getTargetedHandlers()), (Log{"R:-128", "Q:0", "P:0"}));
    // All three claim by default and none swallows, so touch 1 reaches each in list order.
    EXPECT_EQ(dispatch(kBegan, {1}), (Log{"R began 1", "Q began 1", "P began 1"}));

    Delegate& s1 = make("S1");
    Delegate& s2 = make("S2");
    dispatcher->addStandardDelegate(&s1, 5);
    dispatcher->addStandardDelegate(&s2, -5);
    // P sits in both lists at once, with a different priority in each.
    dispatcher->addStandardDelegate(&p, 1);  // the other list is separate
    EXPECT_EQ(priorities(dispatcher->getStandardHandlers()), (Log{"S2:-5", "P:1", "S1:5"}));
}

// Trace: touch 1 is claimed by A, which swallows, so B and S never see it; touch 2 is declined by
// A, claimed by B, which does not swallow, so it also reaches S.
TEST_F(TouchDispatch, SwallowingClaimantHidesItsTouchFromEveryoneAfterIt)
{
    Delegate& a = make("A");
    Delegate& b = make("B");
    Delegate& s = make("S");
    a.claimRule = [](CCTouch* t) { return t->getID() == 1; };
    dispatcher->addTargetedDelegate(&a, -10, true);
    dispatcher->addTargetedDelegate(&b, 0, false);
    dispatcher->addStandardDelegate(&s, 0);

    Log expected;
    for (int id : order({1, 2})) {
        expected.push_back("A began " + std::to_string(id));
        if (id == 2)
            expected.push_back("B began 2");
    }
    expected.push_back("S touches-began 2");
    EXPECT_EQ(dispatch(kBegan, {1, 2}), expected);
    auto* handlerA = static_cast<cc::CCTargetedTouchHandler*>(dispatcher->findHandler(&a));
    ASSERT_NE(handlerA, nullptr);
    EXPECT_TRUE(handlerA->isSwallowsTouches());
    // Only touch 1 was claimed by A.
    EXPECT_EQ(handlerA->getClaimedTouches()->count(), 1);
    EXPECT_TRUE(handlerA->getClaimedTouches()->containsObject(touches[1].get()));

    // Every touch swallowed: the standard handlers are not called at all.
    EXPECT_EQ(dispatch(kMoved, {1}), (Log{"A moved 1"}));
    // B never claimed 1, A never claimed 2: neither hears of the other's touch.
    expected.clear();
    // Ended goes only to the handler that claimed each touch; touch 2 was not swallowed, so it
    // still reaches S.
    for (int id : order({1, 2}))
        expected.push_back(id == 1 ? "A ended 1" : "B ended 2");
    expected.push_back("S touches-ended 2");
    EXPECT_EQ(dispatch(kEnded, {1, 2}), expected);
    // Ending a touch removes it from the claimer's set.
    EXPECT_EQ(handlerA->getClaimedTouches()->count(), 0);
    // With the claim gone, A is not called and touch 1 falls through to the standard handler.
    EXPECT_EQ(dispatch(kEnded, {1}), (Log{"S touches-ended 1"}));  // claims end with the touch
}

// With only standard handlers the whole set reaches them; with only targeted ones the standard
// call never happens.
TEST_F(TouchDispatch, WithoutStandardHandlersOrWithoutTargetedOnesTheSetGoesAsItIs)
{
    Delegate& s = make("S");
    dispatcher->addStandardDelegate(&s, 0);
    EXPECT_EQ(dispatch(kCancelled, {0, 2}), (Log{"S touches-cancelled " + std::to_string(order({0, 2})[0]) + " " +
                                                  std::to_string(order({0, 2})[1])}));
    dispatcher->removeDelegate(&s);
    Delegate& a = make("A");
    dispatcher->addTargetedDelegate(&a, 0, true);
    EXPECT_EQ(dispatch(kBegan, {0}), (Log{"A began 0"}));
    EXPECT_EQ(dispatch(kCancelled, {0}), (Log{"A cancelled 0"}));
    // The cancel ended A's claim, so a second cancel of touch 0 reaches no one.
    EXPECT_EQ(dispatch(kCancelled, {0}), Log{});
}

// A declines both touches, so both reach A and the full set reaches S before the removals queued
// by A's hook are applied.
TEST_F(TouchDispatch, RemovalInsideACallbackTakesEffectAfterTheEvent)
{
    Delegate& a = make("A", false);
    Delegate& s = make("S");
    bool removed = false;
    a.hook = [&](const std::string& call, CCTouch*) {
        // The flag keeps the removal to the first call; the second touch still runs the hook.
        if (call == "began" && !removed) {
            removed = true;
            dispatcher->removeDelegate(&a);
            dispatcher->removeDelegate(&s);
        }
    };
    dispatcher->addTargetedDelegate(&a, 0, false);
    dispatcher->addStandardDelegate(&s, 0);
    std::vector<int> ids = order({0, 1});
    EXPECT_EQ(dispatch(kBegan, {0, 1}), (Log{"A began " + std::to_string(ids[0]), "A began " + std::to_string(ids[1]),
                                             "S touches-began " + std::to_string(ids[0]) + " " +
                                                 std::to_string(ids[1])}));
    // Both registrations are gone once the event is over and the dispatcher has unlocked.
    EXPECT_EQ(dispatcher->findHandler(&a), nullptr);
    EXPECT_EQ(dispatcher->findHandler(&s), nullptr);
    EXPECT_FALSE(dispatcher->isLocked());
    EXPECT_EQ(dispatch(kBegan, {2}), Log{});
}

// Pairs of changes queued during one event are applied in the order given, as the assertions after
// the event check.
TEST_F(TouchDispatch, ChangesQueuedDuringAnEventCancelOrKeepAsTheyCame)
{
    Delegate& trigger = make("T", false);
    Delegate& d = make("D");
    Delegate& e = make("E");
    Delegate& f = make("F");
    dispatcher->addTargetedDelegate(&e, 7, true);
    dispatcher->addStandardDelegate(&f, 3);
    trigger.hook = [&](const std::string&, CCTouch*) {
        // Added and removed in one event: never registered.
        dispatcher->addTargetedDelegate(&d, 0, false);
        // Adding then removing in the same event leaves no handler for D.
        dispatcher->removeDelegate(&d);
        // Removed and added again: stays with its old priority and swallowing.
        dispatcher->removeDelegate(&e);
        // E ends up with its old priority 7 and swallowing, not -1 and non-swallowing.
        dispatcher->addTargetedDelegate(&e, -1, false);
        dispatcher->removeDelegate(&f);
        dispatcher->addStandardDelegate(&f, -3);
        EXPECT_TRUE(dispatcher->isLocked());
    };
    dispatcher->addTargetedDelegate(&trigger, -100, false);
    // T declines; E claims and swallows touch 0, so F, a standard handler, is not called.
    EXPECT_EQ(dispatch(kBegan, {0}), (Log{"T began 0", "E began 0"}));
    EXPECT_EQ(dispatcher->findHandler(&d), nullptr);
    auto* handlerE = static_cast<cc::CCTargetedTouchHandler*>(dispatcher->findHandler(&e));
    ASSERT_NE(handlerE, nullptr);
    EXPECT_EQ(handlerE->getPriority(), 7);
    EXPECT_TRUE(handlerE->isSwallowsTouches());
    EXPECT_EQ(priorities(dispatcher->getStandardHandlers()), Log{"F:3"});

    // A plain queued addition lands in the right list after the event.
    trigger.hook = [&](const std::string&, CCTouch*) {
        dispatcher->addStandardDelegate(&d, 1);
        // D is queued into both lists, each with its own priority.
        dispatcher->addTargetedDelegate(&d, -200, true);
    };
    // D's additions are applied only after this event, so D is absent from its log.
    EXPECT_EQ(dispatch(kBegan, {1}), (Log{"T began 1", "E began 1"}));
    EXPECT_EQ(priorities(dispatcher->getTargetedHandlers()), (Log{"D:-200", "T:-100", "E:7"}));
    EXPECT_EQ(priorities(dispatcher->getStandardHandlers()), (Log{"D:1", "F:3"}));
}

// A declines, so S still gets the set during the event; afterwards the queued remove-all leaves
// both lists empty and B's later addition is gone too.
TEST_F(TouchDispatch, RemoveAllDuringAnEventWinsOverLaterAdditions)
{
    Delegate& a = make("A", false);
    Delegate& b = make("B");
    Delegate& s = make("S");
    a.hook = [&](const std::string&, CCTouch*) {
        dispatcher->removeAllDelegates();
        dispatcher->addTargetedDelegate(&b, 0, false);
    };
    dispatcher->addTargetedDelegate(&a, 0, false);
    dispatcher->addStandardDelegate(&s, 0);
    EXPECT_EQ(dispatch(kBegan, {0}), (Log{"A began 0", "S touches-began 0"}));
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
    dispatcher->addTargetedDelegate(&b, 0, false);
    // Outside an event the removal happens immediately.
    dispatcher->removeAllDelegates();  // not during an event: at once
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
}

TEST_F(TouchDispatch, DisabledDispatchLosesTheBeganAndSoTheClaim)
{
    Delegate& a = make("A");
    Delegate& s = make("S");
    dispatcher->addTargetedDelegate(&a, 0, true);
    dispatcher->addStandardDelegate(&s, 0);
    EXPECT_TRUE(dispatcher->isDispatchEvents());
    dispatcher->setDispatchEvents(false);
    // The began is dropped entirely, so A never claims touch 0.
    EXPECT_EQ(dispatch(kBegan, {0}), Log{});
    dispatcher->setDispatchEvents(true);
    // Without A's claim, the ended touch falls through to the standard handler.
    EXPECT_EQ(dispatch(kEnded, {0}), (Log{"S touches-ended 0"}));
}

TEST_F(TouchDispatch, HandlersKeepTheirDelegatesAlive)
{
    auto* a = new Delegate("A");
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addStandardDelegate(a, 0);
    drain();
    // One reference from new plus one for each of the two handlers.
    EXPECT_EQ(a->retainCount(), 3u);
    a->release();  // the handlers hold it now
    EXPECT_EQ(dispatch(kBegan, {0}), (Log{"A began 0", "A touches-began 0"}));

    // A delegate whose last reference goes with its handler may unregister itself
    // from its destructor.
    struct SelfRemoving : Delegate {
        CCTouchDispatcher* owner;
        explicit SelfRemoving(CCTouchDispatcher* d) : Delegate("X"), owner(d) {}
        ~SelfRemoving() override { owner->removeDelegate(this); }
    };
    auto* x = new SelfRemoving(dispatcher.get());
    dispatcher->addTargetedDelegate(x, 0, false);
    dispatcher->addStandardDelegate(x, 0);
    drain();
    // Leaves the two handlers holding x's remaining references.
    x->release();
    // Dropping x's handlers releases x, whose destructor calls removeDelegate on itself again.
    dispatcher->removeDelegate(x);
    dispatcher->removeDelegate(a);
    drain();
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
    // Removing a null delegate is expected to leave the empty lists as they are.
    dispatcher->removeDelegate(nullptr);
}

// Trace: A's hook on touch 1 queues B's removal and L's addition, then sends touch 2 as a nested
// event; there the hook queues the same changes again but does not nest further.
TEST_F(TouchDispatch, NestedEventsApplyQueuedChangesOnlyAtTheOuterEnd)
{
    Delegate& a = make("A", false);
    Delegate& b = make("B", false);
    Delegate& late = make("L");
    bool nested = false;
    a.hook = [&](const std::string&, CCTouch*) {
        dispatcher->removeDelegate(&b);
        dispatcher->addTargetedDelegate(&late, 0, false);
        if (!nested) {
            nested = true;
            auto set = setOf({2});
            dispatcher->touchesBegan(set.get(), nullptr);
        }
    };
    dispatcher->addTargetedDelegate(&a, 0, false);
    dispatcher->addTargetedDelegate(&b, 1, false);
    // A (priority 0) precedes B (priority 1); B is still registered through both events because
    // the queue is applied only when the outer event ends, and L is absent from both.
    EXPECT_EQ(dispatch(kBegan, {1}), (Log{"A began 1", "A began 2", "B began 2", "B began 1"}));
    // B is gone, and L, added after A at equal priority, comes first.
    EXPECT_EQ(priorities(dispatcher->getTargetedHandlers()), (Log{"L:0", "A:0"}));
}

} // namespace
