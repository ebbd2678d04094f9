#pragma once

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

// One object group of a map: its name, offset, properties and objects. Each object is
// a dictionary of CCStrings ("name", "type", "width", "height", "gid", "x", "y", its
// properties) with "x" and "y" in pixels, the group offset included and y measured
// up from the map's bottom edge to the object's bottom edge; a polygon adds "points",
// an array of dictionaries with "x" and "y" relative to the object, y downwards.
class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    ~CCTMXObjectGroup() override;

    // The first object, in file order, whose "name" is exactly objectName; null when none.
    CCDictionary* objectNamed(const char* objectName);

    // In pixels.
    virtual const CCPoint& getPositionOffset();
    virtual void setPositionOffset(const CCPoint& offset);
    // The setters retain the new object and release the old.
    virtual CCDictionary* getProperties();
    virtual void setProperties(CCDictionary* properties);
    virtual CCArray* getObjects();
    virtual void setObjects(CCArray* objects);

    const char* getGroupName() const { return m_sGroupName.c_str(); }
    void setGroupName(const char* groupName) { m_sGroupName = groupName ? groupName : ""; }

private:
    CCTMXObjectGroup(const CCTMXObjectGroup&) = delete;
    CCTMXObjectGroup& operator=(const CCTMXObjectGroup&) = delete;

    CCPoint m_tPositionOffset;
    CCRefPtr<CCDictionary> m_pProperties;
    CCRefPtr<CCArray> m_pObjects;
    std::string m_sGroupName;
};

} // namespace cc
