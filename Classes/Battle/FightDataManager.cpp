/*
 * Records a battle for the server: units as they appear, their health changes and turns, item
 * pick-ups and skill uses. It then packs the record as styled JSON, compressed with zlib and
 * encoded as base64. The single recorder registers itself with QuvAPIHelper as its fight-data
 * source on first use. Units are kept per team and found by team id and index in team, so
 * addCharacterInfo must run for a unit before its turns or health changes, which are dropped
 * otherwise. init clears everything for a new battle, and obstacle teams are never recorded.
 */
#include "Battle/FightDataManager.h"

#include <zlib.h>

#include <cmath>

#include "Battle/Character.h"
#include "Battle/GameStateModel.h"
#include "Battle/Team.h"
#include "Helper/QuvRandom.h"
#include "Network/QuvAPIHelper.h"
#include "support/ccLog.h"

namespace {

float now()
{
    // Times are the scene's elapsed time, or 0 when there is no scene info.
    GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo();
    return info ? info->m_ElapsedTime : 0.0f;
}

// Truncated to two or five decimals: the product in single precision, then divided in
// double, as the server expects.
double truncated(float value, float scale)
{
    // Example: 1.23456f with scale 100 gives about 123.456, the cast truncates toward zero to 123,
    // and the result is 1.23; -1.239 gives -1.23.
    const float scaled = value * scale;
    // An infinite or NaN product is reported as 0, because converting it to an integer is
    // undefined.
    if (!std::isfinite(scaled))
        return 0.0;
    return static_cast<double>(static_cast<long long>(scaled)) / static_cast<double>(scale);
}

double t2(float value) { return truncated(value, 100.0f); }
double t5(float value) { return truncated(value, 100000.0f); }

// A list as a JSON array, or null when it is empty.
template <class T, class F>
Json::Value arrayOrNull(const std::vector<T>& list, F toJson)
{
    // In every list of the record, an empty list becomes JSON null rather than [].
    if (list.empty())
        return Json::Value();
    Json::Value out(Json::arrayValue);
    for (const T& entry : list)
        out.append(toJson(entry));
    return out;
}

} // namespace

FightDataManager* FightDataManager::sharedDataManager()
{
    static FightDataManager* recorder = nullptr;  // for the program's life
    if (!recorder) {
        recorder = new FightDataManager();
        QuvAPIHelper::setFightDataSource(recorder);
    }
    return recorder;
}

// Starts in campaign mode with an empty record.
FightDataManager::FightDataManager() { init(kGameModeCampaign); }

FightDataManager::~FightDataManager() {}

void FightDataManager::init(GameMode mode)
{
    m_GameMode = mode;
    m_IsPassed = false;
    m_IsSkipped = false;
    m_ReinforceUid = 0;
    m_Player = TeamInfo();
    m_NpcTeams.clear();
    m_Items.clear();
    m_Skills.clear();
}

void FightDataManager::complete(bool passed, bool skipped)
{
    m_IsPassed = passed;
    m_IsSkipped = skipped;
}

void FightDataManager::addReinforcementInfo(uint64_t uid) { m_ReinforceUid = uid; }

FightDataManager::changeInfo FightDataManager::change(int type, Character* unit, unsigned int hitType)
{
    // A snapshot of the unit at the current time. Type 1 marks the unit's birth, 2 a health change
    // and 3 a turn, as the callers and teamInfoToJson use them.
    changeInfo entry;
    entry.type = type;
    entry.ocurTime = now();
    entry.posx = unit->getPosition().x;
    entry.posy = unit->getPosition().y;
    entry.direction = unit->getDirect();
    CharacterAttribute* attribute = unit->getCharacterAttribute();
    // A unit without an attribute records 0 health.
    entry.health = attribute ? attribute->m_CurrentHealth : 0;
    entry.hitType = hitType;
    return entry;
}

FightDataManager::TeamInfo* FightDataManager::recordOfTeamID(unsigned int teamID)
{
    if (teamID == Team::kPlayerTeamID)
        return &m_Player;
    // Obstacle units have no record, so their health changes are dropped.
    if (teamID == kObstacleTeamID)
        return nullptr;
    for (TeamInfo& team : m_NpcTeams)
        if (team.teamID == teamID)
            return &team;
    return nullptr;
}

FightDataManager::TeamInfo* FightDataManager::recordOfTeam(Team* team, bool create)
{
    if (team->isPlayer())
        return &m_Player;
    for (TeamInfo& record : m_NpcTeams)
        if (record.teamID == team->getTeamID())
            return &record;
    // A newly created record gets its teamID from addCharacterInfo when that call stores the first
    // unit.
    if (!create)
        return nullptr;
    m_NpcTeams.emplace_back();
    return &m_NpcTeams.back();
}

FightDataManager::CharacterInfo* FightDataManager::unitRecord(TeamInfo* team, unsigned int index)
{
    if (!team)
        return nullptr;
    for (CharacterInfo& unit : team->charVec)
        if (unit.index == index)
            return &unit;
    return nullptr;
}

void FightDataManager::addCharacterInfo(Team* team, Character* unit)
{
    if (!team || !unit || team->getTeamID() == kObstacleTeamID)
        return;
    CharacterInfo info;
    info.index = unit->getIndexInTeam();
    info.born = now();
    if (CharacterAttribute* attribute = unit->getCharacterAttribute()) {
        info.healthLimit = attribute->getCurrentHealthLimit();
        info.model = attribute->m_ID;
        info.level = attribute->m_Level;
    }
    info.changeVec.push_back(change(1, unit, 0));
    TeamInfo* record = recordOfTeam(team, true);
    // The first unit gives the record its team id; this holds for the player record too.
    if (record->charVec.empty())
        record->teamID = unit->getTeamID();
    record->charVec.push_back(info);
}

bool FightDataManager::keepsTurn(size_t changes, long roll)
{
    // Thins out turn records as a unit's change list grows, counting births and health entries
    // too. Up to 5 entries, every turn is kept. After that, a roll of 0..99 keeps 51 in 100 up to
    // 20 entries, 21 in 100 up to 50, 11 in 100 up to 100, and 2 in 100 beyond. With 30 entries a
    // roll of 20 keeps the turn and a roll of 21 drops it.
    if (changes <= 5)
        return true;
    if (changes <= 20)
        return roll <= 50;
    if (changes <= 50)
        return roll <= 20;
    if (changes <= 100)
        return roll <= 10;
    return roll <= 1;
}

void FightDataManager::addTurnDirectionInfo(Team* team)
{
    // Turns made after the level is completed are not recorded.
    if (!team || team->getTeamID() == kObstacleTeamID || GameStateModel::sharedModel()->isLevelCompleted())
        return;
    // The turn is recorded on the team's first member, taken as the leader.
    Character* leader = team->getMembers() && team->getMembers()->count() > 0
                            ? static_cast<Character*>(team->getMembers()->objectAtIndex(0))
                            : nullptr;
    if (!leader)
        return;
    // The team record is not created here, so a team never added through addCharacterInfo records
    // no turns.
    CharacterInfo* unit = unitRecord(recordOfTeam(team, false), leader->getIndexInTeam());
    if (!unit)
        return;
    long roll = QuvRandom::random() % 100;
    // A negative remainder is moved into 0..99 before the thinning check.
    if (roll < 0)
        roll += 100;
    if (keepsTurn(unit->changeVec.size(), roll))
        unit->changeVec.push_back(change(3, leader, 0));
}

void FightDataManager::addHealthInfo(Character* unit, unsigned int hitType)
{
    if (!unit)
        return;
    if (CharacterInfo* record = unitRecord(recordOfTeamID(unit->getTeamID()), unit->getIndexInTeam()))
        record->changeVec.push_back(change(2, unit, hitType));
}

void FightDataManager::addItemInfo(unsigned int teamID, unsigned int index, int id)
{
    if (teamID == kObstacleTeamID)
        return;
    m_Items.push_back({teamID, index, now(), static_cast<unsigned int>(id)});
}

void FightDataManager::addSkillCD(Character* unit, unsigned int cd)
{
    if (!unit || unit->getTeamID() == kObstacleTeamID)
        return;
    // Packs team id and index into one key: team 3 with index 5 gives 196613. toJsonObject splits
    // it back, which works while the index stays below 65536.
    const uint32_t key = unit->getTeamID() * 65536u + unit->getIndexInTeam();
    auto found = m_Skills.find(key);
    // Appends only under a key already in the map. The entry's id is 0 and the cd is stored as a
    // float.
    if (found != m_Skills.end())
        found->second.push_back({now(), 0, static_cast<float>(cd)});
}

void FightDataManager::teamInfoToJson(Json::Value* out, const TeamInfo* team, bool isPlayer)
{
    Json::Value& object = *out;
    object["teamID"] = Json::UInt(team->teamID);
    object["charVec"] = arrayOrNull(team->charVec, [isPlayer](const CharacterInfo& unit) {
        Json::Value entry;
        entry["index"] = Json::UInt(unit.index);
        entry["born"] = t2(unit.born);
        entry["healthLimit"] = Json::UInt(unit.healthLimit);
        // Model and level are written for player units only.
        if (isPlayer) {
            entry["model"] = Json::UInt(unit.model);
            entry["level"] = Json::UInt(unit.level);
        }
        entry["changeVec"] = arrayOrNull(unit.changeVec, [](const changeInfo& c) {
            Json::Value changed;
            changed["type"] = c.type;
            // Change times keep five decimals; birth, item and skill times keep two.
            changed["ocurTime"] = t5(c.ocurTime);
            // Births and turns carry the position, and health changes carry the health and hit
            // type. Any other type carries only its type and time.
            if (c.type == 1 || c.type == 3) {
                changed["posx"] = t2(c.posx);
                changed["posy"] = t2(c.posy);
            } else if (c.type == 2) {
                changed["health"] = static_cast<int>(c.health);
                changed["hitType"] = Json::UInt(c.hitType);
            }
            return changed;
        });
        return entry;
    });
}

Json::Value FightDataManager::toJsonObject() const
{
    Json::Value root(Json::objectValue);
    root["gameMode"] = static_cast<int>(m_GameMode);
    root["isPassed"] = m_IsPassed;
    root["isSkipped"] = m_IsSkipped;
    Json::Value player(Json::objectValue);
    teamInfoToJson(&player, &m_Player, true);
    root["player"] = player;
    root["reinforce_uid"] = Json::UInt64(m_ReinforceUid);
    root["npcList"] = arrayOrNull(m_NpcTeams, [](const TeamInfo& team) {
        Json::Value object(Json::objectValue);
        teamInfoToJson(&object, &team, false);
        return object;
    });
    root["itemList"] = arrayOrNull(m_Items, [](const ItemInfo& item) {
        Json::Value object;
        object["teamID"] = Json::UInt(item.teamID);
        object["index"] = Json::UInt(item.index);
        object["ocurTime"] = t2(item.ocurTime);
        object["id"] = Json::UInt(item.id);
        return object;
    });
    if (m_Skills.empty()) {
        root["skillList"] = Json::Value();
    } else {
        Json::Value skills(Json::arrayValue);
        for (const auto& entry : m_Skills) {
            Json::Value object;
            // The team id comes from the upper 16 bits and the index from the rest: 196613 gives
            // team 3 and index 5.
            const uint32_t teamID = entry.first >> 16;
            object["teamID"] = Json::UInt(teamID);
            object["index"] = Json::UInt(entry.first - teamID * 65536u);
            object["value"] = arrayOrNull(entry.second, [](const SkillInfo& skill) {
                Json::Value cut;
                cut["ocurTime"] = t2(skill.ocurTime);
                cut["id"] = Json::UInt(static_cast<unsigned int>(skill.id));
                cut["cd"] = static_cast<double>(skill.cd);
                return cut;
            });
            skills.append(object);
        }
        root["skillList"] = skills;
    }
    return root;
}

Json::Value FightDataManager::toJson()
{
    const std::string text = toJsonObject().toStyledString();
    // The compressed text must fit a fixed buffer of kMaxCompressedSize bytes. compress2 at level
    // 6 shrinks packedSize to the number of bytes it wrote, and it fails when they do not fit.
    std::vector<unsigned char> packed(kMaxCompressedSize, 0);
    uLongf packedSize = static_cast<uLongf>(packed.size());
    const int status = compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                                 static_cast<uLong>(text.size()), 6);
    if (status != Z_OK) {
        // The request then goes without its record; say why rather than drop it unseen.
        cc::CCLog("FightDataManager: the battle record (%zu bytes of text) does not compress into %zu bytes; "
              "it is not sent",
              text.size(), kMaxCompressedSize);
        // On failure a null value stands in place of the record.
        return Json::Value();
    }
    // Only the packedSize bytes that were written are encoded, not the whole buffer.
    return Json::Value(base64Encode(packed.data(), packedSize));
}

std::string FightDataManager::base64Encode(const unsigned char* bytes, size_t length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes gives four characters, so 4 bytes reserve 8.
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        // Three bytes form a 24-bit chunk, read as four 6-bit indices into the standard base64
        // alphabet; any missing byte counts as zero.
        const uint32_t chunk = (uint32_t(bytes[i]) << 16) | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        // A short last group is padded with '=': the single byte 0x4D gives chunk 0x4D0000,
        // indices 19 and 16, and so "TQ==".
        out += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}
