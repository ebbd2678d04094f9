#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "Battle/NanmanNpcsInfo.h"
#include "Data/ItemLoots.h"
#include "Network/IHeldRecords.h"

class ReplyCheck;

// The replies the flow controller applies to the account, each read whole into a plain
// record before any of it is applied. A read gives false, with one line, for a reply that
// cannot be read: a body that did not parse, a total missing or of the wrong kind, a list
// of the wrong kind or longer than its cap, a number the player data would refuse (a
// negative count or level, a level or model id past its width), a new hero or item
// whose uid is missing, 0, named twice or held already. Values only shown are read
// leniently.
namespace flowreplies {

// What one entry of a reply gives the account: a new hero or item (its uid and model must
// be there), or a count of souls or pieces.
struct Given {
    uint64_t uid = 0, amount = 0;
    uint32_t model = 0;
    uint32_t level = 0, rating = 0, exp = 0;
    int attack = 0, defense = 0, life = 0;
};
// What an entry must carry besides its uid and model, where its reply's form says so: the
// level, quality level and experience; the attack, defence and life.
enum GivenParts : unsigned { kGivenGrowth = 1, kGivenValues = 2 };
// A new hero or item of a reply, into a record the caller checks with the reply.
void readGiven(ReplyCheck& check, const Json::Value& entry, RecordKind kind, Given& given, unsigned required = 0);

// The account a sign-in or sign-up reply names.
struct Identity {
    uint64_t uid = 0;
    std::string nickname;
};
bool readIdentity(const Json::Value& reply, Identity& out);

// A campaign record of either difficulty (0 normal, 1 hard).
struct StageRecord {
    int chapter = 0, section = 0, difficulty = 0, times = 0;
    std::string status;
};
bool readStageRecords(const Json::Value& reply, std::vector<StageRecord>& out);

struct ResetStageReply {
    uint64_t ingots = 0;
    int chapter = 0, section = 0, times = 0;
    std::string degree, status;
};
bool readResetStage(const Json::Value& reply, ResetStageReply& out);

// The combat power, then the fight order with each hero's equipment.
struct FightTeamReply {
    struct Hero {
        uint64_t uid = 0;
        std::vector<uint64_t> items;
    };
    uint64_t force = 0;
    std::vector<Hero> heroes;
};
bool readFightTeam(const Json::Value& reply, FightTeamReply& out);

struct SaleReply {
    uint64_t coppers = 0, price = 0;
    std::string money;
};
bool readSale(const Json::Value& reply, SaleReply& out);

struct RecruitReply {
    uint32_t soulModel = 0;
    int souls = 0;
    Given hero;
};
bool readRecruit(const Json::Value& reply, RecruitReply& out);

struct SummonReply {
    uint64_t ingots = 0, friendship = 0;
    std::vector<Given> heroes;
};
bool readSummon(const Json::Value& reply, SummonReply& out);

// A battle's open reply: its id, and the ladder's points after the start, its loots
// (objects of the campaign, arrays of the hunt) or invasion waves.
struct OpenReply {
    enum Loots { kLadderPoints, kLootObjects, kLootArrays, kWaves };
    uint64_t uid = 0;
    int score = 0;  // the ladder's points
    std::vector<ItemLoot> loots;
    std::vector<std::vector<NanmanNpcInfo>> waves;
};
bool readOpenReply(const Json::Value& reply, const char* what, OpenReply::Loots loots, OpenReply& out,
                   bool needsUid = true);

// A won campaign battle: the account's totals and what the battle gave.
struct CampaignResult {
    uint32_t stamina = 0;
    uint64_t ingots = 0, copper = 0, pills = 0, friendship = 0, force = 0;
    int level = 0, prestige = 0;
    std::vector<std::pair<unsigned int, uint64_t>> heroes, items;  // model, uid
    std::vector<unsigned int> souls, pieces;                       // models
    int pillsGained = 0, friendshipGained = 0, upgradeIngots = 0;
    int64_t fightCopper = 0, stageCopper = 0, prestigeGained = 0;
    bool levelledUp = false;
    std::string grade;
};
bool readCampaignResult(const Json::Value& reply, CampaignResult& out);

struct LadderResult {
    uint64_t ingots = 0, copper = 0, talvek = 0;
    int tokens = 0, stage = 0, score = 0, group = 0;
    int64_t rank = 0;
    int copperGained = 0, ingotsGained = 0, scoreGained = 0, talvekGained = 0;
};
bool readLadderResult(const Json::Value& reply, LadderResult& out);

struct ArenaResult {
    uint64_t ingots = 0;
    int level = 0, prestige = 0, rank = 0, prestigeGained = 0, upgradeIngots = 0;
    bool levelledUp = false;
};
bool readArenaResult(const Json::Value& reply, ArenaResult& out);

struct InvasionResult {
    uint64_t copper = 0;
    uint32_t stamina = 0;
    int mines = 0;
};
bool readInvasionResult(const Json::Value& reply, InvasionResult& out);

struct HuntResult {
    uint32_t stamina = 0;
    std::vector<std::pair<unsigned int, uint64_t>> heroes;  // model, uid
};
bool readHuntResult(const Json::Value& reply, HuntResult& out);

} // namespace flowreplies
