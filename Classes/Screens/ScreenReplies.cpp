#include "Screens/ScreenReplies.h"

#include "Helper/QuvJson.h"
#include "Network/ReplyCheck.h"

namespace screenreplies {

namespace {

// A count of souls or pieces a reply gives.
void readGivenCount(ReplyCheck& check, const Json::Value& entry, Given& given)
{
    check.need(entry, "model", given.model);
    check.need(entry, "amount", given.amount);
}

enum class GivenList { kHeroes, kItems, kCounts };

void readGivenList(ReplyCheck& check, const Json::Value& reply, const char* key, GivenList kind, std::vector<Given>& out)
{
    for (const Json::Value& entry : check.list(reply, key, ReplyCaps::kGiven)) {
        out.emplace_back();
        if (kind == GivenList::kCounts)
            readGivenCount(check, entry, out.back());
        else
            flowreplies::readGiven(check, entry, kind == GivenList::kHeroes ? RecordKind::kHero : RecordKind::kItem,
                                   out.back());
    }
}

// The pieces of one model an entry names, as the account keeps them.
void readPieces(ReplyCheck& check, const Json::Value& entry, uint32_t& model, int& amount)
{
    check.need(entry, "model", model);
    check.needCount(entry, "amount", amount);
}

} // namespace

int firstForce(const Json::Value& equipment)
{
    const Json::Value& force = QuvJson::arrayMember(equipment, "force");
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
    const Json::Value& given = QuvJson::member(reply, "gift_numbers");
    out.ingotsGiven = QuvJson::uint64Of(given, "golds");
    out.copperGiven = QuvJson::uint64Of(given, "coppers");
    out.pillsGiven = QuvJson::uint64Of(given, "pills");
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
    const Json::Value& box = QuvJson::member(reply, "box");
    out.type = QuvJson::stringOf(box, "type");
    if (out.type == "equipment") {
        const Json::Value& items = QuvJson::arrayMember(box, "equipments");
        out.itemGiven = !items.empty();
        if (out.itemGiven)
            flowreplies::readGiven(check, items[0], RecordKind::kItem, out.item);
    } else if (out.type == "piece") {
        const Json::Value& pieces = QuvJson::arrayMember(box, "pieces");
        out.piecesGiven = !pieces.empty();
        if (out.piecesGiven)
            readPieces(check, pieces[0], out.pieceModel, out.pieces);
    }
    return check.ok();
}

bool readCombination(const Json::Value& reply, CombinationReply& out)
{
    ReplyCheck check(reply, "combination");
    out.itemMade = !QuvJson::member(reply, "equipment").isNull();
    if (out.itemMade)
        flowreplies::readGiven(check, check.object(reply, "equipment"), RecordKind::kItem, out.item);
    out.piecesNamed = !QuvJson::member(reply, "piece").isNull();
    if (out.piecesNamed)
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
    for (const Json::Value& uid : check.list(QuvJson::member(reply, "characters"), "deleted", ReplyCaps::kGiven))
        out.given.push_back(QuvJson::toUInt64(uid));
    check.need(check.object(reply, "character"), "rating", out.rating);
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
    check.may(reset, "exp", out.exp);
    readGivenList(check, QuvJson::member(reply, "stuffs"), "characters", GivenList::kHeroes, out.heroes);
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
    out.value = firstForce(equipment);
    return check.ok();
}

} // namespace screenreplies
