#pragma once

#include "math/kmMat4.h"

namespace cc {

// A growable stack of matrices; after every push the count stays below the capacity.
struct km_mat4_stack {
    int capacity;
    int item_count;
    kmMat4* top;   // null until the first push, and again once emptied
    kmMat4* stack; // storage for capacity matrices
};

void km_mat4_stack_initialize(km_mat4_stack* stack);
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m);
// Popping an empty stack is a programming error and aborts.
void km_mat4_stack_pop(km_mat4_stack* stack);
void km_mat4_stack_release(km_mat4_stack* stack);

} // namespace cc
