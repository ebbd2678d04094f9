/*
 * Keeps CCArrayForObjectSorting in ascending id order by finding every position with
 * indexOfSortedObject, a linear scan. Insertion puts an object at that position. Removal and
 * lookup accept the element found there only when its id matches exactly.
 */
#include "GUI/CCScrollView/CCSorting.h"

namespace cc {
namespace extension {

namespace {
CCSortableObject* sortableAt(CCArray* array, unsigned int index)
{
    return dynamic_cast<CCSortableObject*>(array->objectAtIndex(index));
}
} // namespace

void CCArrayForObjectSorting::insertSortedObject(CCSortableObject* object)
{
    // The array stores CCObjects, so a sortable object that is not also a CCObject is skipped.
    CCObject* asObject = dynamic_cast<CCObject*>(object);
    if (!asObject)
        return;
    insertObject(asObject, indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object)
{
    if (count() == 0)
        return;
    const unsigned int index = indexOfSortedObject(object);
    // An id above every element gives count(), so nothing is removed.
    if (index < count()) {
        CCSortableObject* found = sortableAt(this, index);
        if (found && found->getObjectID() == object->getObjectID())
            removeObjectAtIndex(index);
    }
}

unsigned int CCArrayForObjectSorting::indexOfSortedObject(CCSortableObject* object)
{
    if (!object)
        return kInvalidIndex;
    const unsigned int sought = object->getObjectID();
    unsigned int previous = 0;
    unsigned int index = 0;
    for (; index < count(); ++index) {
        CCSortableObject* current = sortableAt(this, index);
        // A null element reads as id 0. The scan stops at an equal id or at the first larger id;
        // for ids 2, 5, 9, seeking 6 stops at index 2 and seeking 10 runs on to 3, the count.
        const unsigned int id = current ? current->getObjectID() : 0;
        if (id == sought || (sought >= previous && sought < id))
            break;
        previous = id;
    }
    return index;
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int objectID)
{
    if (count() == 0)
        return NULL;
    // A stack key carries the id through the same search.
    CCSortedObject key;
    key.setObjectID(objectID);
    const unsigned int index = indexOfSortedObject(&key);
    if (index >= count())
        return NULL;
    CCSortableObject* found = sortableAt(this, index);
    return found && found->getObjectID() == objectID ? found : NULL;
}

} // namespace extension
} // namespace cc
