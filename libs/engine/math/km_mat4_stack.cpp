/*
 * Keeps a matrix stack in a heap array that starts with 30 slots and grows by 50 whenever a push
 * fills it. Push copies first and grows afterwards; pop only moves the count and top. Release
 * frees the array and zeroes every field, which is the capacity-0 state that kmGL treats as
 * uninitialised.
 */
#include "math/km_mat4_stack.h"

#include <algorithm>

#include "support/ccAssertion.h"

namespace cc {

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kIncrement = 50;

} // namespace

void km_mat4_stack_initialize(km_mat4_stack* stack)
{
    stack->capacity = kInitialCapacity;
    stack->item_count = 0;
    stack->top = nullptr;
    stack->stack = new kmMat4[kInitialCapacity];
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m)
{
    // Copy before any growth: m may point into the current storage.
    stack->stack[stack->item_count] = *m;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;

    // Growing as soon as the count reaches capacity keeps a spare slot past the top, which
    // kmGLPushMultAffine writes into without a call. For example, the 30th push makes the count 30
    // and grows the array to 80.
    if (stack->item_count >= stack->capacity) {
        const int grown = stack->capacity + kIncrement;
        kmMat4* storage = new kmMat4[grown];
        std::copy(stack->stack, stack->stack + stack->item_count, storage);
        delete[] stack->stack;
        stack->stack = storage;
        stack->capacity = grown;
        // top must be re-pointed into the new array, because the old one was just deleted.
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void km_mat4_stack_pop(km_mat4_stack* stack)
{
    if (stack->item_count <= 0) {
        ccFailAssertion("Cannot pop an empty stack", "km_mat4_stack_pop");
    }
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack)
{
    delete[] stack->stack;
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}

} // namespace cc
