/*
 * One row of the hero replace table, read from its own layout. The layout reader binds the row's
 * nodes by name and resolves its two menu handlers. onNodeLoaded then replaces the pick button's
 * face and blanks the value labels, and updateHeroCell fills the row from a hero. A press on the
 * pick button goes to the responder, and a press on the card opens the hero's description
 * directly. Both presses are dropped when the finger dragged the list.
 */
#include "Screens/Hero/HeroReplaceCell.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Hero/HeroLabels.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/ListDrag.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_HeroReplaceCell.ccbi";
// Over the replace table's list (-129), so the description answers first.
const int kDescriptionPriority = -129;

} // namespace

HeroReplaceCell* HeroReplaceCell::create() { return createNode<HeroReplaceCell>(); }

HeroReplaceCell* HeroReplaceCell::control()
{
    // The row's small card is a CardSmallControl bound from the layout, so its loader is
    // registered before the layout is read.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<HeroReplaceCell, HeroReplaceCellLoader>(kLayout, "hero replace row");
}

SEL_MenuHandler HeroReplaceCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    // Names must match the layout's selector names exactly, trailing colon included; any other
    // name resolves to null.
    if (std::strcmp(name, "onReplace:") == 0)
        return menu_selector(HeroReplaceCell::onReplace);
    if (std::strcmp(name, "onCheckItem:") == 0)
        return menu_selector(HeroReplaceCell::onCheckItem);
    return nullptr;
}

SEL_CCControlHandler HeroReplaceCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroReplaceCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    // The bindings are tried in order and the first name that matches returns true; a name none of
    // them knows returns false.
    return bindLayoutMember(name, "m_ReplaceMenuItem", node, m_ReplaceMenuItem) ||
           bindLayoutMember(name, "m_Menu", node, m_Menu) ||
           bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar) ||
           bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
           bindLayoutMember(name, "m_HealthValueLabel", node, m_HealthValueLabel) ||
           bindLayoutMember(name, "m_AttackValueLabel", node, m_AttackValueLabel) ||
           bindLayoutMember(name, "m_DefenceValueLabel", node, m_DefenceValueLabel) ||
           bindLayoutMember(name, "m_TypeIcon", node, m_TypeIcon);
}

void HeroReplaceCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_ReplaceMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForShangzheng())
            m_ReplaceMenuItem->setNormalImage(face);
    // Blanked here so a row shows no values until updateHeroCell fills it.
    for (CCLabelTTF* label : {m_HealthValueLabel, m_AttackValueLabel, m_DefenceValueLabel})
        setLabelText(label, "");
}

void HeroReplaceCell::updateHeroCell(CharacterAttribute* hero)
{
    // Stored before the null check, so getHero and onCheckItem always see the last hero passed in.
    m_Hero = hero;
    if (!hero)
        return;
    showHeroRow(hero, m_NameLabel, m_HealthValueLabel, m_AttackValueLabel, m_DefenceValueLabel, m_CardAvatar);
    CCSpriteFrame* icon = CustomSprites::heroProfessionIconForTable(int(hero->m_Profession));
    if (m_TypeIcon) {
        // Rows are reused, so when a profession has no icon the sprite is hidden rather than left
        // on the previous hero's frame.
        if (icon)
            m_TypeIcon->setDisplayFrame(icon);
        m_TypeIcon->setVisible(icon != nullptr);
    }
}

CCNode* HeroReplaceCell::getShangzhenNode() const
{
    // Null when the layout gave no pick button.
    return m_ReplaceMenuItem ? m_ReplaceMenuItem->getNormalImage() : nullptr;
}

// The list hears a finger before the row's menu: one that dragged it presses nothing here.
void HeroReplaceCell::onReplace(CCObject*)
{
    if (m_Responder && !ListDrag::draggedAbove(this))
        m_Responder->onHeroReplaceCellClickReplace(this);
}

void HeroReplaceCell::onCheckItem(CCObject*)
{
    // Unlike onReplace, this needs no responder: the description opens straight over the table.
    if (!ListDrag::draggedAbove(this))
        HeroDescriptionControl::presentOverTable(m_Hero, kDescriptionPriority);
}

void HeroReplaceCell::enableControl()
{
    // Only the menu's touches are switched; the labels and card take no input of their own here.
    if (m_Menu)
        m_Menu->setTouchEnabled(true);
}

void HeroReplaceCell::disableControl()
{
    if (m_Menu)
        m_Menu->setTouchEnabled(false);
}
