// The stand-in server's social side: friends and their stamina gifts, friend requests and
// the messages they leave, the reward centre's awards and achievements, gift codes, and the
// sample players who live in the same store as the clients' accounts.

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "SampleCampaign.h"
#include "SampleGifts.h"
#include "SampleGrowth.h"
#include "SamplePlayers.h"
#include "ServerCall.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Friendships are kept as two rows, one per direction, so lookups by account need no OR.
// friend_requests allows one row per sender and receiver, and power_gifts one gift per pair per
// day. achievement_claims and gift_redemptions allow one row per key, and the routes rely on that
// to refuse repeats. reinforcement_offers holds only the latest picker list of each account.
const char* const kSocialSchema = R"(
CREATE TABLE IF NOT EXISTS friendships (
    account INTEGER NOT NULL, friend INTEGER NOT NULL, since INTEGER NOT NULL,
    PRIMARY KEY (account, friend));
CREATE TABLE IF NOT EXISTS friend_requests (
    id INTEGER PRIMARY KEY, sender INTEGER NOT NULL, receiver INTEGER NOT NULL, created INTEGER NOT NULL,
    UNIQUE (sender, receiver));
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY, account INTEGER NOT NULL, other INTEGER NOT NULL, event TEXT NOT NULL,
    request INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS power_gifts (
    sender INTEGER NOT NULL, receiver INTEGER NOT NULL, day INTEGER NOT NULL, collected INTEGER NOT NULL,
    PRIMARY KEY (sender, receiver, day));
CREATE TABLE IF NOT EXISTS awards (
    uid INTEGER PRIMARY KEY, account INTEGER NOT NULL, type TEXT NOT NULL, created INTEGER NOT NULL,
    stuff TEXT NOT NULL, amount INTEGER NOT NULL, rank INTEGER NOT NULL, friends INTEGER NOT NULL,
    wins INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS award_accounts (
    account INTEGER PRIMARY KEY, since INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievement_claims (
    account INTEGER NOT NULL, kind TEXT NOT NULL, param INTEGER NOT NULL,
    PRIMARY KEY (account, kind, param));
CREATE TABLE IF NOT EXISTS gift_redemptions (
    account INTEGER NOT NULL, code TEXT NOT NULL, PRIMARY KEY (account, code));
CREATE TABLE IF NOT EXISTS reinforcement_offers (
    account INTEGER NOT NULL, hero INTEGER NOT NULL, lender INTEGER NOT NULL,
    PRIMARY KEY (account, hero));
CREATE TABLE IF NOT EXISTS battle_reinforcements (
    battle INTEGER PRIMARY KEY, hero INTEGER NOT NULL, lender INTEGER NOT NULL);
)";

// Sub-error codes for the social refusals, alongside the shared ones in ServerCall.h.
enum SocialError {
    kNoSuchCode = 3001,
    kNoSuchPlayer = 4070,
    kFriendsFull = 4071,
    kTheirFriendsFull = 4072,
    kAlreadyFriends = 4073,
    kNotFriends = 4074,
    kAlreadySent = 4075,
    kGiftsFull = 4076,
    kNothingToCollect = 4077,
    kNoSuchRequest = 4078,
    kNoSuchMessage = 4079,
    kNoSuchAward = 4080,
    kNotReached = 4081,
    kAlreadyClaimed = 4082,
    kRedeemedAlready = 4023,
};

// The sample scripts' "friend_num_limit".
constexpr int64_t kFriendLimit = 30;
// Counts every gift a receiver got that day, collected or not; sentPowers refuses the eleventh.
constexpr int64_t kGiftsReceivedPerDay = 10;
constexpr size_t kRecommendations = 5;
// Sample players lending a hero beside the friends.
constexpr size_t kLendingStrangers = 3;
constexpr size_t kSearchResults = 20;
// Byte limits on a decoded search name and on a gift code, checked after percent-decoding.
constexpr size_t kMaxSearchBytes = 64;
constexpr size_t kMaxCodeBytes = 32;
// The device prefix that marks the seeded sample players; isSamplePlayer and the reinforcement
// query both match on it.
const char* const kSamplePrefix = "sample-player:";

// A path segment as the client percent-encoded it; false for a broken escape or a byte
// that is not clean text.
bool decodeSegment(const std::string& segment, std::string& out, size_t maxBytes)
{
    out.clear();
    // Each "%XY" becomes one byte, so "%E4%B8%AD" yields the three bytes of "中"; "+" and every
    // other character pass through unchanged.
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            out.push_back(segment[i]);
            continue;
        }
        // A '%' needs two characters after it, so "ab%4" and "ab%" are both refused.
        if (i + 2 >= segment.size())
            return false;
        const std::string hex = segment.substr(i + 1, 2);
        if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        i += 2;
    }
    size_t characters = 0;
    // An empty result is refused, as is one over maxBytes or one with broken UTF-8 or control
    // bytes, such as a decoded "%0A".
    return !out.empty() && out.size() <= maxBytes && cleanText(out, characters);
}

// The uids of a request's "friends" array: 1 to 50 ids.
bool uidList(const Json::Value& body, std::vector<uint64_t>& out)
{
    const Json::Value& list = body.isObject() ? body["friends"] : Json::Value::nullSingleton();
    // A body that is not an object, a missing array, an empty array and more than 50 ids are all
    // refused; duplicate ids are kept.
    if (!list.isArray() || list.empty() || list.size() > 50)
        return false;
    for (const Json::Value& id : list) {
        // Zero, negatives, fractions and strings each refuse the whole list.
        if (!id.isUInt64() || id.asUInt64() == 0)
            return false;
        out.push_back(id.asUInt64());
    }
    return true;
}

// The achievement kinds and the numbers their awards are at.
struct AchievementKind {
    const char* key;
    std::vector<int64_t> params;
};

const std::vector<AchievementKind>& achievementKinds()
{
    // Each kind's params are the thresholds its awards sit at, in place order; the place then
    // picks the goods in achievementItems.
    static const std::vector<AchievementKind> kKinds = {
        {"signin", {1, 2, 3, 4, 5, 6, 7}},
        {"levelup", {5, 10, 15, 20, 25, 30}},
        {"completechapter", {1, 2}},
        {"jiaowu", {1000, 500, 100, 10}},
    };
    return kKinds;
}

const AchievementKind* achievementKind(const std::string& key)
{
    for (const AchievementKind& kind : achievementKinds())
        if (key == kind.key)
            return &kind;
    return nullptr;
}

// The goods of an achievement award: ingots and copper growing with the award's place.
Json::Value achievementItems(size_t place)
{
    Json::Value items(Json::arrayValue);
    Json::Value ingots(Json::objectValue), copper(Json::objectValue);
    ingots["type"] = 6;
    ingots["id"] = 0;
    // Place 0 gives 20 ingots and 500 copper, and place 3 gives 80 and 2000. Types 6 and 7 are how
    // achievementClaim tells ingots from copper.
    ingots["num"] = uint64Json(20 * (place + 1));
    copper["type"] = 7;
    copper["id"] = 0;
    copper["num"] = uint64Json(500 * (place + 1));
    items.append(ingots);
    items.append(copper);
    return items;
}

} // namespace

// ---- The store ----

bool GameServer::openSocial(std::string& error)
{
    // Runs at every opening: tables are created only if absent, and seeding skips any player whose
    // device already has an account, so a second start adds nothing.
    return m_store.execute(kSocialSchema, error) && m_store.transaction([this] { seedSamplePlayers(); }, error);
}

// Sample players become ordinary accounts with the guide finished, so they share every table with
// the clients' accounts.
void GameServer::seedSamplePlayers()
{
    for (const sample::SamplePlayer& player : sample::samplePlayers()) {
        if (m_store.accountByDevice(player.device))
            continue;
        Account account;
        account.device = player.device;
        account.nickname = player.nickname;
        account.level = player.level;
        account.prestige = player.prestige;
        account.powersAt = now();
        account.guideFinished = true;
        const uint64_t id = m_store.createAccount(account);
        if (!id)
            continue;  // a client took the nickname first
        std::vector<uint64_t> order;
        for (const sample::SampleHero& hero : player.team) {
            Hero record;
            record.model = hero.model;
            record.level = hero.level;
            record.quality = hero.quality;
            record.qualityLevel = hero.qualityLevel;
            // The team's uids, in their listed order, become the fight order, so the first hero is
            // the lead that playerRow shows.
            order.push_back(m_store.addHero(id, record));
        }
        m_store.setFightOrder(id, order);
        // Degree 1 is normal and 2 is hard. Every chapter up to the one reached gets a won first
        // stage, which friendScenarios reads as the player's progress.
        for (int degree = 1; degree <= 2; ++degree) {
            const int reached = degree == 1 ? player.normalChapter : player.hardChapter;
            for (int chapter = 1; chapter <= reached; ++chapter) {
                StageRecord stage;
                stage.degree = degree;
                stage.chapter = chapter;
                stage.section = 1;
                stage.status = "good";
                m_store.putStage(id, stage);
            }
        }
    }
}

bool GameServer::isSamplePlayer(const Account& account) const
{
    // Compares the start of the device with the whole prefix; compare gives 0 only on a full
    // match.
    return account.device.compare(0, std::strlen(kSamplePrefix), kSamplePrefix) == 0;
}

std::vector<uint64_t> GameServer::friendIds(uint64_t account)
{
    // Oldest friendship first with ties broken by id, the order the friend list and the
    // reinforcement picker both keep.
    StoreStatement query(m_store.database(), "SELECT friend FROM friendships WHERE account = ?1 ORDER BY since, friend");
    query.bind(1, account);
    std::vector<uint64_t> ids;
    while (query.step())
        ids.push_back(static_cast<uint64_t>(query.integer(0)));
    return ids;
}

bool GameServer::areFriends(uint64_t a, uint64_t b)
{
    StoreStatement query(m_store.database(), "SELECT 1 FROM friendships WHERE account = ?1 AND friend = ?2");
    query.bind(1, a).bind(2, b);
    return query.step();
}

void GameServer::befriend(uint64_t a, uint64_t b)
{
    // Both directions are written; OR IGNORE leaves an existing row and its since untouched.
    for (const auto& pair : {std::make_pair(a, b), std::make_pair(b, a)}) {
        StoreStatement insert(m_store.database(),
                              "INSERT OR IGNORE INTO friendships(account, friend, since) VALUES (?1, ?2, ?3)");
        insert.bind(1, pair.first).bind(2, pair.second).bind(3, now());
        insert.run();
    }
}

void GameServer::leaveMessage(uint64_t account, uint64_t other, const char* event, uint64_t request)
{
    StoreStatement insert(m_store.database(),
                          "INSERT INTO messages(account, other, event, request, created) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, account).bind(2, other).bind(3, std::string(event)).bind(4, request).bind(5, now());
    insert.run();
}

// A player as the friend screens list them: identity, level, battle power, lead hero.
Json::Value GameServer::playerRow(const Account& account)
{
    Json::Value row(Json::objectValue);
    row["uid"] = uint64Json(account.id);
    row["nickname"] = account.nickname;
    row["level"] = account.level;
    row["force"] = int64Json(combatPower(account.id));
    const std::vector<uint64_t> order = m_store.fightOrder(account.id);
    int lead = 0;
    // The lead is the hero whose uid heads the fight order; 0 when the order is empty or names no
    // hero the account holds.
    for (const Hero& hero : m_store.heroes(account.id))
        if (!order.empty() && hero.uid == order.front())
            lead = static_cast<int>(hero.model);
    row["character_model_id"] = lead;
    return row;
}

Json::Value GameServer::playerRows(const std::vector<uint64_t>& ids)
{
    Json::Value rows(Json::arrayValue);
    for (uint64_t id : ids)
        if (const std::optional<Account> account = m_store.accountById(id))
            rows.append(playerRow(*account));
    return rows;
}

// ---- Friends ----

ServerReply GameServer::friendList(Call& call)
{
    Json::Value body(Json::objectValue);
    body["friends"] = playerRows(friendIds(call.account));
    return json(200, body);
}

ServerReply GameServer::friendRecommendations(Call& call)
{
    // Players who are neither friends nor asked yet, those nearest the player's level first.
    const std::optional<Account> self = m_store.accountById(call.account);
    StoreStatement query(m_store.database(),
                         "SELECT id FROM accounts WHERE id != ?1"
                         " AND id NOT IN (SELECT friend FROM friendships WHERE account = ?1)"
                         " AND id NOT IN (SELECT receiver FROM friend_requests WHERE sender = ?1)"
                         " ORDER BY ABS(level - ?2), id LIMIT ?3");
    query.bind(1, call.account).bind(2, self ? self->level : 1).bind(3, static_cast<int64_t>(kRecommendations));
    std::vector<uint64_t> ids;
    while (query.step())
        ids.push_back(static_cast<uint64_t>(query.integer(0)));
    Json::Value body(Json::objectValue);
    body["friends"] = playerRows(ids);
    return json(200, body);
}

ServerReply GameServer::friendSearch(Call& call)
{
    std::string name;
    if (!decodeSegment(call.segments[2], name, kMaxSearchBytes))
        return refuse(400, kBadRequest, "搜索的名字不正确");
    StoreStatement query(m_store.database(),
                         "SELECT id FROM accounts WHERE id != ?1 AND instr(nickname, ?2) > 0 ORDER BY id LIMIT ?3");
    query.bind(1, call.account).bind(2, name).bind(3, static_cast<int64_t>(kSearchResults));
    std::vector<uint64_t> ids;
    while (query.step())
        ids.push_back(static_cast<uint64_t>(query.integer(0)));
    Json::Value body(Json::objectValue);
    body["friends"] = playerRows(ids);
    return json(200, body);
}

ServerReply GameServer::friendInvite(Call& call)
{
    uint64_t other = 0;
    // Asking to befriend oneself is refused the same way as an unknown player.
    if (!parseId(call.segments[1], other) || other == call.account)
        return refuse(404, kNoSuchPlayer, "该用户不存在");
    const std::optional<Account> invited = m_store.accountById(other);
    if (!invited)
        return refuse(404, kNoSuchPlayer, "该用户不存在");
    if (areFriends(call.account, other))
        return refuse(409, kAlreadyFriends, "你们已经是好友了");
    // The inviter's own limit is checked before either path below.
    if (static_cast<int64_t>(friendIds(call.account).size()) >= kFriendLimit)
        return refuse(403, kFriendsFull, "当前好友数量已达上限");
    // The sample players answer at once, as friendly players do.
    if (isSamplePlayer(*invited)) {
        // A sample player with room befriends at once and no request row is kept. The inviter gets
        // an "accept" message with the sample player as its other side.
        if (static_cast<int64_t>(friendIds(other).size()) >= kFriendLimit)
            return refuse(409, kTheirFriendsFull, "对方的好友数量已达上限");
        befriend(call.account, other);
        leaveMessage(call.account, other, "accept", 0);
        return noContent();
    }
    StoreStatement insert(m_store.database(),
                          "INSERT OR IGNORE INTO friend_requests(sender, receiver, created) VALUES (?1, ?2, ?3)");
    insert.bind(1, call.account).bind(2, other).bind(3, now());
    insert.run();
    // The id is read back by sender and receiver, which finds the row whether it was just inserted
    // or kept from before.
    StoreStatement find(m_store.database(), "SELECT id FROM friend_requests WHERE sender = ?1 AND receiver = ?2");
    find.bind(1, call.account).bind(2, other);
    if (find.step()) {
        const uint64_t request = static_cast<uint64_t>(find.integer(0));
        // Replaces the receiver's earlier message for this request, so a repeated invite leaves
        // one "add" message stamped with the latest time.
        StoreStatement old(m_store.database(), "DELETE FROM messages WHERE account = ?1 AND request = ?2");
        old.bind(1, other).bind(2, request);
        old.run();
        // The "add" message carries the request id, which friendRequestAnswer then takes as path
        // piece 3.
        leaveMessage(other, call.account, "add", request);
    }
    return noContent();
}

ServerReply GameServer::friendRequestAnswer(Call& call)
{
    uint64_t sender = 0, request = 0;
    // Path pieces 1 and 3 carry the sender and the request id.
    if (!parseId(call.segments[1], sender) || !parseId(call.segments[3], request))
        return refuse(404, kNoSuchRequest, "好友邀请不存在");
    StoreStatement find(m_store.database(),
                        "SELECT 1 FROM friend_requests WHERE id = ?1 AND sender = ?2 AND receiver = ?3");
    find.bind(1, request).bind(2, sender).bind(3, call.account);
    if (!find.step())
        return refuse(404, kNoSuchRequest, "好友邀请不存在");
    // PUT accepts; any other method routed here declines.
    const bool accept = call.request.method == "PUT";
    if (accept) {
        if (!m_store.accountById(sender))
            return refuse(404, kNoSuchPlayer, "该用户不存在");
        // When either side is full the refusal returns before anything is removed, so the request
        // stays for a later answer.
        if (static_cast<int64_t>(friendIds(call.account).size()) >= kFriendLimit)
            return refuse(403, kFriendsFull, "你的好友数量已达上限");
        if (static_cast<int64_t>(friendIds(sender).size()) >= kFriendLimit)
            return refuse(409, kTheirFriendsFull, "对方的好友数量已达上限");
        befriend(call.account, sender);
    }
    // Whether accepted or declined, the request and the receiver's message about it are removed,
    // and the sender is told the outcome.
    StoreStatement remove(m_store.database(), "DELETE FROM friend_requests WHERE id = ?1");
    remove.bind(1, request);
    remove.run();
    StoreStatement answered(m_store.database(), "DELETE FROM messages WHERE account = ?1 AND request = ?2");
    answered.bind(1, call.account).bind(2, request);
    answered.run();
    // Stored with the sender as owner and the caller as the other side, so the sender's list names
    // who answered.
    leaveMessage(sender, call.account, accept ? "accept" : "refuse", 0);
    return noContent();
}

ServerReply GameServer::friendDelete(Call& call)
{
    uint64_t other = 0;
    // A bad id and a non-friend get the same refusal.
    if (!parseId(call.segments[1], other) || !areFriends(call.account, other))
        return refuse(404, kNotFriends, "你们不是好友");
    StoreStatement remove(m_store.database(),
                          "DELETE FROM friendships WHERE (account = ?1 AND friend = ?2) OR (account = ?2 AND friend = ?1)");
    remove.bind(1, call.account).bind(2, other);
    remove.run();
    // The removed friend is told, with the caller as the other side.
    leaveMessage(other, call.account, "delete", 0);
    return noContent();
}

ServerReply GameServer::friendScenarios(Call& call)
{
    uint64_t other = 0;
    if (!parseId(call.segments[1], other) || !m_store.accountById(other))
        return refuse(404, kNoSuchPlayer, "该用户不存在");
    Json::Value characters(Json::arrayValue);
    const std::vector<Hero> heroes = m_store.heroes(other);
    // Heroes are listed in fight order; heroes not in the order are left out.
    for (uint64_t uid : m_store.fightOrder(other))
        for (const Hero& hero : heroes)
            if (hero.uid == uid) {
                Json::Value entry(Json::objectValue);
                entry["uid"] = uint64Json(hero.uid);
                entry["model_id"] = hero.model;
                entry["level"] = hero.level;
                entry["experience"] = int64Json(hero.experience);
                entry["quality"] = hero.quality;
                entry["quality_level"] = hero.qualityLevel;
                characters.append(entry);
            }
    // The last chapter with a won stage, per difficulty.
    std::map<int, int> latest;
    // Keyed by degree, so normal is listed before hard. Good chapters 1 to 3 on normal plus a
    // perfect chapter 1 on hard give [{level 0, chapter 3}, {level 1, chapter 1}].
    for (const StageRecord& stage : m_store.stages(other))
        if (stage.status == "good" || stage.status == "perfect")
            latest[stage.degree] = std::max(latest[stage.degree], stage.chapter);
    Json::Value scenarios(Json::arrayValue);
    for (const auto& entry : latest) {
        Json::Value scenario(Json::objectValue);
        scenario["level"] = entry.first == 1 ? 0 : 1;
        scenario["chapter"] = entry.second;
        scenarios.append(scenario);
    }
    Json::Value body(Json::objectValue);
    body["characters"] = characters;
    body["scenarios"] = scenarios;
    return json(200, body);
}

// ---- Reinforcements ----

// A player's best hero, the one lent: the highest level, then the better colour and the
// further evolution step (the "rating" the picker reads), then the stronger attack with what
// it wears; the oldest of equals. None for a player without heroes.
std::optional<Hero> GameServer::bestHero(uint64_t account)
{
    // Compared as a tuple from left to right: level 20 at quality 3 beats level 20 at quality 2
    // whatever the quality level, and level 21 beats both.
    auto rank = [](const Hero& hero) { return std::make_tuple(hero.level, hero.quality, hero.qualityLevel); };
    std::vector<Hero> tied;
    for (const Hero& hero : m_store.heroes(account)) {
        // Lower-ranked heroes are skipped, a higher one clears the tied list, and an equal one
        // joins it.
        if (!tied.empty() && rank(hero) < rank(tied.front()))
            continue;
        if (!tied.empty() && rank(tied.front()) < rank(hero))
            tied.clear();
        tied.push_back(hero);
    }
    // Only the tied are valued: what each wears is read per hero.
    std::optional<Hero> best;
    // bestAttack starts at 0, but the first tied hero always takes best because best is still
    // empty.
    int bestAttack = 0;
    for (const Hero& hero : tied) {
        const int attack = shownValues(account, hero, hero.level, hero.qualityLevel).attack;
        // Higher attack wins, and equal attack goes to the smaller uid.
        if (!best || attack > bestAttack || (attack == bestAttack && hero.uid < best->uid)) {
            best = hero;
            bestAttack = attack;
        }
    }
    return best;
}

// The picker's list: every friend with a hero, then the sample players nearest the player's
// level who are not friends. The heroes listed replace those offered before, so a battle may
// be opened only with one of the latest list.
ServerReply GameServer::reinforcements(Call& call)
{
    const std::optional<Account> self = m_store.accountById(call.account);
    if (!self)
        return noSession();
    // Sample players only, matched on the device prefix. Friends are left out because they appear
    // in the first list; pending invitees are not left out, so one may show here with is_invite
    // set.
    StoreStatement strangers(m_store.database(),
                             "SELECT id FROM accounts WHERE substr(device, 1, ?2) = ?3 AND id != ?1"
                             " AND id NOT IN (SELECT friend FROM friendships WHERE account = ?1)"
                             " ORDER BY ABS(level - ?4), id LIMIT ?5");
    // ?2 and ?3 are the prefix's length and text, so substr(device, 1, n) compares the device's
    // first n characters with the prefix.
    strangers.bind(1, call.account).bind(2, static_cast<int64_t>(std::strlen(kSamplePrefix)));
    strangers.bind(3, std::string(kSamplePrefix)).bind(4, self->level).bind(5, static_cast<int64_t>(kLendingStrangers));
    std::vector<uint64_t> others;
    while (strangers.step())
        others.push_back(static_cast<uint64_t>(strangers.integer(0)));
    std::set<uint64_t> invited;
    StoreStatement pending(m_store.database(), "SELECT receiver FROM friend_requests WHERE sender = ?1 ORDER BY receiver");
    pending.bind(1, call.account);
    Json::Value invites(Json::arrayValue);
    while (pending.step()) {
        invited.insert(static_cast<uint64_t>(pending.integer(0)));
        invites.append(uint64Json(static_cast<uint64_t>(pending.integer(0))));
    }
    // Earlier offers are dropped before the new list is written, so reinforcementLender accepts
    // only heroes listed by this call.
    StoreStatement forget(m_store.database(), "DELETE FROM reinforcement_offers WHERE account = ?1");
    forget.bind(1, call.account);
    forget.run();

    Json::Value body(Json::objectValue);
    body["friends"] = Json::Value(Json::arrayValue);
    body["players"] = Json::Value(Json::arrayValue);
    body["invites"] = invites;
    // The same heroes under the older reader's key and names.
    body["reinforcements"] = Json::Value(Json::arrayValue);
    // Friends come first, then strangers; each row goes both to its own list and to
    // "reinforcements".
    const std::pair<const char*, std::vector<uint64_t>> lists[] = {{"friends", friendIds(call.account)},
                                                                    {"players", others}};
    for (const auto& list : lists)
        for (uint64_t id : list.second) {
            const std::optional<Account> lender = m_store.accountById(id);
            const std::optional<Hero> hero = lender ? bestHero(id) : std::nullopt;
            // Lenders that are gone or have no heroes are skipped and offer nothing.
            if (!hero)
                continue;
            StoreStatement offer(m_store.database(),
                                 "INSERT OR REPLACE INTO reinforcement_offers(account, hero, lender) VALUES (?1, ?2, ?3)");
            offer.bind(1, call.account).bind(2, hero->uid).bind(3, id);
            offer.run();
            // The values are those of the lender's own hero, read the same way bestHero ranks it.
            const sample::UnitValues values = shownValues(id, *hero, hero->level, hero->qualityLevel);
            Json::Value character(Json::objectValue);
            character["uid"] = uint64Json(hero->uid);
            character["model"] = hero->model;
            character["level"] = hero->level;
            character["rating"] = hero->qualityLevel;
            character["attack"] = values.attack;
            character["defense"] = values.defence;
            character["life"] = values.health;
            Json::Value row(Json::objectValue);
            row["uid"] = uint64Json(id);
            row["nickname"] = lender->nickname;
            row["character"] = character;
            body[list.first].append(row);

            Json::Value older(Json::objectValue);
            older["player_uid"] = uint64Json(id);
            older["player_nickname"] = lender->nickname;
            // is_friend follows the list the row came from.
            older["is_friend"] = list.first == std::string("friends");
            older["is_invite"] = invited.count(id) > 0;
            older["character_uid"] = uint64Json(hero->uid);
            older["character_model_id"] = hero->model;
            older["character_level"] = hero->level;
            older["character_experience"] = int64Json(hero->experience);
            older["character_quality"] = hero->quality;
            older["character_quality_level"] = hero->qualityLevel;
            body["reinforcements"].append(older);
        }
    return json(200, body);
}

// The lender of the hero when it was in the player's latest list and is still theirs; 0
// otherwise.
uint64_t GameServer::reinforcementLender(uint64_t account, uint64_t hero)
{
    StoreStatement query(m_store.database(),
                         "SELECT o.lender FROM reinforcement_offers AS o"
                         " JOIN heroes AS h ON h.uid = o.hero AND h.account = o.lender WHERE o.account = ?1 AND o.hero = ?2");
    query.bind(1, account).bind(2, hero);
    return query.step() ? static_cast<uint64_t>(query.integer(0)) : 0;
}

void GameServer::noteReinforcement(uint64_t battle, uint64_t hero, uint64_t lender)
{
    // battle is the key, so each battle records one reinforcement.
    StoreStatement insert(m_store.database(),
                          "INSERT INTO battle_reinforcements(battle, hero, lender) VALUES (?1, ?2, ?3)");
    insert.bind(1, battle).bind(2, hero).bind(3, lender);
    insert.run();
}

// ---- Stamina gifts ----

ServerReply GameServer::receivedPowers(Call& call)
{
    Json::Value body(Json::objectValue);
    if (call.request.method == "GET") {
        Json::Value waiting(Json::arrayValue), received(Json::arrayValue);
        StoreStatement query(m_store.database(),
                             "SELECT sender, collected FROM power_gifts WHERE receiver = ?1 AND day = ?2 ORDER BY sender");
        query.bind(1, call.account).bind(2, today());
        // Only today's gifts are read, so a gift from an earlier day is listed nowhere.
        while (query.step())
            (query.integer(1) ? received : waiting).append(uint64Json(static_cast<uint64_t>(query.integer(0))));
        body["friends"] = waiting;
        body["received"] = received;
        return json(200, body);
    }
    std::vector<uint64_t> senders;
    // A POST body must name 1 to 50 senders.
    if (!uidList(call.body, senders))
        return refuse(400, kBadRequest, "请求格式不正确");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // refillPowers runs on the loaded account before the gifts are added.
    refillPowers(*account);
    int64_t collected = 0;
    for (uint64_t sender : senders) {
        StoreStatement take(m_store.database(),
                            "UPDATE power_gifts SET collected = 1 WHERE sender = ?1 AND receiver = ?2 AND day = ?3"
                            " AND collected = 0");
        take.bind(1, sender).bind(2, call.account).bind(3, today());
        take.run();
        // sqlite3_changes gives the number of rows the last statement changed, 0 or 1 here: three
        // senders, one of them already taken, add 2.
        collected += sqlite3_changes(m_store.database());
    }
    // When nothing at all was taken the answer is 404 and the account is not saved.
    if (collected == 0)
        return refuse(404, kNothingToCollect, "没有可以领取的体力");
    // Each gift adds one stamina.
    account->powers += collected;
    m_store.updateAccount(*account);
    body["powers"] = int64Json(account->powers);
    return json(200, body);
}

ServerReply GameServer::receivedPowerCount(Call& call)
{
    StoreStatement query(m_store.database(),
                         "SELECT COUNT(*) FROM power_gifts WHERE receiver = ?1 AND day = ?2 AND collected = 0");
    query.bind(1, call.account).bind(2, today());
    query.step();
    Json::Value body(Json::objectValue);
    body["count"] = int64Json(query.integer(0));
    body["new"] = false;
    return json(200, body);
}

ServerReply GameServer::sentPowers(Call& call)
{
    if (call.request.method == "GET") {
        Json::Value sent(Json::arrayValue);
        // Everyone the caller has given to today, ordered by receiver id.
        StoreStatement query(m_store.database(),
                             "SELECT receiver FROM power_gifts WHERE sender = ?1 AND day = ?2 ORDER BY receiver");
        query.bind(1, call.account).bind(2, today());
        while (query.step())
            sent.append(uint64Json(static_cast<uint64_t>(query.integer(0))));
        Json::Value body(Json::objectValue);
        body["friends"] = sent;
        return json(200, body);
    }
    std::vector<uint64_t> receivers;
    if (!uidList(call.body, receivers))
        return refuse(400, kBadRequest, "请求格式不正确");
    for (uint64_t receiver : receivers) {
        // Each receiver must be a friend and below today's cap, checked in list order.
        if (!areFriends(call.account, receiver))
            return refuse(404, kNotFriends, "你们不是好友");
        StoreStatement count(m_store.database(), "SELECT COUNT(*) FROM power_gifts WHERE receiver = ?1 AND day = ?2");
        count.bind(1, receiver).bind(2, today());
        count.step();
        // The cap counts collected and waiting gifts alike, so the eleventh gift to one receiver
        // on one day is refused.
        if (count.integer(0) >= kGiftsReceivedPerDay)
            return refuse(409, kGiftsFull, "对方今天接受体力已达上限");
        StoreStatement insert(m_store.database(),
                              "INSERT INTO power_gifts(sender, receiver, day, collected) VALUES (?1, ?2, ?3, 0)");
        insert.bind(1, call.account).bind(2, receiver).bind(3, today());
        // A failed insert, as when the primary key already holds this sender, receiver and day, is
        // answered as already sent.
        if (!insert.run())
            return refuse(403, kAlreadySent, "今天已赠送过该好友体力");
    }
    return noContent();
}

// ---- Messages ----

ServerReply GameServer::messageList(Call& call)
{
    Json::Value now(Json::arrayValue);
    // Every message the account holds goes under "now", oldest id first; "history" is always
    // empty.
    StoreStatement query(m_store.database(),
                         "SELECT id, other, event, request, created FROM messages WHERE account = ?1 ORDER BY id");
    query.bind(1, call.account);
    while (query.step()) {
        Json::Value data(Json::objectValue);
        const uint64_t other = static_cast<uint64_t>(query.integer(1));
        data["uid"] = uint64Json(other);
        data["type"] = query.text(2);
        data["request_uid"] = int64Json(query.integer(3));
        // The nickname and lead hero are added only while the other account exists;
        // character_level carries that player's own level from playerRow.
        if (const std::optional<Account> player = m_store.accountById(other)) {
            const Json::Value row = playerRow(*player);
            data["nickname"] = row["nickname"];
            data["character_model_id"] = row["character_model_id"];
            data["character_level"] = row["level"];
        }
        Json::Value message(Json::objectValue);
        // message_uid is the messages row id, the one messageDelete takes.
        message["message_uid"] = int64Json(query.integer(0));
        message["type"] = "event";
        message["sub_type"] = "friend";
        message["create_at"] = int64Json(query.integer(4));
        message["data"] = data;
        now.append(message);
    }
    Json::Value body(Json::objectValue);
    body["now"] = now;
    body["history"] = Json::Value(Json::arrayValue);
    return json(200, body);
}

ServerReply GameServer::messageCount(Call& call)
{
    // Counts every message the account holds, whatever its event.
    StoreStatement query(m_store.database(), "SELECT COUNT(*) FROM messages WHERE account = ?1");
    query.bind(1, call.account);
    query.step();
    Json::Value body(Json::objectValue);
    body["count"] = int64Json(query.integer(0));
    return json(200, body);
}

ServerReply GameServer::messageDelete(Call& call)
{
    uint64_t id = 0;
    if (!parseId(call.segments[1], id))
        return refuse(404, kNoSuchMessage, "消息不存在");
    // Scoped to the caller, so another player's message id deletes nothing and is reported as
    // unknown.
    StoreStatement remove(m_store.database(), "DELETE FROM messages WHERE id = ?1 AND account = ?2");
    remove.bind(1, id).bind(2, call.account);
    remove.run();
    if (sqlite3_changes(m_store.database()) == 0)
        return refuse(404, kNoSuchMessage, "消息不存在");
    return noContent();
}

// ---- Rewards ----

// An account's first look at the reward centre starts its sign-in days and leaves it a
// test award and the friendship points of its lent heroes.
int64_t GameServer::awardsSince(uint64_t account)
{
    StoreStatement query(m_store.database(), "SELECT since FROM award_accounts WHERE account = ?1");
    query.bind(1, account);
    // Already seen: returns the stored first-look time.
    if (query.step())
        return query.integer(0);
    // First look: the time is stored, then the two starting awards are added.
    StoreStatement insert(m_store.database(), "INSERT INTO award_accounts(account, since) VALUES (?1, ?2)");
    insert.bind(1, account).bind(2, now());
    insert.run();
    const struct {
        const char* type;
        const char* stuff;
        int64_t amount, rank, friends, wins, age;
    } kFirst[] = {{"alpha", "gold", 100, 0, 0, 0, 0}, {"reinforcement", "friend", 30, 0, 3, 5, 86400}};
    for (const auto& award : kFirst) {
        StoreStatement add(m_store.database(),
                           "INSERT INTO awards(account, type, created, stuff, amount, rank, friends, wins)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        // created is set back by the award's age in seconds.
        add.bind(1, account).bind(2, std::string(award.type)).bind(3, now() - award.age).bind(4, std::string(award.stuff));
        add.bind(5, award.amount).bind(6, award.rank).bind(7, award.friends).bind(8, award.wins);
        add.run();
    }
    // On a first look the answer is the current time.
    return now();
}

ServerReply GameServer::awardList(Call& call)
{
    // Called for its side effect, so a new account's first list already holds its two starting
    // awards.
    awardsSince(call.account);
    Json::Value list(Json::arrayValue);
    StoreStatement query(m_store.database(),
                         "SELECT uid, type, created, stuff, amount, rank, friends, wins FROM awards WHERE account = ?1"
                         " ORDER BY uid");
    query.bind(1, call.account);
    while (query.step()) {
        Json::Value award(Json::objectValue);
        // uid is the awards row id, the one awardClaim takes in its path.
        award["uid"] = int64Json(query.integer(0));
        award["type"] = query.text(1);
        award["create_at"] = int64Json(query.integer(2));
        // Every award reports the same 7-day expiry.
        award["expire_in"] = int64Json(7 * 86400);
        award["stuff"]["type"] = query.text(3);
        award["stuff"]["amount"] = int64Json(query.integer(4));
        award["data"]["rank"] = int64Json(query.integer(5));
        award["data"]["friends"] = int64Json(query.integer(6));
        award["data"]["win"] = int64Json(query.integer(7));
        list.append(award);
    }
    Json::Value body(Json::objectValue);
    body["awards"] = list;
    return json(200, body);
}

// What the reward centre holds for the player to take: its daily awards and the
// achievements reached and not yet claimed.
ServerReply GameServer::awardCount(Call& call)
{
    awardsSince(call.account);
    StoreStatement query(m_store.database(), "SELECT COUNT(*) FROM awards WHERE account = ?1");
    query.bind(1, call.account);
    query.step();
    // The total is the unclaimed awards plus every achievement now at "canget", summed over all
    // kinds.
    int64_t count = query.integer(0);
    for (const AchievementKind& kind : achievementKinds())
        count += claimableAchievements(call.account, kind.key);
    Json::Value body(Json::objectValue);
    body["count"] = int64Json(count);
    return json(200, body);
}

ServerReply GameServer::awardClaim(Call& call)
{
    uint64_t uid = 0;
    if (!parseId(call.segments[1], uid))
        return refuse(404, kNoSuchAward, "奖励不存在");
    // Scoped to the caller's awards, so another player's uid is reported as missing.
    StoreStatement query(m_store.database(), "SELECT stuff, amount FROM awards WHERE uid = ?1 AND account = ?2");
    query.bind(1, uid).bind(2, call.account);
    if (!query.step())
        return refuse(404, kNoSuchAward, "奖励不存在");
    const std::string stuff = query.text(0);
    const int64_t amount = query.integer(1);
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // "gold" adds ingots, "copper" adds copper and "friend" adds friendship points. The award row
    // is deleted after the account is saved, so an award is claimed once.
    if (stuff == "gold")
        account->ingots += amount;
    else if (stuff == "copper")
        account->coppers += amount;
    else if (stuff == "friend")
        account->friendPoints += amount;
    m_store.updateAccount(*account);
    StoreStatement remove(m_store.database(), "DELETE FROM awards WHERE uid = ?1");
    remove.bind(1, uid);
    remove.run();
    return json(200, Json::Value(Json::objectValue));
}

// "canget", "got", or "none" for an award of the kind at the number.
std::string GameServer::achievementStatus(uint64_t account, const std::string& kind, int64_t param)
{
    StoreStatement claimed(m_store.database(),
                           "SELECT 1 FROM achievement_claims WHERE account = ?1 AND kind = ?2 AND param = ?3");
    claimed.bind(1, account).bind(2, kind).bind(3, param);
    // A claim row wins over any threshold, so a claimed award stays "got".
    if (claimed.step())
        return "got";
    bool reached = false;
    const std::optional<Account> player = m_store.accountById(account);
    if (kind == "signin") {
        // Sign-in days count from the first look at the reward centre, day 1 included: 2 days and
        // 5 seconds after it gives 3, so thresholds 1 to 3 are reached. This call may itself
        // record the first look.
        reached = (now() - awardsSince(account)) / 86400 + 1 >= param;
    } else if (kind == "levelup") {
        // Compares the player's level with the threshold; a missing account reaches nothing.
        reached = player && player->level >= param;
    } else if (kind == "completechapter") {
        // Every stage of the chapter perfect on elite.
        const std::vector<sample::Chapter>& chapters = sample::campaign();
        const auto chapter = std::find_if(chapters.begin(), chapters.end(),
                                          [&](const sample::Chapter& c) { return c.number == param; });
        // A chapter number absent from the campaign is never reached.
        reached = chapter != chapters.end();
        for (size_t i = 0; reached && i < chapter->stages.size(); ++i) {
            // Stages are looked up on degree 2; one missing or non-perfect stage ends the loop
            // with the chapter unreached.
            const std::optional<StageRecord> stage = m_store.stage(account, 2, int(param), chapter->stages[i].section);
            reached = stage && stage->status == "perfect";
        }
    }
    return reached ? "canget" : "none";
}

int64_t GameServer::claimableAchievements(uint64_t account, const std::string& key)
{
    const AchievementKind* kind = achievementKind(key);
    int64_t count = 0;
    // A null kind counts 0.
    for (size_t i = 0; kind && i < kind->params.size(); ++i)
        count += achievementStatus(account, key, kind->params[i]) == "canget";
    return count;
}

ServerReply GameServer::achievementCounts(Call& call)
{
    Json::Value body(Json::objectValue);
    // One count per kind, keyed by the kind's name.
    for (const AchievementKind& kind : achievementKinds())
        body[kind.key] = int64Json(claimableAchievements(call.account, kind.key));
    return json(200, body);
}

ServerReply GameServer::achievementList(Call& call)
{
    // The kind comes from the body's "type"; a missing body, a non-string or an unknown name is
    // refused.
    const Json::Value& type = call.body.isObject() ? call.body["type"] : Json::Value::nullSingleton();
    const AchievementKind* kind = type.isString() ? achievementKind(type.asString()) : nullptr;
    if (!kind)
        return refuse(400, kBadRequest, "没有这种成就");
    Json::Value infos(Json::arrayValue);
    for (size_t place = 0; place < kind->params.size(); ++place) {
        const int64_t param = kind->params[place];
        Json::Value info(Json::objectValue);
        info["status"] = achievementStatus(call.account, kind->key, param);
        // All four threshold keys are sent as zero except the one this kind uses, which holds the
        // award's threshold.
        for (const char* key : {"days", "level", "chapter", "rank"})
            info[key] = 0;
        // Each kind picks its own key: days for signin, level for levelup, chapter for
        // completechapter, and rank for any other kind.
        const char* own = kind->key == std::string("signin")            ? "days"
                          : kind->key == std::string("levelup")         ? "level"
                          : kind->key == std::string("completechapter") ? "chapter"
                                                                        : "rank";
        info[own] = int64Json(param);
        info["items"] = achievementItems(place);
        infos.append(info);
    }
    Json::Value body(Json::objectValue);
    body["infos"] = infos;
    return json(200, body);
}

ServerReply GameServer::achievementClaim(Call& call)
{
    FieldReader fields(call.body);
    std::string key;
    uint64_t param = 0;
    // Both reads run before one check; after a failed text read the id read also fails, and kind
    // stays null.
    fields.text("type", key, 32);
    fields.unsignedId("param", param);
    const AchievementKind* kind = fields.ok() ? achievementKind(key) : nullptr;
    if (!kind)
        return refuse(400, kBadRequest, "没有这种成就");
    // The number must be one of the kind's thresholds. Its place in that list picks the goods, so
    // the list and the claim give the same amounts.
    const auto found = std::find(kind->params.begin(), kind->params.end(), static_cast<int64_t>(param));
    if (found == kind->params.end())
        return refuse(404, kNoSuchAward, "没有这个奖励");
    const std::string status = achievementStatus(call.account, key, static_cast<int64_t>(param));
    // An award already claimed gets 409; one below the threshold gets 403.
    if (status == "got")
        return refuse(409, kAlreadyClaimed, "奖励已经领取过了");
    if (status != "canget")
        return refuse(403, kNotReached, "还没有达到领取条件");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    for (const Json::Value& item : achievementItems(static_cast<size_t>(found - kind->params.begin()))) {
        const int64_t num = item["num"].asInt64();
        // Items are built by achievementItems, so asInt64 and asInt meet only numbers.
        if (item["type"].asInt() == 6)
            account->ingots += num;
        else if (item["type"].asInt() == 7)
            account->coppers += num;
    }
    m_store.updateAccount(*account);
    // This claim row is what achievementStatus reads as "got".
    StoreStatement claim(m_store.database(), "INSERT INTO achievement_claims(account, kind, param) VALUES (?1, ?2, ?3)");
    claim.bind(1, call.account).bind(2, key).bind(3, param);
    claim.run();
    return json(200, Json::Value(Json::objectValue));
}

// ---- Gift codes ----

ServerReply GameServer::giftRedeem(Call& call)
{
    std::string code;
    if (!decodeSegment(call.segments[1], code, kMaxCodeBytes))
        return refuse(404, kNoSuchCode, "该兑换码不存在");
    const std::vector<sample::GiftCode>& codes = sample::giftCodes();
    // Codes are matched exactly against the sample list, after decoding.
    const auto gift = std::find_if(codes.begin(), codes.end(), [&](const sample::GiftCode& g) { return code == g.code; });
    if (gift == codes.end())
        return refuse(404, kNoSuchCode, "该兑换码不存在");
    // The redemption row goes in before any reward is given. The primary key lets each account use
    // a code once, and a failed insert is answered as the limit reached.
    StoreStatement redeem(m_store.database(), "INSERT INTO gift_redemptions(account, code) VALUES (?1, ?2)");
    redeem.bind(1, call.account).bind(2, code);
    if (!redeem.run())
        return refuse(403, kRedeemedAlready, "已达兑换次数上限");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // refillPowers runs on the account before it is saved with the gift.
    refillPowers(*account);
    account->ingots += gift->ingots;
    account->coppers += gift->coppers;
    account->pills += gift->pills;
    m_store.updateAccount(*account);
    Json::Value characters(Json::arrayValue), souls(Json::arrayValue);
    // Each gift hero is a new hero with a fresh uid; its level and rating are a new Hero's
    // defaults.
    for (unsigned model : gift->heroes) {
        Hero hero;
        hero.model = model;
        const sample::UnitModel* unit = sample::unitModel(model);
        // A model unknown to the sample units is added at quality 1.
        hero.quality = unit ? unit->quality : 1;
        hero.uid = m_store.addHero(call.account, hero);
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(hero.uid);
        entry["model"] = model;
        entry["exp"] = 0;
        entry["level"] = hero.level;
        entry["rating"] = hero.qualityLevel;
        characters.append(entry);
    }
    for (const auto& soul : gift->souls) {
        // Souls go straight to addSouls by model and amount.
        m_store.addSouls(call.account, soul.first, soul.second);
        Json::Value entry(Json::objectValue);
        entry["model"] = soul.first;
        entry["amount"] = int64Json(soul.second);
        souls.append(entry);
    }
    Json::Value body(Json::objectValue);
    Json::Value& numbers = body["numbers"];
    numbers["golds"] = int64Json(account->ingots);
    numbers["coppers"] = int64Json(account->coppers);
    numbers["powers"] = int64Json(account->powers);
    numbers["level"] = account->level;
    numbers["prestige"] = account->prestige;
    numbers["pills"] = int64Json(account->pills);
    numbers["friend"] = int64Json(account->friendPoints);
    // Talvek is read from the shop's own table, not from the account.
    numbers["talvek"] = int64Json(talvek(call.account));
    body["gift_numbers"]["golds"] = int64Json(gift->ingots);
    body["gift_numbers"]["coppers"] = int64Json(gift->coppers);
    body["gift_numbers"]["pills"] = int64Json(gift->pills);
    body["characters"] = characters;
    body["souls"] = souls;
    // Gift codes give no equipment or pieces here, so those lists are sent empty.
    body["equipments"] = Json::Value(Json::arrayValue);
    body["pieces"] = Json::Value(Json::arrayValue);
    return json(200, body);
}

} // namespace standin
