#pragma once

namespace cc {

class CCSize;

// A position or vector in points, y pointing up.
class CCPoint {
public:
    float x;
    float y;

    constexpr CCPoint() : x(0.0f), y(0.0f) {}
    constexpr CCPoint(float x_, float y_) : x(x_), y(y_) {}
    CCPoint(const CCPoint& other) = default;
    explicit CCPoint(const CCSize& size);
    CCPoint& operator=(const CCPoint& other) = default;

    void setPoint(float x_, float y_);

    CCPoint operator+(const CCPoint& right) const;
    CCPoint operator-(const CCPoint& right) const;
    CCPoint operator*(float scalar) const;
    // No zero check: dividing by 0 gives infinities.
    CCPoint operator/(float scalar) const;

    // Both components within FLT_EPSILON.
    bool equals(const CCPoint& target) const;

    // Signed angle in (-pi, pi] from this vector to other, counter-clockwise positive;
    // a zero vector counts as (1, 0).
    float getAngle(const CCPoint& other) const;

    // This point rotated counter-clockwise by angle (radians) about pivot.
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
};

// A width and a height in points; negative values are allowed.
class CCSize {
public:
    float width;
    float height;

    constexpr CCSize() : width(0.0f), height(0.0f) {}
    constexpr CCSize(float width_, float height_) : width(width_), height(height_) {}
    CCSize(const CCSize& other) = default;
    CCSize& operator=(const CCSize& other) = default;

    void setSize(float width_, float height_);
    CCSize operator*(float scalar) const;
    bool equals(const CCSize& target) const;
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    constexpr CCRect() = default;
    constexpr CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    CCRect(const CCRect& other) = default;
    CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float width, float height);
    bool equals(const CCRect& rect) const;

    float getMinX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMaxY() const;

    // Edges count as inside.
    bool containsPoint(const CCPoint& point) const;
    // Rectangles that only touch intersect.
    bool intersectsRect(const CCRect& rect) const;
};

// Constant-initialised, so they are usable from other static initialisers.
inline constexpr CCPoint CCPointZero{};
inline constexpr CCSize CCSizeZero{};
inline constexpr CCRect CCRectZero{};

} // namespace cc
