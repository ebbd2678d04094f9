/*
 * Fills the large hero card from the base record of a hero model. onAssignCCBMemberVariable binds
 * the layout's parts. onNodeLoaded then builds the star row in its placeholder, hides the name
 * plate and the colour, and clears the name. updateNPC sets every part from the record, and
 * updateCard does the same by the hero's id. Parts missing from the layout are skipped.
 */
#include "UI/CardLargeControl.h"

#include "actions/CCActionInterval.h"
#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "UI/CardPicture.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

namespace {
const char* const kCardLargeLayout = "QUV_UIControl_CardLarge.ccbi";
}

CardLargeControl* CardLargeControl::create() { return createNode<CardLargeControl>(); }

CardLargeControl* CardLargeControl::control()
{
    return readScreenLayout<CardLargeControl, CardLargeControlLoader>(kCardLargeLayout, "large card");
}

void CardLargeControl::updateNPC(unsigned int modelId)
{
    const NpcBase* record = ResourceManage::sharedResourceMange()->getNPCBaseDataForModel(modelId);
    if (!record)
        CCLog("CardLargeControl: no hero base record of model %u; the card shows none", modelId);
    // Without a record the quality falls to 0, so the frame of quality 0 is shown and
    // showColour(0) hides the colour, because only qualities 3 and 4 have an animation.
    const int quality = record ? record->defaultQuality : 0;
    if (m_CardFrame)
        m_CardFrame->setDisplayFrame(CustomSprites::largeCardFrame(quality));
    // A null frame clears the picture, so the previous hero's picture does not stay.
    showCardPicture(m_Avatar, record ? CustomSprites::characterReadySpriteFrameByCharacterID(modelId) : nullptr);
    if (m_ProfessionSprite) {
        CCSpriteFrame* icon = record ? CustomSprites::heroProfessionIcon(record->profession) : nullptr;
        if (icon)
            m_ProfessionSprite->setDisplayFrame(icon);
        // The sprite is hidden when there is no icon; its old frame stays but is not seen.
        m_ProfessionSprite->setVisible(icon != nullptr);
    }
    if (m_StarControl)
        m_StarControl->showQualityStar(quality, false);
    if (m_NameLabel)
        m_NameLabel->setString(record ? record->name : "");
    showColour(quality);
}

void CardLargeControl::updateCard(CharacterAttribute* hero)
{
    // A null hero leaves the card as it was. The hero's m_ID is used as the model id.
    if (hero)
        updateNPC(hero->m_ID);
}

void CardLargeControl::setNameVisible(bool visible)
{
    if (m_NameNode)
        m_NameNode->setVisible(visible);
}

void CardLargeControl::showColour(int quality)
{
    if (!m_ColorSprite)
        return;
    CCAnimation* colour = CustomActions::animationForCardColor(quality);
    m_ColorSprite->setVisible(colour != nullptr);
    // Stopping first keeps repeated updates from stacking loops. Quality 4 loops the purple
    // animation, 3 the blue one, and any other quality stays hidden.
    m_ColorSprite->stopAllActions();
    if (colour)
        m_ColorSprite->runAction(CCRepeatForever::create(CCAnimate::create(colour)));
}

SEL_MenuHandler CardLargeControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler CardLargeControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool CardLargeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The || chain stops at the first binding that reports a match, so each node is bound to
        // at most one member.
        bindLayoutMember(name, "m_CardFrame", node, m_CardFrame) || bindLayoutMember(name, "m_Avatar", node, m_Avatar) ||
            bindLayoutMember(name, "m_ProfessionSprite", node, m_ProfessionSprite) ||
            bindLayoutMember(name, "m_StarPlaceholder", node, m_StarPlaceholder) ||
            bindLayoutMember(name, "m_NameNode", node, m_NameNode) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_ColorSprite", node, m_ColorSprite);
    }
    // Every name is reported as handled, bound or not.
    return true;
}

void CardLargeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_StarPlaceholder) {
        // When the star row cannot be read, m_StarControl stays null and updateNPC shows no stars.
        m_StarControl = SunMoonStarControl::control();
        if (m_StarControl)
            m_StarPlaceholder->addChild(m_StarControl);
    } else {
        CCLogRefusal(kCardLargeLayout, "has no m_StarPlaceholder; the card shows no stars");
    }
    // The name plate stays hidden until a caller shows it with setNameVisible(true).
    setNameVisible(false);
    if (m_NameLabel)
        m_NameLabel->setString("");
    if (m_ColorSprite)
        m_ColorSprite->setVisible(false);
}
