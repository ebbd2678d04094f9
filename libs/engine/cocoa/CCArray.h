#pragma once

#include "cocoa/CCObject.h"
#include "support/data_support/ccCArray.h"

namespace cc {

// Ordered container of objects: retains what it stores, releases what it drops.
class CCArray : public CCObject {
public:
    CCArray();
    explicit CCArray(unsigned int capacity);
    virtual ~CCArray();

    static CCArray* create();
    // A null-terminated list of objects; null when the first one is null.
    static CCArray* create(CCObject* pObject, ...);
    static CCArray* createWithCapacity(unsigned int capacity);
    // A deep copy of otherArray (each element's copy()), autoreleased.
    static CCArray* createWithArray(CCArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);
    // Shares otherArray's elements, each retained once more.
    bool initWithArray(CCArray* otherArray);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    // No bounds test: requires index < count().
    CCObject* objectAtIndex(unsigned int index) const { return data->arr[index]; }
    CCObject* lastObject() const;
    // CC_INVALID_INDEX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    bool containsObject(CCObject* object) const;

    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    // With bReleaseObj false the array hands its reference to the caller.
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void acceptVisitor(CCDataVisitor& visitor);

    ccArray* data;

private:
    CCArray(const CCArray&) = delete;
    CCArray& operator=(const CCArray&) = delete;
};

} // namespace cc

// Walks an array with the count and storage read once, first to last, stopping at a
// null slot. __object__ must be a CCObject* variable declared by the caller.
#define CCARRAY_FOREACH(__array__, __object__)                                                   \
    for (cc::CCObject **__arr_it__ = (__array__) ? (__array__)->data->arr : NULL,               \
                      **__arr_end__ = (__array__) ? __arr_it__ + (__array__)->data->num : NULL; \
         __arr_it__ < __arr_end__ && ((__object__) = *__arr_it__) != NULL; ++__arr_it__)

// The same, last to first.
#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                          \
    for (cc::CCObject **__arr_begin__ = (__array__) ? (__array__)->data->arr : NULL,            \
                      **__arr_it__ = (__array__) ? __arr_begin__ + (__array__)->data->num : NULL; \
         __arr_it__ > __arr_begin__ && ((__object__) = *(__arr_it__ - 1)) != NULL; --__arr_it__)
