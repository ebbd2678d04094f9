/*
 * A slider that gives the engine an empty progress sprite and shows its own, cutting that sprite's
 * texture rectangle to the value's share of the range on each layout.
 */
#include "UI/SliderControl.h"

#include "sprite_nodes/CCSprite.h"

using namespace cc;

SliderControl* SliderControl::create(CCSprite* background, CCSprite* progress, CCSprite* thumb)
{
    SliderControl* slider = new SliderControl();
    // A slider whose sprites were refused is half made: it is not handed out.
    if (!slider->initWithSprites(background, progress, thumb)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool SliderControl::initWithSprites(CCSprite* background, CCSprite* progress, CCSprite* thumb)
{
    // The engine slider gets an empty progress sprite; this class shows the real one.
    if (!progress || !CCControlSlider::initWithSprites(background, CCSprite::create(), thumb))
        return false;
    // The sprite is retained here, and its full rectangle is kept so each layout cuts from the
    // whole bar, not from the last cut.
    m_SliderProgressSprite.reset(progress);
    m_ProgressRect = progress->getTextureRect();
    progress->setAnchorPoint(CCPoint(0, 0.5f));
    progress->setPosition(CCPoint(0, getContentSize().height / 2));
    addChild(progress, background->getZOrder() + 1);
    // The thumb is drawn above the progress bar, which sits just above the background.
    reorderChild(thumb, progress->getZOrder() + 1);
    layoutScale9Progress();
    return true;
}

void SliderControl::needsLayout()
{
    CCControlSlider::needsLayout();
    layoutScale9Progress();
}

void SliderControl::layoutScale9Progress()
{
    if (!m_SliderProgressSprite)
        return;
    const float range = getMaximumValue() - getMinimumValue();
    CCRect rect = m_ProgressRect;
    // For example, a range of 0 to 100, a value of 25 and a 200-pixel frame give a 50-pixel
    // rectangle; a range that is not positive gives width 0.
    rect.size.width *= range > 0 ? (getValue() - getMinimumValue()) / range : 0;
    m_SliderProgressSprite->setTextureRect(rect, m_SliderProgressSprite->isTextureRectRotated(), rect.size);
}
