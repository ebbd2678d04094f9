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

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

namespace Json {
class Value;
}

namespace screenreplies {
struct EvolutionReply;
}
class CardLargeControl;
class CardSmallControl;
class CharacterAttribute;
class HeroBasicInfoPanel;

// Raises a hero's evolution step: the hero now and after, what the next step needs of
// pills, cards of the model and copper next to what the player holds (short amounts in
// red), and the evolution with its animation. The server decides needs and results.
class HeroEvolveControl : public cc::CCNode,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener,
                          public NetworkTaskResponder,
                          public GameAchievementObserver {
public:
    static HeroEvolveControl* create();
    static const char* className() { return "HeroEvolveControl"; }
    // "QUV_UIControl_HeroEvolve.ccbi"; null, with a log line, when it cannot be read.
    static HeroEvolveControl* control();
    ~HeroEvolveControl() override;

    // Adds the screen to the main scene and shows the hero.
    void presentHero(CharacterAttribute* hero);
    // Shows the hero and asks the server for its next step's preview.
    void updateHero(CharacterAttribute* hero);

    void onClose(cc::CCObject* sender);
    void onEvolve(cc::CCObject* sender);
    void animationComplete();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    // Heroes added, deleted or all replaced (a reload of the player's data, which tells of
    // each hero it adds): the next frame, once the account is whole again, the hero is
    // found again by uid and shown with a new preview (showAccountHero); the screen
    // closes when it is gone.
    void gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type) override;
    void showAccountHero(float);

    uint64_t getHeroUid() const { return m_HeroUid; }
    bool isBusy() const { return m_Busy; }
    CardLargeControl* getCardAvatarBeforeEvolve() const { return m_CardAvatarBeforeEvolve; }
    CardLargeControl* getCardAvatarAfterEvolve() const { return m_CardAvatarAfterEvolve; }
    HeroBasicInfoPanel* getBasicInfoPanelBeforeEvolve() const { return m_BasicInfoPanelBeforeEvolve; }
    HeroBasicInfoPanel* getBasicInfoPanelAfterEvolve() const { return m_BasicInfoPanelAfterEvolve; }
    cc::CCNode* getConsumeJJDNode() const { return m_ConsumeJJDNode; }
    cc::CCLabelTTF* getConsumeJJDHaveLabel() const { return m_ConsumeJJDHaveLabel; }
    cc::CCLabelTTF* getConsumeJJDNeedLabel() const { return m_ConsumeJJDNeedLabel; }
    cc::CCNode* getConsumeCardNode() const { return m_ConsumeCardNode; }
    CardSmallControl* getConsumeCard() const { return m_ConsumeCard; }
    cc::CCLabelTTF* getConsumeCardHaveLabel() const { return m_ConsumeCardHaveLabel; }
    cc::CCLabelTTF* getConsumeCardNeedLabel() const { return m_ConsumeCardNeedLabel; }
    cc::CCLabelTTF* getOwnedTongqianLabel() const { return m_OwnedTongqianLabel; }
    cc::CCLabelTTF* getCosumeTongqianLabel() const { return m_CosumeTongqianLabel; }
    cc::CCMenuItemImage* getEvolveMenuItem() const { return m_EvolveMenuItem; }
    cc::CCNode* getAnimationNode() const { return m_AnimationNode; }
    cc::CCSprite* getCardAnimationSprite() const { return m_CardAnimationSprite; }

private:
    // False, showing nothing, for a reply that cannot be read.
    bool showPreview(const Json::Value& reply);
    // An evolution read whole into the account; false, changing nothing, when the hero or
    // one it gave up is gone.
    bool applyEvolution(const screenreplies::EvolutionReply& evolved);
    void animationAfterEvolve();
    void setBusy(bool busy);

    uint64_t m_HeroUid = 0;
    unsigned int m_ModelId = 0;
    // Not retained: children of the screen's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    CardLargeControl* m_CardAvatarBeforeEvolve = nullptr;
    CardLargeControl* m_CardAvatarAfterEvolve = nullptr;
    HeroBasicInfoPanel* m_BasicInfoPanelBeforeEvolve = nullptr;
    HeroBasicInfoPanel* m_BasicInfoPanelAfterEvolve = nullptr;
    cc::CCNode* m_ConsumeJJDNode = nullptr;
    cc::CCLabelTTF* m_ConsumeJJDHaveLabel = nullptr;
    cc::CCLabelTTF* m_ConsumeJJDNeedLabel = nullptr;
    cc::CCNode* m_ConsumeCardNode = nullptr;
    CardSmallControl* m_ConsumeCard = nullptr;
    cc::CCLabelTTF* m_ConsumeCardHaveLabel = nullptr;
    cc::CCLabelTTF* m_ConsumeCardNeedLabel = nullptr;
    cc::CCLabelTTF* m_OwnedTongqianLabel = nullptr;
    cc::CCLabelTTF* m_CosumeTongqianLabel = nullptr;
    cc::CCMenuItemImage* m_EvolveMenuItem = nullptr;
    cc::CCNode* m_AnimationNode = nullptr;
    cc::CCSprite* m_CardAnimationSprite = nullptr;
    float m_ConsumeJJDNodeX = 0.0f;
    std::vector<cc::CCSprite*> m_AttributeAnimationSprites;
    bool m_Busy = false;
    // Set while the screen writes its own evolution, which it shows itself.
    bool m_ApplyingEvolution = false;
    bool m_HeroesChanged = false;
};

typedef ScreenLoader<HeroEvolveControl, cc::extension::CCNodeLoader> HeroEvolveControlLoader;
