#include "math/kmGL.h"

#include "math/km_mat4_stack.h"
#include "support/ccAssertion.h"

namespace cc {

namespace {

km_mat4_stack modelviewStack;
km_mat4_stack projectionStack;
km_mat4_stack textureStack;
km_mat4_stack* currentStack = nullptr;
bool initialized = false;

void lazyInitialize()
{
    if (initialized) {
        return;
    }
    km_mat4_stack_initialize(&modelviewStack);
    km_mat4_stack_initialize(&projectionStack);
    km_mat4_stack_initialize(&textureStack);
    currentStack = &modelviewStack;
    initialized = true;

    kmMat4 identity;
    kmMat4Identity(&identity);
    km_mat4_stack_push(&modelviewStack, &identity);
    km_mat4_stack_push(&projectionStack, &identity);
    km_mat4_stack_push(&textureStack, &identity);
}

km_mat4_stack* stackForMode(kmGLEnum mode)
{
    switch (mode) {
    case KM_GL_MODELVIEW:
        return &modelviewStack;
    case KM_GL_PROJECTION:
        return &projectionStack;
    case KM_GL_TEXTURE:
        return &textureStack;
    default:
        return nullptr;
    }
}

} // namespace

void kmGLMatrixMode(kmGLEnum mode)
{
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (stack == nullptr) {
        ccFailAssertion("Invalid matrix mode specified", "kmGLMatrixMode");
    }
    currentStack = stack;
}

void kmGLPushMatrix()
{
    lazyInitialize();
    km_mat4_stack_push(currentStack, currentStack->top);
}

void kmGLPopMatrix()
{
    if (!initialized) {
        ccFailAssertion("Cannot Pop empty matrix stack", "kmGLPopMatrix");
    }
    km_mat4_stack* stack = currentStack;
    if (stack->item_count > 1) {
        --stack->item_count;
        stack->top = &stack->stack[stack->item_count - 1];
    } else {
        km_mat4_stack_pop(stack);  // checks what is left
    }
}

void kmGLLoadIdentity()
{
    lazyInitialize();
    kmMat4Identity(currentStack->top);
}

void kmGLMultMatrix(const kmMat4* m)
{
    lazyInitialize();
    kmMat4Multiply(currentStack->top, currentStack->top, m);
}

namespace {

// m = m x the affine matrix with columns (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0),
// (tx, ty, z, 1). The third column of the product is m's own; the zero terms are left out.
inline void multiplyAffine(float* m, float a, float b, float c, float d, float tx, float ty, float z)
{
    for (int row = 0; row < 4; ++row) {
        const float m0 = m[row], m1 = m[4 + row], m2 = m[8 + row], m3 = m[12 + row];
        m[row] = m0 * a + m1 * b;
        m[4 + row] = m0 * c + m1 * d;
        m[12 + row] = m0 * tx + m1 * ty + m2 * z + m3;
    }
}

} // namespace

void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z)
{
    lazyInitialize();
    multiplyAffine(currentStack->top->mat, a, b, c, d, tx, ty, z);
}

void kmGLPushMultAffine(float a, float b, float c, float d, float tx, float ty, float z)
{
    lazyInitialize();
    km_mat4_stack* stack = currentStack;
    if (stack->item_count + 1 >= stack->capacity) {
        // The push grows the storage.
        km_mat4_stack_push(stack, stack->top);
        multiplyAffine(stack->top->mat, a, b, c, d, tx, ty, z);
        return;
    }
    // The product goes straight into the free slot above the top.
    const float* m = stack->top->mat;
    float* out = stack->stack[stack->item_count].mat;
    for (int row = 0; row < 4; ++row) {
        const float m0 = m[row], m1 = m[4 + row], m2 = m[8 + row], m3 = m[12 + row];
        out[row] = m0 * a + m1 * b;
        out[4 + row] = m0 * c + m1 * d;
        out[8 + row] = m2;
        out[12 + row] = m0 * tx + m1 * ty + m2 * z + m3;
    }
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;
}

void kmGLTranslatef(float x, float y, float z)
{
    // Initialising here too costs a flag test and spares a null dereference after kmGLFreeAll.
    lazyInitialize();
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(currentStack->top, currentStack->top, &translation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out)
{
    lazyInitialize();
    const km_mat4_stack* stack = stackForMode(mode);
    if (stack != nullptr) {
        *out = *stack->top;
    }
}

void kmGLFreeAll()
{
    km_mat4_stack_release(&modelviewStack);
    km_mat4_stack_release(&projectionStack);
    km_mat4_stack_release(&textureStack);
    initialized = false;
    currentStack = nullptr;
}

} // namespace cc
