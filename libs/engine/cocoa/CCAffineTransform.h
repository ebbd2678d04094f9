#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct CCAffineTransform {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

inline constexpr CCAffineTransform CCAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCAffineTransform CCAffineTransformMakeIdentity();

// Sums are formed in double precision, then rounded to float.
CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);

// The axis-aligned bounding box of the transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);

// The translation (or rotation) is applied before t.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);

// t1 followed by t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);

// No singularity check: a singular t gives infinities or NaNs.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

} // namespace cc
