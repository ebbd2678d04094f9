/*
 * Checks each ease wrapper against sampled values of its curve, read back as the times the inner
 * probe receives, then checks reverses, copies and the ease parameters. Further tests cover the
 * fallback for an elastic period of zero, the clamping of overshoot on opacity and colour, and
 * repeats that get times past 1 or running back. Eases are driven either directly with
 * startWithTarget and update, or through the fixture's manager one frame at a time.
 */
#include <cmath>
#include <functional>
#include <typeinfo>

#include "ActionProbes.h"
#include "actions/CCActionEase.h"

using namespace cc;
using namespace actiontest;

namespace {

using EaseActionTest = ActionFixture;

// One row per ease class: how to wrap an inner action, the expected curve at three interior times,
// and the class its reverse must have.
struct EaseCase {
    const char* name;
    std::function<CCActionEase*(CCActionInterval*)> make;
    // The values follow the curves: in with rate 2 is t squared (0.25 gives 0.0625), out with rate
    // 2 is the square root (0.25 gives 0.5), in-out with rate 2 is 0.5 times (2t) squared below
    // half (0.25 gives 0.125), and sine in at 0.5 is 1 minus cos(pi/4), 0.292893.
    float atQuarter, atHalf, atThreeQuarters;  // the curve at 0.25, 0.5, 0.75
    // The one-sided sine, elastic, bounce and back curves reverse to their partner; the rate eases
    // and every in-out reverse to their own class.
    const std::type_info& reverseType;
};

const EaseCase kEases[] = {
    {"in, rate 2", [](CCActionInterval* a) { return CCEaseIn::create(a, 2); }, 0.0625f, 0.25f, 0.5625f,
     typeid(CCEaseIn)},
    {"out, rate 2", [](CCActionInterval* a) { return CCEaseOut::create(a, 2); }, 0.5f, 0.707107f, 0.866025f,
     typeid(CCEaseOut)},
    {"in-out, rate 2", [](CCActionInterval* a) { return CCEaseInOut::create(a, 2); }, 0.125f, 0.5f, 0.875f,
     typeid(CCEaseInOut)},
    {"sine in", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }, 0.076120f, 0.292893f, 0.617317f,
     typeid(CCEaseSineOut)},
    {"sine out", [](CCActionInterval* a) { return CCEaseSineOut::create(a); }, 0.382683f, 0.707107f, 0.923880f,
     typeid(CCEaseSineIn)},
    {"elastic in", [](CCActionInterval* a) { return CCEaseElasticIn::create(a, 0.3f); }, -0.005524f, -0.015625f,
     0.088388f, typeid(CCEaseElasticOut)},
    {"elastic out", [](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.3f); }, 0.911612f, 1.015625f,
     1.005524f, typeid(CCEaseElasticIn)},
    {"elastic in-out", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a, 0.45f); }, 0.011969f, 0.5f,
     0.988031f, typeid(CCEaseElasticInOut)},
    {"bounce in", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, 0.027344f, 0.234375f, 0.527344f,
     typeid(CCEaseBounceOut)},
    {"bounce out", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, 0.472656f, 0.765625f, 0.972656f,
     typeid(CCEaseBounceIn)},
    {"bounce in-out", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, 0.117188f, 0.5f, 0.882812f,
     typeid(CCEaseBounceInOut)},
    {"back in", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, -0.064137f, -0.087698f, 0.182590f,
     typeid(CCEaseBackOut)},
    {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }, 0.817410f, 1.087697f, 1.064137f,
     typeid(CCEaseBackIn)},
    {"back in-out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, -0.099682f, 0.5f, 1.099682f,
     typeid(CCEaseBackInOut)},
    {"plain", [](CCActionInterval* a) { return CCActionEase::create(a); }, 0.25f, 0.5f, 0.75f, typeid(CCActionEase)},
};

TEST_F(EaseActionTest, CurvesMatchTheirFormulasAndKeepTheirEnds) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(c.name);
        // The inner duration of 2 becomes the ease's duration, as the check two lines down
        // expects.
        IntervalProbe* inner = IntervalProbe::create("inner", 2, &log);
        CCActionEase* ease = c.make(inner);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getDuration(), 2);
        EXPECT_EQ(ease->getInnerAction(), inner);
        ease->startWithTarget(node.get());
        EXPECT_EQ(inner->getTarget(), node.get());

        // Both ends are sampled so that every curve is checked to map 0 to 0 and 1 to 1 exactly.
        const float samples[][2] = {
            {0, 0}, {0.25f, c.atQuarter}, {0.5f, c.atHalf}, {0.75f, c.atThreeQuarters}, {1, 1}};
        for (const auto& s : samples) {
            ease->update(s[0]);
            // A tolerance of 2e-6 fits the six-decimal constants in the table.
            EXPECT_NEAR(inner->last, s[1], 2e-6) << "at " << s[0];
        }
        // Stopping the ease stops the inner action too, which clears the inner target.
        ease->stop();
        EXPECT_EQ(inner->getTarget(), nullptr);
    }
}

// Reverses ease the inner action's reverse with the partner curve; copies keep the
// class and the parameter, and only the plain ease's copy keeps the tag.
TEST_F(EaseActionTest, ReversesAndCopies) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(c.name);
        // The move goes 10 to the right over 1 s, so the reverse should end at -10 whatever the
        // curve.
        CCActionEase* ease = c.make(CCMoveBy::create(1, CCPoint(10, 0)));
        ease->setTag(9);

        CCActionInterval* reverse = ease->reverse();
        ASSERT_NE(reverse, nullptr);
        EXPECT_EQ(typeid(*reverse), c.reverseType);
        auto n = makeNode<CCNodeRGBA>();
        run(reverse, n.get());
        // Three frames of 0.5 s run past the 1 s duration, so the reverse has finished and sits at
        // its end.
        frames(3, 0.5f);
        EXPECT_NEAR(n->getPositionX(), -10, 1e-4);

        auto copy = CCRefPtr<CCActionEase>::adopt(static_cast<CCActionEase*>(ease->copy()));
        EXPECT_EQ(typeid(*copy), typeid(*ease));
        // Of all the classes, only the plain ease's copy carries the tag.
        EXPECT_EQ(copy->getTag(), typeid(*ease) == typeid(CCActionEase) ? 9 : kCCActionTagInvalid);
        EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
        auto m = makeNode<CCNodeRGBA>();
        run(copy.get(), m.get());
        // The first frame counts as time 0, so two frames of 0.5 s leave the copy at t = 0.5,
        // where the move has gone 10 times the curve at half.
        frames(2, 0.5f);
        EXPECT_NEAR(m->getPositionX(), 10 * c.atHalf, 1e-4);
    }
    // Rates: the in and out reverses invert theirs, in-out keeps it.
    auto* in = static_cast<CCEaseIn*>(CCEaseIn::create(CCDelayTime::create(1), 2)->reverse());
    // The rate inverts: 2 becomes 1/2, and 4 becomes 1/4 two lines down.
    EXPECT_EQ(in->getRate(), 0.5f);
    auto* out = static_cast<CCEaseOut*>(CCEaseOut::create(CCDelayTime::create(1), 4)->reverse());
    EXPECT_EQ(out->getRate(), 0.25f);
    auto* inOut = static_cast<CCEaseInOut*>(CCEaseInOut::create(CCDelayTime::create(1), 3)->reverse());
    EXPECT_EQ(inOut->getRate(), 3);
    auto* elastic = static_cast<CCEaseElasticOut*>(CCEaseElasticIn::create(CCDelayTime::create(1), 0.7f)->reverse());
    // The elastic reverse keeps the period, not an inverse of it.
    EXPECT_EQ(elastic->getPeriod(), 0.7f);
    // No reverse inside, no reverse outside.
    EXPECT_EQ(CCEaseSineIn::create(CCRotateTo::create(1, 9))->reverse(), nullptr);
    // Wrapping nothing yields nothing rather than an ease.
    EXPECT_EQ(CCEaseIn::create(nullptr, 2), nullptr);
}

// A period of 0 would divide by zero and hand a non-number time to the inner action.
TEST_F(EaseActionTest, ElasticPeriodZeroFallsBackToADefault) {
    struct Case {
        CCEaseElastic* ease;
        float period;
    };
    IntervalProbe* inner[3] = {IntervalProbe::create("a", 1, &log), IntervalProbe::create("b", 1, &log),
                               IntervalProbe::create("c", 1, &log)};
    const Case cases[] = {{CCEaseElasticIn::create(inner[0], 0), 0.3f},
                          {CCEaseElasticOut::create(inner[1], 0), 0.3f},
                          {CCEaseElasticInOut::create(inner[2], 0), 0.45000002f}};
    for (int i = 0; i < 3; ++i) {
        // 0.4 is an interior time, where the elastic curve depends on the period.
        cases[i].ease->startWithTarget(node.get());
        cases[i].ease->update(0.4f);
        EXPECT_TRUE(std::isfinite(inner[i]->last)) << i;
        // In-out falls back to a different default from in and out; the expected value is the
        // exact float the class stores.
        EXPECT_EQ(cases[i].ease->getPeriod(), cases[i].period) << i;
    }
}

// Curves that overshoot hold opacity and colour at their ends instead of wrapping.
TEST_F(EaseActionTest, OvershootingCurvesClampOpacityAndColour) {
    // Opacity starts at 0, so any dip of the back-in curve below 0 would ask for a negative
    // opacity.
    node->setOpacity(0);
    auto fade = run(CCEaseBackIn::create(CCFadeIn::create(1)));
    frame(0.1f);
    frame(0.42f);  // t = 0.42: the curve is near its low point, about -0.1
    // 255 times a curve of about -0.1 is about -25, which is held at 0.
    EXPECT_EQ(node->getOpacity(), 0);

    node->setColor(ccc3(0, 0, 0));
    run(CCEaseBackOut::create(CCTintTo::create(1, 255, 200, 0)));
    frame(0.1f);
    frame(0.5f);  // the curve is at 1.0877
    EXPECT_EQ(node->getColor().r, 255);  // 277 held at 255
    // 200 times 1.0877 is about 217.5, which is inside 0 to 255 and is kept as 217.
    EXPECT_EQ(node->getColor().g, 217);  // an overshoot inside the range stays
    EXPECT_EQ(node->getColor().b, 0);
}

// A curve that goes past 1, or time that runs back, reaches a repeat after its last
// run: the repeat holds its end, with each run played once, and leaves the actions it
// has stopped alone (a sequence would otherwise restart its moves on no node).
TEST_F(EaseActionTest, RepeatsHoldTheirEndWhenTimeOvershootsOrRunsBack) {
    const struct {
        const char* name;
        std::function<CCActionInterval*(CCActionInterval*)> wrap;
    } cases[] = {
        {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }},
        {"elastic out", [](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.3f); }},
        {"back in-out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }},
        {"reverse time", [](CCActionInterval* a) { return CCReverseTime::create(a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = makeNode<CCNodeRGBA>();
        // One pass moves 10 right and then 5 up, so two repeats end at (20, 10) after 2 s.
        auto step = CCSequence::create(CCMoveBy::create(0.5f, CCPoint(10, 0)), CCMoveBy::create(0.5f, CCPoint(0, 5)),
                                       NULL);
        auto action = run(c.wrap(CCRepeat::create(step, 2)), n.get());
        // With the first frame at time 0, 45 frames of 0.05 s reach 2.2 s, past the 2 s end, so
        // the overshoot and the end both get played.
        frames(45, 0.05f);
        // The repeat has finished and has been removed from the node's list.
        EXPECT_FALSE(running(action.get(), n.get()));
        EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 10, 1e-3);
    }
}

} // namespace
