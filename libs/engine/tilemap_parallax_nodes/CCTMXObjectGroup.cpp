/*
 * Holds one object group of a map: the constructor gives it an empty properties dictionary and an
 * empty object array, both held through reference-counted pointers, and objectNamed walks that
 * array comparing each object's "name" string. The setters swap those pointers and the group name
 * is a plain string.
 */
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"

#include <cstring>

#include "cocoa/CCString.h"

namespace cc {

CCTMXObjectGroup::CCTMXObjectGroup()
    : m_pProperties(CCRefPtr<CCDictionary>::adopt(new CCDictionary())),
      m_pObjects(CCRefPtr<CCArray>::adopt(new CCArray()))
{
}

CCTMXObjectGroup::~CCTMXObjectGroup() {}

CCDictionary* CCTMXObjectGroup::objectNamed(const char* objectName)
{
    // An absent or empty array, or a null name, answers null before any walk.
    if (!m_pObjects || m_pObjects->count() == 0 || !objectName)
        return nullptr;
    CCObject* item = nullptr;
    CCARRAY_FOREACH(m_pObjects.get(), item)
    {
        // Items that are not dictionaries are skipped, and an object with no "name" string never
        // matches.
        CCDictionary* object = dynamic_cast<CCDictionary*>(item);
        if (!object)
            continue;
        CCString* name = dynamic_cast<CCString*>(object->objectForKey(std::string("name")));
        if (name && std::strcmp(name->getCString(), objectName) == 0)
            return object;
    }
    return nullptr;
}

const CCPoint& CCTMXObjectGroup::getPositionOffset() { return m_tPositionOffset; }

void CCTMXObjectGroup::setPositionOffset(const CCPoint& offset) { m_tPositionOffset = offset; }

CCDictionary* CCTMXObjectGroup::getProperties() { return m_pProperties.get(); }

void CCTMXObjectGroup::setProperties(CCDictionary* properties) { m_pProperties.reset(properties); }

CCArray* CCTMXObjectGroup::getObjects() { return m_pObjects.get(); }

void CCTMXObjectGroup::setObjects(CCArray* objects) { m_pObjects.reset(objects); }

} // namespace cc
