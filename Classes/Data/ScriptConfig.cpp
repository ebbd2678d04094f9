/*
 * Loads the design scripts through the shared Lua engine and builds lookup maps over the loaded
 * tables. loadConfig has to run before the getters, since every map is filled only there. The
 * evolve and group maps store addresses of rows inside the member tables, so they depend on those
 * tables staying as loaded. The guide table is read separately, on the first request.
 */
#include "Data/ScriptConfig.h"

#include <cstdio>

#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

ScriptConfig::ScriptConfig() {}

ScriptConfig::~ScriptConfig() {}

void ScriptConfig::loadConfig()
{
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();

    engine->loadSysConfigScriptFile("SysConfig.lua", &m_SysConfig);
    // A later row with the same colour overwrites an earlier one, so each colour keeps the last
    // num.
    for (const LuaSysConfig::Herosoul& row : m_SysConfig.Herosoul_Table)
        m_ZhaomuNums[row.color] = row.num;
    for (const LuaSysConfig::Equippieces& row : m_SysConfig.Equippieces_Table)
        m_HechengNums[row.color] = row.num;

    m_HeroLevel.loadFromLuaEngine(engine);
    // The map keeps the row's address, not a copy. The highest star is tracked alongside and stays
    // 0 for an empty table.
    for (const HeroEvolve& row : m_HeroLevel.Hero_Evolve_Table) {
        m_HeroEvolves[row.star] = &row;
        if (row.star > m_MaxEvolveStar)
            m_MaxEvolveStar = row.star;
    }

    m_ChapterTable.loadFromLuaEngine(engine);
    // Has to follow the chapter table load, because it rewrites each chapter's num in place.
    probeChapterStages();

    m_GgzjMission.loadFromLuaEngine(engine);
    m_Jwc.loadFromLuaEngine(engine);
    m_NmrqInfo.loadFromLuaEngine(engine);
    m_XtdwInfo.loadFromLuaEngine(engine);
    m_GroupTable.loadFromLuaEngine(engine);
    // Each member id collects every group that lists it. A group naming the same member twice is
    // pushed twice for that member.
    for (const GroupInfo& group : m_GroupTable.m_Groups) {
        for (uint64_t member : group.npc)
            m_HeroGroups[member].push_back(&group);
    }
    m_AITable.loadFromLuaEngine(engine);
    m_OpenInfo.loadFromLuaEngine(engine);
}

void ScriptConfig::probeChapterStages()
{
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    for (ChapterStageInfo& chapter : m_ChapterTable.m_Chapters) {
        // A count below 1 becomes 0 and no files are probed.
        if (chapter.num < 1) {
            chapter.num = 0;
            continue;
        }
        for (int stage = 1; stage <= chapter.num; ++stage) {
            char name[64];
            std::snprintf(name, sizeof(name), "QUV_Level_%u_%u.lua", static_cast<unsigned int>(chapter.id),
                          static_cast<unsigned int>(stage));
            // Probing stops at the first missing level file. Chapter 3 with num 5 and no
            // QUV_Level_3_4.lua becomes num 3, even if stage 5's file exists.
            if (!files->isFileExist(ResourceManage::fullPathForFilename(name))) {
                cc::CCLog("Chapter %d-%d not exist!", chapter.id, stage);
                chapter.num = stage - 1;
                break;
            }
        }
    }
}

// Linear search: the first chapter with a matching id wins, and null when none matches.
const ChapterStageInfo* ScriptConfig::getChapterStageInfo(int chapterId) const
{
    for (const ChapterStageInfo& chapter : m_ChapterTable.m_Chapters) {
        if (chapter.id == chapterId)
            return &chapter;
    }
    return nullptr;
}

GuideInfo* ScriptConfig::getGuideConfig()
{
    // Built and loaded once; later calls return the same object without reading the script again.
    if (!m_GuideInfo) {
        m_GuideInfo.reset(new GuideInfo());
        m_GuideInfo->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine());
    }
    return m_GuideInfo.get();
}

float ScriptConfig::getHeroAbailityAddPercent(int star) const
{
    const auto found = m_HeroEvolves.find(star);
    // 0 for a star with no evolve row.
    return found == m_HeroEvolves.end() ? 0.0f : found->second->add_percent;
}

int ScriptConfig::getZhaomuNumForNPCQuality(int quality) const
{
    const auto found = m_ZhaomuNums.find(quality);
    // 0 for a colour with no row; the same holds for the piece counts below.
    return found == m_ZhaomuNums.end() ? 0 : found->second;
}

int ScriptConfig::getHechengNumForEquipQuality(int quality) const
{
    const auto found = m_HechengNums.find(quality);
    return found == m_HechengNums.end() ? 0 : found->second;
}

int ScriptConfig::getFeaturePlayerLevelLimit(FeatureType feature) const
{
    // The first row whose functions value equals the feature wins; 0 when no row lists it.
    for (const OpenInfo::FunctionOpenInfo& row : m_OpenInfo.m_Functions) {
        if (row.functions == static_cast<int>(feature))
            return row.level;
    }
    return 0;
}
