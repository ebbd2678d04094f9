/*
 * Fills one message row from a Message. sub_type 3 shows the arena node with a win or loss
 * sentence. sub_type 2 shows the friend node with the sender's card, level, name and event text,
 * and any other sub_type changes nothing. Which buttons show depends on the friend event type, and
 * each button only forwards the cell to the responder when one is set. control registers the card
 * loader before reading, so the layout's avatar can be built.
 */
#include "Screens/Social/MessageCell.h"

#include <cstring>
#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/APIDataRecords.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_MessageCell.ccbi";

// Friend event types 2 to 5 have texts; any other type gives an empty string, which leaves the
// label blank.
const char* friendEventText(int event)
{
    switch (event) {
    case 2: return "与您义结金兰，从此患难与共！";
    case 3: return "拒绝了您的好友请求！";
    case 4: return "与您解除了好友关系！";
    case 5: return "向您发出了好友邀请！";
    default: return "";
    }
}

// Keeps the layout's face when either the item or the custom node is missing.
void setFace(CCMenuItemImage* item, CustomSpriteControlType type)
{
    if (item)
        if (CCNode* face = CustomSprites::customNode(type))
            item->setNormalImage(face);
}

void show(CCNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

} // namespace

MessageCell* MessageCell::create() { return createNode<MessageCell>(); }

MessageCell* MessageCell::control()
{
    // Registered before the layout is read, because the row contains a CardSmallControl avatar.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<MessageCell, MessageCellLoader>(kLayout, "message row");
}

SEL_MenuHandler MessageCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onAccept:") == 0)
        return menu_selector(MessageCell::onAccept);
    if (std::strcmp(name, "onDecline:") == 0)
        return menu_selector(MessageCell::onDecline);
    if (std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(MessageCell::onConfirm);
    return nullptr;
}

SEL_CCControlHandler MessageCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool MessageCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void MessageCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_FriendMessageNode = m_Members.take<CCNode>("m_FriendMessageNode");
    m_JWCMessageNode = m_Members.take<CCNode>("m_JWCMessageNode");
    m_AcceptMenuItem = m_Members.take<CCMenuItemImage>("m_AcceptMenuItem");
    m_DeclineMenuItem = m_Members.take<CCMenuItemImage>("m_DeclineMenuItem");
    m_ConfirmMenuItem = m_Members.take<CCMenuItemImage>("m_ConfirmMenuItem");
    m_FriendNameLabel = m_Members.take<CCLabelTTF>("m_FriendNameLabel");
    m_FriendLevelLabel = m_Members.take<CCLabelTTF>("m_FriendLevelLabel");
    m_FriendMessageLabel = m_Members.take<CCLabelTTF>("m_FriendMessageLabel");
    m_JWCMessageLabel = m_Members.take<CCLabelTTF>("m_JWCMessageLabel");
    // Any member can be null here, so the face setters and updateMessage check each before use.
    m_FriendAvatar = m_Members.take<CardSmallControl>("m_FriendAvatar");
    setFace(m_AcceptMenuItem, kCustomSpriteButtonJieShou);
    setFace(m_DeclineMenuItem, kCustomSpriteButtonJuJue);
    setFace(m_ConfirmMenuItem, kCustomSpriteButtonConfirm);
}

void MessageCell::updateMessage(const Message& message)
{
    // A win names the challenger; a loss also gives the new rank, for example 12.
    if (message.sub_type == 3) {
        show(m_FriendMessageNode, false);
        show(m_JWCMessageNode, true);
        const ChallengeMessageData& data = message.challengeData;
        const std::string text = data.win ? "您武力高超、霸气侧漏，在校武场中成功抵御了" + data.nickname + "的挑战！"
                                          : "您在校武场中被" + data.nickname + "击败，排名降至" +
                                                std::to_string(data.rank);
        if (m_JWCMessageLabel)
            m_JWCMessageLabel->setString(text.c_str());
        return;
    }
    // Any other sub_type returns here, so the row keeps whatever it showed before.
    if (message.sub_type != 2)
        return;
    show(m_FriendMessageNode, true);
    show(m_JWCMessageNode, false);
    const FriendMessageData& data = message.friendData;
    // The avatar shows the sender's character model at its level.
    CustomSprites::updateCharacterSmallCard(m_FriendAvatar, data.character_model_id, data.character_level, false,
                                            false, false);
    if (m_FriendLevelLabel)
        m_FriendLevelLabel->setString(("等级: " + std::to_string(data.character_level)).c_str());
    if (m_FriendNameLabel)
        m_FriendNameLabel->setString(data.nickname.c_str());
    if (m_FriendMessageLabel) {
        m_FriendMessageLabel->setString(friendEventText(data.type));
        if (m_FriendNameLabel)
            m_FriendMessageLabel->setPositionX(m_FriendNameLabel->getPositionX() +
                                               m_FriendNameLabel->getContentSize().width);
    }
    // Only an invitation (type 5) shows accept and decline; every other event shows confirm alone.
    const bool invitation = data.type == 5;
    show(m_AcceptMenuItem, invitation);
    show(m_DeclineMenuItem, invitation);
    show(m_ConfirmMenuItem, !invitation);
}

void MessageCell::onAccept(CCObject*)
{
    // Without a responder, the buttons do nothing.
    if (m_Responder)
        m_Responder->onMessageCellAccept(this);
}

void MessageCell::onDecline(CCObject*)
{
    if (m_Responder)
        m_Responder->onMessageCellDecline(this);
}

void MessageCell::onConfirm(CCObject*)
{
    if (m_Responder)
        m_Responder->onMessageCellConfirm(this);
}
