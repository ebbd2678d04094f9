/*
 * Builds a four-step slider on top of SliderControl. Each touch event goes to a ggzjSlider
 * handler, and each handler snaps the value through segmentValue. When a touch begins, the slider
 * stores the value it had and greys the thumb. When it ends, the slider snaps to the thumb's
 * position, whitens the thumb, clears the selection and tells the responder. percentOf turns a
 * step into a bonus percent.
 */
#include "Screens/Modes/GGZJSliderControl.h"

#include "sprite_nodes/CCSprite.h"

using namespace cc;

namespace {
const ccColor3B kPressedThumb = {166, 166, 166};
}

GGZJSliderControl* GGZJSliderControl::create(CCSprite* background, CCSprite* progress, CCSprite* thumb)
{
    if (!background || !progress || !thumb)
        return nullptr;
    // The progress bar is stretched to the background's width. For example, a background 200 wide
    // and a progress bar 100 wide give scaleX 2. A zero width is skipped so nothing is divided by
    // zero.
    const float progressWidth = progress->getContentSize().width;
    if (progressWidth > 0)
        progress->setScaleX(background->getContentSize().width / progressWidth);
    GGZJSliderControl* slider = new GGZJSliderControl();
    if (!slider->initWithSprites(background, progress, thumb)) {
        delete slider;
        return nullptr;
    }
    // Autorelease happens only after init succeeds; a failed slider is deleted directly instead.
    slider->autorelease();
    return slider;
}

float GGZJSliderControl::segmentValue(float value)
{
    // Each threshold lies midway between two steps, so 0.4 gives 0.33 and 0.6 gives 0.66.
    if (value < 0.167f)
        return 0.0f;
    if (value < 0.5f)
        return 0.33f;
    if (value < 0.833f)
        return 0.66f;
    return 1.0f;
}

int GGZJSliderControl::percentOf(float value)
{
    // Each step falls in its own band: 0 gives 0, 0.33 gives 20, 0.66 gives 50 and 1.0 gives 100.
    if (value < 0.2f)
        return 0;
    if (value < 0.5f)
        return 20;
    if (value < 0.8f)
        return 50;
    return 100;
}

void GGZJSliderControl::setGGZJSegmentValue(float value) { setValue(segmentValue(value)); }

bool GGZJSliderControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // Returning false declines the touch, so the moved and ended events are not sent to this
    // slider.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible())
        return false;
    ggzjSliderBegan(locationFromTouch(touch));
    return true;
}

void GGZJSliderControl::ccTouchMoved(CCTouch* touch, CCEvent*) { ggzjSliderMoved(locationFromTouch(touch)); }

void GGZJSliderControl::ccTouchEnded(CCTouch*, CCEvent*) { ggzjSliderEnded(CCPointZero); }

void GGZJSliderControl::ggzjSliderBegan(CCPoint location)
{
    // This is stored before the value changes, so a responder can restore it.
    m_LastValue = getValue();
    setSelected(true);
    if (getThumbSprite())
        getThumbSprite()->setColor(kPressedThumb);
    setGGZJSegmentValue(valueForLocation(location));
}

void GGZJSliderControl::ggzjSliderMoved(CCPoint location) { setGGZJSegmentValue(valueForLocation(location)); }

void GGZJSliderControl::ggzjSliderEnded(CCPoint)
{
    // The thumb already sits on a step, so this applies that step again.
    if (isSelected() && getThumbSprite())
        setGGZJSegmentValue(valueForLocation(getThumbSprite()->getPosition()));
    if (getThumbSprite())
        getThumbSprite()->setColor(ccWHITE);
    setSelected(false);
    // The responder is told even when the value did not change.
    if (m_Responder)
        m_Responder->ggzjSliderDidSetSegmentValue(this);
}
