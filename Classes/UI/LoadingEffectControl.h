#pragma once

#include <map>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"

// The busy indicator's ring of circles: its container's children, tagged 0 to n-1,
// each jump to the place of the next lower tag every 0.1 s, so the ring turns.
class LoadingEffectControl : public cc::CCNode,
                             public cc::extension::CCBSelectorResolver,
                             public cc::extension::CCBMemberVariableAssigner,
                             public cc::extension::CCNodeLoaderListener {
public:
    static LoadingEffectControl* create();
    static const char* className() { return "LoadingEffectControl"; }

    // (Re)starts the turning; a circle whose tag or target place is missing stays put.
    void starLoadingAnimation();

    ~LoadingEffectControl() override;
    void onEnter() override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCNode* getCirclesContainer() const { return m_CirclesContainer; }

private:
    // Stops the turning of every circle.
    void stopCircles();

    cc::CCNode* m_CirclesContainer = nullptr;
    // Where the layout put the circle of each tag.
    std::map<int, cc::CCPoint> m_CirclePositions;
};

typedef ScreenLoader<LoadingEffectControl, cc::extension::CCNodeLoader> LoadingEffectControlLoader;
