/*
 * Shows a popup that trades ladder points for pills. show() adds the popup to the main scene and
 * asks the server for the current offers. Replies arrive in networkTaskDidFinished and are told
 * apart by task type. An offers reply fills the player's counts and up to two offer nodes, and
 * keeps each offer's amount for onMenuItem. An exchange button sends that amount. An exchange that
 * fails but may have gone through marks the offers stale and shows them as unknown. Until fresh
 * offers arrive after that, a tap asks for the offers again instead of buying, and offers that are
 * still stale are not shown.
 */
#include "Screens/Modes/JJDExchangeControl.h"

#include <cstring>

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/CCNotificationCenter.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_JJDExchange.ccbi";
const char* const kPointsUpdated = "quvevent_player_jwc_jifen_updated";
// These IDs are compared with task->getType() to tell the two replies apart.
const int kTaskOffers = 57;
const int kTaskExchange = 58;
// These are the tags of the two labels inside each offer node.
enum { kTagAmount = 1, kTagPrice = 2 };

void setLabel(CCNode* label, const std::string& text)
{
    // A null node, or one that is not a label, is left untouched.
    if (CCLabelTTF* ttf = dynamic_cast<CCLabelTTF*>(label))
        ttf->setString(text.c_str());
}

void raiseMenu(CCMenuItemImage* item, int priority)
{
    // The button's parent menu gets its own priority, so the exchange buttons take taps ahead of
    // the blank menu.
    if (CCMenu* menu = item ? dynamic_cast<CCMenu*>(item->getParent()) : nullptr)
        menu->setTouchPriority(priority);
}
} // namespace

JJDExchangeControl* JJDExchangeControl::create() { return createNode<JJDExchangeControl>(); }

JJDExchangeControl* JJDExchangeControl::control()
{
    return readScreenLayout<JJDExchangeControl, JJDExchangeControlLoader>(kLayout, "points exchange popup");
}

// A request still out when the popup goes must not leave its indicator on screen.
JJDExchangeControl::~JJDExchangeControl()
{
    // The indicator is shown with this popup as its owner, so it is hidden here too.
    IndicatorControl::hideIndicator(this);
    m_Members.clear();
}

template <class T>
T* JJDExchangeControl::member(const char* name) const
{
    const auto found = m_Members.find(name);
    // A missing name, or a node of the wrong type, gives null.
    return found == m_Members.end() ? nullptr : dynamic_cast<T*>(found->second);
}

SEL_MenuHandler JJDExchangeControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(JJDExchangeControl::onClose);
    if (std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(JJDExchangeControl::onMenuItem);
    return nullptr;
}

SEL_CCControlHandler JJDExchangeControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JJDExchangeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // A name that appears twice keeps the last node given for it.
    if (target == this)
        m_Members[name] = node;
    return true;
}

void JJDExchangeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BlankMenu = member<CCMenu>("m_BlankMenu");
    m_JifenCountLabel = member<CCLabelTTF>("m_JifenCountLabel");
    m_JJDCountLabel = member<CCLabelTTF>("m_JJDCountLabel");
    m_ExchangeNodeA = member<CCNode>("m_ExchangeNodeA");
    m_ExchangeNodeB = member<CCNode>("m_ExchangeNodeB");
    m_DuihuanMenuItemA = member<CCMenuItemImage>("m_DuihuanMenuItemA");
    m_DuihuanMenuItemB = member<CCMenuItemImage>("m_DuihuanMenuItemB");
    // Missing buttons are skipped.
    for (CCMenuItemImage* item : {m_DuihuanMenuItemA, m_DuihuanMenuItemB}) {
        if (!item)
            continue;
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonDuihuan))
            item->setNormalImage(face);
        raiseMenu(item, kButtonsPriority);
    }
    // Taps on the popup's background end on the blank item: nothing under it hears them.
    if (m_BlankMenu) {
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
        m_BlankMenu->setTouchPriority(kBlankMenuPriority);
    }
    // Both offers stay hidden until an offers reply shows them.
    for (CCNode* offer : {m_ExchangeNodeA, m_ExchangeNodeB})
        if (offer)
            offer->setVisible(false);
}

void JJDExchangeControl::show()
{
    // Without a main scene the popup is not added, but the offers are still asked for.
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this, kShownZOrder);
    requestOffers();
}

void JJDExchangeControl::requestOffers()
{
    // Each request shows the indicator, and the reply handler hides it.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getShopPillsInfo(this);
}

void JJDExchangeControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void JJDExchangeControl::onMenuItem(CCObject* sender)
{
    // Offers are counted from 1, and 0 means the sender is neither button. For example, tapping B
    // while only one offer is known gives 2, which is more than 1, so nothing is sent.
    size_t offer = 0;
    if (sender && sender == m_DuihuanMenuItemA)
        offer = 1;
    else if (sender && sender == m_DuihuanMenuItemB)
        offer = 2;
    // An offer not yet arrived, or one of no pills, sends nothing.
    if (offer == 0 || offer > m_OfferAmounts.size() || m_OfferAmounts[offer - 1] < 1)
        return;
    // Nor one that may be the server's no more: the offers are asked for first.
    if (m_StaleOffers.isStale()) {
        requestOffers();
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    // The pill amount is sent, not the offer's position.
    NetworkManager::sharedManager()->buyShopPills(this, m_OfferAmounts[offer - 1]);
}

// The offers asked again replace those shown: an offer gone is hidden, and an exchange
// is always of an amount shown.
void JJDExchangeControl::updateExchangeInfo(const JJDExchangeControlModel& model)
{
    updatePlayerInfo(model.points, model.pills);
    // For example, three offers keep only the first two, and one offer hides node B and leaves a
    // single amount.
    m_OfferAmounts.clear();
    CCNode* nodes[] = {m_ExchangeNodeA, m_ExchangeNodeB};
    for (size_t i = 0; i < 2; ++i) {
        if (i < model.offers.size()) {
            m_OfferAmounts.push_back(model.offers[i].amount);
            updatePrice(model.offers[i], nodes[i]);
        } else if (nodes[i]) {
            nodes[i]->setVisible(false);
        }
    }
}

void JJDExchangeControl::updatePlayerInfo(int points, int pills)
{
    showPlayerInfo(std::to_string(points), std::to_string(pills));
}

void JJDExchangeControl::showPlayerInfo(const std::string& points, const std::string& pills)
{
    if (m_JifenCountLabel)
        m_JifenCountLabel->setString(("当前积分: " + points).c_str());
    if (m_JJDCountLabel)
        m_JJDCountLabel->setString(("进阶丹: " + pills).c_str());
}

void JJDExchangeControl::updatePrice(const JJDExchangePrice& offer, CCNode* offerNode)
{
    if (!offerNode)
        return;
    offerNode->setVisible(true);
    showPrice(offerNode, std::to_string(offer.amount), std::to_string(offer.price));
}

void JJDExchangeControl::showPrice(CCNode* offerNode, const std::string& amount, const std::string& price)
{
    // A missing tagged child is skipped by setLabel.
    setLabel(offerNode->getChildByTag(kTagAmount), amount);
    setLabel(offerNode->getChildByTag(kTagPrice), "所需积分: " + price);
}

void JJDExchangeControl::showOffersNotKnown()
{
    // Both counts and both offers show the unknown text.
    showPlayerInfo(StaleTerms::kNotKnown, StaleTerms::kNotKnown);
    for (CCNode* offer : {m_ExchangeNodeA, m_ExchangeNodeB})
        if (offer)
            showPrice(offer, StaleTerms::kNotKnown, StaleTerms::kNotKnown);
}

void JJDExchangeControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // The hold keeps the popup alive until the indicator is hidden at the end.
    CCRefPtr<JJDExchangeControl> hold(this);
    const Json::Value& reply = ReplyReading::replyOf(result);
    // A reply counts only with status 200 and, after that, the required fields.
    const bool ok = ReplyReading::statusOf(result) == 200;
    if (task->getType() == kTaskExchange) {
        // The pills are checked as an unsigned field for the account, but the label reads the same
        // field with intOf.
        uint64_t pills = 0;
        int score = 0;
        const auto readExchange = [&] {
            ReplyCheck check(reply, "pill exchange");
            check.need(reply, "pills", pills);
            check.needCount(reply, "score", score);
            return check.ok();
        };
        if (ok && readExchange()) {
            // The result is marked applied only once the reply has been read in full.
            result->markApplied();
            ReplyReading::account()->setJJDAmount(pills);
            updatePlayerInfo(score, QuvJson::intOf(reply, "pills"));
            HintControl::showHint("兑换成功");
            // The notification tells other screens that the points changed.
            CCNotificationCenter::sharedNotificationCenter()->postNotification(kPointsUpdated);
        } else {
            ReplyReading::tellRefusal(result);
            // Exchanged, perhaps, for what is not known: the pills are fetched again with the
            // account, then the points with the offers; the ranking behind reads itself again
            // once the record is read.
            if (result->mayHaveApplied()) {
                // Marking the offers stale makes the next tap ask for the offers again and hides
                // the current ones.
                m_StaleOffers.mark();
                showOffersNotKnown();
            }
        }
    } else if (task->getType() == kTaskOffers) {
        JJDExchangeControlModel model;
        ReplyList packages;
        const auto readOffers = [&] {
            ReplyCheck check(reply, "pill offers");
            packages = check.first(reply, "packages", ReplyCaps::kRows);
            check.mayCount(reply, "score", model.points);
            return check.ok();
        };
        if (ok && readOffers()) {
            // The pill count is not checked, and the score is optional; either stays 0 when
            // absent.
            model.pills = QuvJson::intOf(reply, "pills");
            for (const Json::Value& package : packages) {
                JJDExchangePrice offer;
                offer.amount = QuvJson::intOf(package, "amount");
                const Json::Value& price = QuvJson::member(package, "price");
                // Each offer's price is a nested object, and its amount field holds the points
                // needed.
                offer.price = QuvJson::intOf(price, "amount");
                offer.money = QuvJson::stringOf(price, "money");
                model.offers.push_back(offer);
            }
            // Given while a lost exchange may still land: not the offers, asked again after
            // the record.
            if (m_StaleOffers.read())
                updateExchangeInfo(model);
            else
                showOffersNotKnown();
        } else {
            ReplyReading::tellRefusal(result);
        }
    }
    // The indicator is hidden after every reply, whatever its type or outcome.
    IndicatorControl::hideIndicator(this);
}
