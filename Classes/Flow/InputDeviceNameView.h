#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCEditBox;
}
}

class InputDeviceNameView;

// Told, once the dialog has gone, that the player confirmed a typed identity.
class InputDeviceNameViewResponder {
public:
    virtual ~InputDeviceNameViewResponder() {}
    virtual void onInputDeviceNameViewConfirm(InputDeviceNameView* view) = 0;
};

// The debug dialog that takes a typed test identity in an edit box. A tap outside its
// panel, or its close or cancel button, closes it without confirming.
class InputDeviceNameView : public cc::CCLayer,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener {
public:
    static InputDeviceNameView* create();
    static const char* className() { return "InputDeviceNameView"; }
    // "QUV_UI_InputDeviceNameView.ccbi"; null, with a log line, when it cannot be read.
    static InputDeviceNameView* control();

    ~InputDeviceNameView() override;

    void setResponder(InputDeviceNameViewResponder* responder) { m_Responder = responder; }
    // The edit box's text.
    std::string getDeviceName() const;
    void exitWithAnimation();
    void enterAnimationComplete();
    void exitAnimationDidFinished();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void onMenuItem(cc::CCObject* sender);
    void onBackgroundMenuItem(cc::CCObject* sender);

    cc::extension::CCEditBox* getEditBox() const { return m_EditBox; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCMenuItemImage* getCancelMenuItem() const { return m_CancelMenuItem; }
    cc::CCMenu* getBackgroundMenu() const { return m_BackgroundMenu; }

private:
    InputDeviceNameViewResponder* m_Responder = nullptr;
    cc::CCMenu* m_BackgroundMenu = nullptr;
    cc::CCMenu* m_ControlMenu = nullptr;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCMenuItemImage* m_CancelMenuItem = nullptr;
    cc::CCNode* m_EditBoxPlaceholder = nullptr;
    cc::CCSprite* m_MainSprite = nullptr;
    cc::CCMenuItemImage* m_BackgroundMenuItem = nullptr;
    bool m_Exiting = false;
    cc::extension::CCEditBox* m_EditBox = nullptr;
    bool m_Confirmed = false;
};

typedef ScreenLoader<InputDeviceNameView, cc::extension::CCLayerLoader> InputDeviceNameViewLoader;
