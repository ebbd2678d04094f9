/*
 * Renders one collection-book group as a table row loaded from a CCB layout. The loader binds the
 * labels, menus and stamp by name, and onNodeLoaded dresses the activate button and sets the
 * menus' touch priority. updateCell then fills everything from a JXLGroup the cell does not own.
 * Taps on the activate button and on the cards go to the responder along with the cell, and onCard
 * turns the tapped item's tag into a member index. Cells are reused, so updateCell hides every
 * card slot before filling the ones the group needs.
 */
#include "Screens/Hero/JXLGroupCell.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/JXLGroup.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_JXLGroupCell.ccbi";
// Tint for the disabled copy of the activate button's face.
const ccColor3B kGreyed = {166, 166, 166};

// Bonus kind shown before the amount in the row's effect label; any other type gives an empty
// prefix, so the label reads just "+5".
const char* effectName(int type)
{
    switch (type) {
    case JXLGroup::kEffectDefence: return "防御";
    case JXLGroup::kEffectAttack: return "攻击";
    case JXLGroup::kEffectLife: return "生命";
    default: return "";
    }
}
} // namespace

JXLGroupCell* JXLGroupCell::create() { return createNode<JXLGroupCell>(); }

JXLGroupCell* JXLGroupCell::control() { return readScreenLayout<JXLGroupCell, JXLGroupCellLoader>(kLayout, "group row"); }

SEL_MenuHandler JXLGroupCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only callbacks aimed at this cell resolve; any other target or name gets no handler.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onActivate:") == 0)
        return menu_selector(JXLGroupCell::onActivate);
    if (std::strcmp(name, "onCard:") == 0)
        return menu_selector(JXLGroupCell::onCard);
    return nullptr;
}

SEL_CCControlHandler JXLGroupCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JXLGroupCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The first name that matches binds its node and ends the chain; the result is ignored and
    // true is returned in every case.
    if (target == this)
        bindLayoutMember(name, "m_GroupTitleLabel", node, m_GroupTitleLabel) ||
            bindLayoutMember(name, "m_GroupMemberLabel", node, m_GroupMemberLabel) ||
            bindLayoutMember(name, "m_EffectLabel", node, m_EffectLabel) ||
            bindLayoutMember(name, "m_ActivateMenuItem", node, m_ActivateMenuItem) ||
            bindLayoutMember(name, "m_CardMenu", node, m_CardMenu) ||
            bindLayoutMember(name, "m_ActivatedSprite", node, m_ActivatedSprite);
    return true;
}

void JXLGroupCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_ActivateMenuItem) {
        // Two separate nodes are made because a node can have only one parent; the second is
        // greyed and shown while the item is disabled.
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonJiHuo))
            m_ActivateMenuItem->setNormalImage(face);
        if (CCNode* greyed = CustomSprites::customNode(kCustomSpriteButtonJiHuo)) {
            if (CCNodeRGBA* tinted = dynamic_cast<CCNodeRGBA*>(greyed))
                QuvUtils::setColor(tinted, kGreyed);
            m_ActivateMenuItem->setDisabledImage(greyed);
        }
        // The priority goes on the menu that holds the item, since the menu is what takes the
        // touches.
        if (CCMenu* menu = dynamic_cast<CCMenu*>(m_ActivateMenuItem->getParent()))
            menu->setTouchPriority(kMenuPriority);
    }
    if (m_CardMenu)
        m_CardMenu->setTouchPriority(kMenuPriority);
}

void JXLGroupCell::updateCell(JXLGroup* group)
{
    m_Group = group;
    if (!group)
        return;
    if (m_GroupTitleLabel)
        m_GroupTitleLabel->setString(group->m_Name.c_str());
    // Hide every card slot first, because a reused cell may still show cards from a larger group.
    if (m_CardMenu) {
        CCArray* items = m_CardMenu->getChildren();
        for (unsigned int i = 0; items && i < items->count(); ++i)
            if (CCNode* item = dynamic_cast<CCNode*>(items->objectAtIndex(i)))
                item->setVisible(false);
    }
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    std::string members = "(";
    for (size_t i = 0; i < group->m_Members.size(); ++i) {
        const JXLMember& member = group->m_Members[i];
        if (i > 0)
            members += ",";
        members += resources->getNPCName(member.modelId);
        // Slots are found by a tag equal to the member index. A group with more members than
        // tagged slots still lists every name but shows only the cards that have a slot.
        CCMenuItemImage* item =
            m_CardMenu ? dynamic_cast<CCMenuItemImage*>(m_CardMenu->getChildByTag(static_cast<int>(i))) : nullptr;
        if (!item)
            continue;
        item->setVisible(true);
        CCNode* face = nullptr;
        // A card back appears only for a model never held while the group is inactive. Models held
        // before, and every member of an active group, show their card.
        if (member.state == JXLMember::kNeverHeld && !group->m_Activated) {
            if (CCSpriteFrame* back = CustomSprites::smallCardBackFrame())
                face = CCSprite::createWithSpriteFrame(back);
        } else if (CardSmallControl* card = CardSmallControl::control()) {
            card->updateCard(resources->getDefaultNPCQuality(member.modelId),
                             CustomSprites::characterReadySpriteFrameByCharacterID(member.modelId), 0, "", false, false,
                             false);
            face = card;
        }
        // When no face could be made, the item keeps whatever image it had.
        if (face)
            item->setNormalImage(face);
    }
    members += ")";
    if (m_GroupMemberLabel) {
        m_GroupMemberLabel->setString(members.c_str());
        // The member list starts 2 points, scaled by resolution, after the title's right edge. For
        // example, a title at x=10 with width 80 at scale 2 puts the list at x=94.
        const float titleEnd = m_GroupTitleLabel ? m_GroupTitleLabel->getPositionX() +
                                                       m_GroupTitleLabel->getContentSize().width
                                                 : 0.0f;
        m_GroupMemberLabel->setPositionX(titleEnd + 2 * QuvUtils::getResolutionScale());
    }
    if (m_EffectLabel)
        m_EffectLabel->setString((std::string(effectName(group->m_EffectType)) + "+" + std::to_string(group->m_Value)).c_str());
    if (m_ActivateMenuItem) {
        // An active group hides the button and shows the stamp; an inactive group's button is
        // enabled only in the ready state.
        m_ActivateMenuItem->setVisible(!group->m_Activated);
        m_ActivateMenuItem->setEnabled(group->m_State == JXLGroup::kReady);
    }
    if (m_ActivatedSprite)
        m_ActivatedSprite->setVisible(group->m_Activated);
}

void JXLGroupCell::onActivate(CCObject*)
{
    // The reference keeps the cell alive through the responder call, even if that call drops the
    // table's hold on it.
    CCRefPtr<JXLGroupCell> hold(this);
    if (m_Responder)
        m_Responder->onJXLGroupCellClickActivate(this);
}

void JXLGroupCell::onCard(CCObject* sender)
{
    CCNode* item = dynamic_cast<CCNode*>(sender);
    if (!item || !m_Group || !m_Responder)
        return;
    // The tag is the member index that updateCell looks slots up by; tags out of range are
    // ignored.
    const int index = item->getTag();
    if (index < 0 || static_cast<size_t>(index) >= m_Group->m_Members.size())
        return;
    CCRefPtr<JXLGroupCell> hold(this);
    m_Responder->onJXLGroupCellClickCard(this, m_Group->m_Members[static_cast<size_t>(index)].modelId);
}
