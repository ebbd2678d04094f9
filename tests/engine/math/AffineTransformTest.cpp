/*
 * Checks the affine transform helpers: building a transform, applying it to points, the order of
 * concatenation, translating or rotating in front of an existing transform, inversion, bounding a
 * transformed rectangle and filling a column-major GL matrix, plus the ccNextPOT and
 * ccSaturatedInt helpers. A transform (a, b, c, d, tx, ty) maps (x, y) to (a·x + c·y + tx, b·x +
 * d·y + ty), which the first test spells out with numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "cocoa/CCAffineTransform.h"
#include "support/TransformUtils.h"
#include "support/ccUtils.h"

using namespace cc;

namespace {

const float kPi = static_cast<float>(M_PI);

// A tolerance of 0 demands exact fields.
void expectTransformNear(const CCAffineTransform& t, const CCAffineTransform& e, float tol = 1e-5f)
{
    EXPECT_NEAR(t.a, e.a, tol);
    EXPECT_NEAR(t.b, e.b, tol);
    EXPECT_NEAR(t.c, e.c, tol);
    EXPECT_NEAR(t.d, e.d, tol);
    EXPECT_NEAR(t.tx, e.tx, tol);
    EXPECT_NEAR(t.ty, e.ty, tol);
}

TEST(CCAffineTransform, MakeAndApply)
{
    const CCAffineTransform identity = CCAffineTransformMakeIdentity();
    expectTransformNear(identity, __CCAffineTransformMake(1, 0, 0, 1, 0, 0), 0);
    expectTransformNear(CCAffineTransformIdentity, identity, 0);

    const CCAffineTransform t = __CCAffineTransformMake(2, 3, 5, 7, 11, 13);
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(1, 10), t);
    EXPECT_EQ(p.x, 2 * 1 + 5 * 10 + 11);
    EXPECT_EQ(p.y, 3 * 1 + 7 * 10 + 13);
}

TEST(CCAffineTransform, ApplyRoundsTheDoubleSumOnce)
{
    // In float, 2^24 + 1 + 1 loses both ones; the double sum keeps them before the single rounding.
    const CCAffineTransform t = __CCAffineTransformMake(1, 0, 0, 1, 1, 0);
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(16777216.0f, 0), t);
    // The double sum 16777217 lies halfway between the floats 16777216 and 16777218, and rounding
    // to even keeps 16777216.
    EXPECT_EQ(p.x, 16777216.0f);
    const CCAffineTransform u = __CCAffineTransformMake(1, 0, 1, 1, 0, 0);
    const CCPoint q = __CCPointApplyAffineTransform(CCPoint(16777216.0f, 3.0f), u);
    // 16777219 lies halfway between 16777218 and 16777220 and rounds to the even 16777220.
    EXPECT_EQ(q.x, 16777220.0f);
}

TEST(CCAffineTransform, ConcatTranslationThenRotation)
{
    const CCAffineTransform move = __CCAffineTransformMake(1, 0, 0, 1, 10, 0);
    const CCAffineTransform turn = CCAffineTransformRotate(CCAffineTransformIdentity, kPi / 2);
    // Concat(move, turn) moves first: the origin goes to (10, 0), then turning a quarter gives (0,
    // 10).
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(0, 0), CCAffineTransformConcat(move, turn));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);

    // The other order rotates first, so the origin only moves.
    const CCPoint q = __CCPointApplyAffineTransform(CCPoint(0, 0), CCAffineTransformConcat(turn, move));
    EXPECT_NEAR(q.x, 10, 1e-5);
    EXPECT_NEAR(q.y, 0, 1e-5);
}

TEST(CCAffineTransform, TranslateAndRotateApplyBeforeTheTransform)
{
    const CCAffineTransform scale = __CCAffineTransformMake(2, 0, 0, 3, 5, 7);
    const CCAffineTransform moved = CCAffineTransformTranslate(scale, 1, 1);
    // The shift goes through the scale: tx = 5 + 2·1 = 7, ty = 7 + 3·1 = 10.
    expectTransformNear(moved, __CCAffineTransformMake(2, 0, 0, 3, 7, 10));

    const CCAffineTransform turned = CCAffineTransformRotate(scale, kPi / 2);
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(1, 0), turned);
    // (1, 0) turns to (0, 1) first, then scales to (0, 3) and moves by (5, 7).
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
    EXPECT_EQ(turned.tx, 5);
    EXPECT_EQ(turned.ty, 7);
}

TEST(CCAffineTransform, InvertUndoesTheTransform)
{
    CCAffineTransform t = __CCAffineTransformMake(2, 0, 0, 4, 3, -8);
    t = CCAffineTransformRotate(t, 0.7f);
    const CCAffineTransform inv = CCAffineTransformInvert(t);
    expectTransformNear(CCAffineTransformConcat(t, inv), CCAffineTransformIdentity);
    const CCPoint p = __CCPointApplyAffineTransform(__CCPointApplyAffineTransform(CCPoint(3, -2), t), inv);
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, -2, 1e-5);

    // The determinant 1·4 − 2·2 is 0; the test asks only that a comes out non-finite.
    const CCAffineTransform singular = CCAffineTransformInvert(__CCAffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(CCAffineTransform, RectBoundsTheTransformedCorners)
{
    // Turning a quarter maps the corners (2, 0) and (0, 1) to (0, 2) and (−1, 0), so the bounds
    // run from x −1 to 0 and y 0 to 2.
    const CCRect r = CCRectApplyAffineTransform(CCRect(0, 0, 2, 1),
                                                CCAffineTransformRotate(CCAffineTransformIdentity, kPi / 2));
    EXPECT_NEAR(r.origin.x, -1, 1e-5);
    EXPECT_NEAR(r.origin.y, 0, 1e-5);
    EXPECT_NEAR(r.size.width, 1, 1e-5);
    EXPECT_NEAR(r.size.height, 2, 1e-5);

    // A mirror keeps the size positive.
    const CCRect m = CCRectApplyAffineTransform(CCRect(1, 1, 2, 3), __CCAffineTransformMake(-1, 0, 0, 1, 0, 0));
    // x from 1 to 3 mirrors to −3 to −1: origin −3, width still 2.
    EXPECT_TRUE(m.equals(CCRect(-3, 1, 2, 3)));
}

TEST(CGAffineToGL, FillsTheColumnMajorMatrix)
{
    const CCAffineTransform t = __CCAffineTransformMake(2, 3, 5, 7, 11, 13);
    float m[16];
    for (float& v : m) {
        // Every entry starts at 99, so the check proves all 16 are written.
        v = 99;
    }
    CGAffineToGL(&t, m);
    // Columns are (a, b, 0, 0), (c, d, 0, 0), the z axis, then (tx, ty, 0, 1).
    const float expected[16] = {2, 3, 0, 0, 5, 7, 0, 0, 0, 0, 1, 0, 11, 13, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << "index " << i;
    }
}

TEST(ccNextPOT, RoundsUpToPowersOfTwo)
{
    struct Case {
        unsigned long in, out;
    };
    // Zero stays zero, and any input above 0x80000000 gives 0 rather than a larger power.
    const Case cases[] = {
        {0, 0},           {1, 1},          {2, 2},           {3, 4},
        {5, 8},           {64, 64},        {480, 512},       {1024, 1024},
        {1025, 2048},     {0x80000000ul, 0x80000000ul},     {0x80000001ul, 0},
        {0xFFFFFFFFul, 0}, {0x100000005ul, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
    }
}

TEST(ccSaturatedInt, TruncatesTowardZeroAndHoldsAtIntsEnds)
{
    // 2147483646.5 shows the truncation keeps precision near the top of the range; NaN becomes 0.
    const std::pair<double, int> cases[] = {
        {2.9, 2}, {-2.9, -2}, {0, 0}, {2147483646.5, 2147483646}, {1e30, INT_MAX}, {-1e30, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ccSaturatedInt(c.first), c.second) << c.first;
    }
}

} // namespace
