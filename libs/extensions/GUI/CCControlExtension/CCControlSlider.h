#pragma once

#include "GUI/CCControlExtension/CCControl.h"
#include "sprite_nodes/CCSprite.h"

namespace cc {

namespace extension {

// A control of a background, a progress sprite cut to the value and a thumb at the
// value's place. Dragging along the background sets the value within the allowed
// range and reports value changed.
class CCControlSlider : public CCControl {
public:
    CCControlSlider();
    ~CCControlSlider() override;

    static CCControlSlider* create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);
    virtual bool initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    virtual float getValue() const { return m_value; }
    // Clamped into minimum..maximum; reports value changed on every call.
    virtual void setValue(float value);
    virtual float getMinimumValue() const { return m_minimumValue; }
    // Also the lowest allowed value; a minimum at or above the maximum pushes it to minimum + 1.
    virtual void setMinimumValue(float minimumValue);
    virtual float getMaximumValue() const { return m_maximumValue; }
    // Also the highest allowed value; a maximum at or below the minimum pulls it to maximum - 1.
    virtual void setMaximumValue(float maximumValue);
    virtual float getMinimumAllowedValue() const { return m_minimumAllowedValue; }
    virtual void setMinimumAllowedValue(float value) { m_minimumAllowedValue = value; }
    virtual float getMaximumAllowedValue() const { return m_maximumAllowedValue; }
    virtual void setMaximumAllowedValue(float value) { m_maximumAllowedValue = value; }
    virtual CCSprite* getThumbSprite() const { return m_thumbSprite.get(); }
    virtual void setThumbSprite(CCSprite* sprite);
    virtual CCSprite* getProgressSprite() const { return m_progressSprite.get(); }
    virtual void setProgressSprite(CCSprite* sprite);
    virtual CCSprite* getBackgroundSprite() const { return m_backgroundSprite.get(); }
    virtual void setBackgroundSprite(CCSprite* sprite);

    // The thumb dims to half opacity while disabled.
    void setEnabled(bool enabled) override;
    // Inside the bounding box widened by the thumb's width.
    bool isTouchInside(CCTouch* touch) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void needsLayout() override;

    // The touch in the slider's space, x within the background.
    CCPoint locationFromTouch(CCTouch* touch);
    // The value at a point along the background, within the allowed range.
    float valueForLocation(CCPoint location);

protected:
    void sliderBegan(CCPoint location);
    void sliderMoved(CCPoint location);
    void sliderEnded(CCPoint location);

    float m_value;
    float m_minimumValue;
    float m_maximumValue;
    float m_minimumAllowedValue;
    float m_maximumAllowedValue;
    CCRefPtr<CCSprite> m_thumbSprite;
    CCRefPtr<CCSprite> m_progressSprite;
    CCRefPtr<CCSprite> m_backgroundSprite;
};

} // namespace extension
} // namespace cc
