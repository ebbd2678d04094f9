/*
 * Loads the pick-up kinds and drop lists from "item.lua"; a null engine fails the load.
 */
#include "Data/ItemTable.h"

#include "Data/LuaEngine.h"

bool ItemTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadItemScriptFile("item.lua", *this);
}
