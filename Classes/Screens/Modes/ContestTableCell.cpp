/*
 * Fills and drives one row of the arena ranking table. The row's layout is read from a layout
 * file, and its named children are bound to members. onNodeLoaded then swaps in the avatar card
 * and the custom button faces. After that, updateCell can be called any number of times to repaint
 * the same row for a different entry and row kind. The challenge and team buttons report to the
 * responder the table set, while the exchange button opens its popup itself.
 */
#include "Screens/Modes/ContestTableCell.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/JWCPlayer.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/JJDExchangeControl.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CardSmallControl.h"
#include "Screens/NodeText.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_ContestTableCell.ccbi";
} // namespace

ContestTableCell* ContestTableCell::create() { return createNode<ContestTableCell>(); }

ContestTableCell* ContestTableCell::control()
{
    return readScreenLayout<ContestTableCell, ContestTableCellLoader>(kLayout, "arena row");
}

// Selectors are resolved only for this cell as target. Both "onCheckTeam:" and "onAvatar:" map to
// onCheckTeam, so tapping the avatar does the same as the team button. Unknown names give null.
SEL_MenuHandler ContestTableCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onCheckTeam:") == 0 || std::strcmp(name, "onAvatar:") == 0)
        return menu_selector(ContestTableCell::onCheckTeam);
    if (std::strcmp(name, "onChallenge:") == 0)
        return menu_selector(ContestTableCell::onChallenge);
    if (std::strcmp(name, "onExchange:") == 0)
        return menu_selector(ContestTableCell::onExchange);
    return nullptr;
}

SEL_CCControlHandler ContestTableCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// The || chain stops at the first member whose name matches. It returns true for every call,
// whether or not a name matched and whatever the target.
bool ContestTableCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_ZhandouliNode", node, m_ZhandouliNode) ||
            bindLayoutMember(name, "m_ZhandouliLabel", node, m_ZhandouliLabel) ||
            bindLayoutMember(name, "m_RankContainer", node, m_RankContainer) ||
            bindLayoutMember(name, "m_RankIcon", node, m_RankIcon) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_CharacterNode", node, m_CharacterNode) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_ScoreLabel", node, m_ScoreLabel) ||
            bindLayoutMember(name, "m_ScoreHintLabel", node, m_ScoreHintLabel) ||
            bindLayoutMember(name, "m_JifenSalaryLabel", node, m_JifenSalaryLabel) ||
            bindLayoutMember(name, "m_ExchangeMenuItem", node, m_ExchangeMenuItem) ||
            bindLayoutMember(name, "m_ChallengeMenuItem", node, m_ChallengeMenuItem) ||
            bindLayoutMember(name, "m_AvatarMenuItem", node, m_AvatarMenuItem) ||
            bindLayoutMember(name, "m_CellBackground", node, m_CellBackground);
    return true;
}

// If either the avatar item or the card is null, the item keeps its layout image and no card is
// shown. The same goes for each button whose custom face comes back null. The pay label starts
// empty until updateCell writes it.
void ContestTableCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_AvatarCard = CardSmallControl::control();
    if (m_AvatarMenuItem && m_AvatarCard)
        m_AvatarMenuItem->setNormalImage(m_AvatarCard);
    if (m_ExchangeMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonDuihuan))
            m_ExchangeMenuItem->setNormalImage(face);
    if (m_ChallengeMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForTiaozhan())
            m_ChallengeMenuItem->setNormalImage(face);
    setLabelText(m_JifenSalaryLabel, "");
}

// Only the challenge and self kinds are tested, so kCellPlain and any other value show neither the
// challenge button nor the self-only parts. For example, kCellChallenge shows the challenge button
// and combat power, and hides score, hint and exchange.
void ContestTableCell::updateCell(const JWCPlayer& entry, CellType type)
{
    setNodeShown(m_ChallengeMenuItem, type == kCellChallenge);
    setNodeShown(m_ScoreLabel, type == kCellSelf);
    setNodeShown(m_ExchangeMenuItem, type == kCellSelf);
    setNodeShown(m_ScoreHintLabel, type == kCellSelf);
    setNodeShown(m_ZhandouliNode, type != kCellSelf);
    if (type == kCellSelf)
        setLabelText(m_ScoreHintLabel, "持此排名每10分钟可获得" + std::to_string(entry.m_Point) + "积分");
    if (m_CellBackground)
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                type == kCellSelf ? "QUV_UI_List_ContentFrame_Choose.png" : "QUV_UI_List_ContentFrame.png"))
            m_CellBackground->setDisplayFrame(frame);

    // Both conditions come from the same rank: ranks 1 to 3 show the crown icon, 4 and up show the
    // digits. Any rank of 3 or less, including zero or a negative one, takes the crown branch.
    setNodeShown(m_RankIcon, entry.m_Rank < 4);
    setNodeShown(m_RankContainer, entry.m_Rank > 3);
    if (entry.m_Rank <= 3) {
        if (CCSpriteFrame* crown = CustomSprites::rankTopThreeCrownSpriteFrame(entry.m_Rank); crown && m_RankIcon)
            m_RankIcon->setDisplayFrame(crown);
    } else if (m_RankContainer) {
        // The old digits are removed first because a reused row would otherwise stack a new number
        // on top of the previous one.
        m_RankContainer->removeAllChildrenWithCleanup(true);
        if (CCNode* digits = CustomSprites::rankNumberNormalNode(entry.m_Rank))
            m_RankContainer->addChild(digits);
    }

    const unsigned int model = static_cast<unsigned int>(entry.m_CharacterModelID);
    // With no ready frame for the model, the card is hidden rather than left showing the previous
    // entry's hero.
    CCSpriteFrame* frame = CustomSprites::characterReadySpriteFrameByCharacterID(model);
    if (m_AvatarCard) {
        m_AvatarCard->setVisible(frame != nullptr);
        if (frame)
            m_AvatarCard->updateCard(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model), frame,
                                     entry.m_Level, "", false, false, false);
    }
    // Every label is written whatever the row kind, so hidden labels still hold current text if a
    // later call shows them.
    setLabelText(m_NameLabel, entry.m_Nickname);
    setLabelText(m_ScoreLabel, "当前积分:" + std::to_string(entry.m_Score));
    setLabelText(m_LevelLabel, "等级:" + std::to_string(entry.m_Level));
    setLabelText(m_ZhandouliLabel, std::to_string(entry.m_Force));
    setLabelText(m_JifenSalaryLabel, "+" + std::to_string(entry.m_Point));
}

void ContestTableCell::onCheckTeam(CCObject*)
{
    // The hold keeps the cell alive while the responder runs, since a responder that reloads the
    // table may release this cell mid-call.
    CCRefPtr<ContestTableCell> hold(this);
    if (m_Responder)
        m_Responder->onContestTableCellCheckTeam(this);
}

void ContestTableCell::onChallenge(CCObject*)
{
    CCRefPtr<ContestTableCell> hold(this);
    if (m_Responder)
        m_Responder->onContestTableCellChallenge(this);
}

// This does not go through the responder. The popup opens only when its layout loads.
void ContestTableCell::onExchange(CCObject*)
{
    if (JJDExchangeControl* popup = JJDExchangeControl::control())
        popup->show();
}
