/*
 * Reads the game's Lua design scripts into the data records. Each loader makes a ScriptRun, which
 * creates a fresh Lua stack, runs the script on it and closes it when the loader returns. The
 * loader then reads globals and list rows through helper walkers that log refusals and stop at the
 * stack's read limits. It reports success through run.done, so a load whose reading hit those
 * limits fails. Coordinates go through a Transform built from the resolution scale and the
 * script's map height. The skill and item scripts are kept between calls, keyed on the file's full
 * path and stamp.
 */
#include "Data/LuaEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "Data/AITable.h"
#include "Data/ChapterTable.h"
#include "Data/GameLevel.h"
#include "Data/GgzjMission.h"
#include "Data/GroupTable.h"
#include "Data/GuideInfo.h"
#include "Data/HeroLevel.h"
#include "Data/IGameDataContext.h"
#include "Data/ItemTable.h"
#include "Data/Jwc.h"
#include "Data/LuaSysConfig.h"
#include "Data/NmrqInfo.h"
#include "Data/OpenInfo.h"
#include "Data/ResourceManage.h"
#include "Data/ScriptConfig.h"
#include "Data/SkillAttribute.h"
#include "Data/XtdwInfo.h"
#include "Helper/LuaStack.h"
#include "Helper/QuvUtils.h"
#include "Helper/SaturatingCast.h"
#include "host/FileStamp.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

using cc::CCLogRefusal;
using cc::CCPoint;
using LuaTable = LuaStack::Table;

namespace {

// One script run of one loader: a fresh stack with the script run on it, closed when
// the loader returns. Declared before any LuaTable, so the tables are gone first.
class ScriptRun {
public:
    // m_Ran stays false when the stack cannot be created or the script fails to run, and operator
    // bool reports exactly that.
    ScriptRun(LuaEngine& engine, const char* fileName) : m_Cap(fileName ? fileName : "script"), m_FileName(fileName)
    {
        m_Stack = LuaStack::create();
        if (m_Stack) {
            // This reference is the one the destructor releases.
            m_Stack->retain();
            m_Ran = engine.executeScriptFile(m_Stack, fileName);
        }
    }
    // Runs a script already read.
    ScriptRun(const std::string& text, const char* fileName) : m_Cap(fileName ? fileName : "script"), m_FileName(fileName)
    {
        m_Stack = LuaStack::create();
        if (m_Stack) {
            m_Stack->retain();
            m_Ran = m_Stack->executeString(text.c_str(), fileName);
        }
    }
    // The Lua state is closed before the reference is dropped, so it ends with this run whether or
    // not the release frees the stack.
    ~ScriptRun()
    {
        if (m_Stack) {
            m_Stack->closeLuaState();
            m_Stack->release();
        }
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    explicit operator bool() const { return m_Ran; }
    // Dereferences m_Stack, so it, done and fail may only be used once operator bool is true.
    LuaStack& stack() { return *m_Stack; }

    // The loader's result: false when reading ran past its limits, so what was read
    // is incomplete.
    bool done(bool read) const { return read && !m_Stack->readLimitReached(); }

    // Logs why the script's data was refused; returns false for the loader to return.
    // Past the read limits every read gives nothing: the stack has said why already.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (m_Stack->readLimitReached())
            return false;
        // vsnprintf cuts a reason longer than 255 characters.
        char reason[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(reason, sizeof(reason), format, args);
        va_end(args);
        CCLogRefusal(m_FileName, "%s", reason);
        return false;
    }

private:
    // Declared first: it outlives the stack, whose closing may still log.
    cc::CCRefusalCap m_Cap;
    const char* m_FileName;
    LuaStack* m_Stack = nullptr;
    bool m_Ran = false;
};

// The whole script file through the resource search paths; false, with a log line,
// when it is missing or empty.
bool readScript(const char* fileName, std::string& text)
{
    unsigned long size = 0;
    // getFileData hands back a new[] buffer, which this function frees on every path.
    unsigned char* data = cc::CCFileUtils::sharedFileUtils()->getFileData(fileName, "r", &size);
    if (!data || size == 0) {
        delete[] data;
        CCLogRefusal(fileName, "missing or empty");
        return false;
    }
    // The text is assigned by byte count, so it is not cut at an embedded zero byte.
    text.assign(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return true;
}

// Builds a key from a pattern and a number: "npc%d" with 3 gives "npc3". The 32-byte buffer
// truncates longer results.
std::string numbered(const char* pattern, int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

// Script points to design points: x' = k·x, y' = k·H − k·y (y counted down from the
// top of a map H script units high).
struct Transform {
    float k;
    float kH;

    // kH is computed once. With scale 2 and a map height of 640, kH is 1280, and the script point
    // (10, 100) becomes (20, 1280 − 200) = (20, 1080).
    Transform(float scale, int mapHeight) : k(scale), kH(scale * static_cast<float>(mapHeight)) {}

    CCPoint operator()(double x, double y) const
    {
        // The products are computed in double and only then narrowed through saturatingFloat.
        return CCPoint(saturatingFloat(k * x), saturatingFloat(kH - k * y));
    }
    CCPoint operator()(const LuaTable& t, const char* xKey, const char* yKey) const
    {
        return (*this)(t.number(xKey), t.number(yKey));
    }
};

float number(const LuaTable& t, const char* key)
{
    return saturatingFloat(t.number(key));
}

// Divides the script number before narrowing: a rate of 250 with divisor 1000 gives 0.25.
float fraction(const LuaTable& t, const char* key, double divisor)
{
    return saturatingFloat(t.number(key) / divisor);
}

// The integer is read first and then scaled in float: speed 30 at k 1.5 gives 45.
unsigned int scaledInteger(const LuaTable& t, const char* key, float k)
{
    return saturatingCast<unsigned int>(static_cast<float>(t.integer(key)) * k);
}

// Calls visit(entry, n) for the entries `pattern` 1, 2, ... while they are tables, at
// most `limit` of them (0: no limit).
template <class Visit>
void forEachNumbered(const LuaTable& table, const char* pattern, int limit, Visit visit)
{
    // The walk stops at the first gap, so with npc1, npc2 and npc4 present, npc4 is never visited.
    // With limit 5, at most npc1 to npc5 are read.
    for (int n = 1; limit == 0 || n <= limit; ++n) {
        LuaTable entry = table.table(numbered(pattern, n).c_str());
        if (!entry)
            break;
        visit(entry, n);
    }
}

// What a list row that is no table does to the load.
enum class BadRow { Fail, Skip };

// Calls visit(row, i) for the rows 1 to the list's length. A row that is no table is
// skipped or fails the walk (false), with a log line either way.
template <class Visit>
bool forEachRow(ScriptRun& run, const LuaTable& list, const char* name, BadRow bad, Visit visit)
{
    // The length is taken once before the walk. The read-limit check follows each fetch, so a row
    // that came back empty because of the limit ends the walk with false instead of being judged
    // as a bad row.
    for (int i = 1, n = list.length(); i <= n; ++i) {
        LuaTable row = list.table(i);
        if (list.readLimitReached())
            return false;
        if (row)
            visit(row, i);
        else if (bad == BadRow::Fail)
            return run.fail("%s row %d is not a table", name, i);
        else
            run.fail("%s row %d is not a table, skipped", name, i);
    }
    return true;
}

// What a missing list does to the load: nothing (no rows) or fail it, with a log line.
enum class Missing { Empty, Fail };

// forEachRow over the global list `name`.
template <class Visit>
bool forEachGlobalRow(ScriptRun& run, const char* name, Missing missing, BadRow bad, Visit visit)
{
    LuaTable list = run.stack().global(name);
    // With Missing::Empty a non-table list still goes to forEachRow, where its length gives no
    // rows.
    if (!list && missing == Missing::Fail)
        return run.fail("%s is not a table", name);
    return forEachRow(run, list, name, bad, visit);
}

// The integers 1 to the list's length (none when it is no table).
template <class Integer>
void readIntegers(const LuaTable& list, std::vector<Integer>& values)
{
    // Appends to values without clearing them, and stops as soon as the read limit is reached.
    for (int i = 1, n = list.length(); i <= n && !list.readLimitReached(); ++i)
        values.push_back(static_cast<Integer>(list.integer(i)));
}

Transform mapTransform(LuaStack& stack)
{
    // The height comes from the script's _map_height_var, so this only works after the script has
    // run.
    return Transform(LuaEngine::scriptScale(), stack.readInt("_map_height_var"));
}

// Elements 1 and 2 of `_mapid_var`: the tile map and its light mask.
bool readMapIds(ScriptRun& run, int& mapId, int& maskId)
{
    // Only the table itself is checked; the two elements are read by index without a check.
    LuaTable mapIds = run.stack().global("_mapid_var");
    if (!mapIds)
        return run.fail("_mapid_var is not a table");
    mapId = mapIds.integer(1);
    maskId = mapIds.integer(2);
    return true;
}

// The units of a wave: "npc%d" entries from 1 while they are tables, at most `limit`
// (0: no limit).
void readWaveNpcs(const LuaTable& row, int limit, int (*typeOf)(int), std::vector<RushTable::Npc>& npcs)
{
    // With typeOf null (invasion waves), slot and type are 0. Otherwise slot is the entry's
    // number, so npc3 gets slot 3.
    forEachNumbered(row, "npc%d", limit, [&](const LuaTable& entry, int n) {
        RushTable::Npc npc;
        npc.slot = typeOf ? n : 0;
        npc.id = static_cast<unsigned int>(entry.integer("id"));
        npc.level = static_cast<unsigned int>(entry.integer("level"));
        npc.type = typeOf ? typeOf(entry.integer("type")) : 0;
        npcs.push_back(npc);
    });
}

int levelEnemyType(int type)
{
    // Types 2 and 3 pass through; any other value becomes 1.
    return type == 2 || type == 3 ? type : 1;
}

int ladderEnemyType(int type)
{
    // Only 2 is kept; here 3 becomes 1, unlike for level waves.
    return type == 2 ? 2 : 1;
}

// The route of a wave, each point transformed, then its own position; elements that
// are not tables are skipped.
void readRoute(ScriptRun& run, const LuaTable& row, const Transform& transform, RushTable& wave)
{
    LuaTable route = row.table("route");
    // Elements are fetched by index up to the route's length, so a route that is not a table adds
    // no points.
    for (int i = 1, n = route.length(); i <= n && !route.readLimitReached(); ++i) {
        LuaTable point = route.table(i);
        if (point)
            wave.m_Route.push_back(transform(point, "x", "y"));
        else
            run.fail("route point %d is not a table, skipped", i);
    }
    // The wave's own position always closes the route, even when the route is empty or missing.
    wave.m_Route.push_back(wave.m_Position);
}

// The corners (x1, y1) and (x2, y2) of the rectangle under `key`, when it is a table.
void readArea(const LuaTable& parent, const char* key, const Transform& transform, CCPoint& from, CCPoint& to)
{
    LuaTable area = parent.table(key);
    // When the key is not a table, from and to keep the values they had.
    if (area) {
        from = transform(area, "x1", "y1");
        to = transform(area, "x2", "y2");
    }
}

// A level wave (with `ai`) or a ladder team (without), read in the script's order.
cc::CCRefPtr<RushTable> readWave(ScriptRun& run, const LuaTable& row, int index, const Transform& transform,
                                 bool levelWave)
{
    // The wave is held by a CCRefPtr from the moment it is created and is handed back through it.
    auto wave = cc::CCRefPtr<RushTable>::adopt(new RushTable());
    wave->m_Index = index;
    wave->m_Time = row.integer("time");
    // m_Position is set before readRoute, which appends it as the route's last point.
    wave->m_Position = transform(row, "x", "y");
    wave->m_Direction = row.integer("direction");
    readWaveNpcs(row, 5, levelWave ? levelEnemyType : ladderEnemyType, wave->m_Npcs);
    wave->m_MoveType = static_cast<uint8_t>(row.integer("move_type"));
    // Speed is truncated to an integer and then scaled by the same k as the coordinates.
    wave->m_Speed = scaledInteger(row, "speed", transform.k);
    wave->m_DropType = row.integer("drop_type");
    wave->m_SummonNpc = row.integer("summon_npc");
    wave->m_SummonTaskNpc = row.integer("summon_tasknpc");
    // Only level waves take an AI row number; ladder teams keep RushTable's default.
    if (levelWave)
        wave->m_Ai = row.integer("ai");
    readRoute(run, row, transform, *wave);
    readArea(row, "random_range", transform, wave->m_RangeFrom, wave->m_RangeTo);
    return wave;
}

// "Normal_Award_Table" or "Hard_Award_Table" of a level script.
bool readAward(ScriptRun& run, const char* name, AwardTable& award)
{
    LuaTable table = run.stack().global(name);
    if (!table)
        return run.fail("%s is not a table", name);
    award.money = table.integer("money");
    LuaTable drops = table.table("dropnormal");
    // A missing dropnormal fails the load after money has been set.
    if (!drops)
        return run.fail("%s.dropnormal is not a table", name);
    forEachNumbered(drops, "item%d", 0, [&award](const LuaTable& entry, int) {
        AwardTable::AwardData data;
        const int type = entry.integer("type");
        // Types 1 to 4 are kept; any other value becomes 0.
        data.type = type >= 1 && type <= 4 ? type : 0;
        data.id = entry.integer("id");
        // Both rates are per mille: 50 gives 0.05.
        data.rate = fraction(entry, "rate", 1000.0);
        data.rate1 = fraction(entry, "rate1", 1000.0);
        award.drops.push_back(data);
    });
    return true;
}

// Reads color and num into any row type with those two fields. A missing list or a row that is not
// a table fails the load.
template <class Row>
bool readColorRows(ScriptRun& run, const char* name, std::vector<Row>& rows)
{
    return forEachGlobalRow(run, name, Missing::Fail, BadRow::Fail, [&rows](const LuaTable& row, int) {
        Row value;
        value.color = row.integer("color");
        value.num = row.integer("num");
        rows.push_back(value);
    });
}

// The invasion wave fields shared by the normal and the strong kind.
void readInvasionWave(const LuaTable& row, float k, NormalEnemy& wave)
{
    readWaveNpcs(row, 0, nullptr, wave.m_Npcs);
    // The invasion creates these units as ordinary enemies whatever the script says.
    for (RushTable::Npc& npc : wave.m_Npcs)
        npc.type = 1;
    // Speed is read as a number and scaled before the cast, whereas scaledInteger truncates first:
    // 2.5 at k 2 gives 5 here.
    wave.m_Speed = saturatingCast<unsigned int>(row.number("speed") * k);
    wave.m_DropType = row.integer("drop_type");
    wave.mine_num = row.integer("mine_num");
    // damage_home is taken as written, without scaling.
    wave.damage_home = number(row, "damage_home");
}

// The fields of a "skill.lua" row, in reading order.
enum SkillField {
    kSkillColdtime,
    kAttackRange,
    kAttackDirection,
    kAttackType,
    kDamageRange,
    kDamageTarget,
    kDamageOthers,
    kEffectId1,
    kSoundId1,
    kAddAttack,
    kAddLife,
    kDamageTimes,
    kDamageInterval,
    kEffectId2,
    kSoundId2,
    kBulletSpeed,
    kBulletClear,
    kBombRange,
    kBombTime,
    kBombDamage,
    kIconPic,
    kReduceSpeed,
    kDamageBurn,
    kAddSpeed,
    kStateTime,
    kFireTime,
    kFireDamage,
    kFireRange,
    kDamageTolife,
    kReduceDefense,
    kSkillFieldCount
};

// Indexed by SkillField, so these keys must stay in the enum's order and number.
const char* const kSkillKeys[kSkillFieldCount] = {
    "skill_coldtime", "attack_range", "attack_direction", "attack_type", "damage_range", "damage_target",
    "damage_others",  "effect_id1",   "sound_id1",        "add_attack",  "add_life",     "damage_times",
    "damage_interval", "effect_id2",  "sound_id2",        "bullet_speed", "bullet_clear", "bomb_range",
    "bomb_time",      "bomb_damage",  "icon_pic",         "reduce_speed", "damage_burn", "add_speed",
    "state_time",     "fire_time",    "fire_damage",      "fire_range",  "damage_tolife", "reduce_defense"};

// A "skill.lua" row as the script wrote it, before the scale factor is applied.
struct SkillRow {
    bool hasName = false;
    bool hasDescription = false;
    std::string name;
    std::string description;
    double values[kSkillFieldCount] = {};
};

SkillRow readSkillRow(const LuaTable& row)
{
    SkillRow skill;
    // text() reports whether the key held text; applySkillRow uses the flag to leave the skill's
    // existing name or description in place.
    skill.hasName = row.text("skill_name", skill.name);
    skill.hasDescription = row.text("skill_des", skill.description);
    // Every field is kept as the script's double. Conversion and scaling happen in applySkillRow,
    // so the cached rows do not depend on the resolution scale.
    for (int field = 0; field < kSkillFieldCount; ++field)
        skill.values[field] = row.number(kSkillKeys[field]);
    return skill;
}

void applySkillRow(const SkillRow& row, float k, SkillAttribute& skill)
{
    const double* v = row.values;
    // integer truncates; scaledInt truncates and then scales (100.7 at k 1.5 gives 100 × 1.5 =
    // 150); scaled multiplies the double (about 151.05); percent divides by 100 (25 gives 0.25).
    auto integer = [v](int field) { return saturatingCast<int>(v[field]); };
    auto scaledInt = [&](int field) { return saturatingCast<unsigned int>(static_cast<float>(integer(field)) * k); };
    auto scaled = [&](int field) { return saturatingFloat(v[field] * k); };
    auto percent = [v](int field) { return saturatingFloat(v[field] / 100.0); };

    if (row.hasName)
        skill.m_Name = row.name;
    if (row.hasDescription)
        skill.skill_des = row.description;
    skill.skill_coldtime = integer(kSkillColdtime);
    skill.attack_range = scaledInt(kAttackRange);
    skill.attack_direction = integer(kAttackDirection);
    skill.attack_type = integer(kAttackType);
    skill.damage_range = scaledInt(kDamageRange);
    skill.damage_target = integer(kDamageTarget);
    skill.damage_others = integer(kDamageOthers);
    skill.effect_id1 = integer(kEffectId1);
    skill.sound_id1 = integer(kSoundId1);
    skill.add_attack = integer(kAddAttack);
    skill.add_life = integer(kAddLife);
    // A damage_times of 0 becomes 1; any other value, including a negative one, passes through.
    skill.damage_times = integer(kDamageTimes) == 0 ? 1 : integer(kDamageTimes);
    skill.damage_interval = saturatingFloat(v[kDamageInterval]);
    skill.effect_id2 = integer(kEffectId2);
    skill.sound_id2 = integer(kSoundId2);
    skill.bullet_speed = scaled(kBulletSpeed);
    skill.bullet_clear = scaled(kBulletClear);
    skill.bomb_range = scaled(kBombRange);
    skill.bomb_time = saturatingFloat(v[kBombTime]);
    skill.bomb_damage = saturatingFloat(v[kBombDamage]);
    // The icon id is cast straight from the double, so a fraction is truncated.
    skill.icon_pic = saturatingCast<unsigned int>(v[kIconPic]);
    skill.reduce_speed = percent(kReduceSpeed);
    skill.damage_burn = percent(kDamageBurn);
    skill.add_speed = percent(kAddSpeed);
    skill.state_time = saturatingFloat(v[kStateTime]);
    skill.fire_time = saturatingFloat(v[kFireTime]);
    skill.fire_damage = percent(kFireDamage);
    // Scaled in double and then cast, truncating: 33 at k 1.5 gives 49.
    skill.fire_range = saturatingCast<int>(v[kFireRange] * k);
    skill.damage_tolife = percent(kDamageTolife);
    skill.reduce_defense = percent(kReduceDefense);
}

// What a script was last read from: the file's path and its stamp, taken before the read.
struct KeptScript {
    // While false, holds() never matches, so the next call reads the file.
    bool valid = false;
    std::string path;
    host::FileStamp stamp;

    // Whether what was kept is of the file as it is.
    bool holds(const std::string& currentPath, const host::FileStamp& current) const
    {
        // The path is compared as well as the stamp, so finding a different file through the
        // search paths counts as a change.
        return valid && path == currentPath && stamp.unchangedAt(current);
    }
};

} // namespace

// The rows of the last "skill.lua" read, kept until the file changes.
struct LuaEngine::SkillCache : KeptScript {
    // Whether the last read found Skill_Table. A cache hit returns it as is, so a missing table
    // stays a failure until the file changes.
    bool hasTable = false;
    // Keyed by whole-number table keys, not by row position.
    std::unordered_map<int, SkillRow> rows;
};

// The item kinds and drop lists of the last item script read whole, at the scale they
// were read at, kept until the file changes: every campaign battle reads it.
struct LuaEngine::ItemCache : KeptScript {
    // The scale the kinds were read at. damage_range depends on it, so a different scale reads the
    // file again.
    float scale = 0.0f;
    ItemTable table;
};

LuaEngine::LuaEngine() : m_SkillCache(new SkillCache()), m_ItemCache(new ItemCache()) {}

LuaEngine::~LuaEngine() {}

float LuaEngine::scriptScale()
{
    // The device's resolution scale divided by the script's resolution_scale_var, where a value of
    // 0 or less counts as 1. Device 3 and script 2 give 1.5.
    const int scriptScale = IGameDataContext::current().scriptConfig().m_SysConfig.resolution_scale_var;
    return QuvUtils::getResolutionScale() / static_cast<float>(scriptScale > 0 ? scriptScale : 1);
}

bool LuaEngine::executeScriptFile(LuaStack* stack, const char* fileName)
{
    std::string text;
    // Nothing runs for a null stack or name, or for an unreadable file; otherwise the result of
    // executing the text is returned.
    return stack && fileName && readScript(fileName, text) && stack->executeString(text.c_str(), fileName);
}

bool LuaEngine::loadSysConfigScriptFile(const char* fileName, LuaSysConfig* config)
{
    // Nothing is read or run without a config to fill.
    if (!config)
        return false;
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();

    int scale = stack.readInt("resolution_scale_var");
    // Stored as 1 with a log line, so the kept value is always at least 1.
    if (scale < 1) {
        run.fail("resolution_scale_var %d is below 1; 1 is used", scale);
        scale = 1;
    }
    config->resolution_scale_var = scale;
    config->Hard_Battle_Ability = stack.readInt("Hard_Battle_Ability");
    config->friend_num_limit = stack.readInt("friend_num_limit");
    config->hero_introduce_brenmoor = stack.readString("hero_introduce_brenmoor");
    config->hero_introduce_castelle = stack.readString("hero_introduce_castelle");
    config->hero_introduce_morvessan = stack.readString("hero_introduce_morvessan");
    config->pass_goldcoin_num = stack.readInt("pass_goldcoin_num");
    config->item_exist_time = stack.readFloat("item_exist_time");
    config->item_twinkle_time = stack.readFloat("item_twinkle_time");
    config->friend_hero_pos = stack.readFloat("friend_hero_pos");

    // Power_Table is required, and a row that is not a table fails the load.
    if (!forEachGlobalRow(run, "Power_Table", Missing::Fail, BadRow::Fail, [config](const LuaTable& row, int) {
            config->Power_Table.push_back({row.integer("times"), row.integer("money")});
        }))
        return false;
    {
        LuaTable broadcast = stack.global("Broadcast_Table");
        for (int i = 1, n = broadcast.length(); i <= n && !broadcast.readLimitReached(); ++i) {
            // line starts empty for each element, so an element that is not text still adds an
            // empty line and later lines keep their positions.
            std::string line;
            broadcast.text(i, line);
            config->Broadcast_Table.push_back(line);
        }
    }
    // Both color tables are required. The second is read only when the first succeeded, because &&
    // short-circuits.
    return run.done(readColorRows(run, "Herosoul_Table", config->Herosoul_Table) &&
                    readColorRows(run, "Equippieces_Table", config->Equippieces_Table));
}

bool LuaEngine::loadLevelScriptFile(const char* fileName, GameLevel& level)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();

    level._chapter_value_var = stack.readInt("_chapter_value_var");
    level._chapter_stage_var = stack.readInt("_chapter_stage_var");
    level._time_limit_var = stack.readInt("_time_limit_var");
    level._reward_exp_var = stack.readInt("_reward_exp_var");
    level._reward_money_var = stack.readInt("_reward_money_var");
    level._music_var = stack.readInt("_music_var");
    level._chapter_name_var = stack.readString("_chapter_name_var");
    level._chapter_pic_var = stack.readInt("_chapter_pic_var");
    level._chapter_power_var = stack.readInt("_chapter_power_var");
    level._chapter_challengetimes_var = stack.readInt("_chapter_challengetimes_var");
    // Without a time limit the battle would be lost at its first frame.
    if (stack.globals().isNil("_time_limit_var"))
        return run.fail("_time_limit_var is missing");

    const Transform transform = mapTransform(stack);
    if (!readMapIds(run, level.m_MapId, level.m_MaskId)) {
        // The level is reset under its own id.
        level.reset(level.m_ID);
        return false;
    }
    if (!forEachGlobalRow(run, "Rush_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int i) {
            // The row's index i becomes the wave's m_Index.
            level.m_RushTables.push_back(readWave(run, row, i, transform, true));
        })) {
        // No wave of a failed list survives.
        level.reset(level.m_ID);
        return false;
    }
    // Without the hard award the load fails before the pass condition, so the stage
    // would pass at its first frame: callers must not start a stage that failed.
    if (!readAward(run, "Normal_Award_Table", level.m_NormalAward) ||
        !readAward(run, "Hard_Award_Table", level.m_HardAward))
        return false;
    {
        LuaTable pass = stack.global("PassCondition_Table");
        if (!pass)
            return run.fail("PassCondition_Table is not a table");
        PassConditionTable condition;
        condition.type = pass.integer("type");
        // npc_id and item_id are optional lists; a missing one reads as no ids.
        readIntegers(pass.table("npc_id"), condition.npc_id);
        readIntegers(pass.table("item_id"), condition.item_id);
        condition.num = pass.integer("num");
        condition.time = pass.integer("time");
        readArea(pass, "area", transform, condition.areaFrom, condition.areaTo);
        pass.text("task_name", condition.task_name);
        // The condition is built apart and assigned only once the whole table has been read.
        level.m_PassCondition = condition;
    }

    const bool read = forEachGlobalRow(run, "Scene_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int) {
        SceneTable object;
        object.npc_id = row.integer("npc_id");
        object.level = row.integer("level");
        // A level of 0 counts as 1.
        if (object.level == 0)
            object.level = 1;
        object.position = transform(row, "x", "y");
        object.direction = row.integer("direction");
        object.interval = number(row, "interval");
        object.effect_type = row.integer("effect_type");
        // be_attacked counts any nonzero integer as true, while is_clear goes through flag().
        object.be_attacked = row.integer("be_attacked") != 0;
        object.is_clear = row.flag("is_clear");
        object.speed = saturatingFloat(row.number("speed") * transform.k);
        object.move_type = row.integer("move_type");
        {
            LuaTable route = row.table("route");
            // Scene routes take one point, the route table's own x and y, not a list as wave
            // routes do.
            if (route)
                object.route.push_back(transform(route, "x", "y"));
        }
        // damage is a percentage: 40 gives 0.4.
        object.damage = fraction(row, "damage", 100.0);
        readArea(row, "range", transform, object.rangeFrom, object.rangeTo);
        object.new_speed = number(row, "new_speed");
        object.lasttime = number(row, "lasttime");
        level.m_SceneTables.push_back(object);
    });
    return run.done(read);
}

bool LuaEngine::readSkillRows(const char* fileName)
{
    SkillCache& cache = *m_SkillCache;
    // The full path is the cache key, together with the file's stamp taken before the read.
    const std::string path = ResourceManage::fullPathForFilename(fileName);
    const host::FileStamp stamp = host::FileStamp::of(path);
    if (cache.holds(path, stamp))
        return cache.hasTable;
    // A script that fails is remembered as failed until the file changes.
    cache.rows.clear();
    cache.hasTable = false;
    cache.path = path;
    cache.stamp = stamp;
    std::string text;
    const bool read = readScript(fileName, text);
    // A file that cannot be read leaves valid false, so the next call tries it again. Once the
    // file is read, a failure after it is remembered.
    cache.valid = read;
    if (!read)
        return false;
    ScriptRun run(text, fileName);
    if (!run)
        return false;
    LuaTable table = run.stack().global("Skill_Table");
    cache.hasTable = static_cast<bool>(table);
    table.forEachRow([&cache](double key, const LuaTable& row) {
        // Only whole-number keys are kept: key 3 becomes row 3, while 2.5 is dropped, and so is a
        // key too large for int, whose saturated value no longer equals it.
        const int id = saturatingCast<int>(key);
        if (static_cast<double>(id) == key)
            cache.rows[id] = readSkillRow(row);
    });
    // Past the read limit the rows may be partial, so all are dropped and the table counts as
    // missing. Because valid stays true, this result lasts until the file changes.
    if (!run.done(true)) {
        cache.rows.clear();
        cache.hasTable = false;
    }
    if (!cache.hasTable)
        return run.fail("Skill_Table is not a table");
    return true;
}

bool LuaEngine::loadSkillAttribute(const char* fileName, SkillAttribute& skill)
{
    if (!readSkillRows(fileName))
        return false;
    SkillCache& cache = *m_SkillCache;
    // Looked up as the script's raw integer index, as the id converts.
    const auto row = cache.rows.find(static_cast<int>(skill.m_ID));
    if (row == cache.rows.end()) {
        CCLogRefusal(fileName, "no row for skill %u", skill.m_ID);
        return false;
    }
    // The scale is applied at every load, because the cache holds the script's raw values.
    applySkillRow(row->second, scriptScale(), skill);
    return true;
}

std::vector<int> LuaEngine::skillSoundIds(const char* fileName)
{
    // The set removes duplicates and sorts, so sound_id1 values 5, 3, 5 and 0 give [3, 5]. A
    // failed read gives an empty list.
    std::set<int> ids;
    if (readSkillRows(fileName))
        for (const auto& row : m_SkillCache->rows) {
            // Only sound_id1 is collected; sound_id2 is not.
            const int id = saturatingCast<int>(row.second.values[kSoundId1]);
            if (id > 0)
                ids.insert(id);
        }
    return std::vector<int>(ids.begin(), ids.end());
}

bool LuaEngine::loadItemScriptFile(const char* fileName, ItemTable& items)
{
    ItemCache& cache = *m_ItemCache;
    const std::string path = ResourceManage::fullPathForFilename(fileName);
    const host::FileStamp stamp = host::FileStamp::of(path);
    const float k = scriptScale();
    // A hit needs the same scale as well as the same file. It appends the kept entries to whatever
    // items already holds, as a fresh read does.
    if (cache.scale == k && cache.holds(path, stamp)) {
        items.m_Items.insert(items.m_Items.end(), cache.table.m_Items.begin(), cache.table.m_Items.end());
        items.m_ItemDrops.insert(items.m_ItemDrops.end(), cache.table.m_ItemDrops.begin(),
                                 cache.table.m_ItemDrops.end());
        return true;
    }
    // Invalidated before reading, so a failed read never leaves an older table looking current.
    cache.valid = false;
    std::string text;
    if (!readScript(fileName, text))
        return false;
    // The sizes before the read mark where this read's entries start, since readItemScript appends
    // to items.
    const size_t kinds = items.m_Items.size(), drops = items.m_ItemDrops.size();
    if (!readItemScript(text, fileName, k, items))
        return false;
    // Read whole: nothing of the table was emptied.
    cache.table.m_Items.assign(items.m_Items.begin() + kinds, items.m_Items.end());
    cache.table.m_ItemDrops.assign(items.m_ItemDrops.begin() + drops, items.m_ItemDrops.end());
    cache.path = path;
    cache.stamp = stamp;
    cache.scale = k;
    cache.valid = true;
    return true;
}

bool LuaEngine::readItemScript(const std::string& text, const char* fileName, float k, ItemTable& items)
{
    ScriptRun run(text, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    // A missing list fails the load and keeps the kinds; a bad row empties them.
    {
        LuaTable table = stack.global("Item_Table");
        if (!table)
            return run.fail("Item_Table is not a table");
        if (!forEachRow(run, table, "Item_Table", BadRow::Fail, [&items, k](const LuaTable& row, int i) {
                ItemInfo item;
                row.text("item_name", item.item_name);
                item.pic_id = row.integer("pic_id");
                item.effect_id = row.integer("effect_id");
                item.add_money = row.integer("add_money");
                // These three are read as integers and divided by 100 (150 gives 1.5); add_speed
                // keeps the fraction of the number.
                item.add_life = static_cast<float>(row.integer("add_life")) / 100.0f;
                item.add_attack = static_cast<float>(row.integer("add_attack")) / 100.0f;
                item.add_defence = static_cast<float>(row.integer("add_defence")) / 100.0f;
                item.add_speed = fraction(row, "add_speed", 100.0);
                item.last_time = number(row, "last_time");
                // Scaled by k, which is why the cache is keyed on the scale.
                item.damage_range = saturatingFloat(row.number("damage_range") * k);
                item.damage_percent = fraction(row, "damage_percent", 100.0);
                item.gold_minnum = row.integer("gold_minnum");
                item.gold_maxnum = row.integer("gold_maxnum");
                item.silver_minnum = row.integer("silver_minnum");
                item.silver_maxnum = row.integer("silver_maxnum");
                // The id is the 1-based row number.
                item.id = i;
                items.m_Items.push_back(item);
            })) {
            // reset empties every kind in items, including any held before this call, and leaves
            // the drop lists.
            items.reset();
            return false;
        }
    }
    LuaTable table = stack.global("ItemDrop_Table");
    // A missing drop list fails the load but keeps the kinds just read.
    if (!table)
        return run.fail("ItemDrop_Table is not a table");
    if (!forEachRow(run, table, "ItemDrop_Table", BadRow::Fail, [&items](const LuaTable& row, int i) {
            ItemDropInfo info;
            forEachNumbered(row, "item%d", 0, [&info](const LuaTable& entry, int) {
                // Drop rates are stored as written, unlike the per-mille rates of level awards.
                info.drops.push_back({entry.integer("id"), number(entry, "rate")});
            });
            info.id = i;
            items.m_ItemDrops.push_back(info);
        })) {
        // Only the kinds are emptied; drop rows this walk already appended remain.
        items.reset();
        return false;
    }
    return run.done(true);
}

bool LuaEngine::loadAITableScriptFile(const char* fileName, AITable& ai)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    // A missing AI_Table gives zero rows without failing the load.
    LuaTable table = run.stack().global("AI_Table");
    for (int i = 1, n = table.length(); i <= n && !table.readLimitReached(); ++i) {
        // A row that is no table keeps its place (waves name rows by number) with no steps.
        std::vector<AIInfo> steps;
        LuaTable row = table.table(i);
        if (!row)
            run.fail("AI_Table row %d is not a table; its step list is empty", i);
        // On a row that is not a table this visits nothing, so the row gets an empty step list.
        forEachNumbered(row, "step%d", 0, [&steps](const LuaTable& entry, int) {
            AIInfo step;
            step.life_percent = fraction(entry, "life_percent", 100.0);
            step.add_speed = fraction(entry, "add_speed", 100.0);
            step.add_attack = fraction(entry, "add_attack", 100.0);
            step.add_defense = fraction(entry, "add_defense", 100.0);
            step.reduce_skillcd = fraction(entry, "reduce_skillcd", 100.0);
            step.last_time = number(entry, "last_time");
            // The first positive effect in the order speed, attack, defense, cooldown decides the
            // kind: add_attack 0.2 with add_defense 0.1 gives 2, and none gives 0.
            step.kind = step.add_speed > 0        ? 1
                        : step.add_attack > 0     ? 2
                        : step.add_defense > 0    ? 3
                        : step.reduce_skillcd > 0 ? 4
                                                  : 0;
            steps.push_back(step);
        });
        ai.m_AIInfos.push_back(steps);
    }
    return run.done(true);
}

bool LuaEngine::loadAbilityScriptFile(const char* fileName, HeroLevel& level)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    level._exp_white_var = stack.readInt("_exp_white_var");
    level._exp_green_var = stack.readInt("_exp_green_var");
    level._exp_blue_var = stack.readInt("_exp_blue_var");
    level._exp_purple_var = stack.readInt("_exp_purple_var");
    // Read through readInt, so this int64_t field holds only an int's range.
    level._fee_onecard_var = stack.readInt("_fee_onecard_var");
    // A percentage as an integer: 25 gives 0.25.
    level._cardexp_percent_var = static_cast<float>(stack.readInt("_cardexp_percent_var")) / 100.0f;
    // Hero_Evolve_Table is required, and a row that is not a table fails the load.
    if (!forEachGlobalRow(run, "Hero_Evolve_Table", Missing::Fail, BadRow::Fail, [&level](const LuaTable& row, int) {
            HeroEvolve evolve;
            evolve.star = row.integer("star");
            evolve.add_percent = fraction(row, "add_percent", 100.0);
            evolve.jjd_num = row.integer("jjd_num");
            evolve.card_num = row.integer("card_num");
            evolve.fee = row.integer("fee");
            level.Hero_Evolve_Table.push_back(evolve);
        }))
        return false;
    LuaTable fees = stack.global("Equip_Update_Table");
    // A missing fee table fails the load after the evolution rows were appended.
    if (!fees)
        return run.fail("Equip_Update_Table is not a table");
    level.basic_fee = fees.integer("basic_fee");
    level.ratio_weapon = fees.integer("ratio_weapon");
    level.ratio_armor = fees.integer("ratio_armor");
    level.ratio_ornament = fees.integer("ratio_ornament");
    level.sale_percent = fraction(fees, "sale_percent", 100.0);
    return run.done(true);
}

bool LuaEngine::loadChapterScriptFile(const char* fileName, ChapterTable& chapters)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaTable table = run.stack().global("Chapter_Table");
    if (!table)
        return run.fail("Chapter_Table is not a table");
    const float k = scriptScale();
    for (int i = 1, n = table.length(); i <= n && !table.readLimitReached(); ++i) {
        LuaTable row = table.table(i);
        if (!row) {
            chapters.m_Chapters.clear();  // one bad row empties the campaign
            return run.fail("Chapter_Table row %d is not a table", i);
        }
        ChapterStageInfo chapter;
        row.text("name", chapter.name);
        LuaTable pos = row.table("pos");
        // A row without pos fails the load but keeps the chapters read so far, unlike a row that
        // is not a table.
        if (!pos)
            return run.fail("Chapter_Table row %d has no pos table", i);
        // Scaled by k with no y flip and no map height, unlike the points that go through
        // Transform.
        chapter.pos = CCPoint(saturatingFloat(k * pos.number("x")), saturatingFloat(k * pos.number("y")));
        chapter.pic = row.integer("pic");
        chapter.num = row.integer("num");
        // gold and copper are read as numbers and cast with saturation to 64 bits.
        chapter.gold = saturatingCast<uint64_t>(row.number("gold"));
        chapter.copper = saturatingCast<uint64_t>(row.number("copper"));
        row.text("info", chapter.info);
        // The chapter id is its 1-based row number.
        chapter.id = i;
        chapters.m_Chapters.push_back(chapter);
    }
    return run.done(true);
}

bool LuaEngine::loadGgzjMissionScriptFile(const char* fileName, GgzjMission& mission)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    mission._buff_low_var = stack.readInt("_buff_low_var");
    mission._buff_medium_var = stack.readInt("_buff_medium_var");
    mission._buff_high_var = stack.readInt("_buff_high_var");
    mission._time_limit_var = stack.readInt("_time_limit_var");
    mission._time_buff_var = stack.readInt("_time_buff_var");
    mission._buff_value_var = stack.readInt("_buff_value_var");
    mission._award_point_var = stack.readInt("_award_point_var");
    mission._award_copper_var = stack.readInt("_award_copper_var");
    // Built before the lambda because the teams read inside it need the map height.
    const Transform transform = mapTransform(stack);
    // The lambda runs at once. Any refusal inside it, or reaching the read limit, makes read
    // false, and then the whole mission is reset so no partial table remains.
    const bool read = run.done([&] {
        if (!readMapIds(run, mission.m_MapId, mission.m_MaskId))
            return false;
        mission._music_var = stack.readInt("_music_var");
        if (!forEachGlobalRow(run, "Difficulty_Table", Missing::Fail, BadRow::Fail, [&](const LuaTable& row, int) {
                mission.Difficulty_Table.push_back(
                    {row.integer("stagefrom"), row.integer("stageto"), row.integer("ratio")});
            }))
            return false;
        {
            LuaTable table = stack.global("Award_Rank_Table");
            if (!table)
                return run.fail("Award_Rank_Table is not a table");
            readIntegers(table, mission.Award_Rank_Table);
        }
        return forEachGlobalRow(run, "Rush_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int) {
            MissionRushTable group;
            group.npc_id = row.integer("npc_id");
            // At most six teams; the team's number t becomes its wave index.
            forEachNumbered(row, "team%d", 6, [&](const LuaTable& team, int t) {
                // As a ladder team, the wave reads no ai, and its type 3 becomes 1.
                group.teams.push_back(readWave(run, team, t, transform, false));
            });
            mission.m_Groups.push_back(group);
        });
    }());
    if (!read)
        mission.reset();
    return read;
}

bool LuaEngine::loadJwcScriptFile(const char* fileName, Jwc& jwc)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    jwc._challenge_times_var = stack.readInt("_challenge_times_var");
    jwc._buy_money_var = stack.readInt("_buy_money_var");
    jwc._buy_times_var = stack.readInt("_buy_times_var");
    jwc._time_limit_var = stack.readInt("_time_limit_var");
    // Scaled by the device's resolution scale alone, not by scriptScale as the positions are.
    jwc.m_Speed = saturatingCast<int>(static_cast<float>(stack.readInt("_speed_var")) * QuvUtils::getResolutionScale());
    jwc._exp_var = stack.readInt("_exp_var");
    const bool read = run.done([&] {
        if (!readMapIds(run, jwc.m_MapId, jwc.m_MaskId))
            return false;
        jwc._music_var = stack.readInt("_music_var");
        const Transform transform = mapTransform(stack);
        // Award_Rank_Table is optional here, though the challenge ladder requires its own.
        if (!forEachGlobalRow(run, "Award_Rank_Table", Missing::Empty, BadRow::Fail, [&jwc](const LuaTable& row, int) {
                jwc.Award_Rank_Table.push_back({row.integer("rankfrom"), row.integer("rankto"), row.integer("point"),
                                                row.integer("salary"), row.integer("challengefrom"),
                                                row.integer("challengeto"), row.integer("npclevel")});
            }))
            return false;
        if (!forEachGlobalRow(run, "Npc_Table", Missing::Empty, BadRow::Fail, [&jwc](const LuaTable& row, int) {
                JwcNpc team;
                for (int e = 0; e < 5; ++e)
                    team.npc[e] = row.integer(numbered("npc%d", e + 1).c_str());
                jwc.Npc_Table.push_back(team);
            }))
            return false;
        LuaTable routes = stack.global("Npc_Route_Table");
        // A missing route table gives no rows, and both start routes keep their defaults.
        for (int i = 1, n = routes.length(); i <= n && !routes.readLimitReached(); ++i) {
            LuaTable row = routes.table(i);
            LuaTable birth = row.table("birth_pos");
            // A row that is not a table has no birth_pos either, so it also fails the load.
            if (!birth)
                return run.fail("Npc_Route_Table row %d has no birth_pos table", i);
            // The arena's start points are transformed in single precision.
            JwcNpcRoute route;
            route.birth_pos = CCPoint(transform.k * static_cast<float>(birth.integer("x")),
                                      transform.kH - transform.k * static_cast<float>(birth.integer("y")));
            route.move_type = row.integer("move_type");
            // Only the first two rows are kept; later rows are read and checked but not stored.
            if (i == 1)
                jwc.m_PlayerStart = route;
            else if (i == 2)
                jwc.m_OpponentStart = route;
        }
        return true;
    }());
    if (!read)
        jwc.reset();
    return read;
}

bool LuaEngine::loadNmrqScriptFile(const char* fileName, NmrqInfo& info)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    const Transform transform = mapTransform(stack);
    info._music_var = stack.readInt("_music_var");
    info.need_power = stack.readInt("need_power");
    info.daily_times = stack.readInt("daily_times");
    info.home_life = stack.readFloat("home_life");
    info.rush_interval = stack.readFloat("rush_interval");
    info.add_attack = stack.readFloat("add_attack");
    info.add_life = stack.readFloat("add_life");
    info.mine_price = stack.readFloat("mine_price");
    // Optional lists, but a row that is not a table fails the load.
    if (!forEachGlobalRow(run, "NormalEnimy_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int) {
            auto wave = cc::CCRefPtr<NormalEnemy>::adopt(new NormalEnemy());
            readInvasionWave(row, transform.k, *wave);
            info.m_NormalEnemies.push_back(wave);
        }))
        return false;
    if (!forEachGlobalRow(run, "SuperEnimy_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int) {
            auto wave = cc::CCRefPtr<SuperEnemy>::adopt(new SuperEnemy());
            readInvasionWave(row, transform.k, *wave);
            wave->max = saturatingCast<int>(row.number("max"));
            info.m_SuperEnemies.push_back(wave);
        }))
        return false;
    // The map ids are checked after both enemy lists, so a failure here leaves those lists filled.
    if (!readMapIds(run, info.m_MapId, info.m_MaskId))
        return false;
    // Enimy_pos is required.
    if (!forEachGlobalRow(run, "Enimy_pos", Missing::Fail, BadRow::Fail, [&](const LuaTable& point, int) {
            info.m_EnemyPositions.push_back(transform(point, "x", "y"));
        }))
        return false;
    LuaTable home = stack.global("home_pos");
    if (!home)
        return run.fail("home_pos is not a table");
    info.home_pos = transform(home, "x", "y");
    return run.done(true);
}

bool LuaEngine::loadXtdwScriptFile(const char* fileName, XtdwInfo& info)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    LuaStack& stack = run.stack();
    const Transform transform = mapTransform(stack);
    info._music_var = stack.readInt("_music_var");
    info.need_power = stack.readInt("need_power");
    info.daily_times = stack.readInt("daily_times");
    info.time_limit = stack.readFloat("time_limit");
    if (!readMapIds(run, info.m_MapId, info.m_MaskId))
        return false;
    if (!forEachGlobalRow(run, "Beast_Table", Missing::Empty, BadRow::Fail, [&](const LuaTable& row, int) {
            BeastEnemy beast;
            beast.player_level = saturatingCast<int>(row.number("player_level"));
            forEachNumbered(row, "npc%d", 0, [&](const LuaTable& entry, int) {
                BeastEnemy::NPC animal;
                // id and player_level are read as numbers and cast with saturation, whereas level
                // and num go through integer().
                animal.id = saturatingCast<unsigned int>(entry.number("id"));
                animal.level = entry.integer("level");
                animal.num = entry.integer("num");
                animal.speed = saturatingFloat(entry.number("speed") * transform.k);
                animal.interval = number(entry, "interval");
                // The spawn rate is per mille: 300 gives 0.3.
                animal.rate = fraction(entry, "rate", 1000.0);
                beast.npcs.push_back(animal);
            });
            info.Beast_Table.push_back(beast);
        }))
        return false;
    LuaTable table = stack.global("Tree_Table");
    // A missing Tree_Table gives no trees; a row that is not a table has no npc table and fails
    // the load.
    for (int i = 1, n = table.length(); i <= n && !table.readLimitReached(); ++i) {
        LuaTable row = table.table(i);
        LuaTable npc = row.table("npc");
        if (!npc)
            return run.fail("Tree_Table row %d has no npc table", i);
        TreeEnemy tree;
        tree.id = npc.integer("id");
        tree.level_ratio = npc.integer("level_ratio");
        tree.interval = number(npc, "interval");
        // Positions stop at the first missing pos entry.
        forEachNumbered(npc, "pos%d", 0, [&](const LuaTable& point, int) {
            tree.positions.push_back(transform(point, "x", "y"));
        });
        info.Tree_Table.push_back(tree);
    }
    return run.done(true);
}

bool LuaEngine::loadWjzhScriptFile(const char* fileName, GroupTable& groups)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    // Rows that are not tables are skipped with a log line instead of failing the load.
    const bool read = forEachGlobalRow(run, "Group_Table", Missing::Empty, BadRow::Skip, [&](const LuaTable& row, int) {
        GroupInfo group;
        row.text("name", group.name);
        // Member ids are read as integers into 64-bit values; a missing list gives no members.
        readIntegers(row.table("npc"), group.npc);
        group.defense = fraction(row, "defense", 100.0);
        group.life = fraction(row, "life", 100.0);
        group.attack = fraction(row, "attack", 100.0);
        groups.m_Groups.push_back(group);
    });
    return run.done(read);
}

bool LuaEngine::loadOpenScriptFile(const char* fileName, OpenInfo& info)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    const auto addRow = [&info](const LuaTable& row, int) {
        info.m_Functions.push_back({row.integer("level"), row.integer("functions")});
    };
    // Rows that are not tables are skipped with a log line; a missing list gives no functions.
    return run.done(forEachGlobalRow(run, "Function_Open_Table", Missing::Empty, BadRow::Skip, addRow));
}

bool LuaEngine::loadGuideScriptFile(const char* fileName, GuideInfo& info)
{
    ScriptRun run(*this, fileName);
    if (!run)
        return false;
    for (int list = 0; list < GuideInfo::kListCount; ++list) {
        // A missing list reads as empty without failing the load.
        LuaTable table = run.stack().global(GuideInfo::kTableNames[list]);
        // A row that is no table keeps its place (steps count from the list's start).
        for (int i = 1, n = table.length(); i <= n && !table.readLimitReached(); ++i) {
            LuaTable row = table.table(i);
            PassItem item;
            const int type = row.integer("type");
            // The script's types are shifted by one: 1 becomes a tip (2), 2 a spotlight (3), and
            // anything else shows nothing (1).
            item.type = type == 1 ? 2 : type == 2 ? 3 : 1;
            row.text("text", item.text);
            item.location = row.integer("location");
            info.m_Lists[list].push_back(item);
        }
    }
    return run.done(true);
}
