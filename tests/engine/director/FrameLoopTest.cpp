/*
 * Exercises the director's frame loop through the DirectorTest fixture. pump advances the test
 * clock and runs frames, and each test compares the journal against the expected order of notes
 * from probes, scenes and sentinels. The tests cover one frame's order (scheduler updates by
 * priority, the pending scene switch, visit, swap, then the pool drain) and delta time taken from
 * the clock. They also cover pausing and stopping, a direct drawScene, the scissor helpers,
 * configuration defaults and how the director owns its services. The journal, clock, recording
 * view and scene are fixture state shared between setup, pump and the assertions.
 */
#include "DirectorTestSupport.h"
#include "EngineDrawing.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/CCAccelerometer.h"
#include "textures/CCTexture2D.h"

using namespace cc;
using namespace directortest;

namespace {

// An endless action that writes each step to the journal.
class NotingAction : public CCAction {
public:
    // The new action starts with one reference, which the autorelease pool takes over until
    // runAction retains the action.
    static NotingAction* create()
    {
        NotingAction* action = new NotingAction();
        action->autorelease();
        return action;
    }
    // The action never reports done, so the action manager steps it on every frame until
    // stopAllActions at the end of the test.
    bool isDone() override { return false; }
    // Each step notes "action", which shows that the action manager runs before the probes'
    // updates from the second frame on.
    void step(float) override { note("action"); }
};

using FrameLoopTest = DirectorTest;

TEST_F(FrameLoopTest, OneFrameTicksClearsSwitchesVisitsSwapsThenDrains)
{
    // Probe priorities are 1, -1, 0 and 0. The expected journal runs -1 first, then the two
    // priority-0 probes in creation order, then +1.
    CCRefPtr<Probe> late = makeProbe("update+1", 1);
    CCRefPtr<Probe> early = makeProbe("update-1", -1);
    CCRefPtr<Probe> first0 = makeProbe("update0a", 0);
    CCRefPtr<Probe> second0 = makeProbe("update0b", 0);
    // An interval of 0 makes this timer fire on every frame. Its first call only shows in the
    // second frame, as "update0a.timer", after all the per-frame updates.
    director->getScheduler()->scheduleSelector(schedule_selector(Probe::onTimer), first0.get(), 0, false);

    JournalScene* next = JournalScene::create();
    next->runAction(NotingAction::create());
    bool cleared = false;
    // The hook runs inside the scene's draw. It reads back a pixel to confirm that the frame was
    // cleared with the colour set before the frame. It then sets the clear colour to black, so the
    // check only passes again if the test sets the colour again. The sentinel it autoreleases must
    // be released only after the swap.
    next->drawHook = [&cleared] {
        glClearColor(0, 0, 0, 1);  // the colour the frame cleared to
        // The clear colour components 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153.
        cleared = testsupport::readPixel(5, 5) == testsupport::Pixel{51, 102, 153, 255};
        (new Sentinel("frame object"))->autorelease();
    };
    scene = next;
    // The fixture may already run a scene. If it does, the switch to next also writes that scene's
    // "exit" before "enter".
    const bool hadScene = director->getRunningScene() != nullptr;
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    director->runWithScene(next);
    // runWithScene only queues the scene. The running scene stays as it was until the next frame
    // performs the switch.
    EXPECT_EQ(director->getRunningScene() != nullptr, hadScene);  // not before the next frame

    pump();
    Journal expected{"update-1", "update0a", "update0b", "update+1"};
    if (hadScene)
        expected.push_back("exit");
    // After the updates come the scene switch, the draw, the swap, and last the pool drain that
    // releases the draw hook's sentinel.
    expected.insert(expected.end(), {"enter", "draw", "swap", "frame object released"});
    EXPECT_EQ(journal(), expected);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());

    // From the second frame the scene's action runs first, and the timer has started.
    journal().clear();
    // This is needed again because the draw hook left the clear colour black.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    pump();
    EXPECT_EQ(journal(), (Journal{"action", "update-1", "update0a", "update0b", "update+1", "update0a.timer",
                                  "draw", "swap", "frame object released"}));
    EXPECT_TRUE(cleared);
    // This stops the endless action so it does not keep running after the test.
    next->stopAllActions();
}

TEST_F(FrameLoopTest, DeltaTimeFollowsTheClockWithoutClampOrNegatives)
{
    CCRefPtr<Probe> probe = makeProbe("p", 0);
    struct Step {
        const char* what;
        double seconds;
        float expected;
    };
    // Each step moves the clock by the given seconds. A clock going back by 3 s gives a delta of
    // 0, not a negative one, and a 120 s stall passes through unclamped.
    const Step steps[] = {
        {"a sixtieth", 1.0 / 60, 1.0f / 60},
        {"a quarter", 0.25, 0.25f},
        {"clock steps back", -3.0, 0.0f},
        {"after the step back", 0.5, 0.5f},
        {"long stall", 120.0, 120.0f},
        {"no time", 0.0, 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pump(s.seconds);
        // The director's delta and the delta handed to the probe's update must agree on every
        // step.
        EXPECT_NEAR(director->getDeltaTime(), s.expected, 1e-5f);
        EXPECT_NEAR(probe->lastDt, s.expected, 1e-5f);
    }
}

TEST_F(FrameLoopTest, FirstFrameAfterStartMeasuresFromTheStart)
{
    CCRefPtr<Probe> probe = makeProbe("p", 0);
    // startAnimation measures from the moment it is called, so the first frame sees only the 0.1 s
    // that follows it.
    clock.advanceSeconds(5);  // time before the start does not count
    director->startAnimation();
    pump(0.1);
    EXPECT_NEAR(director->getDeltaTime(), 0.1f, 1e-5f);
}

TEST_F(FrameLoopTest, PausedDirectorDrawsAtFourFramesPerSecondWithoutTicking)
{
    startScene();
    CCRefPtr<Probe> probe = makeProbe("p", 0);
    // This saves the running interval, which resume must restore after the pause.
    const double running = director->getAnimationInterval();
    EXPECT_DOUBLE_EQ(running, 1.0 / 60);

    director->pause();
    // A second pause must not overwrite the saved interval with 0.25, or resume would restore 0.25
    // instead of 1/60.
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    // A paused interval of 0.25 s at 60 refreshes a second gives 0.25 × 60 = 15 refreshes per
    // frame.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 15);  // refreshes per frame at 60 Hz

    journal().clear();
    // Three paused frames of 0.25 s draw and swap, but the scheduler does not tick, so the probe
    // gets no update.
    pump(0.25, 3);
    EXPECT_EQ(journal(), (Journal{"draw", "swap", "draw", "swap", "draw", "swap"}));
    EXPECT_EQ(probe->updates, 0);

    // Resuming measures from the resume and ticks again in the very next frame.
    clock.advanceSeconds(30);
    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), running);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    pump(0.02);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_NEAR(probe->lastDt, 0.02f, 1e-5f);
    // A resume without a pause must leave the running interval alone.
    director->resume();  // not paused: nothing changes
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), running);
}

TEST_F(FrameLoopTest, StoppedDirectorDrawsNothingAndKeepsThePool)
{
    startScene();
    CCRefPtr<Probe> probe = makeProbe("p", 0);
    // The cast gives access to isAnimationStopped, which the display-link director provides.
    auto* display = static_cast<CCDisplayLinkDirector*>(director);
    const unsigned int frames = director->getTotalFrames();

    director->stopAnimation();
    EXPECT_TRUE(display->isAnimationStopped());
    (new Sentinel("kept"))->autorelease();
    // Five frames while stopped produce no updates, draws, frame count or pool drain, so the
    // "kept" sentinel stays alive.
    pump(1.0 / 60, 5);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_EQ(probe->updates, 0);

    // While stopped a new interval is only stored; starting applies it.
    CCDirectorCaller* driver = CCDirectorCaller::sharedDirectorCaller();
    const int refreshes = driver->getInterval();
    // While stopped, the new interval is only stored. Animation stays stopped and the driver keeps
    // its old refresh count.
    director->setAnimationInterval(1.0 / 30);
    EXPECT_TRUE(display->isAnimationStopped());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(driver->getInterval(), refreshes);

    director->startAnimation();
    // 1/30 s at 60 refreshes a second is 2 refreshes per frame, applied only when animation
    // starts.
    EXPECT_EQ(driver->getInterval(), 2);
    pump(0.05);
    // The first frame after the restart runs the probe, draw and swap, then drains the pool that
    // was kept while stopped.
    EXPECT_EQ(journal(), (Journal{"p", "draw", "swap", "kept released"}));
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_NEAR(probe->lastDt, 0.05f, 1e-5f);
    // The shared director goes back to 1/60 so later tests start from the usual interval.
    director->setAnimationInterval(1.0 / 60);
}

TEST_F(FrameLoopTest, RunWithSceneRestartsAStoppedDirector)
{
    director->stopAnimation();
    JournalScene* next = JournalScene::create();
    scene = next;
    director->runWithScene(next);
    // Running a scene on a stopped director starts animation again.
    EXPECT_FALSE(static_cast<CCDisplayLinkDirector*>(director)->isAnimationStopped());
    EXPECT_FALSE(director->isSendCleanupToScene());
    pump();
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}

TEST_F(FrameLoopTest, DirectDrawSceneIsAFrameWithoutADrain)
{
    startScene();
    CCRefPtr<Probe> probe = makeProbe("p", 0);
    (new Sentinel("kept"))->autorelease();
    // A direct drawScene measures its delta from the clock like a frame: 0.1 s here.
    clock.advanceSeconds(0.1);
    director->drawScene();
    // The pool is not drained, so "kept" is still alive after drawScene returns.
    EXPECT_EQ(journal(), (Journal{"p", "draw", "swap"}));
    EXPECT_NEAR(probe->lastDt, 0.1f, 1e-5f);

    journal().clear();
    pump();
    // The next pumped frame drains the pool and releases the sentinel that drawScene left behind.
    EXPECT_EQ(journal(), (Journal{"p", "draw", "swap", "kept released"}));
}

TEST_F(FrameLoopTest, SceneDrawsIntoTheViewThroughTheScissorHelpers)
{
    JournalScene* current = startScene();
    RecordingView& view = recordingView();
    testsupport::Pixel inside{}, outside{};
    CCRect scissor;
    bool scissorOn = false;
    current->drawHook = [&] {
        {
            // The helper is scoped. It turns the scissor on in points for its lifetime, and the
            // view reports it off once the block ends.
            testsupport::ScissorInPoints clip(view, 10, 20, 30, 40);
            scissorOn = view.isScissorEnabled();
            scissor = view.getScissorRect();
            // Only the clipped rectangle turns green.
            testsupport::clearTo(0, 1, 0);
        }
        // (15, 25) lies inside the clip rectangle that spans x 10..40 and y 20..60, and (5, 5)
        // lies outside it.
        inside = testsupport::readPixel(15, 25);
        outside = testsupport::readPixel(5, 5);
    };
    pump();
    EXPECT_TRUE(scissorOn);
    EXPECT_TRUE(scissor.equals(CCRect(10, 20, 30, 40)));
    EXPECT_EQ(inside, (testsupport::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(outside, (testsupport::Pixel{0, 0, 0, 255}));
    EXPECT_FALSE(view.isScissorEnabled());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameLoopTest, DefaultsComeFromTheConfiguration)
{
    // Non-default settings are set first, so setDefaultValues has to restore an interval of 1/60,
    // statistics off, the 3D projection and RGBA8888.
    director->setAnimationInterval(0.5);
    director->setProjection(kCCDirectorProjection2D);
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    director->setDefaultValues();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection3D);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    // The director is left back in 2D after setDefaultValues switched it to 3D.
    director->setProjection(kCCDirectorProjection2D);
}

TEST_F(FrameLoopTest, ServicesAreOwnedAndReplaceable)
{
    // The action manager updates before everything else, at the lowest priority.
    CCActionManager* actions = director->getActionManager();
    ASSERT_NE(actions, nullptr);
    // Every node holds it, so a node made and dropped leaves the count where it was.
    const unsigned held = actions->retainCount();
    // Both the director and the scheduler hold a reference, so at least 2.
    EXPECT_GE(held, 2u);  // the director and the scheduler
    // Constructing a node retains the shared action manager, and releasing the node's only
    // reference gives that retain back.
    CCNode* node = new CCNode();
    EXPECT_EQ(node->getActionManager(), actions);
    EXPECT_EQ(actions->retainCount(), held + 1);
    node->release();
    EXPECT_EQ(actions->retainCount(), held);

    CCKeypadDispatcher* keypad = director->getKeypadDispatcher();
    ASSERT_NE(keypad, nullptr);
    // adopt takes over the new object's single reference without adding one. The director's retain
    // makes it 2.
    CCRefPtr<CCKeypadDispatcher> replacement = CCRefPtr<CCKeypadDispatcher>::adopt(new CCKeypadDispatcher());
    // The test's own reference keeps the original alive, so when the director releases it the
    // count falls to 1 instead of 0.
    CCRefPtr<CCKeypadDispatcher> original(keypad);
    director->setKeypadDispatcher(replacement.get());
    EXPECT_EQ(replacement->retainCount(), 2u);
    EXPECT_EQ(original->retainCount(), 1u);
    director->setKeypadDispatcher(original.get());
    // Setting the original back makes the director release the replacement, which leaves only the
    // test's reference.
    EXPECT_EQ(replacement->retainCount(), 1u);

    ASSERT_NE(director->getAccelerometer(), nullptr);
    CCAccelerometer* accelerometer = new CCAccelerometer();
    director->setAccelerometer(accelerometer);  // the old one is deleted
    EXPECT_EQ(director->getAccelerometer(), accelerometer);
    // Setting the same accelerometer again leaves it in place, and the getter still returns it.
    director->setAccelerometer(accelerometer);
    EXPECT_EQ(director->getAccelerometer(), accelerometer);

    // The test holds its own reference while it hands the director its current scheduler back.
    CCRefPtr<CCScheduler> scheduler(director->getScheduler());
    director->setScheduler(scheduler.get());
    EXPECT_EQ(director->getScheduler(), scheduler.get());
}

} // namespace
