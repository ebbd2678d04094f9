/*
 * Builds one row of the reinforcement list. The row's layout is read with the small card class
 * registered, its members are bound by name, and the help button's face is swapped for a custom
 * sprite. updateInfo fills the name, friend mark, level, lent hero and card from the player's best
 * hero. A press of the help button passes the cell to the responder.
 */
#include "Screens/Social/FriendHelpCell.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "Data/HumanPlayer.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CardSmallControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_FriendHelpCell.ccbi";
}

FriendHelpCell* FriendHelpCell::create() { return createNode<FriendHelpCell>(); }

FriendHelpCell* FriendHelpCell::control()
{
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<FriendHelpCell, FriendHelpCellLoader>(kLayout, "reinforcement row");
}

SEL_MenuHandler FriendHelpCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onSelectHelp:" on this cell resolves; every other name gets null.
    return target == this && std::strcmp(name, "onSelectHelp:") == 0 ? menu_selector(FriendHelpCell::onSelectHelp)
                                                                      : nullptr;
}

SEL_CCControlHandler FriendHelpCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool FriendHelpCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_HelpHeroLabel", node, m_HelpHeroLabel) ||
            bindLayoutMember(name, "m_HelpMenuItem", node, m_HelpMenuItem) ||
            bindLayoutMember(name, "m_FriendIcon", node, m_FriendIcon) ||
            bindLayoutMember(name, "m_AvatarCard", node, m_AvatarCard);
    // True for every name, so the reader treats each assignment as handled even when nothing is
    // bound.
    return true;
}

void FriendHelpCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_HelpMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForZhuzhan())
            m_HelpMenuItem->setNormalImage(face);
}

// Null when no help item was bound.
CCNode* FriendHelpCell::getHelpButtonNode() const { return m_HelpMenuItem ? m_HelpMenuItem->getNormalImage() : nullptr; }

void FriendHelpCell::updateInfo(HumanPlayer* player)
{
    m_Player = player;
    // A null player is still stored, but the labels keep whatever they showed before.
    if (!player)
        return;
    if (m_NameLabel)
        m_NameLabel->setString(player->m_Name.c_str());
    if (m_FriendIcon)
        m_FriendIcon->setVisible(player->m_IsFriend);
    CharacterAttribute* hero = player->m_BestHero;
    // Without a best hero, only the name and friend mark change; the level, hero label and card
    // keep their earlier content.
    if (!hero)
        return;
    CCSpriteFrame* avatar = CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID);
    if (m_AvatarCard) {
        // The card is hidden when no avatar frame exists for the hero's id, and it is updated only
        // when one does.
        m_AvatarCard->setVisible(avatar != nullptr);
        if (avatar)
            m_AvatarCard->updateCard(hero->getCurrentQuality(), avatar, int(hero->m_Level), "", false, false, false);
    }
    if (m_LevelLabel)
        m_LevelLabel->setString(("等级: " + std::to_string(hero->m_Level)).c_str());
    if (m_HelpHeroLabel)
        m_HelpHeroLabel->setString(("助战武将: " + hero->m_Name).c_str());
}

void FriendHelpCell::onSelectHelp(CCObject*)
{
    if (m_Responder)
        m_Responder->onFriendHelpCellSelectHelp(this);
}
