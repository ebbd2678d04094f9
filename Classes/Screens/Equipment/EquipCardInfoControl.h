#pragma once

#include <memory>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

class EquipAttribute;
class EquipCardLargeControl;

// The modal popup of one item in full: its large card, name, level, value, description and
// the heroes it is exclusive to. For an item a hero wears, its operation buttons replace the
// item on that hero (through the replace list and the server) or strengthen it.
class EquipCardInfoControl : public cc::CCNode,
                             public cc::extension::CCBSelectorResolver,
                             public cc::extension::CCBMemberVariableAssigner,
                             public cc::extension::CCNodeLoaderListener,
                             public EquipReplaceTableControlResponder,
                             public NetworkTaskResponder,
                             public GameAchievementObserver {
public:
    static EquipCardInfoControl* create();
    static const char* className() { return "EquipCardInfoControl"; }
    // A new popup from "QUV_UIControl_EquipCardInfo.ccbi"; null, with a log line, when it
    // cannot be read.
    static EquipCardInfoControl* control();

    // A new popup showing the item without operations, over list menus; null when the
    // layout cannot be read. The preview form takes an item of no account and owns it.
    static EquipCardInfoControl* presentViewOnly(EquipAttribute* item);
    static EquipCardInfoControl* presentViewOnlyPreview(std::unique_ptr<EquipAttribute> item);

    ~EquipCardInfoControl() override;

    // Added to the main scene, then filled.
    void presentEquip(EquipAttribute* item);
    // The same for an item of no account (a piece's preview), which the popup then owns.
    void presentPreviewEquip(std::unique_ptr<EquipAttribute> item);
    void updateEquip(EquipAttribute* item);
    void setOperateMenuVisable(bool visible);
    void setMenuHandlerPriority(int priority);
    virtual void enableControl();
    virtual void disableControl();

    void onClose(cc::CCObject* sender);
    void onMenuItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;
    void onEquipReplaceTableClickReplaceEquip(EquipReplaceTableControl* table, EquipAttribute* chosen) override;

    EquipAttribute* getEquipment() const { return m_Equipment; }
    cc::CCMenu* getOperateMenu() const { return m_OperateMenu; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }
    cc::CCMenu* getCloseMenu() const { return m_CloseMenu; }
    EquipCardLargeControl* getCardAvatar() const { return m_CardAvatar; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getEffectTypeLabel() const { return m_EffectTypeLabel; }
    cc::CCLabelTTF* getValueLabel() const { return m_ValueLabel; }
    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel; }
    cc::CCLabelTTF* getZhuanshuHeroNameLabel() const { return m_ZhuanshuHeroNameLabel; }
    cc::CCLabelTTF* getZhuanshuHeroTextLabel() const { return m_ZhuanshuHeroTextLabel; }
    cc::CCNode* getZhuanshuHeroNode() const { return m_ZhuanshuHeroNode; }
    cc::CCMenuItemImage* getTihuanMenuItem() const { return m_TihuanMenuItem; }
    cc::CCMenuItemImage* getQianghuaMenuItem() const { return m_QianghuaMenuItem; }
    const std::vector<cc::CCLabelTTF*>& getHeroLabels() const { return m_HeroLabels; }

private:
    void fillExclusiveHeroes(const EquipAttribute* item);
    // Closes the popup when its item is still not in the account.
    void closeIfItemGone(float);

    LayoutMembers m_Members;
    EquipAttribute* m_Equipment = nullptr;
    // Items and heroes kept by uid as well: a refresh of the account replaces them all.
    uint64_t m_EquipUid = 0;
    // The item chosen in the replace list and its hero, while the request runs.
    uint64_t m_PendingReplacementUid = 0;
    uint64_t m_PendingHeroUid = 0;
    std::unique_ptr<EquipAttribute> m_PreviewEquipment;
    // Not retained: children of the popup's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_OperateMenu = nullptr;
    cc::CCMenu* m_CloseMenu = nullptr;
    EquipCardLargeControl* m_CardAvatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_EffectTypeLabel = nullptr;
    cc::CCLabelTTF* m_ValueLabel = nullptr;
    cc::CCLabelTTF* m_DescriptionLabel = nullptr;
    cc::CCLabelTTF* m_ZhuanshuHeroNameLabel = nullptr;
    cc::CCLabelTTF* m_ZhuanshuHeroTextLabel = nullptr;
    cc::CCNode* m_ZhuanshuHeroNode = nullptr;
    cc::CCMenuItemImage* m_TihuanMenuItem = nullptr;
    cc::CCMenuItemImage* m_QianghuaMenuItem = nullptr;
    std::vector<cc::CCLabelTTF*> m_HeroLabels;
    float m_HeroNodeLaidOutY = 0;
};

typedef ScreenLoader<EquipCardInfoControl, cc::extension::CCNodeLoader> EquipCardInfoControlLoader;
