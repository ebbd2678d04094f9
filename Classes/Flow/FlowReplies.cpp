/*
 * Turns server replies for the game flow into plain result structs. Each read function opens a
 * ReplyCheck named for the reply and pulls the fields the reply must have through it. Other fields
 * are read with QuvJson helpers outside the check, and the function returns the check's verdict.
 * List accessors are given a cap from ReplyCaps or GameLayer. readGiven is shared by the recruit
 * and summon readers, and its bit mask chooses which hero fields are required.
 */
#include "Flow/FlowReplies.h"

#include "Battle/GameLayer.h"
#include "Helper/QuvJson.h"
#include "Network/ReplyCheck.h"

namespace flowreplies {

// kGivenGrowth makes level, rating and exp required, and kGivenValues does the same for attack,
// defense and life; fields whose bit is absent are still read when present. The uid always goes
// through newUid with the given record kind.
void readGiven(ReplyCheck& check, const Json::Value& entry, RecordKind kind, Given& given, unsigned required)
{
    check.newUid(entry, "uid", kind, given.uid);
    check.need(entry, "model", given.model);
    // Kept as the player data keeps a hero's level, quality level and experience.
    for (auto [key, out] : {std::pair<const char*, uint32_t*>{"level", &given.level},
                            {"rating", &given.rating}, {"exp", &given.exp}}) {
        // Recruit passes only kGivenGrowth, so its growth fields are required while attack,
        // defense and life come from intOf. Summon passes both bits.
        if (required & kGivenGrowth)
            check.need(entry, key, *out);
        else
            check.may(entry, key, *out);
    }
    if (required & kGivenValues) {
        check.need(entry, "attack", given.attack);
        check.need(entry, "defense", given.defense);
        check.need(entry, "life", given.life);
    } else {
        given.attack = QuvJson::intOf(entry, "attack");
        given.defense = QuvJson::intOf(entry, "defense");
        given.life = QuvJson::intOf(entry, "life");
    }
}

namespace {

// The waves of an invasion reply: lists of entries [difficulty text, number, pairs].
void readInvasionWaves(ReplyCheck& check, const Json::Value& reply, std::vector<std::vector<NanmanNpcInfo>>& waves)
{
    // Non-array waves and entries are skipped, not counted against the check. A wave whose entries
    // are all skipped still pushes an empty list, so wave positions are kept.
    for (const Json::Value& wave : check.first(reply, "waves", GameLayer::kMaxWaves)) {
        if (!wave.isArray())
            continue;
        std::vector<NanmanNpcInfo> entries;
        for (const Json::Value& entry : firstEntries(wave, ReplyCaps::kRows, "invasion wave", "lanes")) {
            if (!entry.isArray())
                continue;
            NanmanNpcInfo lane;
            const std::string kind = QuvJson::toString(entry[0]);
            // "normal" gives 1, "hard" 2 and anything else 0, unlike the stage records, where hard
            // is 1.
            lane.kind = kind == "normal" ? 1 : kind == "hard" ? 2 : 0;
            lane.row = QuvJson::toInt(entry[1]);
            // Each array pair becomes two ints in reply order; non-array pairs are dropped.
            for (const Json::Value& pair : firstEntries(entry[2], ReplyCaps::kRows, "invasion lane", "drops"))
                if (pair.isArray())
                    lane.drops.emplace_back(QuvJson::toInt(pair[0]), QuvJson::toInt(pair[1]));
            entries.push_back(std::move(lane));
        }
        waves.push_back(std::move(entries));
    }
}

// "npc" gives 1, "item" 2 and anything else 0.
int lootType(const std::string& type) { return type == "npc" ? 1 : type == "item" ? 2 : 0; }

// The object form of a loot, read by key names outside the check.
ItemLoot lootFromObject(const Json::Value& entry)
{
    ItemLoot loot;
    loot.id = QuvJson::uint64Of(entry, "id");
    loot.group = QuvJson::intOf(entry, "group");
    loot.index = QuvJson::intOf(entry, "index");
    loot.type = lootType(QuvJson::stringOf(entry, "type"));
    return loot;
}

// A hunt loot: [group, index, type text, id].
ItemLoot lootFromArray(const Json::Value& entry)
{
    ItemLoot loot;
    // A non-array entry gives a default-built loot instead of failing the check.
    if (!entry.isArray())
        return loot;
    loot.group = QuvJson::toInt(entry[0]);
    loot.index = QuvJson::toInt(entry[1]);
    loot.type = lootType(QuvJson::toString(entry[2]));
    loot.id = QuvJson::toUInt64(entry[3]);
    return loot;
}

int64_t int64Of(const Json::Value& object, const char* key)
{
    // The unsigned value is reinterpreted as signed, so 2^64-1 reads as -1.
    return static_cast<int64_t>(QuvJson::uint64Of(object, key));
}

// (model, uid) of each new hero or item of a reward list the reply must carry.
void readRewards(ReplyCheck& check, const Json::Value& object, const char* key, const char* modelKey, RecordKind kind,
                 std::vector<std::pair<unsigned int, uint64_t>>& out)
{
    // The list is required. modelKey differs between callers: the campaign uses "id" and the hunt
    // uses "model".
    for (const Json::Value& entry : check.needList(object, key, ReplyCaps::kGiven)) {
        uint32_t model = 0;
        uint64_t uid = 0;
        check.need(entry, modelKey, model);
        check.newUid(entry, "uid", kind, uid);
        out.emplace_back(model, uid);
    }
}

// The model ids of a list of souls or pieces the reply must carry.
void readModels(ReplyCheck& check, const Json::Value& object, const char* key, std::vector<unsigned int>& out)
{
    for (const Json::Value& id : check.needList(object, key, ReplyCaps::kGiven)) {
        uint32_t model = 0;
        // The list item itself is read as the model id, with the list key passed to name it in the
        // check.
        check.entry(id, key, model);
        out.push_back(model);
    }
}

} // namespace

bool readIdentity(const Json::Value& reply, Identity& out)
{
    ReplyCheck check(reply, "sign-in");
    // Only uid goes through the check; nickname is read outside it and does not affect the result.
    check.need(reply, "uid", out.uid);
    out.nickname = QuvJson::stringOf(reply, "nickname");
    return check.ok();
}

bool readStageRecords(const Json::Value& reply, std::vector<StageRecord>& out)
{
    ReplyCheck check(reply, "campaign progress");
    const struct {
        const char* key;
        int difficulty;
    } lists[] = {{"normal", 0}, {"hard", 1}};
    for (const auto& list : lists) {
        for (const Json::Value& entry : check.list(reply, list.key, ReplyCaps::kRows)) {
            StageRecord record;
            record.difficulty = list.difficulty;
            check.need(entry, "chapter", record.chapter);
            check.need(entry, "section", record.section);
            // status stays as server text, and status and times are read outside the check.
            record.status = QuvJson::stringOf(entry, "status");
            record.times = QuvJson::intOf(entry, "times");
            out.push_back(record);
        }
    }
    return check.ok();
}

bool readResetStage(const Json::Value& reply, ResetStageReply& out)
{
    ReplyCheck check(reply, "stage reset");
    check.need(reply, "golds", out.ingots);
    check.need(reply, "chapter", out.chapter);
    check.need(reply, "section", out.section);
    check.need(reply, "times", out.times);
    // Which stage's record, and what it becomes.
    check.need(reply, "degree", out.degree);
    check.need(reply, "status", out.status);
    return check.ok();
}

bool readFightTeam(const Json::Value& reply, FightTeamReply& out)
{
    ReplyCheck check(reply, "fight order");
    check.need(reply, "force", out.force);
    // Each hero is appended before its fields are read. Its equipment uids are collected in reply
    // order into that hero's items.
    for (const Json::Value& entry : check.needList(reply, "characters", ReplyCaps::kHeroes)) {
        out.heroes.emplace_back();
        check.need(entry, "uid", out.heroes.back().uid);
        for (const Json::Value& item : check.needList(entry, "equipments", ReplyCaps::kGiven)) {
            uint64_t uid = 0;
            check.need(item, "uid", uid);
            out.heroes.back().items.push_back(uid);
        }
    }
    return check.ok();
}

bool readSale(const Json::Value& reply, SaleReply& out)
{
    ReplyCheck check(reply, "equipment sale");
    check.need(reply, "coppers", out.coppers);
    // The player is told what the sale brought, and in what.
    const Json::Value& price = check.object(reply, "price");
    check.need(price, "amount", out.price);
    check.need(price, "money", out.money);
    return check.ok();
}

bool readRecruit(const Json::Value& reply, RecruitReply& out)
{
    ReplyCheck check(reply, "recruitment");
    const Json::Value& soul = check.object(reply, "soul");
    check.need(soul, "model", out.soulModel);
    check.needCount(soul, "amount", out.souls);
    // The character object uses kGivenGrowth, so growth fields are required and combat values are
    // not.
    readGiven(check, check.object(reply, "character"), RecordKind::kHero, out.hero, kGivenGrowth);
    return check.ok();
}

bool readSummon(const Json::Value& reply, SummonReply& out)
{
    ReplyCheck check(reply, "summoning draw");
    check.need(reply, "golds", out.ingots);
    check.need(reply, "friend", out.friendship);
    for (const Json::Value& entry : check.needList(reply, "characters", ReplyCaps::kGiven)) {
        out.heroes.emplace_back();
        // Summoned heroes need both growth and combat values.
        readGiven(check, entry, RecordKind::kHero, out.heroes.back(), kGivenGrowth | kGivenValues);
    }
    return check.ok();
}

bool readOpenReply(const Json::Value& reply, const char* what, OpenReply::Loots loots, OpenReply& out, bool needsUid)
{
    ReplyCheck check(reply, what);
    // The uid is read only when the caller asks for it.
    if (needsUid)
        check.need(reply, "uid", out.uid);
    // loots selects what else is read. Each branch tests one value, so only one of score, loots or
    // waves is filled per call.
    if (loots == OpenReply::kLadderPoints)
        check.needCount(reply, "score", out.score);
    if (loots == OpenReply::kLootObjects || loots == OpenReply::kLootArrays)
        for (const Json::Value& entry : check.first(reply, "loots", ReplyCaps::kRows))
            out.loots.push_back(loots == OpenReply::kLootObjects ? lootFromObject(entry) : lootFromArray(entry));
    if (loots == OpenReply::kWaves)
        readInvasionWaves(check, reply, out.waves);
    return check.ok();
}

bool readCampaignResult(const Json::Value& reply, CampaignResult& out)
{
    ReplyCheck check(reply, "campaign result");
    check.need(reply, "powers", out.stamina);
    check.need(reply, "golds", out.ingots);
    check.need(reply, "coppers", out.copper);
    check.needCount(reply, "level", out.level);
    check.need(reply, "prestige", out.prestige);
    check.need(reply, "pills", out.pills);
    check.need(reply, "friend", out.friendship);
    check.need(reply, "force", out.force);
    // awards and stuffs are required objects, and the four reward lists in stuffs are required
    // through needList. The copper, prestige, friendship and level-up figures are read outside the
    // check.
    const Json::Value& awards = check.object(reply, "awards");
    const Json::Value& stuffs = check.object(awards, "stuffs");
    readRewards(check, stuffs, "characters", "id", RecordKind::kHero, out.heroes);
    readRewards(check, stuffs, "equipments", "id", RecordKind::kItem, out.items);
    readModels(check, stuffs, "souls", out.souls);
    readModels(check, stuffs, "pieces", out.pieces);
    out.pillsGained = QuvJson::intOf(stuffs, "pills");
    const Json::Value& coppers = QuvJson::member(awards, "coppers");
    // The copper award is split into the fight's part and the stage's part.
    out.fightCopper = int64Of(coppers, "fight");
    out.stageCopper = int64Of(coppers, "section");
    out.prestigeGained = int64Of(awards, "prestige");
    out.friendshipGained = QuvJson::intOf(awards, "friend");
    // Ingots from a level-up sit under awards.golds.level.
    out.upgradeIngots = QuvJson::intOf(QuvJson::member(awards, "golds"), "level");
    out.levelledUp = QuvJson::boolOf(QuvJson::member(reply, "upgrade"), "level");
    // The grade is the text of anabasis.status.
    out.grade = QuvJson::stringOf(QuvJson::member(reply, "anabasis"), "status");
    return check.ok();
}

bool readLadderResult(const Json::Value& reply, LadderResult& out)
{
    ReplyCheck check(reply, "ladder result");
    // numbers and guoguan are required objects, while awards goes through QuvJson::member and only
    // fills the gained figures.
    const Json::Value& numbers = check.object(reply, "numbers");
    check.need(numbers, "golds", out.ingots);
    check.need(numbers, "coppers", out.copper);
    check.need(numbers, "talvek", out.talvek);
    const Json::Value& ladder = check.object(reply, "guoguan");
    check.need(ladder, "tokens", out.tokens);
    check.need(ladder, "stage", out.stage);
    check.needCount(ladder, "score", out.score);
    out.rank = static_cast<int64_t>(QuvJson::uint64Of(ladder, "rank"));  // null reads 0
    check.need(ladder, "group", out.group);
    const Json::Value& awards = QuvJson::member(reply, "awards");
    out.copperGained = QuvJson::intOf(awards, "coppers");
    out.ingotsGained = QuvJson::intOf(awards, "golds");
    out.scoreGained = QuvJson::intOf(awards, "score");
    out.talvekGained = QuvJson::intOf(awards, "talvek");
    return check.ok();
}

bool readArenaResult(const Json::Value& reply, ArenaResult& out)
{
    ReplyCheck check(reply, "arena result");
    check.need(reply, "golds", out.ingots);
    check.needCount(reply, "level", out.level);
    check.need(reply, "prestige", out.prestige);
    // The rank sits under challenge and is read outside the check.
    out.rank = QuvJson::intOf(QuvJson::member(reply, "challenge"), "rank");
    const Json::Value& awards = QuvJson::member(reply, "awards");
    out.prestigeGained = QuvJson::intOf(awards, "prestige");
    out.upgradeIngots = QuvJson::intOf(awards, "golds");
    out.levelledUp = QuvJson::boolOf(QuvJson::member(reply, "upgrade"), "level");
    return check.ok();
}

bool readInvasionResult(const Json::Value& reply, InvasionResult& out)
{
    ReplyCheck check(reply, "invasion result");
    // All three figures are required, and nothing else is read.
    check.need(reply, "coppers", out.copper);
    check.need(reply, "powers", out.stamina);
    check.need(reply, "mines", out.mines);
    return check.ok();
}

bool readHuntResult(const Json::Value& reply, HuntResult& out)
{
    ReplyCheck check(reply, "hunt result");
    check.need(reply, "powers", out.stamina);
    // The awards object is required, and its heroes use "model" as the model key.
    readRewards(check, check.object(reply, "awards"), "characters", "model", RecordKind::kHero, out.heroes);
    return check.ok();
}

} // namespace flowreplies
