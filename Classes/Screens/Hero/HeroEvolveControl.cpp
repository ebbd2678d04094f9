/*
 * Builds the evolve screen from its layout, shows one hero before and after its next evolution
 * step, and carries that step out through the server. updateHero fills both cards and panels with
 * the current hero and asks for a preview. networkTaskDidFinished passes the preview reply to
 * showPreview and the evolve reply to applyEvolution. applyEvolution writes copper, fighting
 * strength, pills, souls, removed heroes and the new rating into the account, then shows the hero
 * again and plays the animation. m_Busy blocks further evolve requests until a refusal or the end
 * of the animation, and outside hero changes are folded into one showAccountHero call on the next
 * frame.
 */
#include "Screens/Hero/HeroEvolveControl.h"

#include <cstring>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroLabels.h"
#include "Screens/Hero/HeroRefind.h"
#include "Screens/ScreenReplies.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_HeroEvolve.ccbi";
// The task types networkTaskDidFinished reads; a finished task of any other type only hides the
// indicator.
const int kTaskPreview = 67, kTaskEvolve = 68;
const int kStatusSameHeroTwice = 423;
// Time after which animationComplete clears the busy state, whatever the length of the flashes
// themselves.
const float kAnimationSeconds = 1.0f;
const ccColor3B kBusyTint = {166, 166, 166};
const ccColor3B kIdleTint = {255, 255, 255};
const ccColor3B kShortTint = {255, 0, 0};

// The player's account, from which heroes and copper are read here and to which this screen
// subscribes.
GameAchievement* account() { return ReplyReading::account(); }

// Held against required: the held label in red when short, else in the required label's colour.
void showNeed(CCLabelTTF* have, CCLabelTTF* need, int held, int required)
{
    setLabelText(have, QuvUtils::format("%d", held));
    setLabelText(need, QuvUtils::format("/%d", required));
    // Example: held 3 of 5 gives "3" in red beside "/5"; held 5 of 5 takes the need label's
    // colour, or white when there is no need label.
    if (have)
        have->setColor(held < required ? kShortTint : (need ? need->getColor() : kIdleTint));
}

// Fade in, the animation once (when there is one), fade out.
CCAction* flash(CCAnimation* animation)
{
    // With no animation, a zero-length delay still gives the sequence a middle step, so the sprite
    // fades in and straight out again.
    CCFiniteTimeAction* play = animation ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(animation))
                                         : static_cast<CCFiniteTimeAction*>(CCDelayTime::create(0));
    // The whole flash lasts 0.6 seconds plus the length of the animation.
    return CCSequence::create(CCFadeIn::create(0.1f), play, CCFadeOut::create(0.5f), nullptr);
}

} // namespace

HeroEvolveControl* HeroEvolveControl::create() { return createNode<HeroEvolveControl>(); }

HeroEvolveControl* HeroEvolveControl::control()
{
    // The layout nests panels and cards of these classes, so their loaders are registered before
    // it is read.
    registerLayoutClass<HeroBasicInfoPanel, HeroBasicInfoPanelLoader>();
    registerLayoutClass<CardLargeControl, CardLargeControlLoader>();
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<HeroEvolveControl, HeroEvolveControlLoader>(kLayout, "hero evolve screen");
}

// The indicator is keyed by this control, so one left up for a request still pending goes down
// with the screen.
HeroEvolveControl::~HeroEvolveControl() { IndicatorControl::hideIndicator(this); }

SEL_MenuHandler HeroEvolveControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only selectors aimed at this screen are resolved; any other target or name gets null.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(HeroEvolveControl::onClose);
    if (std::strcmp(name, "onEvolve:") == 0)
        return menu_selector(HeroEvolveControl::onEvolve);
    return nullptr;
}

SEL_CCControlHandler HeroEvolveControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroEvolveControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    // Takes only m_AttributeAnimationSprite1 to 3: byte 26 must be the digit and byte 27 must end
    // the name, so "…Sprite4" or "…Sprite12" falls through to the other names. The sprites are
    // kept in load order. A node that is not a sprite is still claimed but not kept.
    if (std::strncmp(name, "m_AttributeAnimationSprite", 26) == 0 && name[26] >= '1' && name[26] <= '3' &&
        name[27] == '\0') {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(node))
            m_AttributeAnimationSprites.push_back(sprite);
        return true;
    }
    // Stores the node in a member typed as plain CCNode, matching the name exactly and checking no
    // type.
    auto plain = [name, node](const char* member, CCNode*& slot) {
        if (std::strcmp(name, member) != 0)
            return false;
        slot = node;
        return true;
    };
    // The first matching name ends the chain; a name matching none returns false.
    return bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
           bindLayoutMember(name, "m_CardAvatarBeforeEvolve", node, m_CardAvatarBeforeEvolve) ||
           bindLayoutMember(name, "m_CardAvatarAfterEvolve", node, m_CardAvatarAfterEvolve) ||
           bindLayoutMember(name, "m_BasicInfoPanelBeforeEvolve", node, m_BasicInfoPanelBeforeEvolve) ||
           bindLayoutMember(name, "m_BasicInfoPanelAfterEvolve", node, m_BasicInfoPanelAfterEvolve) ||
           plain("m_ConsumeJJDNode", m_ConsumeJJDNode) ||
           bindLayoutMember(name, "m_ConsumeJJDHaveLabel", node, m_ConsumeJJDHaveLabel) ||
           bindLayoutMember(name, "m_ConsumeJJDNeedLabel", node, m_ConsumeJJDNeedLabel) ||
           plain("m_ConsumeCardNode", m_ConsumeCardNode) ||
           bindLayoutMember(name, "m_ConsumeCard", node, m_ConsumeCard) ||
           bindLayoutMember(name, "m_ConsumeCardHaveLabel", node, m_ConsumeCardHaveLabel) ||
           bindLayoutMember(name, "m_ConsumeCardNeedLabel", node, m_ConsumeCardNeedLabel) ||
           bindLayoutMember(name, "m_OwnedTongqianLabel", node, m_OwnedTongqianLabel) ||
           bindLayoutMember(name, "m_CosumeTongqianLabel", node, m_CosumeTongqianLabel) ||
           bindLayoutMember(name, "m_EvolveMenuItem", node, m_EvolveMenuItem) ||
           plain("m_AnimationNode", m_AnimationNode) ||
           bindLayoutMember(name, "m_CardAnimationSprite", node, m_CardAnimationSprite);
}

void HeroEvolveControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    if (m_EvolveMenuItem)
        if (CCNode* face = CustomSprites::wujiangjinjieButtonSprite())
            m_EvolveMenuItem->setNormalImage(face);
    for (HeroBasicInfoPanel* panel : {m_BasicInfoPanelBeforeEvolve, m_BasicInfoPanelAfterEvolve})
        if (panel)
            panel->setTitleHeadersVisible(false);
    if (m_ConsumeCard) {
        m_ConsumeCard->setLevelVisible(false);
        m_ConsumeCard->setNameVisible(true);
    }
    // The pill group's x from the layout is saved so that showPreview can move the group back
    // after centring it.
    if (m_ConsumeJJDNode)
        m_ConsumeJJDNodeX = m_ConsumeJJDNode->getPositionX();
    // The cost groups and the animation stay hidden until a preview or an evolution shows them.
    for (CCNode* group : {m_ConsumeCardNode, m_ConsumeJJDNode, m_AnimationNode})
        if (group)
            group->setVisible(false);
    // From here on, hero changes in the account reach gameAchievementUpdated.
    account()->addObserver(this);
}

void HeroEvolveControl::presentHero(CharacterAttribute* hero)
{
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    updateHero(hero);
}

void HeroEvolveControl::updateHero(CharacterAttribute* hero)
{
    if (!hero)
        return;
    // The uid is sent with the evolve request, and the model id is used to write the souls of that
    // model. Both cards show the current hero; only the after panel is later replaced by the
    // preview.
    m_HeroUid = hero->m_UID;
    m_ModelId = hero->m_ID;
    for (CardLargeControl* card : {m_CardAvatarBeforeEvolve, m_CardAvatarAfterEvolve})
        if (card)
            card->updateCard(hero);
    for (HeroBasicInfoPanel* panel : {m_BasicInfoPanelBeforeEvolve, m_BasicInfoPanelAfterEvolve})
        if (panel)
            panel->updateHeroInfo(hero);
    if (m_ConsumeCard)
        m_ConsumeCard->updateCard(hero);
    setLabelText(m_OwnedTongqianLabel, std::to_string(account()->m_TongqianAmount));
    IndicatorControl::showIndicator("Loading...", true, this);
    // The indicator stays up until networkTaskDidFinished hides it.
    NetworkManager::sharedManager()->getHeroEvolvePreview(this, m_HeroUid);
}

void HeroEvolveControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void HeroEvolveControl::onEvolve(CCObject*)
{
    // Taps while a request or the animation is running are ignored; setBusy also greys the button.
    if (m_Busy)
        return;
    setBusy(true);
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->evolveHero(this, m_HeroUid);
}

void HeroEvolveControl::setBusy(bool busy)
{
    m_Busy = busy;
    if (m_EvolveMenuItem)
        QuvUtils::setColor(m_EvolveMenuItem, busy ? kBusyTint : kIdleTint);
}

void HeroEvolveControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the screen alive for the rest of this call even when applyEvolution removes it from
    // its parent.
    CCRefPtr<HeroEvolveControl> hold(this);
    const int type = task->getType();
    if (type == kTaskPreview || type == kTaskEvolve) {
        const int status = ReplyReading::statusOf(result);
        const Json::Value& reply = ReplyReading::replyOf(result);
        screenreplies::EvolutionReply evolved;
        // Only status 200 is read. A preview is drawn at once by showPreview, while an evolution
        // is only parsed into evolved. An evolution that is read but that applyEvolution rejects
        // does not reach the refusal branch.
        const bool read =
            status == 200 && (type == kTaskPreview ? showPreview(reply) : screenreplies::readEvolution(reply, evolved));
        if (!read) {
            if (status == kStatusSameHeroTwice)
                HintControl::showHint("同一武将只能进阶一张卡");
            else
                ReplyReading::tellRefusal(result);
            // Only an evolve request made the screen busy; a failed preview leaves the button as
            // it was.
            if (type == kTaskEvolve) {
                setBusy(false);
                // Evolved, perhaps, to what is not known: the account is fetched again.
            }
        } else if (type == kTaskEvolve && applyEvolution(evolved)) {
            // The result is marked only when the account was actually changed.
            result->markApplied();
        }
    }
    // Runs for every finished task, whatever its type or outcome.
    IndicatorControl::hideIndicator(this);
}

bool HeroEvolveControl::showPreview(const Json::Value& reply)
{
    if (!ReplyCheck(reply, "evolution preview").ok())
        return false;
    const int cost = QuvJson::intOf(QuvJson::member(reply, "price"), "amount");
    setLabelText(m_CosumeTongqianLabel, QuvUtils::format("%d", cost));
    // A negative price counts as zero in the comparison. Example: holding 500 copper against a
    // price of 800 turns the owned label red.
    if (m_OwnedTongqianLabel)
        m_OwnedTongqianLabel->setColor(account()->m_TongqianAmount < uint64_t(cost < 0 ? 0 : cost)
                                           ? kShortTint
                                           : (m_CosumeTongqianLabel ? m_CosumeTongqianLabel->getColor() : kIdleTint));
    const Json::Value& stuffs = QuvJson::member(reply, "stuffs");
    const Json::Value& pills = QuvJson::member(stuffs, "pills");
    showNeed(m_ConsumeJJDHaveLabel, m_ConsumeJJDNeedLabel, QuvJson::intOf(pills, "holding"),
             QuvJson::intOf(pills, "require"));
    if (m_ConsumeJJDNode)
        m_ConsumeJJDNode->setVisible(true);
    const Json::Value& cards = QuvJson::member(stuffs, "characters");
    const int cardsRequired = QuvJson::intOf(cards, "require");
    showNeed(m_ConsumeCardHaveLabel, m_ConsumeCardNeedLabel, QuvJson::intOf(cards, "holding"), cardsRequired);
    // Without cards to give, the pill group stands alone in the middle.
    if (m_ConsumeJJDNode)
        m_ConsumeJJDNode->setPositionX(cardsRequired < 1 ? getContentSize().width / 2 : m_ConsumeJJDNodeX);
    // Example: require 0 hides the card group and centres the pills at half the screen width;
    // require 2 shows the cards and puts the pills back at the saved x.
    if (m_ConsumeCardNode)
        m_ConsumeCardNode->setVisible(cardsRequired >= 1);

    const Json::Value& after = QuvJson::member(reply, "character");
    // A temporary hero is built from the reply's model and level and filled from the model data,
    // then given the reply's rating, exp and numbers. It lives only for this call and is drawn
    // into the after panel.
    CharacterAttribute preview(CharacterAttribute::kCharacterHero, unsigned(QuvJson::uint64Of(after, "model")),
                               unsigned(QuvJson::intOf(after, "level")));
    // When the model data cannot be loaded, the after panel keeps showing the current hero, and
    // the preview still counts as read.
    if (!preview.loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine()))
        return true;
    // The quality is passed through unchanged; only the rating comes from the reply.
    preview.updateQuality(unsigned(preview.getCurrentQuality()), unsigned(QuvJson::intOf(after, "rating")));
    preview.setExp(unsigned(QuvJson::intOf(after, "exp")));
    preview.m_CurrentAttack = unsigned(QuvJson::intOf(after, "attack"));
    preview.m_CurrentDefense = unsigned(QuvJson::intOf(after, "defense"));
    preview.m_CurrentHealthLimit = unsigned(QuvJson::intOf(after, "life"));
    if (m_BasicInfoPanelAfterEvolve)
        m_BasicInfoPanelAfterEvolve->updateHeroInfo(&preview);
    return true;
}

bool HeroEvolveControl::applyEvolution(const screenreplies::EvolutionReply& evolved)
{
    GameAchievement* owner = account();
    // The hero, or one it gave up, gone meanwhile: the record fetched again tells the rest.
    CharacterAttribute* hero = evolved.uid == m_HeroUid ? owner->getHero(m_HeroUid) : nullptr;
    bool held = hero != nullptr;
    // Each given hero must still be held and must differ from the evolved hero; once a check
    // fails, held stays false.
    for (unsigned long long given : evolved.given)
        held = held && given != m_HeroUid && owner->getHero(given);
    if (!held) {
        CCLog("evolution of hero %llu: it or a hero it gave up is not among the player's heroes; nothing of it is applied",
              static_cast<unsigned long long>(evolved.uid));
        setBusy(false);
        // The screen closes only when the evolved hero itself is gone; otherwise it stays open
        // with the button freed.
        if (!owner->getHero(m_HeroUid))
            removeFromParentAndCleanup(true);
        return false;
    }
    // The reply's amounts replace the account's values; nothing is subtracted here.
    owner->setTongqianAmount(evolved.copper);
    GameDataManager::sharedManager()->setPlayerZhandouli(evolved.force);
    owner->setJJDAmount(evolved.pills);
    owner->setNPCSoulAmount(m_ModelId, evolved.souls);
    // While this is set, gameAchievementUpdated drops the notifications this screen causes itself,
    // so deleting the given heroes schedules no refind.
    m_ApplyingEvolution = true;
    GameDataManager::sharedManager()->deleteHeroes(evolved.given);
    hero->updateQuality(unsigned(hero->getCurrentQuality()), evolved.rating);
    if (m_BasicInfoPanelBeforeEvolve)
        m_BasicInfoPanelBeforeEvolve->updateHeroInfo(hero);
    // Other observers learn of the new rating; this screen ignores the call because the flag is
    // still set.
    owner->notifyObservers(GameAchievement::kHeroes);
    m_ApplyingEvolution = false;
    // updateHero asks again for a preview, so the cost labels then show what the following step
    // needs; the button stays busy until animationComplete.
    updateHero(hero);
    animationAfterEvolve();
    return true;
}

void HeroEvolveControl::animationAfterEvolve()
{
    if (m_AnimationNode)
        m_AnimationNode->setVisible(true);
    if (m_CardAnimationSprite)
        m_CardAnimationSprite->runAction(flash(CustomActions::animationForCharacterEvolve()));
    // Each attribute sprite runs its own flash with a fresh animation action.
    for (CCSprite* sprite : m_AttributeAnimationSprites)
        sprite->runAction(flash(CustomActions::animationForAttributeAdd()));
    // The busy state is cleared after kAnimationSeconds, independent of how long the flashes run.
    runAction(CCSequence::create(CCDelayTime::create(kAnimationSeconds),
                                 CCCallFunc::create(this, callfunc_selector(HeroEvolveControl::animationComplete)),
                                 nullptr));
}

void HeroEvolveControl::animationComplete() { setBusy(false); }

void HeroEvolveControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    // Ignored for other kinds of change, during the screen's own evolution, before any hero has
    // been shown, or while a refind is already scheduled. Several notifications in one frame
    // therefore give one refind.
    if (type != GameAchievement::kHeroes || m_ApplyingEvolution || !m_HeroUid || m_HeroesChanged)
        return;
    m_HeroesChanged = true;
    // A delay of zero runs the refind on the next scheduler tick, after the account has finished
    // changing.
    scheduleOnce(schedule_selector(HeroEvolveControl::showAccountHero), 0);
}

void HeroEvolveControl::showAccountHero(float)
{
    // Cleared first, so that changes made during the refind can schedule another one.
    m_HeroesChanged = false;
    CCRefPtr<HeroEvolveControl> hold(this);
    // A hero found again by uid is shown with a new preview; the case where none is found is left
    // to refindHeroOrClose.
    if (CharacterAttribute* hero = refindHeroOrClose(this, m_HeroUid, "evolve screen"))
        updateHero(hero);
}
