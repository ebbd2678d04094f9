#include "Data/XtdwInfo.h"

#include "Data/LuaEngine.h"

bool XtdwInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadXtdwScriptFile("Xtdw.lua", *this);
}
