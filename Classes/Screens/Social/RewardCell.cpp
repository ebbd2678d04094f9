/*
 * Fills one reward row from a RewardCellModel and passes the claim button on to a responder. The
 * layout reader binds the five members by name, and onNodeLoaded then replaces the claim button's
 * face. updateRewardModel runs again each time the table reuses the row, so it sets every bound
 * member afresh.
 */
#include "Screens/Social/RewardCell.h"

#include <cstring>
#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_RewardCell.ccbi";
}

RewardCell* RewardCell::create() { return createNode<RewardCell>(); }

RewardCell* RewardCell::control() { return readScreenLayout<RewardCell, RewardCellLoader>(kLayout, "reward row"); }

SEL_MenuHandler RewardCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onAccept:") == 0 ? menu_selector(RewardCell::onAccept) : nullptr;
}

SEL_CCControlHandler RewardCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// The chain of || stops at the first name that matches. True is returned for every name.
bool RewardCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_DescriptionLabel", node, m_DescriptionLabel) ||
            bindLayoutMember(name, "m_NumberLabel", node, m_NumberLabel) ||
            bindLayoutMember(name, "m_GetLabel", node, m_GetLabel) ||
            bindLayoutMember(name, "m_AcceptMenuItem", node, m_AcceptMenuItem) ||
            bindLayoutMember(name, "m_Icon", node, m_Icon);
    return true;
}

void RewardCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_AcceptMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForLingqu())
            m_AcceptMenuItem->setNormalImage(face);
}

void RewardCell::updateRewardModel(const RewardCellModel& model)
{
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString(model.description.c_str());
    // Only the two award types get a heading before the amount. Every other type, including the
    // test award, shows an empty heading.
    if (m_GetLabel)
        m_GetLabel->setString(model.type == "guoguan"         ? "获得奖励:"
                              : model.type == "reinforcement" ? "获得友情点:"
                                                              : "");
    if (m_NumberLabel)
        m_NumberLabel->setString(std::to_string(model.amount).c_str());
    // The gold frame is set every time, and the icon is visible just for stuffType "gold". A
    // reused row that last showed gold therefore hides it again.
    if (m_Icon) {
        if (CCSpriteFrame* gold =
                CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_UI_Pass_Stage_Reward_Gold.png"))
            m_Icon->setDisplayFrame(gold);
        m_Icon->setVisible(model.stuffType == "gold");
    }
}

// Pressing claim before a responder is set does nothing.
void RewardCell::onAccept(CCObject*)
{
    if (m_Responder)
        m_Responder->onRewardCellSelectAccept(this);
}
