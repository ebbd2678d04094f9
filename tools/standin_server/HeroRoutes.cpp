// The stand-in server's roster: recruiting a hero from its souls, the items a newcomer to the
// fight team takes over from the hero whose place it takes, and the hero keeper, a sample
// account with enough heroes, souls, items and pills to use every hero screen.

#include <algorithm>

#include "GameServer.h"
#include "SampleCampaign.h"
#include "SampleRoster.h"
#include "ServerCall.h"
#include "StoreStatement.h"

namespace standin {

namespace {

enum RosterSubError {
    kNoSuchSoul = 4090,
    kTooFewSouls = 4092,
};

bool isHeroModel(unsigned model)
{
    for (const sample::UnitModel& hero : sample::heroModels())
        if (hero.id == model)
            return true;
    return false;
}

} // namespace

ServerReply GameServer::recruitHero(Call& call)
{
    uint64_t model = 0;
    if (!parseId(call.segments[1], model) || model > 0xffffffffu || !isHeroModel(unsigned(model)))
        return refusal(404, kNoSuchSoul, "没有这种将魂");
    const sample::UnitModel* unit = sample::unitModel(unsigned(model));
    const std::map<unsigned, int64_t> souls = m_store.souls(call.account);
    const auto held = souls.find(unsigned(model));
    // The model's souls held, as many as its quality counts (none for a quality without a count).
    if (held == souls.end() || !sample::soulsRecruit(unit->quality, held->second))
        return refusal(403, kTooFewSouls, "将魂不足");
    const int64_t owned = held->second;
    const int64_t needed = sample::soulsToRecruit(unit->quality);
    m_store.addSouls(call.account, unsigned(model), -needed);
    StoreStatement spent(m_store.database(), "DELETE FROM souls WHERE account = ?1 AND model = ?2 AND amount <= 0");
    spent.bind(1, call.account).bind(2, unsigned(model)).run();
    Hero hero;
    hero.model = unit->id;
    hero.quality = unit->quality;
    hero.uid = m_store.addHero(call.account, hero);

    Json::Value body(Json::objectValue);
    body["soul"]["model"] = unit->id;
    body["soul"]["amount"] = int64Json(owned - needed);
    Json::Value& character = body["character"];
    character["uid"] = uint64Json(hero.uid);
    character["model"] = hero.model;
    character["level"] = hero.level;
    character["rating"] = hero.qualityLevel;
    character["exp"] = int64Json(hero.experience);
    return json(200, body);
}

// As the client does when one hero takes another's place: a newcomer wearing nothing
// puts on what the hero it replaces wore.
void GameServer::handOverItems(uint64_t account, const std::vector<uint64_t>& before, const std::vector<uint64_t>& after)
{
    auto listed = [](const std::vector<uint64_t>& order, uint64_t uid) {
        return std::find(order.begin(), order.end(), uid) != order.end();
    };
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const uint64_t leaving = before[i], newcomer = after[i];
        if (leaving == newcomer || listed(after, leaving) || listed(before, newcomer))
            continue;
        if (!wornItems(account, newcomer).empty())
            continue;
        StoreStatement move(m_store.database(), "UPDATE equipments SET hero = ?1 WHERE account = ?2 AND hero = ?3");
        move.bind(1, newcomer).bind(2, account).bind(3, leaving).run();
    }
}

bool GameServer::seedHeroKeeper(std::string& error)
{
    const sample::HeroKeeper& keeper = sample::heroKeeper();
    return m_store.transaction([&] {
        if (m_store.accountByDevice(keeper.device))
            return;
        Account account;
        account.device = keeper.device;
        account.nickname = keeper.nickname;
        account.level = keeper.level;
        account.coppers = keeper.coppers;
        account.ingots = keeper.ingots;
        account.pills = keeper.pills;
        account.powers = kMaxPowers;
        account.powersAt = now();
        account.guideFinished = true;
        const uint64_t id = m_store.createAccount(account);
        std::vector<uint64_t> heroes, order;
        for (const sample::KeeperHero& each : keeper.heroes) {
            const sample::UnitModel* model = sample::unitModel(each.model);
            Hero hero;
            hero.model = each.model;
            hero.level = each.level;
            hero.quality = model ? model->quality : 1;
            hero.qualityLevel = each.qualityLevel;
            hero.experience = each.experience;
            heroes.push_back(id ? m_store.addHero(id, hero) : 0);
            if (each.fights)
                order.push_back(heroes.back());
        }
        if (id) {
            m_store.setFightOrder(id, order);
            for (const auto& soul : keeper.souls)
                m_store.addSouls(id, soul.first, soul.second);
            for (const sample::KeeperItem& each : keeper.items)
                addItem(id, each.model, each.level, each.wearer >= 0 ? heroes[size_t(each.wearer)] : 0);
        }
    }, error);
}

} // namespace standin
