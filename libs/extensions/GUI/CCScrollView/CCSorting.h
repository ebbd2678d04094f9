#pragma once

#include "cocoa/CCArray.h"

namespace cc {
namespace extension {

// An object with an id to sort by.
class CCSortableObject {
public:
    virtual ~CCSortableObject() {}
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() = 0;
};

// An array of sortable objects kept in ascending id order.
class CCArrayForObjectSorting : public CCArray {
public:
    static constexpr unsigned int kInvalidIndex = 0xFFFFFFFFu;

    CCArrayForObjectSorting() : CCArray() {}

    void insertSortedObject(CCSortableObject* object);
    // Removes the object of the same id, when there is one.
    void removeSortedObject(CCSortableObject* object);
    // Where an object of that id is or would go: the array's count past the last.
    unsigned int indexOfSortedObject(CCSortableObject* object);
    // The object of that id, or null.
    CCSortableObject* objectWithObjectID(unsigned int objectID);
};

// A bare id, the search key of objectWithObjectID.
class CCSortedObject : public CCObject, public CCSortableObject {
public:
    CCSortedObject() : m_uObjectID(0) {}
    void setObjectID(unsigned int objectID) override { m_uObjectID = objectID; }
    unsigned int getObjectID() override { return m_uObjectID; }

private:
    unsigned int m_uObjectID;
};

} // namespace extension
} // namespace cc
