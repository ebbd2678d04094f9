#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Data/AITable.h"
#include "Data/ChapterTable.h"
#include "Data/FeatureType.h"
#include "Data/GgzjMission.h"
#include "Data/GroupTable.h"
#include "Data/GuideInfo.h"
#include "Data/HeroLevel.h"
#include "Data/Jwc.h"
#include "Data/LuaSysConfig.h"
#include "Data/NmrqInfo.h"
#include "Data/OpenInfo.h"
#include "Data/XtdwInfo.h"

// All design data of the start-up scripts, and the lookups built from it.
class ScriptConfig {
public:
    ScriptConfig();
    ~ScriptConfig();
    ScriptConfig(const ScriptConfig&) = delete;
    ScriptConfig& operator=(const ScriptConfig&) = delete;

    // Runs the start-up scripts in their order, builds the lookups and cuts each
    // chapter to the stages whose level script exists.
    void loadConfig();

    const ChapterStageInfo* getChapterStageInfo(int chapterId) const;
    // "guide.lua", read on the first call.
    GuideInfo* getGuideConfig();
    float getHeroAbailityAddPercent(int star) const;
    int getZhaomuNumForNPCQuality(int quality) const;
    int getHechengNumForEquipQuality(int quality) const;
    int getFeaturePlayerLevelLimit(FeatureType feature) const;

    LuaSysConfig m_SysConfig;
    HeroLevel m_HeroLevel;
    ChapterTable m_ChapterTable;
    GgzjMission m_GgzjMission;
    Jwc m_Jwc;
    GroupTable m_GroupTable;
    AITable m_AITable;
    NmrqInfo m_NmrqInfo;
    XtdwInfo m_XtdwInfo;
    OpenInfo m_OpenInfo;
    std::map<uint64_t, std::vector<const GroupInfo*>> m_HeroGroups;
    std::map<int, const HeroEvolve*> m_HeroEvolves;
    std::map<int, int> m_ZhaomuNums;
    std::map<int, int> m_HechengNums;
    int m_MaxEvolveStar = 0;
    std::unique_ptr<GuideInfo> m_GuideInfo;

private:
    void probeChapterStages();
};
