#pragma once

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cc {

// One finger, from its begin to its end. Points are kept in view coordinates
// (design units, y down) and handed out in GL coordinates (y up).
class CCTouch : public CCObject {
public:
    CCTouch() = default;

    // The first call also records the start point.
    void setTouchInfo(int id, float x, float y);

    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;

    // The slot number in the GL view.
    int getID() const { return m_nId; }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// The event argument of the touch operations; always null.
class CCEvent;

} // namespace cc
