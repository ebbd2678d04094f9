/*
 * Fills the invasion defence record by running "Nmrq.lua"; false without an engine.
 */
#include "Data/NmrqInfo.h"

#include "Data/LuaEngine.h"

bool NmrqInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadNmrqScriptFile("Nmrq.lua", *this);
}
