// The stand-in's hero collection book: the hero models a player holds and has held, the
// groups of each volume with the bonuses of the active ones, and activation, which spends
// one hero of every member model (asking first when one of them has grown past level 1).
#include <algorithm>
#include <map>
#include <set>

#include "GameServer.h"
#include "SampleArena.h"
#include "ServerCall.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// book_active_groups records the groups each account has activated. book_held_models records every
// hero model an account has been seen holding. The primary keys keep each pair only once.
const char* const kBookSchema = R"(
CREATE TABLE IF NOT EXISTS book_active_groups (
    account INTEGER NOT NULL, group_id INTEGER NOT NULL,
    PRIMARY KEY (account, group_id));
CREATE TABLE IF NOT EXISTS book_held_models (
    account INTEGER NOT NULL, model INTEGER NOT NULL,
    PRIMARY KEY (account, model));
)";

// Sub-codes sent with the collection refusals below.
enum BookSubError {
    kUnknownVolume = 4100,
    kUnknownGroup = 4101,
    kGroupActive = 4102,
    kMemberMissing = 4103,
    kMemberFighting = 4104,
    kMemberGrown = 4105,
};


// Any type other than attack or defense is named "life".
const char* additionName(int type)
{
    return type == sample::kAddAttack ? "attack" : type == sample::kAddDefense ? "defense" : "life";
}

// Returns the ids of the groups the account has activated.
std::set<unsigned> activeGroups(AccountStore& store, uint64_t account)
{
    StoreStatement query(store.database(), "SELECT group_id FROM book_active_groups WHERE account = ?1");
    query.bind(1, account);
    std::set<unsigned> ids;
    while (query.step())
        ids.insert(static_cast<unsigned>(query.integer(0)));
    return ids;
}

// Models held now are remembered as held, so they stay held once the heroes are gone.
std::set<unsigned> rememberHeld(AccountStore& store, uint64_t account, const std::vector<Hero>& heroes)
{
    // INSERT OR IGNORE turns an already remembered model into a no-op, so the call can be
    // repeated. The returned set holds every model remembered, the current ones included.
    for (const Hero& hero : heroes) {
        StoreStatement insert(store.database(), "INSERT OR IGNORE INTO book_held_models(account, model) VALUES (?1, ?2)");
        insert.bind(1, account).bind(2, hero.model);
        insert.run();
    }
    StoreStatement query(store.database(), "SELECT model FROM book_held_models WHERE account = ?1");
    query.bind(1, account);
    std::set<unsigned> held;
    while (query.step())
        held.insert(static_cast<unsigned>(query.integer(0)));
    return held;
}

} // namespace

bool GameServer::openBook(std::string& error) { return m_store.execute(kBookSchema, error); }

ServerReply GameServer::bookCount(Call& call)
{
    // Only heroes held now count here, not remembered ones, since activation spends current
    // heroes.
    std::set<unsigned> holding;
    for (const Hero& hero : m_store.heroes(call.account))
        holding.insert(hero.model);
    const std::set<unsigned> active = activeGroups(m_store, call.account);
    int ready[2] = {0, 0};
    for (const sample::CollectionGroup& group : sample::collectionGroups()) {
        const bool held = std::all_of(group.members.begin(), group.members.end(),
                                      [&holding](unsigned model) { return holding.count(model) > 0; });
        // A group counts when every member model is held now and the group is not yet active. Only
        // volumes 0 and 1 are tallied, reported as "han" and "warlord"; groups of any other volume
        // are left out.
        if (held && !active.count(group.id) && group.volume >= 0 && group.volume <= 1)
            ++ready[group.volume];
    }
    Json::Value body(Json::objectValue);
    body["count"] = ready[0] + ready[1];
    body["han"] = ready[0];
    body["warlord"] = ready[1];
    body["new"] = false;
    return json(200, body);
}

ServerReply GameServer::bookModels(Call& call)
{
    // "holding" lists the models held now. "held" lists every remembered model, which includes the
    // current ones, and the call also records those.
    const std::vector<Hero> heroes = m_store.heroes(call.account);
    std::set<unsigned> holding;
    for (const Hero& hero : heroes)
        holding.insert(hero.model);
    Json::Value body(Json::objectValue);
    body["holding"] = Json::Value(Json::arrayValue);
    body["held"] = Json::Value(Json::arrayValue);
    for (unsigned model : holding)
        body["holding"].append(model);
    for (unsigned model : rememberHeld(m_store, call.account, heroes))
        body["held"].append(model);
    return json(200, body);
}

ServerReply GameServer::bookGroups(Call& call)
{
    // The volume comes from the second path segment; a negative value from collectionVolume means
    // there is no such volume.
    const int volume = sample::collectionVolume(call.segments[1]);
    if (volume < 0)
        return refusal(404, kUnknownVolume, "没有这一卷");
    const std::set<unsigned> active = activeGroups(m_store, call.account);
    Json::Value groups(Json::arrayValue);
    int count = 0, activeCount = 0;
    // Bonuses of active groups are summed by addition type; a type with no active group reads as 0
    // from the map.
    std::map<int, int> added;
    for (const sample::CollectionGroup& group : sample::collectionGroups()) {
        if (group.volume != volume)
            continue;
        const bool isActive = active.count(group.id) > 0;
        ++count;
        if (isActive) {
            ++activeCount;
            added[group.additionType] += group.amount;
        }
        Json::Value entry(Json::objectValue);
        entry["id"] = group.id;
        entry["name"] = group.name;
        entry["addition_amount"] = group.amount;
        entry["addition_type"] = additionName(group.additionType);
        entry["is_active"] = isActive;
        entry["model_ids"] = Json::Value(Json::arrayValue);
        for (unsigned model : group.members)
            entry["model_ids"].append(model);
        groups.append(entry);
    }
    const sample::VolumeBonus bonus = sample::collectionVolumeBonus(volume);
    Json::Value body(Json::objectValue);
    body["groups_count"] = count;
    body["active_groups_count"] = activeCount;
    body["add_attack"] = added[sample::kAddAttack];
    body["add_defense"] = added[sample::kAddDefense];
    body["add_life"] = added[sample::kAddLife];
    body["percent_addition_type"] = additionName(bonus.additionType);
    body["percent_addition_amount"] = bonus.percent;
    body["groups"] = groups;
    return json(200, body);
}

ServerReply GameServer::bookActivate(Call& call)
{
    bool force = false;
    // The force flag must be present in the query, or the request is refused.
    if (!call.queryFlag("force", force))
        return badRequest("缺少 force");
    const std::string& idText = call.segments[1];
    const sample::CollectionGroup* group = nullptr;
    // The group is matched by comparing its id, written as decimal text, with the path segment.
    for (const sample::CollectionGroup& candidate : sample::collectionGroups())
        if (std::to_string(candidate.id) == idText)
            group = &candidate;
    if (!group)
        return refusal(404, kUnknownGroup, "没有这个组合");
    if (activeGroups(m_store, call.account).count(group->id))
        return refusal(403, kGroupActive, "该组合已激活");

    // One hero a member: outside the fight order first, then the lowest level.
    const std::vector<Hero> heroes = m_store.heroes(call.account);
    // Models are remembered before any heroes are spent, so the spent models stay in the held
    // list.
    rememberHeld(m_store, call.account, heroes);
    const std::vector<uint64_t> order = m_store.fightOrder(call.account);
    auto fighting = [&order](const Hero& hero) { return std::find(order.begin(), order.end(), hero.uid) != order.end(); };
    std::vector<const Hero*> spent;
    for (unsigned model : group->members) {
        const Hero* pick = nullptr;
        for (const Hero& hero : heroes) {
            if (hero.model != model)
                continue;
            // Among heroes of the model, one outside the fight order beats one in it; between two
            // equally placed, the lower level wins. For example, a level-1 hero in the order and a
            // level-5 hero outside it give the level-5 one.
            if (!pick || (fighting(*pick) && !fighting(hero)) ||
                (fighting(*pick) == fighting(hero) && hero.level < pick->level))
                pick = &hero;
        }
        if (!pick)
            return refusal(403, kMemberMissing, "组合武将不全");
        // The pick is fighting only when every hero of this model is in the fight order.
        if (fighting(*pick))
            return refusal(403, kMemberFighting, "上阵武将不能用来激活");
        spent.push_back(pick);
    }
    // Without force, any chosen hero above level 1 brings a 409, so the client can ask the player
    // and send again with force set.
    if (!force)
        for (const Hero* hero : spent)
            if (hero->level > 1)
                return refusal(409, kMemberGrown, "武将等级超过1级");
    // Every refusal comes before this loop, so either all chosen heroes are spent and the group is
    // activated, or no hero is removed.
    for (const Hero* hero : spent) {
        // What the spent hero wore goes back to the player's items.
        StoreStatement undress(m_store.database(), "UPDATE equipments SET hero = NULL WHERE account = ?1 AND hero = ?2");
        undress.bind(1, call.account).bind(2, hero->uid);
        undress.run();
        StoreStatement remove(m_store.database(), "DELETE FROM heroes WHERE uid = ?1 AND account = ?2");
        remove.bind(1, hero->uid).bind(2, call.account);
        remove.run();
    }
    StoreStatement insert(m_store.database(), "INSERT INTO book_active_groups(account, group_id) VALUES (?1, ?2)");
    insert.bind(1, call.account).bind(2, group->id);
    insert.run();
    return noContent();
}

} // namespace standin
