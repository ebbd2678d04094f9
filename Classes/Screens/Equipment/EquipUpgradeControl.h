#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class EquipAttribute;
class EquipCardLargeControl;
namespace screenreplies {
struct StrengtheningReply;
}

// The modal popup that strengthens one owned item for copper: its level and value now,
// the server's preview of the next step with its price, and the strengthen button. The
// server decides every step; the popup writes the result into the account and plays the
// level-up effect. It keeps only the item's uid; a reload of the player record refills it
// from the item of that uid, or closes it when the item is gone.
class EquipUpgradeControl : public cc::CCLayer,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public NetworkTaskResponder,
                            public GameAchievementObserver {
public:
    // Children of each value group, by tag.
    enum { kTagLevel = 1, kTagValue = 2, kTagKind = 100, kTagKindIcon = 101 };

    static EquipUpgradeControl* create();
    static const char* className() { return "EquipUpgradeControl"; }
    // A new popup from "QUV_UIControl_EquipUpgrade.ccbi"; null, with a log line, when it
    // cannot be read.
    static EquipUpgradeControl* control();

    ~EquipUpgradeControl() override;

    // Added to the main scene, then filled.
    void presentEquip(EquipAttribute* item);
    // Fills the labels and asks the server for the next step's preview.
    void updateEquip(EquipAttribute* item);

    void onQiangHua(cc::CCObject* sender);
    void onClose(cc::CCObject* sender);
    void playQianghuaEffect();
    void qianghuaEffectComplete();

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;

    uint64_t getEquipUid() const { return m_EquipUid; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getValueLabel() const { return m_ValueLabel; }
    cc::CCLabelTTF* getTongqianOwnedLabel() const { return m_TongqianOwnedLabel; }
    cc::CCLabelTTF* getTongqianWillCostLabel() const { return m_TongqianWillCostLabel; }
    cc::CCNode* getValueInfoCurrent() const { return m_ValueInfoCurrent; }
    cc::CCNode* getValueInfoPreview() const { return m_ValueInfoPreview; }
    cc::CCMenuItemImage* getQianghuaMenuItem() const { return m_QianghuaMenuItem; }
    cc::CCSprite* getLevelUpEffectSprite() const { return m_LevelUpEffectSprite; }
    EquipCardLargeControl* getCardAvatar() const { return m_CardAvatar; }

private:
    // The labels of the item, without asking for a preview.
    void fill(EquipAttribute* item);
    void requestPreview();
    // False, showing nothing, for a reply that cannot be read.
    bool showPreview(const NetworkTaskResult* result);
    // A strengthening read whole into the account; false, changing nothing, when its item is gone.
    bool applyStrengthening(const screenreplies::StrengtheningReply& strengthened);

    uint64_t m_EquipUid = 0;
    // The level and value shown, whose next step the preview is of.
    unsigned int m_ShownLevel = 0, m_ShownValue = 0;
    // Not retained: children of the popup's own tree.
    cc::CCMenu* m_Menu = nullptr;
    cc::CCSprite* m_LevelUpEffectSprite = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_ValueLabel = nullptr;
    cc::CCLabelTTF* m_TongqianOwnedLabel = nullptr;
    cc::CCLabelTTF* m_TongqianWillCostLabel = nullptr;
    cc::CCNode* m_ValueInfoCurrent = nullptr;
    cc::CCNode* m_ValueInfoPreview = nullptr;
    cc::CCMenuItemImage* m_QianghuaMenuItem = nullptr;
    EquipCardLargeControl* m_CardAvatar = nullptr;
    bool m_TouchRegistered = false;
};

typedef ScreenLoader<EquipUpgradeControl, cc::extension::CCLayerLoader> EquipUpgradeControlLoader;
