// The stand-in's arena: a ranking of accounts (the sample players from the first start, then
// every player who opens the arena, each appended below the last), challenges of an
// entry above, their results swapping ranks, the day's challenges and their purchase, and
// the points shop that trades the points each rank pays for evolution pills.
#include <algorithm>

#include "GameServer.h"
#include "SampleArena.h"
#include "SamplePlayers.h"
#include "ServerCall.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Two tables sit beside the account store's own. arena_entries holds one row per account with its
// rank, unspent points, the time up to which points were paid, and the day's challenge counts.
// arena_challenges holds each started contest. Because rank is UNIQUE, no two entries may share a
// rank even for a moment, which is why arenaFinish parks one rank before swapping.
const char* const kArenaSchema = R"(
CREATE TABLE IF NOT EXISTS arena_entries (
    account INTEGER PRIMARY KEY,
    rank INTEGER NOT NULL UNIQUE,
    score INTEGER NOT NULL, paid_at INTEGER NOT NULL,
    day INTEGER NOT NULL, used INTEGER NOT NULL, bought INTEGER NOT NULL, buys INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS arena_challenges (
    id INTEGER PRIMARY KEY,
    challenger INTEGER NOT NULL, target INTEGER NOT NULL, target_rank INTEGER NOT NULL,
    opened_at INTEGER NOT NULL, closed INTEGER NOT NULL);
)";

// Sub-codes sent with the refusals below, so the client can tell reasons apart that share the same
// HTTP status.
enum ArenaSubError {
    kNoChallengesLeft = 4090,
    kNotAbove = 4091,
    kUnknownOpponent = 4092,
    kOpponentBusy = 4093,
    kRankChanged = 4094,
    kUnknownChallenge = 4095,
    kChallengeClosed = 4096,
    kNoArenaPurchases = 4097,
    kUnknownOffer = 4098,
    kTooFewPoints = 4099,
};

// Seconds a challenge keeps its opponent busy for others.
constexpr int64_t kChallengeHold = 300;
// Points are paid for every full period held at a rank.
constexpr int64_t kSalaryPeriod = 600;



// In-memory copy of one arena_entries row: read with readEntry, changed by the routes, and stored
// back whole with writeEntry.
struct ArenaEntry {
    uint64_t account = 0;
    int rank = 0;
    int64_t score = 0;
    int64_t paidAt = 0;
    int64_t day = 0;
    int used = 0;
    int bought = 0;
    int buys = 0;

    // Challenges left today are the daily allowance plus those bought, less those used, never
    // below zero; for example an allowance of 5 with 2 bought and 8 used gives 0 rather than -1.
    int remaining() const { return std::max(0, sample::arenaRules().challengesPerDay + bought - used); }
};

// Reads the entry whose column named by where equals key, or nothing when no row matches. The
// where text is placed into the SQL itself, so callers pass only a column name ("account" or
// "rank"), while the key is bound.
std::optional<ArenaEntry> readEntry(AccountStore& store, const char* where, uint64_t key)
{
    StoreStatement query(store.database(), std::string("SELECT account, rank, score, paid_at, day, used, bought, buys FROM arena_entries WHERE ") +
                      where + " = ?1");
    query.bind(1, key);
    if (!query.step())
        return std::nullopt;
    ArenaEntry entry;
    entry.account = static_cast<uint64_t>(query.integer(0));
    entry.rank = static_cast<int>(query.integer(1));
    entry.score = query.integer(2);
    entry.paidAt = query.integer(3);
    entry.day = query.integer(4);
    entry.used = static_cast<int>(query.integer(5));
    entry.bought = static_cast<int>(query.integer(6));
    entry.buys = static_cast<int>(query.integer(7));
    return entry;
}

// Writes every field of the entry back to its row, found by account; an account without a row
// changes nothing.
void writeEntry(AccountStore& store, const ArenaEntry& entry)
{
    StoreStatement update(store.database(), 
        "UPDATE arena_entries SET rank = ?2, score = ?3, paid_at = ?4, day = ?5, used = ?6, bought = ?7, buys = ?8"
        " WHERE account = ?1");
    update.bind(1, entry.account).bind(2, entry.rank).bind(3, entry.score).bind(4, entry.paidAt);
    update.bind(5, entry.day).bind(6, entry.used).bind(7, entry.bought).bind(8, entry.buys);
    update.run();
}

// The entry of the account, made below the last one when it has none; paid for the time
// held at its rank and with its day's counts renewed.
ArenaEntry arenaEntry(AccountStore& store, uint64_t account, int64_t now, int64_t today)
{
    std::optional<ArenaEntry> found = readEntry(store, "account", account);
    if (!found) {
        // A new entry goes below the lowest rank held: one past the largest rank, or rank 1 on an
        // empty table because of COALESCE.
        StoreStatement last(store.database(), "SELECT COALESCE(MAX(rank), 0) + 1 FROM arena_entries");
        last.step();
        StoreStatement insert(store.database(), 
            "INSERT INTO arena_entries(account, rank, score, paid_at, day, used, bought, buys)"
            " VALUES (?1, ?2, 0, ?3, ?4, 0, 0, 0)");
        insert.bind(1, account).bind(2, last.integer(0)).bind(3, now).bind(4, today);
        insert.run();
        // The new row is read back, so the rest works on the values as stored.
        found = readEntry(store, "account", account);
    }
    ArenaEntry entry = *found;
    // Points are paid only for whole periods, and paidAt moves forward by whole periods only. For
    // example, 1,500 seconds since paidAt gives 2 periods of 600, pays twice the rank's salary and
    // advances paidAt by 1,200, so the remaining 300 seconds count toward the next payment.
    if (now > entry.paidAt) {
        const int64_t periods = (now - entry.paidAt) / kSalaryPeriod;
        entry.score += periods * sample::arenaSalary(entry.rank);
        entry.paidAt += periods * kSalaryPeriod;
    }
    // A new day resets used, bought and buys together, so bought challenges do not carry over to
    // the next day.
    if (entry.day != today) {
        entry.day = today;
        entry.used = entry.bought = entry.buys = 0;
    }
    // The entry is stored on every call, so even a plain read of the list persists the payment and
    // the daily reset.
    writeEntry(store, entry);
    return entry;
}

} // namespace

bool GameServer::openArena(std::string& error)
{
    // The schema only creates missing tables, so running it on every start keeps existing ranks.
    if (!m_store.execute(kArenaSchema, error))
        return false;
    // The sample players hold the top ranks from the first start, the most renowned first.
    std::vector<const sample::SamplePlayer*> players;
    for (const sample::SamplePlayer& player : sample::samplePlayers())
        players.push_back(&player);
    // The sort is stable, so players of equal prestige keep the order of the sample list.
    std::stable_sort(players.begin(), players.end(),
                     [](const sample::SamplePlayer* a, const sample::SamplePlayer* b) { return a->prestige > b->prestige; });
    // All sample entries and items go in one transaction. Since arenaEntry appends each new entry
    // below the last, a first start gives the players ranks from 1 down in sorted order. On later
    // starts their existing entries keep their ranks.
    m_store.begin();
    for (const sample::SamplePlayer* player : players)
        if (const std::optional<Account> account = m_store.accountByDevice(player->device)) {
            arenaEntry(m_store, account->id, now(), today());
            // Their teams wear their items, so that a start brings an equipped opponent;
            // given once, to an account that holds none yet.
            if (!items(account->id).empty())
                continue;
            // Items are matched to heroes by position: the place-th hero of the fight order gets
            // the items of the place-th team member, up to the shorter of the two lists.
            const std::vector<uint64_t> order = m_store.fightOrder(account->id);
            for (size_t place = 0; place < order.size() && place < player->team.size(); ++place)
                for (const sample::SampleItem& item : player->team[place].wears)
                    addItem(account->id, item.model, item.level, order[place]);
        }
    m_store.commit();
    return true;
}

ServerReply GameServer::arenaList(Call& call)
{
    const sample::ArenaRules& rules = sample::arenaRules();
    // The caller's own entry is made on the first visit, so opening the list is what enters a
    // player into the arena.
    const ArenaEntry self = arenaEntry(m_store, call.account, now(), today());
    // The model shown for a team is that of the first hero in its fight order, or 0 when the order
    // is empty or names no held hero.
    auto entryJson = [this](const ArenaEntry& entry) {
        Json::Value row(Json::objectValue);
        const std::optional<Account> account = m_store.accountById(entry.account);
        const std::vector<uint64_t> order = m_store.fightOrder(entry.account);
        unsigned model = 0;
        for (const Hero& hero : m_store.heroes(entry.account))
            if (!order.empty() && hero.uid == order.front())
                model = hero.model;
        row["uid"] = uint64Json(entry.account);
        row["nickname"] = account ? account->nickname : std::string();
        row["level"] = account ? account->level : 1;
        row["character_model_id"] = model;
        row["rank"] = entry.rank;
        row["score"] = int64Json(entry.score);
        row["point"] = sample::arenaSalary(entry.rank);
        row["force"] = int64Json(combatPower(entry.account));
        row["type"] = "player";
        return row;
    };
    // Builds rows for ranks from..to, clamped below at 1, skipping the caller's own rank and any
    // rank without an entry; a range past the last rank simply gives fewer rows.
    auto rows = [&](int from, int to) {
        Json::Value list(Json::arrayValue);
        for (int rank = std::max(1, from); rank <= to; ++rank) {
            if (rank == self.rank)
                continue;
            if (const std::optional<ArenaEntry> entry = readEntry(m_store, "rank", static_cast<uint64_t>(rank)))
                list.append(entryJson(*entry));
        }
        return list;
    };
    Json::Value body(Json::objectValue);
    body["remain_times"] = self.remaining();
    body["top"] = rows(1, rules.topRows);
    // The front rows start after the top rows, so no entry appears twice. For example, with 3 top
    // rows, 5 rows above and the caller at rank 20, it lists 15 to 19; at rank 4 the range 4..3 is
    // empty.
    body["front"] = rows(std::max(rules.topRows + 1, self.rank - rules.rowsAbove), self.rank - 1);
    body["self"] = entryJson(self);
    body["back"] = rows(self.rank + 1, self.rank + rules.rowsBelow);
    return json(200, body);
}

ServerReply GameServer::arenaChallenge(Call& call)
{
    FieldReader fields(call.body);
    uint64_t target = 0;
    std::string type;
    int64_t rank = 0;
    fields.unsignedId("uid", target);
    fields.text("type", type, 16);
    fields.integer("rank", rank, 1, 1000000);
    // The type is checked only when the fields parsed, so the first reason reported stays the
    // parser's.
    if (fields.ok() && type != "player" && type != "npc")
        fields.fail("\"type\" must be \"player\" or \"npc\"");
    if (!fields.ok())
        return badRequest(fields.reason());
    // Checks run in this order: challenges left, opponent exists, rank as the client saw it,
    // opponent above the caller, opponent not held by another contest. Nothing is written before
    // all of them pass.
    ArenaEntry self = arenaEntry(m_store, call.account, now(), today());
    if (self.remaining() < 1)
        return refusal(403, kNoChallengesLeft, "今日挑战次数已用完");
    const std::optional<ArenaEntry> opponent = readEntry(m_store, "account", target);
    if (!opponent)
        return refusal(404, kUnknownOpponent, "没有这位对手");
    // The client sends the rank it saw; a mismatch means its list is stale, and 412 tells it to
    // reload rather than fight an entry now at another place.
    if (opponent->rank != rank)
        return refusal(412, kRankChanged, "目标排名发生变化");
    if (target == call.account || opponent->rank >= self.rank)
        return refusal(403, kNotAbove, "只能挑战排名在你之前的对手");
    // The opponent counts as busy while another challenger has an unclosed contest on it opened
    // less than kChallengeHold seconds ago. Older unclosed contests no longer block, and the
    // caller's own open contests never do.
    StoreStatement busy(m_store.database(), 
        "SELECT 1 FROM arena_challenges WHERE target = ?1 AND challenger != ?2 AND closed = 0 AND opened_at > ?3");
    busy.bind(1, target).bind(2, call.account).bind(3, now() - kChallengeHold);
    if (busy.step())
        return refusal(409, kOpponentBusy, "对方正在挑战中");

    // A challenger has one contest open at a time: a newer start drops the older one.
    StoreStatement drop(m_store.database(), "UPDATE arena_challenges SET closed = 1 WHERE challenger = ?1");
    drop.bind(1, call.account);
    drop.run();
    // Challenge ids continue from the largest one stored, starting at 700001 on an empty table.
    StoreStatement next(m_store.database(), "SELECT COALESCE(MAX(id), 700000) + 1 FROM arena_challenges");
    next.step();
    const int64_t id = next.integer(0);
    StoreStatement open(m_store.database(), 
        "INSERT INTO arena_challenges(id, challenger, target, target_rank, opened_at, closed)"
        " VALUES (?1, ?2, ?3, ?4, ?5, 0)");
    open.bind(1, id).bind(2, call.account).bind(3, target).bind(4, opponent->rank).bind(5, now());
    open.run();
    // A challenge is used up when it starts, not when it finishes, so a dropped contest still
    // costs one.
    ++self.used;
    writeEntry(m_store, self);

    Json::Value body(Json::objectValue);
    body["challenge_uid"] = int64Json(id);
    Json::Value heroes(Json::arrayValue);
    const std::vector<Hero> owned = m_store.heroes(target);
    // Heroes are listed in fight order; uids in the order that the target no longer holds are left
    // out.
    for (uint64_t uid : m_store.fightOrder(target))
        for (const Hero& hero : owned)
            if (hero.uid == uid) {
                Json::Value entry(Json::objectValue);
                entry["uid"] = uint64Json(hero.uid);
                entry["model_id"] = hero.model;
                entry["level"] = hero.level;
                entry["quality"] = hero.quality;
                entry["quality_level"] = hero.qualityLevel;
                heroes.append(entry);
            }
    body["characters"] = heroes;
    // The items the team wears, and who wears which.
    Json::Value worn(Json::arrayValue);
    Json::Value links(Json::arrayValue);
    const std::vector<uint64_t> order = m_store.fightOrder(target);
    // Only items worn by a hero in the fight order are sent, each with a link to its wearer.
    for (const Item& item : items(target)) {
        if (std::find(order.begin(), order.end(), item.hero) == order.end())
            continue;
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(item.uid);
        entry["model_id"] = item.model;
        entry["level"] = item.level;
        worn.append(entry);
        // One link an item, as the player data gives them.
        Json::Value link(Json::objectValue);
        link["character_uid"] = uint64Json(item.hero);
        link["equipment_uid"] = uint64Json(item.uid);
        links.append(link);
    }
    body["equipments"] = worn;
    body["equipments_map_characters"] = links;
    return json(200, body);
}

ServerReply GameServer::arenaFinish(Call& call)
{
    FieldReader fields(call.body);
    bool win = false;
    fields.boolean("win", win);
    if (!fields.ok())
        return badRequest(fields.reason());
    uint64_t id = 0;
    // The challenge id comes from the second path segment; text that does not parse gets the same
    // refusal as an unknown id.
    if (!parseId(call.segments[1], id))
        return refusal(404, kUnknownChallenge, "没有这场挑战");
    // Only the caller's own contest is found, so another challenger's id reads as unknown.
    StoreStatement query(m_store.database(), "SELECT target, closed FROM arena_challenges WHERE id = ?1 AND challenger = ?2");
    query.bind(1, id).bind(2, call.account);
    if (!query.step())
        return refusal(404, kUnknownChallenge, "没有这场挑战");
    const uint64_t target = static_cast<uint64_t>(query.integer(0));
    if (query.integer(1) != 0)
        return refusal(409, kChallengeClosed, "这场挑战已经结束");
    // The contest is closed before the result is applied, so finishing the same id a second time
    // gets kChallengeClosed.
    StoreStatement close(m_store.database(), "UPDATE arena_challenges SET closed = 1 WHERE id = ?1");
    close.bind(1, id);
    close.run();

    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Both entries are renewed at this moment, so points up to now are paid at the old ranks
    // before any swap.
    ArenaEntry self = arenaEntry(m_store, call.account, now(), today());
    // A win over an entry still above takes its rank; the loser moves to the winner's.
    if (win) {
        ArenaEntry opponent = arenaEntry(m_store, target, now(), today());
        // Ranks are checked again because they may have moved since the start. A win over an entry
        // that is now below changes no ranks but still gives the win's prestige.
        if (opponent.rank < self.rank) {
            std::swap(self.rank, opponent.rank);
            // Because rank is UNIQUE, the caller's row is parked at the negative of its rank
            // first. The opponent then takes the caller's old rank, and the caller the opponent's.
            // For example, with the caller at 7 and the opponent at 3, the caller goes to -7, the
            // opponent to 7, then the caller to 3.
            StoreStatement aside(m_store.database(), "UPDATE arena_entries SET rank = -rank WHERE account = ?1");
            aside.bind(1, call.account);
            aside.run();
            writeEntry(m_store, opponent);
            writeEntry(m_store, self);
        }
    }
    const sample::ArenaRules& rules = sample::arenaRules();
    // Prestige is given on every finish, a loss included, using the rules' amounts; no ingots are
    // awarded.
    const int prestige = win ? rules.prestigeForWin : rules.prestigeForLoss;
    account->prestige += prestige;
    m_store.updateAccount(*account);

    Json::Value body(Json::objectValue);
    body["golds"] = int64Json(account->ingots);
    body["level"] = account->level;
    body["prestige"] = account->prestige;
    body["challenge"]["rank"] = self.rank;
    body["awards"]["prestige"] = prestige;
    body["awards"]["golds"] = 0;
    body["upgrade"]["level"] = false;
    return json(200, body);
}

ServerReply GameServer::arenaChallengeShop(Call& call)
{
    const sample::ArenaRules& rules = sample::arenaRules();
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    ArenaEntry self = arenaEntry(m_store, call.account, now(), today());
    Json::Value body(Json::objectValue);
    // A GET only reports the offer; any other method makes a purchase.
    if (call.request.method == "GET") {
        body["silvers"] = int64Json(account->ingots);
        body["price"] = rules.purchasePrice;
        body["open"] = self.buys < rules.purchasesPerDay;
        body["amount"] = rules.challengesPerPurchase;
        body["purchasable_times"] = rules.purchasesPerDay - self.buys;
        return json(200, body);
    }
    // Purchases are counted per day in buys, which arenaEntry resets when the day changes.
    if (self.buys >= rules.purchasesPerDay)
        return refusal(423, kNoArenaPurchases, "今日购买次数已达上限");
    if (account->ingots < rules.purchasePrice)
        return noIngots();
    // The price is taken in ingots, sent to the client as "silvers". Adding challengesPerPurchase
    // to bought raises remaining() by that much until the day changes.
    account->ingots -= rules.purchasePrice;
    self.bought += rules.challengesPerPurchase;
    ++self.buys;
    m_store.updateAccount(*account);
    writeEntry(m_store, self);
    body["silvers"] = int64Json(account->ingots);
    body["remain_times"] = self.remaining();
    body["purchasable_times"] = rules.purchasesPerDay - self.buys;
    return json(200, body);
}

ServerReply GameServer::pointsShop(Call& call)
{
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Renewing the entry first pays the points earned up to now, so they can be spent in this same
    // request.
    ArenaEntry self = arenaEntry(m_store, call.account, now(), today());
    Json::Value body(Json::objectValue);
    if (call.request.method == "GET") {
        Json::Value packages(Json::arrayValue);
        for (const sample::PointsOffer& offer : sample::pointsOffers()) {
            Json::Value entry(Json::objectValue);
            entry["amount"] = offer.pills;
            entry["price"]["amount"] = offer.price;
            entry["price"]["money"] = "score";
            packages.append(entry);
        }
        body["score"] = int64Json(self.score);
        body["pills"] = int64Json(account->pills);
        body["packages"] = packages;
        return json(200, body);
    }
    FieldReader fields(call.body);
    int64_t amount = 0;
    fields.integer("amount", amount, 1, 1000);
    if (!fields.ok())
        return badRequest(fields.reason());
    // The offer is chosen by its pill amount: the first offer whose pills equal the requested
    // amount.
    const std::vector<sample::PointsOffer>& offers = sample::pointsOffers();
    const auto offer = std::find_if(offers.begin(), offers.end(),
                                    [amount](const sample::PointsOffer& o) { return o.pills == amount; });
    if (offer == offers.end())
        return refusal(404, kUnknownOffer, "没有这种兑换");
    if (self.score < offer->price)
        return refusal(403, kTooFewPoints, "积分不足");
    // Points come out of the arena entry and pills go to the account, so both rows are written.
    self.score -= offer->price;
    account->pills += offer->pills;
    m_store.updateAccount(*account);
    writeEntry(m_store, self);
    body["pills"] = int64Json(account->pills);
    body["score"] = int64Json(self.score);
    return json(200, body);
}

} // namespace standin
