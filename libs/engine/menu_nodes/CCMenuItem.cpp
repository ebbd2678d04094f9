/*
 * Implements three kinds of menu item. The base item keeps a weak target, a member-function
 * selector and selected and enabled flags, and its activate calls the target and then the script
 * engine. The sprite item holds up to three images as tagged children in three slots and shows one
 * of them according to the pressed and enabled state. The image item builds those images as
 * sprites from sprite frames. Visibility is worked out again after every image setter and enable
 * change, so image swaps and state changes may come in any order.
 */
#include "menu_nodes/CCMenuItem.h"

#include <initializer_list>

#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSprite.h"

namespace cc {

namespace {

// Each slot adds its image as a child under its own tag, so the three images stay apart among the
// item's children.
enum {
    kNormalTag = 0x1,
    kSelectedTag = 0x2,
    kDisableTag = 0x3,
};

// Accepts null, so the visibility code needs no check for which of the three images exist.
void setShown(CCNode* image, bool shown) {
    if (image)
        image->setVisible(shown);
}

} // namespace

// ---- CCMenuItem ----

CCMenuItem::CCMenuItem() : m_bSelected(false), m_bEnabled(false), m_pfnSelector(NULL), m_nScriptTapHandler(0) {}

// Frees the script tap handler through the script engine when one is set.
CCMenuItem::~CCMenuItem() {
    unregisterScriptTapHandler();
}

// With no target and no selector, activate calls nothing; only a script handler can react.
CCMenuItem* CCMenuItem::create() {
    return create(NULL, NULL);
}

// The result of initWithTarget is not checked; it always returns true.
CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector) {
    CCMenuItem* item = new CCMenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

// Only this enables the item; the constructor leaves it disabled, so an item made with new and
// never initialised ignores activate.
bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setTarget(target, selector);
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

// Stored as a weak reference: once the target is destroyed, get yields null and activate skips the
// call. The selector is stored even when the target is null.
void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector) {
    m_pListener.reset(target);
    m_pfnSelector = selector;
}

// Worked example: position (100, 50), size 40 x 20, anchor (0.5, 0.5) gives the rectangle x 80, y
// 40, 40 wide and 20 high.
CCRect CCMenuItem::rect() {
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void CCMenuItem::activate() {
    if (!m_bEnabled)
        return;
    // The callback may remove the item from its menu; it stays alive until this returns.
    CCRefPtr<CCMenuItem> self(this);
    // Read once, so a target destroyed during this call is not looked up again.
    CCObject* target = m_pListener.get();
    if (target && m_pfnSelector)
        (target->*m_pfnSelector)(this);
    // Script code is told only when the node has a script type and an engine is installed.
    if (m_eScriptType != kScriptTypeNone) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
            engine->executeMenuItemEvent(this);
    }
}

void CCMenuItem::selected() {
    m_bSelected = true;
}

void CCMenuItem::unselected() {
    m_bSelected = false;
}

// Any earlier handler is removed from the engine first, so registering again never leaks the old
// one.
void CCMenuItem::registerScriptTapHandler(int handler) {
    unregisterScriptTapHandler();
    m_nScriptTapHandler = handler;
}

// Zero means no handler, so repeated calls, and the destructor after an unregister, do nothing.
void CCMenuItem::unregisterScriptTapHandler() {
    if (m_nScriptTapHandler == 0)
        return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->removeScriptHandler(m_nScriptTapHandler);
    m_nScriptTapHandler = 0;
}

bool CCMenuItem::isEnabled() {
    return m_bEnabled;
}

void CCMenuItem::setEnabled(bool enabled) {
    m_bEnabled = enabled;
}

bool CCMenuItem::isSelected() {
    return m_bSelected;
}

// ---- CCMenuItemSprite ----

CCMenuItemSprite::CCMenuItemSprite() : m_pNormalImage(NULL), m_pSelectedImage(NULL), m_pDisabledImage(NULL) {}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemSprite* item = new CCMenuItemSprite();
    item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
    item->autorelease();
    return item;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector) {
    // Runs first so m_bEnabled is already true when the image setters call updateImagesVisibility;
    // otherwise a disabled image passed here would be the one shown.
    initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
    // The item's colour and opacity reach its images.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The anchor (0, 0) lines the image up with the item's content box from its lower-left corner. The
// overridden removeChild nulls the slot, and the last line then stores the new image.
void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag) {
    // Added before the old one goes, so a replacement never leaves the item empty.
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

// Refusing the normal image keeps one node from sitting in two slots, where removing it would
// clear both.
void CCMenuItemSprite::setStateImage(CCNode*& slot, CCNode* image, int tag) {
    // The normal image is never a state image; one the slot holds stays a single child.
    if (image == m_pNormalImage || image == slot)
        return;
    replaceImage(slot, image, tag);
    updateImagesVisibility();
}

CCNode* CCMenuItemSprite::getNormalImage() {
    return m_pNormalImage;
}

// Passing the current normal image again changes nothing, not even the size.
void CCMenuItemSprite::setNormalImage(CCNode* image) {
    if (image == m_pNormalImage)
        return;
    replaceImage(m_pNormalImage, image, kNormalTag);
    // Without a normal image the item has nothing to measure.
    setContentSize(image ? image->getContentSize() : CCSize(0, 0));
    updateImagesVisibility();
}

CCNode* CCMenuItemSprite::getSelectedImage() {
    return m_pSelectedImage;
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
    setStateImage(m_pSelectedImage, image, kSelectedTag);
}

CCNode* CCMenuItemSprite::getDisabledImage() {
    return m_pDisabledImage;
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
    setStateImage(m_pDisabledImage, image, kDisableTag);
}

// Pressed state is dropped here: the selected image is always hidden. Example: disabled with no
// disabled image, so the normal image stays shown.
void CCMenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    setShown(m_pNormalImage, !showDisabled);
    setShown(m_pSelectedImage, false);
    setShown(m_pDisabledImage, showDisabled);
}

// Without a selected image the normal one stays visible as the pressed look. The disabled image is
// hidden even on a disabled item.
void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    if (!m_pNormalImage)
        return;
    setShown(m_pNormalImage, m_pSelectedImage == NULL);
    setShown(m_pSelectedImage, true);
    setShown(m_pDisabledImage, false);
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (!m_pNormalImage)
        return;
    setShown(m_pNormalImage, true);
    setShown(m_pSelectedImage, false);
    setShown(m_pDisabledImage, false);
}

// An unchanged value returns early, so visibility is not refreshed then.
void CCMenuItemSprite::setEnabled(bool enabled) {
    if (m_bEnabled == enabled)
        return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Checks each of the three slots, so a node held in none of them is removed without touching the
// slots.
void CCMenuItemSprite::removeChild(CCNode* child, bool cleanup) {
    for (CCNode** slot : {&m_pNormalImage, &m_pSelectedImage, &m_pDisabledImage})
        if (*slot == child)
            *slot = NULL;
    CCMenuItem::removeChild(child, cleanup);
}

// All slots are cleared before the base removes the children, so none is left pointing at a
// removed node.
void CCMenuItemSprite::removeAllChildrenWithCleanup(bool cleanup) {
    m_pNormalImage = m_pSelectedImage = m_pDisabledImage = NULL;
    CCMenuItem::removeAllChildrenWithCleanup(cleanup);
}

// ---- CCMenuItemImage ----

CCMenuItemImage::CCMenuItemImage() {}

CCMenuItemImage::~CCMenuItemImage() {}

// Made without images, so the item measures (0, 0) until a normal frame is set.
CCMenuItemImage* CCMenuItemImage::create() {
    CCMenuItemImage* item = new CCMenuItemImage();
    item->initWithNormalSprite(NULL, NULL, NULL, NULL, NULL);
    item->autorelease();
    return item;
}

bool CCMenuItemImage::init() {
    return initWithNormalSprite(NULL, NULL, NULL, NULL, NULL);
}

// A new sprite is made on every call, and the old normal image is removed with cleanup.
void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

} // namespace cc
