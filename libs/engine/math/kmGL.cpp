#include "math/kmGL.h"

#include "math/km_mat4_stack.h"
#include "support/ccAssertion.h"

namespace cc {

namespace detail {

// Until the first use, and again after kmGLFreeAll, the current stack is the empty
// model-view stack: its count and capacity of 0 send the inline push and pop to their
// slow paths, which initialise or abort.
kmGLState g_kmGLState = {{}, {}, {}, &g_kmGLState.modelview, false};

} // namespace detail

namespace {

km_mat4_stack& modelviewStack = detail::g_kmGLState.modelview;
km_mat4_stack& projectionStack = detail::g_kmGLState.projection;
km_mat4_stack& textureStack = detail::g_kmGLState.texture;
km_mat4_stack*& currentStack = detail::g_kmGLState.current;
bool& initialized = detail::g_kmGLState.initialized;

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

void detail::kmGLPopMatrixSlow()
{
    if (!initialized) {
        ccFailAssertion("Cannot Pop empty matrix stack", "kmGLPopMatrix");
    }
    km_mat4_stack_pop(currentStack);  // checks what is left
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

void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z)
{
    lazyInitialize();
    kmMat4MultiplyAffine(currentStack->top->mat, currentStack->top->mat, a, b, c, d, tx, ty, z);
}

void detail::kmGLPushMultAffineSlow(float a, float b, float c, float d, float tx, float ty, float z)
{
    lazyInitialize();
    // The push may grow the storage; the product then goes into the copied top.
    km_mat4_stack_push(currentStack, currentStack->top);
    kmMat4MultiplyAffine(currentStack->top->mat, currentStack->top->mat, a, b, c, d, tx, ty, z);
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
    currentStack = &modelviewStack;
}

} // namespace cc
