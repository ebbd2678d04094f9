/*
 * Implements two growable pointer arrays over malloc'd slot buffers: ccArray retains each CCObject
 * it stores and releases it on removal, while ccCArray stores untyped pointers and owns none of
 * them. Growth doubles capacity, or reserves exactly, through realloc and zeroes the new slots;
 * any allocation failure aborts. Insertion and removal shift the tail with memmove, so elements
 * stay contiguous and in order. The two types grow at different moments: ccArray fills up to max
 * and its callers make room first, while ccCArray grows right after an append so one slot always
 * stays free.
 */
#include "support/data_support/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/CCObject.h"

namespace cc {

namespace {

// Out of memory leaves no sound way on: the caller's invariants would break.
template <class T>
T* allocSlots(unsigned int capacity)
{
    // calloc zero-fills, so the slots past num read as null.
    T* slots = static_cast<T*>(std::calloc(capacity, sizeof(T)));
    if (!slots) std::abort();
    return slots;
}

template <class T>
T* growSlots(T* slots, unsigned int oldCapacity, unsigned int newCapacity)
{
    T* grown = static_cast<T*>(std::realloc(slots, sizeof(T) * newCapacity));
    if (!grown) std::abort();
    // realloc leaves the added tail uninitialised; zeroing it keeps the new slots null, as
    // allocSlots does. Example: growing 4 to 8 zeroes slots 4..7.
    std::memset(grown + oldCapacity, 0, sizeof(T) * (newCapacity - oldCapacity));
    return grown;
}

} // namespace

// ---- ccArray ----------------------------------------------------------------

ccArray* ccArrayNew(unsigned int capacity)
{
    // A capacity of 0 becomes 1 so that doubling always adds room; 0 * 2 stays 0, and
    // ccArrayEnsureExtraCapacity would loop forever.
    if (capacity == 0) capacity = 1;
    ccArray* arr = static_cast<ccArray*>(std::malloc(sizeof(ccArray)));
    if (!arr) std::abort();
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<CCObject*>(capacity);
    return arr;
}

// Takes the pointer by reference so the caller's copy is nulled; every element is released before
// the buffers are freed.
void ccArrayFree(ccArray*& arr)
{
    if (arr == NULL) return;
    ccArrayRemoveAllObjects(arr);
    std::free(arr->arr);
    std::free(arr);
    arr = NULL;
}

void ccArrayDoubleCapacity(ccArray* arr)
{
    unsigned int newMax = arr->max * 2;
    arr->arr = growSlots(arr->arr, arr->max, newMax);
    arr->max = newMax;
}

void ccArrayReserve(ccArray* arr, unsigned int capacity)
{
    if (capacity <= arr->max)
        return;
    arr->arr = growSlots(arr->arr, arr->max, capacity);
    arr->max = capacity;
}

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra)
{
    // Doubles until num + extra fits. Example: max 4, num 3, extra 6 needs 9 slots, so max goes to
    // 8 and then 16.
    while (arr->max < arr->num + extra) {
        ccArrayDoubleCapacity(arr);
    }
}

unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object)
{
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == object) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object)
{
    return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object)
{
    object->retain();
    arr->arr[arr->num] = object;
    arr->num++;
}

void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object)
{
    ccArrayEnsureExtraCapacity(arr, 1);
    ccArrayAppendObject(arr, object);
}

void ccArrayAppendArray(ccArray* arr, ccArray* plusArr)
{
    // Read once, so appending an array to itself copies its original elements.
    const unsigned int count = plusArr->num;
    for (unsigned int i = 0; i < count; ++i) {
        ccArrayAppendObject(arr, plusArr->arr[i]);
    }
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr)
{
    ccArrayEnsureExtraCapacity(arr, plusArr->num);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index)
{
    ccArrayEnsureExtraCapacity(arr, 1);
    // index may equal num, which appends: remaining is then 0 and nothing moves. Example: num 5,
    // index 2 moves 3 pointers up one slot.
    const unsigned int remaining = arr->num - index;
    if (remaining > 0) {
        std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(CCObject*) * remaining);
    }
    object->retain();
    arr->arr[index] = object;
    arr->num++;
}

void ccArrayRemoveAllObjects(ccArray* arr)
{
    while (arr->num > 0) {
        arr->num--;
        // Releases from the last element down; num drops first, so the count never includes a slot
        // whose reference is gone.
        arr->arr[arr->num]->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj)
{
    // With bReleaseObj false, the caller takes over the slot's reference.
    if (bReleaseObj && arr->arr[index] != NULL) {
        arr->arr[index]->release();
    }
    arr->num--;
    // Example: num 5, index 1: num becomes 4, remaining is 3, and slots 2..4 move to 1..3.
    const unsigned int remaining = arr->num - index;
    if (remaining > 0) {
        std::memmove(&arr->arr[index], &arr->arr[index + 1], sizeof(CCObject*) * remaining);
    }
}

void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj)
{
    // Only the first occurrence is removed; an absent object leaves the array unchanged.
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) {
        ccArrayRemoveObjectAtIndex(arr, index, bReleaseObj);
    }
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr)
{
    const unsigned int count = minusArr->num;
    for (unsigned int i = 0; i < count; ++i) {
        // Each element of minusArr removes at most one matching occurrence from arr.
        ccArrayRemoveObject(arr, minusArr->arr[i], true);
    }
}

// ---- ccCArray ---------------------------------------------------------------

ccCArray* ccCArrayNew(unsigned int capacity)
{
    // As in ccArrayNew, a capacity of 0 becomes 1 so that doubling adds room.
    if (capacity == 0) capacity = 1;
    ccCArray* arr = static_cast<ccCArray*>(std::malloc(sizeof(ccCArray)));
    if (!arr) std::abort();
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<void*>(capacity);
    return arr;
}

void ccCArrayFree(ccCArray* arr)
{
    if (arr == NULL) return;
    // Nothing is released, since this array holds no references.
    arr->num = 0;
    std::free(arr->arr);
    std::free(arr);
}

void ccCArrayDoubleCapacity(ccCArray* arr)
{
    unsigned int newMax = arr->max * 2;
    arr->arr = growSlots(arr->arr, arr->max, newMax);
    arr->max = newMax;
}

void ccCArrayRemoveAllValues(ccCArray* arr)
{
    // Only the count resets; the slots keep their old pointers and the buffer keeps its size.
    arr->num = 0;
}

bool ccCArrayContainsValue(ccCArray* arr, void* value)
{
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) return true;
    }
    return false;
}

void ccCArrayAppendValue(ccCArray* arr, void* value)
{
    arr->arr[arr->num] = value;
    arr->num++;
    // Keep one slot free for the next append.
    if (arr->num >= arr->max) {
        // Example: with max 4, the fourth append makes num 4 and doubles max to 8.
        ccCArrayDoubleCapacity(arr);
    }
}

void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index)
{
    // Since num < max on entry, num + 1 == max is the only case where the insert would fill the
    // buffer; doubling first keeps num < max afterwards.
    if (arr->num + 1 == arr->max) {
        ccCArrayDoubleCapacity(arr);
    }
    // index may equal num, which inserts at the end with nothing to move.
    const unsigned int remaining = arr->num - index;
    if (remaining > 0) {
        std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(void*) * remaining);
    }
    arr->num++;
    arr->arr[index] = value;
}

void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index)
{
    arr->num--;
    const unsigned int remaining = arr->num - index;
    if (remaining > 0) {
        std::memmove(&arr->arr[index], &arr->arr[index + 1], sizeof(void*) * remaining);
    }
}

void ccCArrayRemoveValue(ccCArray* arr, void* value)
{
    // Only the first match is removed, and the remaining values keep their order.
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) {
            ccCArrayRemoveValueAtIndex(arr, i);
            return;
        }
    }
}

} // namespace cc
