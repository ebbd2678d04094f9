#pragma once

#include "UI/IndicatorControl.h"

// A screen's own shows of the busy indicator: each hide matches one of them, and those
// still out when the screen goes (its requests answered to no one) go with it, so the
// overlay never outlives the screen nor loses another owner's shows.
class IndicatorShows {
public:
    IndicatorShows() = default;
    IndicatorShows(const IndicatorShows&) = delete;
    IndicatorShows& operator=(const IndicatorShows&) = delete;
    ~IndicatorShows()
    {
        while (m_Shows > 0)
            hide();
    }

    void show(const char* text, bool animated)
    {
        if (IndicatorControl::showIndicator(text, animated, this))
            ++m_Shows;
    }
    // Nothing when none of this screen's shows is out.
    void hide()
    {
        if (m_Shows == 0)
            return;
        --m_Shows;
        IndicatorControl::hideIndicator(this);
    }
    int count() const { return m_Shows; }

private:
    int m_Shows = 0;
};
