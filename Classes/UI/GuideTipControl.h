#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCLayerColor;
class CCMenuItemImage;
class CCSprite;
}

class GuideTipControl;

// Told when the player presses the tip's button; it removes the tip.
class GuideTipControlResponder {
public:
    virtual ~GuideTipControlResponder() {}
    virtual void onGuideTipControlConfirm(GuideTipControl* tip) = 0;
};

// A box of tutorial text over a dimmed screen, with a button marked by a click-me
// picture; it swallows every other touch.
class GuideTipControl : public cc::CCLayer,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener {
public:
    static GuideTipControl* create();
    static const char* className() { return "GuideTipControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static GuideTipControl* control();
    // Over the running scene with the text; everything fades in over 1 s.
    void show(const char* text);

    // Not owned; set after control(). The tip never removes itself: the responder does.
    void setResponder(GuideTipControlResponder* responder) { m_Responder = responder; }
    GuideTipControlResponder* getResponder() const { return m_Responder; }

    ~GuideTipControl() override;
    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void onMenuItem(cc::CCObject* sender);

    cc::CCLabelTTF* getGuideLabel() const { return m_GuideLabel; }
    cc::CCMenuItemImage* getClickMenuItem() const { return m_ClickMenuItem; }
    cc::CCLayerColor* getBackgroundLayer() const { return m_BackgroundLayer; }
    cc::CCSprite* getClickMeSprite() const { return m_ClickMeSprite; }

private:
    GuideTipControlResponder* m_Responder = nullptr;
    cc::CCLabelTTF* m_GuideLabel = nullptr;
    cc::CCMenuItemImage* m_ClickMenuItem = nullptr;
    cc::CCLayerColor* m_BackgroundLayer = nullptr;
    cc::CCSprite* m_ClickMeSprite = nullptr;
};

typedef ScreenLoader<GuideTipControl, cc::extension::CCLayerLoader> GuideTipControlLoader;
