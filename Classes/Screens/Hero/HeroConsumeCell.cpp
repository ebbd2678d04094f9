/*
 * Builds one row of the material table from its layout and fills it from a hero. control() reads
 * the layout, and the reader then calls the selector and member hooks, which tie the buttons and
 * labels to fields, and onNodeLoaded, which restyles the select button, sets the row's two menus
 * to the row's priority and blanks the value labels. updateHeroCell remembers the hero and fills
 * the row. The select button reports the row to the responder, and a tap on the card opens that
 * same hero's description at the row's priority.
 */
#include "Screens/Hero/HeroConsumeCell.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroLabels.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_HeroConsumeCell.ccbi";
}

HeroConsumeCell* HeroConsumeCell::create() { return createNode<HeroConsumeCell>(); }

HeroConsumeCell* HeroConsumeCell::control()
{
    // The layout holds the small card bound to m_CardAvatar, so its loader is registered before
    // the read.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<HeroConsumeCell, HeroConsumeCellLoader>(kLayout, "material row");
}

SEL_MenuHandler HeroConsumeCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Handlers are resolved only for this cell; any other target or an unknown name gets null, so
    // that button has no handler.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onConsume:") == 0)
        return menu_selector(HeroConsumeCell::onConsume);
    if (std::strcmp(name, "onCheckItem:") == 0)
        return menu_selector(HeroConsumeCell::onCheckItem);
    return nullptr;
}

SEL_CCControlHandler HeroConsumeCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroConsumeCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    // Each name is tried in turn, and the first one that matches ends the search; names of other
    // targets are refused.
    return bindLayoutMember(name, "m_ConsumeMenuItem", node, m_ConsumeMenuItem) ||
           bindLayoutMember(name, "m_Menu", node, m_Menu) ||
           bindLayoutMember(name, "m_AvatarMenu", node, m_AvatarMenu) ||
           bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar) ||
           bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
           bindLayoutMember(name, "m_HealthValueLabel", node, m_HealthValueLabel) ||
           bindLayoutMember(name, "m_AttackValueLabel", node, m_AttackValueLabel) ||
           bindLayoutMember(name, "m_DefenceValueLabel", node, m_DefenceValueLabel);
}

void HeroConsumeCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The face from the layout is kept when no custom sprite is found.
    if (m_ConsumeMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonXuanZe))
            m_ConsumeMenuItem->setNormalImage(face);
    for (CCMenu* menu : {m_Menu, m_AvatarMenu})
        if (menu)
            menu->setTouchPriority(m_MenuPriority);
    // Blanked so the layout's sample values never show before updateHeroCell fills them.
    for (CCLabelTTF* label : {m_HealthValueLabel, m_AttackValueLabel, m_DefenceValueLabel})
        setLabelText(label, "");
}

void HeroConsumeCell::updateHeroCell(CharacterAttribute* hero)
{
    m_Hero = hero;
    // A null hero clears m_Hero but leaves the labels with what they showed before, and a later
    // card tap then opens nothing.
    if (!hero)
        return;
    showHeroRow(hero, m_NameLabel, m_HealthValueLabel, m_AttackValueLabel, m_DefenceValueLabel, m_CardAvatar);
}

void HeroConsumeCell::onConsume(CCObject*)
{
    // With no responder set, the press does nothing.
    if (m_Responder)
        m_Responder->onHeroConsumeCellClickConsume(this);
}

void HeroConsumeCell::onCheckItem(CCObject*)
{
    // The description's menus take the cell's priority, so they get touches ahead of the table
    // below; a null hero opens nothing.
    HeroDescriptionControl::presentOverTable(m_Hero, m_MenuPriority);
}
