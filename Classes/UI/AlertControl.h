#pragma once

#include <memory>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/AlertControlResponder.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
}

class IAlertPresenter;
class NetworkError;

// The modal message box: a text with a confirm and, as a rule, a cancel button, over
// the running scene. It swallows every touch its buttons do not take, and tells one
// responder which button was pressed.
class AlertControl : public cc::CCLayer,
                     public cc::extension::CCBSelectorResolver,
                     public cc::extension::CCBMemberVariableAssigner,
                     public cc::extension::CCNodeLoaderListener {
public:
    // 0: one confirm button, centred; any other value: confirm and cancel.
    enum ControlType { ControlTypeConfirm = 0, ControlTypeConfirmCancel = 1 };

    static AlertControl* create();
    ~AlertControl() override;
    static const char* className() { return "AlertControl"; }

    // A new alert from its layout, with the text, shown over the running scene at z 10.
    // Null, with a log line, when the layout cannot be read.
    static AlertControl* showAlert(const char* text, ControlType type, cc::CCTextAlignment alignment);
    // The one alert of a request the server did not answer (error.noAnswer()), with only
    // its words: null while one is up, whose words stronger ones replace (a lost answer of
    // what may have changed something over a lost read's, over a proxy's refusal, over a
    // request that never left). Null, showing nothing, for a failure the server answered.
    static AlertControl* showNoAnswer(const NetworkError& error);
    // A failure told: one the server did not answer in the one alert (showNoAnswer), any
    // other as an alert of title followed by error.getError().
    static AlertControl* showFailure(const std::string& title, const NetworkError& error, ControlType type,
                                     cc::CCTextAlignment alignment);
    // An alert of no reply says these words now (a hint saying the same under it goes).
    static bool isNoReplyShownSaying(const char* text);
    // Shows the alert: for type 0 only the confirm button, centred.
    void show(ControlType type);

    // Told about the buttons while it lives; a responder destroyed before the press is
    // not called.
    void setResponder(AlertControlResponder* responder);
    AlertControlResponder* getResponder() const;

    // The alerts the game data raises, shown through this class.
    static IAlertPresenter* presenter();

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    // The buttons' handlers: each removes the alert, then tells the responder.
    void onConfirm(cc::CCObject* sender);
    void onCancel(cc::CCObject* sender);

    cc::CCMenu* getMenu() const { return m_Menu; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCMenuItemImage* getCancelMenuItem() const { return m_CancelMenuItem; }
    cc::CCLabelTTF* getAlertLabel() const { return m_AlertLabel; }

private:
    std::weak_ptr<AlertControlResponder*> m_Responder;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCMenuItemImage* m_CancelMenuItem = nullptr;
    cc::CCLabelTTF* m_AlertLabel = nullptr;
};

typedef ScreenLoader<AlertControl, cc::extension::CCLayerLoader> AlertControlLoader;
