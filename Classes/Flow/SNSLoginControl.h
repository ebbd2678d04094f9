#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/QuvPlatform.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLayerColor;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class SNSLoginControl;

// Told which platform the player chose, or that the dialog was closed.
class SNSLoginControlResponder {
public:
    virtual ~SNSLoginControlResponder() {}
    virtual void onSNSLoginControlLogin(SNSLoginControl* control, QUV_PLATFORM platform) = 0;
    virtual void onSNSLoginControlClose(SNSLoginControl* control) = 0;
};

// The dialog that chooses the platform to sign in with: its items are tagged 3 for Game
// Center, 2 for Sina Weibo, any other for QZone. A tap outside its panel closes it.
class SNSLoginControl : public cc::CCLayer,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener {
public:
    static SNSLoginControl* create();
    static const char* className() { return "SNSLoginControl"; }
    // "QUV_UIControl_SNSLogin.ccbi"; null, with a log line, when it cannot be read.
    static SNSLoginControl* control();
    // The platform an item's tag stands for.
    static QUV_PLATFORM platformForTag(int tag);

    ~SNSLoginControl() override;

    void setResponder(SNSLoginControlResponder* responder) { m_Responder = responder; }
    // Fades the background and moves the panel down, then removes the dialog.
    void exitWithAnimation();
    void exitAnimationDidFinished();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void onLoginItem(cc::CCObject* sender);
    void onClose(cc::CCObject* sender);
    void onBackgroundMenuItem(cc::CCObject* sender);

    cc::CCMenu* getSNSMenu() const { return m_SNSMenu; }
    cc::CCMenu* getBackgroundMenu() const { return m_BackgroundMenu; }
    cc::CCMenuItemImage* getCloseMenuItem() const { return m_CloseMenuItem; }
    cc::CCSprite* getMainSprite() const { return m_MainSprite; }

private:
    SNSLoginControlResponder* m_Responder = nullptr;
    cc::CCMenu* m_BackgroundMenu = nullptr;
    cc::CCMenu* m_SNSMenu = nullptr;
    cc::CCSprite* m_MainSprite = nullptr;
    cc::CCMenuItemImage* m_BackgroundMenuItem = nullptr;
    bool m_Exiting = false;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
};

typedef ScreenLoader<SNSLoginControl, cc::extension::CCLayerLoader> SNSLoginControlLoader;
