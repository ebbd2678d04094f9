#pragma once

#include <cstdint>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "UI/ScreenLoader.h"

namespace Json {
class Value;
}

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class CardLargeControl;
class CharacterAttribute;
class HeroBasicInfoPanel;

// One hero in detail over the main scene: large card, numbers, both skills, the hero's
// text and its model's exclusive equipment; the dismantling starts here once the player's
// level opens it.
class HeroDescriptionControl : public cc::CCNode,
                               public cc::extension::CCBSelectorResolver,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener,
                               public NetworkTaskResponder,
                               public GameAchievementObserver {
public:
    static HeroDescriptionControl* create();
    static const char* className() { return "HeroDescriptionControl"; }
    // "QUV_UIControl_HeroDescription.ccbi"; null, with a log line, when it cannot be read.
    static HeroDescriptionControl* control();
    ~HeroDescriptionControl() override;

    // The hero's description over a modal table: no dismantle button, its menus answering
    // at the priority; null when the layout cannot be read.
    static HeroDescriptionControl* presentOverTable(CharacterAttribute* hero, int priority);

    // Adds the popup to the main scene and shows the hero.
    void presentHero(CharacterAttribute* hero);
    void updateHero(CharacterAttribute* hero);
    void setXiejiaVisible(bool visible);
    // The popup's three menus answer at this priority (above a modal table it opens over).
    void setMenuHandlerPriority(int priority);

    void onClose(cc::CCObject* sender);
    void onEquipMenuItem(cc::CCObject* sender);
    void onXiejia(cc::CCObject* sender);
    void respondToSuccessXiejiaEvent(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    // Heroes added, deleted or all replaced (a reload of the player's data): a hero the
    // account still holds is shown again as it now is. One no longer held (or a card
    // built from its model alone) stays as it was shown; the popup keeps no hero.
    void gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type) override;

    uint64_t getHeroUid() const { return m_HeroUid; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }
    cc::CCMenu* getXiejiaMenu() const { return m_XiejiaMenu; }
    cc::CCMenu* getCloseMenu() const { return m_CloseMenu; }
    CardLargeControl* getCardAvatar() const { return m_CardAvatar; }
    HeroBasicInfoPanel* getBasicInfoPanel() const { return m_BasicInfoPanel; }
    const std::vector<cc::CCLabelTTF*>& getExclusiveLabels() const { return m_ExclusiveLabels; }
    cc::CCLabelTTF* getNormalSkillDescriptionLabel() const { return m_NormalSkillDescriptionLabel; }
    cc::CCSprite* getSpecialSkillIcon() const { return m_SpecialSkillIcon; }
    cc::CCLabelTTF* getSpecialSkillNameLabel() const { return m_SpecialSkillNameLabel; }
    cc::CCLabelTTF* getSpecialSkillDescriptionLabel() const { return m_SpecialSkillDescriptionLabel; }
    cc::CCLabelTTF* getHeroDescriptionLabel() const { return m_HeroDescriptionLabel; }
    cc::CCMenuItemImage* getXiejiaMenuItem() const { return m_XiejiaMenuItem; }
    cc::CCMenuItemImage* getCloseMenuItem() const { return m_CloseMenuItem; }

private:
    void fillSkills(CharacterAttribute* hero);
    void fillExclusiveEquipment(CharacterAttribute* hero);
    void showXiejiaPreview(const Json::Value& reply);

    uint64_t m_HeroUid = 0;
    bool m_ObservesXiejia = false;
    // Not retained: children of the popup's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_XiejiaMenu = nullptr;
    cc::CCMenu* m_CloseMenu = nullptr;
    CardLargeControl* m_CardAvatar = nullptr;
    HeroBasicInfoPanel* m_BasicInfoPanel = nullptr;
    std::vector<cc::CCLabelTTF*> m_ExclusiveLabels;
    cc::CCLabelTTF* m_NormalSkillDescriptionLabel = nullptr;
    cc::CCSprite* m_SpecialSkillIcon = nullptr;
    cc::CCLabelTTF* m_SpecialSkillNameLabel = nullptr;
    cc::CCLabelTTF* m_SpecialSkillDescriptionLabel = nullptr;
    cc::CCLabelTTF* m_HeroDescriptionLabel = nullptr;
    cc::CCMenuItemImage* m_XiejiaMenuItem = nullptr;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
};

typedef ScreenLoader<HeroDescriptionControl, cc::extension::CCNodeLoader> HeroDescriptionControlLoader;
