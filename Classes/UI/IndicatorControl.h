#pragma once

#include <map>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
}

class LoadingEffectControl;

// The busy indicator: one full-screen overlay with a text and turning circles that
// swallows every touch while requests are under way. It is counted: the overlay stays
// until every show has been matched by a hide.
//
// Counts are kept per owner, so a hide matches only a show of the same owner: an owner
// that hides without having shown (a reply to a request that showed nothing) leaves
// another owner's overlay in place. Callers that pass no owner share one count.
class IndicatorControl : public cc::CCLayer,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner {
public:
    static IndicatorControl* create();
    static const char* className() { return "IndicatorControl"; }

    // Shows the overlay (read and added to the running scene when none is shown), sets
    // its text and the circles' visibility and counts one show of the owner. Returns the
    // overlay, or null with a log line (nothing counted) when its layout cannot be read.
    static IndicatorControl* showIndicator(const char* text, bool showEffect, const void* owner = nullptr);
    // Takes one show of the owner away, if it has any; the overlay goes when no show is left.
    static void hideIndicator(const void* owner = nullptr);
    // Takes every show of the owner away (a screen going while its requests are out).
    static void hideAllIndicators(const void* owner);
    // Shows not yet hidden, all owners together.
    static int getIndicatorCount() { return m_IndicatorCount; }
    static IndicatorControl* getSharedIndicator() { return m_SharedIndicator; }

    // The overlay read from its layout, with the circles' loader registered first.
    static IndicatorControl* control();
    void show();

    ~IndicatorControl() override;
    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCLabelTTF* getIndicatorLabel() const { return m_IndicatorLabel; }
    LoadingEffectControl* getLoadingEffect() const { return m_LoadingEffect; }

private:
    static int m_IndicatorCount;
    static IndicatorControl* m_SharedIndicator;
    static std::map<const void*, int> s_ShowsByOwner;

    cc::CCLabelTTF* m_IndicatorLabel = nullptr;
    LoadingEffectControl* m_LoadingEffect = nullptr;
};

typedef ScreenLoader<IndicatorControl, cc::extension::CCLayerLoader> IndicatorControlLoader;
