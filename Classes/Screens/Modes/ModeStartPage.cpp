/*
 * Does the work the invasion's and the hunt's start pages share: the runs and stamina labels,
 * reading today's state reply, the selectors and members the layout binds, and the home menu's
 * drop-down and draw-up. The layout's start button resolves to the private start, which forwards
 * to the subclass's onStart. The today list listens only between onEnter and onExit.
 */
#include "Screens/Modes/ModeStartPage.h"

#include <cstring>
#include <string>

#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/ScreenLoader.h"

using namespace cc;

void ModeStartPage::showRuns(int finished, int allowed, int stamina)
{
    // For example, finished 2, allowed 5 and stamina 30 show "2/5" and "30".
    modescreens::setText(m_CountLabel, std::to_string(finished) + "/" + std::to_string(allowed));
    modescreens::setText(m_TiliLabel, std::to_string(stamina));
}

bool ModeStartPage::showToday(const NetworkTaskResult* result, const char* what)
{
    const Json::Value& reply = ReplyReading::replyOf(result);
    // A status other than 200, or a reply the check refuses, marks today as failed and leaves the
    // labels as they were.
    if (ReplyReading::statusOf(result) != 200 || !ReplyCheck(reply, what).ok()) {
        m_Today.failed();
        return false;
    }
    // The runs come from the "times" object and the stamina from the top-level "powers". Today is
    // marked loaded only after the labels are set.
    const Json::Value& times = QuvJson::member(reply, "times");
    showRuns(QuvJson::intOf(times, "finish"), QuvJson::intOf(times, "total"), QuvJson::intOf(reply, "powers"));
    m_Today.loaded();
    return true;
}

void ModeStartPage::onReturn(CCObject*) { modescreens::popPanel(); }

void ModeStartPage::onEnter()
{
    // The base enter runs before listening starts; onExit stops listening before the base exit, in
    // the reverse order.
    CCNode::onEnter();
    m_Today.listen();
}

void ModeStartPage::onExit()
{
    m_Today.stopListening();
    CCNode::onExit();
}

void ModeStartPage::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void ModeStartPage::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

SEL_MenuHandler ModeStartPage::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    // Maps to start, which calls the subclass's onStart.
    if (std::strcmp(name, "onStart:") == 0)
        return menu_selector(ModeStartPage::start);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(ModeStartPage::onReturn);
    return nullptr;
}

SEL_CCControlHandler ModeStartPage::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ModeStartPage::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_CountLabel", node, m_CountLabel) ||
            bindLayoutMember(name, "m_TiliLabel", node, m_TiliLabel) ||
            bindLayoutMember(name, "m_StartMenuItem", node, m_StartMenuItem);
    return true;
}

void ModeStartPage::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    modescreens::setText(m_CountLabel, "");
    modescreens::setText(m_TiliLabel, "");
    // The face is replaced only when both the item and the sprite exist; otherwise the layout's
    // face stays.
    if (m_StartMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForTiaozhan())
            m_StartMenuItem->setNormalImage(face);
}
