/*
 * Loads skill attributes from skill.lua through the Lua engine; returns false without an engine.
 */
#include "SkillAttribute.h"

#include "LuaEngine.h"

bool SkillAttribute::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadSkillAttribute("skill.lua", *this);
}
