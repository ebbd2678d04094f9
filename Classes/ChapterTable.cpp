/*
 * Loads the chapters from Chapter.lua; false without an engine.
 */
#include "ChapterTable.h"

#include "LuaEngine.h"

bool ChapterTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadChapterScriptFile("Chapter.lua", *this);
}
