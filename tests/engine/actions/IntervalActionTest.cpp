/*
 * Tests the interval actions: the property changers, the containers (sequence, repeat, repeat
 * forever, reverse time), and their copies and reverses. Most tests are tables of cases run in a
 * loop under SCOPED_TRACE, each case on a fresh node or with the shared node cleared. The
 * fixture's run helper starts an action on a node, and frame/frames advance time in fixed steps.
 * The first frame after run reports t = 0, so n frames of dt reach t = (n - 1) * dt. Results are
 * read back as node properties or as the log written by the probe actions.
 */
#include <cfloat>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "ActionProbes.h"
#include "cocoa/CCArray.h"

using namespace cc;
using namespace actiontest;

namespace {

using IntervalActionTest = ActionFixture;

// Each reader flattens one property into floats, so a single table can compare positions, angles,
// opacity and colour element by element within a tolerance.
std::vector<float> positionOf(CCNodeRGBA* n) { return {n->getPosition().x, n->getPosition().y}; }
std::vector<float> rotationOf(CCNodeRGBA* n) { return {n->getRotationX(), n->getRotationY()}; }
std::vector<float> skewOf(CCNodeRGBA* n) { return {n->getSkewX(), n->getSkewY()}; }
std::vector<float> scaleOf(CCNodeRGBA* n) { return {n->getScaleX(), n->getScaleY()}; }
// Opacity and colour channels are bytes, so values that fall between two bytes are truncated: half
// of 255 reads back as 127, not 127.5.
std::vector<float> opacityOf(CCNodeRGBA* n) { return {float(n->getOpacity())}; }
std::vector<float> visibilityOf(CCNodeRGBA* n) { return {float(n->isVisible())}; }
std::vector<float> colourOf(CCNodeRGBA* n) {
    return {float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
}

// Each changer runs 1 s in frames of 0.25 s: the third frame is at t = 0.5, the fifth
// at t = 1, where the action is done and removed.
TEST_F(IntervalActionTest, PropertyChangersFollowTheirTimeOverFrames) {
    // setup puts the node in its starting state, make builds a new action for the case, and read
    // picks the values compared at t = 0.5 (atHalf) and at t = 1 (atEnd).
    struct Case {
        const char* name;
        std::function<void(CCNodeRGBA*)> setup;
        std::function<CCActionInterval*()> make;
        std::function<std::vector<float>(CCNodeRGBA*)> read;
        std::vector<float> atHalf;
        std::vector<float> atEnd;
    };
    // Worked values: move by from (10,10) with (100,-40) is (60,-10) at half. Jump to from (10,0)
    // to (100,40) is x 10 + 45 = 55 and y 20 + 20 (height) = 40 at the peak. Rotation 350 to 10
    // goes +20 through 360, and -370 acts as -10, so the half is -5. Fade to 55 from 255 gives 255
    // - 100 = 155. Tint g is 255 - 63.5, truncated to 191.
    const Case cases[] = {
        {"move by", [](CCNodeRGBA* n) { n->setPosition(10, 10); },
         [] { return CCMoveBy::create(1, CCPoint(100, -40)); }, positionOf, {60, -10}, {110, -30}},
        {"move to", [](CCNodeRGBA* n) { n->setPosition(0, 50); },
         [] { return CCMoveTo::create(1, CCPoint(100, 100)); }, positionOf, {50, 75}, {100, 100}},
        {"jump by", [](CCNodeRGBA*) {}, [] { return CCJumpBy::create(1, CCPoint(100, 40), 20, 1); }, positionOf,
         {50, 40}, {100, 40}},
        {"jump to", [](CCNodeRGBA* n) { n->setPosition(10, 0); },
         [] { return CCJumpTo::create(1, CCPoint(100, 40), 20, 1); }, positionOf, {55, 40}, {100, 40}},
        {"rotate 350 to 10 turns +20", [](CCNodeRGBA* n) { n->setRotation(350); },
         [] { return CCRotateTo::create(1, 10); }, rotationOf, {360, 360}, {370, 370}},
        {"rotate 10 to 350 turns -20", [](CCNodeRGBA* n) { n->setRotation(10); },
         [] { return CCRotateTo::create(1, 350); }, rotationOf, {0, 0}, {-10, -10}},
        {"rotate -370 to 0", [](CCNodeRGBA* n) { n->setRotation(-370); },
         [] { return CCRotateTo::create(1, 0); }, rotationOf, {-5, -5}, {0, 0}},
        {"skew 270 to 0: x from 90, y from 270 to 360",
         [](CCNodeRGBA* n) {
             n->setSkewX(270);
             n->setSkewY(270);
         },
         [] { return CCSkewTo::create(1, 0, 0); }, skewOf, {45, 315}, {0, 360}},
        {"scale to", [](CCNodeRGBA*) {}, [] { return CCScaleTo::create(1, 2, 3); }, scaleOf, {1.5f, 2}, {2, 3}},
        {"fade in", [](CCNodeRGBA* n) { n->setOpacity(0); }, [] { return CCFadeIn::create(1); }, opacityOf, {127},
         {255}},
        {"fade out", [](CCNodeRGBA*) {}, [] { return CCFadeOut::create(1); }, opacityOf, {127}, {0}},
        {"fade to", [](CCNodeRGBA*) {}, [] { return CCFadeTo::create(1, 55); }, opacityOf, {155}, {55}},
        {"tint to", [](CCNodeRGBA*) {}, [] { return CCTintTo::create(1, 0, 128, 255); }, colourOf, {127, 191, 255},
         {0, 128, 255}},
        {"delay", [](CCNodeRGBA* n) { n->setPosition(3, 4); }, [] { return CCDelayTime::create(1); }, positionOf,
         {3, 4}, {3, 4}},
    };
    // Each case gets its own node, so one case's end state cannot leak into the next case's start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = makeNode<CCNodeRGBA>();
        c.setup(n.get());
        auto action = run(c.make(), n.get());
        // Frames at t = 0, 0.25 and 0.5.
        frames(3, 0.25f);
        auto half = c.read(n.get());
        // Asserted first so the loop below cannot index past the expected values.
        ASSERT_EQ(half.size(), c.atHalf.size());
        for (size_t i = 0; i < half.size(); ++i)
            EXPECT_NEAR(half[i], c.atHalf[i], 1e-3) << "value " << i;
        EXPECT_TRUE(running(action.get(), n.get()));

        // Frames at t = 0.75 and 1; the action finishes at t = 1 and the manager drops it, so
        // running must be false.
        frames(2, 0.25f);
        auto end = c.read(n.get());
        for (size_t i = 0; i < end.size(); ++i)
            EXPECT_NEAR(end[i], c.atEnd[i], 1e-3) << "value " << i;
        EXPECT_FALSE(running(action.get(), n.get()));
    }
}

// A duration of 0 is stored as FLT_EPSILON. The first frame still shows the start value (x = 0),
// and the move completes only on the following frame.
TEST_F(IntervalActionTest, ZeroDurationShowsTheStartThenTheEndInTheNextFrame) {
    // Runs on the fixture's shared node, which starts at the origin.
    auto move = run(CCMoveBy::create(0, CCPoint(10, 0)));
    EXPECT_EQ(move->getDuration(), FLT_EPSILON);
    frame(1.0f / 60);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_TRUE(running(move.get()));
    frame(1.0f / 60);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_FALSE(running(move.get()));
}

// Moves stack: each adds what others moved meanwhile to its own path.
TEST_F(IntervalActionTest, MovesOnOneNodeAddUp) {
    // Both moves run on the shared node at once. Frames at t = 0, 0.5 and 1 end both, and the
    // result is the sum of the two deltas, (100, 50).
    run(CCMoveBy::create(1, CCPoint(100, 0)));
    run(CCMoveBy::create(1, CCPoint(0, 50)));
    frames(3, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-4);
}

// Blink of 1 s with 2 blinks. Frames every 0.125 s fall at t = 0 through 0.875, and the node is
// shown only at 0.375 and 0.875.
TEST_F(IntervalActionTest, BlinkRestoresVisibilityOnlyWhenItFinishes) {
    auto blink = run(CCBlink::create(1, 2));
    std::vector<bool> shown;
    for (int i = 0; i < 8; ++i) {
        frame(0.125f);
        shown.push_back(node->isVisible());
    }
    // Slices of 0.5: hidden in the first half of each, shown in the second.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    // The ninth frame is at t = 1. The blink ends there and sets the node visible again.
    frame(0.125f);
    EXPECT_FALSE(running(blink.get()));
    EXPECT_TRUE(node->isVisible());

    // Removed early, it leaves the node as it is.
    auto early = run(CCBlink::create(1, 2));
    // This frame at t = 0 hides the node. Removing the action afterwards does not restore
    // visibility.
    frame(0.125f);
    manager->removeAction(early.get());
    EXPECT_FALSE(node->isVisible());
}

// What containers do to their inner actions, frame by frame.
TEST_F(IntervalActionTest, ContainersDriveTheirInnerActions) {
    // make builds the container from probe actions that write to the given log. frames lists the
    // exact log expected after each frame, and doneAtEnd says whether the container has finished
    // after the last frame.
    struct Case {
        const char* name;
        std::function<CCAction*(Log*)> make;
        float dt;
        std::vector<Log> frames;
        bool doneAtEnd;
    };
    auto A = [](Log* log) { return IntervalProbe::create("A", 1, log); };
    auto B = [](Log* log) { return IntervalProbe::create("B", 1, log); };
    auto I = [](const char* name, Log* log) { return InstantProbe::create(name, log); };
    // Worked traces with frames at t = 0, dt, 2dt and so on. A repeat of 3 with dt 0.75 reaches
    // 1.5, which is run two at 0.5, and 2.25, which is run three at 0.25. At t = 3 the last run's
    // update of 1.00 and the inner stop are followed by the repeat's own stop of A. Repeat forever
    // with dt 0.6 reaches 1.2, which finishes one run and carries 0.2 into the next.
    const Case cases[] = {
        {"sequence of two intervals",
         [&](Log* log) { return CCSequence::create(A(log), B(log), NULL); },
         0.5f,
         {{"A start", "A 0.00"},
          {"A 0.50"},
          {"A 1.00", "A stop", "B start", "B 0.00"},
          {"B 0.50"},
          {"B 1.00", "B stop"}},
         true},
        {"two instants run in the first frame, the sequence ends in the second",
         [&](Log* log) { return CCSequence::create(I("X", log), I("Y", log), NULL); },
         0.5f,
         {{"X run", "Y run"}, {}},
         true},
        {"an instant first starts the second action in the same frame",
         [&](Log* log) { return CCSequence::create(I("X", log), A(log), NULL); },
         0.5f,
         {{"X run", "A start", "A 0.00"}, {"A 0.50"}},
         false},
        {"backwards from the second action into the first",
         [&](Log* log) { return CCReverseTime::create(CCSequence::create(A(log), B(log), NULL)); },
         0.5f,
         {{"A start", "A 1.00", "A stop", "B start", "B 1.00"},
          {"B 0.50"},
          {"B 0.00"},
          {"B 0.00", "B stop", "A start", "A 0.50"},
          {"A 0.00", "A stop"}},
         true},
        {"repeat of an interval restarts it at each third, with the fraction of the run",
         [&](Log* log) { return CCRepeat::create(A(log), 3); },
         0.75f,
         {{"A start", "A 0.00"},
          {"A 0.75"},
          {"A 1.00", "A stop", "A start", "A 0.50"},
          {"A 1.00", "A stop", "A start", "A 0.25"},
          {"A 1.00", "A stop", "A stop"}},
         true},
        {"repeat of an instant runs it exactly times times",
         [&](Log* log) { return CCRepeat::create(I("X", log), 3); },
         0.5f,
         {{}, {"X run", "X run", "X run"}},
         true},
        {"repeat of an instant once", [&](Log* log) { return CCRepeat::create(I("X", log), 1); }, 0.5f,
         {{}, {"X run"}}, true},
        {"repeat of an instant zero times", [&](Log* log) { return CCRepeat::create(I("X", log), 0); }, 0.5f,
         {{}}, true},
        {"repeat of an interval zero times", [&](Log* log) { return CCRepeat::create(A(log), 0); }, 0.5f,
         {{"A start", "A 0.00", "A stop"}}, true},
        {"repeat forever carries the overshoot into the next run",
         [&](Log* log) { return CCRepeatForever::create(A(log)); },
         0.6f,
         {{"A start", "A 0.00"}, {"A 0.60"}, {"A 1.00", "A start", "A 0.00", "A 0.20"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before run keeps the previous case's entries out, so the first frame's expected
        // log includes what starting this action writes.
        log.clear();
        // The first frame's log starts with what starting the action did.
        auto action = run(c.make(&log));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            frame(c.dt);
            EXPECT_EQ(log, c.frames[i]) << "frame " << i + 1;
            // Each frame's expectation covers only that frame's entries.
            log.clear();
        }
        EXPECT_EQ(running(action.get()), !c.doneAtEnd);
        // Drops unfinished containers such as repeat forever, so the shared node runs nothing when
        // the next case starts.
        manager->removeAllActionsFromTarget(node.get());
    }
}

// The run boundaries may round just below or above 1: the last run is still played,
// once only, and a repeat of thousands of short runs finishes.
TEST_F(IntervalActionTest, RepeatsPlayEachRunOnce) {
    const struct {
        float duration;
        unsigned int times;
    } cases[] = {{0.3f, 7}, {1, 12}, {0.5f, 19}, {1, 3}, {0.1f, 9999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s x " << c.times);
        auto n = makeNode<CCNodeRGBA>();
        auto action = run(CCRepeat::create(CCMoveBy::create(c.duration, CCPoint(1, 0)), c.times), n.get());
        // At 1/60 s a frame, as a game runs, for the many-run case; a frame per run for
        // the others. Elapsed time is a float sum too, so the long one may take a little
        // longer than its duration.
        const float dt = c.times > 100 ? 1.0f / 60 : c.duration;
        // Frames needed at exact arithmetic. For example, 0.3 * 7 / 0.3 gives 7 frames, and 0.1 *
        // 9999 * 60 gives about 59994 frames.
        const int expected = int(c.duration * c.times / dt);
        frames(expected, dt);
        // A few extra frames are allowed, stopping once the repeat is done: at most expected / 100
        // + 3, which is 599 + 3 for the long case.
        for (int extra = 0; extra < expected / 100 + 3 && running(action.get(), n.get()); ++extra)
            frame(dt);
        EXPECT_FALSE(running(action.get(), n.get()));
        EXPECT_NEAR(n->getPositionX(), c.times, 1e-3);
    }
}

// A sequence's duration is the sum of its parts, for example 1 + 2 + 3 = 6.
TEST_F(IntervalActionTest, SequenceFactories) {
    auto a = CCMoveBy::create(1, CCPoint(10, 0));
    auto b = CCMoveBy::create(2, CCPoint(0, 10));
    auto c = CCDelayTime::create(3);

    // A single action followed by NULL still makes a sequence, with that action's duration.
    CCSequence* single = CCSequence::create(a, NULL);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getDuration(), 1);

    CCSequence* three = CCSequence::create(CCArray::create(a, b, c, NULL));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getDuration(), 6);
    // Folded from the left: the first half is (a, b), the last action is c.
    EXPECT_EQ(three->reverse()->getDuration(), 6);

    EXPECT_NE(CCSequence::create(CCArray::create(a, NULL)), nullptr);
    // An empty array, a null array and a null first action each make no sequence.
    EXPECT_EQ(CCSequence::create(CCArray::create()), nullptr);
    EXPECT_EQ(CCSequence::create(static_cast<CCArray*>(nullptr)), nullptr);
    EXPECT_EQ(CCSequence::create(static_cast<CCFiniteTimeAction*>(nullptr), NULL), nullptr);
    // Containers refuse a missing action rather than crash on it later.
    EXPECT_EQ(CCSequence::createWithTwoActions(a, nullptr), nullptr);
    EXPECT_EQ(CCRepeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(CCRepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CCReverseTime::create(nullptr), nullptr);
    // A sequence with a part that has no reverse has none either.
    EXPECT_EQ(CCSequence::create(a, CCRotateTo::create(1, 90), NULL)->reverse(), nullptr);
}

// A reverse plays the change backwards from wherever the node is; a copy is a fresh
// action of the same class with the same tag and parameters.
TEST_F(IntervalActionTest, ReversesAndCopies) {
    // make builds the action under test, and setup gives both the original's node and the copy's
    // node the same start. read picks the values to compare, and reverseEnd holds the reverse's
    // final values.
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        std::function<void(CCNodeRGBA*)> setup;
        std::function<std::vector<float>(CCNodeRGBA*)> read;
        std::vector<float> reverseEnd;  // empty: no reverse
    };
    // Setup for cases that start from a default node.
    auto none = [](CCNodeRGBA*) {};
    const Case cases[] = {
        {"move by", [] { return CCMoveBy::create(1, CCPoint(10, 20)); }, none, positionOf, {-10, -20}},
        {"jump by", [] { return CCJumpBy::create(1, CCPoint(10, 20), 5, 2); }, none, positionOf, {-10, -20}},
        {"sequence",
         [] { return CCSequence::create(CCMoveBy::create(1, CCPoint(10, 0)), CCMoveBy::create(1, CCPoint(0, 5)), NULL); },
         none, positionOf, {-10, -5}},
        {"repeat", [] { return CCRepeat::create(CCMoveBy::create(1, CCPoint(1, 2)), 3); }, none, positionOf,
         {-3, -6}},
        {"fade in", [] { return CCFadeIn::create(1); }, none, opacityOf, {0}},
        {"fade out", [] { return CCFadeOut::create(1); }, [](CCNodeRGBA* n) { n->setOpacity(0); }, opacityOf,
         {255}},
        {"delay", [] { return CCDelayTime::create(1); }, none, positionOf, {0, 0}},
        {"reverse time", [] { return CCReverseTime::create(CCMoveBy::create(1, CCPoint(5, 0))); }, none, positionOf,
         {5, 0}},
        // Reversed twice, an instant action is run forwards as an interval action.
        {"reverse time of an instant", [] { return CCReverseTime::create(CCHide::create()); }, none, visibilityOf,
         {0}},
        {"rotate to", [] { return CCRotateTo::create(1, 90); }, none, rotationOf, {}},
        {"skew to", [] { return CCSkewTo::create(1, 9, 9); }, none, skewOf, {}},
        {"scale to", [] { return CCScaleTo::create(1, 2); }, none, scaleOf, {}},
        {"fade to", [] { return CCFadeTo::create(1, 9); }, none, opacityOf, {}},
        {"tint to", [] { return CCTintTo::create(1, 9, 9, 9); }, none, colourOf, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCActionInterval* action = c.make();
        // The tag is set before copying so the copy's tag can be checked against it.
        action->setTag(7);
        // The copy comes back owned with a retain count of 1. adopt takes over that reference
        // without retaining again, which is what the retain count check relies on.
        auto copy = CCRefPtr<CCActionInterval>::adopt(static_cast<CCActionInterval*>(action->copy()));
        EXPECT_EQ(typeid(*copy), typeid(*action));
        EXPECT_EQ(copy->getTag(), 7);
        EXPECT_EQ(copy->getDuration(), action->getDuration());
        EXPECT_EQ(copy->retainCount(), 1u);

        // Halfway through, the copy has changed its node as the original has.
        auto original = makeNode<CCNodeRGBA>();
        auto copied = makeNode<CCNodeRGBA>();
        c.setup(original.get());
        c.setup(copied.get());
        run(action, original.get());
        run(copy.get(), copied.get());
        // Three frames of a quarter of the duration reach t = half the duration on both nodes.
        frames(3, action->getDuration() / 4);
        // The copy and the original must leave identical values on their nodes.
        EXPECT_EQ(c.read(copied.get()), c.read(original.get()));

        CCActionInterval* reverse = action->reverse();
        // An empty reverseEnd means the class has no reverse, so reverse must return null.
        if (c.reverseEnd.empty()) {
            EXPECT_EQ(reverse, nullptr);
            continue;
        }
        ASSERT_NE(reverse, nullptr);
        auto n = makeNode<CCNodeRGBA>();
        c.setup(n.get());
        run(reverse, n.get());
        // Frames of 0.5 s, one more than the duration needs because the first frame is at t = 0.
        // For example, the 3 s repeat gets 6 + 1 = 7 frames and ends at t = 3.
        frames(int(std::ceil(reverse->getDuration() / 0.5f)) + 1, 0.5f);
        std::vector<float> end = c.read(n.get());
        for (size_t i = 0; i < end.size(); ++i)
            EXPECT_NEAR(end[i], c.reverseEnd[i], 1e-4) << "value " << i;
        // Passing the end must also have removed the reverse from its node.
        EXPECT_FALSE(running(reverse, n.get()));
    }
}

// The move starts from x = 4 toward 10, so its reverse, taken after run, is a MoveBy of -6 rather
// than a MoveTo. Played on a node at the origin, it ends at -6.
TEST_F(IntervalActionTest, MoveToReversesTheMoveTakenAtItsLastStart) {
    node->setPosition(4, 0);
    auto move = run(CCMoveTo::create(1, CCPoint(10, 0)));
    CCActionInterval* back = move->reverse();
    EXPECT_TRUE(dynamic_cast<CCMoveBy*>(back) && !dynamic_cast<CCMoveTo*>(back));
    auto other = makeNode<CCNodeRGBA>();
    run(back, other.get());
    frames(3, 0.5f);
    EXPECT_NEAR(other->getPositionX(), -6, 1e-4);
}

TEST_F(IntervalActionTest, JumpToLandsOnItsDestinationEveryTimeItStarts) {
    // One action object is reused for every start. The checks show that each start takes the
    // node's current position as its origin.
    auto jump = CCRefPtr<CCJumpTo>(CCJumpTo::create(1, CCPoint(100, 0), 10, 1));
    for (float from : {0.0f, 40.0f}) {
        node->setPosition(from, 0);
        // Added unpaused to the same node again after the previous run finished.
        manager->addAction(jump.get(), node.get(), false);
        frames(3, 0.5f);
        EXPECT_NEAR(node->getPositionX(), 100, 1e-4) << "from " << from;
    }
    // A copy of a jump that has run jumps to the destination too.
    auto copy = CCRefPtr<CCJumpTo>::adopt(static_cast<CCJumpTo*>(jump->copy()));
    node->setPosition(-20, 0);
    manager->addAction(copy.get(), node.get(), false);
    frames(3, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
}

// An update that reaches a stopped action leaves every node alone.
TEST_F(IntervalActionTest, StoppedChangersIgnoreUpdates) {
    // One maker per changer class, all run against the shared node.
    const std::function<CCActionInterval*()> makers[] = {
        [] { return CCMoveBy::create(1, CCPoint(10, 10)); }, [] { return CCJumpBy::create(1, CCPoint(1, 1), 1, 1); },
        [] { return CCRotateTo::create(1, 90); },             [] { return CCSkewTo::create(1, 30, 30); },
        [] { return CCScaleTo::create(1, 3); },               [] { return CCBlink::create(1, 3); },
        [] { return CCFadeTo::create(1, 0); },                [] { return CCTintTo::create(1, 0, 0, 0); },
    };
    for (const auto& make : makers) {
        CCActionInterval* action = make();
        // Started and then stopped by hand, so the update of 0.6 below arrives at a stopped
        // action.
        action->startWithTarget(node.get());
        action->stop();
        action->update(0.6f);
    }
    // The node must still hold its defaults: origin, no rotation or skew, scale 1, visible,
    // opacity 255 and white.
    EXPECT_TRUE(node->getPosition().equals(CCPoint(0, 0)));
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getSkewX(), 0);
    EXPECT_EQ(node->getScale(), 1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(ccc3BEqual(node->getColor(), ccWHITE));
}

// Nodes without colour and opacity are left alone by fades and tints.
TEST_F(IntervalActionTest, FadesAndTintsSkipNodesWithoutColour) {
    // A plain CCNode has no colour or opacity for these actions to change.
    auto plain = makeNode<CCNode>();
    auto fades = run(
        CCSequence::create(CCFadeTo::create(1, 10), CCTintTo::create(1, 1, 2, 3), CCFadeIn::create(1), NULL),
        plain.get());
    // Frames at t = 0 to 3.5 cover the whole 3 s sequence, which must run to its end on this node.
    frames(8, 0.5f);
    EXPECT_FALSE(running(fades.get(), plain.get()));
}

} // namespace
