/*
 * Fills this object from the Lua script open.lua; false with a null engine or a failed load.
 */
#include "OpenInfo.h"

#include "LuaEngine.h"

bool OpenInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadOpenScriptFile("open.lua", *this);
}
