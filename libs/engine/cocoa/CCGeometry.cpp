/*
 * Value types for 2D points, sizes and rectangles: arithmetic, approximate equality, angles,
 * rotation and hit tests. CCRect is an origin plus a size, with its edges derived from them on
 * each call.
 */
#include "cocoa/CCGeometry.h"

#include <cfloat>
#include <cmath>

namespace cc {

namespace {

bool nearlyEqual(float a, float b)
{
    // The tolerance is absolute, so it only loosens comparisons near zero. Near 1000.0f,
    // neighbouring floats are about 6e-5 apart, far more than FLT_EPSILON, so equality there is
    // exact.
    return std::fabs(a - b) < FLT_EPSILON;
}

CCPoint unitOrXAxis(const CCPoint& p)
{
    const float length = std::sqrt(p.x * p.x + p.y * p.y);
    // A zero vector is treated as the x axis, which avoids dividing by zero. The angle from (0,0)
    // to (0,1) is therefore pi/2.
    if (length == 0.0f) {
        return CCPoint(1.0f, 0.0f);
    }
    return p / length;
}

} // namespace

CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

void CCPoint::setPoint(float x_, float y_)
{
    x = x_;
    y = y_;
}

CCPoint CCPoint::operator+(const CCPoint& right) const
{
    return CCPoint(x + right.x, y + right.y);
}

CCPoint CCPoint::operator-(const CCPoint& right) const
{
    return CCPoint(x - right.x, y - right.y);
}

CCPoint CCPoint::operator*(float scalar) const
{
    return CCPoint(x * scalar, y * scalar);
}

CCPoint CCPoint::operator/(float scalar) const
{
    return CCPoint(x / scalar, y / scalar);
}

bool CCPoint::equals(const CCPoint& target) const
{
    return nearlyEqual(x, target.x) && nearlyEqual(y, target.y);
}

float CCPoint::getAngle(const CCPoint& other) const
{
    const CCPoint a = unitOrXAxis(*this);
    const CCPoint b = unitOrXAxis(other);
    // atan2 of the cross and dot products gives a signed angle in [-pi, pi], positive
    // counterclockwise from this to other. For (1,0) to (0,1), the cross is 1 and the dot is 0,
    // giving pi/2.
    const float angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    if (std::fabs(angle) < FLT_EPSILON) {
        return 0.0f;
    }
    return angle;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const
{
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    // The offset is rotated counterclockwise and the pivot is added back. For example, (2,1) about
    // (1,1) by pi/2 gives (1,2).
    return CCPoint(pivot.x + dx * cosA - dy * sinA, pivot.y + dx * sinA + dy * cosA);
}

void CCSize::setSize(float width_, float height_)
{
    width = width_;
    height = height_;
}

CCSize CCSize::operator*(float scalar) const
{
    return CCSize(width * scalar, height * scalar);
}

bool CCSize::equals(const CCSize& target) const
{
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

void CCRect::setRect(float x, float y, float width, float height)
{
    origin.setPoint(x, y);
    size.setSize(width, height);
}

bool CCRect::equals(const CCRect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

float CCRect::getMinX() const
{
    return origin.x;
}

float CCRect::getMaxX() const
{
    return origin.x + size.width;
}

float CCRect::getMinY() const
{
    return origin.y;
}

float CCRect::getMaxY() const
{
    return origin.y + size.height;
}

bool CCRect::containsPoint(const CCPoint& point) const
{
    // The edges are inclusive. With a negative size, max is below min, so no point passes.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const
{
    // Because the comparisons are strict, rectangles that only share an edge count as
    // intersecting.
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

} // namespace cc
