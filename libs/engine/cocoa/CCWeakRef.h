#pragma once

#include <cstddef>

#include "cocoa/CCObject.h"

namespace cc {

// The untyped part of CCWeakRef: a link in the list of weak references that the
// object keeps, so its destruction can clear them all.
class CCWeakRefBase {
public:
    CCWeakRefBase(const CCWeakRefBase&) = delete;
    CCWeakRefBase& operator=(const CCWeakRefBase&) = delete;

protected:
    CCWeakRefBase() : m_pObject(NULL), m_pPrev(NULL), m_pNext(NULL) {}
    ~CCWeakRefBase() { reset(NULL); }

    // Leaves the list of the old object and joins the new one's.
    void reset(CCObject* object) {
        if (object == m_pObject)
            return;
        if (m_pObject) {
            if (m_pPrev)
                m_pPrev->m_pNext = m_pNext;
            else
                m_pObject->m_pWeakRefs = m_pNext;
            if (m_pNext)
                m_pNext->m_pPrev = m_pPrev;
        }
        m_pObject = object;
        m_pPrev = NULL;
        m_pNext = NULL;
        if (object) {
            m_pNext = object->m_pWeakRefs;
            if (m_pNext)
                m_pNext->m_pPrev = this;
            object->m_pWeakRefs = this;
        }
    }

    CCObject* m_pObject;

private:
    friend class CCObject;

    CCWeakRefBase* m_pPrev;
    CCWeakRefBase* m_pNext;
};

// A reference that does not keep its object alive and reads null once the object has
// been destroyed: for callback targets that may go away before their caller. Main
// thread only, like the objects it refers to.
template <class T>
class CCWeakRef : private CCWeakRefBase {
public:
    CCWeakRef() {}
    explicit CCWeakRef(T* object) { reset(object); }
    CCWeakRef(const CCWeakRef& other) : CCWeakRefBase() { reset(other.get()); }
    CCWeakRef& operator=(const CCWeakRef& other) {
        reset(other.get());
        return *this;
    }

    void reset(T* object = NULL) {
        m_pTyped = object;
        CCWeakRefBase::reset(object);
    }

    // Null once the object is gone.
    T* get() const { return m_pObject ? m_pTyped : NULL; }

private:
    T* m_pTyped = NULL;
};

} // namespace cc
