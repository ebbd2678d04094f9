#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class CharacterAttribute;
class EquipAttribute;
class SliderControl;
class SunMoonStarControl;

// The body of the hero card page: one fight-team hero's name and evolution step, picture,
// stars, level, values, experience bar and the three equipment slots. A tap on the
// picture describes the hero; on a slot it shows the worn item or offers spare ones; the
// option buttons replace the hero in the team, upgrade or evolve it. Equipment changes and
// replacements go to the server from here and their replies into the player state.
class HeroCardReviewControl : public cc::CCNode,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener,
                              public NetworkTaskResponder,
                              public GameAchievementObserver,
                              public GuideFocusObject {
public:
    enum { kGuideUpgrade = 17 };

    static HeroCardReviewControl* create();
    static const char* className() { return "HeroCardReviewControl"; }

    ~HeroCardReviewControl() override;

    virtual void enableControl();
    virtual void disableControl();
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;

    void updateHeroCardReview(CharacterAttribute* hero);
    void respondToParentEnterAnimationComplete();
    // A swipe from start to end (both on the picture) is not a tap on the picture.
    void doNotRespond(const cc::CCPoint& start, const cc::CCPoint& end);

    void onAvatarMenuItem(cc::CCObject* item);
    void onEquipMenuItem(cc::CCObject* item);
    void onHeroMenuItem(cc::CCObject* item);
    // The hero picked to take this one's place in the team: the order goes to the server.
    void onHeroReplaceTableClickReplaceHero(CharacterAttribute* hero);
    // The item picked for its slot: the hero's whole equipment goes to the server.
    void onEquipReplaceTableClickReplaceEquip(EquipAttribute* item);

    CharacterAttribute* getHero() const { return m_Hero; }
    // The hero picked while the replacement is out, as the account holds it now; else null.
    CharacterAttribute* getPendingHero() const;
    cc::CCNode* member(const char* name) const;
    cc::CCLabelTTF* label(const char* name) const;
    cc::CCMenuItemImage* item(const char* name) const;
    SliderControl* getExpSlider() const { return m_ExpSlider; }
    SunMoonStarControl* getStarControl() const { return m_StarControl; }
    bool isIgnoringNextAvatarTap() const { return m_IgnoreNextAvatarTap; }

private:
    void respondToReplaceHero(NetworkTaskResult* result);
    void respondToEquip(NetworkTask* task, NetworkTaskResult* result);

    std::map<std::string, cc::CCNode*> m_Members;
    // The hero shown, found again by its uid whenever the account changes: a reload of the
    // player data replaces every hero object. Null while the account has no hero of the uid.
    CharacterAttribute* m_Hero = nullptr;
    unsigned long long m_HeroUid = 0;
    // While the replacement is out (else 0): the uid of the hero picked and of the replaced one.
    unsigned long long m_PendingUid = 0;
    unsigned long long m_ReplacedUid = 0;
    // Not retained: children of the panel's own tree.
    cc::CCSprite* m_LightSprite = nullptr;
    cc::CCMenuItemImage* m_Avatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCNode* m_QualityStarPlaceholder = nullptr;
    cc::CCNode* m_ExpSliderPlaceholder = nullptr;
    cc::CCMenuItemImage* m_WeaponMenuItem = nullptr;
    cc::CCMenuItemImage* m_ArmorMenuItem = nullptr;
    cc::CCMenuItemImage* m_DecorationMenuItem = nullptr;
    cc::CCMenuItemImage* m_HuanjiangMenuItem = nullptr;
    cc::CCMenuItemImage* m_ShengjiMenuItem = nullptr;
    cc::CCMenuItemImage* m_JinjieMenuItem = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_EXPLabel = nullptr;
    cc::CCLabelTTF* m_HPLabel = nullptr;
    cc::CCLabelTTF* m_AttackLabel = nullptr;
    cc::CCLabelTTF* m_DefenceLabel = nullptr;
    SliderControl* m_ExpSlider = nullptr;
    SunMoonStarControl* m_StarControl = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCMenu* m_OptMenu = nullptr;
    bool m_IgnoreNextAvatarTap = false;
};

typedef ScreenLoader<HeroCardReviewControl, cc::extension::CCNodeLoader> HeroCardReviewControlLoader;
