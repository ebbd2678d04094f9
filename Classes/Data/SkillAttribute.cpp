/*
 * Fills a skill record from skill.lua; false without an engine.
 */
#include "Data/SkillAttribute.h"

#include "Data/LuaEngine.h"

bool SkillAttribute::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadSkillAttribute(kScriptFile, *this);
}
