#pragma once

#include <memory>
#include <string>
#include <vector>

class LuaStack;
class LuaSysConfig;
class GameLevel;
class SkillAttribute;
class ItemTable;
class AITable;
class HeroLevel;
class ChapterTable;
class GgzjMission;
class Jwc;
class NmrqInfo;
class XtdwInfo;
class GroupTable;
class OpenInfo;
class GuideInfo;

// Runs the game's Lua data scripts and reads them into records, one loader per
// script. Each load runs its script in a fresh state; a failure is logged with the
// script's name and the record keeps what was read before it. "skill.lua" rows are
// kept between loads for as long as the file stays the same, since every unit that
// joins a battle loads two of them, and so is the item script read whole, which every
// campaign battle loads.
class LuaEngine {
public:
    LuaEngine();
    virtual ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    // Reads the script through the resource search paths and runs it on the stack.
    bool executeScriptFile(LuaStack* stack, const char* fileName);

    bool loadSysConfigScriptFile(const char* fileName, LuaSysConfig* config);
    bool loadLevelScriptFile(const char* fileName, GameLevel& level);
    bool loadSkillAttribute(const char* fileName, SkillAttribute& skill);
    // The sound ids the script's skills play (their first sound), each once, ascending;
    // empty when the script cannot be read.
    std::vector<int> skillSoundIds(const char* fileName);
    bool loadItemScriptFile(const char* fileName, ItemTable& table);
    bool loadAITableScriptFile(const char* fileName, AITable& table);
    bool loadAbilityScriptFile(const char* fileName, HeroLevel& level);
    bool loadChapterScriptFile(const char* fileName, ChapterTable& table);
    bool loadGgzjMissionScriptFile(const char* fileName, GgzjMission& mission);
    bool loadJwcScriptFile(const char* fileName, Jwc& jwc);
    bool loadNmrqScriptFile(const char* fileName, NmrqInfo& info);
    bool loadXtdwScriptFile(const char* fileName, XtdwInfo& info);
    bool loadWjzhScriptFile(const char* fileName, GroupTable& table);
    bool loadOpenScriptFile(const char* fileName, OpenInfo& info);
    bool loadGuideScriptFile(const char* fileName, GuideInfo& info);

    // The script scale factor: the resolution scale over the scripts' own.
    static float scriptScale();

private:
    // Fills the kept rows from the script unless they are those of the file as it is;
    // false when the script has no skill table.
    bool readSkillRows(const char* fileName);
    // Runs an item script already read, adding what it lists to the table.
    bool readItemScript(const std::string& text, const char* fileName, float scale, ItemTable& items);

    struct SkillCache;
    std::unique_ptr<SkillCache> m_SkillCache;
    struct ItemCache;
    std::unique_ptr<ItemCache> m_ItemCache;
};
