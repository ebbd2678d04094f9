/*
 * Checks the 4x4 matrix routines against hand-derived values and a double-precision reference
 * product: multiplication order and aliasing, identity, translation, copying, inversion of regular
 * and singular matrices, orthographic, perspective and look-at construction, and the small vector
 * helpers. Matrices are stored column-major, so element (row r, column c) sits at index 4 * c + r,
 * and the fixed inputs kGeneral and kOther are general enough that swapping the factors changes
 * the product. Routines that return a pointer return their output argument on success and null on
 * failure, and the failure cases also check that the output was left untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/kmMat4.h"
#include "math/kmUtility.h"
#include "math/kmVec3.h"
#include "math/kmVec4.h"

using namespace cc;

namespace {

// Fills from index 0 in order, so values are given column by column; entries past the end of the
// list stay zero from the value initialization.
kmMat4 makeMatrix(std::initializer_list<float> columnMajor)
{
    kmMat4 m{};
    int i = 0;
    for (float v : columnMajor) {
        m.mat[i++] = v;
    }
    return m;
}

kmMat4 identity()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

// Column 0 holds (cos, sin) and column 1 holds (-sin, cos), a counterclockwise turn about z.
kmMat4 rotationZ(float radians)
{
    kmMat4 m = identity();
    m.mat[0] = std::cos(radians);
    m.mat[1] = std::sin(radians);
    m.mat[4] = -std::sin(radians);
    m.mat[5] = std::cos(radians);
    return m;
}

// Straight from the definition out(r, c) = sum over k of m1(r, k) * m2(k, c).
kmMat4 reference(const kmMat4& m1, const kmMat4& m2)
{
    kmMat4 out{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Summing in double keeps the reference nearer the exact product than the float
            // routine, which is why the tests compare with a tolerance.
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                // m1.mat[4 * k + r] is m1(r, k) and m2.mat[4 * c + k] is m2(k, c) in column-major
                // layout.
                sum += static_cast<double>(m1.mat[4 * k + r]) * m2.mat[4 * c + k];
            }
            out.mat[4 * c + r] = static_cast<float>(sum);
        }
    }
    return out;
}

void expectMatrixNear(const kmMat4& actual, const kmMat4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.mat[i], expected.mat[i], tolerance) << "index " << i;
    }
}

void expectMatrixEq(const kmMat4& actual, const kmMat4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(actual.mat[i], expected.mat[i]) << "index " << i;
    }
}

// Listed column by column: the first four values are column 0, and 5, -6, 7, 1 is the translation
// column.
const kmMat4 kGeneral = makeMatrix({2, 1, 0, 0.5f, -1, 3, 4, 0, 0.25f, 0, 1, -2, 5, -6, 7, 1});
const kmMat4 kOther = makeMatrix({1, 0, 2, 0, 3, -1, 0, 1, 0, 2, 1, 4, -3, 1, 0, 2});

TEST(kmMat4, MultiplyIsColumnMajorM1TimesM2)
{
    kmMat4 out;
    // The routine returns the out pointer, so calls can be chained.
    EXPECT_EQ(kmMat4Multiply(&out, &kGeneral, &kOther), &out);
    expectMatrixNear(out, reference(kGeneral, kOther));

    kmMat4 swapped;
    kmMat4Multiply(&swapped, &kOther, &kGeneral);
    expectMatrixNear(swapped, reference(kOther, kGeneral));
    // Swapping the factors changes entry 0, so these inputs do not commute and the test would
    // catch a reversed product.
    EXPECT_NE(out.mat[0], swapped.mat[0]);

    // The translation column of m1 x translation is m1 x (x, y, z, 1); the rest stays.
    kmMat4 m = kGeneral;
    kmMat4 t;
    kmMat4Translation(&t, 2, -3, 4);
    // m is both the output and the first input here.
    kmMat4Multiply(&m, &m, &t);
    // Multiplying by a translation on the right leaves the first three columns of m unchanged.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.mat[i], kGeneral.mat[i]) << "index " << i;
    }
    for (int r = 0; r < 4; ++r) {
        // Row r of the new translation column is m1(r, 0) * 2 + m1(r, 1) * -3 + m1(r, 2) * 4 +
        // m1(r, 3).
        const float expected = kGeneral.mat[r] * 2 + kGeneral.mat[4 + r] * -3 + kGeneral.mat[8 + r] * 4 + kGeneral.mat[12 + r];
        EXPECT_FLOAT_EQ(m.mat[12 + r], expected) << "row " << r;
    }
}

TEST(kmMat4, MultiplyMayWriteOverEitherInput)
{
    kmMat4 second = kOther;
    // The output aliases m2, so the routine must read every input entry it needs before
    // overwriting any of them.
    kmMat4Multiply(&second, &kGeneral, &second);
    expectMatrixNear(second, reference(kGeneral, kOther));

    kmMat4 square = kGeneral;
    // All three arguments are the same matrix, giving kGeneral squared.
    kmMat4Multiply(&square, &square, &square);
    expectMatrixNear(square, reference(kGeneral, kGeneral));

    float product[16];
    float a[16];
    float b[16];
    std::copy(kOther.mat, kOther.mat + 16, a);
    std::copy(kGeneral.mat, kGeneral.mat + 16, b);
    // NEON_Matrix4Mul takes raw arrays with the output last; writing into an input must give the
    // same bits as writing to a separate array.
    NEON_Matrix4Mul(a, b, product);
    NEON_Matrix4Mul(a, b, a);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a[i], product[i]) << "index " << i;
    }
}

TEST(kmMat4, IdentityTranslationAndAssign)
{
    const kmMat4 id = identity();
    expectMatrixEq(id, makeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    kmMat4 t;
    // The translation lands in indices 12, 13 and 14, the last column.
    EXPECT_EQ(kmMat4Translation(&t, 1, 2, 3), &t);
    expectMatrixEq(t, makeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

    kmMat4 copy;
    EXPECT_EQ(kmMat4Assign(&copy, &kGeneral), &copy);
    expectMatrixEq(copy, kGeneral);
}

TEST(kmMat4DeathTest, SelfAssignAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kmMat4 m = identity();
    // Assigning a matrix to itself aborts with this message, whereas kmVec3Assign accepts it.
    EXPECT_DEATH(kmMat4Assign(&m, &m), "You have tried to self-assign!!");
}

TEST(kmMat4, InverseOfKnownMatrices)
{
    kmMat4 out;
    kmMat4 t;
    kmMat4Translation(&t, 1, 2, 3);
    // The inverse of a translation negates it; tolerance 0 demands exact values.
    ASSERT_EQ(kmMat4Inverse(&out, &t), &out);
    kmMat4 back;
    kmMat4Translation(&back, -1, -2, -3);
    expectMatrixNear(out, back, 0);

    const float quarter = static_cast<float>(M_PI / 4);
    const kmMat4 turn = rotationZ(quarter);
    ASSERT_EQ(kmMat4Inverse(&out, &turn), &out);
    // Inverting a rotation by pi / 4 gives the rotation by -pi / 4, within 1e-6.
    expectMatrixNear(out, rotationZ(-quarter), 1e-6f);

    // The block ((0.5, 0.5), (0.5, 0)) in rows; zero in its lower right forces a pivot swap.
    kmMat4 block = identity();
    block.mat[0] = 0.5f;
    block.mat[4] = 0.5f;
    block.mat[1] = 0.5f;
    block.mat[5] = 0.0f;
    // The rows ((0.5, 0.5), (0.5, 0)) have determinant -0.25, so the inverse is -4 * ((0, -0.5),
    // (-0.5, 0.5)) = ((0, 2), (2, -2)); the other rows and columns stay identity.
    kmMat4 expected = identity();
    expected.mat[0] = 0;
    expected.mat[4] = 2;
    expected.mat[1] = 2;
    expected.mat[5] = -2;
    ASSERT_EQ(kmMat4Inverse(&out, &block), &out);
    expectMatrixNear(out, expected, 1e-6f);
}

TEST(kmMat4, InverseTimesMatrixIsIdentity)
{
    // Includes a permutation with zeros on the diagonal, which needs row and column exchanges.
    const kmMat4 permutation = makeMatrix({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0});
    // Both m * inverse and inverse * m must be identity within 1e-5.
    for (const kmMat4& m : {kGeneral, kOther, permutation}) {
        kmMat4 inverse;
        ASSERT_EQ(kmMat4Inverse(&inverse, &m), &inverse);
        kmMat4 product;
        kmMat4Multiply(&product, &m, &inverse);
        expectMatrixNear(product, identity(), 1e-5f);
        kmMat4Multiply(&product, &inverse, &m);
        expectMatrixNear(product, identity(), 1e-5f);
    }
}

TEST(kmMat4, InverseOfSingularMatrixFailsAndLeavesOutput)
{
    // Zeroing row 2 across all four columns makes the matrix singular.
    kmMat4 zeroRow = kGeneral;
    for (int c = 0; c < 4; ++c) {
        zeroRow.mat[4 * c + 2] = 0;
    }
    // Column 0 becomes (1, 0, 0, 0) and column 1 becomes (2, 0, 0, 0), so the two columns are
    // linearly dependent.
    kmMat4 dependent = identity();
    dependent.mat[4] = 2; // column 1 = 2 x column 0
    dependent.mat[5] = 0;
    dependent.mat[0] = 1;
    dependent.mat[1] = 0;

    const kmMat4 zero{};
    for (const kmMat4& m : {zeroRow, dependent, zero}) {
        // out starts as kOther, so a failed inverse that wrote anything would be caught.
        kmMat4 out = kOther;
        EXPECT_EQ(kmMat4Inverse(&out, &m), nullptr);
        expectMatrixEq(out, kOther);
    }
}

TEST(kmMat4, OrthographicMapsTheBoxToTheUnitCube)
{
    kmMat4 ortho;
    // Maps x 0..480, y 0..320 and z -1024..1024 to -1..1, with z reversed so that z = 1024 lands
    // on -1.
    EXPECT_EQ(kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024), &ortho);
    struct Case {
        kmVec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-1, -1, 0}},
        {{480, 320, 0}, {1, 1, 0}},
        {{240, 160, 1024}, {0, 0, -1}},
        {{240, 160, -1024}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        kmVec3 v;
        kmVec3TransformCoord(&v, &c.in, &ortho);
        EXPECT_NEAR(v.x, c.out.x, 1e-6);
        EXPECT_NEAR(v.y, c.out.y, 1e-6);
        EXPECT_NEAR(v.z, c.out.z, 1e-6);
    }
    // The w row has 0 in column 0 and 1 in column 3, consistent with the transformed points
    // needing no real divide by w.
    EXPECT_EQ(ortho.mat[3], 0);
    EXPECT_EQ(ortho.mat[15], 1);
}

TEST(kmMat4, PerspectiveProjection)
{
    kmMat4 p;
    ASSERT_EQ(kmMat4PerspectiveProjection(&p, 60, 1.5f, 0.5f, 1500), &p);
    // A 60-degree field of view gives the half angle pi / 6; cot(pi / 6) scales y, and cot divided
    // by the aspect 1.5 scales x.
    const float cot = 1.0f / std::tan(static_cast<float>(M_PI / 6));
    EXPECT_NEAR(p.mat[5], cot, 1e-6);
    EXPECT_NEAR(p.mat[0], cot / 1.5f, 1e-6);
    // mat[10] is -(far + near) / (far - near) = -1500.5 / 1499.5 and mat[14] is -2 * near * far /
    // (far - near); mat[11] = -1 copies -z into w.
    EXPECT_FLOAT_EQ(p.mat[10], -1500.5f / 1499.5f);
    EXPECT_EQ(p.mat[11], -1);
    EXPECT_FLOAT_EQ(p.mat[14], -2 * 0.5f * 1500 / 1499.5f);
    EXPECT_EQ(p.mat[15], 0);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) {
        EXPECT_EQ(p.mat[i], 0) << "index " << i;
    }

    // A point on the near plane lands on z = -1, one on the far plane on z = 1.
    kmVec3 v{0, 0, -0.5f};
    // The near plane lies at z = -0.5 because the camera looks down -z.
    kmVec3TransformCoord(&v, &v, &p);
    EXPECT_NEAR(v.z, -1, 1e-5);
    v = kmVec3{0, 0, -1500};
    kmVec3TransformCoord(&v, &v, &p);
    EXPECT_NEAR(v.z, 1, 1e-5);
}

TEST(kmMat4, PerspectiveRefusesDegenerateInput)
{
    struct Case {
        float fovY, aspect, zNear, zFar;
    };
    const Case cases[] = {
        {60, 1.5f, 10, 10}, // no depth range
        {0, 1.5f, 1, 10},   // zero field of view
        {60, 0, 1, 10},     // zero aspect
    };
    // Each degenerate input returns null and leaves the preset output untouched.
    for (const Case& c : cases) {
        kmMat4 out = kGeneral;
        EXPECT_EQ(kmMat4PerspectiveProjection(&out, c.fovY, c.aspect, c.zNear, c.zFar), nullptr);
        expectMatrixEq(out, kGeneral);
    }
}

TEST(kmMat4, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    kmMat4 view;
    const kmVec3 eye{0, 0, 5};
    const kmVec3 center{0, 0, 0};
    const kmVec3 up{0, 3, 0};
    // An eye at (0, 0, 5) looking at the origin needs no rotation, so the view is a pure
    // translation by -5 in z; the up vector's length of 3 makes no difference.
    EXPECT_EQ(kmMat4LookAt(&view, &eye, &center, &up), &view);
    kmMat4 expected;
    kmMat4Translation(&expected, 0, 0, -5);
    expectMatrixNear(view, expected, 1e-6f);

    const kmVec3 eye2{1, 2, 3};
    const kmVec3 center2{4, 2, 3}; // looking along +x
    const kmVec3 up2{0, 0, 1};
    kmMat4LookAt(&view, &eye2, &center2, &up2);
    struct Case {
        kmVec3 world, viewSpace;
    };
    // Looking along +x with z up, view -z is world +x, view y is world z and view x is world -y,
    // so each case is the eye, the target 3 units ahead, or a one-unit step along one axis.
    const Case cases[] = {
        {{1, 2, 3}, {0, 0, 0}},
        {{4, 2, 3}, {0, 0, -3}},
        {{1, 2, 4}, {0, 1, 0}},  // up stays up
        {{1, 1, 3}, {1, 0, 0}},  // -y world is to the right when looking along +x with z up
    };
    for (const Case& c : cases) {
        kmVec3 v;
        kmVec3TransformCoord(&v, &c.world, &view);
        EXPECT_NEAR(v.x, c.viewSpace.x, 1e-5);
        EXPECT_NEAR(v.y, c.viewSpace.y, 1e-5);
        EXPECT_NEAR(v.z, c.viewSpace.z, 1e-5);
    }
}

TEST(kmUtility, DegreesToRadiansUsesTruePi)
{
    // Exact equality means the conversion has to round to the same float as M_PI, so 180 degrees
    // gives exactly float(M_PI).
    EXPECT_EQ(kmDegreesToRadians(180), static_cast<float>(M_PI));
    EXPECT_EQ(kmDegreesToRadians(90), static_cast<float>(M_PI / 2));
    EXPECT_EQ(kmDegreesToRadians(-45), static_cast<float>(-M_PI / 4));
    EXPECT_EQ(kmDegreesToRadians(0), 0);
    // kmSQR squares its argument, so -3 gives 9.
    EXPECT_EQ(kmSQR(-3), 9);
}

TEST(kmVec3, BasicOperations)
{
    kmVec3 v;
    EXPECT_EQ(kmVec3Fill(&v, 2, 3, 6), &v);
    // (2, 3, 6) has length sqrt(4 + 9 + 36) = 7.
    EXPECT_FLOAT_EQ(kmVec3Length(&v), 7);

    kmVec3 n;
    kmVec3Normalize(&n, &v);
    EXPECT_FLOAT_EQ(n.x, 2.0f / 7);
    EXPECT_FLOAT_EQ(n.z, 6.0f / 7);
    const kmVec3 zero{0, 0, 0};
    kmVec3Normalize(&n, &zero);
    // Normalizing the zero vector gives a non-finite x, with no fallback like the (1, 0) that
    // ccpNormalize returns.
    EXPECT_FALSE(std::isfinite(n.x));

    kmVec3 d;
    const kmVec3 b{1, 1, 1};
    kmVec3Subtract(&d, &v, &b);
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.z, 5);

    kmVec3 same = v;
    // Self-assignment returns the same pointer and leaves the vector as it was.
    EXPECT_EQ(kmVec3Assign(&same, &same), &same);
    EXPECT_EQ(same.y, 3);
    kmVec3Assign(&same, &b);
    EXPECT_EQ(same.y, 1);
}

TEST(kmVec3, CrossReadsInputsBeforeWriting)
{
    kmVec3 a{1, 0, 0};
    const kmVec3 b{0, 1, 0};
    kmVec3 c;
    kmVec3Cross(&c, &a, &b);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 1);

    kmVec3 x{2, 3, 4};
    const kmVec3 y{5, 6, 7};
    // The output aliases the first input, so every component must come from the original values:
    // (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3).
    kmVec3Cross(&x, &x, &y);
    EXPECT_EQ(x.x, 3 * 7 - 4 * 6);
    EXPECT_EQ(x.y, 4 * 5 - 2 * 7);
    EXPECT_EQ(x.z, 2 * 6 - 3 * 5);
}

TEST(kmVec3, TransformCoordDividesByW)
{
    kmVec3 v{1, 1, 1};
    const kmMat4 id = identity();
    kmVec3TransformCoord(&v, &v, &id);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 1);
    EXPECT_EQ(v.z, 1);

    // halve adds 4 to x and sets w to 2, so (2, 4, 6) becomes (6, 4, 6, 2), and dividing by w
    // gives (3, 2, 3).
    kmMat4 halve = identity();
    halve.mat[15] = 2;
    halve.mat[12] = 4;
    kmVec3 w{2, 4, 6};
    kmVec3TransformCoord(&w, &w, &halve);
    EXPECT_EQ(w.x, 3);
    EXPECT_EQ(w.y, 2);
    EXPECT_EQ(w.z, 3);
}

TEST(kmVec4, TransformIsMatrixTimesVector)
{
    kmVec4 v;
    EXPECT_EQ(kmVec4Fill(&v, 1, 2, 3, 4), &v);
    kmVec4 out;
    // The vector is a column multiplied on the right of the matrix, so each output component is a
    // row of kGeneral dotted with (1, 2, 3, 4).
    kmVec4Transform(&out, &v, &kGeneral);
    const float* m = kGeneral.mat;
    EXPECT_FLOAT_EQ(out.x, 1 * m[0] + 2 * m[4] + 3 * m[8] + 4 * m[12]);
    EXPECT_FLOAT_EQ(out.y, 1 * m[1] + 2 * m[5] + 3 * m[9] + 4 * m[13]);
    EXPECT_FLOAT_EQ(out.z, 1 * m[2] + 2 * m[6] + 3 * m[10] + 4 * m[14]);
    EXPECT_FLOAT_EQ(out.w, 1 * m[3] + 2 * m[7] + 3 * m[11] + 4 * m[15]);
}

} // namespace
