#pragma once

#include <set>

#include "cocoa/CCObject.h"

namespace cc {

typedef std::set<CCObject*>::iterator CCSetIterator;

// Set of distinct retained objects, iterated in ascending address order.
class CCSet : public CCObject {
public:
    CCSet();
    CCSet(const CCSet& rSetObject);
    virtual ~CCSet();

    // Shallow copies owned by the caller: members shared, each retained once more.
    CCSet* copy();
    CCSet* mutableCopy();

    int count() const;
    // Retains and inserts; a member already present or null is left as it is.
    void addObject(CCObject* pObject);
    // Erases and releases; a non-member is left alone.
    void removeObject(CCObject* pObject);
    void removeAllObjects();
    bool containsObject(CCObject* pObject) const;

    CCSetIterator begin();
    CCSetIterator end();
    std::set<CCObject*>::const_iterator begin() const { return m_pSet.begin(); }
    std::set<CCObject*>::const_iterator end() const { return m_pSet.end(); }
    // The member with the lowest address, or null.
    CCObject* anyObject() const;

    virtual void acceptVisitor(CCDataVisitor& visitor);

private:
    CCSet& operator=(const CCSet&) = delete;

    std::set<CCObject*> m_pSet;
};

} // namespace cc
