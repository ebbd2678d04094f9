/*
 * Shows one item in a popup built from its layout file. onNodeLoaded takes the named nodes, and
 * updateEquip fills them from an EquipAttribute. The item is kept both by pointer and by uid, so
 * that account updates can find it again, refill the popup, or close it. The replace button opens
 * a list of items, and the chosen one is sent to the server together with the hero's other worn
 * items. networkTaskDidFinished then applies the reply and refreshes the popup. The view-only
 * entry points hide the operation buttons and raise the popup's menus over the lists before
 * filling.
 */
#include "Screens/Equipment/EquipCardInfoControl.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/APIDataRecords.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/EquipCardLargeControl.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "Screens/ScreenReplies.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_EquipCardInfo.ccbi";
// The task type networkTaskDidFinished acts on; a finished task of any other type only hides the
// indicator.
const int kTaskReplace = 66;
// Over the lists' menus and tables.
const int kViewOnlyPriority = -129;

// The shared account record, used for the observer registration and for finding items again by
// uid.
GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }

// Layout members can be missing, so a null menu is skipped.
void setMenuTouches(CCMenu* menu, bool enabled)
{
    if (menu)
        menu->setTouchEnabled(enabled);
}

} // namespace

EquipCardInfoControl* EquipCardInfoControl::create() { return createNode<EquipCardInfoControl>(); }

EquipCardInfoControl* EquipCardInfoControl::control()
{
    // The card's loader is registered first, as the layout holds an EquipCardLargeControl node
    // (m_CardAvatar).
    registerLayoutClass<EquipCardLargeControl, EquipCardLargeControlLoader>();
    return readScreenLayout<EquipCardInfoControl, EquipCardInfoControlLoader>(kLayout, "equipment info popup");
}

namespace {

EquipCardInfoControl* viewOnlyPopup()
{
    EquipCardInfoControl* info = EquipCardInfoControl::control();
    if (info) {
        info->setOperateMenuVisable(false);
        info->setMenuHandlerPriority(kViewOnlyPriority);
    }
    return info;
}

} // namespace

EquipCardInfoControl* EquipCardInfoControl::presentViewOnly(EquipAttribute* item)
{
    // A null item returns null without reading the layout at all.
    EquipCardInfoControl* info = item ? viewOnlyPopup() : nullptr;
    if (info)
        info->presentEquip(item);
    return info;
}

EquipCardInfoControl* EquipCardInfoControl::presentViewOnlyPreview(std::unique_ptr<EquipAttribute> item)
{
    // If the layout cannot be read, the moved-in item is destroyed when this function returns.
    EquipCardInfoControl* info = item ? viewOnlyPopup() : nullptr;
    if (info)
        info->presentPreviewEquip(std::move(item));
    return info;
}

// A replace request still running left the indicator shown with this popup as its owner, so it is
// hidden here.
EquipCardInfoControl::~EquipCardInfoControl()
{
    if (m_PendingHeroUid)
        IndicatorControl::hideIndicator(this);
}

SEL_MenuHandler EquipCardInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(EquipCardInfoControl::onClose);
    if (std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(EquipCardInfoControl::onMenuItem);
    return nullptr;
}

bool EquipCardInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // True is returned for every name, even for other targets; m_Members holds the nodes until
    // onNodeLoaded takes them by name and type.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void EquipCardInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // A name that is absent or of another type leaves its member null, and every later use checks
    // for that.
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_OperateMenu = m_Members.take<CCMenu>("m_OperateMenu");
    m_CloseMenu = m_Members.take<CCMenu>("m_CloseMenu");
    m_CardAvatar = m_Members.take<EquipCardLargeControl>("m_CardAvatar");
    m_NameLabel = m_Members.take<CCLabelTTF>("m_NameLabel");
    m_LevelLabel = m_Members.take<CCLabelTTF>("m_LevelLabel");
    m_EffectTypeLabel = m_Members.take<CCLabelTTF>("m_EffectTypeLabel");
    m_ZhuanshuHeroNameLabel = m_Members.take<CCLabelTTF>("m_ZhuanshuHeroNameLabel");
    m_ValueLabel = m_Members.take<CCLabelTTF>("m_ValueLabel");
    m_DescriptionLabel = m_Members.take<CCLabelTTF>("m_DescriptionLabel");
    m_ZhuanshuHeroTextLabel = m_Members.take<CCLabelTTF>("m_ZhuanshuHeroTextLabel");
    m_ZhuanshuHeroNode = m_Members.take<CCNode>("m_ZhuanshuHeroNode");
    m_TihuanMenuItem = m_Members.take<CCMenuItemImage>("m_TihuanMenuItem");
    m_QianghuaMenuItem = m_Members.take<CCMenuItemImage>("m_QianghuaMenuItem");
    // Taps anywhere on the popup end there.
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    if (m_TihuanMenuItem)
        if (CCSprite* face = CustomSprites::replaceButtonSprite())
            m_TihuanMenuItem->setNormalImage(face);
    if (m_QianghuaMenuItem)
        if (CCSprite* face = CustomSprites::qianghuaButtonSprite())
            m_QianghuaMenuItem->setNormalImage(face);
    // The laid-out height is kept so that fillExclusiveHeroes can place the node from it each
    // time, rather than from a position it already moved.
    if (m_ZhuanshuHeroNode)
        m_HeroNodeLaidOutY = m_ZhuanshuHeroNode->getPositionY();
    account()->addObserver(this);
}

void EquipCardInfoControl::presentEquip(EquipAttribute* item)
{
    // The popup's parent is the main scene; onClose and closeIfItemGone remove it from there.
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    updateEquip(item);
}

void EquipCardInfoControl::presentPreviewEquip(std::unique_ptr<EquipAttribute> item)
{
    // m_Equipment points into this owned copy; gameAchievementUpdated ignores account changes
    // while a preview is shown.
    m_PreviewEquipment = std::move(item);
    presentEquip(m_PreviewEquipment.get());
}

void EquipCardInfoControl::setOperateMenuVisable(bool visible)
{
    if (m_OperateMenu)
        m_OperateMenu->setVisible(visible);
}

void EquipCardInfoControl::setMenuHandlerPriority(int priority)
{
    for (CCMenu* menu : {m_BlankMenu, m_CloseMenu, m_OperateMenu})
        if (menu)
            menu->setTouchPriority(priority);
}

void EquipCardInfoControl::enableControl()
{
    for (CCMenu* menu : {m_BlankMenu, m_CloseMenu, m_OperateMenu})
        setMenuTouches(menu, true);
}

void EquipCardInfoControl::disableControl()
{
    for (CCMenu* menu : {m_BlankMenu, m_CloseMenu, m_OperateMenu})
        setMenuTouches(menu, false);
}

void EquipCardInfoControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void EquipCardInfoControl::onMenuItem(CCObject* sender)
{
    // m_Equipment is null after an account change that lost the item, so the buttons do nothing
    // until closeIfItemGone runs.
    if (!m_Equipment)
        return;
    if (sender && sender == m_TihuanMenuItem) {
        EquipReplaceTableControl* table = EquipReplaceTableControl::control();
        if (!table)
            return;
        // The item picked in the list comes back through onEquipReplaceTableClickReplaceEquip.
        table->setResponder(this);
        table->addEquip(m_Equipment, int(m_Equipment->m_EquipType));
        table->show();
    } else if (sender && sender == m_QianghuaMenuItem) {
        if (EquipUpgradeControl* popup = EquipUpgradeControl::control())
            popup->presentEquip(m_Equipment);
    }
}

void EquipCardInfoControl::updateEquip(EquipAttribute* item)
{
    // Names from the last fill are removed first, so refilling never stacks labels.
    for (CCLabelTTF* label : m_HeroLabels)
        label->removeFromParentAndCleanup(true);
    m_HeroLabels.clear();
    m_Equipment = item;
    // A null item clears only the pointer; the labels and m_EquipUid keep their earlier values.
    if (!item)
        return;
    m_EquipUid = item->m_UID;
    if (m_CardAvatar)
        m_CardAvatar->updateEquip(item);
    if (m_NameLabel)
        m_NameLabel->setString(item->m_Name.c_str());
    if (m_LevelLabel)
        m_LevelLabel->setString(std::to_string(item->m_Level).c_str());
    if (m_ValueLabel)
        m_ValueLabel->setString(std::to_string(item->m_Value).c_str());
    if (m_EffectTypeLabel) {
        // Index 0 is a blank so the type indexes directly, e.g. type 2 picks kinds[2]; a type
        // outside 1 to 3 shows an empty string.
        const char* kinds[] = {"", "攻击: ", "防御: ", "生命: "};
        const int type = int(item->m_EquipType);
        m_EffectTypeLabel->setString(type >= 1 && type <= 3 ? kinds[type] : "");
    }
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString(("\t\t" + item->m_Description).c_str());
    // Only a worn item can be replaced: the replacement goes to its wearer.
    if (m_TihuanMenuItem)
        m_TihuanMenuItem->setVisible(item->m_Wearer != nullptr);
    fillExclusiveHeroes(item);
}

void EquipCardInfoControl::fillExclusiveHeroes(const EquipAttribute* item)
{
    if (!m_ZhuanshuHeroNameLabel)
        return;
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    // The ids are kept in a std::set, so the names appear in ascending id order.
    const std::set<unsigned int>* heroes = resources->getSpecialHeroListForEquip(item->m_ID);
    if (heroes && !heroes->empty()) {
        // The hidden template label gives the start point, font and size; each name is placed
        // left-anchored at x. For example, a 60-wide name at x 10 moves x to 90.
        float x = m_ZhuanshuHeroNameLabel->getPositionX();
        const float y = m_ZhuanshuHeroNameLabel->getPositionY();
        m_ZhuanshuHeroNameLabel->setVisible(false);
        for (unsigned int hero : *heroes) {
            CCLabelTTF* name = CCLabelTTF::create(resources->getNPCName(hero).c_str(),
                                                  m_ZhuanshuHeroNameLabel->getFontName(),
                                                  m_ZhuanshuHeroNameLabel->getFontSize());
            // A label that fails to be created is skipped, and x stays where it was.
            if (!name)
                continue;
            name->setAnchorPoint(CCPoint(0, 0.5f));
            name->setColor(CustomSprites::getQualityColor(resources->getDefaultNPCQuality(hero)));
            name->setPosition(CCPoint(x, y));
            if (m_ZhuanshuHeroNode)
                m_ZhuanshuHeroNode->addChild(name);
            m_HeroLabels.push_back(name);
            // A third of the name's width between two names.
            x = name->getPositionX() + name->getContentSize().width * 4.0f / 3.0f;
        }
        return;
    }
    // With no exclusive heroes, the template label itself carries the message, in the text label's
    // font size, and the text label is hidden.
    m_ZhuanshuHeroNameLabel->setVisible(true);
    m_ZhuanshuHeroNameLabel->setString("此装备没有专属武将");
    if (m_ZhuanshuHeroTextLabel) {
        m_ZhuanshuHeroNameLabel->setFontSize(m_ZhuanshuHeroTextLabel->getFontSize());
        m_ZhuanshuHeroTextLabel->setVisible(false);
    }
    m_ZhuanshuHeroNameLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // x is half the popup's width minus half the label's width.
    m_ZhuanshuHeroNameLabel->setPositionX(getContentSize().width / 2 -
                                          m_ZhuanshuHeroNameLabel->boundingBox().size.width / 2);
    if (m_ZhuanshuHeroNode) {
        const float textHeight = m_ZhuanshuHeroTextLabel ? m_ZhuanshuHeroTextLabel->getContentSize().height : 0;
        // The node goes halfway between its laid-out y and the text height, e.g. (100 + 20) / 2 =
        // 60.
        m_ZhuanshuHeroNode->setPositionY((m_HeroNodeLaidOutY + textHeight) / 2);
    }
}

void EquipCardInfoControl::gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type)
{
    if (type != GameAchievement::kEquips && type != GameAchievement::kHeroes)
        return;
    // A preview item is not in the account, so there is nothing to look it up by.
    if (m_PreviewEquipment || !changed)
        return;
    // The item is found again by uid: a refresh may have replaced every item.
    if (EquipAttribute* item = m_EquipUid ? changed->getEquip(m_EquipUid) : nullptr) {
        // The item came back, so a close scheduled by an earlier update is cancelled.
        unschedule(schedule_selector(EquipCardInfoControl::closeIfItemGone));
        updateEquip(item);
        return;
    }
    // A reload of the player record adds its items one by one, telling each: the item may
    // still come. The old one is let go of now; the popup closes next frame if none came.
    m_Equipment = nullptr;
    // A delay of 0 runs it on the next frame, after the rest of the reload has added its items.
    scheduleOnce(schedule_selector(EquipCardInfoControl::closeIfItemGone), 0);
}

void EquipCardInfoControl::closeIfItemGone(float)
{
    // A uid of 0 finds nothing, so the popup closes.
    if (EquipAttribute* item = m_EquipUid ? account()->getEquip(m_EquipUid) : nullptr) {
        updateEquip(item);
        return;
    }
    // Removal can drop the last reference; the hold keeps this object alive until the function
    // returns.
    CCRefPtr<EquipCardInfoControl> hold(this);
    removeFromParentAndCleanup(true);
}

void EquipCardInfoControl::onEquipReplaceTableClickReplaceEquip(EquipReplaceTableControl* table, EquipAttribute* chosen)
{
    // Only a worn item has a hero to change; otherwise the pick is ignored.
    CharacterAttribute* hero = m_Equipment ? m_Equipment->m_Wearer : nullptr;
    if (!chosen || !hero)
        return;
    m_PendingReplacementUid = chosen->m_UID;
    m_PendingHeroUid = hero->m_UID;
    UpdateCharacterEquipmentsRP list;
    const int chosenType = int(chosen->m_EquipType);
    // The chosen item goes under its own type, or 0 if the type is outside 1 to 3, followed by
    // every worn item except the one being replaced. For example, a hero wearing weapon A (shown)
    // and armour B who picks weapon C sends {1,C},{2,B}.
    list.equipments.push_back({chosenType >= 1 && chosenType <= 3 ? chosenType : 0, chosen->m_UID});
    for (EquipAttribute* worn : hero->m_EquipSlot.getAllEquips())
        if (worn != m_Equipment)
            list.equipments.push_back({int(worn->m_EquipType), worn->m_UID});
    // The indicator is owned by this popup and is hidden in networkTaskDidFinished or in the
    // destructor.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->updateCharacterEquipments(this, hero->m_UID, list);
    if (table)
        table->removeFromParentAndCleanup(true);
}

void EquipCardInfoControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Applying the reply notifies observers, which can close and release this popup mid-call.
    CCRefPtr<EquipCardInfoControl> hold(this);
    if (task->getType() == kTaskReplace) {
        const uint64_t chosenUid = m_PendingReplacementUid;
        // The pending uids are cleared before the reply is read, so the destructor will not hide
        // the indicator a second time.
        m_PendingReplacementUid = 0;
        m_PendingHeroUid = 0;
        uint64_t force = 0;
        // Success needs status 200 and a readable total "force"; anything else takes the failure
        // branch.
        if (ReplyReading::statusOf(result) == 200 &&
            ReplyReading::readTotal(result, "equipment replacement", "force", force)) {
            // The hero and the items looked up again: the account may have been refreshed
            // meanwhile, and one gone leaves the change to the record fetched again.
            const auto* request = dynamic_cast<UpdateCharacterEquipmentsParameter*>(task->getParameter());
            if (request && screenreplies::applyEquipmentChange(*request, force)) {
                result->markApplied();
                // The chosen item is now the one shown; if it is not found, updateEquip gets null
                // and only the pointer is cleared.
                updateEquip(account()->getEquip(chosenUid));
            }
        } else {
            // No hint is shown when tellNoAnswer has already dealt with the result.
            if (!ReplyReading::tellNoAnswer(result))
                HintControl::showHint(ReplyReading::errorText("替换装备失败\n", result).c_str());
            // The server may have put the item on: the account is fetched again, and the
            // popup shows its item as the new record has it.
        }
    }
    // Reached for every task type, including failures.
    IndicatorControl::hideIndicator(this);
}
