#pragma once

#include "cocoa/CCRefPtr.h"
#include "GUI/CCControlExtension/CCControlSlider.h"

// A bar (experience, stamina, prestige) whose progress image is cut to the value, from
// nothing at the minimum to the whole image at the maximum, instead of stretched.
class SliderControl : public cc::extension::CCControlSlider {
public:
    // Null when the sprites cannot make a slider.
    static SliderControl* create(cc::CCSprite* background, cc::CCSprite* progress, cc::CCSprite* thumb);

    bool initWithSprites(cc::CCSprite* background, cc::CCSprite* progress, cc::CCSprite* thumb) override;
    void needsLayout() override;
    void layoutScale9Progress();

    // The image shown and cut, for callers to tint or replace its look.
    cc::CCSprite* getSliderProgressSprite() const { return m_SliderProgressSprite.get(); }

private:
    // The progress frame's whole rectangle: the full bar.
    cc::CCRect m_ProgressRect;
    cc::CCRefPtr<cc::CCSprite> m_SliderProgressSprite;
};
