#pragma once

#include <map>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/FlowScreens.h"
#include "Flow/GuideFocusObject.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroCardInfoDataProvider.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

class CharacterAttribute;

// The home panel: the fight team as a row of small cards in fight order with its combat
// power, and placeholders for heroes that could still join. A card dragged sideways onto
// another card swaps the two heroes and uploads the order; a tap opens the hero's card
// page, a tap on a placeholder the table of heroes to add.
class HeroTeamControl : public cc::CCLayer,
                        public GuideFocusObject,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener,
                        public GameAchievementObserver,
                        public HeroCardInfoDataProvider,
                        public TransitionDelegate,
                        public SwitchableControl {
public:
    // Tutorial locations: the first placeholder (slot 1 or 2) and the first hero card.
    enum {
        kGuideFirstPlaceholder = GuideModel::kLocationFirstPlaceholder,
        kGuideCard = 16,
        kGuideSecondPlaceholder = GuideModel::kLocationSecondPlaceholder
    };

    static HeroTeamControl* create();
    static const char* className() { return "HeroTeamControl"; }
    // "QUV_UIControl_HeroTeam.ccbi"; null, with a log line, when it cannot be read.
    static HeroTeamControl* control();

    ~HeroTeamControl() override;
    bool init() override;

    void enableControl() override;
    void disableControl() override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;
    CharacterAttribute* getLeftNeighbourhood(HeroCardInfoControl* page) override;
    CharacterAttribute* getRightNeighbourhood(HeroCardInfoControl* page) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    void onEnter() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent* event) override;

    void setResponder(HeroTeamControlResponder* responder) { m_Responder = responder; }
    // Rebuilds the row from the player's fight team.
    void updateControl();
    void respondToPlayerZhandouliUpdatedEvent(cc::CCObject* sender);
    // A slot showing a hero: its card page. An empty slot: the table of heroes to add.
    void onHeroItemCheck(cc::CCObject* item);
    void onHeroItemFight(cc::CCObject* item);
    // The hero picked in the table joins the team (or takes the replaced hero's place).
    void onHeroReplaceTableClickReplaceHero(CharacterAttribute* replaced, CharacterAttribute* hero);

    cc::CCMenu* getTeamMenu() const { return m_TeamMenu; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_TeamZhandouliLabel; }
    const std::vector<CharacterAttribute*>& getTeamHeroes() const { return m_TeamHeroes; }
    cc::CCMenuItemImage* getSelectedItem() const { return m_SelectedItem; }
    // The slot item carrying the tag, or null.
    cc::CCMenuItemImage* slotItem(int tag) const;
    cc::CCPoint slotPosition(int tag) const;

private:
    void enterAnimationComplete();
    // The item's move back to the place its tag holds.
    void slideToSlot(cc::CCMenuItemImage* item);
    // The first visible child (or any other than `except`) whose rectangle holds the point
    // of the team menu's space.
    cc::CCMenuItemImage* itemAt(const cc::CCPoint& point, cc::CCMenuItemImage* except, bool visibleOnly) const;
    // Ends a touch's press: the item back in its plane and unselected.
    void releaseSelected();

    HeroTeamControlResponder* m_Responder = nullptr;
    // Not retained: children of the panel's own tree.
    cc::CCMenu* m_TeamMenu = nullptr;
    cc::CCLabelTTF* m_TeamZhandouliLabel = nullptr;
    cc::CCMenuItemImage* m_SelectedItem = nullptr;
    bool m_Dragging = false;
    std::map<int, cc::CCPoint> m_SlotPositions;
    std::vector<CharacterAttribute*> m_TeamHeroes;
    cc::CCPoint m_EnterPosition;
};

typedef ScreenLoader<HeroTeamControl, cc::extension::CCLayerLoader> HeroTeamControlLoader;
