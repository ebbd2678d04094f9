/*
 * Builds one player row from its layout and relays its four buttons to a responder. control
 * registers the small-card loader and reads the layout; onNodeLoaded then hides the stamina,
 * invitation and received parts and sets a fresh avatar card as the avatar button's image. The
 * owner fills the row with updateFriendInfo, then shows the parts its list needs through the
 * visibility setters. Each button tap goes to the responder set with setResponder, or nowhere when
 * none is set.
 */
#include "Screens/Social/FriendInfoCell.h"

#include <cstring>
#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_FriendInfoCell.ccbi";

// Tolerates null, so a layout missing one of the parts only leaves that part out.
void show(CCNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}
} // namespace

FriendInfoCell* FriendInfoCell::create() { return createNode<FriendInfoCell>(); }

// CardSmallControl's loader is registered first because onNodeLoaded builds an avatar card through
// CardSmallControl::control.
FriendInfoCell* FriendInfoCell::control()
{
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<FriendInfoCell, FriendInfoCellLoader>(kLayout, "player row");
}

// Names not listed here, or another target, get no handler.
SEL_MenuHandler FriendInfoCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onGetPower:") == 0)
        return menu_selector(FriendInfoCell::onGetPower);
    if (std::strcmp(name, "onInvite:") == 0)
        return menu_selector(FriendInfoCell::onInvite);
    if (std::strcmp(name, "onSendPower:") == 0)
        return menu_selector(FriendInfoCell::onSendPower);
    if (std::strcmp(name, "onAvatar:") == 0)
        return menu_selector(FriendInfoCell::onAvatar);
    return nullptr;
}

SEL_CCControlHandler FriendInfoCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// Each name binds at most one member; unknown names are ignored and true is returned for every
// name.
bool FriendInfoCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_ZhandouliLabel", node, m_ZhandouliLabel) ||
            bindLayoutMember(name, "m_InviteMenu", node, m_InviteMenu) ||
            bindLayoutMember(name, "m_TiliMenu", node, m_TiliMenu) ||
            bindLayoutMember(name, "m_SpriteForReceivedIcon", node, m_SpriteForReceivedIcon) ||
            bindLayoutMember(name, "m_InviteButton", node, m_InviteButton) ||
            bindLayoutMember(name, "m_GetPowerMenuItem", node, m_GetPowerMenuItem) ||
            bindLayoutMember(name, "m_InviteMenuItem", node, m_InviteMenuItem) ||
            bindLayoutMember(name, "m_SendPowerMenuItem", node, m_SendPowerMenuItem) ||
            bindLayoutMember(name, "m_AvatarMenuItem", node, m_AvatarMenuItem);
    return true;
}

void FriendInfoCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Every optional part starts hidden; the owning table decides which of them to show.
    setTiliMenuVisible(false);
    setInviteVisible(false);
    setReceivedVisible(false);
    // The card becomes the avatar item's normal image only when both the card and the item exist.
    m_AvatarCard = CardSmallControl::control();
    if (m_AvatarCard && m_AvatarMenuItem)
        m_AvatarMenuItem->setNormalImage(m_AvatarCard);
}

// Each label is skipped when missing; battle power shows as its full integer, so 123456 reads
// 123456, and the level label is a fixed prefix followed by the number.
void FriendInfoCell::updateFriendInfo(const FriendInfoCellModel& row)
{
    if (m_NameLabel)
        m_NameLabel->setString(row.nickname.c_str());
    if (m_ZhandouliLabel)
        m_ZhandouliLabel->setString(std::to_string(row.force).c_str());
    CustomSprites::updateCharacterSmallCard(m_AvatarCard, row.characterModelId, row.level, false, false, false);
    if (m_LevelLabel)
        m_LevelLabel->setString(("等级:" + std::to_string(row.level)).c_str());
}

// The invitation menu and its button sprite always change together.
void FriendInfoCell::setInviteVisible(bool visible)
{
    show(m_InviteMenu, visible);
    show(m_InviteButton, visible);
}

void FriendInfoCell::setTiliMenuVisible(bool visible) { show(m_TiliMenu, visible); }
void FriendInfoCell::setGetPowerVisible(bool visible) { show(m_GetPowerMenuItem, visible); }
void FriendInfoCell::setSendPowerVisible(bool visible) { show(m_SendPowerMenuItem, visible); }
void FriendInfoCell::setReceivedVisible(bool visible) { show(m_SpriteForReceivedIcon, visible); }

// Each tap handler only passes the cell on; the owner works out the row from the cell's index.
void FriendInfoCell::onGetPower(CCObject*)
{
    if (m_Responder)
        m_Responder->onFriendInfoCellGetPower(this);
}

void FriendInfoCell::onInvite(CCObject*)
{
    if (m_Responder)
        m_Responder->onFriendInfoCellInvite(this);
}

void FriendInfoCell::onSendPower(CCObject*)
{
    if (m_Responder)
        m_Responder->onFriendInfoCellSendPower(this);
}

void FriendInfoCell::onAvatar(CCObject*)
{
    if (m_Responder)
        m_Responder->onFriendInfoCellAvatar(this);
}
