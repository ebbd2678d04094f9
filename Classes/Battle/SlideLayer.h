#pragma once

#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

class SlideLayer;

// Told of each swipe, with the swipe's vector.
class SlideLayerResponder {
public:
    virtual ~SlideLayerResponder() {}
    virtual void onSlideLayerEvent(SlideLayer* layer, const cc::CCPoint& move) = 0;
};

// A full-screen layer that turns touches into swipes: a touch that has moved far enough
// from where it started reports its vector once; a new swipe needs a new touch. It
// stops listening while the battle scene is paused.
class SlideLayer : public cc::CCLayer {
public:
    static SlideLayer* create();
    ~SlideLayer() override;

    bool init() override;
    void onEnter() override;

    void setResponder(SlideLayerResponder* responder) { m_Responder = responder; }
    void respondToGameScenePaused(cc::CCObject* = nullptr);
    void respondToGameSceneResumed(cc::CCObject* = nullptr);

    void ccTouchesBegan(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesMoved(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesEnded(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesCancelled(cc::CCSet* touches, cc::CCEvent* event) override;

private:
    SlideLayerResponder* m_Responder = nullptr;
    bool m_Tracking = false;
    cc::CCPoint m_Start;
};
