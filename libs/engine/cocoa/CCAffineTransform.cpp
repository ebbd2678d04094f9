/*
 * Builds, applies, combines and inverts 2D affine transforms, where a point (x, y) maps to (a·x +
 * c·y + tx, b·x + d·y + ty). Every function returns a new value and leaves its arguments
 * unchanged. Translate and Rotate both act before the given transform, and Concat applies its
 * first argument first.
 */
#include "cocoa/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cc {

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity()
{
    return CCAffineTransformIdentity;
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t)
{
    // Products and sums are taken in double and rounded to float once, at the end.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t)
{
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();

    // All four corners are transformed because rotation or skew can carry any of them to an
    // extreme. For example, (0, 0, 2, 1) turned 90° maps to (0,0), (0,2), (-1,0) and (-1,2), so
    // the box is (-1, 0, 1, 2).
    const CCPoint corners[4] = {
        __CCPointApplyAffineTransform(CCPoint(left, bottom), t),
        __CCPointApplyAffineTransform(CCPoint(right, bottom), t),
        __CCPointApplyAffineTransform(CCPoint(left, top), t),
        __CCPointApplyAffineTransform(CCPoint(right, top), t),
    };

    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    // The offset passes through a..d first, so it is measured in t's input space: translating a
    // scale of 2 by (3, 0) moves tx by 6.
    return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle)
{
    // The angle is in radians. Rotation is applied to a point before t.
    const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    return __CCAffineTransformMake(t.a * cosine + t.c * sine, t.b * cosine + t.d * sine, t.c * cosine - t.a * sine,
                                   t.d * cosine - t.b * sine, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    // The result maps p to t2(t1(p)).
    return __CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                                   t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                                   t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    // With a determinant of zero, as from a zero scale, k is infinite and the entries come out
    // infinite or NaN.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return __CCAffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                                   k * (t.b * t.tx - t.a * t.ty));
}

} // namespace cc
