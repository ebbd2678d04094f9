/*
 * Exercises the point, size and rectangle value types and the free point helpers: epsilon
 * equality, arithmetic, angles, rotation, edge inclusion in containment and intersection, and
 * clamping. The tables pin boundary rules, such as points exactly on an edge counting as inside
 * and reversed clamp bounds still clamping, so a change to any of those rules shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cocoa/CCGeometry.h"
#include "support/CCPointExtension.h"

using cc::CCPoint;
using cc::CCRect;
using cc::CCSize;

namespace {

const float kPi = static_cast<float>(M_PI);

TEST(CCPoint, EqualsUsesAbsoluteEpsilon)
{
    EXPECT_TRUE(CCPoint(1, 1).equals(CCPoint(1 + 1e-8f, 1)));
    // A difference of about 1e-6 on either coordinate already counts as unequal, so the equality
    // epsilon is tighter than that.
    EXPECT_FALSE(CCPoint(1, 1).equals(CCPoint(1 + 1e-6f, 1)));
    EXPECT_FALSE(CCPoint(1, 1).equals(CCPoint(1, 1 + 1e-6f)));
    EXPECT_TRUE(CCSize(2, 3).equals(CCSize(2, 3 + 1e-8f)));
    EXPECT_FALSE(CCSize(2, 3).equals(CCSize(2 + 1e-6f, 3)));
    EXPECT_TRUE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4)));
    // A rectangle compares origin and size, so a change of 0.001 in the height alone makes it
    // unequal.
    EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4.001f)));
}

TEST(CCPoint, ArithmeticAndConversions)
{
    const CCPoint p = CCPoint(1, 2) + CCPoint(3, 5) - CCPoint(1, 1);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 6);
    // Multiply, then divide: (3, 6) * 2 = (6, 12), then / 4 = (1.5, 3).
    const CCPoint q = p * 2 / 4;
    EXPECT_FLOAT_EQ(q.x, 1.5f);
    EXPECT_FLOAT_EQ(q.y, 3);
    // Division by zero follows IEEE float rules, giving an infinity signed like each numerator.
    const CCPoint inf = CCPoint(1, -1) / 0.0f;
    EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
    EXPECT_TRUE(std::isinf(inf.y) && inf.y < 0);

    // A point built from a size copies width into x and height into y, keeping negative values.
    const CCPoint fromSize(CCSize(4, -5));
    EXPECT_EQ(fromSize.x, 4);
    EXPECT_EQ(fromSize.y, -5);
    const CCSize scaled = CCSize(2, -3) * 2;
    EXPECT_EQ(scaled.width, 4);
    EXPECT_EQ(scaled.height, -6);
    EXPECT_TRUE(cc::ccpFromSize(CCSize(7, 8)).equals(CCPoint(7, 8)));
}

TEST(CCPoint, ZeroValuesAreZero)
{
    EXPECT_EQ(cc::CCPointZero.x, 0);
    EXPECT_EQ(cc::CCPointZero.y, 0);
    EXPECT_EQ(cc::CCSizeZero.width, 0);
    EXPECT_EQ(cc::CCSizeZero.height, 0);
    EXPECT_TRUE(cc::CCRectZero.equals(CCRect(0, 0, 0, 0)));
}

TEST(CCPoint, GetAngleIsSignedAndTreatsZeroAsXAxis)
{
    // getAngle gives the signed angle from this vector to the other in radians, positive
    // counterclockwise.
    EXPECT_FLOAT_EQ(CCPoint(1, 0).getAngle(CCPoint(0, 1)), kPi / 2);
    EXPECT_FLOAT_EQ(CCPoint(1, 0).getAngle(CCPoint(0, -1)), -kPi / 2);
    // The zero vector acts as the +x axis here, so the angle to (0, 1) is still pi / 2.
    EXPECT_FLOAT_EQ(CCPoint(0, 0).getAngle(CCPoint(0, 1)), kPi / 2);
    EXPECT_FLOAT_EQ(CCPoint(1, 0).getAngle(CCPoint(-1, 0)), kPi);
    // Parallel vectors of different lengths give exactly 0, checked with exact equality rather
    // than a tolerance.
    EXPECT_EQ(CCPoint(3, 4).getAngle(CCPoint(6, 8)), 0.0f);
    // From (0, 2) to (5, 0) is a clockwise quarter turn, so the signed angle is negative.
    EXPECT_FLOAT_EQ(cc::ccpAngleSigned(CCPoint(0, 2), CCPoint(5, 0)), -kPi / 2);
}

TEST(CCPoint, RotateByAngleAboutPivot)
{
    // Rotating (2, 1) a quarter turn about (1, 1): the offset (1, 0) becomes (0, 1), so the result
    // is (1, 2); turning back by -pi / 2 restores (2, 1) within float rounding.
    const CCPoint r = CCPoint(2, 1).rotateByAngle(CCPoint(1, 1), kPi / 2);
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);
    const CCPoint back = r.rotateByAngle(CCPoint(1, 1), -kPi / 2);
    EXPECT_NEAR(back.x, 2, 1e-6);
    EXPECT_NEAR(back.y, 1, 1e-6);
}

TEST(CCRect, EdgesAndCornersCount)
{
    // Origin (10, 20) with size (30, 40) gives max x 10 + 30 = 40 and max y 20 + 40 = 60.
    const CCRect r(10, 20, 30, 40);
    EXPECT_EQ(r.getMinX(), 10);
    EXPECT_EQ(r.getMaxX(), 40);
    EXPECT_EQ(r.getMinY(), 20);
    EXPECT_EQ(r.getMaxY(), 60);

    struct Case {
        CCPoint p;
        bool inside;
    };
    // All four edges and corners count as inside; points 0.01 beyond any edge are outside.
    const Case cases[] = {
        {{10, 20}, true},  {{40, 60}, true},  {{10, 60}, true},     {{25, 20}, true},
        {{25, 35}, true},  {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 60.01f}, false},
        {{25, 19.99f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(CCRect, IntersectsIncludesTouchingEdges)
{
    const CCRect r(0, 0, 10, 10);
    struct Case {
        CCRect other;
        bool hits;
    };
    const Case cases[] = {
        {{10, 0, 5, 5}, true},        // shares the right edge
        {{-5, 10, 5, 5}, true},       // touches only at the top-left corner
        {{2, 2, 1, 1}, true},         // inside
        {{-5, -5, 20, 20}, true},     // around
        {{10.01f, 0, 5, 5}, false},   // right of it
        {{0, -5.01f, 5, 5}, false},   // below it
        {{-5.01f, 0, 5, 5}, false},   // left of it
        {{0, 10.01f, 5, 5}, false},   // above it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.hits) << c.other.origin.x << "," << c.other.origin.y;
        // Each pair is tested both ways, so the result must not depend on argument order.
        EXPECT_EQ(c.other.intersectsRect(r), c.hits) << c.other.origin.x << "," << c.other.origin.y;
    }
}

TEST(PointFunctions, LengthDistanceNormalize)
{
    EXPECT_FLOAT_EQ(cc::ccpLength(CCPoint(3, 4)), 5);
    EXPECT_FLOAT_EQ(cc::ccpDistance(CCPoint(1, 1), CCPoint(4, 5)), 5);
    EXPECT_TRUE(cc::ccpNormalize(CCPoint(0, -3)).equals(CCPoint(0, -1)));
    // Normalizing the zero vector gives (1, 0) rather than NaN, the same +x convention getAngle
    // uses.
    EXPECT_TRUE(cc::ccpNormalize(CCPoint(0, 0)).equals(CCPoint(1, 0)));
    EXPECT_FLOAT_EQ(cc::ccpToAngle(CCPoint(0, 2)), kPi / 2);
    // ccpToAngle of (-1, 0) gives +pi, not -pi.
    EXPECT_FLOAT_EQ(cc::ccpToAngle(CCPoint(-1, 0)), kPi);
}

TEST(PointFunctions, UnsignedAngle)
{
    EXPECT_EQ(cc::ccpAngle(CCPoint(1, 0), CCPoint(2, 0)), 0.0f);
    EXPECT_FLOAT_EQ(cc::ccpAngle(CCPoint(1, 0), CCPoint(0, -1)), kPi / 2);
    EXPECT_FLOAT_EQ(cc::ccpAngle(CCPoint(1, 0), CCPoint(-1, 0)), kPi);
    // Parallel vectors whose unit dot product rounds above 1: still 0, never NaN.
    EXPECT_EQ(cc::ccpAngle(CCPoint(1, 11), CCPoint(3, 33)), 0.0f);
}

TEST(PointFunctions, Clampf)
{
    struct Case {
        float value, lo, hi, expected;
    };
    // Cases with lo above hi, such as 5 in 10..0, still clamp into 0..10, so the bounds work in
    // either order; a value equal to a bound returns that bound.
    const Case cases[] = {
        {5, 10, 0, 5}, {-1, 0, 10, 0}, {10, 0, 10, 10}, {11, 0, 10, 10},
        {0, 0, 10, 0}, {3, 0, 10, 3},  {-1, 10, 0, 0},  {12, 10, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cc::clampf(c.value, c.lo, c.hi), c.expected) << c.value << " in " << c.lo << ".." << c.hi;
    }
}

} // namespace
