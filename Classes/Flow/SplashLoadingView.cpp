/*
 * The splash screen, built from a layout. onNodeLoaded hides the loading label, start items and
 * test menu, and makes code buttons for sign-in, for switching account and, on a debug device, for
 * a typed test identity. logoAnimationComplete then subscribes to the resource-loading
 * notifications and hands control to GameLogicHandler. Progress updates the label, and completion
 * shows the buttons and starts the looping ring and particle animation. Every way of signing in
 * (the button, a platform chosen in SNSLoginControl and authorised over the network, or the test
 * dialog) ends in startLogin, which waits for the next screen's notification to slide the splash
 * away.
 */
#include "Flow/SplashLoadingView.h"

#include <cstring>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Helper/QuvUtils.h"
#include "host/Paths.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/LoginData.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "support/CCNotificationCenter.h"
#include "UI/AlertControl.h"
#include "UI/BadgeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/MenuItemButton.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UI_SplashLoadingView.ccbi";
const char* const kProgressNotification = "quvevent_game_resource_loading_progress";
const char* const kCompleteNotification = "quvevent_game_resource_load_complete";
// The dialogs go into the main scene at this z order, above children added at lower orders.
const int kDialogZOrder = 10;
// Seconds the login faces take to fade in from transparent.
const float kFadeInTime = 1.0f;
// Seconds the splash takes to slide up off the screen.
const float kLeaveTime = 0.5f;

CCNotificationCenter* notifications() { return CCNotificationCenter::sharedNotificationCenter(); }

// A sprite of the frame, transparent and fading in; null when the frame is missing.
CCSprite* fadingInSprite(const char* frame)
{
    // createWithSpriteFrameName looks the name up in the sprite frame cache, so the sheet holding
    // the frame must already be loaded.
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        CCLog("SplashLoadingView: no frame %s", frame);
        return nullptr;
    }
    sprite->setOpacity(0);
    sprite->runAction(CCFadeIn::create(kFadeInTime));
    return sprite;
}

// A code-made button in the menu, one touch level before the login menu.
MenuItemButton* addButton(CCMenu* menu, CCMenu* loginMenu, CCObject* target, SEL_MenuHandler handler)
{
    MenuItemButton* button = MenuItemButton::create();
    button->setTarget(target, handler);
    // A null menu still yields a button, unattached, so callers can set its image and visibility
    // without a check.
    if (menu) {
        menu->addChild(button);
        if (loginMenu)
            menu->setTouchPriority(loginMenu->getTouchPriority() - 1);
    }
    return button;
}

} // namespace

SplashLoadingView* SplashLoadingView::create() { return createNode<SplashLoadingView>(); }

SplashLoadingView* SplashLoadingView::control()
{
    return readScreenLayout<SplashLoadingView, SplashLoadingViewLoader>(kLayout, "splash");
}

// Observers are also removed here, in case the view is destroyed without passing through onExit.
SplashLoadingView::~SplashLoadingView() { notifications()->removeAllObservers(this); }

void SplashLoadingView::onExit()
{
    // The notification center keeps this view as a plain observer, so it must be dropped before
    // the view leaves the scene.
    notifications()->removeAllObservers(this);
    CCNode::onExit();
}

SEL_MenuHandler SplashLoadingView::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onLoginMenuItem:") == 0
               ? menu_selector(SplashLoadingView::onLoginMenuItem)
               : nullptr;
}

SEL_CCControlHandler SplashLoadingView::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool SplashLoadingView::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The chain stops at the first matching name; unbound names are still reported as handled.
        bindLayoutMember(name, "m_Logo", node, m_Logo) || bindLayoutMember(name, "m_LoadingLabel", node, m_LoadingLabel) ||
            bindLayoutMember(name, "m_VersionLabel", node, m_VersionLabel) ||
            bindLayoutMember(name, "m_Background", node, m_Background) ||
            bindLayoutMember(name, "m_GuangHuan", node, m_GuangHuan) ||
            bindLayoutMember(name, "m_GuangXianA", node, m_GuangXianA) ||
            bindLayoutMember(name, "m_GuangXianB", node, m_GuangXianB) ||
            bindLayoutMember(name, "m_Cloud", node, m_Cloud) ||
            bindLayoutMember(name, "m_EmitterNode", node, m_EmitterNode) ||
            bindLayoutMember(name, "m_LoginMenu", node, m_LoginMenu) ||
            bindLayoutMember(name, "m_AccountMenu", node, m_AccountMenu) ||
            bindLayoutMember(name, "m_TestMenu", node, m_TestMenu) ||
            bindLayoutMember(name, "m_StartBackground", node, m_StartBackground) ||
            bindLayoutMember(name, "m_StartMenuItem", node, m_StartMenuItem);
    }
    return true;
}

void SplashLoadingView::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_LoadingLabel)
        m_LoadingLabel->setVisible(false);
    // No login menu is passed, so the login menu's priority stays as the layout set it; the button
    // exists even when the menu is null.
    m_LoginButton = addButton(m_LoginMenu, nullptr, this, menu_selector(SplashLoadingView::onLoginMenuItem));
    if (m_LoginMenu) {
        const CCSize size = m_LoginMenu->getContentSize();
        m_LoginButton->setPosition(CCPoint(size.width / 2, size.height / 2));
    }
    // Hidden until loading completes and showLoginButton gives it a face.
    m_LoginButton->setVisible(false);
    m_SwitchAccountButton =
        addButton(m_AccountMenu, m_LoginMenu, this, menu_selector(SplashLoadingView::onSwitchAccountMenuItem));
    // The typed identity signs in as anyone: only the debug-device setting offers it.
    if (QuvUtils::isDebugDeviceEnabled())
        m_TestButton = addButton(m_TestMenu, m_LoginMenu, this, menu_selector(SplashLoadingView::onTestMenuItem));
    if (m_VersionLabel)
        m_VersionLabel->setString(host::buildVersion());
    if (m_StartBackground)
        m_StartBackground->setVisible(false);
    if (m_StartMenuItem)
        m_StartMenuItem->setVisible(false);
    // Hidden first: the loading may complete at once (when everything is loaded) and
    // the debug device's test menu then shows with the start button.
    if (m_TestMenu)
        m_TestMenu->setVisible(false);
    // Runs at once after loading, without waiting for any logo motion.
    logoAnimationComplete();
}

void SplashLoadingView::logoAnimationComplete()
{
    // Both observers are registered before GameLogicHandler is told below, so progress or
    // completion posted within that call still arrives here.
    notifications()->addObserver(this, callfuncO_selector(SplashLoadingView::listenToResourceLoadingProgress),
                                 kProgressNotification, nullptr);
    notifications()->addObserver(this, callfuncO_selector(SplashLoadingView::respondToResourceLoadComplete),
                                 kCompleteNotification, nullptr);
    notifications()->postNotification("quvevent_splash_logo_animation_complete");
    GameLogicHandler::sharedHandler()->handleSplashLogoAnimationComplete();
}

void SplashLoadingView::listenToResourceLoadingProgress(CCObject*)
{
    if (!m_LoadingLabel)
        return;
    // The label appears with the first progress notification and stays shown until completion
    // hides it.
    if (!m_LoadingLabel->isVisible())
        m_LoadingLabel->setVisible(true);
    const float progress = GameDataManager::sharedManager()->getResourceLoadingProgress();
    // The fraction is truncated, so 0.456 shows as 45, and %% prints a literal percent sign.
    m_LoadingLabel->setString(QuvUtils::format("加载资源 %d%%", static_cast<int>(progress * 100)).c_str());
}

void SplashLoadingView::respondToResourceLoadComplete(CCObject*)
{
    if (m_LoadingLabel)
        m_LoadingLabel->setVisible(false);
    showLoginButton();
    startInfiniteSplashAnimation();
}

void SplashLoadingView::showLoginButton()
{
    if (m_LoginMenu) {
        // An empty node the size of the login menu becomes the button's face, so the whole menu
        // area is the button, with the hint centred in it.
        CCNode* face = CCNode::create();
        const CCSize size = m_LoginMenu->getContentSize();
        face->setContentSize(size);
        if (CCSprite* hint = fadingInSprite("QUV_UI_Login_Hint.png")) {
            hint->setScale(0.7f);
            hint->setPosition(CCPoint(size.width / 2, size.height / 2));
            face->addChild(hint);
        }
        m_LoginButton->setNormalImage(face);
    }
    // The switch-account button keeps no face if the frame is missing.
    if (CCSprite* face = fadingInSprite("QUV_UI_Login.png"))
        m_SwitchAccountButton->setNormalImage(face);
    // Set only on a debug device, where onNodeLoaded made the test button.
    if (m_TestButton) {
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteZhanghaoDengluButton)) {
            // Marked as the tester's way in, at the face's top right corner.
            if (BadgeControl* badge = BadgeControl::control()) {
                badge->updateBadgeString("测试");
                const CCSize size = face->getContentSize();
                // Placed at the face's width and height, its top right corner in the face's own
                // coordinates.
                badge->setPosition(CCPoint(size.width, size.height));
                face->addChild(badge);
            }
            m_TestButton->setNormalImage(face);
        }
        if (m_TestMenu)
            m_TestMenu->setVisible(true);
    }
    if (m_StartBackground)
        m_StartBackground->setVisible(true);
    if (m_StartMenuItem)
        m_StartMenuItem->setVisible(true);
}

void SplashLoadingView::startInfiniteSplashAnimation()
{
    if (m_GuangHuan) {
        // Each cycle snaps the ring to scale 0.3, then grows it to 2.0 over 10 seconds, without
        // end.
        m_GuangHuan->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
            CCScaleTo::create(0, 0.3f), CCScaleTo::create(10, 2.0f))));
    }
    // This guard keeps a second completion from adding a second emitter, and there is no emitter
    // without its layout node.
    if (m_SunParticle || !m_EmitterNode)
        return;
    m_SunParticle = CCParticleSystemQuad::create("particle_sun.plist");
    if (!m_SunParticle)
        return;
    // The particle takes the light-spot frame's texture and rect when the cache has the frame;
    // otherwise it keeps the texture from its plist.
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_UI_GuangBan.png"))
        m_SunParticle->setTextureWithRect(frame->getTexture(), frame->getRect());
    m_EmitterNode->addChild(m_SunParticle);
}

void SplashLoadingView::startLogin()
{
    // Whichever of the two screens is entered next ends the splash.
    notifications()->addObserver(this, callfuncO_selector(SplashLoadingView::respondToUITransition),
                                 "quvevent_ui_will_enter_start_menu", nullptr);
    notifications()->addObserver(this, callfuncO_selector(SplashLoadingView::respondToUITransition),
                                 "quvevent_ui_will_enter_home_menu", nullptr);
    GameLogicHandler::sharedHandler()->loginGame();
}

void SplashLoadingView::respondToUITransition(CCObject*)
{
    // Both observers are removed, so the slide runs only once even if both notifications arrive.
    notifications()->removeObserver(this, "quvevent_ui_will_enter_start_menu");
    notifications()->removeObserver(this, "quvevent_ui_will_enter_home_menu");
    // Disabled so the login cannot be tapped again during the slide.
    m_LoginButton->setEnabled(false);
    if (m_SunParticle)
        m_SunParticle->stopSystem();
    if (m_EmitterNode)
        m_EmitterNode->setVisible(false);
    // Moves up by its own height over kLeaveTime, then removes itself with cleanup.
    runAction(CCSequence::createWithTwoActions(CCMoveBy::create(kLeaveTime, CCPoint(0, getContentSize().height)),
                                               CCRemoveSelf::create(true)));
}

void SplashLoadingView::onLoginMenuItem(CCObject*) { startLogin(); }

void SplashLoadingView::onSwitchAccountMenuItem(CCObject*)
{
    // control() returns null when the layout cannot be read, and then nothing is shown.
    if (SNSLoginControl* dialog = SNSLoginControl::control()) {
        dialog->setResponder(this);
        SceneManager::sharedManager()->getMainScene()->addChild(dialog, kDialogZOrder);
    }
}

void SplashLoadingView::onSNSLoginControlLogin(SNSLoginControl* control, QUV_PLATFORM platform)
{
    // The dialog plays its exit while the authorisation request runs; the result comes back to
    // networkTaskDidFinished.
    control->exitWithAnimation();
    NetworkManager::sharedManager()->getPlatformAuth(platform, this);
}

void SplashLoadingView::onSNSLoginControlClose(SNSLoginControl* control) { control->exitWithAnimation(); }

void SplashLoadingView::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // A failure of any task shows the authorisation alert and stops there.
    if (result->isFailed()) {
        AlertControl::showFailure("授权失败\n", result->getError(), AlertControl::ControlTypeConfirmCancel,
                                  kCCTextAlignmentCenter);
        return;
    }
    const BindAccountTaskResult* identity = dynamic_cast<BindAccountTaskResult*>(result);
    // Only a type 4 task whose result is a BindAccountTaskResult goes on to sign in.
    if (task->getType() != 4 || !identity)
        return;
    // The platform, uid and nickname are cached before startLogin so the sign-in can use them.
    GameDataManager::sharedManager()->m_LoginData->cacheData(identity->platform, identity->uid.c_str(),
                                                             identity->nickname.c_str());
    startLogin();
}

void SplashLoadingView::onTestMenuItem(CCObject*)
{
    // The debug-device setting is read again on each tap, so with it off no dialog opens even if
    // the button exists.
    if (!QuvUtils::isDebugDeviceEnabled())
        return;
    if (InputDeviceNameView* dialog = InputDeviceNameView::control()) {
        dialog->setResponder(this);
        SceneManager::sharedManager()->getMainScene()->addChild(dialog, kDialogZOrder);
    }
}

void SplashLoadingView::onInputDeviceNameViewConfirm(InputDeviceNameView* view)
{
    if (!QuvUtils::isDebugDeviceEnabled())
        return;
    const std::string name = view->getDeviceName();
    // An empty name falls back to the debug device ID; any other name becomes an identity with
    // platform value 0 and that name.
    QuvDeviceIdentity identity = name.empty() ? QuvUtils::getDebugDeviceIDString(false) : QuvDeviceIdentity(0, name);
    // The identity is cached as a platform and name pair just before startLogin signs in.
    GameDataManager::sharedManager()->cacheLoginData(
        std::make_pair(static_cast<QUV_PLATFORM>(identity.first), identity.second));
    startLogin();
}
