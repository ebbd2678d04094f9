/*
 * Builds and runs the fight-team row. updateControl turns the account's fight order into slot
 * items: hero cards get the check handler, placeholders get the fight handler, and m_TeamHeroes is
 * kept in the same order. The layer handles touches itself, ahead of the menu. ccTouchBegan picks
 * and raises an item and ccTouchMoved slides it sideways. ccTouchEnded either activates it as a
 * tap, or swaps tags, heroes and the account's order with the card it was dropped on. Slot home
 * positions are taken once in onNodeLoaded and every slide-back reads them, while achievement and
 * combat-power notifications trigger rebuilds and label updates.
 */
#include "Screens/Hero/HeroTeamControl.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCWeakRef.h"
#include "Data/CharacterAttribute.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_HeroTeam.ccbi";
const char* const kZhandouliEvent = "quvevent_player_zhandouli_updated";
// Lower priorities are asked first by the cocos2d-x touch dispatcher, so the layer at -128 sees a
// touch before the team menu at -127 and can tell a drag from a tap before the menu reacts;
// enableControl registers with -130.
const int kTouchPriority = -128;
const int kMenuPriority = -127;
const int kEnabledPriority = -130;
// Seconds a card takes to slide back to its slot.
const float kSlideBack = 0.1f;
// Points, times the resolution scale, the panel travels when sliding in or out;
// kPanelSlideDuration is that slide's time in seconds.
const float kPanelSlide = 350.0f;
const float kPanelSlideDuration = 0.3f;

GameDataManager* data() { return GameDataManager::sharedManager(); }
GameAchievement* account() { return data()->m_GameAchievement; }

// A slot item's rectangle in its menu's space.
CCRect itemRect(CCNode* item)
{
    // The point tested against this rectangle must already be in the menu's space. Example: size
    // 100x120, anchor (0.5, 0.5) and position (200, 60) give a rectangle from (150, 0) to (250,
    // 120).
    const CCSize size = item->getContentSize();
    const CCPoint anchor = item->getAnchorPoint();
    const CCPoint position = item->getPosition();
    return CCRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

} // namespace

HeroTeamControl* HeroTeamControl::create() { return createNode<HeroTeamControl>(); }

HeroTeamControl* HeroTeamControl::control()
{
    // The layout nests small cards, so their loader is registered before the file is read.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<HeroTeamControl, HeroTeamControlLoader>(kLayout, "fight-team panel");
}

bool HeroTeamControl::init()
{
    if (!CCLayer::init())
        return false;
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    // Observed so kFightTeam and kHeroes changes rebuild the row.
    account()->addObserver(this);
    return true;
}

HeroTeamControl::~HeroTeamControl()
{
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    if (m_Subject)
        m_Subject->removeObserver(this);
}

bool HeroTeamControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TeamMenu", node, m_TeamMenu) ||
            bindLayoutMember(name, "m_TeamZhandouliLabel", node, m_TeamZhandouliLabel);
    return true;
}

void HeroTeamControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_TeamMenu) {
        CCLogRefusal(kLayout, "has no m_TeamMenu; the team cannot be shown");
    } else {
        // Home positions are keyed by tags 0 to count-1; a child whose tag is outside that range
        // is not recorded, and slotPosition returns the zero point for it.
        const int count = int(m_TeamMenu->getChildrenCount());
        for (int tag = 0; tag < count; ++tag)
            if (CCNode* item = m_TeamMenu->getChildByTag(tag))
                m_SlotPositions[tag] = item->getPosition();
        // Keeps the menu one step behind the layer's own touch handling.
        m_TeamMenu->setTouchPriority(kMenuPriority);
    }
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(HeroTeamControl::respondToPlayerZhandouliUpdatedEvent), kZhandouliEvent, nullptr);
}

void HeroTeamControl::onEnter()
{
    CCLayer::onEnter();
    updateControl();
}

void HeroTeamControl::enableControl()
{
    if (m_TeamMenu)
        m_TeamMenu->setEnabled(true);
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kEnabledPriority, true);
}

void HeroTeamControl::disableControl()
{
    if (m_TeamMenu)
        m_TeamMenu->setEnabled(false);
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

CCMenuItemImage* HeroTeamControl::slotItem(int tag) const
{
    return m_TeamMenu ? dynamic_cast<CCMenuItemImage*>(m_TeamMenu->getChildByTag(tag)) : nullptr;
}

CCPoint HeroTeamControl::slotPosition(int tag) const
{
    const auto found = m_SlotPositions.find(tag);
    // An unknown tag gives the zero point, so a card would slide to the menu's origin.
    return found == m_SlotPositions.end() ? CCPointZero : found->second;
}

void HeroTeamControl::updateControl()
{
    m_TeamHeroes.clear();
    const std::vector<CharacterAttribute*>& team = account()->m_HeroFightOrder;
    // Example: with 5 slot items, 2 fighting heroes and 3 ready heroes, slots 0–1 show cards and
    // 2–4 placeholders; with only 1 ready hero, slot 2 is a placeholder and slots 3–4 are hidden.
    const int slots = m_TeamMenu ? int(m_TeamMenu->getChildrenCount()) : 0;
    const int fighting = int(team.size());
    const int ready = data()->getReadyHeroCount();
    for (int i = 0; i < slots; ++i) {
        CCMenuItemImage* item = slotItem(i);
        if (!item)
            continue;
        // Visibility is reset first because an earlier rebuild may have hidden this slot.
        item->setVisible(true);
        if (i < fighting) {
            CharacterAttribute* hero = team[size_t(i)];
            // If no card can be built, the item keeps its old image but still gets the check
            // handler and its hero.
            if (CardSmallControl* card = CardSmallControl::control()) {
                card->updateCard(hero->getCurrentQuality(),
                                 CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID), int(hero->m_Level),
                                 "", true, false, false);
                item->setNormalImage(card);
            }
            item->setTarget(this, menu_selector(HeroTeamControl::onHeroItemCheck));
            m_TeamHeroes.push_back(hero);
        } else if (i < fighting + ready) {
            if (CCNode* placeholder = CustomSprites::heroReadyCardPlaceholder())
                item->setNormalImage(placeholder);
            item->setTarget(this, menu_selector(HeroTeamControl::onHeroItemFight));
            // Only the first placeholder (i == fighting) is registered with the tutorial. With one
            // hero fighting, slot 1 becomes kGuideFirstPlaceholder; with two, slot 2 becomes
            // kGuideSecondPlaceholder; other counts register nothing.
            if (i == fighting && i == 2)
                registerFocusNodeForLoationType(item->getNormalImage(), kGuideSecondPlaceholder);
            else if (i == fighting && i == 1)
                registerFocusNodeForLoationType(item->getNormalImage(), kGuideFirstPlaceholder);
        } else {
            item->setVisible(false);
        }
    }
    // Called directly so the combat-power label is right after every rebuild, not only on the
    // notification.
    respondToPlayerZhandouliUpdatedEvent(nullptr);
}

void HeroTeamControl::respondToPlayerZhandouliUpdatedEvent(CCObject*)
{
    if (m_TeamZhandouliLabel)
        m_TeamZhandouliLabel->setString(std::to_string(data()->getCurrentPlayerZhandouli()).c_str());
}

void HeroTeamControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type == GameAchievement::kFightTeam || type == GameAchievement::kHeroes)
        updateControl();
}

CharacterAttribute* HeroTeamControl::getLeftNeighbourhood(HeroCardInfoControl* page)
{
    // heroBeside searches m_TeamHeroes, which follows the order left by drags as well as by
    // rebuilds.
    return page ? heroBeside(m_TeamHeroes, page->getHero(), -1) : nullptr;
}

CharacterAttribute* HeroTeamControl::getRightNeighbourhood(HeroCardInfoControl* page)
{
    return page ? heroBeside(m_TeamHeroes, page->getHero(), 1) : nullptr;
}

// ---- Taps ----

void HeroTeamControl::onHeroItemCheck(CCObject* sender)
{
    CCNode* item = dynamic_cast<CCNode*>(sender);
    const std::vector<CharacterAttribute*>& team = account()->m_HeroFightOrder;
    // The tag indexes the account's fight order; a tag outside it is ignored.
    if (!item || item->getTag() < 0 || size_t(item->getTag()) >= team.size())
        return;
    // Keeps the panel alive while the page is pushed in front of it.
    CCRefPtr<HeroTeamControl> hold(this);
    HeroCardInfoControl* page = HeroCardInfoControl::control();
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    if (page) {
        page->updateHeroCardInfo(team[size_t(item->getTag())]);
        if (home)
            home->pushTransitionView(page, 0.5f, 0.5f);
    }
    // Only a tap on the first card completes the tutorial's card step.
    if (item->getTag() == 0)
        focusLocationEventDidHandled(kGuideCard);
}

void HeroTeamControl::onHeroItemFight(CCObject*)
{
    // A weak reference because the pick table may answer after the panel is gone; the callback
    // then does nothing.
    CCWeakRef<HeroTeamControl> self(this);
    HeroLinks::shared().openPickHero(nullptr, true, [self](CharacterAttribute* hero) {
        if (HeroTeamControl* panel = self.get())
            panel->onHeroReplaceTableClickReplaceHero(nullptr, hero);
    });
    // Completes the first placeholder's tutorial step when one is registered, otherwise the second
    // one's.
    if (getRegisteredFoucusNodeByLocationType(kGuideFirstPlaceholder))
        focusLocationEventDidHandled(kGuideFirstPlaceholder);
    else if (getRegisteredFoucusNodeByLocationType(kGuideSecondPlaceholder))
        focusLocationEventDidHandled(kGuideSecondPlaceholder);
}

void HeroTeamControl::onHeroReplaceTableClickReplaceHero(CharacterAttribute* replaced, CharacterAttribute* hero)
{
    if (!hero)
        return;
    CCRefPtr<HeroTeamControl> hold(this);
    // A replaced hero means a swap in place; null means the picked hero is appended. The row is
    // then rebuilt and the new order uploaded.
    if (replaced)
        data()->replaceFightHero(replaced, hero);
    else
        data()->appendHeroToFightTeam(hero);
    updateControl();
    GameLogicHandler::sharedHandler()->uploadTeamArrange();
}

// ---- Touches: taps and sideways drags ----

CCMenuItemImage* HeroTeamControl::itemAt(const CCPoint& point, CCMenuItemImage* except, bool visibleOnly) const
{
    CCArray* children = m_TeamMenu ? m_TeamMenu->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(children->objectAtIndex(i));
        // With visibleOnly false, hidden slots can still be hit; ccTouchEnded then checks
        // visibility itself.
        if (!item || item == except || (visibleOnly && !item->isVisible()))
            continue;
        if (itemRect(item).containsPoint(point))
            return item;
    }
    return nullptr;
}

bool HeroTeamControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // Touches outside the layer's content rectangle return false and go on to lower-priority
    // handlers; inside, the touch is claimed even when no item is hit.
    if (!isVisible())
        return false;
    const CCPoint local = convertTouchToNodeSpace(touch);
    const CCSize size = getContentSize();
    if (!CCRect(0, 0, size.width, size.height).containsPoint(local))
        return false;
    m_Dragging = false;
    m_SelectedItem = nullptr;
    if (m_TeamMenu) {
        m_SelectedItem = itemAt(m_TeamMenu->convertTouchToNodeSpace(touch), nullptr, true);
        if (m_SelectedItem) {
            m_SelectedItem->selected();
            // Raised one z-order step so the dragged card draws over its neighbours;
            // releaseSelected lowers it again.
            m_TeamMenu->reorderChild(m_SelectedItem, m_SelectedItem->getZOrder() + 1);
        }
    }
    return true;
}

void HeroTeamControl::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    // Only slots holding heroes move; a placeholder never starts a drag, so releasing it counts as
    // a tap.
    if (!m_SelectedItem || m_SelectedItem->getTag() < 0 || size_t(m_SelectedItem->getTag()) >= m_TeamHeroes.size())
        return;
    // Only the x change is applied, keeping cards on the row; any nonzero step turns the touch
    // into a drag.
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    m_SelectedItem->setPositionX(m_SelectedItem->getPositionX() + dx);
    if (dx != 0)
        m_Dragging = true;
}

void HeroTeamControl::releaseSelected()
{
    if (m_TeamMenu)
        m_TeamMenu->reorderChild(m_SelectedItem, m_SelectedItem->getZOrder() - 1);
    m_SelectedItem->unselected();
}

void HeroTeamControl::slideToSlot(CCMenuItemImage* item)
{
    item->runAction(CCMoveTo::create(kSlideBack, slotPosition(item->getTag())));
}

void HeroTeamControl::ccTouchEnded(CCTouch* touch, CCEvent*)
{
    if (!m_SelectedItem)
        return;
    // Both are held because activate() or the upload may release the panel or the item.
    CCRefPtr<HeroTeamControl> hold(this);
    CCRefPtr<CCMenuItemImage> item(m_SelectedItem);
    releaseSelected();
    m_SelectedItem = nullptr;
    // A touch that never moved acts as an ordinary menu tap on the item.
    if (!m_Dragging) {
        item->activate();
        return;
    }
    const int from = item->getTag();
    CCMenuItemImage* other = m_TeamMenu ? itemAt(m_TeamMenu->convertTouchToNodeSpace(touch), item.get(), false) : nullptr;
    // Example: card tag 0 dropped on card tag 2 of a three-hero team. The dragged card takes tag
    // 2, the other takes tag 0 and slides to slot 0's home, heroes 0 and 2 swap, and the order is
    // written and uploaded. Dropped anywhere else, the card slides back to its own tag's home.
    if (other && other->isVisible() && other->getTag() >= 0 && size_t(other->getTag()) < m_TeamHeroes.size() &&
        from >= 0 && size_t(from) < m_TeamHeroes.size()) {
        const int to = other->getTag();
        item->setTag(to);
        other->setTag(from);
        slideToSlot(other);
        std::swap(m_TeamHeroes[size_t(from)], m_TeamHeroes[size_t(to)]);
        account()->m_HeroFightOrder = m_TeamHeroes;
        GameLogicHandler::sharedHandler()->uploadTeamArrange();
    }
    slideToSlot(item.get());
}

// The system took the touch away: the card goes back to its slot as if never moved.
void HeroTeamControl::ccTouchCancelled(CCTouch*, CCEvent*)
{
    if (!m_SelectedItem)
        return;
    releaseSelected();
    // Only a dragged card has left its slot, so only it slides back.
    if (m_Dragging)
        slideToSlot(m_SelectedItem);
    m_SelectedItem = nullptr;
    m_Dragging = false;
}

// ---- Panel stack ----

void HeroTeamControl::enterWithAnimation()
{
    setVisible(true);
    m_EnterPosition = getPosition();
    // Example: with a resolution scale of 2 the panel starts 700 points above its place and eases
    // down over 0.3 s.
    setPosition(CCPoint(m_EnterPosition.x, m_EnterPosition.y + kPanelSlide * QuvUtils::getResolutionScale()));
    runAction(CCSequence::create(CCEaseSineOut::create(CCMoveTo::create(kPanelSlideDuration, m_EnterPosition)),
                                 CCCallFunc::create(this, callfunc_selector(HeroTeamControl::enterAnimationComplete)),
                                 nullptr));
}

void HeroTeamControl::enterAnimationComplete()
{
    // Each registered placeholder is cleared and registered again now that the panel has come to
    // rest; the hold keeps the node alive in case clearing drops its last reference.
    for (GuideLocationType location : {GuideLocationType(kGuideFirstPlaceholder), GuideLocationType(kGuideSecondPlaceholder)}) {
        if (CCNode* node = getRegisteredFoucusNodeByLocationType(location)) {
            CCRefPtr<CCNode> hold(node);
            registerFocusNodeForLoationType(nullptr, location);
            registerFocusNodeForLoationType(node, location);
        }
    }
    // The first slot's face becomes the tutorial's card location.
    if (CCMenuItemImage* first = slotItem(0))
        registerFocusNodeForLoationType(first->getNormalImage(), kGuideCard);
}

void HeroTeamControl::exitWithAnimation(bool remove)
{
    const CCPoint start = getPosition();
    CCArray* steps = CCArray::create(CCEaseSineIn::create(CCMoveBy::create(
                                         kPanelSlideDuration, CCPoint(0, kPanelSlide * QuvUtils::getResolutionScale()))),
                                     CCHide::create(), CCMoveTo::create(0, start), nullptr);
    if (remove)
        steps->addObject(CCRemoveSelf::create(true));
    runAction(CCSequence::create(steps));
}
