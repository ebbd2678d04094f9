/*
 * Reads the chapter rows from Chapter.lua; false when the engine is null.
 */
#include "Data/ChapterTable.h"

#include "Data/LuaEngine.h"

bool ChapterTable::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadChapterScriptFile("Chapter.lua", *this);
}
