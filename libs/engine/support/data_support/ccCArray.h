#pragma once

#include <climits>

namespace cc {

class CCObject;

// Growable array of retained object pointers; each slot owns one reference.
// Invariants: num <= max, max >= 1, slots 0 .. num-1 are non-null.
typedef struct _ccArray {
    unsigned int num;
    unsigned int max;
    CCObject** arr;
} ccArray;

// Index answered for an absent object.
inline constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

ccArray* ccArrayNew(unsigned int capacity);
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
// Grows to exactly `capacity` slots when it has fewer.
void ccArrayReserve(ccArray* arr, unsigned int capacity);
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
// Requires num < max: callers make room first.
void ccArrayAppendObject(ccArray* arr, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
// Requires room for plusArr's elements.
void ccArrayAppendArray(ccArray* arr, ccArray* plusArr);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr);
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
void ccArrayRemoveAllObjects(ccArray* arr);
// Releases first (when asked), then closes the gap.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj = true);
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj = true);
void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr);

// Growable array of untyped pointers, neither retained nor released.
// Invariant after every operation: num < max.
typedef struct _ccCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
} ccCArray;

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayDoubleCapacity(ccCArray* arr);
void ccCArrayRemoveAllValues(ccCArray* arr);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
void ccCArrayAppendValue(ccCArray* arr, void* value);
void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index);
void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index);
void ccCArrayRemoveValue(ccCArray* arr, void* value);

} // namespace cc
