#pragma once

// The sample set, written by its tool once for a suite; each test starts the game's
// singletons afresh on it, with the game's search paths and resolution scale for a phone.

#include <string>
#include <vector>

#include "Data/ResourceManage.h"
#include "DrawTest.h"
#include "GameWorldReset.h"
#include "Helper/QuvUtils.h"
#include "Player/GameDataManager.h"
#include "SampleResources.h"
#include "TempFolders.h"
#include "base_nodes/CCNode.h"
#include "math/kmGL.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "UI/SceneManager.h"
#include "UI/UIServices.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace sampletest {

// Running a scene needs the process's application object; the suite's tests share one.
class SampleTestApplication : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

inline void ensureSampleApplication()
{
    static SampleTestApplication* application = new SampleTestApplication();  // kept to the end
    (void)application;
}

constexpr int kPlatformIPhone = 4;

class SampleSetTest : public testsupport::DrawTest {
protected:
    static void SetUpTestSuite()
    {
        s_folders = new testsupport::TempFolders();
        s_failures = sampleresources::writeSampleResources(s_folders->resources());
    }
    static void TearDownTestSuite()
    {
        delete s_folders;
        s_folders = nullptr;
    }

    void SetUp() override
    {
        DrawTest::SetUp();
        ASSERT_TRUE(s_failures.empty()) << s_failures.front();
        resetSingletons();
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
    }

    void TearDown() override
    {
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        DrawTest::TearDown();
    }

    static void resetSingletons() { testsupport::resetGameWorld(); }

    // Draws the node on its own over a cleared window.
    void draw(cc::CCNode* root)
    {
        clear();
        cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
        cc::kmGLLoadIdentity();
        root->visit();
    }

    // Counts the points of a grid over the screen that are not clear after drawing the node.
    int drawnPixels(cc::CCNode* node)
    {
        draw(node);
        int drawn = 0;
        for (int y = 40; y < 960; y += 40)
            for (int x = 20; x < 640; x += 40)
                drawn += testsupport::readPixel(x, y).a != 0;
        return drawn;
    }

    static inline testsupport::TempFolders* s_folders = nullptr;
    static inline std::vector<std::string> s_failures;
};

// The kit's shared classes installed and its main scene running, as after start-up.
class SampleSceneTest : public SampleSetTest {
protected:
    void SetUp() override
    {
        ensureSampleApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        scene = SceneManager::sharedManager()->getMainScene();
        director->runWithScene(scene);
        director->drawScene();
    }

    void TearDown() override
    {
        director->end();
        director->mainLoop();
        director = cc::CCDirector::sharedDirector();
        SampleSetTest::TearDown();
    }

    // The scheduler driven in frames of 1/60 s.
    void tick(float seconds)
    {
        for (; seconds > 1e-6f; seconds -= 1.0f / 60)
            director->getScheduler()->update(1.0f / 60);
    }

    void drawScene() { draw(scene); }

    cc::CCScene* scene = nullptr;
};

} // namespace sampletest
