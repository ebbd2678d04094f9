// The stand-in server's equipment: the items and pieces each account holds, who wears what,
// combining pieces, strengthening, replacing a hero's items, valuing and selling.

#include <algorithm>
#include <map>
#include <set>

#include "GameServer.h"
#include "SampleEquipment.h"
#include "ServerCall.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Sub-error codes; the client knows 3008 (the highest level) by number.
enum EquipmentSubError {
    kAtHighestLevel = 3008,
    kNotYourItem = 4070,
    kNotEnoughPieces = 4071,
    kNotEnoughCoppers = 4072,
    kNoSuchModel = 4073,
    kWrongSlot = 4074,
    kNotYourEquipmentHero = 4075,
};

// Valued or sold at once; the client's own list holds no more.
constexpr size_t kMaxItemsARequest = 3000;

// Rows persist across runs because both tables are created only if missing. A NULL hero column
// means the item is worn by no one. The primary key on (account, model) keeps one amount row per
// piece model for each account.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS equipments (
    uid INTEGER PRIMARY KEY,
    account INTEGER NOT NULL,
    model INTEGER NOT NULL, level INTEGER NOT NULL,
    hero INTEGER);
CREATE INDEX IF NOT EXISTS equipments_of_account ON equipments(account);
CREATE TABLE IF NOT EXISTS pieces (
    account INTEGER NOT NULL, model INTEGER NOT NULL, amount INTEGER NOT NULL,
    PRIMARY KEY (account, model));
)";

// Indexed by an equipment model's type, 1 to 3; index 0 is empty so type numbers index directly.
// replaceEquipment checks the type range before it indexes.
const char* const kSlotNames[] = {"", "arm", "armor", "ornament"};

// The "equipments" list of a request: 1 to kMaxItemsARequest distinct uids, in order.
bool readUidList(const Json::Value& body, std::vector<uint64_t>& uids, std::string& reason)
{
    // A body that is not an object reads as null here, so it fails the isArray test below with the
    // same reason as a missing list.
    const Json::Value& list = body.isObject() ? body["equipments"] : Json::Value::nullSingleton();
    if (!list.isArray() || list.empty() || list.size() > kMaxItemsARequest) {
        reason = "\"equipments\" must list 1 to 3000 items";
        return false;
    }
    // Rejects zero, non-integer ids and repeats: [5, 7, 5] fails at the third entry. The
    // distinctness is what lets sellEquipment compare counts.
    std::set<uint64_t> seen;
    for (const Json::Value& value : list) {
        if (!value.isUInt64() || value.asUInt64() == 0 || !seen.insert(value.asUInt64()).second) {
            reason = "\"equipments\" must hold distinct item ids";
            return false;
        }
        // Request order is kept, so valueEquipment answers in the order the client listed.
        uids.push_back(value.asUInt64());
    }
    return true;
}

} // namespace

// Runs the whole schema in one execute; open calls it right after the store opens and before the
// other table sets.
bool GameServer::openEquipmentTables(std::string& error) { return m_store.execute(kSchema, error); }

std::vector<GameServer::Item> GameServer::items(uint64_t account)
{
    // Only the account's own rows, in ascending uid order; a NULL hero becomes 0 in the Item, the
    // value addItem turns back into NULL.
    StoreStatement query(m_store.database(), "SELECT uid, model, level, hero FROM equipments WHERE account = ?1 ORDER BY uid");
    query.bind(1, account);
    std::vector<Item> list;
    while (query.step())
        list.push_back({static_cast<uint64_t>(query.integer(0)), static_cast<unsigned>(query.integer(1)),
                        static_cast<int>(query.integer(2)),
                        query.isNull(3) ? 0 : static_cast<uint64_t>(query.integer(3))});
    return list;
}

std::optional<GameServer::Item> GameServer::item(uint64_t account, uint64_t uid)
{
    StoreStatement query(m_store.database(),
                         "SELECT uid, model, level, hero FROM equipments WHERE account = ?1 AND uid = ?2");
    query.bind(1, account).bind(2, uid);
    // Filtering by account as well as uid means another account's item looks the same as a missing
    // one, so callers use this as their ownership check.
    if (!query.step())
        return std::nullopt;
    return Item{uid, static_cast<unsigned>(query.integer(1)), static_cast<int>(query.integer(2)),
                query.isNull(3) ? 0 : static_cast<uint64_t>(query.integer(3))};
}

uint64_t GameServer::addItem(uint64_t account, unsigned model, int level, uint64_t hero)
{
    // The next uid is one past the highest across every account, so uids are unique server-wide;
    // an empty table gives 700001.
    StoreStatement next(m_store.database(), "SELECT COALESCE(MAX(uid), 700000) + 1 FROM equipments");
    next.step();
    const uint64_t uid = static_cast<uint64_t>(next.integer(0));
    StoreStatement insert(m_store.database(),
                          "INSERT INTO equipments(uid, account, model, level, hero) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, uid).bind(2, account).bind(3, model).bind(4, level);
    // Hero 0 stands for unworn and is stored as NULL, matching how items() and item() read it
    // back.
    if (hero)
        insert.bind(5, hero);
    else
        insert.bindNull(5);
    insert.run();
    return uid;
}

std::map<unsigned, int64_t> GameServer::pieces(uint64_t account)
{
    StoreStatement query(m_store.database(), "SELECT model, amount FROM pieces WHERE account = ?1 ORDER BY model");
    query.bind(1, account);
    std::map<unsigned, int64_t> amounts;
    while (query.step())
        amounts[static_cast<unsigned>(query.integer(0))] = query.integer(1);
    return amounts;
}

void GameServer::addPieces(uint64_t account, unsigned model, int64_t amount)
{
    // Reads every piece row of the account to find the current amount. The sum is clamped at zero:
    // holding 5 and adding -8 gives 0, and a zero total deletes the row, so pieces() never lists a
    // zero amount.
    const auto held = pieces(account);
    const auto found = held.find(model);
    const int64_t total = std::max<int64_t>(0, (found == held.end() ? 0 : found->second) + amount);
    if (total == 0) {
        StoreStatement erase(m_store.database(), "DELETE FROM pieces WHERE account = ?1 AND model = ?2");
        erase.bind(1, account).bind(2, model).run();
        return;
    }
    StoreStatement put(m_store.database(), "INSERT OR REPLACE INTO pieces(account, model, amount) VALUES (?1, ?2, ?3)");
    put.bind(1, account).bind(2, model).bind(3, total).run();
}

void GameServer::grantStartingEquipment(uint64_t account, uint64_t firstHero)
{
    for (const sample::StartingItem& kit : sample::startingEquipment())
        addItem(account, kit.model, kit.level, kit.worn ? firstHero : 0);
    for (const sample::StartingPieces& kit : sample::startingPieces())
        addPieces(account, kit.model, kit.amount);
}

void GameServer::fillEquipment(uint64_t account, Json::Value& player)
{
    // Three arrays for the player record: every item, one link per worn item pairing hero and item
    // uids, and each held piece model with its amount.
    Json::Value list(Json::arrayValue), links(Json::arrayValue), pieceList(Json::arrayValue);
    for (const Item& each : items(account)) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(each.uid);
        entry["model_id"] = each.model;
        entry["level"] = each.level;
        list.append(entry);
        if (each.hero) {
            Json::Value link(Json::objectValue);
            link["character_uid"] = uint64Json(each.hero);
            link["equipment_uid"] = uint64Json(each.uid);
            links.append(link);
        }
    }
    for (const auto& held : pieces(account)) {
        Json::Value entry(Json::objectValue);
        entry["id"] = held.first;
        entry["amount"] = int64Json(held.second);
        pieceList.append(entry);
    }
    player["equipments"] = list;
    player["equipments_map_characters"] = links;
    player["pieces"] = pieceList;
}

Json::Value GameServer::wornItems(uint64_t account, uint64_t hero)
{
    Json::Value list(Json::arrayValue);
    for (const Item& each : items(account))
        if (each.hero == hero) {
            Json::Value entry(Json::objectValue);
            entry["uid"] = uint64Json(each.uid);
            list.append(entry);
        }
    return list;
}

// POST pieces/<model>/equipment: the pieces one combination takes become a new item.
ServerReply GameServer::combinePieces(Call& call)
{
    // segments[1] is the model in the path; a value beyond 32 bits is refused before the unsigned
    // cast, and a model with no sample entry answers 404.
    uint64_t model = 0;
    const sample::EquipmentModel* made =
        parseId(call.segments[1], model) && model <= 0xffffffffu ? sample::equipmentModel(unsigned(model)) : nullptr;
    if (!made)
        return refusal(404, kNoSuchModel, "没有这种装备");
    const auto held = pieces(call.account);
    const auto found = held.find(made->id);
    // The model's pieces held, as many as its quality counts (none for a quality without a count).
    if (found == held.end() || !sample::piecesCombine(made->quality, found->second))
        return refusal(403, kNotEnoughPieces, "碎片数量不足");
    // The held amount is kept before addPieces changes the row, so the reply can report what
    // remains: holding 30 with 20 needed reports 10.
    const int64_t owned = found->second;
    const int64_t needed = sample::piecesToCombine(made->quality);
    addPieces(call.account, made->id, -needed);
    // A combined item starts at level 1 and is worn by no one.
    const uint64_t uid = addItem(call.account, made->id, 1, 0);
    Json::Value body(Json::objectValue);
    body["equipment"]["uid"] = uint64Json(uid);
    body["equipment"]["model"] = made->id;
    body["equipment"]["level"] = 1;
    body["piece"]["model"] = made->id;
    body["piece"]["amount"] = int64Json(owned - needed);
    return json(200, body);
}

// PUT equipments/<uid>/level/preview and PUT equipments/<uid>/level.
ServerReply GameServer::strengthen(Call& call)
{
    uint64_t uid = 0;
    // A uid that fails to parse, belongs to another account, or has no sample model all give the
    // same 404.
    const std::optional<Item> held = parseId(call.segments[1], uid) ? item(call.account, uid) : std::nullopt;
    const sample::EquipmentModel* model = held ? sample::equipmentModel(held->model) : nullptr;
    if (!model)
        return refusal(404, kNotYourItem, "没有这件装备");
    if (held->level >= sample::kMaxEquipmentLevel)
        return refusal(403, kAtHighestLevel, "装备已达最高等级");
    // The price is charged for the current level, while "force" shows the item's value at the next
    // level.
    const int64_t price = sample::strengthenPrice(*model, held->level);
    const int next = held->level + 1;
    // The preview route has four segments (equipments, uid, level, preview); the upgrade route has
    // three.
    const bool preview = call.segments.size() == 4;
    Json::Value force(Json::arrayValue);
    Json::Value amount(Json::objectValue);
    amount["amount"] = int64Json(sample::equipmentValue(*model, next));
    force.append(amount);
    Json::Value body(Json::objectValue);
    // The preview returns before any account is loaded or row written.
    if (preview) {
        body["price"]["amount"] = int64Json(price);
        body["equipment"]["level"] = next;
        body["equipment"]["force"] = force;
        return json(200, body);
    }
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // Coppers are checked before anything is written, so a refusal here leaves nothing to roll
    // back.
    if (account->coppers < price)
        return refusal(403, kNotEnoughCoppers, "铜钱不足");
    account->coppers -= price;
    m_store.updateAccount(*account);
    StoreStatement update(m_store.database(), "UPDATE equipments SET level = ?1 WHERE uid = ?2 AND account = ?3");
    // The update is limited to the caller's account as well as the uid, as in item().
    update.bind(1, next).bind(2, uid).bind(3, call.account).run();
    body["coppers"] = int64Json(account->coppers);
    // Combat power is computed after the level update, inside the same transaction.
    body["force"] = int64Json(combatPower(call.account));
    body["equipment"]["uid"] = uint64Json(uid);
    body["equipment"]["level"] = next;
    body["equipment"]["force"] = force;
    return json(200, body);
}

// PUT characters/<uid>/equipments: the hero's whole new set, one item a slot; items another
// hero wore move over, items the hero wore and no longer lists are taken off.
ServerReply GameServer::replaceEquipment(Call& call)
{
    uint64_t hero = 0;
    bool owned = false;
    // The hero in the path must be among the account's heroes; an unparsable uid leaves owned
    // false and gets the same refusal.
    if (parseId(call.segments[1], hero))
        for (const Hero& each : m_store.heroes(call.account))
            owned = owned || each.uid == hero;
    if (!owned)
        return refusal(403, kNotYourEquipmentHero, "武将不属于你");
    const Json::Value& list = call.body["equipments"];
    // An empty list is accepted: every item the hero wore is taken off and nothing is put on.
    if (!list.isArray() || list.size() > 3)
        return badRequest("\"equipments\" must list at most 3 items");
    std::vector<uint64_t> chosen;
    std::set<int> slots;
    for (const Json::Value& entry : list) {
        FieldReader fields(entry);
        std::string slot;
        uint64_t uid = 0;
        // Both fields are read first, and the failing one's reason is reported when there is one;
        // an entry that is not an object otherwise gets its own message.
        fields.text("type", slot, 16);
        fields.unsignedId("uid", uid);
        if (!entry.isObject() || !fields.ok())
            return badRequest(fields.ok() ? "an entry is not an object" : fields.reason());
        const std::optional<Item> held = item(call.account, uid);
        const sample::EquipmentModel* model = held ? sample::equipmentModel(held->model) : nullptr;
        if (!model)
            return refusal(403, kNotYourItem, "装备不属于你");
        // The type must be 1 to 3, the "type" text must be that slot's name, and each slot may be
        // filled once: two armors in one request fail at the second insert.
        if (model->type < 1 || model->type > 3 || slot != kSlotNames[model->type] || !slots.insert(model->type).second)
            return refusal(403, kWrongSlot, "装备与位置不符");
        chosen.push_back(uid);
    }
    // All entries are checked before any write. Clearing the hero's items first and then pointing
    // each chosen item at the hero takes off what was dropped and moves over any item another hero
    // wore, since a row holds a single hero.
    StoreStatement off(m_store.database(), "UPDATE equipments SET hero = NULL WHERE account = ?1 AND hero = ?2");
    off.bind(1, call.account).bind(2, hero).run();
    for (uint64_t uid : chosen) {
        StoreStatement on(m_store.database(), "UPDATE equipments SET hero = ?1 WHERE account = ?2 AND uid = ?3");
        on.bind(1, hero).bind(2, call.account).bind(3, uid).run();
    }
    Json::Value body(Json::objectValue);
    body["force"] = int64Json(combatPower(call.account));
    return json(200, body);
}

std::map<uint64_t, int64_t> GameServer::salePrices(uint64_t account, const std::vector<uint64_t>& uids)
{
    // Loads all the account's items once rather than querying per uid; a uid the account does not
    // hold, or whose model has no sample entry, gets no price.
    std::map<uint64_t, Item> held;
    for (const Item& each : items(account))
        held[each.uid] = each;
    std::map<uint64_t, int64_t> prices;
    for (uint64_t uid : uids) {
        const auto found = held.find(uid);
        const sample::EquipmentModel* model = found == held.end() ? nullptr : sample::equipmentModel(found->second.model);
        if (model)
            prices[uid] = sample::salePrice(*model, found->second.level);
    }
    return prices;
}

// PUT equipments/valuation: the price of each listed item the account holds.
ServerReply GameServer::valueEquipment(Call& call)
{
    std::vector<uint64_t> uids;
    std::string reason;
    if (!readUidList(call.body, uids, reason))
        return badRequest(reason);
    const std::map<uint64_t, int64_t> prices = salePrices(call.account, uids);
    Json::Value list(Json::arrayValue);
    for (uint64_t uid : uids) {
        const auto price = prices.find(uid);
        // Items that got no price are left out silently; the reply may be shorter than the
        // request.
        if (price == prices.end())
            continue;
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(uid);
        entry["price"]["amount"] = int64Json(price->second);
        list.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["equipments"] = list;
    return json(200, body);
}

// DELETE equipments: every listed item goes (worn ones are taken off first) for copper; one
// item the account does not hold refuses the whole sale.
ServerReply GameServer::sellEquipment(Call& call)
{
    std::vector<uint64_t> uids;
    std::string reason;
    if (!readUidList(call.body, uids, reason))
        return badRequest(reason);
    const std::map<uint64_t, int64_t> prices = salePrices(call.account, uids);
    // Because readUidList refuses repeats, one missing price is enough to make the counts differ,
    // and the whole sale is refused before anything is deleted.
    if (prices.size() != uids.size())
        return refusal(403, kNotYourItem, "装备不属于你");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    int64_t total = 0;
    // Rows are deleted in ascending uid order; a worn item's link lives in its own row, so
    // deleting the row also takes it off the hero.
    for (const auto& price : prices) {
        StoreStatement erase(m_store.database(), "DELETE FROM equipments WHERE account = ?1 AND uid = ?2");
        erase.bind(1, call.account).bind(2, price.first).run();
        total += price.second;
    }
    // The sum of all prices is credited once and saved with a single account update.
    account->coppers += total;
    m_store.updateAccount(*account);
    Json::Value body(Json::objectValue);
    body["coppers"] = int64Json(account->coppers);
    body["price"]["money"] = "copper";
    body["price"]["amount"] = int64Json(total);
    return json(200, body);
}

} // namespace standin
