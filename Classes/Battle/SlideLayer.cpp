/*
 * Turns touch drags into swipes, each reported once to a responder, and switches touch handling
 * off and on when the battle scene posts its pause and resume notifications.
 */
#include "Battle/SlideLayer.h"

#include "cocoa/CCSet.h"
#include "Helper/QuvUtils.h"
#include "support/CCNotificationCenter.h"
#include "support/CCPointExtension.h"
#include "touch_dispatcher/CCTouch.h"

using namespace cc;

SlideLayer* SlideLayer::create()
{
    SlideLayer* layer = new SlideLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Unregisters the layer so the notification center never calls it after it is destroyed.
SlideLayer::~SlideLayer() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

bool SlideLayer::init()
{
    if (!CCLayer::init())
        return false;
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(SlideLayer::respondToGameScenePaused), "quvevent_game_scene_paused",
                        nullptr);
    center->addObserver(this, callfuncO_selector(SlideLayer::respondToGameSceneResumed), "quvevent_game_scene_resumed",
                        nullptr);
    return true;
}

void SlideLayer::onEnter() { CCLayer::onEnter(); }

void SlideLayer::respondToGameScenePaused(CCObject*) { setTouchEnabled(false); }

void SlideLayer::respondToGameSceneResumed(CCObject*) { setTouchEnabled(true); }

void SlideLayer::ccTouchesBegan(CCSet* touches, CCEvent*)
{
    // In a multi-touch set, any one touch stands for the whole gesture.
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    if (!touch)
        return;
    m_Tracking = true;
    m_Start = touch->getLocation();
}

void SlideLayer::ccTouchesMoved(CCSet* touches, CCEvent*)
{
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    if (!m_Tracking || !touch)
        return;
    const CCPoint at = touch->getLocation();
    // The start point is kept while the drag is below the threshold, so the distance keeps growing
    // from where the touch began.
    if (ccpDistance(m_Start, at) < QuvUtils::getLowPassDistanceForSlide())
        return;
    const CCPoint move = at - m_Start;
    // For example, from (100,100) to (130,100) with a threshold under 30, the move (30,0) is
    // reported; tracking stops until the next touch begins.
    m_Start = at;
    m_Tracking = false;
    // The responder is optional; with none set the swipe is dropped.
    if (m_Responder)
        m_Responder->onSlideLayerEvent(this, move);
}

// Ending or cancelling the touch stops tracking.
void SlideLayer::ccTouchesEnded(CCSet*, CCEvent*) { m_Tracking = false; }

void SlideLayer::ccTouchesCancelled(CCSet*, CCEvent*) { m_Tracking = false; }
