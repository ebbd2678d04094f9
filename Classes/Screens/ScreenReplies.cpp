#include "Screens/ScreenReplies.h"

#include "Helper/QuvJson.h"
#include "Network/ReplyCheck.h"

namespace screenreplies {

namespace {

// A count of souls or pieces a reply gives.
void readGivenCount(ReplyCheck& check, const Json::Value& entry, Given& given)
{
    int model = 0;
    check.need(entry, "model", model);
    check.need(entry, "amount", given.amount);
    given.model = unsigned(model);
}

void readGivenList(ReplyCheck& check, const Json::Value& reply, const char* key, bool counted, std::vector<Given>& out)
{
    for (const Json::Value& entry : check.list(reply, key, ReplyCaps::kGiven)) {
        out.emplace_back();
        if (counted)
            readGivenCount(check, entry, out.back());
        else
            flowreplies::readGiven(check, entry, out.back());
    }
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
    check.need(numbers, "level", out.level);
    check.need(numbers, "prestige", out.prestige);
    check.need(numbers, "pills", out.pills);
    check.need(numbers, "friend", out.friendship);
    check.need(numbers, "talvek", out.talvek);
    const Json::Value& given = QuvJson::member(reply, "gift_numbers");
    out.ingotsGiven = QuvJson::uint64Of(given, "golds");
    out.copperGiven = QuvJson::uint64Of(given, "coppers");
    out.pillsGiven = QuvJson::uint64Of(given, "pills");
    readGivenList(check, reply, "characters", false, out.heroes);
    readGivenList(check, reply, "souls", true, out.souls);
    readGivenList(check, reply, "equipments", false, out.items);
    readGivenList(check, reply, "pieces", true, out.pieces);
    return check.ok();
}

bool readBagTotals(const Json::Value& reply, BagTotals& out)
{
    ReplyCheck check(reply, "bag opening");
    const Json::Value& numbers = check.object(reply, "numbers");
    check.need(numbers, "golds", out.ingots);
    check.need(numbers, "coppers", out.copper);
    check.need(numbers, "talvek", out.talvek);
    check.need(numbers, "pills", out.pills);
    return check.ok();
}

bool readEvolution(const Json::Value& reply, EvolutionReply& out)
{
    ReplyCheck check(reply, "evolution");
    check.need(reply, "coppers", out.copper);
    check.need(reply, "force", out.force);
    check.need(reply, "pills", out.pills);
    check.need(reply, "souls", out.souls);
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
    out.exp = QuvJson::intOf(reset, "exp");
    readGivenList(check, QuvJson::member(reply, "stuffs"), "characters", false, out.heroes);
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
