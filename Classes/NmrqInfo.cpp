/*
 * Fills this object from the Lua script Nmrq.lua; false with a null engine or a failed load.
 */
#include "NmrqInfo.h"

#include "LuaEngine.h"

bool NmrqInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadNmrqScriptFile("Nmrq.lua", *this);
}
