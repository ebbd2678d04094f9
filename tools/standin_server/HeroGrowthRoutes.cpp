// The stand-in server's hero growth: feeding heroes to another (the one-key choice, the
// previews and the upgrade), evolving with pills, cards and copper, and dismantling for
// ingots, by the sample game's rules; every change is kept in the store.

#include <algorithm>
#include <set>

#include "GameServer.h"
#include "SampleCampaign.h"
#include "SampleGrowth.h"
#include "ServerCall.h"
#include "ServerJson.h"
#include "StoreStatement.h"

namespace standin {

namespace {

// Sub-error codes; the client knows 3004 (the level cap) and 3010 (too low to dismantle).
enum GrowthSubError {
    // Each of these sub-codes goes to refuse() together with HTTP 403; the 40xx values are this
    // server's own and sit apart from the two the client already knows.
    kLevelCap = 3004,
    kTooLowToDismantle = 3010,
    kNotAMaterial = 4080,
    kGrowthCoppers = 4081,
    kHighestStep = 4082,
    kGrowthIngots = 4083,
    kGrowthPills = 4084,
    kGrowthCards = 4085,
};

// Materials fed at once; the client has far fewer slots.
constexpr size_t kMaxMaterials = 16;

// A linear search over the sample evolve steps that returns the first step whose star equals the
// rating. It returns nullptr when no step has that star, which evolveHero reads as the hero
// already being at its highest step; for example, a hero at qualityLevel 2 asks for the step with
// star 3.
const sample::EvolveStep* stepTo(int rating)
{
    for (const sample::EvolveStep& step : sample::evolveSteps())
        if (step.star == rating)
            return &step;
    return nullptr;
}

// Renames the fields to the keys the client reads: health is sent as "life" and defence as
// "defense".
Json::Value valuesJson(const sample::UnitValues& v)
{
    Json::Value values(Json::objectValue);
    values["life"] = v.health;
    values["attack"] = v.attack;
    values["defense"] = v.defence;
    return values;
}

// Weakest first: lower quality, then lower level, then the older hero.
bool weaker(const Hero& a, const Hero& b)
{
    // The final comparison on uid makes the order strict and total, so std::sort gets a consistent
    // order even when two heroes share quality and level.
    if (a.quality != b.quality)
        return a.quality < b.quality;
    if (a.level != b.level)
        return a.level < b.level;
    return a.uid < b.uid;
}

// What feeding the materials to the hero gives.
struct Feeding {
    // The sum over all materials, before any level-ups are taken off it.
    int64_t experience = 0;  // gained
    // The copper cost, a fixed amount per material regardless of what the material is.
    int64_t price = 0;
    // The hero's level after feeding, starting from its current level.
    int level = 1;
    int64_t left = 0;  // experience into the new level
    // True only when the hero reaches the level cap with experience still left over, which is then
    // thrown away.
    bool waste = false;
    // True when any material has quality 4 or above; the preview reports it so the client can warn
    // before such a hero is consumed.
    bool purple = false;
};

// Each material gives a base amount by its quality plus kMaterialExperiencePercent percent of its
// own experience, rounded down separately for each material. The total is added to the hero's
// current experience, and levels are then taken off one at a time. For example, if the hero is
// level 5 with 40 experience, gains 100, level 5 needs 80 and level 6 needs 120, then 140 becomes
// 60 at level 6 and the loop stops there.
Feeding feed(const Hero& hero, const std::vector<Hero>& materials)
{
    Feeding f;
    for (const Hero& m : materials) {
        f.experience += sample::materialExperience(m.quality) + m.experience * sample::kMaterialExperiencePercent / 100;
        f.purple = f.purple || m.quality >= 4;
    }
    f.price = sample::kCopperPerMaterial * static_cast<int64_t>(materials.size());
    f.level = hero.level;
    f.left = hero.experience + f.experience;
    while (f.level < sample::kHeroLevelCap && f.left >= sample::heroLevelExperience(f.level)) {
        f.left -= sample::heroLevelExperience(f.level);
        ++f.level;
    }
    // At the cap the leftover experience is dropped. A hero that lands on the cap exactly, with
    // nothing over, is not flagged as waste.
    if (f.level >= sample::kHeroLevelCap) {
        f.waste = f.left > 0;
        f.left = 0;
    }
    return f;
}

} // namespace

// Returns nullopt when the path segment is not a valid id, or when no hero of this account has
// that uid. Because of this, a hero belonging to another account is never returned, and each route
// refuses in that case.
std::optional<Hero> GameServer::ownedHero(uint64_t account, const std::string& segment)
{
    uint64_t uid = 0;
    if (!parseId(segment, uid))
        return std::nullopt;
    for (const Hero& hero : m_store.heroes(account))
        if (hero.uid == uid)
            return hero;
    return std::nullopt;
}

// The previews give what the hero's panel will show, so what it wears counts too.
sample::UnitValues GameServer::shownValues(uint64_t account, const Hero& hero, int level, int rating)
{
    // An unknown model yields default-constructed values, and worn items are not counted.
    const sample::UnitModel* model = sample::unitModel(hero.model);
    if (!model)
        return sample::UnitValues();
    std::vector<sample::WornItem> worn;
    // Every item whose hero field equals this hero's uid counts as worn.
    for (const Item& each : items(account))
        if (each.hero == hero.uid)
            worn.push_back(sample::WornItem{sample::equipmentModel(each.model), each.level});
    return sample::heroShownValues(*model, level, rating, worn);
}

// Writes only level, experience and quality_level back to the store. The account condition keeps
// the update to the caller's own hero.
void GameServer::storeHero(uint64_t account, const Hero& hero)
{
    StoreStatement update(m_store.database(),
                          "UPDATE heroes SET level = ?1, experience = ?2, quality_level = ?3 WHERE uid = ?4 AND account = ?5");
    update.bind(1, hero.level).bind(2, hero.experience).bind(3, hero.qualityLevel).bind(4, hero.uid).bind(5, account);
    update.run();
}

// Heroes given up leave the team and take off what they wore.
void GameServer::removeHeroes(uint64_t account, const std::vector<uint64_t>& uids)
{
    // Each hero's equipment is unworn before the hero row is deleted. The items therefore stay
    // with the account, worn by no one.
    for (uint64_t uid : uids) {
        StoreStatement unwear(m_store.database(), "UPDATE equipments SET hero = NULL WHERE hero = ?1 AND account = ?2");
        unwear.bind(1, uid).bind(2, account);
        unwear.run();
        StoreStatement remove(m_store.database(), "DELETE FROM heroes WHERE uid = ?1 AND account = ?2");
        remove.bind(1, uid).bind(2, account);
        remove.run();
    }
}

// Not fighting, level 1 at most and never evolved; never the hero fed.
bool GameServer::isUpgradeMaterial(uint64_t account, const Hero& hero, uint64_t fed)
{
    // The fight order is read again on every call, so upgradeMaterials reads it once for each hero
    // the account owns.
    const std::vector<uint64_t> team = m_store.fightOrder(account);
    return hero.uid != fed && hero.level <= 1 && hero.qualityLevel == 0 &&
           std::find(team.begin(), team.end(), hero.uid) == team.end();
}

// GET characters/<uid>/level/full/stuffs: every material below purple, weakest first.
ServerReply GameServer::upgradeMaterials(Call& call)
{
    // segments[1] is the hero uid from the path.
    const std::optional<Hero> hero = ownedHero(call.account, call.segments[1]);
    if (!hero)
        return refuse(403, kNotYourHero, "没有这个武将");
    std::vector<Hero> materials;
    for (const Hero& other : m_store.heroes(call.account))
        if (other.quality < 4 && isUpgradeMaterial(call.account, other, hero->uid))
            materials.push_back(other);
    std::sort(materials.begin(), materials.end(), weaker);
    Json::Value uids(Json::arrayValue);
    for (const Hero& m : materials)
        uids.append(uint64Json(m.uid));
    Json::Value body(Json::objectValue);
    body["stuffs"]["characters"] = uids;
    return json(200, body);
}

// GET characters/<uid>/level/full/preview: the experience from the hero's level to the cap.
ServerReply GameServer::upgradeFullPreview(Call& call)
{
    const std::optional<Hero> hero = ownedHero(call.account, call.segments[1]);
    if (!hero)
        return refuse(403, kNotYourHero, "没有这个武将");
    int64_t full = 0;
    // Adds up each level's requirement from the current level up to one below the cap. It does not
    // subtract the experience the hero already holds. A hero already at the cap gets 0.
    for (int level = hero->level; level < sample::kHeroLevelCap; ++level)
        full += sample::heroLevelExperience(level);
    Json::Value body(Json::objectValue);
    body["exp"]["full"] = int64Json(full);
    return json(200, body);
}

// PUT characters/<uid>/level/preview and PUT characters/<uid>/level with {"characters": [uids]}.
ServerReply GameServer::upgradeHero(Call& call)
{
    // The same handler serves both routes. Only the last path segment decides whether the store is
    // changed.
    const bool preview = call.segments.back() == "preview";
    std::optional<Hero> hero = ownedHero(call.account, call.segments[1]);
    if (!hero)
        return refuse(403, kNotYourHero, "没有这个武将");
    // A body that is not an object gives null, which fails isArray and gets the 400.
    const Json::Value& list = call.body.isObject() ? call.body["characters"] : Json::Value::nullSingleton();
    if (!list.isArray() || list.empty() || list.size() > kMaxMaterials)
        return badRequest("\"characters\" must list 1 to 16 heroes");
    const std::vector<Hero> owned = m_store.heroes(call.account);
    std::vector<Hero> materials;
    std::set<uint64_t> seen;
    for (const Json::Value& value : list) {
        // Entries are checked in order, so the first bad entry decides the reply. The set turns a
        // repeated id into the same 400 as a non-integer.
        if (!value.isUInt64() || !seen.insert(value.asUInt64()).second)
            return badRequest("\"characters\" must hold distinct hero ids");
        auto found = std::find_if(owned.begin(), owned.end(), [&](const Hero& h) { return h.uid == value.asUInt64(); });
        // An id that is not owned, and the fed hero itself, both get this 403, just like a hero
        // that is fighting, above level 1 or evolved.
        if (found == owned.end() || !isUpgradeMaterial(call.account, *found, hero->uid))
            return refuse(403, kNotAMaterial, "这个武将不能被吞噬");
        materials.push_back(*found);
    }
    // The cap is checked only after the list is validated, so a bad list is reported before the
    // cap.
    if (hero->level >= sample::kHeroLevelCap)
        return refuse(403, kLevelCap, "武将等级已达上限");
    const Feeding f = feed(*hero, materials);
    Json::Value body(Json::objectValue);
    // The preview changes nothing and shows the price even when the account cannot pay it.
    if (preview) {
        body["price"]["amount"] = int64Json(f.price);
        body["exp"]["count"] = int64Json(f.experience);
        body["exp"]["waste"] = f.waste;
        body["purple"]["contain"] = f.purple;
        // Values are previewed at the level reached, with the hero's current step.
        Json::Value result = valuesJson(shownValues(call.account, *hero, f.level, hero->qualityLevel));
        result["exp"] = int64Json(f.left);
        result["level"] = f.level;
        body["character"] = result;
        return json(200, body);
    }
    // A missing account row is reported as a copper shortage.
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account || account->coppers < f.price)
        return refuse(403, kGrowthCoppers, "铜钱不足");
    account->coppers -= f.price;
    m_store.updateAccount(*account);
    hero->level = f.level;
    hero->experience = f.left;
    storeHero(call.account, *hero);
    // seen holds exactly the uids of the materials; the set hands them over in ascending order.
    removeHeroes(call.account, std::vector<uint64_t>(seen.begin(), seen.end()));
    body["coppers"] = int64Json(account->coppers);
    body["force"] = int64Json(combatPower(call.account));
    body["character"]["level"] = hero->level;
    body["character"]["exp"] = int64Json(hero->experience);
    return json(200, body);
}

// GET characters/<uid>/rating/preview and PUT characters/<uid>/rating: the next step takes
// pills, the weakest other heroes of the model not fighting, and copper.
ServerReply GameServer::evolveHero(Call& call)
{
    const bool preview = call.segments.back() == "preview";
    std::optional<Hero> hero = ownedHero(call.account, call.segments[1]);
    if (!hero)
        return refuse(403, kNotYourHero, "没有这个武将");
    // The step looked up is always the one right after the current one.
    const sample::EvolveStep* step = stepTo(hero->qualityLevel + 1);
    if (!step)
        return refuse(403, kHighestStep, "已进阶到最高");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    const std::vector<uint64_t> team = m_store.fightOrder(call.account);
    std::vector<Hero> cards;
    // Cards are other heroes of the same model that are not in the fight order, at any level or
    // step. They are sorted weakest first, so the lowest ones are given up.
    for (const Hero& other : m_store.heroes(call.account))
        if (other.model == hero->model && other.uid != hero->uid &&
            std::find(team.begin(), team.end(), other.uid) == team.end())
            cards.push_back(other);
    std::sort(cards.begin(), cards.end(), weaker);
    Json::Value body(Json::objectValue);
    if (preview) {
        // The preview reports what is held next to what is required, even when the account falls
        // short.
        body["price"]["amount"] = step->copper;
        body["stuffs"]["pills"]["holding"] = int64Json(account->pills);
        body["stuffs"]["pills"]["require"] = step->pills;
        body["stuffs"]["characters"]["holding"] = static_cast<int>(cards.size());
        body["stuffs"]["characters"]["require"] = step->cards;
        // The values are shown at the current level with the next step's star.
        Json::Value after = valuesJson(shownValues(call.account, *hero, hero->level, step->star));
        after["model"] = hero->model;
        after["level"] = hero->level;
        after["exp"] = int64Json(hero->experience);
        after["rating"] = step->star;
        body["character"] = after;
        return json(200, body);
    }
    // Shortfalls are checked in the order copper, pills, cards; only the first one found is
    // reported.
    if (account->coppers < step->copper)
        return refuse(403, kGrowthCoppers, "铜钱不足");
    if (account->pills < step->pills)
        return refuse(403, kGrowthPills, "进阶丹不足");
    if (static_cast<int>(cards.size()) < step->cards)
        return refuse(403, kGrowthCards, "同名武将卡不足");
    account->coppers -= step->copper;
    account->pills -= step->pills;
    m_store.updateAccount(*account);
    std::vector<uint64_t> given;
    Json::Value deleted(Json::arrayValue);
    // This takes the first step->cards heroes from the sorted list. The card check above
    // guarantees that the list is that long.
    for (int i = 0; i < step->cards; ++i) {
        given.push_back(cards[size_t(i)].uid);
        deleted.append(uint64Json(cards[size_t(i)].uid));
    }
    removeHeroes(call.account, given);
    hero->qualityLevel = step->star;
    storeHero(call.account, *hero);
    // This route does not change souls. The reply reports the count held for the hero's model, or
    // 0 when there is no row for it.
    const std::map<unsigned, int64_t> souls = m_store.souls(call.account);
    const auto held = souls.find(hero->model);
    body["coppers"] = int64Json(account->coppers);
    body["force"] = int64Json(combatPower(call.account));
    body["pills"] = int64Json(account->pills);
    body["souls"] = int64Json(held == souls.end() ? 0 : held->second);
    body["characters"]["deleted"] = deleted;
    body["character"]["uid"] = uint64Json(hero->uid);
    body["character"]["rating"] = hero->qualityLevel;
    return json(200, body);
}

// GET characters/<uid>/recover/preview and PUT characters/<uid>/recover: a hero from level 30
// goes back to level 1 and step 0, giving back the pills and cards its steps took and a card
// of its model for every ten levels, for ingots.
ServerReply GameServer::dismantleHero(Call& call)
{
    const bool preview = call.segments.back() == "preview";
    std::optional<Hero> hero = ownedHero(call.account, call.segments[1]);
    if (!hero)
        return refuse(403, kNotYourHero, "没有这个武将");
    // Below kDismantleLevel the hero is refused with the sub-code the client knows.
    if (hero->level < sample::kDismantleLevel)
        return refuse(403, kTooLowToDismantle, "30级以上才能卸甲");
    int64_t pills = 0;
    // One card for each full ten levels, using integer division: level 37 gives 3. The pills and
    // cards of every step up to the hero's current one are added to that. For example,
    // qualityLevel 2 adds the steps with star 1 and star 2.
    int cards = hero->level / 10;
    for (const sample::EvolveStep& step : sample::evolveSteps())
        if (step.star <= hero->qualityLevel) {
            pills += step.pills;
            cards += step.cards;
        }
    // The ingot price depends only on the hero's step.
    const int64_t price = sample::dismantleIngots(hero->qualityLevel);
    Json::Value body(Json::objectValue);
    if (preview) {
        body["price"]["amount"] = int64Json(price);
        body["stuffs"]["pills"] = int64Json(pills);
        // The preview lists a single entry holding the model and the card count, rather than one
        // entry per card.
        body["stuffs"]["characters"] = Json::Value(Json::arrayValue);
        Json::Value given(Json::objectValue);
        given["model"] = hero->model;
        given["amount"] = cards;
        body["stuffs"]["characters"].append(given);
        return json(200, body);
    }
    std::optional<Account> account = m_store.accountById(call.account);
    // A missing account row is reported as an ingot shortage.
    if (!account || account->ingots < price)
        return refuse(403, kGrowthIngots, "元宝不足");
    account->ingots -= price;
    account->pills += pills;
    m_store.updateAccount(*account);
    hero->level = 1;
    hero->experience = 0;
    hero->qualityLevel = 0;
    // Items the hero wears stay on it, because only level, experience and step are reset.
    storeHero(call.account, *hero);
    Json::Value heroes(Json::arrayValue);
    // Each card is added as a new hero carrying only the model and quality. The reply writes level
    // 1, step 0 and no experience for it without reading the hero back from the store.
    for (int i = 0; i < cards; ++i) {
        Hero card;
        card.model = hero->model;
        card.quality = hero->quality;
        card.uid = m_store.addHero(call.account, card);
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(card.uid);
        entry["model"] = card.model;
        entry["exp"] = 0;
        entry["level"] = 1;
        entry["rating"] = 0;
        heroes.append(entry);
    }
    body["golds"] = int64Json(account->ingots);
    body["pills"] = int64Json(account->pills);
    body["character"]["uid"] = uint64Json(hero->uid);
    body["character"]["exp"] = 0;
    body["character"]["level"] = 1;
    body["character"]["rating"] = 0;
    body["stuffs"]["characters"] = heroes;
    return json(200, body);
}

} // namespace standin
