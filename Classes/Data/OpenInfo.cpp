/*
 * Fills the feature-opening levels by running "open.lua"; false without an engine.
 */
#include "Data/OpenInfo.h"

#include "Data/LuaEngine.h"

bool OpenInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadOpenScriptFile("open.lua", *this);
}
