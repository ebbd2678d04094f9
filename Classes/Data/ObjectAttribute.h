#pragma once

#include <string>

class LuaEngine;
class ObjParseEngine;

// Base of the game's data records: an id and a name, and the two ways a record can be
// filled (a data script, the binary tables).
class ObjectAttribute {
public:
    explicit ObjectAttribute(unsigned int id = 0) : m_ID(id) {}
    virtual ~ObjectAttribute() {}

    virtual std::string getClassName() { return "ObjectAttribute"; }
    virtual bool loadFromLuaEngine(LuaEngine*) { return false; }
    virtual bool loadFromObjFile(ObjParseEngine*) { return false; }
    virtual void reset() {}

    unsigned int m_ID;
    std::string m_Name;
};
