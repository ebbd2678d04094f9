/*
 * Implements a slider whose value follows a touch along the background sprite. Touch callbacks
 * pass the touch through locationFromTouch, which clamps x to the background width.
 * valueForLocation then maps x linearly onto minimum..maximum and clamps the result to the allowed
 * range. setValue clamps it again, lays out the thumb and progress sprites in needsLayout and
 * sends value changed. initWithSprites must run before any touch, because valueForLocation and the
 * slider callbacks use the sprites without checking them.
 */
#include "GUI/CCControlExtension/CCControlSlider.h"

#include <algorithm>

#include "GUI/CCControlExtension/CCControlUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchClip.h"

namespace cc {
namespace extension {

namespace {
// Tint the thumb takes while a touch holds it; sliderEnded returns it to white.
constexpr ccColor3B kPressedThumbColour{166, 166, 166};
}

CCControlSlider::CCControlSlider()
    : m_value(0), m_minimumValue(0), m_maximumValue(0), m_minimumAllowedValue(0), m_maximumAllowedValue(0)
{
}

CCControlSlider::~CCControlSlider() {}

// Returns an autoreleased slider, or NULL after deleting it when initialisation fails.
CCControlSlider* CCControlSlider::create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite)
{
    CCControlSlider* slider = new CCControlSlider();
    if (slider->initWithSprites(backgroundSprite, progressSprite, thumbSprite)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return NULL;
}

bool CCControlSlider::initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite)
{
    // Any null sprite fails the whole init, so create returns NULL.
    if (!backgroundSprite || !progressSprite || !thumbSprite || !CCControl::init())
        return false;
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);
    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);

    // The content covers both boxes, so a thumb taller than the track makes the slider taller: a
    // 200x20 background box at (0,0) and a 30x30 thumb box at (-15,-5) give a 230x30 size.
    const CCRect bounds = CCControlUtils::CCRectUnion(backgroundSprite->boundingBox(), thumbSprite->boundingBox());
    setContentSize(bounds.size);
    const CCSize size = getContentSize();
    backgroundSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    backgroundSprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    // Anchored at its left edge at x 0, so cutting its texture width in needsLayout shortens it
    // from the right.
    progressSprite->setAnchorPoint(CCPoint(0.0f, 0.5f));
    progressSprite->setPosition(CCPoint(0.0f, size.height / 2));
    thumbSprite->setPosition(CCPoint(0.0f, size.height / 2));
    addChild(backgroundSprite);
    addChild(progressSprite);
    addChild(thumbSprite);

    // setValue here already runs needsLayout and sends value changed during init.
    m_minimumValue = 0.0f;
    m_maximumValue = 1.0f;
    setValue(m_minimumValue);
    return true;
}

void CCControlSlider::setThumbSprite(CCSprite* sprite) { m_thumbSprite.reset(sprite); }
void CCControlSlider::setProgressSprite(CCSprite* sprite) { m_progressSprite.reset(sprite); }
void CCControlSlider::setBackgroundSprite(CCSprite* sprite) { m_backgroundSprite.reset(sprite); }

void CCControlSlider::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_thumbSprite)
        m_thumbSprite->setOpacity(enabled ? 255 : 128);
}

void CCControlSlider::setValue(float value)
{
    // Clamps into minimum..maximum, so with 0..1 a value of 1.5 becomes 1; the event is sent even
    // when the value is unchanged.
    m_value = std::max(m_minimumValue, std::min(value, m_maximumValue));
    needsLayout();
    sendActionsForControlEvents(kCCControlEventValueChanged);
}

void CCControlSlider::setMinimumValue(float minimumValue)
{
    // The allowed minimum follows, so drags cannot go below it. With maximum 1, setMinimumValue(3)
    // moves the maximum to 4, and the value is re-clamped to at least 3.
    m_minimumValue = minimumValue;
    m_minimumAllowedValue = minimumValue;
    if (m_minimumValue >= m_maximumValue)
        m_maximumValue = m_minimumValue + 1.0f;
    setValue(m_value);
}

void CCControlSlider::setMaximumValue(float maximumValue)
{
    // Mirrors setMinimumValue. With minimum 0, setMaximumValue(-2) moves the minimum to -3.
    m_maximumValue = maximumValue;
    m_maximumAllowedValue = maximumValue;
    if (m_maximumValue <= m_minimumValue)
        m_minimumValue = m_maximumValue - 1.0f;
    setValue(m_value);
}

bool CCControlSlider::isTouchInside(CCTouch* touch)
{
    CCNode* parent = getParent();
    // boundingBox is in the parent's space, so the touch is converted there too; with no parent
    // the world location is used as is.
    const CCPoint location = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    CCRect area = boundingBox();
    const float thumbWidth = m_thumbSprite ? m_thumbSprite->getContentSize().width : 0.0f;
    // Widens the box by half a thumb on each side, so a thumb hanging over either end still
    // catches touches.
    area.size.width += thumbWidth;
    area.origin.x -= thumbWidth / 2;
    return area.containsPoint(location) && ccIsNodeShownAt(this, touch->getLocation());
}

CCPoint CCControlSlider::locationFromTouch(CCTouch* touch)
{
    CCPoint location = convertToNodeSpace(touch->getLocation());
    const float width = m_backgroundSprite ? m_backgroundSprite->getContentSize().width : 0.0f;
    // With a 200-wide background, x -10 becomes 0 and x 250 becomes 200; with no background x is
    // always 0.
    location.x = std::max(0.0f, std::min(location.x, width));
    return location;
}

float CCControlSlider::valueForLocation(CCPoint location)
{
    // Needs a background sprite. With range 0..10 and width 200, x 50 gives 2.5, which is then
    // held inside the allowed range.
    const float width = m_backgroundSprite->getContentSize().width;
    const float value = m_minimumValue + location.x / width * (m_maximumValue - m_minimumValue);
    return std::max(std::min(value, m_maximumAllowedValue), m_minimumAllowedValue);
}

bool CCControlSlider::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    (void)event;
    // The touch is declined when outside, disabled or hidden; otherwise the value jumps to the
    // touched place.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible())
        return false;
    sliderBegan(locationFromTouch(touch));
    return true;
}

void CCControlSlider::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    (void)event;
    sliderMoved(locationFromTouch(touch));
}

void CCControlSlider::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    (void)touch;
    (void)event;
    // The end ignores the touch; sliderEnded recomputes the value from the thumb's position
    // instead.
    sliderEnded(CCPointZero);
}

void CCControlSlider::sliderBegan(CCPoint location)
{
    setSelected(true);
    m_thumbSprite->setColor(kPressedThumbColour);
    setValue(valueForLocation(location));
}

void CCControlSlider::sliderMoved(CCPoint location) { setValue(valueForLocation(location)); }

void CCControlSlider::sliderEnded(CCPoint location)
{
    (void)location;
    // The thumb sits where needsLayout put it for the value, so this passes the value through
    // valueForLocation and the allowed clamp once more.
    if (isSelected())
        setValue(valueForLocation(m_thumbSprite->getPosition()));
    m_thumbSprite->setColor(ccWHITE);
    setSelected(false);
}

void CCControlSlider::needsLayout()
{
    // Nothing is laid out until all three sprites are set.
    if (!m_thumbSprite || !m_progressSprite || !m_backgroundSprite)
        return;
    // With range 0..10, value 2.5 and a 200-wide background, the fraction is 0.25 and the thumb x
    // is 50.
    const float fraction = (m_value - m_minimumValue) / (m_maximumValue - m_minimumValue);
    CCPoint thumb = m_thumbSprite->getPosition();
    thumb.x = fraction * m_backgroundSprite->getContentSize().width;
    m_thumbSprite->setPosition(thumb);

    // The progress sprite shows only the left part of its texture, as wide as the thumb's x; 50 in
    // the example above.
    CCRect rect = m_progressSprite->getTextureRect();
    rect.size.width = thumb.x;
    m_progressSprite->setTextureRect(rect, m_progressSprite->isTextureRectRotated(), rect.size);
}

} // namespace extension
} // namespace cc
