// The stand-in server's daily modes: the challenge ladder (today's state, a level's start
// with its bonuses paid in ladder points, its finish, the day's ranking), the invasion
// (today's runs, a run's start with its first waves, further waves, its finish paid in
// treasure) and the hunt (today's runs, a run's start with the heroes its animals carry,
// its finish). Kept in tables of their own in the accounts' database.
#include <algorithm>
#include <set>
#include <sstream>

#include "GameServer.h"
#include "SampleCampaign.h"
#include "ServerCall.h"
#include "SampleModes.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Four tables: one row per account and day for the ladder (levels passed, tries lost), one lasting
// point balance per account that carries across days, one run count per account, mode and day, and
// one row per opened battle holding whether it is closed, how many waves it has been sent and the
// hunt's prizes. CREATE IF NOT EXISTS lets the schema run on every start without touching existing
// rows.
const char* const kModeSchema = R"(
CREATE TABLE IF NOT EXISTS ladder_days (
    account INTEGER NOT NULL, day INTEGER NOT NULL, stage INTEGER NOT NULL, lost INTEGER NOT NULL,
    PRIMARY KEY (account, day));
CREATE TABLE IF NOT EXISTS ladder_points (
    account INTEGER PRIMARY KEY, score INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mode_runs (
    account INTEGER NOT NULL, mode TEXT NOT NULL, day INTEGER NOT NULL, runs INTEGER NOT NULL,
    PRIMARY KEY (account, mode, day));
CREATE TABLE IF NOT EXISTS mode_battles (
    id INTEGER PRIMARY KEY, account INTEGER NOT NULL, mode TEXT NOT NULL, closed INTEGER NOT NULL,
    waves INTEGER NOT NULL, prizes TEXT NOT NULL);
)";

// These names fill the mode column of mode_runs and mode_battles, and each battle lookup compares
// against them, so a battle opened in one mode cannot be advanced or finished through another
// mode's path.
const char* const kLadder = "ladder";
const char* const kInvasion = "invasion";
const char* const kHunt = "hunt";

// Sub-error codes of the modes' own refusals.
enum ModeError {
    // Sent by refuse() beside the HTTP status, so the client can tell the modes' refusals apart
    // from the general ones.
    kNoTries = 4070,
    kNotEnoughPoints = 4071,
    kNoRunsLeft = 4072,
};

// Price in ladder points of one bonus percent. Any percent other than the four listed gives -1,
// which openLadderLevel takes as a bad request. For example, attack 20 and defence 50 cost
// lowPrice + mediumPrice.
int ladderPrice(int64_t percent)
{
    const sample::LadderSettings& ladder = sample::ladder();
    switch (percent) {
    case 0: return 0;
    case 20: return ladder.lowPrice;
    case 50: return ladder.mediumPrice;
    case 100: return ladder.highPrice;
    default: return -1;
    }
}

// stage counts the levels passed that day and lost counts the failed tries; both stay zero for a
// day that has no row yet.
struct LadderDay {
    int stage = 0;
    int lost = 0;
};

// One row of mode_battles. waves counts the invasion waves sent so far, and is zero for the ladder
// and the hunt.
struct ModeBattle {
    uint64_t id = 0;
    uint64_t account = 0;
    std::string mode;
    bool closed = false;
    int waves = 0;
    std::string prizes;  // the hunt's: "animal:model" pairs, space separated
};

} // namespace

// ---- The modes' store ----

bool GameServer::openModeTables(std::string& error) { return m_store.execute(kModeSchema, error); }

namespace {

// A missing row gives {0, 0}, so a new day starts fresh without anything written for it.
LadderDay ladderDay(sqlite3* db, uint64_t account, int64_t day)
{
    StoreStatement query(db, "SELECT stage, lost FROM ladder_days WHERE account = ? AND day = ?");
    query.bind(1, account).bind(2, day);
    LadderDay out;
    if (query.step()) {
        out.stage = static_cast<int>(query.integer(0));
        out.lost = static_cast<int>(query.integer(1));
    }
    return out;
}

// INSERT OR REPLACE keys on (account, day), so this both creates and overwrites the day's row.
void putLadderDay(sqlite3* db, uint64_t account, int64_t day, const LadderDay& record)
{
    StoreStatement put(db, "INSERT OR REPLACE INTO ladder_days (account, day, stage, lost) VALUES (?, ?, ?, ?)");
    put.bind(1, account).bind(2, day).bind(3, record.stage).bind(4, record.lost).run();
}

// An account with no row has 0 points.
int64_t ladderPoints(sqlite3* db, uint64_t account)
{
    StoreStatement query(db, "SELECT score FROM ladder_points WHERE account = ?");
    query.bind(1, account);
    return query.step() ? query.integer(0) : 0;
}

void putLadderPoints(sqlite3* db, uint64_t account, int64_t score)
{
    StoreStatement put(db, "INSERT OR REPLACE INTO ladder_points (account, score) VALUES (?, ?)");
    put.bind(1, account).bind(2, score).run();
}

// The day's ranked players, best first: most levels passed, then the earlier account.
std::vector<std::pair<uint64_t, int>> ladderRanking(sqlite3* db, int64_t day, int limit)
{
    // stage > 0 leaves out players who only opened levels or only lost. The ties break by account
    // id, the same order that ladderRank counts in.
    StoreStatement query(db, "SELECT account, stage FROM ladder_days WHERE day = ? AND stage > 0 "
                                      "ORDER BY stage DESC, account ASC LIMIT ?");
    query.bind(1, day).bind(2, limit);
    std::vector<std::pair<uint64_t, int>> out;
    while (query.step())
        out.emplace_back(static_cast<uint64_t>(query.integer(0)), static_cast<int>(query.integer(1)));
    return out;
}

// The player's place on the day's ranking, 0 when not on it.
int64_t ladderRank(sqlite3* db, uint64_t account, int64_t day)
{
    // A player with no level passed that day is unranked (0), just as ladderRanking leaves them
    // out.
    const LadderDay mine = ladderDay(db, account, day);
    if (mine.stage <= 0)
        return 0;
    // Counts the players ahead: a higher stage, or the same stage with a smaller account id, plus
    // one. With account 9 at stage 5 and accounts 2 and 7 at stage 3, account 7 has two ahead and
    // is 3rd.
    StoreStatement query(db, "SELECT COUNT(*) FROM ladder_days WHERE day = ? AND "
                                      "(stage > ? OR (stage = ? AND account < ?))");
    query.bind(1, day).bind(2, mine.stage).bind(3, mine.stage).bind(4, account);
    return query.step() ? query.integer(0) + 1 : 0;
}

// 0 when the account has not opened this mode today.
int modeRuns(sqlite3* db, uint64_t account, const char* mode, int64_t day)
{
    StoreStatement query(db, "SELECT runs FROM mode_runs WHERE account = ? AND mode = ? AND day = ?");
    query.bind(1, account).bind(2, std::string(mode)).bind(3, day);
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

void putModeRuns(sqlite3* db, uint64_t account, const char* mode, int64_t day, int runs)
{
    StoreStatement put(db, "INSERT OR REPLACE INTO mode_runs (account, mode, day, runs) VALUES (?, ?, ?, ?)");
    put.bind(1, account).bind(2, std::string(mode)).bind(3, day).bind(4, runs).run();
}

// Every battle starts open. id is INTEGER PRIMARY KEY, so it is SQLite's rowid, and
// sqlite3_last_insert_rowid on this connection returns the new battle's id.
uint64_t openModeBattle(sqlite3* db, uint64_t account, const char* mode, int waves, const std::string& prizes)
{
    StoreStatement put(db, "INSERT INTO mode_battles (account, mode, closed, waves, prizes) VALUES (?, ?, 0, ?, ?)");
    put.bind(1, account).bind(2, std::string(mode)).bind(3, waves).bind(4, prizes).run();
    return static_cast<uint64_t>(sqlite3_last_insert_rowid(db));
}

// The battle of the mode and account named by the path; empty when it is not theirs.
std::optional<ModeBattle> modeBattle(sqlite3* db, const std::string& segment, uint64_t account, const char* mode)
{
    // A segment that does not parse is treated like a missing battle. So is a battle of another
    // account or another mode, which keeps other players' battles indistinguishable from absent
    // ones.
    uint64_t id = 0;
    if (!parseId(segment, id))
        return std::nullopt;
    StoreStatement query(db, "SELECT account, mode, closed, waves, prizes FROM mode_battles WHERE id = ?");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    ModeBattle battle{id, static_cast<uint64_t>(query.integer(0)), query.text(1), query.integer(2) != 0,
                      static_cast<int>(query.integer(3)), query.text(4)};
    if (battle.account != account || battle.mode != mode)
        return std::nullopt;
    return battle;
}

// Only closed and waves ever change after a battle opens; the account, mode and prizes are fixed
// at insert.
void updateModeBattle(sqlite3* db, const ModeBattle& battle)
{
    StoreStatement put(db, "UPDATE mode_battles SET closed = ?, waves = ? WHERE id = ?");
    put.bind(1, battle.closed).bind(2, battle.waves).bind(3, battle.id).run();
}

// The open battle of the mode and account the path names; the refusal when there is none.
std::optional<ServerReply> openBattleOf(sqlite3* db, const std::string& segment, uint64_t account, const char* mode,
                                        ModeBattle& out)
{
    // nullopt means success with out filled in; otherwise the caller returns the refusal as it is:
    // unknownBattle for an absent or foreign battle, battleClosed for one already finished.
    std::optional<ModeBattle> battle = modeBattle(db, segment, account, mode);
    if (!battle)
        return unknownBattle();
    if (battle->closed)
        return battleClosed();
    out = *battle;
    return std::nullopt;
}

// The same battle, closed for its finish.
std::optional<ServerReply> closeBattleOf(sqlite3* db, const std::string& segment, uint64_t account, const char* mode,
                                         ModeBattle& out)
{
    // The battle is closed and stored before any reward is paid, so a second finish of the same
    // battle gets battleClosed and pays nothing. It stays closed even if a later step of the
    // caller refuses.
    std::optional<ServerReply> refused = openBattleOf(db, segment, account, mode, out);
    if (refused)
        return refused;
    out.closed = true;
    updateModeBattle(db, out);
    return std::nullopt;
}

Json::Value ladderJson(sqlite3* db, uint64_t account, int64_t day)
{
    const LadderDay record = ladderDay(db, account, day);
    Json::Value ladder(Json::objectValue);
    // Tries left, clamped at 0: with dailyTries 3 and lost 1 this gives 2. Only losses use tries.
    ladder["tokens"] = std::max(0, sample::ladder().dailyTries - record.lost);
    ladder["stage"] = record.stage;
    ladder["score"] = int64Json(ladderPoints(db, account));
    const int64_t rank = ladderRank(db, account, day);
    // JSON null when the player is not ranked today.
    ladder["rank"] = rank > 0 ? int64Json(rank) : Json::Value();
    ladder["group"] = 0;
    return ladder;
}

// Today's runs of a mode as its start page reads them.
Json::Value runsJson(sqlite3* db, uint64_t account, const char* mode, int64_t day, int stamina, int allowed)
{
    Json::Value body(Json::objectValue);
    body["powers"] = stamina;
    // Runs are counted when they open, so finish is the number opened today, whether or not they
    // were finished.
    body["times"]["finish"] = modeRuns(db, account, mode, day);
    body["times"]["total"] = allowed;
    return body;
}

// Waves of an invasion: squads of the normal rows in every lane, a hard squad in the middle
// lane every third wave.
Json::Value invasionWaves(int first, int count)
{
    const sample::InvasionSettings& invasion = sample::invasion();
    Json::Value waves(Json::arrayValue);
    // Waves are numbered from first, so a later batch continues the pattern instead of restarting
    // it. The hard squad comes on waves 2, 5, 8 and so on, in lane lanes / 2 (lane 1 of 3, lane 2
    // of 4). The other lanes cycle through rows 1..normalRows: with 3 rows, wave 0 lane 1 gives
    // row 2.
    for (int wave = first; wave < first + count; ++wave) {
        Json::Value lanes(Json::arrayValue);
        for (int lane = 0; lane < invasion.lanes; ++lane) {
            Json::Value entry(Json::arrayValue);
            const bool hard = wave % 3 == 2 && lane == invasion.lanes / 2;
            entry.append(hard ? "hard" : "normal");
            entry.append(hard ? 1 : 1 + (wave + lane) % invasion.normalRows);
            entry.append(Json::Value(Json::arrayValue));
            lanes.append(entry);
        }
        waves.append(lanes);
    }
    return waves;
}

} // namespace

// ---- The ladder ----

ServerReply GameServer::ladderState(Call& call)
{
    return json(200, ladderJson(m_store.database(), call.account, today()));
}

ServerReply GameServer::openLadderLevel(Call& call)
{
    // Each bonus must first fall in 0..100 and then be one of the four priced percents; a failure
    // in the first check keeps its own reason.
    FieldReader fields(call.body);
    int64_t attack = 0, defence = 0;
    fields.integer("attack", attack, 0, 100);
    fields.integer("defense", defence, 0, 100);
    if (fields.ok() && (ladderPrice(attack) < 0 || ladderPrice(defence) < 0))
        fields.fail("a bonus is 0, 20, 50 or 100 percent");
    if (!fields.ok())
        return badRequest(fields.reason());
    sqlite3* db = m_store.database();
    const LadderDay record = ladderDay(db, call.account, today());
    // Tries are used up by losses alone, so a player can keep opening levels until dailyTries have
    // been lost.
    if (record.lost >= sample::ladder().dailyTries)
        return refuse(403, kNoTries, "今日挑战次数已用完");
    auto points = ladderPoints(db, call.account);
    // Both bonuses are paid when the level opens, whatever its outcome. The check before the
    // subtraction keeps the balance from going negative.
    const int64_t price = ladderPrice(attack) + ladderPrice(defence);
    if (points < price)
        return refuse(403, kNotEnoughPoints, "积分不足");
    points -= price;
    putLadderPoints(db, call.account, points);
    // Writes today's row as read, which creates it with zeros when the player had none. An
    // unchanged row does not change the ranking, since stage 0 is left out.
    putLadderDay(db, call.account, today(), record);
    Json::Value body(Json::objectValue);
    // A ladder battle carries no waves and no prizes; it exists so that the finish can be matched
    // and closed once.
    body["uid"] = uint64Json(openModeBattle(db, call.account, kLadder, 0, ""));
    body["score"] = int64Json(points);
    return json(200, body);
}

ServerReply GameServer::finishLadderLevel(Call& call)
{
    FieldReader fields(call.body);
    bool pass = false;
    fields.boolean("pass", pass);
    if (!fields.ok())
        return badRequest(fields.reason());
    sqlite3* db = m_store.database();
    ModeBattle battle;
    // segments[1] is the battle id taken from the request path.
    if (std::optional<ServerReply> refused = closeBattleOf(db, call.segments[1], call.account, kLadder, battle))
        return *refused;
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    const sample::LadderSettings& settings = sample::ladder();
    LadderDay record = ladderDay(db, call.account, today());
    auto points = ladderPoints(db, call.account);
    Json::Value awards(Json::objectValue);
    int64_t copper = 0, score = 0, talvek = 0;
    if (pass) {
        ++record.stage;
        copper = settings.copperPerLevel;
        score = settings.pointsPerLevel;
        // One talvek order every talvekEvery-th level passed that day: with talvekEvery 5, the
        // levels reaching stage 5 and 10 pay one each.
        talvek = record.stage % settings.talvekEvery == 0 ? 1 : 0;
    } else {
        // Only a loss uses a try, and it earns nothing.
        ++record.lost;
    }
    account->coppers += copper;
    points += score;
    // Talvek orders are the account's, as the shop keeps them.
    const int64_t orders = this->talvek(call.account) + talvek;
    setTalvek(call.account, orders);
    m_store.updateAccount(*account);
    putLadderPoints(db, call.account, points);
    putLadderDay(db, call.account, today(), record);
    awards["coppers"] = int64Json(copper);
    awards["score"] = int64Json(score);
    awards["talvek"] = int64Json(talvek);
    // Levels never pay golds here.
    awards["golds"] = 0;
    Json::Value body(Json::objectValue);
    body["numbers"]["golds"] = int64Json(account->ingots);
    body["numbers"]["coppers"] = int64Json(account->coppers);
    body["numbers"]["talvek"] = int64Json(orders);
    body["guoguan"] = ladderJson(db, call.account, today());
    body["awards"] = awards;
    return json(200, body);
}

ServerReply GameServer::ladderTops(Call& call)
{
    // segments[2] picks the day: "yesterday" is today() - 1, and any other word is an unknown
    // path.
    const std::string& which = call.segments[2];
    if (which != "today" && which != "yesterday")
        return unknownPath();
    const int64_t day = which == "today" ? today() : today() - 1;
    sqlite3* db = m_store.database();
    Json::Value top(Json::arrayValue);
    int64_t rank = 0;
    // Ranks are numbered by position in this list. Rows whose account no longer exists are skipped
    // without using a number, so a rank here can come out higher than the one ladderRank reports.
    for (const auto& ranked : ladderRanking(db, day, sample::ladder().rankedPlayers)) {
        const std::optional<Account> player = m_store.accountById(ranked.first);
        if (!player)
            continue;
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(player->id);
        entry["nickname"] = player->nickname;
        entry["level"] = player->level;
        entry["force"] = int64Json(combatPower(player->id));
        const std::vector<uint64_t> order = m_store.fightOrder(player->id);
        // Takes the first hero's model, then switches to the model of the hero at the front of the
        // fight order when one is there. The result is 0 for an account without heroes.
        unsigned lead = 0;
        for (const Hero& hero : m_store.heroes(player->id))
            if (!lead || (!order.empty() && hero.uid == order.front()))
                lead = hero.model;
        entry["character_model_id"] = lead;
        const LadderDay record = ladderDay(db, player->id, day);
        entry["guoguan"]["stage"] = record.stage;
        entry["guoguan"]["rank"] = int64Json(++rank);
        // The lasting point balance, not the points earned on that day.
        entry["guoguan"]["score"] = int64Json(ladderPoints(db, player->id));
        entry["guoguan"]["tokens"] = std::max(0, sample::ladder().dailyTries - record.lost);
        top.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["top"] = top;
    return json(200, body);
}

// ---- The invasion ----

ServerReply GameServer::invasionState(Call& call)
{
    const sample::InvasionSettings& invasion = sample::invasion();
    return json(200, runsJson(m_store.database(), call.account, kInvasion, today(), invasion.stamina, invasion.dailyRuns));
}

// A run is counted and its stamina taken when it opens; the server refuses a run past the
// day's count (423) or without the stamina (403).
ServerReply GameServer::openModeRun(Call& call, const char* mode, int stamina, int allowed, int waves,
                                    const std::string& prizes, uint64_t& id)
{
    // Checks in this order: runs left (423), then the account (no session), then stamina
    // (noPowers). On success it takes the stamina, counts the run and opens the battle. The
    // returned reply is empty on success, so callers tell success apart by a non-zero id.
    sqlite3* db = m_store.database();
    const int runs = modeRuns(db, call.account, mode, today());
    if (runs >= allowed)
        return refuse(423, kNoRunsLeft, "今日次数已用完");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Brings the account's powers up to date before comparing them with the run's cost.
    refillPowers(*account);
    if (account->powers < stamina)
        return noPowers();
    account->powers -= stamina;
    m_store.updateAccount(*account);
    putModeRuns(db, call.account, mode, today(), runs + 1);
    id = openModeBattle(db, call.account, mode, waves, prizes);
    return ServerReply();
}

ServerReply GameServer::openInvasion(Call& call)
{
    const sample::InvasionSettings& invasion = sample::invasion();
    uint64_t id = 0;
    // The battle records firstWaves as already sent, so moreInvasionWaves continues numbering
    // after them.
    ServerReply refused = openModeRun(call, kInvasion, invasion.stamina, invasion.dailyRuns, invasion.firstWaves, "", id);
    if (!id)
        return refused;
    Json::Value body(Json::objectValue);
    body["uid"] = uint64Json(id);
    body["waves"] = invasionWaves(0, invasion.firstWaves);
    return json(200, body);
}

ServerReply GameServer::moreInvasionWaves(Call& call)
{
    sqlite3* db = m_store.database();
    ModeBattle battle;
    if (std::optional<ServerReply> refused = openBattleOf(db, call.segments[1], call.account, kInvasion, battle))
        return *refused;
    const sample::InvasionSettings& invasion = sample::invasion();
    // Never past maxWaves: with maxWaves 10, 8 sent and furtherWaves 3, this sends 2. At 10 it
    // sends none, and the reply is an empty list.
    const int count = std::max(0, std::min(invasion.furtherWaves, invasion.maxWaves - battle.waves));
    Json::Value body(Json::objectValue);
    body["waves"] = invasionWaves(battle.waves, count);
    battle.waves += count;
    updateModeBattle(db, battle);
    return json(200, body);
}

ServerReply GameServer::finishInvasion(Call& call)
{
    FieldReader fields(call.body);
    int64_t released = 0;
    // count is the number of waves the client says it released, bounded to 0..1000.
    fields.integer("count", released, 0, 1000);
    // npcs may be absent; it then counts as no squad having reached the home.
    const Json::Value& squads = call.body.isObject() ? call.body["npcs"] : Json::Value::nullSingleton();
    if (fields.ok() && !squads.isNull() && !squads.isArray())
        fields.fail("\"npcs\" must be a list");
    if (!fields.ok())
        return badRequest(fields.reason());
    sqlite3* db = m_store.database();
    ModeBattle battle;
    if (std::optional<ServerReply> refused = closeBattleOf(db, call.segments[1], call.account, kInvasion, battle))
        return *refused;
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Two treasures a wave the home met, less one for each squad that reached it; waves
    // the server never sent count nothing.
    const int64_t waves = std::min<int64_t>(released, battle.waves);
    const int64_t reached = squads.isArray() ? static_cast<int64_t>(squads.size()) : 0;
    // With 5 waves claimed, 4 sent and 3 squads reaching the home: waves is 4, mines is 2 * 4 - 3
    // = 5, and the pay is 5 * treasurePrice coppers. A count of squads above twice the waves pays
    // 0, never a negative amount.
    const int64_t mines = std::max<int64_t>(0, 2 * waves - reached);
    // Finishing costs no stamina; the refill only keeps the powers reported in the reply current.
    refillPowers(*account);
    account->coppers += mines * sample::invasion().treasurePrice;
    m_store.updateAccount(*account);
    Json::Value body(Json::objectValue);
    body["coppers"] = int64Json(account->coppers);
    body["powers"] = int64Json(account->powers);
    body["mines"] = int64Json(mines);
    return json(200, body);
}

// ---- The hunt ----

ServerReply GameServer::huntState(Call& call)
{
    const sample::HuntSettings& hunt = sample::hunt();
    return json(200, runsJson(m_store.database(), call.account, kHunt, today(), hunt.stamina, hunt.dailyRuns));
}

ServerReply GameServer::openHunt(Call& call)
{
    const sample::HuntSettings& hunt = sample::hunt();
    std::ostringstream prizes;
    // Each prize is stored in the battle as "animal:model " so the finish can give only what this
    // run carried.
    for (const sample::HuntPrize& prize : hunt.prizes)
        prizes << prize.animal << ":" << prize.model << " ";
    uint64_t id = 0;
    ServerReply refused = openModeRun(call, kHunt, hunt.stamina, hunt.dailyRuns, 0, prizes.str(), id);
    if (!id)
        return refused;
    Json::Value loots(Json::arrayValue);
    for (const sample::HuntPrize& prize : hunt.prizes) {
        Json::Value entry(Json::arrayValue);
        entry.append(prize.animal);
        // Each loot entry is [animal, 1, "npc", model]; finishHunt reads back index 0 as the
        // animal and index 3 as the model.
        entry.append(1);
        entry.append("npc");
        entry.append(prize.model);
        loots.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["uid"] = uint64Json(id);
    body["loots"] = loots;
    return json(200, body);
}

ServerReply GameServer::finishHunt(Call& call)
{
    const Json::Value& kept = call.body.isObject() ? call.body["loots"] : Json::Value::nullSingleton();
    // An absent loots list finishes the run with no heroes; a list of more than 100 entries is
    // refused before the battle is touched.
    if (!kept.isNull() && (!kept.isArray() || kept.size() > 100))
        return badRequest("\"loots\" must be a short list");
    sqlite3* db = m_store.database();
    ModeBattle battle;
    if (std::optional<ServerReply> refused = closeBattleOf(db, call.segments[1], call.account, kHunt, battle))
        return *refused;
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Only a prize the run carried is given, and each once.
    std::set<std::pair<int, unsigned>> carried;
    std::istringstream prizes(battle.prizes);
    std::string pair;
    // Pairs without a colon are skipped. The text parsed here is only what openHunt stored.
    while (prizes >> pair) {
        const size_t colon = pair.find(':');
        if (colon != std::string::npos)
            carried.insert({std::stoi(pair.substr(0, colon)), static_cast<unsigned>(std::stoul(pair.substr(colon + 1)))});
    }
    Json::Value characters(Json::arrayValue);
    if (kept.isArray())
        for (const Json::Value& entry : kept) {
            // Entries of the wrong shape are skipped silently rather than refusing the whole
            // finish.
            if (!entry.isArray() || entry.size() != 4 || !entry[0].isInt() || !entry[3].isUInt())
                continue;
            const auto prize = std::make_pair(entry[0].asInt(), entry[3].asUInt());
            // erase returns 0 for a prize the run never carried or one already given, so a
            // repeated entry earns a single hero.
            if (!carried.erase(prize))
                continue;
            const sample::UnitModel* model = sample::unitModel(prize.second);
            Hero hero;
            hero.model = prize.second;
            // An unknown model still gives a hero, at quality 1.
            hero.quality = model ? model->quality : 1;
            Json::Value won(Json::objectValue);
            won["model"] = prize.second;
            won["uid"] = uint64Json(m_store.addHero(call.account, hero));
            characters.append(won);
        }
    // The account is refilled and saved so its powers are stored and reported current; the hunt's
    // heroes are added through addHero above, not through the account.
    refillPowers(*account);
    m_store.updateAccount(*account);
    Json::Value body(Json::objectValue);
    body["powers"] = int64Json(account->powers);
    body["awards"]["characters"] = characters;
    return json(200, body);
}

} // namespace standin
