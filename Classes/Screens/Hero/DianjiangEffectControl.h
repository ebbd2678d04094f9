#pragma once

#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Screens/Hero/SummonLight.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCSprite;
}

class FlippableSmallCard;

// The heroes of a draw presented over the whole screen: a card back per hero on the
// layout's placeholders, turned face up one after another; a purple hero stops the run,
// is lifted to the centre with a spin and a burst, and goes back on a tap. A tap once
// every card is shown ends the effect and lets the summoning accept draws again.
class DianjiangEffectControl : public cc::CCNode,
                               public cc::extension::CCBSelectorResolver,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener {
public:
    // Tags in the card area of the burst over a lifted card.
    enum { kTagLight = 1, kTagParticles = 2 };

    static DianjiangEffectControl* create();
    static const char* className() { return "DianjiangEffectControl"; }
    // "QUV_UIControl_DianjiangEffect.ccbi"; null, with a log line, when it cannot be read.
    static DianjiangEffectControl* control();

    // Adds the effect to the main scene, lays out the cards and starts the flips. Heroes
    // past the last placeholder are not shown (a log line names how many).
    void showEffect(std::vector<int> modelIds);
    void onBlankMenuItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    bool isFinished() const { return m_Finished; }
    unsigned int getCurrentIndex() const { return m_Index; }
    const std::vector<FlippableSmallCard*>& getCards() const { return m_Cards; }
    const std::vector<cc::CCSprite*>& getPlaceholders() const { return m_Placeholders; }
    cc::CCSprite* getEffectContainer() const { return m_EffectContainer; }
    // The burst over the lifted card, null while none is shown.
    cc::CCNode* getLight() const { return m_Burst.light; }
    cc::CCNode* getParticles() const { return m_Burst.particles; }

private:
    void startNormalCardFlipAnimation(float = 0);
    void startSpecialCardFlipAnimation(float = 0);
    void completeSpecialCardFlipAnimation(float = 0);
    void returnSpecialCardFlipAnimation();
    void animationComplete(float = 0);
    cc::CCPoint containerCentre() const;

    LayoutMembers m_Members;
    // Not retained: children of the effect's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCSprite* m_EffectContainer = nullptr;
    bool m_Finished = false;
    std::vector<cc::CCSprite*> m_Placeholders;
    std::vector<FlippableSmallCard*> m_Cards;
    std::vector<int> m_ModelIds;
    unsigned int m_Index = 0;
    // Removed by these pointers rather than by their tags, which the placeholders' tags
    // share in the same card area.
    SummonLight::Burst m_Burst;
};

typedef ScreenLoader<DianjiangEffectControl, cc::extension::CCNodeLoader> DianjiangEffectControlLoader;
