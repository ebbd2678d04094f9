#pragma once

#include "UI/SliderControl.h"

class GGZJSliderControl;

// Told when a ladder bonus slider was let go at a new step.
class GGZJSliderResponder {
public:
    virtual ~GGZJSliderResponder() {}
    virtual void ggzjSliderDidSetSegmentValue(GGZJSliderControl*) {}
};

// A bonus slider of four steps (0, 0.33, 0.66, 1.0) that follows the finger step by step
// and remembers the value it had when the touch began.
class GGZJSliderControl : public SliderControl {
public:
    // Null when the sprites cannot make a slider.
    static GGZJSliderControl* create(cc::CCSprite* background, cc::CCSprite* progress, cc::CCSprite* thumb);
    // The step a value falls on.
    static float segmentValue(float value);
    // The bonus percent a value stands for: 0, 20, 50 or 100.
    static int percentOf(float value);

    void setGGZJSegmentValue(float value);
    float getLastValue() const { return m_LastValue; }
    void setResponder(GGZJSliderResponder* responder) { m_Responder = responder; }

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;

    void ggzjSliderBegan(cc::CCPoint location);
    void ggzjSliderMoved(cc::CCPoint location);
    void ggzjSliderEnded(cc::CCPoint location);

private:
    GGZJSliderResponder* m_Responder = nullptr;
    float m_LastValue = 0;
};
