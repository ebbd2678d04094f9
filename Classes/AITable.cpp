/*
 * Loads this AI table from the AIconfig.lua script through the given engine; a null engine gives
 * false.
 */
#include "AITable.h"

#include "LuaEngine.h"

bool AITable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadAITableScriptFile("AIconfig.lua", *this);
}
