/*
 * A full-window layer of menu items that claims single touches at the menu handler priority and
 * turns them into item selection and activation. A touch starts tracking in ccTouchBegan only when
 * the menu is visible and enabled, every ancestor is visible and an enabled, shown item lies under
 * it. ccTouchMoved then moves the highlight to whatever item is under the finger, and ccTouchEnded
 * activates the item selected at release. m_eState keeps a second touch from starting while one is
 * tracked.
 */
#include "menu_nodes/CCMenu.h"

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchClip.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

// m_bEnabled stays false until initWithArray succeeds.
CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(NULL) {}

CCMenu::~CCMenu() {}

CCMenu* CCMenu::create() {
    return createWithArray(NULL);
}

CCMenu* CCMenu::create(CCMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    CCMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

// The variadic list ends at the first null item. A null first item makes no array, so the menu
// starts empty.
CCMenu* CCMenu::createWithItems(CCMenuItem* firstItem, va_list args) {
    CCArray* items = NULL;
    if (firstItem) {
        items = CCArray::create(firstItem, NULL);
        for (CCMenuItem* item = va_arg(args, CCMenuItem*); item; item = va_arg(args, CCMenuItem*))
            items->addObject(item);
    }
    return createWithArray(items);
}

CCMenu* CCMenu::createWithArray(CCArray* items) {
    CCMenu* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return NULL;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::init() {
    return initWithArray(NULL);
}

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayer::init())
        return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    // With the anchor ignored for position, the position places the menu's origin. For example, a
    // 480x320 window puts it at (240, 160), so an item at (0, 0) sits at the window centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width * 0.5f, winSize.height * 0.5f);

    const unsigned int count = items ? items->count() : 0;
    // Each item's array index becomes its z order.
    for (unsigned int z = 0; z < count; ++z)
        addChild(static_cast<CCMenuItem*>(items->objectAtIndex(z)), static_cast<int>(z));

    m_pSelectedItem = NULL;
    m_eState = kCCMenuStateWaiting;
    // The menu's colour and opacity reach its items.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Forgetting the selection first keeps later touch callbacks from reaching a removed item.
void CCMenu::removeChild(CCNode* child, bool cleanup) {
    if (child == m_pSelectedItem)
        m_pSelectedItem = NULL;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    m_pSelectedItem = NULL;
    CCLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::stopTracking() {
    // Outside a tracked touch, nothing is changed.
    if (m_eState != kCCMenuStateTrackingTouch)
        return;
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
        m_pSelectedItem = NULL;
    }
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::onExit() {
    stopTracking();
    CCLayerRGBA::onExit();
}

void CCMenu::setTouchEnabled(bool enabled) {
    // The dispatcher tells a removed delegate nothing of the touch it claimed.
    if (!enabled)
        stopTracking();
    CCLayerRGBA::setTouchEnabled(enabled);
}

void CCMenu::registerWithTouchDispatcher() {
    // The true argument asks the dispatcher to swallow the touches this menu claims.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CCMenu::isEnabled() {
    return m_bEnabled;
}

void CCMenu::setEnabled(bool enabled) {
    m_bEnabled = enabled;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    // Children are tested in array order, and the first enabled item that is shown at the point
    // and contains it wins.
    const CCPoint location = touch->getLocation();
    CCArray* children = getChildren();
    const unsigned int count = children ? children->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(children->objectAtIndex(i));
        // An item scrolled or clipped out of sight at the point leaves the touch to what
        // is drawn there.
        if (!item || !item->isEnabled() || !ccIsNodeShownAt(item, location))
            continue;
        const CCPoint local = item->convertToNodeSpace(location);
        CCRect r = item->rect();
        // The touch is already in the item's own space, so its rect is tested from origin 0. For
        // example, a 100x40 item is hit at local (30, 10) but not at (-5, 10).
        r.origin = CCPoint(0, 0);
        if (r.containsPoint(local))
            return item;
    }
    return NULL;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    // A touch is refused while another is tracked, and on a hidden or disabled menu.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled)
        return false;
    // A hidden ancestor hides the menu even when its own visible flag is set.
    for (CCNode* ancestor = m_pParent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible())
            return false;
    }
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem)
        return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)event;
    // Sliding moves the highlight: off every item it clears, and onto another item it selects that
    // one.
    CCMenuItem* current = itemForTouch(touch);
    if (current == m_pSelectedItem)
        return;
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_pSelectedItem = current;
    if (m_pSelectedItem)
        m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
    // Only an item under the finger at release is activated, after being unselected.
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
        m_pSelectedItem->activate();
    }
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
    // Cancellation unselects without activating.
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

} // namespace cc
