#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/FlowScreens.h"
#include "Flow/GuideFocusObject.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class EquipReward;
class NPCReward;
class NPCSoulReward;
class Reward;

// The popup that announces one good the player won: a hero (its card), a hero's soul (the
// bare hero picture) or an equipment item (its card), with name and description. Its
// owner removes it when told of the close button.
class ItemRewardControl : public cc::CCNode,
                          public GuideFocusObject,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener {
public:
    // The kinds of good shown.
    enum { kKindHero = 1, kKindHeroSoul = 2, kKindEquip = 3 };
    // The width of a soul's hero picture, in points before the resolution scale.
    static constexpr float kSoulPictureWidth = 75.0f;

    static ItemRewardControl* create();
    static const char* className() { return "ItemRewardControl"; }
    // "QUV_UIControl_ItemReward.ccbi"; null, with a log line, when it cannot be read.
    static ItemRewardControl* control();

    // Not retained.
    void setResponder(ItemRewardResponder* responder) { m_Responder = responder; }
    // Fills the popup by the reward's type (1 hero, 2 soul, 3 equipment); any other type,
    // or a model without its table record, leaves the popup as loaded. Fill it once.
    void updateReward(Reward* reward);
    void updateNPCReward(NPCReward* reward);
    void updateNPCSoulReward(NPCSoulReward* reward);
    void updateEquipReward(EquipReward* reward);

    void onCloseButtonMenuItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    int getKind() const { return m_Kind; }
    int getModelID() const { return m_ModelID; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel.get(); }
    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel.get(); }
    cc::CCNode* getCharacterPlaceholder() const { return m_CharacterPlaceholder.get(); }
    cc::CCLabelTTF* getCongratulationNameLabel() const { return m_CongratulationNameLabel.get(); }
    cc::CCLabelTTF* getCongratulationDescriptionLabel() const { return m_CongratulationDescriptionLabel.get(); }
    cc::CCLabelTTF* getEquipCongratulationLabel() const { return m_EquipCongratulationLabel.get(); }
    cc::CCMenuItemImage* getCloseButtonMenuItem() const { return m_CloseButtonMenuItem.get(); }

private:
    // The hero lines shown for a hero, the one equipment line for the others.
    void showHeroCongratulation(bool hero);
    void setTexts(const char* name, const char* description);

    ItemRewardResponder* m_Responder = nullptr;
    Reward* m_Reward = nullptr;  // not owned; the owner deletes it once the popup is filled
    cc::CCRefPtr<cc::CCLabelTTF> m_NameLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_DescriptionLabel;
    cc::CCRefPtr<cc::CCNode> m_CharacterPlaceholder;
    cc::CCRefPtr<cc::CCLabelTTF> m_CongratulationNameLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_CongratulationDescriptionLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_EquipCongratulationLabel;
    cc::CCRefPtr<cc::CCMenuItemImage> m_CloseButtonMenuItem;
    int m_Kind = kKindHero;
    int m_ModelID = 0;
};

typedef ScreenLoader<ItemRewardControl, cc::extension::CCNodeLoader> ItemRewardControlLoader;
