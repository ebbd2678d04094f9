#include "cocoa/CCObject.h"

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCWeakRef.h"

namespace cc {

namespace {
unsigned int s_uObjectCount = 0;
}

CCObject* CCCopying::copyWithZone(CCZone* pZone)
{
    (void)pZone;
    return NULL;
}

CCObject::CCObject()
    : m_uID(++s_uObjectCount)
    , m_nLuaID(0)
    , m_uReference(1)
    , m_uAutoReleaseCount(0)
    , m_pWeakRefs(NULL)
{
}

CCObject::CCObject(const CCObject& other)
    : CCCopying(other)
    , m_uID(++s_uObjectCount)
    , m_nLuaID(0)
    , m_uReference(1)
    , m_uAutoReleaseCount(0)
    , m_pWeakRefs(NULL)
{
}

CCObject& CCObject::operator=(const CCObject& other)
{
    // Identity and bookkeeping belong to the object, never to the value copied in.
    (void)other;
    return *this;
}

CCObject::~CCObject()
{
    // An object destroyed while still pooled (over-released) must not be released
    // again when its pool drains.
    if (m_uAutoReleaseCount > 0 && autoreleaseCount() > 0) {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
    // No script engine is installed in this system, so there is no script object to drop.
    while (m_pWeakRefs)
        m_pWeakRefs->reset(NULL);
}

unsigned int CCObject::autoreleaseCount() const
{
    return m_uAutoReleaseCount - CCAutoreleasePool::entriesBeingDrained(this);
}

CCObject* CCObject::copy()
{
    return copyWithZone(NULL);
}

bool CCObject::isEqual(const CCObject* pObject)
{
    return this == pObject;
}

void CCObject::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visitObject(this);
}

} // namespace cc
