/*
 * Fills this object from Xtdw.lua; false without an engine.
 */
#include "XtdwInfo.h"

#include "LuaEngine.h"

bool XtdwInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadXtdwScriptFile("Xtdw.lua", *this);
}
