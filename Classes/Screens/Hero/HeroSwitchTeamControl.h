#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Player/GameAchievement.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
}

class CharacterAttribute;
class HeroSwitchTeamControl;

// Told which hero of the strip is chosen.
class HeroSwitchTeamControlResponder {
public:
    virtual ~HeroSwitchTeamControlResponder() {}
    virtual void onHeroSwithTeamSelectHero(HeroSwitchTeamControl* strip, CharacterAttribute* hero) = 0;
};

// The fight team as a strip of small cards under the card page: a tap chooses the hero to
// show, and a change of the fight order shows whoever stands at the chosen place.
class HeroSwitchTeamControl : public cc::CCNode,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener,
                              public GameAchievementObserver {
public:
    static HeroSwitchTeamControl* create();
    static const char* className() { return "HeroSwitchTeamControl"; }

    ~HeroSwitchTeamControl() override;

    virtual void enableControl();
    virtual void disableControl();
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;

    void setResponder(HeroSwitchTeamControlResponder* responder) { m_Responder = responder; }
    void updateTeam();
    void onHeroItem(cc::CCObject* item);
    void switchHero(int index);
    // direction < 0: the hero before; otherwise the one after. Nothing at either end.
    void switchNeighborHero(int direction);
    // The chosen place becomes the hero's; unchanged when the hero does not fight.
    void updateSelectedHero(CharacterAttribute* hero);

    int getSelectedIndex() const { return m_SelectedIndex; }
    cc::CCMenu* getTeamMenu() const { return m_TeamMenu; }

private:
    HeroSwitchTeamControlResponder* m_Responder = nullptr;
    cc::CCMenu* m_TeamMenu = nullptr;  // not retained: a child
    int m_SelectedIndex = 0;
};

typedef ScreenLoader<HeroSwitchTeamControl, cc::extension::CCNodeLoader> HeroSwitchTeamControlLoader;
