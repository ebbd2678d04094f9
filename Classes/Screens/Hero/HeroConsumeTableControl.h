#pragma once

#include <vector>

#include "CCBReader/CCLayerLoader.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroConsumeCell.h"
#include "Screens/Hero/HeroPickTable.h"
#include "UI/ScreenLoader.h"

class CharacterAttribute;
class HeroConsumeTableControl;

// Told which hero the player chose as material.
class HeroConsumeTableControlResponder {
public:
    virtual ~HeroConsumeTableControlResponder() {}
    virtual void onHeroConsumeTableClickConsumeHero(HeroConsumeTableControl* table, CharacterAttribute* hero) = 0;
};

// The modal list of heroes that may fill a material slot of the upgrade screen; every
// touch is taken, and one outside the list closes it. A change of the account's heroes
// closes it too: its rows point at heroes a reload of the player's data frees, and who
// may be fed is decided again by the next slot tap.
class HeroConsumeTableControl : public HeroPickTable<HeroConsumeTableControl, HeroConsumeCell>,
                                public HeroConsumeCellResponder,
                                public GameAchievementObserver {
public:
    static constexpr const char* kLayout = "QUV_UIControl_HeroConsumeTable.ccbi";
    static constexpr float kCellWidth = 295;
    static constexpr int kListPriority = -131;

    static HeroConsumeTableControl* create();
    static const char* className() { return "HeroConsumeTableControl"; }
    // "QUV_UIControl_HeroConsumeTable.ccbi"; null, with a log line, when it cannot be read.
    static HeroConsumeTableControl* control();

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    void setResponder(HeroConsumeTableControlResponder* responder) { m_Responder = responder; }
    // Adds the table over the running scene with the candidates, in their order.
    void show(const std::vector<CharacterAttribute*>& heroes);

    void onHeroConsumeCellClickConsume(HeroConsumeCell* cell) override;
    void gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type) override;

private:
    HeroConsumeTableControlResponder* m_Responder = nullptr;
};

typedef ScreenLoader<HeroConsumeTableControl, cc::extension::CCLayerLoader> HeroConsumeTableControlLoader;
