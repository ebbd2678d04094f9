// Timelines, stepped frame by frame: first frames, tweens, keyframe pairs and their
// easing, layout values coming back, completion and chains, callback and sound channels.
#include "CcbTestSupport.h"

#include <cmath>

#include "CCBReader/CCBSequence.h"
#include "WavFixtures.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"

namespace ccbtest {
namespace {

using TimelineTest = CcbTest;
using Journal = std::vector<std::string>;

// Every test animates position through this helper, so the property name and its kind always
// travel together; the keyframes are moved into the result.
lw::AnimatedProperty moves(std::vector<lw::Keyframe> keyframes)
{
    return {"position", lw::kPosition, std::move(keyframes)};
}

::testing::AssertionResult near(const CCPoint& actual, const CCPoint& expected)
{
    // Each axis must lie within 1e-3 of the expected value, because tweened positions are computed
    // in float and can miss a value such as (5, 10) at the half-way point by a rounding step.
    if (std::fabs(actual.x - expected.x) < 1e-3f && std::fabs(actual.y - expected.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Hears completions, with what was playing at that moment.
class Completions : public CCBAnimationManagerDelegate {
public:
    // The note records whether the manager still reports a running sequence at the moment of
    // completion, so the chain test can see that nothing is running while the delegate is told.
    void onSequenceCompleted(const char* name) override
    {
        journal().push_back(std::string("completed ") + name + (manager->getRunningSequence() ? " (running)" : ""));
        // A negative value means no restart. Otherwise the given sequence is started from inside
        // the callback with no tween, so a test can check which request wins when a chained
        // sequence is also due.
        if (restartWith >= 0)
            manager->runAnimationsForSequenceIdTweenDuration(restartWith, 0);
    }
    // This must be set before any completion arrives, because the callback dereferences it without
    // a check.
    CCBAnimationManager* manager = nullptr;
    int restartWith = -1;
};

// Starts the layout's actions: the first step of an action counts no time.
class Stepped : public TimelineTest {
protected:
    // If reading fails, the null root is returned without being staged or ticked, so callers test
    // it with ASSERT_NE before going on.
    CCNode* play(const lw::Document& doc, CCObject* owner = nullptr)
    {
        CCNode* root = read(doc, owner);
        if (root) {
            stage(root);
            // Without this tick, the first tick a test makes would be spent on the actions'
            // zero-time first step, and every frame table below would be one frame late.
            tick(0);
        }
        return root;
    }
};

// The keyframes start at 0.5 s, so with no tween the first frame's values (0,0) and 45° replace
// the layout's (50,50) and 5° at once. The position holds until the first keyframe's time and then
// follows each pair.
TEST_F(Stepped, TweenZeroSetsTheFirstFramesAtOnceThenThePairsPlayInTime)
{
    lw::Document doc = document(tagged("CCNode", 1).withChild(
        tagged("CCNode", 2)
            .with(lw::position("position", 50, 50))
            .with(lw::degrees("rotation", 5))
            .animate(0, moves({lw::pairAt(0.5f, 0, 0), lw::pairAt(1.5f, 10, 20), lw::pairAt(2, 10, 40)}))
            .animate(0, {"rotation", lw::kDegrees, {lw::floatAt(0, 45)}})));
    doc.sequences = {lw::sequence(0, "intro", 2)};
    doc.autoPlaySequenceId = 0;
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    CCNode* node = child(root, 0);
    EXPECT_EQ(node->getPosition(), CCPoint(0, 0));
    EXPECT_EQ(node->getRotation(), 45.0f);
    node->setRotation(0);  // a single keyframe runs nothing that would set it again

    // Cumulative times are 0.5, 1.0, 1.5, 1.75 and 2.0 s. For example, 1.0 s is half-way between
    // the keyframes at 0.5 and 1.5, giving (5, 10), and 1.75 s is half-way from (10,20) to
    // (10,40), giving (10, 30).
    const std::pair<float, CCPoint> frames[] = {{0.5f, CCPoint(0, 0)},   {0.5f, CCPoint(5, 10)},
                                                {0.5f, CCPoint(10, 20)}, {0.25f, CCPoint(10, 30)},
                                                {0.25f, CCPoint(10, 40)}};
    for (const auto& frame : frames) {
        tick(frame.first);
        EXPECT_TRUE(near(node->getPosition(), frame.second));
    }
    EXPECT_EQ(node->getRotation(), 0.0f);
    // The sequence lasts 2 s, and the ticks add up to exactly 2, so it has ended and left nothing
    // running.
    EXPECT_EQ(managerOf(root)->getRunningSequence(), nullptr);
}

TEST_F(Stepped, ATweenEasesIntoTheFirstFramesAndDelaysTheKeyframesButNotTheChannels)
{
    lw::Sequence intro = lw::sequence(0, "intro", 1);
    intro.callbacks = {{0.25f, "onCue", lw::kDocumentRoot}};
    lw::Document doc = document(tagged("Probe", 1).withChild(
        tagged("CCNode", 2).with(lw::position("position", 100, 0)).animate(0, moves({lw::pairAt(0, 0, 0),
                                                                                    lw::pairAt(1, 10, 0)}))));
    doc.sequences = {intro};
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    CCNode* node = child(root, 0);
    CCBAnimationManager* manager = managerOf(root);
    Completions completions;
    completions.manager = manager;
    manager->setDelegate(&completions);
    journal().clear();

    // With a 0.5 s tween, nothing moves until ticked. The first 0.5 s eases from the layout's 100
    // to the first frame's 0, passing 50 at 0.25 s. The keyframe pair then plays from 0.5 s,
    // reaching 5 at 1.0 s and 10 at 1.5 s.
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.5f);
    EXPECT_EQ(node->getPosition(), CCPoint(100, 0));
    // The tick of zero lets the new actions take their zero-time first step before time is
    // counted.
    tick(0);
    const std::pair<float, float> frames[] = {{0.25f, 50}, {0.25f, 0}, {0.5f, 5}, {0.5f, 10}};
    for (const auto& frame : frames) {
        tick(frame.first);
        EXPECT_NEAR(node->getPositionX(), frame.second, 1e-3);
    }
    // The cue came at 0.25 s, not 0.75 s; completion at the duration plus the tween.
    EXPECT_EQ(journal(), (Journal{"cue #1 on #1", "completed intro"}));
    // The delegate object lives on this test's stack, so the manager must stop pointing at it
    // before it goes out of scope.
    manager->setDelegate(nullptr);
}

// The "spin" sequence animates both rotation and position, while "rest" animates only position.
// Switching to "rest" puts the rotation back to its layout value of 30 at once and keeps it there,
// instead of leaving it at 135.
TEST_F(Stepped, PropertiesTheSequenceDoesNotAnimateReturnToTheirLayoutValues)
{
    lw::Document doc = document(tagged("CCNode", 1).withChild(
        tagged("CCNode", 2)
            .with(lw::degrees("rotation", 30))
            .with(lw::position("position", 7, 8))
            .animate(0, {"rotation", lw::kDegrees, {lw::floatAt(0, 90), lw::floatAt(1, 180)}})
            .animate(0, moves({lw::pairAt(0, 1, 1)}))
            .animate(1, moves({lw::pairAt(0, 2, 2)}))));
    doc.sequences = {lw::sequence(0, "spin", 1), lw::sequence(1, "rest", 1)};
    doc.autoPlaySequenceId = 0;
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    CCNode* node = child(root, 0);
    tick(0.5f);
    EXPECT_EQ(node->getRotation(), 135.0f);

    managerOf(root)->runAnimationsForSequenceIdTweenDuration(1, 0);
    EXPECT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getPosition(), CCPoint(2, 2));
    tick(0.5f);
    EXPECT_EQ(node->getRotation(), 30.0f);
}

// Each child's pair uses one easing code. A reference node runs the matching engine ease on the
// same move, and both are sampled every 0.1 s for 1 s.
TEST_F(Stepped, EachEasingCodeShapesItsPairAsTheEngineEaseDoes)
{
    typedef CCActionInterval* (*Ease)(CCActionInterval*);
    const struct {
        int code;
        float option;
        Ease ease;
    } easings[] = {
        {lw::kLinear, 0, [](CCActionInterval* a) { return a; }},
        {lw::kEaseIn, 2, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseIn::create(a, 2); }},
        {lw::kEaseOut, 3, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseOut::create(a, 3); }},
        {lw::kEaseInOut, 2, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseInOut::create(a, 2); }},
        {lw::kElasticIn, 0.3f,
         [](CCActionInterval* a) -> CCActionInterval* { return CCEaseElasticIn::create(a, 0.3f); }},
        {lw::kElasticOut, 0.4f,
         [](CCActionInterval* a) -> CCActionInterval* { return CCEaseElasticOut::create(a, 0.4f); }},
        {lw::kElasticInOut, 0.5f,
         [](CCActionInterval* a) -> CCActionInterval* { return CCEaseElasticInOut::create(a, 0.5f); }},
        {lw::kBounceIn, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBounceIn::create(a); }},
        {lw::kBounceOut, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBounceOut::create(a); }},
        {lw::kBounceInOut, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBounceInOut::create(a); }},
        {lw::kBackIn, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBackIn::create(a); }},
        {lw::kBackOut, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBackOut::create(a); }},
        {lw::kBackInOut, 0, [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBackInOut::create(a); }},
        {99, 0, [](CCActionInterval* a) { return a; }},  // unknown: logged, played linear
    };
    lw::Node root = tagged("CCNode", 1);
    // The children are added in the table's order, so child i is eased by easings[i], and the
    // comparison loop depends on that order.
    for (const auto& e : easings)
        root.withChild(lw::Node("CCNode").animate(
            0, moves({lw::pairAt(0, 0, 0, e.code, e.option), lw::pairAt(1, 100, 0)})));
    lw::Document doc = document(root);
    doc.sequences = {lw::sequence(0, "ease", 1)};
    doc.autoPlaySequenceId = 0;
    CCNode* tree = play(doc);
    ASSERT_NE(tree, nullptr);

    // The same pairs as engine actions on nodes of their own, stepped alongside.
    std::vector<CCNode*> references;
    for (const auto& e : easings) {
        CCNode* reference = CCNode::create();
        // The reference node is staged so its action is stepped by the same ticks as the layout.
        stage(reference);
        reference->runAction(e.ease(CCMoveTo::create(1, CCPoint(100, 0))));
        references.push_back(reference);
    }
    // Both the layout's actions and the references take their zero-time first step together, which
    // keeps the samples aligned.
    tick(0);
    for (int frame = 0; frame < 10; ++frame) {
        tick(0.1f);
        for (size_t i = 0; i < references.size(); ++i)
            EXPECT_NEAR(child(tree, unsigned(i))->getPositionX(), references[i]->getPositionX(), 1e-3)
                << "code " << easings[i].code << ", frame " << frame;
    }
    // The expected text must match the logged message exactly, spelling included. The count shows
    // the unknown code was reported once.
    EXPECT_EQ(logged("CCBReader: Unkown easing type 99"), 1);
}

TEST_F(Stepped, InstantEasingJumpsAtThePairsStartAndVisibilityIsNeverEased)
{
    lw::Document doc = document(tagged("CCNode", 1)
                                    .withChild(lw::Node("CCNode").animate(
                                        0, moves({lw::pairAt(0, 0, 0, lw::kInstant), lw::pairAt(1, 10, 0)})))
                                    .withChild(lw::Node("CCNode").animate(
                                        0, {"visible", lw::kCheck,
                                            {lw::intAt(0, 1, lw::kEaseIn, 3), lw::intAt(1, 0), lw::intAt(2, 1)}}))
                                    .withChild(lw::Node("CCNode").animate(
                                        0, {"rotation", lw::kDegrees, {lw::floatAt(0, 350), lw::floatAt(1, 10)}})));
    doc.sequences = {lw::sequence(0, "mix", 2)};
    doc.autoPlaySequenceId = 0;
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    // With instant easing the pair jumps to its end value at the start, so x is already 10 right
    // after play.
    EXPECT_EQ(child(root, 0)->getPositionX(), 10.0f);

    const struct {
        float dt;
        bool visible;
        float rotation;
    } frames[] = {{0.5f, true, 180}, {0.49f, true, 10 + 340 * 0.01f}, {0.02f, false, 10}, {1, true, 10}};
    for (const auto& frame : frames) {
        tick(frame.dt);
        EXPECT_EQ(child(root, 1)->isVisible(), frame.visible);
        EXPECT_NEAR(child(root, 2)->getRotation(), frame.rotation, 1e-3);
    }
}

TEST_F(Stepped, CompletionTellsTheDelegateBeforeTheChainedSequenceReplacesAnyOther)
{
    lw::Document doc = document(tagged("CCNode", 1).withChild(
        lw::Node("CCNode")
            .animate(0, moves({lw::pairAt(0, 0, 0), lw::pairAt(1, 100, 0)}))
            .animate(1, moves({lw::pairAt(0, 0, 50), lw::pairAt(0.5f, 0, 100)}))
            .animate(2, moves({lw::pairAt(0, 7, 7)}))));
    // "walk" chains to "hop", and "hop" chains back to "walk". The delegate also asks for "other"
    // on every completion, but the chained sequence is the one left running.
    doc.sequences = {lw::sequence(0, "walk", 1, 1), lw::sequence(1, "hop", 0.5f, 0), lw::sequence(2, "other", 5)};
    doc.autoPlaySequenceId = 0;
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = managerOf(root);
    Completions completions;
    completions.manager = manager;
    completions.restartWith = 2;
    manager->setDelegate(&completions);

    // 0.9375 is 15/16 and 0.0625 is 1/16. Both are exact in binary float, so the two ticks reach
    // exactly 1 s and the completion falls on the second tick.
    tick(0.9375f);
    EXPECT_TRUE(journal().empty());
    tick(0.0625f);
    EXPECT_EQ(journal(), Journal{"completed walk"});
    EXPECT_STREQ(manager->getRunningSequenceName(), "hop");
    EXPECT_EQ(child(root, 0)->getPosition(), CCPoint(0, 50));
    // After each chained start, a zero tick takes the new actions' first step. Then 0.5 s ends
    // "hop", and after another zero tick 1 s ends "walk" again, giving three completions.
    tick(0);
    tick(0.5f);
    tick(0);
    tick(1);
    EXPECT_EQ(journal(), (Journal{"completed walk", "completed hop", "completed walk"}));
    EXPECT_STREQ(manager->getRunningSequenceName(), "hop");

    // An id that no sequence has changes nothing.
    manager->runAnimationsForSequenceIdTweenDuration(42, 0);
    EXPECT_STREQ(manager->getRunningSequenceName(), "hop");
    tick(0);
    tick(0.25f);
    // "hop" runs from (0,50) to (0,100) over 0.5 s, so at 0.25 s it is half-way, at (0, 75).
    EXPECT_TRUE(near(child(root, 0)->getPosition(), CCPoint(0, 75)));
    manager->setDelegate(nullptr);
}

// A tenth of a second of a mono tone.
std::string toneWav()
{
    std::string samples;
    for (int i = 0; i < 800; ++i)
        fixtures::putLittleEndian(samples, uint16_t(int16_t(8000 * std::sin(i * 0.2))), 2);
    return fixtures::wavBytes(fixtures::WavHeader(), samples);
}

TEST_F(Stepped, CallbackAndSoundKeyframesFireAtTheirTimesOnTheirTargets)
{
    folders.writeResource("sfx/chime.wav", toneWav());
    const std::string chime = CCFileUtils::sharedFileUtils()->fullPathForFilename("sfx/chime.wav");
    // The engine is created first so that the buffer manager queried by loaded() exists.
    ccaudio::platform::SimpleAudioEngine::sharedEngine();  // the audio system starts
    auto loaded = [&chime] {
        return ccaudio::platform::SimpleAudioEngine::bufferManager()->bufferForFile(chime, false) !=
               ccaudio::platform::CDBufferManager::kCDNoBuffer;
    };
    lw::Sequence intro = lw::sequence(0, "intro", 1);
    // Only three entries reach the journal, at 0.25, 0.5 and 0.75 s. The callback named "unknown"
    // and the one with an empty name add nothing, and the two callbacks that share a time do not
    // disturb each other.
    intro.callbacks = {{0.25f, "onCue", lw::kDocumentRoot},
                       {0.5f, "onCue", lw::kOwner},
                       {0.5f, "unknown", lw::kDocumentRoot},
                       {0.75f, "", lw::kDocumentRoot},
                       {0.75f, "onCue", lw::kDocumentRoot}};
    intro.sounds = {{0.5f, "sfx/chime.wav", 1.5f, -1, 0.25f}};
    lw::Document doc = document(tagged("Probe", 1));
    doc.sequences = {intro};
    doc.autoPlaySequenceId = 0;
    // The ref pointer keeps the owner alive for the whole test, so the owner-targeted callback at
    // 0.5 s has a live target.
    CCRefPtr<OwnerProbe> owner = CCRefPtr<OwnerProbe>::adopt(new OwnerProbe());
    ownerForNames() = owner.get();
    CCNode* root = play(doc, owner.get());
    ASSERT_NE(root, nullptr);
    journal().clear();

    // The ticks reach 0.1875, 0.25, 0.4375, 0.5 and 0.75 s. The sound is checked just before and
    // exactly at its 0.5 s keyframe, to show it is loaded only when its time comes.
    tick(0.1875f);
    EXPECT_TRUE(journal().empty());
    tick(0.0625f);
    EXPECT_EQ(journal(), Journal{"cue #1 on #1"});
    tick(0.1875f);
    EXPECT_FALSE(loaded());
    tick(0.0625f);
    EXPECT_EQ(journal(), (Journal{"cue #1 on #1", "cue owner on #1"}));
    EXPECT_TRUE(loaded());
    tick(0.25f);
    EXPECT_EQ(journal(), (Journal{"cue #1 on #1", "cue owner on #1", "cue #1 on #1"}));
    // The audio engine started above is shut down here.
    ccaudio::platform::SimpleAudioEngine::end();
}

TEST_F(Stepped, ANodeTheGameTookAwayIsSkippedWhileTheOthersPlayOn)
{
    lw::Document doc = document(tagged("CCNode", 1)
                                    .withChild(lw::Node("CCNode").animate(
                                        0, moves({lw::pairAt(0, 0, 0), lw::pairAt(1, 100, 0)})))
                                    .withChild(lw::Node("CCNode").animate(
                                        0, moves({lw::pairAt(0, 0, 0), lw::pairAt(1, 0, 100)}))));
    doc.sequences = {lw::sequence(0, "loop", 1, 0)};
    doc.autoPlaySequenceId = 0;
    CCNode* root = play(doc);
    ASSERT_NE(root, nullptr);
    // Draining the pool leaves the parent's reference as the only one, so removing the first child
    // frees it while its timeline is still playing.
    CCPoolManager::sharedPoolManager()->pop();
    child(root, 0)->removeFromParentAndCleanup(true);  // the last reference: the node is gone

    // "loop" chains to itself. The 1 s tick ends it and it starts again, the zero tick takes the
    // first step, and 0.5 s later the remaining node, now child 0, is half-way to (0,100).
    tick(1);
    tick(0);
    tick(0.5f);
    EXPECT_TRUE(near(child(root, 0)->getPosition(), CCPoint(0, 50)));
}

} // namespace
} // namespace ccbtest
