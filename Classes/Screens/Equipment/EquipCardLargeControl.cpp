/*
 * Fills one large equipment card from an item. The layout reader hands named nodes to
 * onAssignCCBMemberVariable, which parks them in m_Members. onNodeLoaded then takes the frame,
 * picture and star placeholder out by name and puts a new star control under the placeholder.
 * After loading, updateEquip swaps the frame and the picture by the item's quality and id, then
 * redraws the stars.
 */
#include "Screens/Equipment/EquipCardLargeControl.h"

#include "Data/EquipAttribute.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

EquipCardLargeControl* EquipCardLargeControl::create() { return createNode<EquipCardLargeControl>(); }

bool EquipCardLargeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void EquipCardLargeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_CardFrame = m_Members.take<CCSprite>("m_CardFrame");
    m_Avatar = m_Members.take<CCSprite>("m_Avatar");
    m_StarPlaceholder = m_Members.take<CCNode>("m_StarPlaceholder");
    m_StarControl = SunMoonStarControl::control();
    if (m_StarPlaceholder && m_StarControl)
        m_StarPlaceholder->addChild(m_StarControl);
}

void EquipCardLargeControl::updateEquip(EquipAttribute* equip)
{
    if (!equip)
        return;
    // A quality without a frame keeps the frame the card shows.
    if (CCSpriteFrame* frame = CustomSprites::largeCardFrame(equip->m_Quality))
        if (m_CardFrame)
            m_CardFrame->setDisplayFrame(frame);
    // The picture is looked up only when the avatar sprite exists; an id without a picture leaves
    // the old one shown.
    if (m_Avatar)
        if (CCSpriteFrame* picture = CustomSprites::equipSpriteFrame(equip->m_ID))
            m_Avatar->setDisplayFrame(picture);
    if (m_StarControl)
        m_StarControl->showQualityStar(equip->m_Quality, false);
}
