/*
 * Runs the bag page of the home menu: once the layout is loaded, it asks the server for the boxes'
 * prices and fills their icons and labels. A tap on either open button sends an open request for
 * that kind and asks for prices again. The open reply writes the account's totals and the gift
 * into the account and records what was given in m_Model. showReward then plays an effect over the
 * tapped button, and animationDidFinished opens the reward popup that fits the gift. Changes to
 * the held orders reach gameAchievementUpdated, which refreshes the labels showPrices remembered.
 */
#include "Screens/Equipment/JinnangControl.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Data/EquipAttribute.h"
#include "Flow/MainMenu.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Equipment/JinnangRewardControl.h"
#include "Screens/ScreenReplies.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_Jinnang.ccbi";
const int kTaskPrices = 38;
const int kTaskOpen = 39;
// kNormal and kAdvanced go into m_Model.kind to pick the button the effect plays over; the
// kRequest values are what the open request sends.
enum { kNormal = 1, kAdvanced = 2 };
enum { kRequestNormal = 2, kRequestAdvanced = 3 };
const float kTalvekIconScale = 0.4f;

} // namespace

JinnangControl* JinnangControl::create() { return createNode<JinnangControl>(); }

JinnangControl* JinnangControl::control()
{
    return readScreenLayout<JinnangControl, JinnangControlLoader>(kLayout, "brocade bag shop");
}

SEL_MenuHandler JinnangControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(JinnangControl::onMenuItem);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(JinnangControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler JinnangControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JinnangControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void JinnangControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_NormalJinangCostIcon = m_Members.take<CCSprite>("m_NormalJinangCostIcon");
    m_SeniorJinnangCostIcon = m_Members.take<CCSprite>("m_SeniorJinnangCostIcon");
    m_OpenNormalMenuItem = m_Members.take<CCMenuItemImage>("m_OpenNormalMenuItem");
    m_OpenSeniorMenuItem = m_Members.take<CCMenuItemImage>("m_OpenSeniorMenuItem");
    m_NormalPriceLabel = m_Members.take<CCLabelTTF>("m_NormalPriceLabel");
    m_SeniorPriceLabel = m_Members.take<CCLabelTTF>("m_SeniorPriceLabel");
    // Observing starts at load, but the labels to refresh are only known once showPrices has run.
    ReplyReading::account()->addObserver(this);
    requestPrices();
}

void JinnangControl::requestPrices()
{
    m_Indicator.show("", false);
    NetworkManager::sharedManager()->getJinnangInfo(this);
}

void JinnangControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void JinnangControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void JinnangControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void JinnangControl::onMenuItem(CCObject* sender)
{
    // A sender matching neither button sends no open request, yet prices are asked for again after
    // any tap.
    if (sender && sender == m_OpenNormalMenuItem)
        openNormalJinnang();
    else if (sender && sender == m_OpenSeniorMenuItem)
        openSeniorJinnang();
    requestPrices();
}

void JinnangControl::open(int kind, int requestType)
{
    // The kind is recorded before the request so showReward knows which button to play over.
    m_Model.kind = kind;
    m_Indicator.show("", false);
    NetworkManager::sharedManager()->openJinnang(this, requestType);
}

void JinnangControl::openNormalJinnang() { open(kNormal, kRequestNormal); }

void JinnangControl::openSeniorJinnang() { open(kAdvanced, kRequestAdvanced); }

void JinnangControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    const int type = task->getType();
    // Tasks of other types return here and leave the indicator as it is.
    if (type != kTaskPrices && type != kTaskOpen)
        return;
    m_Indicator.hide();
    screenreplies::BagReply bag;
    // A prices reply only has to pass the check; an open reply must be read whole into bag.
    const bool read = ReplyReading::statusOf(result) == 200 &&
                      (type == kTaskPrices ? ReplyCheck(ReplyReading::replyOf(result), "bag prices").ok()
                                           : screenreplies::readBag(ReplyReading::replyOf(result), bag));
    if (!read) {
        ReplyReading::tellRefusal(result);
        // The bag opened, perhaps, but what it gave is not known: the account is fetched
        // again where the task ends.
        return;
    }
    if (type == kTaskPrices) {
        showPrices(ReplyReading::replyOf(result));
        return;
    }
    // The result is marked applied only when takeReward took the whole gift, but the opening
    // effect plays either way.
    if (takeReward(bag))
        result->markApplied();
    showReward();
}

void JinnangControl::showPrices(const Json::Value& reply)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Forgets the labels of a previous reply, so only this reply's order labels follow account
    // changes.
    m_HeldOrdersLabels.clear();
    for (const Json::Value& box : QuvJson::arrayMember(reply, "boxs")) {
        const std::string kind = QuvJson::stringOf(box, "type");
        CCSprite* icon = kind == "normal" ? m_NormalJinangCostIcon : kind == "advanced" ? m_SeniorJinnangCostIcon : nullptr;
        CCLabelTTF* label = kind == "normal" ? m_NormalPriceLabel : kind == "advanced" ? m_SeniorPriceLabel : nullptr;
        // A box of another type is skipped. So is a box paid in an unknown money, whose icon and
        // label stay as they were.
        if (kind != "normal" && kind != "advanced")
            continue;
        const Json::Value& price = QuvJson::member(box, "price");
        const std::string money = QuvJson::stringOf(price, "money");
        const char* frameName = money == "talvek" ? "QUV_Item_Talvekmiling.png" : money == "gold" ? "QUV_UI_Gold.png" : nullptr;
        if (!frameName)
            continue;
        if (icon) {
            if (CCSpriteFrame* frame = frames->spriteFrameByName(frameName))
                icon->setDisplayFrame(frame);
            // The order icon is drawn at 0.4 of its size; a gold icon keeps its scale.
            if (money == "talvek")
                icon->setScale(kTalvekIconScale);
        }
        // Beside the order icon the orders the player holds; beside the ingot icon the price.
        if (label) {
            // For example, an "advanced" box priced 300 in gold shows 300 on the senior label. A
            // box paid in talvek shows how many the account holds, whatever its price.
            const uint64_t shown = money == "talvek" ? ReplyReading::account()->m_TalvekMiling
                                                     : QuvJson::uint64Of(price, "amount");
            label->setString(std::to_string(shown).c_str());
            if (money == "talvek")
                m_HeldOrdersLabels.push_back(label);
        }
    }
}

void JinnangControl::gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type)
{
    // Only changes of the held orders matter here. Each label remembered by showPrices gets the
    // new count.
    if (type != GameAchievement::kTalvekMiling || !changed)
        return;
    for (CCLabelTTF* label : m_HeldOrdersLabels)
        label->setString(std::to_string(changed->m_TalvekMiling).c_str());
}

bool JinnangControl::takeReward(const screenreplies::BagReply& bag)
{
    GameAchievement* account = ReplyReading::account();
    // The four totals are written whatever the gift's type, before the type is looked at.
    account->setYuanbaoAmount(bag.ingots);
    account->setTongqianAmount(bag.copper);
    account->setTalvekMiling(bag.talvek);
    account->setJJDAmount(bag.pills);

    m_Model.rewardType = bag.type;
    // The type picks which field of m_Model is set; the other fields keep their earlier values.
    if (bag.type == "copper") {
        m_Model.coppers = bag.coppersGiven;
    } else if (bag.type == "pill") {
        m_Model.pills = bag.pillsGiven;
    } else if (bag.type == "equipment") {
        EquipAttribute* item = GameDataManager::sharedManager()->addEquip(bag.item.uid, bag.item.model, bag.item.level);
        // A model the tables lack adds nothing and shows nothing.
        if (!item) {
            CCLog("JinnangControl: the bag's item of model %u cannot be made; nothing added", bag.item.model);
            // Clearing the type makes animationDidFinished open no popup.
            m_Model.rewardType.clear();
            return false;
        }
        m_Model.equipModel = item->m_ID;
    } else if (bag.type == "piece") {
        const long long total = account->getEquippieceAmount(bag.pieceModel) + bag.pieces;
        // The sum is done in long long and clamped, so holding INT_MAX - 1 plus 5 stores INT_MAX,
        // and a negative total stores 0.
        account->setEquippieceAmount(bag.pieceModel, int(std::clamp<long long>(total, 0, INT_MAX)));
        m_Model.pieceModel = bag.pieceModel;
    }
    // A box of a type not known gave what this client cannot take.
    return bag.known();
}

void JinnangControl::showReward()
{
    // The indicator stays up through the effect and is hidden in animationDidFinished.
    m_Indicator.show("", false);
    CCMenuItemImage* button = m_Model.kind == kAdvanced ? m_OpenSeniorMenuItem : m_OpenNormalMenuItem;
    CCNode* image = button ? button->getNormalImage() : nullptr;
    CCAnimation* opening = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_Dianjiang_Update");
    CCCallFunc* done = CCCallFunc::create(this, callfunc_selector(JinnangControl::animationDidFinished));
    // Without the button's image or the animation, the finish call still runs, as an action with
    // no wait.
    if (!image || !opening) {
        runAction(done);
        return;
    }
    // A fresh sprite centred on the button's image plays the animation and removes itself. The
    // finish call is timed to the animation's length.
    CCSprite* effect = CCSprite::create();
    effect->setPosition(CCPoint(image->getContentSize().width / 2, image->getContentSize().height / 2));
    image->addChild(effect);
    effect->runAction(CCSequence::create(CCAnimate::create(opening), CCRemoveSelf::create(true), nullptr));
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(opening->getDuration()), done));
}

void JinnangControl::animationDidFinished()
{
    m_Indicator.hide();
    JinnangRewardControl* popup = nullptr;
    const std::string& type = m_Model.rewardType;
    // Only the four known types get a popup. An empty or unknown type, or a popup that cannot be
    // read, ends here with the indicator hidden.
    if (type == "equipment" || type == "copper" || type == "pill" || type == "piece")
        popup = JinnangRewardControl::control();
    if (!popup)
        return;
    if (type == "equipment")
        popup->showEquipReward(m_Model.equipModel);
    else if (type == "copper")
        popup->showMoneyReward(m_Model.coppers);
    else if (type == "pill")
        popup->showJJDReward(m_Model.pills);
    else
        popup->showEquipPieceReward(m_Model.pieceModel);
}
