/*
 * Builds the popup listing what a redeemed gift gave. On load, the blank menu and the confirm
 * button get touch priorities. updateJiangli then fills the container with a vertical scroll view
 * of cells, four to a row. Each cell is a custom node whose tagged children receive the picture
 * (tag 1), the name (tag 2) and the amount (tag 3); entryPicture chooses the picture and name by
 * entry type. Confirm removes the popup from its parent.
 */
#include "Screens/Social/LipinJiangliControl.h"

#include <cstring>
#include <string>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCScrollView;

namespace {

const char* const kLayout = "QUV_UIControl_LipinJiangli.ccbi";
// The confirm menu and the scroll view use one less than this, so they take touches before the
// blank menu.
const int kBlankPriority = -129;

// A small card of a hero or equipment model at level 1, without level badge or name.
CardSmallControl* modelCard(int quality, CCSpriteFrame* picture)
{
    CardSmallControl* card = CardSmallControl::control();
    if (!card)
        return nullptr;
    // The card shows level 1 with an empty name; the level and name are then hidden as well.
    card->updateCard(quality, picture, 1, "", true, false, false);
    card->setLevelVisible(false);
    card->setNameVisible(false);
    return card;
}

// The picture and name of one entry.
CCNode* entryPicture(const LipinModel& entry, std::string& name)
{
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    // Heroes and souls share the hero card, and a soul also shows the soul mark. Equipment and
    // pieces share the equipment card, named from its record, or left empty when the record is
    // missing. Currencies get fixed names, and an unknown type gives an empty name and a null
    // picture.
    switch (entry.type) {
    case kLipinHero:
    case kLipinSoul: {
        name = resources->getNPCName(entry.id);
        CardSmallControl* card = modelCard(resources->getDefaultNPCQuality(entry.id),
                                           CustomSprites::characterReadySpriteFrameByCharacterID(entry.id));
        if (card)
            card->setSoulVisible(entry.type == kLipinSoul);
        return card;
    }
    case kLipinEquip:
    case kLipinPiece: {
        const EquipBase* record = resources->getObjParseEngine()->getEquipBaseByID(entry.id);
        name = record ? record->name : "";
        return modelCard(resources->getDefaultEquipQuality(entry.id), CustomSprites::equipSpriteFrame(entry.id));
    }
    case kLipinPills: name = "进阶丹"; return CustomSprites::jjdCardSprite();
    case kLipinCopper: name = "铜钱"; return CustomSprites::tongQianCardSprite();
    case kLipinIngots: name = "元宝"; return CustomSprites::yuanBaoCardSprite();
    default: name.clear(); return nullptr;
    }
}

// Puts the picture in the middle of its holder, whatever its anchor: a card is laid out
// from its corner, a currency's picture about its middle.
void centreIn(CCNode* holder, CCNode* picture)
{
    // Resetting the position to zero first makes boundingBox give the box's offset from the
    // position, whatever the anchor. With a holder 100 wide, a card box from 0 to 80 gives x = 50
    // − 40 = 10, and a middle-anchored sprite with a box from −40 to 40 gives x = 50.
    picture->setPosition(CCPointZero);
    const CCRect box = picture->boundingBox();
    const CCSize& room = holder->getContentSize();
    picture->setPosition(CCPoint(room.width / 2 - (box.getMinX() + box.size.width / 2),
                                 room.height / 2 - (box.getMinY() + box.size.height / 2)));
}

} // namespace

LipinJiangliControl* LipinJiangliControl::create() { return createNode<LipinJiangliControl>(); }

LipinJiangliControl* LipinJiangliControl::control()
{
    return readScreenLayout<LipinJiangliControl, LipinJiangliControlLoader>(kLayout, "gift contents popup");
}

void LipinJiangliControl::show()
{
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
}

SEL_MenuHandler LipinJiangliControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only onConfirm: on this popup resolves; anything else gets null.
    return target == this && std::strcmp(name, "onConfirm:") == 0 ? menu_selector(LipinJiangliControl::onConfirm)
                                                                   : nullptr;
}

SEL_CCControlHandler LipinJiangliControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool LipinJiangliControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void LipinJiangliControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_JiangliContainer = m_Members.take<CCNode>("m_JiangliContainer");
    m_ConfirmMenuItem = m_Members.take<CCMenuItemImage>("m_ConfirmMenuItem");
    if (m_BlankMenu) {
        // The blank menu gets its item first, then kBlankPriority.
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
        m_BlankMenu->setTouchPriority(kBlankPriority);
    }
    if (m_ConfirmMenuItem) {
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
        // When the confirm button's parent is a CCMenu, that menu goes one step ahead of the blank
        // menu.
        if (CCMenu* menu = dynamic_cast<CCMenu*>(m_ConfirmMenuItem->getParent()))
            menu->setTouchPriority(kBlankPriority - 1);
    }
}

void LipinJiangliControl::updateJiangli(const LipinJiangliModel& model)
{
    if (!m_JiangliContainer)
        return;
    // Calling this again drops the old cells and scroll view, and m_ScrollView then points at the
    // new one.
    m_JiangliContainer->removeAllChildren();
    const CCSize size = m_JiangliContainer->getContentSize();
    const float w = size.width, h = size.height;
    const int n = int(model.entries.size());
    // Each row is one full view height h apart, and the container is h·(rows+1) tall. For example,
    // 5 entries give rows 1 and a container 2h tall.
    const int rows = n / 4;
    m_ScrollView = CCScrollView::create(CCSize(w, h), nullptr);
    if (!m_ScrollView)
        return;
    m_ScrollView->getContainer()->setContentSize(CCSize(w, h * float(rows + 1)));
    m_ScrollView->ignoreAnchorPointForPosition(true);
    m_ScrollView->setTouchPriority(kBlankPriority - 1);
    m_ScrollView->setDirection(extension::kCCScrollViewDirectionVertical);
    m_JiangliContainer->addChild(m_ScrollView);
    for (int i = 0; i < n; ++i) {
        const LipinModel& entry = model.entries[size_t(i)];
        CCNode* cell = CustomSprites::customNode(kCustomSpriteJiangliSmallCard);
        // A cell whose custom node cannot be made is skipped; its slot stays empty, because
        // positions come from i.
        if (!cell)
            continue;
        std::string name;
        CCNode* picture = entryPicture(entry, name);
        if (CCNode* holder = cell->getChildByTag(1)) {
            if (picture) {
                holder->addChild(picture);
                centreIn(holder, picture);
            }
            // The piece mark sits at the picture box's lower-left corner at 0.7 scale, or at the
            // holder's origin when there is no picture.
            if (entry.type == kLipinPiece)
                if (CCSprite* mark = CCSprite::createWithSpriteFrameName("QUV_UI_Equip_Fragment1.png")) {
                    // At the card's corner, as on a piece's card elsewhere.
                    mark->setScale(0.7f);
                    mark->setPosition(picture ? picture->boundingBox().origin : CCPointZero);
                    holder->addChild(mark);
                }
        }
        if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(2)))
            label->setString(name.c_str());
        if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(3)))
            label->setString(entry.amount > 1 ? std::to_string(entry.amount).c_str() : "");
        // x = (column + 0.125)·w/4, so with w = 400 the columns sit at 12.5, 112.5, 212.5 and
        // 312.5. Row 0 is highest at y = rows·h, and each later row is h lower.
        cell->setPosition(CCPoint((float(i % 4) + 0.125f) * w / 4, float(rows - i / 4) * h));
        m_ScrollView->addChild(cell);
    }
    // Four entries or fewer fill at most one row, so scrolling is turned off.
    if (n <= 4)
        m_ScrollView->setTouchEnabled(false);
    // An offset of h minus the container height shows the top row first; a 2h container gives an
    // offset of −h.
    m_ScrollView->setContentOffset(CCPoint(0, h - m_ScrollView->getContainer()->getContentSize().height), false);
}

void LipinJiangliControl::onConfirm(CCObject*)
{
    // hold keeps the popup alive through removeFromParent, because the parent's release may be the
    // last reference.
    CCRefPtr<LipinJiangliControl> hold(this);
    removeFromParent();
}
