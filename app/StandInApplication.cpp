#include "StandInApplication.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <ctime>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"

using namespace cc;

namespace {

// The program's one application object, made before main runs.
StandInApplication s_application;

// Fills the design area with one colour; the bars around it stay black.
class StandInScene : public CCScene {
public:
    static StandInScene* create()
    {
        StandInScene* scene = new StandInScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    void draw() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        CCEGLView* view = director->getOpenGLView();
        if (!view)
            return;
        const CCSize size = director->getWinSize();
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(0, 0, size.width, size.height);
        glClearColor(0.11f, 0.15f, 0.22f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);
    }
};

} // namespace

bool StandInApplication::applicationDidFinishLaunching()
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(640, 960, kResolutionShowAll);
    director->setAnimationInterval(1.0 / 60);
    director->setProjection(kCCDirectorProjection2D);

    StandInScene* scene = StandInScene::create();
    if (!scene)
        return false;
    director->runWithScene(scene);
    return true;
}

void StandInApplication::applicationDidEnterBackground() { CCDirector::sharedDirector()->stopAnimation(); }

void StandInApplication::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }
