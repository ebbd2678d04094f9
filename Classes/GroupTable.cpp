/*
 * Loads the table from Wjzh.lua. Returns false without an engine or when loading fails.
 */
#include "GroupTable.h"

#include "LuaEngine.h"

bool GroupTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadWjzhScriptFile("Wjzh.lua", *this);
}
