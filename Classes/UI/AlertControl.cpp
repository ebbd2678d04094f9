/*
 * Builds modal alerts from a layout file and adds them to the running scene, with one or two
 * buttons that remove the alert and then tell a weakly held responder. Failures that got no server
 * answer share a single alert, tracked in s_noReplyAlert and s_noReplyKind. While that alert is in
 * a parent, later no-answer failures can only raise its words to a stronger kind and never add
 * another alert. The destructor clears the pointer, so it never outlives its alert. presenter()
 * gives the game data an IAlertPresenter that routes its failures through showFailure.
 */
#include "UI/AlertControl.h"

#include <cstring>

#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkError.h"
#include "Player/IAlertPresenter.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {

const char* const kAlertLayout = "QUV_UIControl_Alert.ccbi";

// The alert telling of a request the server did not answer, and its kind, while it lives.
AlertControl* s_noReplyAlert = nullptr;
NetworkError::NoAnswer s_noReplyKind = NetworkError::kAnswered;

// Shows the alerts of the game data (the message counters' failures).
class AlertPresenter : public IAlertPresenter {
public:
    void showFailure(const std::string& title, const NetworkError& error) override
    {
        // The newline puts the error text on its own line below the title.
        AlertControl::showFailure(title + "\n", error, AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
    }
};

} // namespace

AlertControl* AlertControl::create() { return createNode<AlertControl>(); }

// True only while the no-answer alert is still in a parent and its label reads exactly text. A
// null text gives false.
bool AlertControl::isNoReplyShownSaying(const char* text)
{
    CCLabelTTF* label = s_noReplyAlert && s_noReplyAlert->getParent() ? s_noReplyAlert->m_AlertLabel : nullptr;
    return label && text && std::strcmp(label->getString(), text) == 0;
}

AlertControl::~AlertControl()
{
    if (s_noReplyAlert == this)
        s_noReplyAlert = nullptr;
}

IAlertPresenter* AlertControl::presenter()
{
    // Made once on the first call and kept for the life of the program.
    static AlertPresenter* presenter = new AlertPresenter();
    return presenter;
}

AlertControl* AlertControl::showNoAnswer(const NetworkError& error)
{
    // Every request fails at once when the server is gone, and queued ones end one after
    // another: one alert says so, in place of a stack of each action's failure, and no
    // second one while it is up. Stronger words (what was asked may have gone through)
    // take over those of the alert up.
    const NetworkError::NoAnswer kind = error.noAnswer();
    // A failure the server answered gets nothing here, and null is returned.
    if (kind == NetworkError::kAnswered)
        return nullptr;
    const std::string words = error.noAnswerText();
    // Having a parent means the alert is still shown; an alert removed by its button may still
    // exist until it is freed.
    if (s_noReplyAlert && s_noReplyAlert->getParent()) {
        // Kinds compare by enum order, and only a greater kind rewrites the words. Either way the
        // caller gets null, because no new alert is made.
        if (kind > s_noReplyKind && s_noReplyAlert->m_AlertLabel) {
            s_noReplyKind = kind;
            s_noReplyAlert->m_AlertLabel->setString(words.c_str());
            // The hint with the same words is hidden so they are not shown twice.
            HintControl::hideHintSaying(words.c_str());
        }
        return nullptr;
    }
    AlertControl* alert = showAlert(words.c_str(), ControlTypeConfirm, kCCTextAlignmentCenter);
    if (alert) {
        s_noReplyAlert = alert;
        s_noReplyKind = kind;
        HintControl::hideHintSaying(words.c_str());
    }
    return alert;
}

AlertControl* AlertControl::showFailure(const std::string& title, const NetworkError& error, ControlType type,
                                        CCTextAlignment alignment)
{
    // No-answer failures ignore title, type and alignment and go through the shared alert.
    if (error.noAnswer() != NetworkError::kAnswered)
        return showNoAnswer(error);
    return showAlert((title + error.getError()).c_str(), type, alignment);
}

AlertControl* AlertControl::showAlert(const char* text, ControlType type, CCTextAlignment alignment)
{
    // A fresh alert is read on each call. If the label is missing, the alert still shows with its
    // buttons, only without the text.
    AlertControl* alert = readScreenLayout<AlertControl, AlertControlLoader>(kAlertLayout, nullptr);
    if (!alert) {
        CCLogRefusal(kAlertLayout, "gives no alert; \"%s\" is not shown", text ? text : "");
        return nullptr;
    }
    if (alert->m_AlertLabel) {
        alert->m_AlertLabel->setString(text ? text : "");
        alert->m_AlertLabel->setHorizontalAlignment(alignment);
    } else {
        CCLogRefusal(kAlertLayout, "has no m_AlertLabel; \"%s\" is not shown", text ? text : "");
    }
    alert->show(type);
    return alert;
}

void AlertControl::show(ControlType type)
{
    // A one-button alert hides cancel and centres confirm in its parent: a parent 300 wide puts it
    // at x 150.
    if (type == ControlTypeConfirm) {
        if (m_CancelMenuItem)
            m_CancelMenuItem->setVisible(false);
        if (m_ConfirmMenuItem && m_ConfirmMenuItem->getParent()) {
            const float middle = m_ConfirmMenuItem->getParent()->getContentSize().width / 2;
            m_ConfirmMenuItem->setPositionX(middle);
        }
    }
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        CCLog("AlertControl: no running scene to show the alert in");
        return;
    }
    // Added at z order 10; with no running scene the alert is not added anywhere.
    scene->addChild(this, 10);
}

void AlertControl::setResponder(AlertControlResponder* responder)
{
    // Only a weak handle is kept, so the alert never keeps its responder alive; getResponder gives
    // null once the responder is gone.
    m_Responder = responder ? responder->liveHandle() : std::weak_ptr<AlertControlResponder*>();
}

AlertControlResponder* AlertControl::getResponder() const
{
    std::shared_ptr<AlertControlResponder*> responder = m_Responder.lock();
    return responder ? *responder : nullptr;
}

bool AlertControl::init()
{
    if (!CCLayer::init())
        return false;
    // Registers the alert for touches at modal priority.
    setOverlayTouches(this, kModalTouchPriority, true);
    return true;
}

// Returning true claims each touch that reaches the alert, so it does not fall through to what
// lies below.
bool AlertControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

SEL_MenuHandler AlertControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(AlertControl::onConfirm);
    if (std::strcmp(name, "onCancel:") == 0)
        return menu_selector(AlertControl::onCancel);
    return nullptr;
}

SEL_CCControlHandler AlertControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// Every name returns true, bound or not.
bool AlertControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_Menu", node, m_Menu) || bindLayoutMember(name, "m_ConfirmMenuItem", node, m_ConfirmMenuItem) ||
            bindLayoutMember(name, "m_CancelMenuItem", node, m_CancelMenuItem) ||
            bindLayoutMember(name, "m_AlertLabel", node, m_AlertLabel);
    }
    return true;
}

void AlertControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Button faces come from custom sprites; where none is given, the layout's own face stays.
    if (m_ConfirmMenuItem) {
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
    }
    if (m_CancelMenuItem) {
        if (CCNode* face = CustomSprites::normalButtonSpriteForCancel())
            m_CancelMenuItem->setNormalImage(face);
    }
    // Its buttons are asked before the alert swallows the touch.
    if (m_Menu)
        m_Menu->setTouchPriority(getTouchPriority() - 1);
    else
        CCLogRefusal(kAlertLayout, "has no m_Menu; its buttons cannot be pressed");
}

void AlertControl::onConfirm(CCObject*)
{
    CCRefPtr<AlertControl> hold(this);  // the responder may drop the last other reference
    // Removed before the responder runs, so the alert is already out of the scene when the
    // responder is told.
    removeFromParent();
    if (AlertControlResponder* responder = getResponder())
        responder->onAlertControlConfirm(this);
}

void AlertControl::onCancel(CCObject*)
{
    // Same order as onConfirm: held, removed, then the responder told.
    CCRefPtr<AlertControl> hold(this);
    removeFromParent();
    if (AlertControlResponder* responder = getResponder())
        responder->onAlertControlCancel(this);
}
