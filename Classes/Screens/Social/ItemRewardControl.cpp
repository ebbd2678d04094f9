/*
 * Fills the item reward popup from a Reward. updateReward picks the hero, hero-soul or equip
 * filler by the reward's kind, and each filler records the kind and model id, looks the model up
 * in the shared tables, puts a card or a bare picture into the placeholder, and sets the name and
 * description. Each filler also decides whether the two hero congratulation labels or the single
 * equip one shows. The layout members are bound by name, the close button gets a custom face with
 * a tinted pressed copy, and closing only tells the responder.
 */
#include "Screens/Social/ItemRewardControl.h"

#include <string>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "UI/CardSmallControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kItemRewardLayout = "QUV_UIControl_ItemReward.ccbi";
// The grey blended into the close button's face to make its pressed image.
const ccColor3B kPressedTint = {166, 166, 166};

// The shared record tables that the fillers look models up in.
ObjParseEngine* tables() { return ResourceManage::sharedResourceMange()->getObjParseEngine(); }
} // namespace

ItemRewardControl* ItemRewardControl::create() { return createNode<ItemRewardControl>(); }

ItemRewardControl* ItemRewardControl::control()
{
    return readScreenLayout<ItemRewardControl, ItemRewardControlLoader>(kItemRewardLayout, "item reward popup");
}

void ItemRewardControl::updateReward(Reward* reward)
{
    // The reward is stored even when it is null or of a kind with no case here, and those cases
    // leave the popup as it was.
    m_Reward = reward;
    if (!reward)
        return;
    switch (reward->m_Kind) {
    case Reward::kKindHero:
        // dynamic_cast gives null when the object is not that subclass, and each filler returns at
        // once on null.
        updateNPCReward(dynamic_cast<NPCReward*>(reward));
        break;
    case Reward::kKindHeroSoul:
        updateNPCSoulReward(dynamic_cast<NPCSoulReward*>(reward));
        break;
    case Reward::kKindEquip:
        updateEquipReward(dynamic_cast<EquipReward*>(reward));
        break;
    default:
        break;
    }
}

void ItemRewardControl::updateNPCReward(NPCReward* reward)
{
    if (!reward)
        return;
    // The kind and id are set before the lookup, so they still hold when the record is missing and
    // nothing else changes.
    m_Kind = kKindHero;
    m_ModelID = int(reward->m_ModelID);
    const NpcBase* record = tables()->getNpcBaseByID(reward->m_ModelID);
    if (!record)
        return;
    CardSmallControl* card = CardSmallControl::control();
    CustomSprites::updateCharacterSmallCard(card, m_ModelID, 1, true, false, false);
    // The card goes into the placeholder only when both exist.
    if (card && m_CharacterPlaceholder)
        m_CharacterPlaceholder->addChild(card);
    setTexts(record->name, record->description);
    if (m_CongratulationNameLabel)
        m_CongratulationNameLabel->setString(record->name);
    // Heroes show the two hero congratulation labels and hide the equip one.
    showHeroCongratulation(true);
}

void ItemRewardControl::updateEquipReward(EquipReward* reward)
{
    if (!reward)
        return;
    m_Kind = kKindEquip;
    m_ModelID = int(reward->m_ModelID);
    const EquipBase* record = tables()->getEquipBaseByID(reward->m_ModelID);
    if (!record)
        return;
    CardSmallControl* card = CardSmallControl::control();
    CustomSprites::updateEquipSmallCard(card, m_ModelID, 1, true, false, false);
    if (card && m_CharacterPlaceholder)
        m_CharacterPlaceholder->addChild(card);
    setTexts(record->name, record->description);
    // Equipment shows the equip congratulation label without setting its text here.
    showHeroCongratulation(false);
}

void ItemRewardControl::updateNPCSoulReward(NPCSoulReward* reward)
{
    if (!reward)
        return;
    m_Kind = kKindHeroSoul;
    m_ModelID = int(reward->m_ModelID);
    const NpcBase* record = tables()->getNpcBaseByID(reward->m_ModelID);
    if (!record)
        return;
    // The bare hero picture, no card around it.
    CCSprite* picture = CCSprite::createWithSpriteFrame(CustomSprites::characterReadySpriteFrameByCharacterID(reward->m_ModelID));
    // The width check keeps the scale below from dividing by zero.
    if (picture && picture->getContentSize().width > 0 && m_CharacterPlaceholder) {
        // Scales the picture to a fixed width on screen: a target of 100 at scale 2 on a frame 400
        // wide gives 0.5.
        picture->setScale(kSoulPictureWidth * QuvUtils::getResolutionScale() / picture->getContentSize().width);
        m_CharacterPlaceholder->addChild(picture);
    }
    const std::string name = record->name;
    if (m_EquipCongratulationLabel)
        m_EquipCongratulationLabel->setString(("恭喜主公获得了" + name + "魂魄！").c_str());
    setTexts((name + "魂魄").c_str(), "使用武将魂魄可以将武将进阶到更高品质，从而使武将能力更上一层楼");
    showHeroCongratulation(false);
}

void ItemRewardControl::setTexts(const char* name, const char* description)
{
    // Either label may be missing from the layout, and a missing one is skipped.
    if (m_NameLabel)
        m_NameLabel->setString(name);
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString(description);
}

void ItemRewardControl::showHeroCongratulation(bool hero)
{
    if (m_CongratulationNameLabel)
        m_CongratulationNameLabel->setVisible(hero);
    if (m_CongratulationDescriptionLabel)
        m_CongratulationDescriptionLabel->setVisible(hero);
    if (m_EquipCongratulationLabel)
        m_EquipCongratulationLabel->setVisible(!hero);
}

void ItemRewardControl::onCloseButtonMenuItem(CCObject*)
{
    CCRefPtr<ItemRewardControl> hold(this);  // the owner removes the popup
    if (m_Responder)
        m_Responder->onItemRewardClose(this);
}

SEL_MenuHandler ItemRewardControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only the close selector aimed at this control resolves.
    if (target == this && std::strcmp(name, "onCloseButtonMenuItem:") == 0)
        return menu_selector(ItemRewardControl::onCloseButtonMenuItem);
    return nullptr;
}

SEL_CCControlHandler ItemRewardControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ItemRewardControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The chain stops at the first name that matches; unknown names bind nothing, and true is
        // returned either way.
        bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_DescriptionLabel", node, m_DescriptionLabel) ||
            bindLayoutMember(name, "m_CharacterPlaceholder", node, m_CharacterPlaceholder) ||
            bindLayoutMember(name, "m_CongratulationNameLabel", node, m_CongratulationNameLabel) ||
            bindLayoutMember(name, "m_CongratulationDescriptionLabel", node, m_CongratulationDescriptionLabel) ||
            bindLayoutMember(name, "m_EquipCongratulationLabel", node, m_EquipCongratulationLabel) ||
            bindLayoutMember(name, "m_CloseButtonMenuItem", node, m_CloseButtonMenuItem);
    }
    return true;
}

void ItemRewardControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Without the close item, or without a custom face for it, the button keeps the images from
    // the layout.
    if (!m_CloseButtonMenuItem)
        return;
    CCNode* face = CustomSprites::customNode(kCustomSpriteCloseButton);
    if (!face)
        return;
    m_CloseButtonMenuItem->setNormalImage(face);
    // The pressed image is a render of the face blended with the grey tint, and it is set only
    // when that render succeeds.
    if (CCNode* pressed = CustomSprites::renderTextureWithBlendColor(face, kPressedTint))
        m_CloseButtonMenuItem->setSelectedImage(pressed);
}
