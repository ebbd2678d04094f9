/*
 * Builds a scene sized to the window at creation, placed by its lower-left corner and anchored at
 * its centre; create pairs construction with init and autorelease.
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include "CCDirector.h"

namespace cc {

CCScene::CCScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene() {}

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // A failed init leaves the scene in no autorelease pool, so it is deleted here.
    delete scene;
    return NULL;
}

bool CCScene::init()
{
    CCDirector* director = CCDirector::sharedDirector();
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    return true;
}

} // namespace cc
