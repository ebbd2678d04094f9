/*
 * Runs the summoning entrance page. It asks the server for the draw terms, reads each known
 * category of the reply into the model, and draws prices, friendship points and free-draw
 * countdowns from that model on a one-second tick. Taps on a draw go to the flow's handler, and a
 * pending flag that only the completion notification clears blocks further taps. An invalidation
 * notice fetches the terms again. An unknown-terms notice blanks every price and marks the terms
 * stale, so the next reply is not taken as current. The top-tier popup reads the same model and is
 * refreshed on each tick.
 */
#include "Screens/Hero/DianjiangEntranceControl.h"

#include <cstring>
#include <string>

#include "actions/CCActionInstant.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Hero/DianjiangShenjiangControl.h"
#include "Screens/Hero/SummonPrice.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_DianjiangEntrance.ccbi";
// Only finished tasks of this type are read as a price reply; any other task just hides the
// indicator.
const int kTaskInfo = 104;
// Each tick takes exactly one second off each countdown, so the countdowns keep time only while
// this interval stays one second.
const float kTick = 1.0f;

// "HH:MM:SS后免费", hours not bounded to two digits.
std::string countdownText(uint64_t seconds)
{
    // Example: 3725 seconds gives 01:02:05, and 90000 gives 25:00:00.
    return QuvUtils::format("%02llu:%02llu:%02llu后免费", static_cast<unsigned long long>(seconds / 3600),
                            static_cast<unsigned long long>(seconds % 3600 / 60),
                            static_cast<unsigned long long>(seconds % 60));
}

// A kind's free draw as its countdown stands: the time left, the price and its currency,
// or "免费" centred on the button and no time; then, on a tick, one second less.
void showFreeTime(DianjiangItem& item, CCLabelTTF* timeLabel, CCSprite* icon, CCLabelTTF* priceLabel,
                  CCMenuItemImage* button, float laidOutPriceX, bool countDown)
{
    // The label shows the count before this tick's decrement, so a countdown of 1 reads 00:00:01
    // on one tick and the label is hidden on the next.
    if (timeLabel) {
        timeLabel->setVisible(item.countdown != 0);
        if (item.countdown != 0)
            timeLabel->setString(countdownText(item.countdown).c_str());
    }
    // Tested before the decrement, so the tick that takes 1 to 0 still shows the price, and only a
    // later call shows the draw as free.
    if (item.countdown != 0) {
        if (countDown)
            --item.countdown;
        SummonPrice::showPrice(priceLabel, icon, item.amount, laidOutPriceX);
    } else {
        SummonPrice::showFree(priceLabel, icon, button);
    }
}

} // namespace

DianjiangEntranceControl* DianjiangEntranceControl::create() { return createNode<DianjiangEntranceControl>(); }

DianjiangEntranceControl* DianjiangEntranceControl::control()
{
    return readScreenLayout<DianjiangEntranceControl, DianjiangEntranceControlLoader>(kLayout, "summoning entrance");
}

DianjiangEntranceControl::~DianjiangEntranceControl()
{
    // Every observer added in onNodeLoaded is dropped here, so no notification reaches the page
    // once it is destroyed.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

SEL_MenuHandler DianjiangEntranceControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only handlers named by this page's own layout are bound; an unknown name gives null, and
    // that button has no action.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onYongjiang:") == 0)
        return menu_selector(DianjiangEntranceControl::onYongjiang);
    if (std::strcmp(name, "onHujiang:") == 0)
        return menu_selector(DianjiangEntranceControl::onHujiang);
    if (std::strcmp(name, "onShenjiang:") == 0)
        return menu_selector(DianjiangEntranceControl::onShenjiang);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(DianjiangEntranceControl::onReturn);
    return nullptr;
}

// The layout binds no control handlers, so every name gives null.
SEL_CCControlHandler DianjiangEntranceControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool DianjiangEntranceControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only held by name here and taken in onNodeLoaded once the whole layout is read;
    // true is returned for any name.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void DianjiangEntranceControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Any member the layout lacks comes back null, which is why every later use of these pointers
    // checks first.
    m_YongjiangCostLabel = m_Members.take<CCLabelTTF>("m_YongjiangCostLabel");
    m_YouqingdianOwnedLabel = m_Members.take<CCLabelTTF>("m_YouqingdianOwnedLabel");
    m_HujiangCostLabel = m_Members.take<CCLabelTTF>("m_HujiangCostLabel");
    m_HujiangFreeTimeLabel = m_Members.take<CCLabelTTF>("m_HujiangFreeTimeLabel");
    m_HujiangCostTypeIcon = m_Members.take<CCSprite>("m_HujiangCostTypeIcon");
    m_ShenjiangCostLabel = m_Members.take<CCLabelTTF>("m_ShenjiangCostLabel");
    m_ShenjiangFreeTimeLabel = m_Members.take<CCLabelTTF>("m_ShenjiangFreeTimeLabel");
    m_ShenjiangCostTypeIcon = m_Members.take<CCSprite>("m_ShenjiangCostTypeIcon");
    m_ShenjiangMenuItem = m_Members.take<CCMenuItemImage>("m_ShenjiangMenuItem");
    m_HujiangMenuItem = m_Members.take<CCMenuItemImage>("m_HujiangMenuItem");
    // Cleared before the first reply, so no text from the layout stands for a price or a count.
    for (CCLabelTTF* label : {m_YongjiangCostLabel, m_YouqingdianOwnedLabel, m_HujiangCostLabel, m_HujiangFreeTimeLabel,
                              m_ShenjiangCostLabel, m_ShenjiangFreeTimeLabel})
        if (label)
            label->setString("");
    // The first fetch goes out as soon as the members are in place; its reply is drawn later, from
    // the scheduled view update.
    requestInfo();
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(DianjiangEntranceControl::respondToDianjiangInfoChangeEvent),
                        "quvevent_dianjiang_info_invalidated", nullptr);
    centre->addObserver(this, callfuncO_selector(DianjiangEntranceControl::respondToDianjiangComplete),
                        "quvevent_dianjiang_complete", nullptr);
    centre->addObserver(this, callfuncO_selector(DianjiangEntranceControl::respondToSummonTermsUnknown),
                        GameLogicHandler::kSummonTermsUnknown, nullptr);
    // The laid-out x of each price label is kept and passed to SummonPrice with each price or
    // unknown showing.
    if (m_HujiangCostLabel)
        m_HujiangCostX = m_HujiangCostLabel->getPositionX();
    if (m_ShenjiangCostLabel)
        m_ShenjiangCostX = m_ShenjiangCostLabel->getPositionX();
}

void DianjiangEntranceControl::requestInfo()
{
    // The indicator is hidden in networkTaskDidFinished, on both the success and the refusal path.
    m_Indicator.show("Loading...", true);
    NetworkManager::sharedManager()->getPointCharacterInfo(this);
}

void DianjiangEntranceControl::enterWithAnimation()
{
    // The guide focus is registered only once the drop-down has ended, through the callback
    // action.
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(DianjiangEntranceControl::enterAnimationComplete)));
}

void DianjiangEntranceControl::enterAnimationComplete()
{
    if (m_ShenjiangMenuItem)
        registerFocusNodeForLoationType(m_ShenjiangMenuItem->getNormalImage(), kGuideShenjiang);
}

void DianjiangEntranceControl::exitWithAnimation(bool remove)
{
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void DianjiangEntranceControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() == kTaskInfo) {
        ReplyList categories;
        // Anything but a 200 status with readable category rows goes to tellRefusal and leaves the
        // model as it was.
        if (ReplyReading::statusOf(result) == 200 &&
            ReplyReading::readRows(result, "summoning prices", "categories", ReplyCaps::kRows, categories)) {
            // Given while a lost draw may still land: not the terms, asked again after the record.
            if (!m_StaleTerms.read()) {
                // The reply is dropped whole: no kind is marked available, so the draw buttons
                // keep asking for the terms.
                showTermsNotKnown();
                m_Indicator.hide();
                return;
            }
            // However many unknown kinds a reply names, it logs a few lines.
            CCRefusalCap refusals("summoning prices");
            // Kinds the reply does not name keep what they had, including an available flag of
            // false after showTermsNotKnown; a kind named twice takes its last entry.
            for (const Json::Value& entry : categories) {
                const std::string category = QuvJson::stringOf(entry, "category");
                // An unknown kind is left out rather than written over a known one.
                if (!DianjiangEntranceModel::isCategory(category)) {
                    CCLogRefusal("summoning prices", "unknown draw category \"%s\" left out", category.c_str());
                    continue;
                }
                DianjiangItem& item = m_Model.getItem(category);
                item.available = true;
                item.countdown = QuvJson::uint64Of(entry, "countdown");
                item.amount = QuvJson::uint64Of(QuvJson::member(entry, "price"), "amount");
                item.times = QuvJson::intOf(entry, "times");
            }
            // Drawn from the scheduler rather than here, so showTermsNotKnown can still cancel a
            // view that has not yet run.
            scheduleOnce(schedule_selector(DianjiangEntranceControl::updateDianjiangView), 0);
        } else {
            ReplyReading::tellRefusal(result);
        }
    }
    // Hidden for any finished task, not only the info one, and after the refusal path too.
    m_Indicator.hide();
}

// The terms read, shown whole at once: a draw's price never stands without its currency,
// nor a price where the draw is free.
void DianjiangEntranceControl::updateDianjiangView(float)
{
    // "yong" has no free draw or currency icon here: only its amount is shown, and its label is
    // left as it is while its terms are not known.
    const DianjiangItem& yong = m_Model.getItem("yong");
    if (yong.available && m_YongjiangCostLabel)
        m_YongjiangCostLabel->setString(std::to_string(yong.amount).c_str());
    // Shown without counting down, so drawing fresh terms does not take a second off them.
    showFreeTimes(false);
    if (m_YouqingdianOwnedLabel)
        m_YouqingdianOwnedLabel->setString(
            std::to_string(ReplyReading::account()->m_Youqingdian).c_str());
    // The tick is restarted so that its first decrement falls a full second after the fresh
    // countdowns are shown.
    unschedule(schedule_selector(DianjiangEntranceControl::updateFreeTime));
    schedule(schedule_selector(DianjiangEntranceControl::updateFreeTime), kTick);
}

void DianjiangEntranceControl::showFreeTimes(bool countDown)
{
    // Only "hu" and "shen1" have countdowns on this page; "shen10" shows in the popup as a plain
    // price.
    DianjiangItem& hu = m_Model.getItem("hu");
    if (hu.available)
        showFreeTime(hu, m_HujiangFreeTimeLabel, m_HujiangCostTypeIcon, m_HujiangCostLabel, m_HujiangMenuItem,
                     m_HujiangCostX, countDown);
    DianjiangItem& shen = m_Model.getItem("shen1");
    if (shen.available)
        showFreeTime(shen, m_ShenjiangFreeTimeLabel, m_ShenjiangCostTypeIcon, m_ShenjiangCostLabel,
                     m_ShenjiangMenuItem, m_ShenjiangCostX, countDown);
    // The popup reads the model on each tick, so its free state for the single draw follows this
    // same countdown.
    if (m_ShenjiangPopup)
        m_ShenjiangPopup->updateInfo(m_Model);
}

void DianjiangEntranceControl::updateFreeTime(float) { showFreeTimes(true); }

void DianjiangEntranceControl::draw(int kind)
{
    // Taps are ignored from the moment a draw is sent until the completion notification clears the
    // flag; a draw turned away for unknown terms does not set it.
    if (m_DrawPending)
        return;
    // A draw whose price is not known is not made: the terms are asked for, and shown.
    if (!m_Model.getItem(DianjiangEntranceModel::kCategories[kind - 1]).available) {
        requestInfo();
        return;
    }
    m_DrawPending = true;
    GameLogicHandler::sharedHandler()->dianjiang(kind);
}

void DianjiangEntranceControl::onYongjiang(CCObject*) { draw(kPointYong); }

void DianjiangEntranceControl::onHujiang(CCObject*) { draw(kPointHu); }

void DianjiangEntranceControl::onShenjiang(CCObject*)
{
    // A second popup takes the place of the first rather than standing over it.
    if (m_ShenjiangPopup && m_ShenjiangPopup->getParent())
        m_ShenjiangPopup->removeFromParentAndCleanup(true);
    // The page keeps its own reference, so the popup outlives its own removal on an outside tap;
    // its getParent is null then.
    m_ShenjiangPopup.reset(DianjiangShenjiangControl::control());
    // A layout that cannot be read leaves no popup, yet the guide step below is still marked
    // handled.
    if (m_ShenjiangPopup)
        m_ShenjiangPopup->show(m_Model);
    focusLocationEventDidHandled(kGuideShenjiang);
}

void DianjiangEntranceControl::onReturn(CCObject*)
{
    // Without a home menu the tap does nothing.
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

// The popup also posts this notice when it is tapped while its terms are unknown.
void DianjiangEntranceControl::respondToDianjiangInfoChangeEvent(CCObject*) { requestInfo(); }

// The popup observes the same notification and clears its own flag.
void DianjiangEntranceControl::respondToDianjiangComplete(CCObject*) { m_DrawPending = false; }

void DianjiangEntranceControl::respondToSummonTermsUnknown(CCObject*)
{
    // Marked stale after blanking, so the next reply that lands is read as stale rather than
    // shown.
    showTermsNotKnown();
    m_StaleTerms.mark();
}

void DianjiangEntranceControl::showTermsNotKnown()
{
    // All four kinds, "shen10" too, become unavailable, so the draw methods here and in the popup
    // ask for the terms instead of drawing.
    for (const char* category : DianjiangEntranceModel::kCategories)
        m_Model.getItem(category).available = false;
    // Stopped so that no tick redraws a countdown over the unknown state.
    unschedule(schedule_selector(DianjiangEntranceControl::updateFreeTime));
    // A view of the last terms still to come shows nothing of them.
    unschedule(schedule_selector(DianjiangEntranceControl::updateDianjiangView));
    // "yong" has no icon and no kept position, so its label's current x is passed.
    SummonPrice::showUnknown(m_YongjiangCostLabel, nullptr, m_YongjiangCostLabel ? m_YongjiangCostLabel->getPositionX() : 0);
    SummonPrice::showUnknown(m_HujiangCostLabel, m_HujiangCostTypeIcon, m_HujiangCostX);
    SummonPrice::showUnknown(m_ShenjiangCostLabel, m_ShenjiangCostTypeIcon, m_ShenjiangCostX);
    for (CCLabelTTF* countdown : {m_HujiangFreeTimeLabel, m_ShenjiangFreeTimeLabel})
        if (countdown)
            countdown->setVisible(false);
    // Refreshed so the popup shows its prices and counts as unknown and refuses to draw.
    if (m_ShenjiangPopup)
        m_ShenjiangPopup->updateInfo(m_Model);
}
