/*
 * Builds the hero page from its layout and passes the shown hero to the review panel and the team
 * strip. A horizontal swipe anywhere on the page becomes a step to the neighbouring hero. The hero
 * is kept only as a uid and looked up in the account on each getHero call. The page's touch
 * delegate is registered in onEnter and enableControl and removed in onExit and disableControl,
 * next to enabling and disabling both child controls. A swipe that starts and ends on the avatar
 * also tells the review panel to drop the tap its button is about to receive.
 */
#include "Screens/Hero/HeroCardInfoControl.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "CCDirector.h"
#include "Data/CharacterAttribute.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_HeroCardInfo.ccbi";
const int kTouchPriority = -128;
const float kSwipeDistance = 10.0f;

} // namespace

HeroCardInfoControl* HeroCardInfoControl::create() { return createNode<HeroCardInfoControl>(); }

HeroCardInfoControl* HeroCardInfoControl::control()
{
    // The nested classes' loaders are registered before the layout is read, so the reader can
    // build the nodes of those classes that the layout contains.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    registerLayoutClass<HeroCardReviewControl, HeroCardReviewControlLoader>();
    registerLayoutClass<HeroSwitchTeamControl, HeroSwitchTeamControlLoader>();
    return readScreenLayout<HeroCardInfoControl, HeroCardInfoControlLoader>(kLayout, "hero card page");
}

bool HeroCardInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
            bindLayoutMember(name, "m_CardReview", node, m_CardReview) ||
            bindLayoutMember(name, "m_SwitchTeamControl", node, m_SwitchTeamControl);
    return true;
}

void HeroCardInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_BlankMenu) {
        // Taps on the page's empty parts end here.
        CCMenuItemImage* blank = CCMenuItemImage::create();
        CCNode* face = CCNode::create();
        face->setContentSize(m_BlankMenu->getContentSize());
        blank->setNormalImage(face);
        blank->ignoreAnchorPointForPosition(true);
        m_BlankMenu->addChild(blank);
    }
    if (m_SwitchTeamControl)
        m_SwitchTeamControl->setResponder(this);
}

void HeroCardInfoControl::updateHeroCardInfo(CharacterAttribute* hero)
{
    // A null hero clears the uid, so getHero returns null until another hero is shown; both
    // children still receive the null.
    m_HeroUid = hero ? hero->m_UID : 0;
    if (m_CardReview)
        m_CardReview->updateHeroCardReview(hero);
    if (m_SwitchTeamControl)
        m_SwitchTeamControl->updateSelectedHero(hero);
}

void HeroCardInfoControl::onHeroSwithTeamSelectHero(HeroSwitchTeamControl*, CharacterAttribute* hero)
{
    // A pick of the hero already shown causes no refresh.
    if (hero != getHero())
        updateHeroCardInfo(hero);
}

CharacterAttribute* HeroCardInfoControl::getHero() const
{
    return m_HeroUid ? GameDataManager::sharedManager()->m_GameAchievement->getHero(m_HeroUid) : nullptr;
}

// After the menus inside registered theirs at the same priority, so the page hears each
// touch end first and can mark a swipe before the picture's button takes the release.
void HeroCardInfoControl::registerSwipes()
{
    // Passing false leaves the touch unswallowed, so the menus inside still receive it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void HeroCardInfoControl::onEnter()
{
    CCLayer::onEnter();
    registerSwipes();
}

void HeroCardInfoControl::onExit()
{
    CCLayer::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

void HeroCardInfoControl::enableControl()
{
    if (m_CardReview)
        m_CardReview->enableControl();
    if (m_SwitchTeamControl)
        m_SwitchTeamControl->enableControl();
    registerSwipes();
}

void HeroCardInfoControl::disableControl()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    if (m_CardReview)
        m_CardReview->disableControl();
    if (m_SwitchTeamControl)
        m_SwitchTeamControl->disableControl();
}

// Claims every touch so that ccTouchEnded is delivered for it.
bool HeroCardInfoControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void HeroCardInfoControl::ccTouchEnded(CCTouch* touch, CCEvent*)
{
    const CCPoint start = touch->getStartLocation();
    const CCPoint end = touch->getLocation();
    // Only horizontal travel counts, truncated to whole points. With a resolution scale of 2 the
    // finger must move more than 20 points; a move to the right (positive) steps to the previous
    // hero (-1).
    const int distance = int(end.x - start.x);
    if (std::abs(distance) <= kSwipeDistance * QuvUtils::getResolutionScale())
        return;
    if (m_SwitchTeamControl)
        m_SwitchTeamControl->switchNeighborHero(distance > 0 ? -1 : 1);
    if (m_CardReview)
        m_CardReview->doNotRespond(start, end);
}

void HeroCardInfoControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(HeroCardInfoControl::enterAnimationComplete)));
}

void HeroCardInfoControl::enterAnimationComplete()
{
    if (m_CardReview)
        m_CardReview->respondToParentEnterAnimationComplete();
}

void HeroCardInfoControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }
