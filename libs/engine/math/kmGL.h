#pragma once

#include "math/kmMat4.h"
#include "math/km_mat4_stack.h"

namespace cc {

using kmGLEnum = unsigned int;

// The same numbers as the GL constants GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE.
constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

namespace detail {

// The program-wide matrix state. It is declared here only so that the few calls every
// visited node makes (push, multiply, pop) compile inline; use the functions below.
struct kmGLState {
    km_mat4_stack modelview;
    km_mat4_stack projection;
    km_mat4_stack texture;
    km_mat4_stack* current;  // never null: uninitialised, it is the empty model-view stack
    bool initialized;
};
extern kmGLState g_kmGLState;

// The rare paths of the inline calls: first use, storage growth, popping the last matrix.
void kmGLPushMultAffineSlow(float a, float b, float c, float d, float tx, float ty, float z);
void kmGLPopMatrixSlow();

} // namespace detail

// The model-view, projection and texture stacks are built on first use, each holding one
// identity matrix at the bottom that is never popped. Main (GL) thread only.

// Any other mode is a programming error and aborts.
void kmGLMatrixMode(kmGLEnum mode);
// Pushes a copy of the current top.
void kmGLPushMatrix();
// Aborts when nothing was initialised yet or the current stack is empty.
inline void kmGLPopMatrix()
{
    km_mat4_stack* stack = detail::g_kmGLState.current;
    if (stack->item_count > 1) {
        --stack->item_count;
        --stack->top;  // the top is always the last matrix in use
        return;
    }
    detail::kmGLPopMatrixSlow();
}
void kmGLLoadIdentity();
// top = top x m.
void kmGLMultMatrix(const kmMat4* m);
// top = top x the 2D affine transform (a, b, c, d, tx, ty) lifted to 3D with z as its
// depth: what kmGLMultMatrix gives for that matrix, at half the multiplications.
void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
// Pushes top x that same affine transform: a node's step down in a visit. The product is
// written straight into the new slot, so the old top is not copied first.
inline void kmGLPushMultAffine(float a, float b, float c, float d, float tx, float ty, float z)
{
    km_mat4_stack* stack = detail::g_kmGLState.current;
    // After the push the count must stay below the capacity, or the storage grows (or, on a
    // state not yet initialised, whose capacity is 0, gets built).
    if (stack->item_count + 1 < stack->capacity) {
        kmMat4* slot = &stack->stack[stack->item_count];
        kmMat4MultiplyAffine(slot->mat, stack->top->mat, a, b, c, d, tx, ty, z);
        stack->top = slot;
        ++stack->item_count;
        return;
    }
    detail::kmGLPushMultAffineSlow(a, b, c, d, tx, ty, z);
}
// top = top x translation(x, y, z).
void kmGLTranslatef(float x, float y, float z);
// Copies the top of the mode's stack; an unknown mode leaves out unchanged.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
// Frees the stacks; the next call that needs them rebuilds them.
void kmGLFreeAll();

} // namespace cc
