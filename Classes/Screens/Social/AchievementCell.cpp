/*
 * Builds one row of an achievement list from its layout and fills it from an AchievementCellModel.
 * The kind chooses the condition text, the status sets the claim button and status image, and up
 * to two goods each get a picture, name and count. The layout reader binds the fields through
 * onAssignCCBMemberVariable, and taps on the claim button go to onAccept, which hands the row to
 * the responder its table set. Rows are reused, so updateAchievementModel sets or hides every
 * field on each call.
 */
#include "Screens/Social/AchievementCell.h"

#include <cstring>

#include "Data/ChapterTable.h"
#include "Data/GameConfig.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_AchievementCell.ccbi";
const ccColor3B kWhite = {255, 255, 255};
const ccColor3B kGrey = {166, 166, 166};

// Only nodes that take a colour are tinted; any other node, or null, is left as it is.
void tint(CCNode* node, const ccColor3B& colour)
{
    if (CCNodeRGBA* rgba = dynamic_cast<CCNodeRGBA*>(node))
        QuvUtils::setColor(rgba, colour);
}

// The picture and name of one good, or none and "".
CCNode* goodsPicture(const AchievementCellModel::Item& item, std::string& name)
{
    // Types 1 and 2 share the hero tables, and types 3 and 4 the equipment tables; the second of
    // each pair adds a suffix to the name and asks the sprite builder for its variant. A record
    // that is not found leaves only the suffix as the name, and an unknown type yields no picture
    // and an empty name.
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    const unsigned int model = unsigned(item.id);
    switch (item.type) {
    case 1:
    case 2: {
        const NpcBase* record = tables->getNpcBaseByID(item.id);
        name = std::string(record ? record->name : "") + (item.type == 2 ? "将魂" : "");
        return CustomSprites::npcCardAwardSprite(model, item.type == 2);
    }
    case 3:
    case 4: {
        const EquipBase* record = tables->getEquipBaseByID(item.id);
        name = std::string(record ? record->name : "") + (item.type == 4 ? "碎片" : "");
        return CustomSprites::equipCardAwardSprite(model, item.type == 4);
    }
    case 5: name = "进阶丹"; return CustomSprites::jjdCardSprite();
    case 6: name = "元宝"; return CustomSprites::yuanBaoCardSprite();
    case 7: name = "铜钱"; return CustomSprites::tongQianCardSprite();
    case 8: name = "Talvek密令"; return CustomSprites::tvmlCardSprite();
    default: name.clear(); return nullptr;
    }
}

} // namespace

AchievementCell* AchievementCell::create() { return createNode<AchievementCell>(); }

AchievementCell* AchievementCell::control()
{
    // The small card class is registered before the row's layout is read, so the reader can build
    // it wherever the layout names it.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<AchievementCell, AchievementCellLoader>(kLayout, "achievement row");
}

std::string AchievementCell::chapterName(uint64_t chapter)
{
    // Ids above the int range skip the lookup and so give the empty name, since the chapter table
    // is looked up by int.
    const ChapterStageInfo* info =
        chapter > 0x7fffffff
            ? nullptr
            : GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(int(chapter));
    return info ? info->name : std::string();
}

SEL_MenuHandler AchievementCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onAccept:") == 0 ? menu_selector(AchievementCell::onAccept) : nullptr;
}

SEL_CCControlHandler AchievementCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool AchievementCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_DescriptionLabel", node, m_DescriptionLabel) ||
            bindLayoutMember(name, "m_AcceptMenuItem", node, m_AcceptMenuItem) ||
            bindLayoutMember(name, "m_StatusSprite", node, m_StatusSprite) ||
            bindLayoutMember(name, "m_AvatarMenuItem1", node, m_GoodsButtons[0]) ||
            bindLayoutMember(name, "m_AvatarMenuItem2", node, m_GoodsButtons[1]) ||
            bindLayoutMember(name, "m_AvatarName1", node, m_GoodsNames[0]) ||
            bindLayoutMember(name, "m_AvatarName2", node, m_GoodsNames[1]) ||
            bindLayoutMember(name, "m_AvatarNum1", node, m_GoodsNumbers[0]) ||
            bindLayoutMember(name, "m_AvatarNum2", node, m_GoodsNumbers[1]);
    return true;
}

void AchievementCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The accept button's parent, when it is a CCMenu, gets touch priority -127; the engine's
    // dispatcher serves lower numbers before higher ones.
    if (CCMenu* menu = m_AcceptMenuItem ? dynamic_cast<CCMenu*>(m_AcceptMenuItem->getParent()) : nullptr)
        menu->setTouchPriority(-127);
}

void AchievementCell::updateAchievementModel(const AchievementCellModel& model)
{
    std::string description;
    // An unknown kind leaves the description empty; kind 3 names the chapter through chapterName,
    // which gives an empty name for an unknown chapter.
    switch (model.kind) {
    case 1: description = QuvUtils::format("登陆第%llu天可领取", (unsigned long long)model.days); break;
    case 2: description = QuvUtils::format("等级达到%llu级可领取", (unsigned long long)model.level); break;
    case 3: description = QuvUtils::format("%s(精英)完美通关后可领取", chapterName(model.chapter).c_str()); break;
    case 4: description = QuvUtils::format("校武场排名达到%llu时可领取", (unsigned long long)model.rank); break;
    default: break;
    }
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString(description.c_str());

    // Only "canget" is drawn white, while "got" and any other status are grey. Only "got" hides
    // the claim button and shows the success frame; every other status shows the claim frame.
    const bool got = model.status == "got";
    const ccColor3B colour = model.status == "canget" ? kWhite : kGrey;
    tint(m_AcceptMenuItem, colour);
    tint(m_StatusSprite.get(), colour);
    if (m_AcceptMenuItem)
        m_AcceptMenuItem->setVisible(!got);
    if (CCSprite* status = dynamic_cast<CCSprite*>(m_StatusSprite.get()))
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                got ? "QUV_UI_Award_Get_Success.png" : "QUV_UI_Button_Get.png"))
            status->setDisplayFrame(frame);

    // There are two slots, filled from the first two items, and any further items are not shown. A
    // slot without an item hides its button, name and number.
    for (size_t slot = 0; slot < 2; ++slot) {
        const bool has = model.items.size() > slot;
        std::string name;
        if (has) {
            const AchievementCellModel::Item& item = model.items[slot];
            CCNode* picture = goodsPicture(item, name);
            if (m_GoodsButtons[slot])
                m_GoodsButtons[slot]->setNormalImage(picture);
            if (m_GoodsNames[slot])
                m_GoodsNames[slot]->setString(name.c_str());
            if (m_GoodsNumbers[slot]) {
                m_GoodsNumbers[slot]->setString(QuvUtils::format("%llu", (unsigned long long)item.num).c_str());
                // A count of 1 is hidden; only counts above 1 show.
                m_GoodsNumbers[slot]->setVisible(item.num > 1);
            }
        } else if (m_GoodsNumbers[slot]) {
            m_GoodsNumbers[slot]->setVisible(false);
        }
        if (m_GoodsButtons[slot])
            m_GoodsButtons[slot]->setVisible(has);
        if (m_GoodsNames[slot])
            m_GoodsNames[slot]->setVisible(has);
    }
}

void AchievementCell::onAccept(CCObject*)
{
    if (m_Responder)
        m_Responder->onAchievementCellSelectAccept(this);
}
