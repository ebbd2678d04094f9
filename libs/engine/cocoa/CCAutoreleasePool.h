#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "support/data_support/ccCArray.h"

namespace cc {

class CCArray;

// Objects whose release has been deferred; one entry per autorelease() call.
class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    virtual ~CCAutoreleasePool();

    // Takes over one reference of pObject (net count unchanged).
    void addObject(CCObject* pObject);
    // Drops pObject's entries without releasing them; called while it is destroyed.
    void removeObject(CCObject* pObject);
    // Releases every entry, last autoreleased first.
    void clear();

    // Number of entries held.
    unsigned int entryCount() const;

    // Entries of the object in drains under way that the walk has not reached yet:
    // they count as lowered already.
    static unsigned int entriesBeingDrained(const CCObject* pObject);

private:
    unsigned int removeEntries(CCObject* pObject, unsigned int limit);

    CCRefPtr<CCArray> m_pManagedObjectArray;
    // Storage swapped in while draining, so objects autoreleased by destructors during
    // a drain land in the pool for its next drain and the walk never sees them.
    ccArray* m_pSpareArray;

    friend class CCPoolManager;
};

// The stack of autorelease pools; a process-wide singleton.
class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    CCPoolManager();
    ~CCPoolManager();

    void finalize();
    void push();
    void pop();
    void removeObject(CCObject* pObject);
    void addObject(CCObject* pObject);

    CCAutoreleasePool* getCurReleasePool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

private:
    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;

    CCRefPtr<CCArray> m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool;
};

} // namespace cc
