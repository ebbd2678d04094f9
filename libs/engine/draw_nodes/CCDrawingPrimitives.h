#pragma once

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"

namespace cc {

// Immediate drawing of plain coloured shapes with the current matrices, straight from
// the caller's points (no copy). Main thread, inside a frame.

// Lets go of the primitives' program; the next drawing takes it again.
void ccDrawFree();

// A filled convex polygon, drawn as a fan from the first point.
void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color);

// A filled rectangle with opposite corners origin and destination.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);

} // namespace cc
