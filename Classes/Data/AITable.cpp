/*
 * Loads the AI step lists from AIconfig.lua; false without an engine.
 */
#include "Data/AITable.h"

#include "Data/LuaEngine.h"

bool AITable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadAITableScriptFile("AIconfig.lua", *this);
}
