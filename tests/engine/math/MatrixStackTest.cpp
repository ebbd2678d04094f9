/*
 * Tests the growable matrix stack and the GL-style current-matrix layer built on it: growth and
 * pop order of a raw stack, the three mode stacks starting at identity, which stack each call
 * changes, multiply order, push and pop restoring state, and the aborts on misuse. The fixture
 * frees every global stack before and after each test, so each test starts from a freed state
 * where the first call rebuilds the stacks with model-view as the current mode. The last test
 * compares the fused affine push with a push followed by a full matrix product.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "math/kmGL.h"
#include "math/km_mat4_stack.h"

using namespace cc;

namespace {

kmMat4 identity()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

kmMat4 translation(float x, float y, float z)
{
    kmMat4 m;
    kmMat4Translation(&m, x, y, z);
    return m;
}

// Sets the diagonal entries 0, 5 and 10 of the column-major array and leaves w at 1, so x, y and z
// are scaled alike.
kmMat4 scale(float s)
{
    kmMat4 m = identity();
    m.mat[0] = m.mat[5] = m.mat[10] = s;
    return m;
}

// Reads the top of the given mode's stack without changing the current mode, which later calls in
// the tests rely on.
kmMat4 top(kmGLEnum mode)
{
    kmMat4 m;
    kmGLGetMatrix(mode, &m);
    return m;
}

// Exact comparison, because copies and identity values on the stacks must match bit for bit.
void expectMatrixEq(const kmMat4& actual, const kmMat4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(actual.mat[i], expected.mat[i]) << "index " << i;
    }
}

TEST(km_mat4_stack, GrowsByFiftyWhenThePushFillsIt)
{
    km_mat4_stack stack;
    km_mat4_stack_initialize(&stack);
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    for (int i = 1; i <= 130; ++i) {
        const kmMat4 m = translation(static_cast<float>(i), 0, 0);
        km_mat4_stack_push(&stack, &m);
        // Capacity stays 30 until the push that fills it, then grows by 50: pushes 30 to 79 give
        // 80, pushes 80 to 129 give 130, and push 130 gives 180.
        const int expectedCapacity = i < 30 ? 30 : 30 + 50 * ((i - 30) / 50 + 1);
        ASSERT_EQ(stack.capacity, expectedCapacity) << "after push " << i;
        ASSERT_EQ(stack.item_count, i);
        // top must always point at the last item of the current array, so it has to follow the
        // array when a push grows it.
        ASSERT_EQ(stack.top, &stack.stack[i - 1]);
        ASSERT_EQ(stack.top->mat[12], static_cast<float>(i));
    }
    // Growth keeps every matrix below the top.
    EXPECT_EQ(stack.stack[0].mat[12], 1);
    // Index 78 holds the translation of push 79 and has come through the growths at pushes 80 and
    // 130.
    EXPECT_EQ(stack.stack[78].mat[12], 79);

    for (int i = 130; i > 1; --i) {
        km_mat4_stack_pop(&stack);
        ASSERT_EQ(stack.top->mat[12], static_cast<float>(i - 1));
    }
    // Popping the last matrix leaves top null rather than pointing before the array.
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    // Release zeroes capacity, count and top as well as freeing the storage.
    km_mat4_stack_release(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
}

TEST(km_mat4_stack, PushingItsOwnTopAcrossGrowthCopiesIt)
{
    km_mat4_stack stack;
    km_mat4_stack_initialize(&stack);
    const kmMat4 first = translation(7, 8, 9);
    km_mat4_stack_push(&stack, &first);
    for (int i = 0; i < 40; ++i) {
        // The source is the stack's own top, so the push has to copy it correctly even when that
        // push grows the array; every copy must still equal the first matrix.
        km_mat4_stack_push(&stack, stack.top);
    }
    expectMatrixEq(*stack.top, first);
    EXPECT_EQ(stack.item_count, 41);
    km_mat4_stack_release(&stack);
}

class kmGLStacks : public ::testing::Test {
protected:
    // Freeing in both SetUp and TearDown keeps the global stacks and current mode from carrying
    // over between tests.
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }
};

TEST_F(kmGLStacks, FirstUseStartsEveryStackAtIdentity)
{
    expectMatrixEq(top(KM_GL_MODELVIEW), identity());
    expectMatrixEq(top(KM_GL_PROJECTION), identity());
    expectMatrixEq(top(KM_GL_TEXTURE), identity());
}

TEST_F(kmGLStacks, ModeSelectsTheStackThatChanges)
{
    const kmMat4 p = scale(3);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    // After LoadIdentity, multiplying by p leaves exactly p on the projection stack.
    kmGLMultMatrix(&p);
    expectMatrixEq(top(KM_GL_PROJECTION), p);
    expectMatrixEq(top(KM_GL_MODELVIEW), identity());
    expectMatrixEq(top(KM_GL_TEXTURE), identity());

    kmGLMatrixMode(KM_GL_TEXTURE);
    // Translate acts on the texture stack now that it is current and leaves projection unchanged.
    kmGLTranslatef(1, 2, 3);
    expectMatrixEq(top(KM_GL_TEXTURE), translation(1, 2, 3));
    expectMatrixEq(top(KM_GL_PROJECTION), p);
}

TEST_F(kmGLStacks, MultiplyAppliesTheNewMatrixFirst)
{
    const kmMat4 s = scale(2);
    kmGLTranslatef(10, 0, 0);
    kmGLMultMatrix(&s);
    const kmMat4 m = top(KM_GL_MODELVIEW);
    // (1, 0, 0) scales to (2, 0, 0), then moves to (12, 0, 0).
    EXPECT_EQ(m.mat[0] * 1 + m.mat[12], 12);
    EXPECT_EQ(m.mat[0], 2);
    EXPECT_EQ(m.mat[12], 10);
}

TEST_F(kmGLStacks, PushTranslatePopRestoresExactly)
{
    const kmMat4 start = scale(0.3f);
    kmGLMultMatrix(&start);
    const kmMat4 before = top(KM_GL_MODELVIEW);

    kmGLPushMatrix();
    expectMatrixEq(top(KM_GL_MODELVIEW), before);
    kmGLTranslatef(1, 2, 3);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    expectMatrixEq(top(KM_GL_MODELVIEW), identity());
    kmGLPopMatrix();
    // After the inner pop the top is scale(0.3) times translation (1, 2, 3), whose y translation
    // is 0.3 * 2 = 0.6.
    EXPECT_FLOAT_EQ(top(KM_GL_MODELVIEW).mat[13], 0.6f);
    kmGLPopMatrix();
    expectMatrixEq(top(KM_GL_MODELVIEW), before);
}

TEST_F(kmGLStacks, GetMatrixIgnoresUnknownModes)
{
    kmMat4 out = scale(5);
    // out starts as scale(5), so any write to it would show; the unknown mode leaves it as it was.
    kmGLGetMatrix(0x1703, &out);
    expectMatrixEq(out, scale(5));
}

TEST_F(kmGLStacks, FreeAllStartsOverWithModelViewCurrent)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(4, 5, 6);
    kmGLPushMatrix();
    // Freeing with projection current and an extra pushed matrix discards both.
    kmGLFreeAll();

    expectMatrixEq(top(KM_GL_PROJECTION), identity());
    kmGLTranslatef(1, 0, 0);
    expectMatrixEq(top(KM_GL_MODELVIEW), translation(1, 0, 0));
    expectMatrixEq(top(KM_GL_PROJECTION), identity());
}

TEST_F(kmGLStacks, TranslateRightAfterFreeAllRebuildsTheStacks)
{
    kmGLFreeAll();
    kmGLTranslatef(1, 2, 3);
    expectMatrixEq(top(KM_GL_MODELVIEW), translation(1, 2, 3));
}

// The inline push and pop of the visit take their slow paths on a freed state.
TEST_F(kmGLStacks, AffinePushRightAfterFreeAllRebuildsTheStacks)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLFreeAll();
    // Projection was current before the free, yet the fused push lands on model-view, because
    // freeing resets the current mode.
    kmGLPushMultAffine(1, 0, 0, 1, 7, 8, 9);
    expectMatrixEq(top(KM_GL_MODELVIEW), translation(7, 8, 9));
    // The pop works on the rebuilt model-view stack and brings it back to identity.
    kmGLPopMatrix();
    expectMatrixEq(top(KM_GL_MODELVIEW), identity());
    expectMatrixEq(top(KM_GL_PROJECTION), identity());
}

using kmGLStacksDeathTest = kmGLStacks;

TEST_F(kmGLStacksDeathTest, MisuseAbortsWithItsMessage)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // On a freed state, pop and an invalid mode abort with these messages; the third check pops
    // twice after LoadIdentity leaves one matrix per stack, so the second pop finds an empty
    // stack.
    EXPECT_DEATH(kmGLPopMatrix(), "Cannot Pop empty matrix stack");
    EXPECT_DEATH(kmGLMatrixMode(0x1703), "Invalid matrix mode specified");
    EXPECT_DEATH(
        {
            kmGLLoadIdentity(); // initialises: one matrix on each stack
            kmGLPopMatrix();
            kmGLPopMatrix();
        },
        "Cannot pop an empty stack");
}

} // namespace

// The affine shortcut gives the full product, also across the pushes that grow the stack.
TEST_F(kmGLStacks, AffinePushEqualsPushAndFullMultiply)
{
    // reference repeats the same products on the CPU: it starts as the perspective matrix and is
    // multiplied on the right by each affine matrix, as the stack must do.
    kmMat4 reference;
    kmMat4PerspectiveProjection(&reference, 60, 0.75f, 1, 100);
    kmGLMultMatrix(&reference);
    for (int depth = 0; depth < 80; ++depth) {
        const float angle = 0.1f * depth;
        const float a = std::cos(angle), b = std::sin(angle), c = -0.5f * b, d = 1.5f * a;
        const float tx = 3.0f * depth, ty = -2.0f, z = 0.25f * depth;
        kmMat4 affine;
        kmMat4Identity(&affine);
        // The affine arguments fill the upper-left 2x2 block in column-major order (a, b in column
        // 0, c, d in column 1), plus a translation whose z comes from the last argument.
        affine.mat[0] = a, affine.mat[1] = b, affine.mat[4] = c, affine.mat[5] = d;
        affine.mat[12] = tx, affine.mat[13] = ty, affine.mat[14] = z;
        kmMat4Multiply(&reference, &reference, &affine);
        kmGLPushMultAffine(a, b, c, d, tx, ty, z);
        const kmMat4 got = top(KM_GL_MODELVIEW);
        // The tolerance grows with each entry's size, because entries can become large over 80
        // products and the two paths round differently.
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(got.mat[i], reference.mat[i], 1e-4f * (1 + std::fabs(reference.mat[i]))) << depth << " " << i;
    }
    for (int depth = 0; depth < 80; ++depth)
        kmGLPopMatrix();
    // Eighty pops must return exactly to the perspective matrix that was on the stack before the
    // first push, compared bit for bit.
    kmMat4 projection;
    kmMat4PerspectiveProjection(&projection, 60, 0.75f, 1, 100);
    expectMatrixEq(top(KM_GL_MODELVIEW), projection);
}
