// The stand-in server's shop: summoning (prices, free draws on a timer, the count to the
// sure purple hero), brocade bags bought with talvek orders or ingots, and the copper draw
// a few times a day. Draws take the server's seeded random source, so a test that knows the
// seed knows the outcome.

#include <algorithm>
#include <array>

#include "GameServer.h"
#include "SampleCampaign.h"
#include "SampleEquipment.h"
#include "SampleGrowth.h"
#include "ServerCall.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Shop-only sub-error codes, numbered beside the shared ones in ServerCall.h.
enum ShopSubError {
    kNoFriendPoints = 4062,
    kNoTalvek = 4080,
    kNoCopperDrawsLeft = 4081,
};

// Each table holds one row per account, and the routes below upsert on the account key. A missing
// row means the defaults apply: SummonState's values, kStartingTalvek, and no copper draws today.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS summon_state (
    account INTEGER PRIMARY KEY,
    hu_free_at INTEGER NOT NULL, shen_free_at INTEGER NOT NULL, shen_left INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS talvek_orders (
    account INTEGER PRIMARY KEY, amount INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS copper_draws (
    account INTEGER PRIMARY KEY, day INTEGER NOT NULL, done INTEGER NOT NULL);
)";

// The draws: price and currency; the free ones come back after their wait.
struct DrawKind {
    const char* category;
    bool friendPoints;  // paid in friendship points, else ingots
    int64_t price;
    int count;
    // hu comes back every 4 hours and shen1 every 48, while yong and shen10 are always paid.
    int64_t freeEvery;  // seconds between free draws; 0: never free
};
const DrawKind kDrawKinds[] = {
    {"yong", true, 10, 1, 0},
    {"hu", false, 20, 1, 4 * 3600},
    {"shen1", false, 30, 1, 48 * 3600},
    {"shen10", false, 270, 10, 0},
};
// Top-tier draws until the purple hero comes for sure.
constexpr int kShenRun = 10;
// Talvek orders a new account holds.
constexpr int64_t kStartingTalvek = 5;

// The bags: normal for talvek orders, advanced for ingots.
struct BagKind {
    const char* type;
    const char* money;
    int64_t price;
};
const BagKind kBags[] = {{"normal", "talvek", 1}, {"advanced", "gold", 50}};

// The copper draw: ingots for copper, the price and yield growing with each draw of the day.
constexpr int kCopperDrawsADay = 5;
// Both grow with the draw number of the day: the first draw costs 10 ingots for 2000 copper, and
// the fifth costs 50 for 4000.
int64_t copperDrawPrice(int done) { return 10 + 10 * done; }
int64_t copperDrawYield(int done) { return 2000 + 500 * done; }

// Null for an unknown category, which summon refuses with 400.
const DrawKind* drawKind(const std::string& category)
{
    for (const DrawKind& kind : kDrawKinds)
        if (category == kind.category)
            return &kind;
    return nullptr;
}

// The starting point for an account with no row: free-at times of 0 are already past, so both free
// draws are ready, and the shen1 run begins at 10.
struct SummonState {
    int64_t huFreeAt = 0;
    int64_t shenFreeAt = 0;
    int shenLeft = kShenRun;
};

} // namespace

bool GameServer::openShopTables(std::string& error) { return m_store.execute(kSchema, error); }

int64_t GameServer::talvek(uint64_t account)
{
    StoreStatement query(m_store.database(), "SELECT amount FROM talvek_orders WHERE account = ?1");
    query.bind(1, account);
    // An account never written holds the starting 5 orders.
    return query.step() ? query.integer(0) : kStartingTalvek;
}

void GameServer::setTalvek(uint64_t account, int64_t amount)
{
    // An upsert, so the first write creates the row and later writes overwrite the amount.
    StoreStatement put(m_store.database(),
                       "INSERT INTO talvek_orders (account, amount) VALUES (?1, ?2) "
                       "ON CONFLICT(account) DO UPDATE SET amount = excluded.amount");
    put.bind(1, account).bind(2, amount).run();
}

namespace {

SummonState readSummonState(sqlite3* db, uint64_t account)
{
    StoreStatement query(db, "SELECT hu_free_at, shen_free_at, shen_left FROM summon_state WHERE account = ?1");
    query.bind(1, account);
    SummonState state;
    if (query.step()) {
        state.huFreeAt = query.integer(0);
        state.shenFreeAt = query.integer(1);
        state.shenLeft = static_cast<int>(query.integer(2));
    }
    return state;
}

void writeSummonState(sqlite3* db, uint64_t account, const SummonState& state)
{
    StoreStatement put(db, "INSERT INTO summon_state (account, hu_free_at, shen_free_at, shen_left) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(account) DO UPDATE SET "
                           "hu_free_at = excluded.hu_free_at, shen_free_at = excluded.shen_free_at, "
                           "shen_left = excluded.shen_left");
    put.bind(1, account).bind(2, state.huFreeAt).bind(3, state.shenFreeAt).bind(4, state.shenLeft).run();
}

// Seconds to the next free draw of the kind, or -1 for a kind never free.
int64_t countdown(const DrawKind& kind, const SummonState& state, int64_t now)
{
    if (kind.freeEvery == 0)
        return -1;
    // hu keeps its own timer; shen1, the only other free kind, uses the shen timer.
    const int64_t freeAt = std::string(kind.category) == "hu" ? state.huFreeAt : state.shenFreeAt;
    // Clamped to 0, which is the value that marks a free draw as ready.
    return std::max<int64_t>(0, freeAt - now);
}

std::vector<const sample::UnitModel*> heroesOfQuality(int low, int high)
{
    std::vector<const sample::UnitModel*> pool;
    for (const sample::UnitModel& model : sample::heroModels())
        if (model.quality >= low && model.quality <= high)
            pool.push_back(&model);
    return pool;
}

} // namespace

// Only reads the state and writes nothing, so asking neither starts nor spends a timer.
ServerReply GameServer::summonInfo(Call& call)
{
    const SummonState state = readSummonState(m_store.database(), call.account);
    Json::Value categories(Json::arrayValue);
    for (const DrawKind& kind : kDrawKinds) {
        Json::Value entry(Json::objectValue);
        entry["category"] = kind.category;
        const int64_t wait = countdown(kind, state, now());
        // Never-free kinds get null rather than -1. "times" is the number of draws left in the
        // shen1 run, and 0 for the other kinds.
        entry["countdown"] = wait < 0 ? Json::Value() : int64Json(wait);
        entry["price"]["money"] = kind.friendPoints ? "friend" : "gold";
        entry["price"]["amount"] = int64Json(kind.price);
        entry["times"] = std::string(kind.category) == "shen1" ? state.shenLeft : 0;
        categories.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["categories"] = categories;
    return json(200, body);
}

ServerReply GameServer::summon(Call& call)
{
    FieldReader fields(call.body);
    std::string category;
    if (!fields.text("category", category, 16))
        return badRequest(fields.reason());
    const DrawKind* kind = drawKind(category);
    if (!kind)
        return refusal(400, kBadRequest, "没有这种点将");
    // The account is held as a copy here, so currency spent below reaches the store only at
    // updateAccount.
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    SummonState state = readSummonState(m_store.database(), call.account);
    const int64_t time = now();
    // Only hu and shen1 can reach 0. A free draw costs nothing and pushes its timer on: a hu draw
    // at time 1000 sets huFreeAt to 15400.
    if (countdown(*kind, state, time) == 0) {
        (category == "hu" ? state.huFreeAt : state.shenFreeAt) = time + kind->freeEvery;
    } else if (kind->friendPoints) {
        if (account->friendPoints < kind->price)
            return refusal(403, kNoFriendPoints, "友情点不足");
        account->friendPoints -= kind->price;
    } else {
        if (account->ingots < kind->price)
            return noIngots();
        account->ingots -= kind->price;
    }

    // The pools: yong white and green, hu up to blue, top-tier blue and purple.
    const bool topTier = category == "shen1" || category == "shen10";
    // The quality ranges are 1 to 2 for yong, 1 to 3 for hu and 3 only for top tier; purple heroes
    // are quality 4.
    const std::vector<const sample::UnitModel*> pool =
        category == "yong" ? heroesOfQuality(1, 2) : category == "hu" ? heroesOfQuality(1, 3) : heroesOfQuality(3, 3);
    const std::vector<const sample::UnitModel*> purple = heroesOfQuality(4, 4);
    std::vector<const sample::UnitModel*> drawn;
    for (int i = 0; i < kind->count; ++i) {
        bool isPurple = false;
        if (topTier && !purple.empty()) {
            // One in ten, and for sure on the last of a run (or the last of ten at once).
            isPurple = std::uniform_int_distribution<int>(0, 9)(m_random) == 0;
            // shenLeft at 1 marks the run's last draw. A fresh run counts 10, 9, … 2 across nine
            // draws without a purple, so the tenth draw is forced purple.
            if (category == "shen1" && state.shenLeft <= 1)
                isPurple = true;
            // The tenth hero of a ten-draw is forced purple only when the first nine held none.
            if (category == "shen10" && i == kind->count - 1 &&
                std::none_of(drawn.begin(), drawn.end(), [](const sample::UnitModel* m) { return m->quality == 4; }))
                isPurple = true;
        }
        // An empty regular pool falls back to purple; when both pools are empty the loop stops and
        // fewer heroes than count are drawn.
        const std::vector<const sample::UnitModel*>& from = isPurple || pool.empty() ? purple : pool;
        if (from.empty())
            break;
        drawn.push_back(from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(m_random)]);
    }
    if (category == "shen1")
        state.shenLeft = drawn.size() == 1 && drawn[0]->quality == 4 ? kShenRun : std::max(1, state.shenLeft - 1);

    Json::Value characters(Json::arrayValue);
    for (const sample::UnitModel* model : drawn) {
        Hero hero;
        hero.model = model->id;
        hero.quality = model->quality;
        // addHero assigns the uid; level and rating are whatever a new Hero starts with.
        hero.uid = m_store.addHero(call.account, hero);
        const sample::UnitValues values = sample::unitBaseValues(*model);
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(hero.uid);
        entry["model"] = model->id;
        entry["exp"] = 0;
        entry["level"] = hero.level;
        entry["rating"] = hero.qualityLevel;
        entry["attack"] = values.attack;
        entry["defense"] = values.defence;
        entry["life"] = values.health;
        characters.append(entry);
    }
    // Balances and summon state are written only after every hero has been added, and the reply
    // reports the new balances.
    m_store.updateAccount(*account);
    writeSummonState(m_store.database(), call.account, state);
    Json::Value body(Json::objectValue);
    // The draw's reply names ingots "golds".
    body["golds"] = int64Json(account->ingots);
    body["friend"] = int64Json(account->friendPoints);
    body["characters"] = characters;
    return json(200, body);
}

// A fixed price list; the call carries nothing this handler needs.
ServerReply GameServer::bagPrices(Call& call)
{
    (void)call;
    Json::Value boxes(Json::arrayValue);
    for (const BagKind& bag : kBags) {
        Json::Value entry(Json::objectValue);
        entry["type"] = bag.type;
        entry["price"]["amount"] = int64Json(bag.price);
        entry["price"]["money"] = bag.money;
        boxes.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["boxs"] = boxes;
    return json(200, body);
}

ServerReply GameServer::openBag(Call& call)
{
    FieldReader fields(call.body);
    std::string type;
    if (!fields.text("type", type, 16))
        return badRequest(fields.reason());
    const BagKind* bag = nullptr;
    for (const BagKind& each : kBags)
        if (type == each.type)
            bag = &each;
    if (!bag)
        return refusal(400, kBadRequest, "没有这种锦囊");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Read even for an ingot bag and written back below either way, so an account's default 5
    // becomes a stored row on its first bag.
    int64_t orders = talvek(call.account);
    if (std::string(bag->money) == "talvek") {
        if (orders < bag->price)
            return refusal(403, kNoTalvek, "Talvek密令不足");
        orders -= bag->price;
    } else {
        if (account->ingots < bag->price)
            return noIngots();
        account->ingots -= bag->price;
    }

    // The reward: copper, pills, an item or pieces of one; the advanced bag gives more.
    const int scale = bag == &kBags[1] ? 3 : 1;
    const std::vector<sample::EquipmentModel>& models = sample::equipmentModels();
    // Four equally likely outcomes: copper, pills, one item, or pieces. With no equipment models
    // the result is copper.
    const int roll = std::uniform_int_distribution<int>(0, 3)(m_random);
    Json::Value box(Json::objectValue);
    if (roll == 0 || models.empty()) {
        // A normal bag gives 500 to 2000 copper in steps of 500; an advanced bag gives 1500 to
        // 6000.
        const int64_t coppers = 500 * scale * std::uniform_int_distribution<int>(1, 4)(m_random);
        account->coppers += coppers;
        box["type"] = "copper";
        box["coppers"] = int64Json(coppers);
    } else if (roll == 1) {
        // 1 to 3 pills from a normal bag, or 3, 6 or 9 from an advanced one.
        const int64_t pills = scale * std::uniform_int_distribution<int>(1, 3)(m_random);
        account->pills += pills;
        box["type"] = "pill";
        box["pills"] = int64Json(pills);
    } else {
        const sample::EquipmentModel& model = models[std::uniform_int_distribution<size_t>(0, models.size() - 1)(m_random)];
        if (roll == 2) {
            // The item's level equals the scale: 1 from a normal bag, 3 from an advanced one.
            const int level = scale;
            Json::Value item(Json::objectValue);
            item["uid"] = uint64Json(addItem(call.account, model.id, level, 0));
            item["model"] = model.id;
            item["level"] = level;
            box["type"] = "equipment";
            box["equipments"].append(item);
        } else {
            // 2 pieces of the model, or 6 from an advanced bag.
            const int amount = 2 * scale;
            addPieces(call.account, model.id, amount);
            Json::Value piece(Json::objectValue);
            piece["model"] = model.id;
            piece["amount"] = amount;
            box["type"] = "piece";
            box["pieces"].append(piece);
        }
    }
    m_store.updateAccount(*account);
    // The account and the orders are written only after the reward is settled; every refusal above
    // returns before either write.
    setTalvek(call.account, orders);
    Json::Value body(Json::objectValue);
    body["numbers"]["golds"] = int64Json(account->ingots);
    body["numbers"]["coppers"] = int64Json(account->coppers);
    body["numbers"]["talvek"] = int64Json(orders);
    body["numbers"]["pills"] = int64Json(account->pills);
    body["box"] = box;
    return json(200, body);
}

ServerReply GameServer::copperDraw(Call& call)
{
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    StoreStatement query(m_store.database(), "SELECT day, done FROM copper_draws WHERE account = ?1");
    query.bind(1, call.account);
    // A row from an earlier day counts as no draws today, so the count resets whenever today()
    // changes.
    int done = query.step() && query.integer(0) == today() ? static_cast<int>(query.integer(1)) : 0;
    // GET only reports the state; POST buys one draw.
    if (call.request.method == "POST") {
        if (done >= kCopperDrawsADay)
            return refusal(423, kNoCopperDrawsLeft, "今日招财次数已满");
        if (account->ingots < copperDrawPrice(done))
            return noIngots();
        account->ingots -= copperDrawPrice(done);
        account->coppers += copperDrawYield(done);
        ++done;
        m_store.updateAccount(*account);
        StoreStatement put(m_store.database(), "INSERT INTO copper_draws (account, day, done) VALUES (?1, ?2, ?3) "
                                               "ON CONFLICT(account) DO UPDATE SET day = excluded.day, done = excluded.done");
        // Stores today's date with the new count, replacing any earlier day's row.
        put.bind(1, call.account).bind(2, today()).bind(3, done).run();
    }
    Json::Value body(Json::objectValue);
    // This reply names ingots "silvers" and copper "coppers".
    body["silvers"] = int64Json(account->ingots);
    body["coppers"] = int64Json(account->coppers);
    body["open"] = true;
    // The reply describes the draw after this one: after a third draw (done goes from 2 to 3) the
    // player has paid 30 for 3000, and the reply shows price 40, amount 3500 and 2 draws left.
    body["price"] = int64Json(copperDrawPrice(done));
    body["amount"] = int64Json(copperDrawYield(done));
    body["times"] = kCopperDrawsADay - done;
    return json(200, body);
}

} // namespace standin
