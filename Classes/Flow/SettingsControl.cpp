/*
 * Lists the settings as image items in a menu inside a vertical scroll view built in code. It sets
 * the switch items' look from the stored config and asks the server for its copy while a loading
 * indicator shows. A tap toggles music or sound locally and uploads the change with a mask, or
 * opens another screen. networkTaskDidFinished adopts the server's switches, uploads both local
 * ones when the server answers 404, and hides the indicator.
 */
#include "Flow/SettingsControl.h"

#include <cstring>

#include "Data/ResourceManage.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/ScrollViewPro.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_Settings.ccbi";
// The height of one row in layout points, before the resolution scale is applied.
const float kRowHeight = 73.0f;
// The frame shows this many rows; the list opens with its first rows in it.
const int kRowsInFrame = 4;
// After the scroll view, which sees every touch first.
const int kItemMenuPriority = 1;
// The task types networkTaskDidFinished tells apart with task->getType().
enum { kTaskUpdateSettings = 33, kTaskGetSettings = 34 };

// The stored switches that the switch items mirror and the uploads read.
SystemConfig& localSettings() { return GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig; }

void alertFailure(const char* title, const NetworkTaskResult* result)
{
    // Failures on this panel show a centred alert with confirm and cancel, built from the error.
    AlertControl::showFailure(title, result->getError(), AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
}

} // namespace

SettingsControl* SettingsControl::create() { return createNode<SettingsControl>(); }

SettingsControl* SettingsControl::control()
{
    return readScreenLayout<SettingsControl, SettingsControlLoader>(kLayout, "settings panel");
}

// A request still pending when the panel goes must not leave its indicator on screen.
SettingsControl::~SettingsControl() { IndicatorControl::hideIndicator(this); }

SEL_MenuHandler SettingsControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onSettingItem:") == 0 ? menu_selector(SettingsControl::onSettingItem)
                                                                      : nullptr;
}

SEL_CCControlHandler SettingsControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool SettingsControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TableContainer", node, m_TableContainer);
    return true;
}

void SettingsControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Without the container there is no list, no menu and no settings request; itemWithTag then
    // returns null, so showSwitch does nothing.
    if (!m_TableContainer) {
        CCLogRefusal(kLayout, "has no m_TableContainer; the settings cannot be listed");
        return;
    }
    const CCSize frame = m_TableContainer->getContentSize();
    m_ScrollView = ScrollViewPro::create(frame, nullptr);
    if (!m_ScrollView)
        return;
    m_ScrollView->setDirection(extension::kCCScrollViewDirectionVertical);
    m_TableContainer->addChild(m_ScrollView);
    m_ItemMenu = CCMenu::create();
    // A higher value than the scroll view's means the scroll view sees a touch first and can claim
    // a drag before an item does.
    m_ItemMenu->setTouchPriority(kItemMenuPriority);
    m_ScrollView->getContainer()->addChild(m_ItemMenu);

    const SystemConfig& settings = localSettings();
    // Rows in list order, top first; a null selected image leaves the item's default selected
    // look.
    const struct {
        int tag;
        CCNode* normal;
        CCNode* selected;
    } rows[] = {
        {kMusic, CustomSprites::backgroundMusicSettingSprite(false), CustomSprites::backgroundMusicSettingSprite(true)},
        {kSound, CustomSprites::gameSoundEffectSettingSprite(false), CustomSprites::gameSoundEffectSettingSprite(true)},
        {kBindAccount, CustomSprites::bindAccountSettingSprite(), nullptr},
        {kGiftCode, CustomSprites::customNode(kCustomSpriteSettingDuihuan), nullptr},
        {kAnnouncements, CustomSprites::customNode(kCustomSpriteSettingGonggao), nullptr},
        {kBackToLogin, CustomSprites::backToLoginSettingSprite(), nullptr},
    };
    const int count = static_cast<int>(sizeof(rows) / sizeof(rows[0]));
    // For example, at scale 1 a row is 73 points, and six rows make the list 438 high.
    const float row = kRowHeight * QuvUtils::getResolutionScale();
    const CCSize listSize(frame.width, row * count);
    m_ScrollView->setContentSize(listSize);
    m_ItemMenu->setContentSize(listSize);
    m_ItemMenu->setAnchorPoint(CCPointZero);
    m_ItemMenu->setPosition(CCPointZero);
    // The offset goes negative when the list is longer than the frame: with six rows y = 73 * (4 -
    // 6) = -146, which lowers the content so its first rows are in view.
    m_ScrollView->setContentOffset(CCPoint(0, row * (kRowsInFrame - count)), false);
    for (int i = 0; i < count; ++i) {
        CCMenuItemImage* item = CCMenuItemImage::create();
        item->setTag(rows[i].tag);
        if (rows[i].normal)
            item->setNormalImage(rows[i].normal);
        if (rows[i].selected)
            item->setSelectedImage(rows[i].selected);
        item->ignoreAnchorPointForPosition(true);
        // Positions count up from the bottom: row 0 sits at 73 * 5 = 365 and the last row at 0, so
        // the first row is on top.
        item->setPosition(CCPoint(0, row * (count - 1 - i)));
        item->setTarget(this, menu_selector(SettingsControl::onSettingItem));
        m_ItemMenu->addChild(item);
    }
    // Only the two switches have a selected face; the other rows show their normal image alone.
    showSwitch(kMusic, settings.m_BackgroundMusicEnable);
    showSwitch(kSound, settings.m_GameSoundEffectEnable);

    // The indicator stays until networkTaskDidFinished hides it, or the destructor does if the
    // panel goes first.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getSettings(this);
}

CCMenuItemImage* SettingsControl::itemWithTag(int tag) const
{
    // A child with the tag that is not an image item gives null, as does a missing one.
    return m_ItemMenu ? dynamic_cast<CCMenuItemImage*>(m_ItemMenu->getChildByTag(tag)) : nullptr;
}

void SettingsControl::showSwitch(int tag, bool on)
{
    CCMenuItemImage* item = itemWithTag(tag);
    if (!item)
        return;
    // selected() and unselected() change only the look here; the setting itself is changed
    // elsewhere.
    if (on)
        item->selected();
    else
        item->unselected();
}

void SettingsControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void SettingsControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void SettingsControl::uploadSettings(bool music, bool sound, int mask)
{
    SettingsData settings;
    settings.music = music;
    settings.sound = sound;
    // The mask names the changed switch: 1 for music, 2 for sound, 3 for both, as in the 404
    // upload.
    settings.mask = mask;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->updateSettings(this, settings);
}

void SettingsControl::onSettingItem(CCObject* sender)
{
    CCMenuItem* item = dynamic_cast<CCMenuItem*>(sender);
    if (!item)
        return;
    const int tag = item->getTag();
    CCRefPtr<SettingsControl> hold(this);  // back to login takes the panel away
    SystemConfig& settings = localSettings();
    // The menu's press changed the switch's look; it shows the setting until changed.
    if (tag == kMusic)
        showSwitch(kMusic, settings.m_BackgroundMusicEnable);
    else if (tag == kSound)
        showSwitch(kSound, settings.m_GameSoundEffectEnable);
    // A touch that moved the scroll view was a scroll. The switch is already back to its stored
    // look, so nothing else happens.
    if (m_ScrollView && m_ScrollView->isLastTouchMoved())
        return;
    switch (tag) {
    case kMusic: {
        // The switch is applied on the device and in the stored config before the upload, so it
        // does not wait on the server.
        const bool on = !settings.m_BackgroundMusicEnable;
        GameDataManager::sharedManager()->setBackgroundMusicEnable(on);
        showSwitch(kMusic, on);
        // Sound is sent as true here, with mask 1 naming music as the changed field.
        uploadSettings(on, true, 1);
        break;
    }
    case kSound: {
        const bool on = !settings.m_GameSoundEffectEnable;
        GameDataManager::sharedManager()->setGameSoundEffectEnable(on);
        showSwitch(kSound, on);
        uploadSettings(true, on, 2);
        break;
    }
    case kBindAccount:
        HintControl::showHint("绑定功能暂未开放");
        break;
    case kBackToLogin:
        GameLogicHandler::sharedHandler()->logoutGame();
        break;
    case kGiftCode:
        FlowScreens::open(FlowScreens::shared().showGiftCodeScreen, "LipinDuihuanControl");
        break;
    case kAnnouncements:
        GameLogicHandler::sharedHandler()->loadServerGonggao(true);
        break;
    case kUserCentre:
        HintControl::showHint("用户中心暂未开放");
        break;
    default:
        break;
    }
}

void SettingsControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() == kTaskGetSettings) {
        const SystemConfig& local = localSettings();
        // A 404 means the server holds no settings, so both local switches are uploaded with mask
        // 3.
        if (result->isFailed() && result->getError().code == 404) {
            uploadSettings(local.m_BackgroundMusicEnable, local.m_GameSoundEffectEnable, 3);
        } else if (result->isFailed()) {
            alertFailure("设置页面获取失败\n", result);
        } else if (const GetSettingsTaskResult* server = dynamic_cast<GetSettingsTaskResult*>(result)) {
            CCLog("设置页面获取成功");
            // Only a switch that differs from the local one is changed on the device and redrawn.
            if (server->settings.music != local.m_BackgroundMusicEnable) {
                GameDataManager::sharedManager()->setBackgroundMusicEnable(server->settings.music);
                showSwitch(kMusic, server->settings.music);
            }
            if (server->settings.sound != local.m_GameSoundEffectEnable) {
                GameDataManager::sharedManager()->setGameSoundEffectEnable(server->settings.sound);
                showSwitch(kSound, server->settings.sound);
            }
        }
    } else if (task->getType() == kTaskUpdateSettings) {
        if (result->isFailed()) {
            alertFailure("设置页面更新失败\n", result);
        } else {
            // The switches already show what was sent.
            result->markApplied();
            CCLog("设置页面更新成功");
        }
    }
    // Hidden after every task type and outcome, including the 404 branch that has just started an
    // upload.
    IndicatorControl::hideIndicator(this);
}
