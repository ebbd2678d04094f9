/*
 * Reads server replies for the screens into plain records. Each reader creates one ReplyCheck,
 * threads it through every step, and returns its verdict at the end. Helpers pick the field reader
 * for each kind of gift, take the first entry of lists that must have one, and check listed uids.
 * applyEquipmentChange writes to the account instead. It looks up the hero and every item first
 * and moves items only when all are found.
 */
#include "Screens/ScreenReplies.h"

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/ReplyCheck.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"

namespace screenreplies {

namespace {

// A count of souls or pieces a reply gives.
void readGivenCount(ReplyCheck& check, const Json::Value& entry, Given& given)
{
    check.need(entry, "model", given.model);
    check.need(entry, "amount", given.amount);
}

// A new hero with its level, quality level and experience, which the reply must carry.
void readNewHero(ReplyCheck& check, const Json::Value& entry, Given& given)
{
    flowreplies::readGiven(check, entry, RecordKind::kHero, given, flowreplies::kGivenGrowth);
}

// A new item with its level, which the reply must carry.
void readNewItem(ReplyCheck& check, const Json::Value& entry, Given& given)
{
    flowreplies::readGiven(check, entry, RecordKind::kItem, given);
    check.need(entry, "level", given.level);
}

enum class GivenList { kHeroes, kItems, kCounts };

// A list of what the reply gives, which it must carry (an empty one gives nothing).
void readGivenList(ReplyCheck& check, const Json::Value& reply, const char* key, GivenList kind, std::vector<Given>& out)
{
    // Each entry is appended before it is read, so an entry that fails still leaves a record at
    // the back of out. Out is usable only when the reader returns true.
    for (const Json::Value& entry : check.needList(reply, key, ReplyCaps::kGiven)) {
        out.emplace_back();
        // kCounts serves both souls and pieces; any kind other than heroes or counts is read as
        // items.
        if (kind == GivenList::kCounts)
            readGivenCount(check, entry, out.back());
        else if (kind == GivenList::kHeroes)
            readNewHero(check, entry, out.back());
        else
            readNewItem(check, entry, out.back());
    }
}

// The pieces of one model an entry names, as the account keeps them.
void readPieces(ReplyCheck& check, const Json::Value& entry, uint32_t& model, int& amount)
{
    check.need(entry, "model", model);
    check.needCount(entry, "amount", amount);
}

// The first entry of a list the reply must carry with one at least; null once refused.
const Json::Value& firstOf(ReplyCheck& check, const Json::Value& object, const char* key)
{
    const ReplyList list = check.needList(object, key, ReplyCaps::kGiven);
    // The empty test runs only while ok, so a list already refused is not reported again as empty.
    if (check.ok() && list.empty())
        check.refuse("\"%s\" is empty", key);
    // A refused check gives the null singleton, so callers pass the result straight to more reads
    // without a null test.
    return check.ok() ? list[0] : Json::Value::nullSingleton();
}

// A uid of a list of uids: a whole number above 0.
void readListedUid(ReplyCheck& check, const Json::Value& value, const char* list, uint64_t& out)
{
    // Once refused, out is left as it was.
    if (!check.ok())
        return;
    uint64_t uid = 0;
    // Booleans are refused explicitly, so true is not taken as 1. For example, 42 is taken, while
    // true or 0 are refused.
    if (value.isBool() || !QuvJson::readUInt64(value, uid) || uid == 0)
        check.refuse("\"%s\" holds an entry that is not a uid", list);
    else
        out = uid;
}

} // namespace

int firstForce(const Json::Value& equipment)
{
    const Json::Value& force = QuvJson::arrayMember(equipment, "force");
    // An item with no force entries reads 0.
    return force.empty() ? 0 : QuvJson::intOf(force[0], "amount");
}

bool readGift(const Json::Value& reply, GiftReply& out)
{
    ReplyCheck check(reply, "gift code");
    const Json::Value& numbers = check.object(reply, "numbers");
    check.need(numbers, "golds", out.ingots);
    check.need(numbers, "coppers", out.copper);
    check.need(numbers, "powers", out.stamina);
    check.needCount(numbers, "level", out.level);
    check.need(numbers, "prestige", out.prestige);
    check.need(numbers, "pills", out.pills);
    check.need(numbers, "friend", out.friendship);
    check.need(numbers, "talvek", out.talvek);
    const Json::Value& given = check.object(reply, "gift_numbers");
    check.need(given, "golds", out.ingotsGiven);
    check.need(given, "coppers", out.copperGiven);
    check.need(given, "pills", out.pillsGiven);
    // The four lists are read in turn against the same check.
    readGivenList(check, reply, "characters", GivenList::kHeroes, out.heroes);
    readGivenList(check, reply, "souls", GivenList::kCounts, out.souls);
    readGivenList(check, reply, "equipments", GivenList::kItems, out.items);
    readGivenList(check, reply, "pieces", GivenList::kCounts, out.pieces);
    return check.ok();
}

bool readBag(const Json::Value& reply, BagReply& out)
{
    ReplyCheck check(reply, "bag opening");
    const Json::Value& numbers = check.object(reply, "numbers");
    check.need(numbers, "golds", out.ingots);
    check.need(numbers, "coppers", out.copper);
    check.need(numbers, "talvek", out.talvek);
    check.need(numbers, "pills", out.pills);
    const Json::Value& box = check.object(reply, "box");
    check.need(box, "type", out.type);
    // Only the field the type names is required. An unknown type needs nothing more and still
    // reads ok; BagReply::known tells it apart.
    if (out.type == "copper")
        check.need(box, "coppers", out.coppersGiven);
    else if (out.type == "pill")
        check.need(box, "pills", out.pillsGiven);
    else if (out.type == "equipment")
        readNewItem(check, firstOf(check, box, "equipments"), out.item);
    else if (out.type == "piece")
        readPieces(check, firstOf(check, box, "pieces"), out.pieceModel, out.pieces);
    return check.ok();
}

bool readCombination(const Json::Value& reply, CombinationReply& out)
{
    ReplyCheck check(reply, "combination");
    readNewItem(check, check.object(reply, "equipment"), out.item);
    readPieces(check, check.object(reply, "piece"), out.pieceModel, out.piecesLeft);
    return check.ok();
}

bool readEvolution(const Json::Value& reply, EvolutionReply& out)
{
    ReplyCheck check(reply, "evolution");
    check.need(reply, "coppers", out.copper);
    check.need(reply, "force", out.force);
    check.need(reply, "pills", out.pills);
    check.needCount(reply, "souls", out.souls);
    // The deleted uids sit under characters. Each is pushed even if refused, as 0.
    for (const Json::Value& uid : check.needList(check.object(reply, "characters"), "deleted", ReplyCaps::kGiven)) {
        uint64_t given = 0;
        readListedUid(check, uid, "deleted", given);
        out.given.push_back(given);
    }
    const Json::Value& hero = check.object(reply, "character");
    check.need(hero, "uid", out.uid);
    check.need(hero, "rating", out.rating);
    return check.ok();
}

bool readDismantling(const Json::Value& reply, DismantlingReply& out)
{
    ReplyCheck check(reply, "dismantling");
    check.need(reply, "golds", out.ingots);
    check.need(reply, "pills", out.pills);
    const Json::Value& reset = check.object(reply, "character");
    check.need(reset, "uid", out.uid);
    check.need(reset, "level", out.level);
    check.need(reset, "rating", out.rating);
    check.need(reset, "exp", out.exp);
    // The heroes given back sit under stuffs.characters.
    readGivenList(check, check.object(reply, "stuffs"), "characters", GivenList::kHeroes, out.heroes);
    return check.ok();
}

bool readUpgrade(const Json::Value& reply, UpgradeReply& out)
{
    ReplyCheck check(reply, "hero upgrade");
    check.need(reply, "coppers", out.copper);
    check.need(reply, "force", out.force);
    const Json::Value& hero = check.object(reply, "character");
    check.need(hero, "level", out.level);
    check.need(hero, "exp", out.exp);
    return check.ok();
}

bool readStrengthening(const Json::Value& reply, StrengtheningReply& out)
{
    ReplyCheck check(reply, "strengthening");
    check.need(reply, "coppers", out.copper);
    check.need(reply, "force", out.force);
    const Json::Value& equipment = check.object(reply, "equipment");
    check.need(equipment, "uid", out.uid);
    check.need(equipment, "level", out.level);
    // An empty force list is refused here, whereas firstForce reads it as 0.
    check.need(firstOf(check, equipment, "force"), "amount", out.value);
    return check.ok();
}

bool applyEquipmentChange(const UpdateCharacterEquipmentsParameter& request, uint64_t force)
{
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    CharacterAttribute* hero = account->getHero(request.heroId);
    if (!hero) {
        cc::CCLog("equipment change: hero %llu is gone; nothing of it is applied",
                  static_cast<unsigned long long>(request.heroId));
        return false;
    }
    // Every item is looked up before any is moved. With items A and B where B is gone, A is not
    // put on either.
    std::vector<EquipAttribute*> items;
    for (const UpdateCharacterEquipmentsRP::EquipmentInfo& entry : request.rp.equipments) {
        EquipAttribute* item = account->getEquip(entry.uid);
        if (!item) {
            cc::CCLog("equipment change: item %llu is gone; nothing of it is applied",
                      static_cast<unsigned long long>(entry.uid));
            return false;
        }
        items.push_back(item);
    }
    for (EquipAttribute* item : items) {
        // Items go on in request order; each item's hero link is set right after it enters the
        // slot.
        hero->m_EquipSlot.addEquip(item);
        account->setEquipHeroRelation(item->m_UID, hero->m_UID);
    }
    // The combat power is set only once every item is on.
    GameDataManager::sharedManager()->setPlayerZhandouli(force);
    return true;
}

} // namespace screenreplies
