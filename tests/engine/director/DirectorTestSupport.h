#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "GLTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/Clock.h"
#include "label_nodes/CCLabelAtlas.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

// The director's statistics, which have no accessors of their own.
namespace cc {
class CCDirectorTestPeer {
public:
    static CCLabelAtlas* fps(CCDirector* d) { return d->m_pFPSLabel.get(); }
    static CCLabelAtlas* spf(CCDirector* d) { return d->m_pSPFLabel.get(); }
    static CCLabelAtlas* draws(CCDirector* d) { return d->m_pDrawsLabel.get(); }
    static void restartCounting(CCDirector* d)
    {
        d->m_uFrames = 0;
        d->m_fAccumDt = 0;
    }
};
} // namespace cc

namespace directortest {

using Journal = std::vector<std::string>;

// What happened during the frames under test, in order.
inline Journal& journal()
{
    static Journal entries;
    return entries;
}

inline void note(const std::string& entry) { journal().push_back(entry); }

// The one application of the process: starting the animation restarts its frame
// driver, which these tests leave unpumped and drive through mainLoop() instead.
class TestApplication : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

inline void makeApplicationAndSurface()
{
    static TestApplication* application = new TestApplication();  // one per process, kept to the end
    static cc::EAGLView* surface = cc::EAGLView::create(&testsupport::glWindow());
    (void)application;
    ASSERT_NE(surface, nullptr);
}

// A view with its presents written to the journal.
class RecordingView : public cc::CCEGLView {
public:
    RecordingView() = default;
    void swapBuffers() override
    {
        note("swap");
        if (beforeSwap)
            beforeSwap();
        cc::CCEGLView::swapBuffers();
    }
    // Runs while the frame is still in the back buffer, to read its pixels.
    std::function<void()> beforeSwap;
};

inline RecordingView& recordingView()
{
    static RecordingView* view = new RecordingView();  // the director keeps it to the end
    return *view;
}

// A scene that reports entering, leaving and drawing. Scenes stay in the director's
// stack for the rest of the process, so hooks are cleared when a test ends.
class JournalScene : public cc::CCScene {
public:
    static JournalScene* create()
    {
        JournalScene* scene = new JournalScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        note("enter");
        cc::CCScene::onEnter();
    }
    void onExit() override
    {
        note("exit");
        cc::CCScene::onExit();
    }
    void cleanup() override
    {
        note("cleanup");
        cc::CCScene::cleanup();
    }
    void draw() override
    {
        note("draw");
        if (drawHook)
            drawHook();
    }
    std::function<void()> drawHook;
};

// Reports its destruction: shows when the frame's pool lets go of it.
class Sentinel : public cc::CCObject {
public:
    explicit Sentinel(std::string name) : m_name(std::move(name)) {}
    ~Sentinel() override { note(m_name + " released"); }

private:
    std::string m_name;
};

// A scheduler target that writes its updates and timer calls to the journal.
class Probe : public cc::CCObject {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    void update(float dt) override
    {
        lastDt = dt;
        ++updates;
        note(m_name);
    }
    void onTimer(float) { note(m_name + ".timer"); }
    float lastDt = -1;
    int updates = 0;

private:
    std::string m_name;
};

// Frames on the offscreen GL context, with time moved by hand.
class DirectorTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        makeApplicationAndSurface();
        director = cc::CCDirector::sharedDirector();
        RecordingView& view = recordingView();
        director->setOpenGLView(&view);
        view.setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
        director->setProjection(cc::kCCDirectorProjection2D);
        director->resume();
        director->startAnimation();
        journal().clear();
    }

    void TearDown() override
    {
        if (scene)
            scene->drawHook = nullptr;
        for (cc::CCObject* target : targets)
            director->getScheduler()->unscheduleAllForTarget(target);
        targets.clear();
        director->resume();
        director->startAnimation();
        cc::CCPoolManager::sharedPoolManager()->pop();
        journal().clear();
    }

    // Advances the clock, then runs one main-loop turn.
    void pump(double seconds = 1.0 / 60, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            clock.advanceSeconds(seconds);
            director->mainLoop();
        }
    }

    // A fresh running scene; the frame that enters it is pumped.
    JournalScene* startScene()
    {
        scene = JournalScene::create();
        director->runWithScene(scene);
        pump();
        journal().clear();
        return scene;
    }

    cc::CCRefPtr<Probe> makeProbe(const std::string& name, int priority)
    {
        cc::CCRefPtr<Probe> probe = cc::CCRefPtr<Probe>::adopt(new Probe(name));
        director->getScheduler()->scheduleUpdateForTarget(probe.get(), priority, false);
        targets.push_back(probe.get());
        return probe;
    }

    host::ManualClock clock;
    cc::CCDirector* director = nullptr;
    JournalScene* scene = nullptr;
    std::vector<cc::CCObject*> targets;
};

// For tests that end the director: the teardown released it, so the fixture goes on
// with a fresh one over the same view.
class EndingDirectorTest : public DirectorTest {
protected:
    void TearDown() override
    {
        scene = nullptr;
        director = cc::CCDirector::sharedDirector();
        director->setOpenGLView(&recordingView());
        DirectorTest::TearDown();
    }
};

} // namespace directortest
