/*
 * Loads the hero groups from "Wjzh.lua"; a null engine fails the load.
 */
#include "Data/GroupTable.h"

#include "Data/LuaEngine.h"

bool GroupTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadWjzhScriptFile("Wjzh.lua", *this);
}
