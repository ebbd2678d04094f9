#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

// What the platform layer tells the owner of the frame: the platform owns this
// interface and the director implements it, registering itself when it is made. So the
// view, the surface, touches and the frame driver reach the director only through here.
class EGLViewObserver {
public:
    virtual ~EGLViewObserver() {}

    // The view's design resolution is now `size`, in points.
    virtual void viewDidChangeDesignResolution(const CCSize& size) = 0;
    // The surface was laid out again: one frame is drawn at once (its pool is not drained).
    virtual void viewNeedsDisplay() = 0;
    // The frame driver fired: one turn of the main loop.
    virtual void frameDriverDidFire() = 0;
    // A point of the view (design units, y down) in GL coordinates (y up).
    virtual CCPoint convertToGL(const CCPoint& viewPoint) = 0;

    // The registered observer, or null while there is none.
    static EGLViewObserver* shared();
    static void setShared(EGLViewObserver* observer);
};

} // namespace cc
