/*
 * Fills this table from the engine's "item.lua" script; false for a null engine or a failed load.
 */
#include "ItemTable.h"

#include "LuaEngine.h"

bool ItemTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadItemScriptFile("item.lua", *this);
}
