#include "StandInApplication.h"

#include <cstdlib>
#include <ctime>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"

using namespace cc;

namespace {

// The program's one application object, made before main runs.
StandInApplication s_application;

// Fills the design area with one colour, drawn as a colour layer over the director's
// clear, so each frame clears once; the bars around it stay black.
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

    bool init() override
    {
        if (!CCScene::init())
            return false;
        CCLayerColor* background = CCLayerColor::create(ccc4(28, 38, 56, 255));
        if (!background)
            return false;
        addChild(background);
        return true;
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
