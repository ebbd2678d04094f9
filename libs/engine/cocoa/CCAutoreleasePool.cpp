#include "cocoa/CCAutoreleasePool.h"

#include "cocoa/CCArray.h"

#include <utility>

namespace cc {

namespace {
CCPoolManager* s_pPoolManager = NULL;

// A drain under way; a destructor may start another inside it. Its entries below
// `pending` are not walked yet but count as lowered, so every count reads as lowered
// before any entry is released while the walk touches each object only once.
struct Drain {
    CCObject* const* entries;
    unsigned int pending;
    const Drain* outer;
};
const Drain* s_pDrain = NULL;
}

// Here rather than with CCObject so that the way into the current pool inlines: it
// runs once per autoreleased object.
CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

// ---- CCAutoreleasePool ------------------------------------------------------

CCAutoreleasePool::CCAutoreleasePool()
    : m_pManagedObjectArray(CCRefPtr<CCArray>::adopt(new CCArray(1)))
    , m_pSpareArray(NULL)
{
}

CCAutoreleasePool::~CCAutoreleasePool()
{
    // Entries still here are released with their counts lowered, as in a drain.
    clear();
    ccArrayFree(m_pSpareArray);
}

void CCAutoreleasePool::addObject(CCObject* pObject)
{
    // The entry takes over the reference the caller gives up: no retain, no release.
    ccArray* entries = m_pManagedObjectArray->data;
    if (entries->num == entries->max)
        ccArrayDoubleCapacity(entries);
    entries->arr[entries->num++] = pObject;
    ++pObject->m_uAutoReleaseCount;
}

unsigned int CCAutoreleasePool::removeEntries(CCObject* pObject, unsigned int limit)
{
    unsigned int removed = 0;
    ccArray* arr = m_pManagedObjectArray->data;
    while (removed < limit) {
        unsigned int index = ccArrayGetIndexOfObject(arr, pObject);
        if (index == CC_INVALID_INDEX) break;
        ccArrayRemoveObjectAtIndex(arr, index, false);
        ++removed;
    }
    return removed;
}

void CCAutoreleasePool::removeObject(CCObject* pObject)
{
    removeEntries(pObject, pObject->m_uAutoReleaseCount);
}

void CCAutoreleasePool::clear()
{
    if (m_pManagedObjectArray->data->num == 0) return;

    ccArray* draining = m_pSpareArray ? m_pSpareArray : ccArrayNew(1);
    m_pSpareArray = NULL;
    std::swap(m_pManagedObjectArray->data, draining);

    // One walk, last autoreleased first released.
    Drain drain = {draining->arr, draining->num, s_pDrain};
    s_pDrain = &drain;
    constexpr unsigned int kPrefetchAhead = 8;
    while (drain.pending > 0) {
        // The walk runs backwards through memory the objects were allocated forwards in.
        if (drain.pending > kPrefetchAhead)
            __builtin_prefetch(drain.entries[drain.pending - kPrefetchAhead - 1], 1);
        CCObject* object = drain.entries[--drain.pending];
        --object->m_uAutoReleaseCount;
        object->release();
    }
    s_pDrain = drain.outer;
    draining->num = 0;

    if (m_pSpareArray == NULL) {
        m_pSpareArray = draining;
    } else {
        ccArrayFree(draining);
    }
}

unsigned int CCAutoreleasePool::entriesBeingDrained(const CCObject* pObject)
{
    unsigned int count = 0;
    for (const Drain* drain = s_pDrain; drain; drain = drain->outer) {
        for (unsigned int i = 0; i < drain->pending; ++i)
            count += drain->entries[i] == pObject ? 1 : 0;
    }
    return count;
}

unsigned int CCAutoreleasePool::entryCount() const
{
    return m_pManagedObjectArray->count();
}

// ---- CCPoolManager ----------------------------------------------------------

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (s_pPoolManager == NULL) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager()
{
    delete s_pPoolManager;
    s_pPoolManager = NULL;
}

CCPoolManager::CCPoolManager()
    : m_pReleasePoolStack(CCRefPtr<CCArray>::adopt(new CCArray(1)))
    , m_pCurReleasePool(NULL)
{
}

CCPoolManager::~CCPoolManager()
{
    finalize();
    m_pCurReleasePool = NULL;
    if (m_pReleasePoolStack->count() > 0) {
        m_pReleasePoolStack->removeObjectAtIndex(0);
    }
    m_pReleasePoolStack.reset();
}

void CCPoolManager::finalize()
{
    ccArray* stack = m_pReleasePoolStack->data;
    const unsigned int count = stack->num;
    for (unsigned int i = 0; i < count; ++i) {
        static_cast<CCAutoreleasePool*>(stack->arr[i])->clear();
    }
}

void CCPoolManager::push()
{
    CCAutoreleasePool* pPool = new CCAutoreleasePool();
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    // The stack holds the only reference.
    pPool->release();
}

void CCPoolManager::pop()
{
    if (m_pCurReleasePool == NULL) return;

    m_pCurReleasePool->clear();

    const unsigned int count = m_pReleasePoolStack->count();
    if (count > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void CCPoolManager::removeObject(CCObject* pObject)
{
    // Entries may sit in lower pools too (an object over-released after a push);
    // take out all of them so no drain releases a destroyed object.
    unsigned int remaining = pObject->autoreleaseCount();
    ccArray* stack = m_pReleasePoolStack->data;
    for (unsigned int i = stack->num; i > 0 && remaining > 0; --i) {
        remaining -= static_cast<CCAutoreleasePool*>(stack->arr[i - 1])->removeEntries(pObject, remaining);
    }
}

void CCPoolManager::addObject(CCObject* pObject)
{
    if (m_pCurReleasePool == NULL) {
        push();
    }
    m_pCurReleasePool->addObject(pObject);
}

unsigned int CCPoolManager::poolCount() const
{
    return m_pReleasePoolStack->count();
}

} // namespace cc
