/*
 * Builds the victory panel from its layout and fills it from one settlement record. control()
 * reads the layout, and onNodeLoaded then adds the touch blocker, the confirm button's face and a
 * prestige bar inside the placeholder node. updateJiesuan sets the stamp, the labels and the bar,
 * and fills the reward slots by tag. It also keeps the friendship count and the message for
 * onConfirm, which may raise an alert and then closes the panel through the shared result-panel
 * helpers.
 */
#include "Screens/Campaign/JiesuanWinControl.h"

#include <cstdint>
#include <string>

#include "Data/JiesuanModel.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Flow/GuideManager.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/ResultPanelParts.h"
#include "UI/CardSmallControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SliderControl.h"

using namespace cc;

namespace {
const char* const kWinLayout = "QUV_UIControl_Jiesuan_Win.ccbi";
const char* const kPerfectStatus = "perfect";

// Prints the value cast to unsigned 64 bits, so a count of 250 prints as "250".
std::string unsignedText(int64_t value) { return std::to_string(static_cast<uint64_t>(value)); }

// A label the layout did not bind is null and is skipped, so every field of the panel may be
// absent.
void setText(CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

// The one table source that both name lookups below read from.
ObjParseEngine* tables() { return ResourceManage::sharedResourceMange()->getObjParseEngine(); }

// The model's name from its table record; empty for a model the table does not hold.
std::string heroName(unsigned int model)
{
    const NpcBase* record = tables()->getNpcBaseByID(model);
    return record ? record->name : "";
}

std::string equipName(unsigned int model)
{
    const EquipBase* record = tables()->getEquipBaseByID(model);
    return record ? record->name : "";
}

// Returns 0 for a null reward or one that is not an NPCReward; heroName then looks up 0 like any
// other id.
unsigned int heroModel(Reward* reward)
{
    NPCReward* hero = dynamic_cast<NPCReward*>(reward);
    return hero ? hero->m_ModelID : 0;
}

unsigned int equipModel(Reward* reward)
{
    EquipReward* equip = dynamic_cast<EquipReward*>(reward);
    return equip ? equip->m_ModelID : 0;
}
} // namespace

JiesuanWinControl* JiesuanWinControl::create() { return createNode<JiesuanWinControl>(); }

JiesuanWinControl* JiesuanWinControl::control()
{
    return readScreenLayout<JiesuanWinControl, JiesuanWinControlLoader>(kWinLayout, "victory panel");
}

void JiesuanWinControl::updateJiesuan(JiesuanModel& settlement)
{
    // Kept on the panel because onConfirm reads them after this call has returned.
    m_Youqingdian = settlement.m_FriendshipGained;
    m_Message = settlement.m_ReinforcementText;
    // An exact string match; any other result, the empty one included, shows the pass stamp.
    const bool perfect = settlement.m_Result == kPerfectStatus;
    if (m_StatusPerfect)
        m_StatusPerfect->setVisible(perfect);
    if (m_StatusPass)
        m_StatusPass->setVisible(!perfect);
    // The clear time and hero count are always shown empty.
    setText(m_TongguanTimeLabel, "");
    setText(m_WujiangNumLabel, "");
    // The copper won in the battle and the copper for the stage go to separate labels; prestige
    // gets a leading plus, so 40 shows as "+40".
    setText(m_TongqianGetInBattleLabel, unsignedText(settlement.m_FightCopper));
    setText(m_TongqianGetAfterBattleLabel, unsignedText(settlement.m_StageCopper));
    setText(m_WeiwangLabel, "+" + unsignedText(settlement.m_PrestigeGained));
    setText(m_PlayerLevelLabel, unsignedText(settlement.m_PlayerLevel));
    setText(m_ZhandouliLabel, std::to_string(settlement.m_CombatPower));
    // A level that needs no prestige would make the share 0/0; the bar stays empty then.
    if (m_ExpSlider && settlement.m_LevelNeed > 0)
        m_ExpSlider->setValue(float(settlement.m_PrestigeTotal) / float(settlement.m_LevelNeed));
    // The reward slots are filled last, once every label has been set.
    fillRewardSlots(settlement);
}

void JiesuanWinControl::fillRewardSlots(const JiesuanModel& settlement)
{
    // Without the menu there are no slots to count, so the label node is left as it is.
    if (!m_ItemMenu)
        return;
    // The slot count is the menu's child count, and slot i is the child tagged i in both the menu
    // and the label node. A tag that is missing gives a null item or label, which is skipped.
    const int slots = int(m_ItemMenu->getChildrenCount());
    for (int i = 0; i < slots; ++i) {
        CCMenuItemSprite* item = dynamic_cast<CCMenuItemSprite*>(m_ItemMenu->getChildByTag(i));
        CCLabelTTF* label = m_LabelNode ? dynamic_cast<CCLabelTTF*>(m_LabelNode->getChildByTag(i)) : nullptr;
        // With 5 slots and 2 rewards, slots 0 and 1 are filled, while slots 2 to 4 are hidden and
        // have their labels cleared.
        if (i >= int(settlement.m_Rewards.size())) {
            if (item)
                item->setVisible(false);
            setText(label, "");
            continue;
        }
        Reward* reward = settlement.m_Rewards[size_t(i)];
        CCNode* face = nullptr;
        std::string name;
        // A null reward is switched on as 0 and is never dereferenced.
        switch (reward ? reward->m_Kind : 0) {
        case Reward::kKindHero:
            face = CustomSprites::npcCardAwardSprite(heroModel(reward), false);
            name = heroName(heroModel(reward));
            break;
        case Reward::kKindHeroSoul:
            // The true flag asks for the soul form of the same hero card, and the name gets the
            // soul suffix.
            face = CustomSprites::npcCardAwardSprite(heroModel(reward), true);
            name = QuvUtils::format("%s将魂", heroName(heroModel(reward)).c_str());
            break;
        case Reward::kKindEquip:
            face = CustomSprites::equipCardAwardSprite(equipModel(reward), false);
            name = equipName(equipModel(reward));
            break;
        case Reward::kKindEquipPiece:
            face = CustomSprites::equipCardAwardSprite(equipModel(reward), true);
            name = QuvUtils::format("%s碎片", equipName(equipModel(reward)).c_str());
            break;
        case Reward::kKindPills:
            face = CustomSprites::jjdCardSprite();
            name = "进阶丹";
            break;
        default:
            continue;  // the slot keeps what its layout shows
        }
        // When no face is built, the item keeps its layout image, but the label still takes the
        // name.
        if (item && face)
            item->setNormalImage(face);
        setText(label, name);
    }
}

void JiesuanWinControl::onConfirm(CCObject*)
{
    // The alert is raised only once the tutorial is finished and friendship was won. The panel
    // closes straight after it, without waiting for an answer.
    if (GuideManager::isGuideFinished() && m_Youqingdian != 0)
        AlertControl::showAlert(m_Message.c_str(), AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
    // Closing comes last because close() takes the panel out of the scene.
    resultpanel::close(this, this, kConfirmGuideLocation);
}

SEL_MenuHandler JiesuanWinControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onConfirm:" on this panel resolves; every other name gets no handler.
    if (target == this && std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(JiesuanWinControl::onConfirm);
    return nullptr;
}

SEL_CCControlHandler JiesuanWinControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JiesuanWinControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The chain stops at the first member whose name matches; a name that matches none is
        // ignored.
        bindLayoutMember(name, "m_BackgroundLayer", node, m_BackgroundLayer) ||
            bindLayoutMember(name, "m_ConfirmMenuItem", node, m_ConfirmMenuItem) ||
            bindLayoutMember(name, "m_TongguanTimeLabel", node, m_TongguanTimeLabel) ||
            bindLayoutMember(name, "m_WujiangNumLabel", node, m_WujiangNumLabel) ||
            bindLayoutMember(name, "m_TongqianGetInBattleLabel", node, m_TongqianGetInBattleLabel) ||
            bindLayoutMember(name, "m_TongqianGetAfterBattleLabel", node, m_TongqianGetAfterBattleLabel) ||
            bindLayoutMember(name, "m_WeiwangLabel", node, m_WeiwangLabel) ||
            bindLayoutMember(name, "m_PlayerLevelLabel", node, m_PlayerLevelLabel) ||
            bindLayoutMember(name, "m_ExpSliderPlaceholder", node, m_ExpSliderPlaceholder) ||
            bindLayoutMember(name, "m_ZhandouliLabel", node, m_ZhandouliLabel) ||
            bindLayoutMember(name, "m_ItemRewardFrame", node, m_ItemRewardFrame) ||
            bindLayoutMember(name, "m_ItemMenu", node, m_ItemMenu) ||
            bindLayoutMember(name, "m_LabelNode", node, m_LabelNode) ||
            bindLayoutMember(name, "m_StatusPerfect", node, m_StatusPerfect) ||
            bindLayoutMember(name, "m_StatusPass", node, m_StatusPass);
    }
    // Every name is reported as handled, whether or not it was bound.
    return true;
}

void JiesuanWinControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The shared setup runs first, even when the layout has no prestige bar placeholder.
    resultpanel::prepare(this, m_BackgroundLayer, m_ConfirmMenuItem, kConfirmGuideLocation);
    if (!m_ExpSliderPlaceholder)
        return;
    // The bar is built from two named frames and an empty sprite; if it cannot be built,
    // m_ExpSlider stays null and updateJiesuan skips it.
    m_ExpSlider = SliderControl::create(CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp_Background.png"),
                                        CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp.png"), CCSprite::create());
    if (!m_ExpSlider)
        return;
    // The bar starts empty until updateJiesuan sets the prestige share.
    m_ExpSlider->setValue(0);
    const CCSize& size = m_ExpSliderPlaceholder->getContentSize();
    // Centred in the placeholder's own coordinates, because the bar becomes its child.
    m_ExpSlider->setPosition(CCPoint(size.width / 2, size.height / 2));
    // The bar only displays progress; touches do not move it.
    m_ExpSlider->setTouchEnabled(false);
    m_ExpSliderPlaceholder->addChild(m_ExpSlider);
}
