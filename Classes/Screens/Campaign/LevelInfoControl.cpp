/*
 * Builds one cell of the stage list and shows a LevelInfoModel row in it. control() registers the
 * small card's loader, so the card node inside this layout can be read, and then reads the layout.
 * updateLevelInfo keeps a copy of the row, then sets the name, the character card, the background
 * frame for the difficulty, today's count and the pass stamp. It also sets the copper and, for
 * stages with a daily limit, the first item drop, coloured by its quality.
 */
#include "Screens/Campaign/LevelInfoControl.h"

#include <string>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/StageChallengeInfo.h"
#include "label_nodes/CCLabelTTF.h"
#include "UI/CardSmallControl.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_LevelInfo.ccbi";

// The drop type codes compared with AwardData::type; any other code leaves the item label empty in
// the colour for quality 1.
enum { kDropHero = 1, kDropHeroSoul = 2, kDropEquip = 3, kDropEquipPiece = 4 };

CCSpriteFrame* frameNamed(const char* name) { return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name); }

// Sets the frame when it exists; a missing frame leaves the sprite as it was.
void setFrameIfAny(CCSprite* sprite, const char* name)
{
    // The frame is looked up even when the sprite is null; the frame is applied only when both
    // exist.
    if (CCSpriteFrame* frame = frameNamed(name); sprite && frame)
        sprite->setDisplayFrame(frame);
}

} // namespace

LevelInfoControl* LevelInfoControl::create() { return createNode<LevelInfoControl>(); }

LevelInfoControl* LevelInfoControl::control()
{
    // This registration has to come before the read, because the layout contains a card node.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<LevelInfoControl, LevelInfoControlLoader>(kLayout, "stage cell");
}

SEL_MenuHandler LevelInfoControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler LevelInfoControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool LevelInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The chain stops at the first name that matches; names that match none are ignored, and true
    // is returned for all of them.
    if (target == this)
        bindLayoutMember(name, "m_StageNameLabel", node, m_StageNameLabel) ||
            bindLayoutMember(name, "m_StageChallengeTimesLabel", node, m_StageChallengeTimesLabel) ||
            bindLayoutMember(name, "m_Background", node, m_Background) ||
            bindLayoutMember(name, "m_CopperRewardLabel", node, m_CopperRewardLabel) ||
            bindLayoutMember(name, "m_NPCRewardLabel", node, m_NPCRewardLabel) ||
            bindLayoutMember(name, "m_NPCRewardTitleLabel", node, m_NPCRewardTitleLabel) ||
            bindLayoutMember(name, "m_PassResultSprite", node, m_PassResultSprite) ||
            bindLayoutMember(name, "m_AvatarCard", node, m_AvatarCard);
    return true;
}

void LevelInfoControl::updateLevelInfo(const LevelInfoModel& row)
{
    m_Model = row;
    if (m_StageNameLabel)
        m_StageNameLabel->setString(row.m_Name.c_str());

    ResourceManage* resources = ResourceManage::sharedResourceMange();
    CCSpriteFrame* avatar = CustomSprites::characterReadySpriteFrameByCharacterID(unsigned(row.m_Picture));
    if (m_AvatarCard) {
        // When no avatar frame is found, the card is hidden, but updateCard is still called with a
        // null frame.
        m_AvatarCard->setVisible(avatar != nullptr);
        m_AvatarCard->updateCard(resources->getDefaultNPCQuality(unsigned(row.m_Picture)), avatar, 0, "", false, false,
                                 false);
    }

    // Difficulty 1 picks the hard frame, just as awardTable() picks the hard award for 1; every
    // other value gets the normal frame.
    setFrameIfAny(m_Background,
                  row.m_Difficulty == 1 ? "QUV_UI_List_ContentFrame_Super.png" : "QUV_UI_List_ContentFrame.png");

    if (m_StageChallengeTimesLabel) {
        // A limit of 0 hides the count. A limit of 5 with 3 runs today shows "今日：3 / 5".
        m_StageChallengeTimesLabel->setVisible(row.m_DailyLimit >= 1);
        if (row.m_DailyLimit >= 1)
            m_StageChallengeTimesLabel->setString(
                ("今日：" + std::to_string(row.m_Today) + " / " + std::to_string(row.m_DailyLimit)).c_str());
    }

    if (m_PassResultSprite) {
        // Only the passed and the perfect states have a stamp. Any other state, or a frame missing
        // from the cache, hides the sprite.
        CCSpriteFrame* stamp = row.m_State == StageChallengeInfo::kStatePassed    ? frameNamed("QUV_UI_Pass.png")
                               : row.m_State == StageChallengeInfo::kStatePerfect ? frameNamed("QUV_UI_Perfect.png")
                                                                                  : nullptr;
        if (stamp)
            m_PassResultSprite->setDisplayFrame(stamp);
        m_PassResultSprite->setVisible(stamp != nullptr);
    }

    const AwardTable& award = row.awardTable();
    if (m_CopperRewardLabel)
        m_CopperRewardLabel->setString(std::to_string(award.money).c_str());

    // The same test as the count label above, since for an int, >= 1 and > 0 are equal; stages
    // with no limit show no item.
    const bool showItem = row.m_DailyLimit > 0;
    if (m_NPCRewardLabel)
        m_NPCRewardLabel->setVisible(showItem);
    if (m_NPCRewardTitleLabel)
        m_NPCRewardTitleLabel->setVisible(showItem);
    if (showItem)
        updateRewardLabel(award);
}

void LevelInfoControl::updateRewardLabel(const AwardTable& table)
{
    if (!m_NPCRewardLabel)
        return;
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    std::string text;
    // Quality 1 is the colour used when there is no drop or the type is unknown.
    int quality = 1;
    if (!table.drops.empty()) {
        // Only the first drop of the table is shown.
        const AwardTable::AwardData& drop = table.drops.front();
        if (drop.type == kDropHero || drop.type == kDropHeroSoul) {
            text = resources->getNPCName(unsigned(drop.id));
            quality = resources->getDefaultNPCQuality(unsigned(drop.id));
        } else if (drop.type == kDropEquip || drop.type == kDropEquipPiece) {
            // An equipment model missing from the table leaves the text empty, but its quality is
            // still looked up.
            if (const EquipBase* equip = resources->getEquipBaseDataForModel(unsigned(drop.id)))
                text = equip->name;
            quality = resources->getDefaultEquipQuality(unsigned(drop.id));
        }
    }
    m_NPCRewardLabel->setString(text.c_str());
    // The colour is set even when the text is empty.
    m_NPCRewardLabel->setColor(CustomSprites::getQualityColor(quality));
}
