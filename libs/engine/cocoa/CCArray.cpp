/*
 * CCArray is an object-model wrapper around a ccArray block held in data. The create functions
 * construct an array and autorelease it. The init functions discard whatever storage data holds
 * and allocate fresh storage, and the constructors run them. Element work is passed straight to
 * the ccArray routines, and copyWithZone builds a deep copy from each element's own copy().
 */
#include "cocoa/CCArray.h"

#include <cstdarg>

#include "cocoa/CCDataVisitor.h"

namespace cc {

// data is set to null first because initWithCapacity frees whatever data holds before it
// allocates.
CCArray::CCArray()
    : data(NULL)
{
    init();
}

CCArray::CCArray(unsigned int capacity)
    : data(NULL)
{
    initWithCapacity(capacity);
}

CCArray::~CCArray()
{
    ccArrayFree(data);
}

// The constructors make the storage: an init after them would make it twice.
CCArray* CCArray::create()
{
    CCArray* pArray = new CCArray();
    pArray->autorelease();
    return pArray;
}

// The list is walked twice: once through a va_copy to count the objects, so the storage is sized
// once. For example, create(a, b, NULL) counts 2.
CCArray* CCArray::create(CCObject* pObject, ...)
{
    if (pObject == NULL)
        return NULL;
    va_list args;
    va_start(args, pObject);
    va_list counted;
    va_copy(counted, args);
    unsigned int count = 1;
    // The first object is already counted, so this loop counts only the non-null objects after it.
    while (va_arg(counted, CCObject*) != NULL)
        ++count;
    va_end(counted);
    CCArray* pArray = createWithCapacity(count);
    for (CCObject* p = pObject; p != NULL; p = va_arg(args, CCObject*)) {
        pArray->addObject(p);
    }
    va_end(args);
    return pArray;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    CCArray* pArray = new CCArray(capacity);
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithArray(CCArray* otherArray)
{
    // The cast relies on copy() reaching copyWithZone below, which always builds a CCArray.
    CCObject* pCopy = otherArray->copy();
    if (pCopy == NULL) return NULL;
    pCopy->autorelease();
    return static_cast<CCArray*>(pCopy);
}

bool CCArray::init()
{
    // A capacity of 1 is the smallest start; adding objects grows it through the resize routines.
    return initWithCapacity(1);
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    ccArrayFree(data);
    data = ccArrayNew(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray)
{
    // Hold the source in case freeing our contents would destroy it.
    otherArray->retain();
    ccArrayFree(data);
    // The new storage is sized to exactly the source's count before the append.
    data = ccArrayNew(otherArray->data->num);
    ccArrayAppendArray(data, otherArray->data);
    otherArray->release();
    return true;
}

CCObject* CCArray::lastObject() const
{
    // An empty array gives null here, where objectAtIndex has no such test.
    if (data->num > 0) return data->arr[data->num - 1];
    return NULL;
}

unsigned int CCArray::indexOfObject(CCObject* object) const
{
    return ccArrayGetIndexOfObject(data, object);
}

bool CCArray::containsObject(CCObject* object) const
{
    return ccArrayContainsObject(data, object);
}

void CCArray::addObject(CCObject* object)
{
    ccArrayAppendObjectWithResize(data, object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray)
{
    ccArrayAppendArrayWithResize(data, otherArray->data);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj)
{
    ccArrayRemoveObject(data, object, bReleaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    ccArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray)
{
    ccArrayRemoveArray(data, otherArray->data);
}

void CCArray::removeAllObjects()
{
    ccArrayRemoveAllObjects(data);
}

CCObject* CCArray::copyWithZone(CCZone* pZone)
{
    (void)pZone;
    // Capacity is reserved for every element, even though skipped elements leave the result
    // shorter.
    CCArray* pArray = new CCArray(data->num);
    const unsigned int count = data->num;
    for (unsigned int i = 0; i < count; ++i) {
        CCObject* pCopy = data->arr[i]->copy();
        // An element that cannot be copied is left out rather than stored as null.
        if (pCopy == NULL) continue;
        pArray->addObject(pCopy);
        // Each copy starts with the caller's reference; dropping it leaves the new array's
        // reference as the only one.
        pCopy->release();
    }
    return pArray;
}

void CCArray::acceptVisitor(CCDataVisitor& visitor)
{
    // The CCArray overload is chosen statically here, so a visitor that does not override it gets
    // visitObject.
    visitor.visit(this);
}

} // namespace cc
