#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "ccTypes.h"
#include "Flow/GuideFocusObject.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

namespace Json {
class Value;
}
namespace screenreplies {
struct UpgradeReply;
}

class CardLargeControl;
class CharacterAttribute;

// Levels a hero up by feeding it other heroes: material slots filled one by one from a
// table or all at once by the server's one-key choice, the server's preview of the result
// on the numbers panel, and the upgrade with its animation. The server decides costs and
// results; the screen checks only the copper and which heroes may be fed.
class HeroUpgradeControl : public cc::CCLayer,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public NetworkTaskResponder,
                           public HeroConsumeTableControlResponder,
                           public HeroBasicInfoPanelResponder,
                           public GuideFocusObject,
                           public GameAchievementObserver {
public:
    // Tutorial locations of the one-key and upgrade buttons.
    enum { kGuideFilter = 18, kGuideUpgrade = 19 };

    static HeroUpgradeControl* create();
    static const char* className() { return "HeroUpgradeControl"; }
    // "QUV_UIControl_HeroUpgrade.ccbi"; null, with a log line, when it cannot be read.
    static HeroUpgradeControl* control();
    ~HeroUpgradeControl() override;

    // Adds the screen to the main scene and shows the hero.
    void presentHero(CharacterAttribute* hero);
    void updateHero(CharacterAttribute* hero);

    void onCardMenuItem(cc::CCObject* sender);
    void onFilter(cc::CCObject* sender);
    void onUpgrade(cc::CCObject* sender);
    void onClose(cc::CCObject* sender);

    void onHeroConsumeTableClickConsumeHero(HeroConsumeTableControl* table, CharacterAttribute* hero) override;
    void updateValueComplete() override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    // Heroes added, deleted or all replaced (a reload of the player's data, which tells of
    // each hero it adds): the next frame, once the account is whole again, the hero and
    // the materials are found again by uid (showAccountHeroes); the screen closes when
    // its hero is gone.
    void gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type) override;
    void showAccountHeroes(float);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void upgradeAnimationComplete();

    CharacterAttribute* getHero() const;
    // The material hero of each slot, null for an empty one.
    std::map<int, CharacterAttribute*> getSlots() const;
    std::vector<uint64_t> getMaterialUids() const;
    int getFillingSlot() const { return m_FillingSlot; }
    int getCost() const { return m_Cost; }
    bool isBusy() const { return m_Busy; }
    HeroBasicInfoPanel* getBasicInfoPanel() const { return m_BasicInfoPanel; }
    CardLargeControl* getCardAvatar() const { return m_CardAvatar; }
    cc::CCMenu* getMenu() const { return m_Menu; }
    cc::CCLabelTTF* getTongqianOwnedLabel() const { return m_TongqianOwnedLabel; }
    cc::CCLabelTTF* getTongqianWillCostLabel() const { return m_TongqianWillCostLabel; }
    cc::CCLabelTTF* getEXPWillGetLabel() const { return m_EXPWillGetLabel; }
    cc::CCLabelTTF* getEXPFullNeedLabel() const { return m_EXPFullNeedLabel; }
    cc::CCMenuItemImage* getFilterCardMenuItem() const { return m_FilterCardMenuItem; }
    cc::CCMenuItemImage* getUpgradeMenuItem() const { return m_UpgradeMenuItem; }

private:
    void refreshConsumeInfo();
    void reloadConsumeMenu();
    void emptySlots();
    void setButtonsBusy(bool busy);
    void fillOneKeyMaterials(const Json::Value& reply);
    void showPreview(const Json::Value& reply);
    // An upgrade read whole into the account, taking the materials the request named;
    // false, changing nothing, when the hero or a material is gone.
    bool applyUpgrade(const screenreplies::UpgradeReply& upgraded, const std::vector<uint64_t>& materials);
    void playUpgradeAniamtion(const std::vector<int>& filledSlots);

    // The hero is looked up by uid, so one gone from the account is never touched.
    uint64_t m_HeroUid = 0;
    // Not retained: children of the screen's own tree.
    HeroBasicInfoPanel* m_BasicInfoPanel = nullptr;
    CardLargeControl* m_CardAvatar = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCLabelTTF* m_TongqianOwnedLabel = nullptr;
    cc::CCLabelTTF* m_TongqianWillCostLabel = nullptr;
    cc::CCLabelTTF* m_EXPWillGetLabel = nullptr;
    cc::CCLabelTTF* m_EXPFullNeedLabel = nullptr;
    cc::CCMenuItemImage* m_FilterCardMenuItem = nullptr;
    cc::CCMenuItemImage* m_UpgradeMenuItem = nullptr;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_CloseMenu = nullptr;
    cc::CCMenu* m_OptMenu = nullptr;
    // The material of each slot by uid, 0 for an empty one: a reload of the player's data
    // replaces every hero, so a slot names its hero rather than points at it.
    std::map<int, uint64_t> m_Slots;
    // Set while the screen's own upgrade deletes its materials.
    bool m_ApplyingUpgrade = false;
    bool m_HeroesChanged = false;
    int m_FillingSlot = -1;
    int m_Cost = 0;
    bool m_Busy = false;
    cc::ccColor3B m_CostColour = {255, 255, 255};
};

typedef ScreenLoader<HeroUpgradeControl, cc::extension::CCLayerLoader> HeroUpgradeControlLoader;
