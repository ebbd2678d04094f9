#pragma once

#include <vector>

#include "CCBReader/CCLayerLoader.h"
#include "Flow/GuideFocusObject.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroPickTable.h"
#include "Screens/Hero/HeroReplaceCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
}

class CharacterAttribute;
class HeroReplaceTableControl;

// Told which hero the player picked.
class HeroReplaceTableControlResponder {
public:
    virtual ~HeroReplaceTableControlResponder() {}
    virtual void onHeroReplaceTableClickReplaceHero(HeroReplaceTableControl* table, CharacterAttribute* hero) = 0;
};

// The modal list of heroes that may join the fight team: the best hero of each model
// that is neither fighting nor an experience hero, strongest first. A pick goes to the
// responder, which closes the table; a tap outside the list closes it. A reload of the
// player data, which replaces every hero object, lists the heroes again.
class HeroReplaceTableControl : public HeroPickTable<HeroReplaceTableControl, HeroReplaceCell>,
                                public HeroReplaceCellResponder,
                                public GuideFocusObject,
                                public GameAchievementObserver {
public:
    static constexpr const char* kLayout = "QUV_UIControl_HeroReplaceTable.ccbi";
    static constexpr float kCellWidth = 280;
    static constexpr int kListPriority = -129;

    // The tutorial points at the first row's pick button.
    enum { kGuideFirstHero = GuideModel::kLocationFirstHero };

    static HeroReplaceTableControl* create();
    static const char* className() { return "HeroReplaceTableControl"; }
    // "QUV_UIControl_HeroReplaceTable.ccbi"; null, with a log line, when it cannot be read.
    static HeroReplaceTableControl* control();

    ~HeroReplaceTableControl() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    // Take the touches of the list and its rows over a swallowing handler, or give them up.
    virtual void enableControl();
    virtual void disableControl();

    void setResponder(HeroReplaceTableControlResponder* responder) { m_Responder = responder; }
    // Null: a hero is added to the team; otherwise the fighting hero to be replaced.
    void setReplacedHero(CharacterAttribute* hero);
    // As the account holds it now; null when it is gone.
    CharacterAttribute* getReplacedHero() const;
    void addHeroes();
    unsigned int getNumOfHeroes() const { return unsigned(m_Heroes.size()); }
    // Adds the table over the running scene and fills the list.
    void show();

    void onBlankMenuItem(cc::CCObject* sender);
    void onHeroReplaceCellClickReplace(HeroReplaceCell* cell) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;

    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }
    cc::CCMenu* getPlaceholderMenu() const { return m_PlaceholderMenu; }

private:
    void forEachCell(void (HeroReplaceCell::*action)());

    HeroReplaceTableControlResponder* m_Responder = nullptr;
    // By uid: a reload of the player data replaces the hero object.
    unsigned long long m_ReplacedUid = 0;
    // Not retained: children of the table's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_PlaceholderMenu = nullptr;
};

typedef ScreenLoader<HeroReplaceTableControl, cc::extension::CCLayerLoader> HeroReplaceTableControlLoader;
