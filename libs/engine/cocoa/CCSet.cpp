#include "cocoa/CCSet.h"

#include "cocoa/CCDataVisitor.h"

namespace cc {

CCSet::CCSet()
{
}

CCSet::CCSet(const CCSet& rSetObject)
    : CCObject(rSetObject)
    , m_pSet(rSetObject.m_pSet)
{
    for (CCObject* pObject : m_pSet) {
        pObject->retain();
    }
}

CCSet::~CCSet()
{
    removeAllObjects();
}

CCSet* CCSet::copy()
{
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy()
{
    return copy();
}

int CCSet::count() const
{
    return static_cast<int>(m_pSet.size());
}

void CCSet::addObject(CCObject* pObject)
{
    if (pObject == NULL) return;
    // One reference per member: a second add must not retain again.
    if (m_pSet.insert(pObject).second) {
        pObject->retain();
    }
}

void CCSet::removeObject(CCObject* pObject)
{
    // Releasing a non-member would drop a reference the set never took.
    if (m_pSet.erase(pObject) > 0) {
        pObject->release();
    }
}

void CCSet::removeAllObjects()
{
    // Detach first: a member's destructor may look at this set.
    std::set<CCObject*> members;
    members.swap(m_pSet);
    for (CCObject* pObject : members) {
        pObject->release();
    }
}

bool CCSet::containsObject(CCObject* pObject) const
{
    return m_pSet.find(pObject) != m_pSet.end();
}

CCSetIterator CCSet::begin()
{
    return m_pSet.begin();
}

CCSetIterator CCSet::end()
{
    return m_pSet.end();
}

CCObject* CCSet::anyObject() const
{
    if (m_pSet.empty()) return NULL;
    return *m_pSet.begin();
}

void CCSet::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace cc
