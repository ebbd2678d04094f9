#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/InputDeviceNameView.h"
#include "Flow/SNSLoginControl.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCParticleSystemQuad;
class CCSprite;
}

class MenuItemButton;

// The first screen and the login screen: the game's art and version while the resources
// preload, with the progress in per cent; then the start button, which signs in with the
// cached identity, and the account button, which switches to a social platform or Game
// Center. A button for a typed test identity exists only when the debug-device setting
// is on. When the flow leaves for the new-player or the home menu, the splash slides up
// out of the screen and removes itself.
class SplashLoadingView : public cc::CCNode,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener,
                          public InputDeviceNameViewResponder,
                          public SNSLoginControlResponder,
                          public NetworkTaskResponder {
public:
    static SplashLoadingView* create();
    static const char* className() { return "SplashLoadingView"; }
    // "QUV_UI_SplashLoadingView.ccbi"; null, with a log line, when it cannot be read.
    static SplashLoadingView* control();

    ~SplashLoadingView() override;
    // A splash taken out of the scene hears no more notifications.
    void onExit() override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void onSNSLoginControlLogin(SNSLoginControl* control, QUV_PLATFORM platform) override;
    void onSNSLoginControlClose(SNSLoginControl* control) override;
    void onInputDeviceNameViewConfirm(InputDeviceNameView* view) override;

    void logoAnimationComplete();
    void listenToResourceLoadingProgress(cc::CCObject* sender);
    void respondToResourceLoadComplete(cc::CCObject* sender);
    void respondToUITransition(cc::CCObject* sender);
    void showLoginButton();
    void startInfiniteSplashAnimation();
    // Signs in, and slides away once the flow leaves for another menu.
    void startLogin();

    void onLoginMenuItem(cc::CCObject* sender);
    void onSwitchAccountMenuItem(cc::CCObject* sender);
    void onTestMenuItem(cc::CCObject* sender);

    cc::CCLabelTTF* getLoadingLabel() const { return m_LoadingLabel; }
    cc::CCLabelTTF* getVersionLabel() const { return m_VersionLabel; }
    cc::CCMenuItemImage* getStartMenuItem() const { return m_StartMenuItem; }
    cc::CCSprite* getStartBackground() const { return m_StartBackground; }
    MenuItemButton* getLoginButton() const { return m_LoginButton; }
    MenuItemButton* getSwitchAccountButton() const { return m_SwitchAccountButton; }
    // Null unless the debug-device setting is on.
    MenuItemButton* getTestButton() const { return m_TestButton; }
    cc::CCMenu* getTestMenu() const { return m_TestMenu; }
    cc::CCMenu* getAccountMenu() const { return m_AccountMenu; }
    cc::CCParticleSystemQuad* getSunParticle() const { return m_SunParticle; }
    cc::CCNode* getEmitterNode() const { return m_EmitterNode; }
    cc::CCSprite* getGuangHuan() const { return m_GuangHuan; }

private:
    cc::CCSprite* m_Logo = nullptr;
    cc::CCLabelTTF* m_LoadingLabel = nullptr;
    cc::CCLabelTTF* m_VersionLabel = nullptr;
    cc::CCSprite* m_Background = nullptr;
    cc::CCSprite* m_GuangHuan = nullptr;
    cc::CCSprite* m_GuangXianA = nullptr;
    cc::CCSprite* m_GuangXianB = nullptr;
    cc::CCSprite* m_Cloud = nullptr;
    cc::CCNode* m_EmitterNode = nullptr;
    cc::CCMenu* m_LoginMenu = nullptr;
    cc::CCMenu* m_AccountMenu = nullptr;
    cc::CCMenu* m_TestMenu = nullptr;
    cc::CCSprite* m_StartBackground = nullptr;
    cc::CCMenuItemImage* m_StartMenuItem = nullptr;
    MenuItemButton* m_LoginButton = nullptr;
    MenuItemButton* m_SwitchAccountButton = nullptr;
    MenuItemButton* m_TestButton = nullptr;
    cc::CCParticleSystemQuad* m_SunParticle = nullptr;
};

typedef ScreenLoader<SplashLoadingView, cc::extension::CCNodeLoader> SplashLoadingViewLoader;
