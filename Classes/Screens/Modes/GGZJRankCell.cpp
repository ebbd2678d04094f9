/*
 * Fills a ranking row from a GGZJRankCellModel. Ranks 1 to 3 show a crown sprite; any other rank
 * hides the crown and puts a number node into the rank container. The avatar card is created in
 * onNodeLoaded rather than read from the layout, and it becomes the avatar menu item's face, so a
 * tap on it reaches onAvatar and from there the responder. updateCell resets every part it
 * touches, so recycled cells show nothing left over from an earlier row.
 */
#include "Screens/Modes/GGZJRankCell.h"

#include <climits>
#include <cstring>

#include "cocoa/CCRefPtr.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
// Ranks of two digits as the ladder draws them; longer ones with every digit.
CCNode* rankNumberNode(uint64_t rank)
{
    // Ranks up to 99 use the two-digit drawing; rank 0 also lands here, though updateCell sends it
    // to the crown branch.
    if (rank <= 99)
        return CustomSprites::ggzjRankDualNumberNode(static_cast<unsigned int>(rank));
    // Larger ranks are clamped to fit an int: a rank of 3000000000 is drawn as INT_MAX.
    return CustomSprites::rankNumberNormalNode(rank > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(rank));
}
} // namespace

GGZJRankCell* GGZJRankCell::create() { return createNode<GGZJRankCell>(); }

GGZJRankCell* GGZJRankCell::control()
{
    return readScreenLayout<GGZJRankCell, GGZJRankCellLoader>("QUV_UIControl_GGZJRankCell.ccbi", "ladder ranking row");
}

void GGZJRankCell::updateCell(const GGZJRankCellModel& row)
{
    m_Uid = row.uid;
    // Rank 0 also takes this branch, where no crown matches.
    if (row.rank <= 3) {
        if (m_RankIconContainer)
            m_RankIconContainer->setVisible(false);
        // Rank 2 picks the second crown frame; rank 0 gets null.
        CCSpriteFrame* crown = row.rank == 1   ? CustomSprites::ggzjRankFirstCrownSpriteFrame()
                               : row.rank == 2 ? CustomSprites::ggzjRankSecondCrownSpriteFrame()
                               : row.rank == 3 ? CustomSprites::ggzjRankThirdCrownSpriteFrame()
                                               : nullptr;
        if (m_RankIcon) {
            // A row without a rank shows no crown, not the one a recycled cell showed last.
            m_RankIcon->setVisible(crown != nullptr);
            if (crown)
                m_RankIcon->setDisplayFrame(crown);
        }
    } else {
        if (m_RankIcon)
            m_RankIcon->setVisible(false);
        if (m_RankIconContainer) {
            m_RankIconContainer->setVisible(true);
            // Clears the number a recycled cell showed, so the new one does not stack on the old.
            m_RankIconContainer->removeAllChildren();
            if (CCNode* number = rankNumberNode(row.rank))
                m_RankIconContainer->addChild(number);
        }
    }
    const unsigned int model = static_cast<unsigned int>(row.characterModelId);
    CCSpriteFrame* frame = CustomSprites::characterReadySpriteFrameByCharacterID(model);
    if (m_AvatarCard) {
        // Hides the card when no ready frame exists for this character id.
        m_AvatarCard->setVisible(frame != nullptr);
        if (frame)
            m_AvatarCard->updateCard(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model), frame, 1, "",
                                     false, false, false);
    }
    modescreens::setText(m_NameLabel, row.nickname);
    modescreens::setText(m_FinishedCountLabel, std::to_string(row.stage));
    // Points are printed as unsigned 64-bit.
    modescreens::setText(m_PointCountLabel, std::to_string(static_cast<uint64_t>(row.points)));
    modescreens::setText(m_LevelLabel, "等级:" + std::to_string(row.level));
    modescreens::setText(m_ZhandouliLabel, std::to_string(row.battlePower));
}

void GGZJRankCell::onAvatar(CCObject*)
{
    // Keeps the cell referenced while the responder runs.
    CCRefPtr<GGZJRankCell> hold(this);
    // With no responder set, a tap does nothing.
    if (m_Responder)
        m_Responder->onGGZJRankCellCheckTeam(this);
}

SEL_MenuHandler GGZJRankCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onAvatar:") == 0)
        return menu_selector(GGZJRankCell::onAvatar);
    return nullptr;
}

SEL_CCControlHandler GGZJRankCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GGZJRankCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members[name] = node;
    return true;
}

void GGZJRankCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_RankIcon = modescreens::memberOf<CCSprite>(m_Members, "m_RankIcon");
    m_RankIconContainer = modescreens::memberOf<CCNode>(m_Members, "m_RankIconContainer");
    m_NameLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_NameLabel");
    m_FinishedCountLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_FinishedCountLabel");
    m_PointCountLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_PointCountLabel");
    m_LevelLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_LevelLabel");
    m_ZhandouliLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_ZhandouliLabel");
    m_AvatarMenuItem = modescreens::memberOf<CCMenuItemImage>(m_Members, "m_AvatarMenuItem");
    // The card is made in code on each load and shown as the avatar item's normal image, so the
    // item's tap opens the player's details.
    m_AvatarCard = CardSmallControl::control();
    if (m_AvatarCard && m_AvatarMenuItem)
        m_AvatarMenuItem->setNormalImage(m_AvatarCard);
}
