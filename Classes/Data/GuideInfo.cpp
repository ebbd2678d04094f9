/*
 * Names the sixteen script tables the tutorial lists are read from and loads "guide.lua" through
 * the script engine; a null engine fails the load.
 */
#include "Data/GuideInfo.h"

#include "Data/LuaEngine.h"

// Entry i fills m_Lists[i], so reordering these names moves the phases between lists.
const char* const GuideInfo::kTableNames[GuideInfo::kListCount] = {
    "Pass1_Before_Table", "Pass1_Fail_Table",      "Pass1_Succeed_Table", "Pass2_Before_Table",
    "Pass2_Fail_Table",   "Pass2_Succeed_Table",   "Pass3_Before_Table",  "Pass3_Fail_Table",
    "Pass3_Succeed_Table", "PassJY1_Succeed_Table", "Pass18_Fail_Table",  "Ggzj_Guide_Table",
    "Jwc_Guide_Table",    "Hmfy_Guide_Table",      "Nmrq_Guide_Table",    "Xtdw_Guide_Table"};

bool GuideInfo::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadGuideScriptFile("guide.lua", *this);
}
