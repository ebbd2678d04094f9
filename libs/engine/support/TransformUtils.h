#pragma once

#include "cocoa/CCAffineTransform.h"

namespace cc {

// Expands t into the 16 floats of a column-major 4x4 matrix.
void CGAffineToGL(const CCAffineTransform* t, float* m);

} // namespace cc
