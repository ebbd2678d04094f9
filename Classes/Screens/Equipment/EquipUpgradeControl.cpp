/*
 * Runs the strengthen popup for one item. presentEquip puts it on the main scene, fill copies the
 * item's name, level and value and the account's copper into the labels, and requestPreview asks
 * the server what the next step gives and costs. The strengthen button sends the upgrade request.
 * Both replies come back through networkTaskDidFinished, which either shows the preview or writes
 * the strengthening into the account and plays the level-up effect. Account reloads reach
 * gameAchievementUpdated, which refills the popup from the current item of the kept uid or closes
 * it when that item is gone.
 */
#include "Screens/Equipment/EquipUpgradeControl.h"

#include <cstring>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "Data/EquipAttribute.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/EquipCardLargeControl.h"
#include "Screens/Equipment/EquipmentParts.h"
#include "Screens/ScreenReplies.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_EquipUpgrade.ccbi";
const int kTaskPreview = 75;
const int kTaskStrengthen = 76;
const int kSubErrorHighestLevel = 3008;
// The dispatcher hands touches to lower numbers first, so the menu at -130 sees a tap before the
// popup's own handler at -129 swallows it. The buttons therefore work while everything beneath is
// blocked.
const int kMenuPriority = -130;
const int kBlockPriority = -129;
const ccColor3B kGreyed = {166, 166, 166};

void setLabel(CCNode* node, const std::string& text)
{
    if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(node))
        label->setString(text.c_str());
}

void setChildLabel(CCNode* group, int tag, const std::string& text)
{
    if (group)
        setLabel(group->getChildByTag(tag), text);
}

// Labels a value group with the kind followed by a colon and sets its kind icon; a type with no
// kind gives just the colon.
void setKind(CCNode* group, int type)
{
    if (!group)
        return;
    setChildLabel(group, EquipUpgradeControl::kTagKind, std::string(equipmentparts::valueKind(type)) + ":");
    equipmentparts::showKindIcon(dynamic_cast<CCSprite*>(group->getChildByTag(EquipUpgradeControl::kTagKindIcon)), type);
}

// The value of the first entry of an item's "force" list.

GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }

} // namespace

EquipUpgradeControl* EquipUpgradeControl::create() { return createNode<EquipUpgradeControl>(); }

EquipUpgradeControl* EquipUpgradeControl::control()
{
    // Registered before the read so the layout's card node can be made by its own loader.
    registerLayoutClass<EquipCardLargeControl, EquipCardLargeControlLoader>();
    return readScreenLayout<EquipUpgradeControl, EquipUpgradeControlLoader>(kLayout, "strengthen popup");
}

// A request still out when the popup goes must not leave its indicator on screen.
EquipUpgradeControl::~EquipUpgradeControl() { IndicatorControl::hideIndicator(this); }

SEL_MenuHandler EquipUpgradeControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only selectors aimed at this popup are resolved; any other target or name yields null.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onQiangHua:") == 0)
        return menu_selector(EquipUpgradeControl::onQiangHua);
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(EquipUpgradeControl::onClose);
    return nullptr;
}

bool EquipUpgradeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Each binder is tried in turn, and the chain stops at the first that returns true. Names
    // matching none are ignored, and true is returned for every name.
    if (target == this)
        bindLayoutMember(name, "m_Menu", node, m_Menu) ||
            bindLayoutMember(name, "m_LevelUpEffectSprite", node, m_LevelUpEffectSprite) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_ValueLabel", node, m_ValueLabel) ||
            bindLayoutMember(name, "m_TongqianOwnedLabel", node, m_TongqianOwnedLabel) ||
            bindLayoutMember(name, "m_TongqianWillCostLabel", node, m_TongqianWillCostLabel) ||
            bindLayoutMember(name, "m_ValueInfoCurrent", node, m_ValueInfoCurrent) ||
            bindLayoutMember(name, "m_ValueInfoPreview", node, m_ValueInfoPreview) ||
            bindLayoutMember(name, "m_QianghuaMenuItem", node, m_QianghuaMenuItem) ||
            bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar);
    return true;
}

void EquipUpgradeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_Menu)
        m_Menu->setTouchPriority(kMenuPriority);
    // The button gets a custom face. Its disabled image is that face blended grey, which shows
    // while the level-up effect plays.
    if (m_QianghuaMenuItem)
        if (CCSprite* face = CustomSprites::qianghuaButtonSprite()) {
            m_QianghuaMenuItem->setNormalImage(face);
            if (CCNode* greyed = CustomSprites::renderTextureWithBlendColor(face, kGreyed))
                m_QianghuaMenuItem->setDisabledImage(greyed);
        }
    if (m_LevelUpEffectSprite)
        m_LevelUpEffectSprite->setVisible(false);
    // From here on, account changes reach gameAchievementUpdated.
    account()->addObserver(this);
}

void EquipUpgradeControl::onEnter()
{
    CCLayer::onEnter();
    // The flag keeps a second onEnter from adding the popup to the dispatcher twice, and lets
    // onExit remove it only when it was added.
    if (!m_TouchRegistered) {
        // Swallowing at this priority, with ccTouchBegan always claiming, stops here every touch
        // the menu did not take.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kBlockPriority, true);
        m_TouchRegistered = true;
    }
}

void EquipUpgradeControl::onExit()
{
    if (m_TouchRegistered) {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_TouchRegistered = false;
    }
    CCLayer::onExit();
}

bool EquipUpgradeControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void EquipUpgradeControl::presentEquip(EquipAttribute* item)
{
    // Added before filling, so the popup is running when a reply or an account update arrives;
    // gameAchievementUpdated ignores a popup that is not running.
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    updateEquip(item);
}

void EquipUpgradeControl::updateEquip(EquipAttribute* item)
{
    // A null item leaves the popup as it was and sends no request.
    if (!item)
        return;
    fill(item);
    requestPreview();
}

void EquipUpgradeControl::fill(EquipAttribute* item)
{
    // The uid, level and value are kept so a later account update can find the item again and tell
    // whether its next step changed.
    m_EquipUid = item->m_UID;
    m_ShownLevel = item->m_Level;
    m_ShownValue = item->m_Value;
    if (m_CardAvatar)
        m_CardAvatar->updateEquip(item);
    const std::string kind = equipmentparts::valueKind(int(item->m_EquipType));
    if (m_NameLabel)
        m_NameLabel->setString(item->m_Name.c_str());
    setLabel(m_LevelLabel, "等级: " + std::to_string(item->m_Level));
    setLabel(m_ValueLabel, kind + ": " + std::to_string(item->m_Value));
    setChildLabel(m_ValueInfoCurrent, kTagLevel, std::to_string(item->m_Level));
    setChildLabel(m_ValueInfoCurrent, kTagValue, std::to_string(item->m_Value));
    setKind(m_ValueInfoCurrent, int(item->m_EquipType));
    setKind(m_ValueInfoPreview, int(item->m_EquipType));
    setLabel(m_TongqianOwnedLabel, std::to_string(account()->m_TongqianAmount));
}

void EquipUpgradeControl::requestPreview()
{
    // The indicator is tied to this popup. It is hidden when any task reports back, or when the
    // popup is destroyed.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->previewEquipmentLevelUp(this, m_EquipUid);
}

void EquipUpgradeControl::onQiangHua(CCObject*)
{
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->upgradeEquipmentLevel(this, m_EquipUid);
}

void EquipUpgradeControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void EquipUpgradeControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the popup alive to the end of the method, even if something called here removes it
    // from the scene.
    CCRefPtr<EquipUpgradeControl> hold(this);
    const int type = task->getType();
    if (type == kTaskPreview || type == kTaskStrengthen) {
        screenreplies::StrengtheningReply strengthened;
        // A status other than 200 skips reading. For a preview, reading and showing are one step;
        // a strengthening is only read here into strengthened.
        const bool read = ReplyReading::statusOf(result) == 200 &&
                          (type == kTaskPreview
                               ? showPreview(result)
                               : screenreplies::readStrengthening(ReplyReading::replyOf(result), strengthened));
        if (!read) {
            // The kSubErrorHighestLevel code gets its own hint rather than the general refusal
            // message.
            if (result->getErrorCode() == kSubErrorHighestLevel)
                HintControl::showHint("当前已升至最高等级");
            else
                ReplyReading::tellRefusal(result);
            // Strengthened, perhaps, to what is not known: the account is fetched again
            // where the task ends.
        } else if (type == kTaskStrengthen && applyStrengthening(strengthened)) {
            // The result is marked applied only when the strengthening was written into the
            // account.
            result->markApplied();
        }
    }
    // Runs for every task type, so the indicator goes even for a task this popup does not read.
    IndicatorControl::hideIndicator(this);
}

void EquipUpgradeControl::gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type)
{
    // A reload of the player record tells of heroes as it adds each, its old items still
    // held, and once more when its items are in: the last word holds. A popup off the
    // screen asks nothing.
    if (type != GameAchievement::kHeroes || !changed || !m_EquipUid || !isRunning())
        return;
    // Looked up again by uid in the changed account, since items held before the reload may be
    // gone.
    EquipAttribute* item = changed->getEquip(m_EquipUid);
    if (!item) {
        CCRefPtr<EquipUpgradeControl> hold(this);
        removeFromParentAndCleanup(true);
        return;
    }
    // Another level or value has another next step.
    const bool stepChanged = item->m_Level != m_ShownLevel || item->m_Value != m_ShownValue;
    fill(item);
    // For example, a shown level of 5 against a current level of 6 refills the labels and asks for
    // a new preview. Equal level and value only refill the labels, copper included.
    if (stepChanged)
        requestPreview();
}

bool EquipUpgradeControl::showPreview(const NetworkTaskResult* result)
{
    const Json::Value& reply = ReplyReading::replyOf(result);
    // A reply failing the check changes no label.
    if (!ReplyCheck(reply, "strengthening preview").ok())
        return false;
    // The cost label shows the price's amount. The preview group gets the returned equipment's
    // level and its first force value.
    setLabel(m_TongqianWillCostLabel, std::to_string(QuvJson::uint64Of(QuvJson::member(reply, "price"), "amount")));
    const Json::Value& equipment = QuvJson::member(reply, "equipment");
    setChildLabel(m_ValueInfoPreview, kTagLevel, std::to_string(QuvJson::intOf(equipment, "level")));
    setChildLabel(m_ValueInfoPreview, kTagValue, std::to_string(screenreplies::firstForce(equipment)));
    return true;
}

bool EquipUpgradeControl::applyStrengthening(const screenreplies::StrengtheningReply& strengthened)
{
    // An item gone meanwhile leaves the strengthening to the record fetched again.
    if (!account()->getEquip(strengthened.uid)) {
        CCLog("strengthened item %llu is gone; nothing of it is applied", static_cast<unsigned long long>(strengthened.uid));
        return false;
    }
    // Copper, the player's force and the item's level and value are written only after the item is
    // known to exist, so a missing item leaves the account untouched.
    account()->setTongqianAmount(strengthened.copper);
    GameDataManager::sharedManager()->setPlayerZhandouli(strengthened.force);
    account()->updateEquip(strengthened.uid, strengthened.level, strengthened.value);
    // A strengthening of another item updates the account but not this popup.
    if (strengthened.uid != m_EquipUid)
        return true;
    // Fetched again after updateEquip so the popup shows the stored values. updateEquip also asks
    // for the next step's preview.
    if (EquipAttribute* item = account()->getEquip(strengthened.uid)) {
        updateEquip(item);
        playQianghuaEffect();
    }
    return true;
}

void EquipUpgradeControl::playQianghuaEffect()
{
    // The button stays disabled until qianghuaEffectComplete, so it cannot send a second
    // strengthening while the effect plays.
    if (m_QianghuaMenuItem)
        m_QianghuaMenuItem->setEnabled(false);
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_Equip_LevelUp");
    // Without the sprite or the animation, the button is enabled again at once.
    if (!m_LevelUpEffectSprite || !animation) {
        qianghuaEffectComplete();
        return;
    }
    m_LevelUpEffectSprite->setVisible(true);
    // The sprite plays the animation, hides itself and then re-enables the button.
    m_LevelUpEffectSprite->runAction(CCSequence::create(CCAnimate::create(animation), CCHide::create(),
                                                        CCCallFunc::create(this, callfunc_selector(EquipUpgradeControl::qianghuaEffectComplete)),
                                                        nullptr));
}

void EquipUpgradeControl::qianghuaEffectComplete()
{
    if (m_QianghuaMenuItem)
        m_QianghuaMenuItem->setEnabled(true);
}
