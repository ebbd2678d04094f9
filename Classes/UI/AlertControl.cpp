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

// A request the server did not answer carries its code last in its failure's text, after
// the words the player reads (NetworkError::getError). Its kinds, weakest first: the words
// of a stronger kind take over the alert up.
enum NoAnswer { kNotNoAnswer, kNotSent, kProxyRefused, kReadLost, kActionLost };

const char* const kNotSentMark = "NetworkError(-1)";
const char* const kAnswerLostMark = "NetworkError(-2)";
const char* const kProxyRefusedMark = "NetworkError(-3)";

// The line of the text before the mark at `at`: the words told with the code.
std::string lineBefore(const std::string& text, size_t at)
{
    if (at == 0 || text[at - 1] != '\n')
        return std::string();
    const size_t end = at - 1;
    const size_t newline = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const size_t begin = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(begin, end - begin);
}

// The kind of a failure's text, and the words its alert says.
NoAnswer noAnswerOf(const char* text, std::string& words)
{
    if (!text)
        return kNotNoAnswer;
    const std::string all(text);
    size_t at = all.find(kAnswerLostMark);
    if (at != std::string::npos) {
        // Only a read says so of itself; a lost answer of anything else may have gone through.
        const char* read = NetworkError::noAnswerWords(-2, false);
        const bool onlyRead = lineBefore(all, at) == read;
        words = onlyRead ? read : NetworkError::noAnswerWords(-2, true);
        return onlyRead ? kReadLost : kActionLost;
    }
    at = all.find(kProxyRefusedMark);
    if (at != std::string::npos) {
        words = lineBefore(all, at);
        if (words.rfind(NetworkError::kProxyRefusedWords, 0) != 0)
            words = NetworkError::proxyRefusalWords(std::string());
        return kProxyRefused;
    }
    if (all.find(kNotSentMark) != std::string::npos) {
        words = NetworkError::noAnswerWords(-1, true);
        return kNotSent;
    }
    return kNotNoAnswer;
}

// The alert telling of a request the server did not answer, and its kind, while it lives.
AlertControl* s_noReplyAlert = nullptr;
NoAnswer s_noReplyKind = kNotNoAnswer;

// Shows the alerts of the game data (the message counters' failures).
class AlertPresenter : public IAlertPresenter {
public:
    void showAlert(const std::string& text, int controlType, int alignment) override
    {
        AlertControl::showAlert(text.c_str(), AlertControl::ControlType(controlType), CCTextAlignment(alignment));
    }
};

} // namespace

AlertControl* AlertControl::create() { return createNode<AlertControl>(); }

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
    static AlertPresenter* presenter = new AlertPresenter();
    return presenter;
}

AlertControl* AlertControl::showAlert(const char* text, ControlType type, CCTextAlignment alignment)
{
    // Every request fails at once when the server is gone, and queued ones end one after
    // another: one alert says so, in place of a stack of each action's failure, and no
    // second one while it is up. Stronger words (what was asked may have gone through)
    // take over those of the alert up.
    std::string noAnswerWords;
    const NoAnswer noAnswer = noAnswerOf(text, noAnswerWords);
    if (noAnswer != kNotNoAnswer) {
        if (s_noReplyAlert && s_noReplyAlert->getParent()) {
            if (noAnswer > s_noReplyKind && s_noReplyAlert->m_AlertLabel) {
                s_noReplyKind = noAnswer;
                s_noReplyAlert->m_AlertLabel->setString(noAnswerWords.c_str());
                HintControl::hideHintSaying(noAnswerWords.c_str());
            }
            return nullptr;
        }
        text = noAnswerWords.c_str();
        type = ControlTypeConfirm;
        alignment = kCCTextAlignmentCenter;
    }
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
    if (noAnswer != kNotNoAnswer) {
        s_noReplyAlert = alert;
        s_noReplyKind = noAnswer;
        HintControl::hideHintSaying(noAnswerWords.c_str());
    }
    return alert;
}

void AlertControl::show(ControlType type)
{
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
    scene->addChild(this, 10);
}

void AlertControl::setResponder(AlertControlResponder* responder)
{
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
    setOverlayTouches(this, kModalTouchPriority, true);
    return true;
}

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
    removeFromParent();
    if (AlertControlResponder* responder = getResponder())
        responder->onAlertControlConfirm(this);
}

void AlertControl::onCancel(CCObject*)
{
    CCRefPtr<AlertControl> hold(this);
    removeFromParent();
    if (AlertControlResponder* responder = getResponder())
        responder->onAlertControlCancel(this);
}
