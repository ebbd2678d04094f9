/*
 * Runs the daily modes hub, with three buttons that each first check the player's level against
 * the feature's limit and show a hint when it is locked. The ladder and invasion buttons show the
 * busy indicator and send a state request. networkTaskDidFinished tells the two replies apart by
 * task type, validates them and, on success, stores the data or builds a page model and pushes the
 * page. The hunt button pushes its page at once. The enter animation's end callback registers the
 * three buttons' images as guide focus targets.
 */
#include "Screens/Modes/DailyTaskControl.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/FlowScreens.h"
#include "Flow/GuideManager.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Modes/GGZJStartControl.h"
#include "Screens/Modes/GGZJSummaryControl.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "Screens/Modes/NMRQStartControl.h"
#include "Screens/Modes/XTDWStartControl.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using ReplyReading::data;

namespace {
const char* const kLayout = "QUV_UIControl_DailyTask.ccbi";
// These two are compared with task->getType() to route a reply to the ladder or invasion branch.
const int kTaskLadderState = 100;
const int kTaskInvasionState = 88;

// The feature's level limit is printed in front of the text. For example, a limit of 15 with the
// ladder's text gives "15级开启过关斩将".
void hintLocked(FeatureType feature, const char* text)
{
    HintControl::showHint(QuvUtils::format("%d%s", data()->getFeaturePlayerLevelLimit(feature), text).c_str());
}
} // namespace

DailyTaskControl* DailyTaskControl::create() { return createNode<DailyTaskControl>(); }

DailyTaskControl* DailyTaskControl::control()
{
    return readScreenLayout<DailyTaskControl, DailyTaskControlLoader>(kLayout, "daily modes hub");
}

// Hides any indicator this hub still shows, for example when it goes away before a reply has come
// in.
DailyTaskControl::~DailyTaskControl() { IndicatorControl::hideIndicator(this); }

// A player with 0 tokens gets the summary page, while 1 or more opens the start page. It reads
// only the data the ladder reply stored, so it needs no instance.
void DailyTaskControl::enterGGZJ()
{
    if (data()->m_GGZJChallengeInfo->tokens < 1)
        modescreens::pushPanel(GGZJSummaryControl::control());
    else
        modescreens::pushPanel(GGZJStartControl::control());
}

// Unlike the other two buttons, the guide event is reported only after the lock check passes and
// the request is sent. The hold keeps the hub alive through those calls.
void DailyTaskControl::onGGZJ(CCObject*)
{
    if (!data()->canUseFeature(kFeatureGGZJ)) {
        hintLocked(kFeatureGGZJ, "级开启过关斩将");
        return;
    }
    CCRefPtr<DailyTaskControl> hold(this);
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getGuoGuanState(this);
    if (GuideManager::isInDailyTaskGuide())
        focusLocationEventDidHandled(kGuideLadder);
}

// The guide event is reported before the lock check, so it counts even when the mode is locked.
void DailyTaskControl::onNMRQ(CCObject*)
{
    if (GuideManager::isInDailyTaskGuide())
        focusLocationEventDidHandled(kGuideInvasion);
    if (!data()->canUseFeature(kFeatureNMRQ)) {
        hintLocked(kFeatureNMRQ, "级开启南蛮入侵");
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getNanmanStateToday(this);
}

// No request is made here, and the indicator is not shown.
void DailyTaskControl::onXTDW(CCObject*)
{
    if (GuideManager::isInDailyTaskGuide())
        focusLocationEventDidHandled(kGuideHunt);
    if (!data()->canUseFeature(kFeatureXTDW)) {
        hintLocked(kFeatureXTDW, "级开启许田打围");
        return;
    }
    CCRefPtr<DailyTaskControl> hold(this);
    modescreens::pushPanel(XTDWStartControl::control());
}

// The hold keeps the hub alive while pages are pushed, since that may remove it. The indicator is
// hidden at the end for every reply, including one of an unknown type.
void DailyTaskControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<DailyTaskControl> hold(this);
    const int status = ReplyReading::statusOf(result);
    const Json::Value& reply = ReplyReading::replyOf(result);
    if (task->getType() == kTaskLadderState) {
        GGZJChallengeInfo info;
        // Only tokens and stage are required. A reply missing either one goes to the failure
        // alert, even with status 200.
        const auto readLadder = [&] {
            ReplyCheck check(reply, "ladder state");
            check.need(reply, "tokens", info.tokens);
            check.need(reply, "stage", info.stage);
            return check.ok();
        };
        if (status == 200 && readLadder()) {
            info.score = static_cast<int64_t>(QuvJson::uint64Of(reply, "score"));
            info.rank = static_cast<int64_t>(QuvJson::uint64Of(reply, "rank"));  // null reads 0
            // enterGGZJ decides from the ladder info held in data(), so the group and info are
            // handed over before it runs.
            data()->setGGZJChallengeGroup(QuvJson::intOf(reply, "group"));
            data()->updateGGZJInfo(info);
            enterGGZJ();
        } else {
            ReplyReading::alertFailure("获取过关斩将信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
        }
    } else if (task->getType() == kTaskInvasionState) {
        // Here the check requires no named fields. Missing powers or times members are read
        // through QuvJson's accessors instead of failing the reply.
        if (status == 200 && ReplyCheck(reply, "invasion state").ok()) {
            NMRQStartControlModel model;
            model.staminaCost = QuvJson::intOf(reply, "powers");
            const Json::Value& times = QuvJson::member(reply, "times");
            model.finishedRuns = QuvJson::intOf(times, "finish");
            model.allowedRuns = QuvJson::intOf(times, "total");
            // If the page's layout cannot be read, nothing is pushed and the reply is dropped.
            if (NMRQStartControl* page = NMRQStartControl::control()) {
                page->updateNMRQ(model);
                modescreens::pushPanel(page);
            }
        } else {
            ReplyReading::tellRefusal(result);
        }
    }
    IndicatorControl::hideIndicator(this);
}

void DailyTaskControl::enterWithAnimation()
{
    // delayForGuide runs as the drop-down effect's last step, so the focus targets are registered
    // once the menu has finished moving.
    CustomActions::runHomeMenuDropDownEffect(this, CCCallFunc::create(this, callfunc_selector(DailyTaskControl::delayForGuide)));
}

void DailyTaskControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void DailyTaskControl::delayForGuide()
{
    // Each button is registered only if the layout bound it. The guide focuses on the item's
    // normal image, not on the item itself.
    if (m_GGZJMenuItem)
        registerFocusNodeForLoationType(m_GGZJMenuItem->getNormalImage(), kGuideLadder);
    if (m_NMRQMenuItem)
        registerFocusNodeForLoationType(m_NMRQMenuItem->getNormalImage(), kGuideInvasion);
    if (m_XTDWMenuItem)
        registerFocusNodeForLoationType(m_XTDWMenuItem->getNormalImage(), kGuideHunt);
}

SEL_MenuHandler DailyTaskControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onGGZJ:") == 0)
        return menu_selector(DailyTaskControl::onGGZJ);
    if (std::strcmp(name, "onNMRQ:") == 0)
        return menu_selector(DailyTaskControl::onNMRQ);
    if (std::strcmp(name, "onXTDW:") == 0)
        return menu_selector(DailyTaskControl::onXTDW);
    return nullptr;
}

SEL_CCControlHandler DailyTaskControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// It returns true even when no name matched or the target is another node.
bool DailyTaskControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_GGZJMenuItem", node, m_GGZJMenuItem) ||
            bindLayoutMember(name, "m_NMRQMenuItem", node, m_NMRQMenuItem) ||
            bindLayoutMember(name, "m_XTDWMenuItem", node, m_XTDWMenuItem);
    return true;
}

void DailyTaskControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The invasion and hunt buttons are hidden while locked, but the ladder button always stays
    // visible, so its lock hint is what a low-level player sees.
    if (m_XTDWMenuItem)
        m_XTDWMenuItem->setVisible(data()->canUseFeature(kFeatureXTDW));
    if (m_NMRQMenuItem)
        m_NMRQMenuItem->setVisible(data()->canUseFeature(kFeatureNMRQ));
}
