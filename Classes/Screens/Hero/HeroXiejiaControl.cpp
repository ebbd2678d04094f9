/*
 * Shows a popup that confirms dismantling a hero. onAssignCCBMemberVariable collects the layout's
 * named nodes, and onNodeLoaded sorts them into fields. updateXiejia then fills up to three card
 * nodes and the pill and ingot labels from the server's preview. onConfirm shows an indicator and
 * posts the dismantling for the stored hero uid. networkTaskDidFinished writes a good reply into
 * the account through applyDismantling, closes the popup, and posts QUVEVENT_HERO_XIEJIA_SUCCESS.
 */
#include "Screens/Hero/HeroXiejiaControl.h"

#include <cstring>

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Hero/HeroLabels.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenReplies.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/IndicatorControl.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_HeroXiejia.ccbi";
// The only task type networkTaskDidFinished acts on; replies of any other type just hide the
// indicator.
const int kTaskXiejia = 70;

} // namespace

HeroXiejiaControl* HeroXiejiaControl::create() { return createNode<HeroXiejiaControl>(); }

HeroXiejiaControl* HeroXiejiaControl::control()
{
    // updateXiejia casts each card node's tag-1 child to CardSmallControl, so that class's loader
    // is registered before the layout is read.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<HeroXiejiaControl, HeroXiejiaControlLoader>(kLayout, "dismantle popup");
}

// A dismantling still out when the popup goes must not leave its indicator on screen.
HeroXiejiaControl::~HeroXiejiaControl() { IndicatorControl::hideIndicator(this); }

SEL_MenuHandler HeroXiejiaControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this popup's own selectors are resolved; any other target or unknown name gets null.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(HeroXiejiaControl::onClose);
    if (std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(HeroXiejiaControl::onConfirm);
    return nullptr;
}

SEL_CCControlHandler HeroXiejiaControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroXiejiaControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only stored here and picked out in onNodeLoaded; a repeated name keeps the last
    // node. True is returned for every name, including those of other targets.
    if (target == this)
        m_Members[name] = node;
    return true;
}

void HeroXiejiaControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // take gives null for a name the layout never assigned, and dynamic_cast gives null for a node
    // of the wrong type, so a missing member leaves its field null.
    auto take = [this](const char* name) -> CCNode* {
        auto found = m_Members.find(name);
        return found == m_Members.end() ? nullptr : found->second;
    };
    m_BlankMenu = dynamic_cast<CCMenu*>(take("m_BlankMenu"));
    m_JJDLabel = dynamic_cast<CCLabelTTF*>(take("m_JJDLabel"));
    m_OwnedYuanbaoLabel = dynamic_cast<CCLabelTTF*>(take("m_OwnedYuanbaoLabel"));
    m_CostYuanbaoLabel = dynamic_cast<CCLabelTTF*>(take("m_CostYuanbaoLabel"));
    m_ConfirmMenuItem = dynamic_cast<CCMenuItemImage*>(take("m_ConfirmMenuItem"));
    // Clearing first keeps a second load from doubling the list. Nodes are kept in A, B, C order
    // with missing ones skipped, so slot indices in updateXiejia count only the nodes present.
    m_CardNodes.clear();
    for (const char* name : {"m_CardNodeA", "m_CardNodeB", "m_CardNodeC"})
        if (CCNode* node = take(name))
            m_CardNodes.push_back(node);
    if (m_ConfirmMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
}

void HeroXiejiaControl::updateXiejia(const HeroXiejiaControlModel& model)
{
    m_HeroUid = model.heroUid;
    auto card = model.cards.begin();
    // Stops at whichever runs out first, nodes or cards. With three nodes and two cards, node C
    // keeps its layout content. With four cards, the fourth (the highest model, since the map is
    // ascending) is not shown.
    for (size_t slot = 0; slot < m_CardNodes.size() && card != model.cards.end(); ++slot, ++card) {
        CCNode* node = m_CardNodes[slot];
        // Each card node is expected to hold the card at tag 1, the name at tag 2 and the count at
        // tag 3.
        CustomSprites::updateCharacterSmallCard(dynamic_cast<CardSmallControl*>(node->getChildByTag(1)),
                                                int(card->first), 1, false, false, false);
        setLabelText(dynamic_cast<CCLabelTTF*>(node->getChildByTag(2)),
                ResourceManage::sharedResourceMange()->getNPCName(card->first) + ":");
        setLabelText(dynamic_cast<CCLabelTTF*>(node->getChildByTag(3)), std::to_string(card->second));
    }
    setLabelText(m_JJDLabel, std::to_string(model.pills));
    setLabelText(m_OwnedYuanbaoLabel, std::to_string(model.ownedIngots));
    setLabelText(m_CostYuanbaoLabel, std::to_string(model.cost));
}

void HeroXiejiaControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void HeroXiejiaControl::onConfirm(CCObject*)
{
    // The indicator is tied to this popup; networkTaskDidFinished hides it, and so does the
    // destructor.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->postHeroXiejia(this, m_HeroUid);
}

void HeroXiejiaControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Holds a reference so that removeFromParentAndCleanup, which may drop the last one, cannot
    // free the popup before the final hideIndicator runs.
    CCRefPtr<HeroXiejiaControl> hold(this);
    if (task->getType() == kTaskXiejia) {
        screenreplies::DismantlingReply dismantled;
        if (ReplyReading::statusOf(result) == 200 &&
            screenreplies::readDismantling(ReplyReading::replyOf(result), dismantled)) {
            // The result is marked applied only when every part was written. The popup is removed
            // and the notification posted even when it was not.
            if (applyDismantling(dismantled))
                result->markApplied();
            // Either way this confirmation's figures are spent: the description behind shows
            // the hero as the account (or the record fetched again) holds it.
            removeFromParentAndCleanup(true);
            CCNotificationCenter::sharedNotificationCenter()->postNotification(QUVEVENT_HERO_XIEJIA_SUCCESS);
        } else {
            ReplyReading::tellRefusal(result);
            // Dismantled, perhaps, to what is not known: the account is fetched again, the
            // description behind shows the hero as the server holds it, and this
            // confirmation, whose figures may be the server's no more, goes.
            if (result->mayHaveApplied())
                removeFromParentAndCleanup(true);
        }
    }
    // Runs for every task type and every outcome, so the indicator never outlives a reply.
    IndicatorControl::hideIndicator(this);
}

bool HeroXiejiaControl::applyDismantling(const screenreplies::DismantlingReply& dismantled)
{
    GameAchievement* account = ReplyReading::account();
    CharacterAttribute* hero = account->getHero(dismantled.uid);
    // A hero gone meanwhile leaves the dismantling to the record fetched again.
    if (!hero) {
        CCLog("dismantled hero %llu is not among the player's heroes; nothing of it is applied",
              static_cast<unsigned long long>(dismantled.uid));
        return false;
    }
    // Ingot and pill amounts are set to the reply's totals, not added to the old values.
    account->setYuanbaoAmount(dismantled.ingots);
    account->setJJDAmount(dismantled.pills);
    hero->setExp(dismantled.exp);
    // The level is set first, so the hero records no level change.
    hero->m_Level = dismantled.level;
    hero->updateCharacterLevelData(dismantled.level);
    hero->updateQuality(unsigned(hero->getCurrentQuality()), dismantled.rating);
    // The call comes before && whole, so each given-back hero is still added after an earlier one
    // failed. The result is false if any failed.
    bool whole = true;
    for (const screenreplies::Given& given : dismantled.heroes)
        whole = GameDataManager::sharedManager()->addGivenHero(given.uid, given.model, given.level, given.rating,
                                                               given.exp) != nullptr &&
                whole;
    return whole;
}
