// The readers of the replies the flow and the screens apply: each takes a whole reply or
// refuses it, so that nothing of a reply it cannot read reaches the account.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Flow/FlowReplies.h"
#include "Helper/QuvJson.h"
#include "HostileReplies.h"
#include "LogCapture.h"
#include "Network/IHeldRecords.h"
#include "ReplyParts.h"
#include "Screens/ScreenReplies.h"

namespace {

using Read = std::function<bool(const Json::Value&)>;

// Adapts a reader that fills a record it is handed into a Read, so rows of different record types
// fit one table. The reader is captured by value and each call builds a fresh default record, so
// nothing one call reads is seen by the next; the record is then dropped and only the reader's yes
// or no is kept.
template <class Record, class Reader>
Read reader(Reader read)
{
    return [read](const Json::Value& reply) {
        Record record;
        return read(reply, record);
    };
}

// One row of the first test: a reply the reader must take, and a damaged copy it must refuse.
// emptyTaken defaults to false, so only a row that sets it expects {} to be taken; in the table
// that is the stage records, whose "normal" and "hard" are lists.
struct ReaderCase {
    // Passed to SCOPED_TRACE, so a failure names the row it came from.
    const char* name;
    Read read;
    const char* reply;      // a reply the reader takes
    const char* damaged;    // the same with a total gone or of the wrong kind
    bool emptyTaken = false;  // a reply of lists only: {} says there are none
};

// Parses the text of a case. A parse failure is recorded as a test failure naming the text, but
// the function still returns, so the case runs on with whatever value parse left behind.
Json::Value parsed(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(QuvJson::parse(text, value)) << text;
    return value;
}

// What a drawn hero carries besides its uid, model and experience; with the experience, what
// a recruited one carries besides its uid and model.
const std::string kDrawnRest = R"("level": 1, "rating": 0, "attack": 1, "defense": 1, "life": 1)";
// Joined after a uid and model this gives a whole recruited hero, e.g. "uid": 3, "model": 11 then
// level 1, rating 0 and exp 0; the drawn builders instead put "exp": 0 before kDrawnRest.
const std::string kGrowth = R"("level": 1, "rating": 0, "exp": 0)";

// A battle's stuffs: the lists given, and the others empty.
std::string stuffsOf(const std::string& some)
{
    // Starts from the lists given and appends each missing one as an empty list, in the loop's
    // order, leaving off the comma only when nothing came before. A key counts as given when its
    // quoted name appears anywhere in the text. So stuffsOf("") gives "characters": [],
    // "equipments": [], "souls": [], "pieces": [], and stuffsOf of "souls": [3, 0] gives that list
    // followed by the other three, empty.
    std::string all = some;
    for (const char* key : {"characters", "equipments", "souls", "pieces"})
        if (some.find(std::string("\"") + key + "\"") == std::string::npos)
            all += std::string(all.empty() ? "" : ", ") + "\"" + key + "\": []";
    return all;
}

// Every reader takes its reply, and refuses the reply damaged, an empty object (unless the
// reply is made of lists only), a body that did not parse (null) or nested past the
// reader's depth, each with one line.
TEST(ReplyRecordsTest, EachReaderTakesAWholeReplyOrNone)
{
    using namespace flowreplies;
    using namespace screenreplies;
    // Each damaged reply differs from its taken one in one place: a member gone (the stage reset's
    // "golds", the soul's "amount", the bag's "pills"), a member of the wrong kind (a uid or
    // prestige in text, "guoguan" or a piece as a list, hunt "characters" as 5), or a number out
    // of range (coppers -9, powers 4294967296). The evolution's damaged reply empties its
    // "character", and the summoning's adds a hero with only a uid.
    const ReaderCase cases[] = {
        {"identity", reader<Identity>(readIdentity), R"({"uid": 7, "nickname": "N"})", R"({"uid": "7"})"},
        {"stage records", reader<std::vector<StageRecord>>(readStageRecords),
         R"({"normal": [{"chapter": 1, "section": 2}], "hard": []})", R"({"normal": [{"chapter": 1}]})", true},
        {"stage reset", reader<ResetStageReply>(readResetStage),
         R"({"golds": 7, "chapter": 1, "section": 2, "times": 0, "degree": "hard", "status": "good"})",
         R"({"chapter": 1, "section": 2, "times": 0, "degree": "hard", "status": "good"})"},
        {"fight order", reader<FightTeamReply>(readFightTeam),
         R"({"force": 9, "characters": [{"uid": 1, "equipments": [{"uid": 2}]}]})",
         R"({"force": 9, "characters": [{"uid": "1"}]})"},
        {"sale", reader<SaleReply>(readSale), R"({"coppers": 9, "price": {"money": "copper", "amount": 40}})",
         R"({"coppers": -9, "price": {"money": "copper", "amount": 40}})"},
        {"recruitment", reader<RecruitReply>(readRecruit),
         R"({"soul": {"model": 11, "amount": 2}, "character": {"uid": 3, "model": 11, "level": 1, "rating": 0,
             "exp": 0}})",
         R"({"soul": {"model": 11}, "character": {"uid": 3, "model": 11, "level": 1, "rating": 0, "exp": 0}})"},
        {"summoning", reader<SummonReply>(readSummon), R"({"golds": 1, "friend": 2, "characters": []})",
         R"({"golds": 1, "friend": 2, "characters": [{"uid": 3}]})"},
        {"campaign result", reader<CampaignResult>(readCampaignResult),
         R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7, "force": 8,
             "awards": {"stuffs": {"characters": [], "equipments": [], "souls": [], "pieces": []}}})",
         R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7})"},
        {"ladder result", reader<LadderResult>(readLadderResult),
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": {"tokens": 1, "stage": 2, "score": 3,
             "rank": null, "group": 0}})",
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": [1]})"},
        {"arena result", reader<ArenaResult>(readArenaResult), R"({"golds": 1, "level": 2, "prestige": 3})",
         R"({"golds": 1, "level": 2, "prestige": "3"})"},
        {"invasion result", reader<InvasionResult>(readInvasionResult), R"({"coppers": 1, "powers": 2, "mines": 0})",
         R"({"coppers": 1, "powers": 4294967296, "mines": 0})"},
        {"hunt result", reader<HuntResult>(readHuntResult), R"({"powers": 2, "awards": {"characters": []}})",
         R"({"powers": 2, "awards": {"characters": 5}})"},
        {"gift", reader<GiftReply>(readGift),
         R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7,
             "talvek": 8}, "gift_numbers": {"golds": 0, "coppers": 0, "pills": 0}, "characters": [],
             "souls": [{"model": 11, "amount": 2}], "equipments": [], "pieces": []})",
         R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7,
             "talvek": 8}, "gift_numbers": {"golds": 0, "coppers": 0, "pills": 0}, "characters": [],
             "souls": [{"model": 11}], "equipments": [], "pieces": []})"},
        {"bag", reader<BagReply>(readBag),
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3, "pills": 4}, "box": {"type": "copper", "coppers": 5}})",
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "box": {"type": "copper", "coppers": 5}})"},
        {"combination", reader<CombinationReply>(readCombination),
         R"({"equipment": {"uid": 3, "model": 501, "level": 1}, "piece": {"model": 501, "amount": 2}})",
         R"({"equipment": {"uid": 3, "model": 501, "level": 1}, "piece": [501, 2]})"},
        {"evolution", reader<EvolutionReply>(readEvolution),
         R"({"coppers": 1, "force": 2, "pills": 3, "souls": 4, "characters": {"deleted": []},
             "character": {"uid": 1, "rating": 1}})",
         R"({"coppers": 1, "force": 2, "pills": 3, "souls": 4, "characters": {"deleted": []}, "character": {}})"},
        {"dismantling", reader<DismantlingReply>(readDismantling),
         R"({"golds": 1, "pills": 2, "character": {"uid": 3, "level": 1, "rating": 0, "exp": 0},
             "stuffs": {"characters": []}})",
         R"({"golds": 1, "pills": 2, "character": {"uid": 3, "level": 1, "exp": 0}, "stuffs": {"characters": []}})"},
        {"upgrade", reader<UpgradeReply>(readUpgrade), R"({"coppers": 1, "force": 2, "character": {"level": 3, "exp": 4}})",
         R"({"coppers": 1, "force": 2, "character": {"level": 3}})"},
        {"strengthening", reader<StrengtheningReply>(readStrengthening),
         R"({"coppers": 1, "force": 2, "equipment": {"uid": 3, "level": 4, "force": [{"amount": 7}]}})",
         R"({"coppers": 1, "force": 2, "equipment": {"level": 4, "force": [{"amount": 7}]}})"},
    };
    // The body nested past the reader's depth must fail to parse; what parse leaves in unparsed is
    // then handed to each reader as the third refused input, beside the damaged reply and a
    // default Json::Value, which is null.
    Json::Value unparsed;
    EXPECT_FALSE(QuvJson::parse(hostile::nestedPastDepth(), unparsed));
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One capture per case; the taken reply is read under it first, so any line that read logs
        // fails the check just after it.
        testsupport::LogCapture log;
        EXPECT_TRUE(c.read(parsed(c.reply)));
        EXPECT_TRUE(log.text.empty()) << log.text;
        // A bare {} is taken only where the row says so. Whatever this read logs is cleared before
        // the refusals are counted.
        EXPECT_EQ(c.read(parsed("{}")), c.emptyTaken);
        // The three inputs every reader must refuse: the damaged reply, a null value and the body
        // that did not parse.
        for (const Json::Value& refused : {parsed(c.damaged), Json::Value(), unparsed}) {
            // Cleared per input, so each refusal's lines are counted on their own.
            log.text.clear();
            EXPECT_FALSE(c.read(refused)) << refused.toStyledString();
            // Exactly one newline: a refusal must log one line, neither silence nor a line for
            // each bad field.
            EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
        }
    }
}

// Every part an action's reply carries is needed: each taken away in turn (every member,
// and the parts of a list's first entry) refuses the reply with one line, where a reply that
// lacked one would have been applied in part.
TEST(ReplyRecordsTest, EveryPartAnActionsReplyCarriesIsNeeded)
{
    using namespace flowreplies;
    // A whole drawn hero, uid 3 and model 11 with exp 0 and the rest from kDrawnRest, so the
    // summoning row has a first list entry whose parts can each be taken away.
    const std::string drawn = R"({"uid": 3, "model": 11, "exp": 0, )" + kDrawnRest + "}";
    // Rows hold the reply as std::string since several are joined from pieces at run time.
    const struct {
        const char* name;
        Read read;
        std::string reply;
    } cases[] = {
        {"fight order", reader<FightTeamReply>(readFightTeam),
         R"({"force": 9, "characters": [{"uid": 1, "equipments": [{"uid": 2}]}]})"},
        {"summoning", reader<SummonReply>(readSummon), R"({"golds": 1, "friend": 2, "characters": [)" + drawn + "]}"},
        {"recruitment", reader<RecruitReply>(readRecruit),
         R"({"soul": {"model": 11, "amount": 2}, "character": {"uid": 3, "model": 11, )" + kGrowth + "}}"},
        {"sale", reader<SaleReply>(readSale), R"({"coppers": 9, "price": {"amount": 40, "money": "gold"}})"},
        {"ladder opening",
         [](const Json::Value& reply) {
             // readOpenReply needs a name and OpenReply::kLadderPoints besides the reply, so this
             // row wraps it in its own lambda instead of reader<>, passing "ladder battle" as the
             // name.
             OpenReply opened;
             return readOpenReply(reply, "ladder battle", OpenReply::kLadderPoints, opened);
         },
         R"({"uid": 31, "score": 4})"},
        {"stage reset", reader<ResetStageReply>(readResetStage),
         R"({"golds": 7, "chapter": 1, "section": 2, "times": 0, "degree": "hard", "status": "good"})"},
        {"campaign result", reader<CampaignResult>(readCampaignResult),
         R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7, "force": 8,
             "awards": {"stuffs": {"characters": [{"uid": 41, "id": 2}], "equipments": [{"uid": 42, "id": 7}],
                                   "souls": [3], "pieces": [4]}}})"},
        {"ladder result", reader<LadderResult>(readLadderResult),
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": {"tokens": 1, "stage": 2, "score": 3,
             "group": 1}})"},
        {"arena result", reader<ArenaResult>(readArenaResult), R"({"golds": 1, "level": 2, "prestige": 3})"},
        {"invasion result", reader<InvasionResult>(readInvasionResult), R"({"coppers": 1, "powers": 2, "mines": 3})"},
        {"hunt result", reader<HuntResult>(readHuntResult),
         R"({"powers": 2, "awards": {"characters": [{"uid": 1, "model": 2}]}})"},
    };
    // Each row's whole reply must be taken first; otherwise the refusals below could come from a
    // problem elsewhere in the reply rather than from the part taken away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.read(parsed(c.reply))) << c.reply;
        // Each lacking body is checked alone, and lacking.part only labels a failure. The campaign
        // row gives its lists first entries, souls [3] and pieces [4] included, so their parts are
        // in play; the ladder row carries no "rank", so rank is not tested as a needed part here.
        for (const replyparts::Without& lacking : replyparts::eachPartMissing(c.reply)) {
            // A fresh capture per body, so the one-line count covers only that body's refusal.
            testsupport::LogCapture log;
            EXPECT_FALSE(c.read(parsed(lacking.body))) << lacking.part;
            EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
        }
    }
}

// The lists a reply gives the account are refused past their cap, not cut: a gift, draw or
// result of more than a hundred entries is no real one.
TEST(ReplyRecordsTest, GivenListsPastTheirCapAreRefused)
{
    // Builds a list of count drawn heroes with uids 1 to count, so no uid repeats or is 0;
    // heroes(3) has uids 1, 2 and 3, each of model 11 with exp 0 and kDrawnRest.
    const auto heroes = [](size_t count) {
        return hostile::list(count, [](size_t i) {
            return "{\"uid\": " + std::to_string(i + 1) + ", \"model\": 11, \"exp\": 0, " + kDrawnRest + "}";
        });
    };
    flowreplies::SummonReply summon;
    // A list of exactly 100 is taken whole: all 100 heroes reach the record.
    EXPECT_TRUE(flowreplies::readSummon(parsed("{\"golds\": 1, \"friend\": 2, \"characters\": " + heroes(100) + "}"), summon));
    EXPECT_EQ(summon.heroes.size(), 100u);
    // The capture starts after the taken read, so only the refusal's line is compared below.
    testsupport::LogCapture log;
    flowreplies::SummonReply tooMany;
    // At 101 the reply is refused rather than cut to 100; a separate record keeps the taken read's
    // 100 heroes out of this check.
    EXPECT_FALSE(flowreplies::readSummon(parsed("{\"golds\": 1, \"friend\": 2, \"characters\": " + heroes(101) + "}"), tooMany));
    // The single line names the reply, the list, its count and the cap, and ends in the one
    // newline.
    EXPECT_EQ(log.text, "Engine: reply of summoning draw: \"characters\" holds 101 entries, more than 100; nothing of it "
                        "is applied\n");
}

} // namespace

namespace {

// A number the player data refuses is refused by every reader of the same field: a
// negative experience, level, quality level, soul count or ladder score, a player level
// past an int, or a model id or an item's level past 32 bits. Each reply is taken with
// the field at the edge the player data takes, and refused with one line past it.
TEST(ReplyRecordsTest, NumbersThePlayerDataRefusesAreRefusedByEveryReader)
{
    using namespace flowreplies;
    using namespace screenreplies;
    // Builders that set the field under test inside an otherwise whole reply. Here the one drawn
    // hero has uid 3 and takes its model, experience and the rest from the text given.
    const auto summon = [](const std::string& hero) {
        return R"({"golds": 1, "friend": 2, "characters": [{"uid": 3, )" + hero + "}]}";
    };
    // Recruitment: the soul text follows "model": 11 in the soul, the hero text follows "uid": 3
    // in the hero.
    const auto recruit = [](const std::string& soul, const std::string& hero) {
        return R"({"soul": {"model": 11, )" + soul + R"(}, "character": {"uid": 3, )" + hero + "}}";
    };
    // Dismantling: reset fills the dismantled hero (uid 3, rating 0), and given fills the one hero
    // given back (uid 4, model 11, level 1).
    const auto dismantling = [](const std::string& reset, const std::string& given) {
        return R"({"golds": 1, "pills": 2, "character": {"uid": 3, "rating": 0, )" + reset +
               R"(}, "stuffs": {"characters": [{"uid": 4, "model": 11, "level": 1, )" + given + "}]}}";
    };
    // Upgrade: the hero holds only the text given, as in the level and exp pairs of the rows
    // below.
    const auto upgrade = [](const std::string& hero) {
        return R"({"coppers": 1, "force": 2, "character": {)" + hero + "}}";
    };
    // Evolution: souls is a whole member of the reply, and rating a member of the evolved hero of
    // uid 1.
    const auto evolution = [](const std::string& souls, const std::string& rating) {
        return R"({"coppers": 1, "force": 2, "pills": 3, )" + souls +
               R"(, "characters": {"deleted": []}, "character": {"uid": 1, )" + rating + "}}";
    };
    // Campaign: level is the whole "level" member, and stuffs goes through stuffsOf so all four
    // lists are there, empty unless given.
    const auto campaign = [](const std::string& level, const std::string& stuffs) {
        return R"({"powers": 1, "golds": 2, "coppers": 3, )" + level +
               R"(, "prestige": 5, "pills": 6, "friend": 7, "force": 8, "awards": {"stuffs": {)" + stuffsOf(stuffs) +
               "}}}";
    };
    // The gift's four lists, each empty unless given.
    const auto gift = [](const std::string& level, const std::string& characters, const std::string& souls = "",
                         const std::string& equipments = "") {
        return R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, )" + level +
               R"(, "prestige": 5, "pills": 6, "friend": 7, "talvek": 8}, "gift_numbers": {"golds": 0, "coppers": 0,
               "pills": 0}, "characters": [)" + characters + R"(], "souls": [)" + souls + R"(], "equipments": [)" +
               equipments + R"(], "pieces": []})";
    };
    // Ladder result: score is the one "guoguan" member the rows vary; group is 0 and no rank is
    // given.
    const auto ladder = [](const std::string& score) {
        return R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": {"tokens": 1, "stage": 2, "group": 0, )" +
               score + "}}";
    };
    // Wrapped as in the earlier test's ladder-opening row, since readOpenReply needs more than the
    // reply.
    const auto ladderOpening = [](const Json::Value& reply) {
        OpenReply opened;
        return readOpenReply(reply, "ladder battle", OpenReply::kLadderPoints, opened);
    };
    // Strengthening: only the item's level varies; uid 3 and one force entry of amount 7 are
    // fixed.
    const auto strengthening = [](const std::string& level) {
        return R"({"coppers": 1, "force": 2, "equipment": {"uid": 3, "force": [{"amount": 7}], )" + level + "}}";
    };
    // Bag: a box of type "piece" holding one piece of model 501, the text given adding its amount.
    const auto bag = [](const std::string& piece) {
        return R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3, "pills": 4},
                   "box": {"type": "piece", "pieces": [{"model": 501, )" + piece + "}]}}";
    };
    // Each row pairs a reply taken at the field's edge with one refused just past it. For example
    // an upgraded hero's exp of 4294967295, which is 2 to the 32nd less 1, is taken and 4294967296
    // refused; an arena level of 2147483647 is taken and 2147483648 refused; a recruited level of
    // 0 is taken and -5 refused.
    const struct {
        const char* name;
        Read read;
        std::string taken, refused;
    } cases[] = {
        {"a drawn hero's experience", reader<SummonReply>(readSummon),
         summon(R"("model": 11, "exp": 4294967295, )" + kDrawnRest), summon(R"("model": 11, "exp": -1, )" + kDrawnRest)},
        {"a drawn hero's model", reader<SummonReply>(readSummon), summon(R"("model": 4294967295, "exp": 0, )" + kDrawnRest),
         summon(R"("model": -1, "exp": 0, )" + kDrawnRest)},
        {"a recruited hero's experience", reader<RecruitReply>(readRecruit),
         recruit(R"("amount": 2)", R"("model": 11, "level": 1, "rating": 0, "exp": 0)"),
         recruit(R"("amount": 2)", R"("model": 11, "level": 1, "rating": 0, "exp": -1)")},
        {"a recruited hero's level", reader<RecruitReply>(readRecruit),
         recruit(R"("amount": 2)", R"("model": 11, "level": 0, "rating": 0, "exp": 0)"),
         recruit(R"("amount": 2)", R"("model": 11, "level": -5, "rating": 0, "exp": 0)")},
        {"a recruited hero's model", reader<RecruitReply>(readRecruit),
         recruit(R"("amount": 2)", R"("model": 4294967295, )" + kGrowth),
         recruit(R"("amount": 2)", R"("model": -1, )" + kGrowth)},
        {"the souls after a recruitment", reader<RecruitReply>(readRecruit),
         recruit(R"("amount": 0)", R"("model": 11, )" + kGrowth), recruit(R"("amount": -3)", R"("model": 11, )" + kGrowth)},
        {"a dismantled hero's level", reader<DismantlingReply>(readDismantling),
         dismantling(R"("level": 0, "exp": 0)", R"("exp": 0, "rating": 0)"),
         dismantling(R"("level": -5, "exp": 0)", R"("exp": 0, "rating": 0)")},
        {"a dismantled hero's experience", reader<DismantlingReply>(readDismantling),
         dismantling(R"("level": 1, "exp": 4294967295)", R"("exp": 0, "rating": 0)"),
         dismantling(R"("level": 1, "exp": -1)", R"("exp": 0, "rating": 0)")},
        {"a hero a dismantling gives back", reader<DismantlingReply>(readDismantling),
         dismantling(R"("level": 1, "exp": 0)", R"("exp": 7, "rating": 1)"),
         dismantling(R"("level": 1, "exp": 0)", R"("exp": -1, "rating": 1)")},
        {"an upgraded hero's level", reader<UpgradeReply>(readUpgrade), upgrade(R"("level": 0, "exp": 4)"),
         upgrade(R"("level": -5, "exp": 4)")},
        {"an upgraded hero's experience", reader<UpgradeReply>(readUpgrade), upgrade(R"("level": 3, "exp": 4294967295)"),
         upgrade(R"("level": 3, "exp": 4294967296)")},
        {"an evolution's step", reader<EvolutionReply>(readEvolution), evolution(R"("souls": 4)", R"("rating": 0)"),
         evolution(R"("souls": 4)", R"("rating": -1)")},
        {"the souls after an evolution", reader<EvolutionReply>(readEvolution),
         evolution(R"("souls": 0)", R"("rating": 1)"), evolution(R"("souls": -3)", R"("rating": 1)")},
        {"the level after a campaign battle", reader<CampaignResult>(readCampaignResult),
         campaign(R"("level": 2147483647)", ""), campaign(R"("level": 4294967296)", "")},
        {"a campaign battle's hero", reader<CampaignResult>(readCampaignResult),
         campaign(R"("level": 4)", R"("characters": [{"uid": 41, "id": 4294967295}])"),
         campaign(R"("level": 4)", R"("characters": [{"uid": 41, "id": -1}])")},
        {"a campaign battle's souls", reader<CampaignResult>(readCampaignResult),
         campaign(R"("level": 4)", R"("souls": [3, 0])"), campaign(R"("level": 4)", R"("souls": [3, -1])")},
        {"the level after an arena battle", reader<ArenaResult>(readArenaResult),
         R"({"golds": 1, "level": 2147483647, "prestige": 3})", R"({"golds": 1, "level": 2147483648, "prestige": 3})"},
        {"the level after a gift", reader<GiftReply>(readGift), gift(R"("level": 0)", ""),
         gift(R"("level": 4294967296)", "")},
        {"a gift's soul model", reader<GiftReply>(readGift), gift(R"("level": 4)", "", R"({"model": 11, "amount": 2})"),
         gift(R"("level": 4)", "", R"({"model": -1, "amount": 2})")},
        {"a gift's hero", reader<GiftReply>(readGift),
         gift(R"("level": 4)", R"({"uid": 9, "model": 11, "level": 1, "rating": 0, "exp": 0})"),
         gift(R"("level": 4)", R"({"uid": 9, "model": 11, "level": -5, "rating": 0, "exp": 0})")},
        {"a gift's item", reader<GiftReply>(readGift),
         gift(R"("level": 4)", "", "", R"({"uid": 9, "model": 501, "level": 4294967295})"),
         gift(R"("level": 4)", "", "", R"({"uid": 9, "model": 501, "level": -1})")},
        {"a strengthened item's level", reader<StrengtheningReply>(readStrengthening),
         strengthening(R"("level": 4294967295)"), strengthening(R"("level": 4294967296)")},
        {"the ladder's points when it opens", ladderOpening, R"({"uid": 31, "score": 0})", R"({"uid": 31, "score": -5})"},
        {"the ladder's points after it", reader<LadderResult>(readLadderResult), ladder(R"("score": 0)"),
         ladder(R"("score": -5)")},
        {"a hunt's hero", reader<HuntResult>(readHuntResult),
         R"({"powers": 2, "awards": {"characters": [{"uid": 1, "model": 2}]}})",
         R"({"powers": 2, "awards": {"characters": [{"uid": 1, "model": -2}]}})"},
        {"a bag's pieces", reader<BagReply>(readBag), bag(R"("amount": 2)"), bag(R"("amount": -2)")},
        {"the pieces left after a combination", reader<CombinationReply>(readCombination),
         R"({"equipment": {"uid": 3, "model": 501, "level": 1}, "piece": {"model": 501, "amount": 0}})",
         R"({"equipment": {"uid": 3, "model": 501, "level": 1}, "piece": {"model": 501, "amount": -2}})"},
    };
    // One capture covers both reads and is not cleared between them: the taken read must log
    // nothing, so the count of one newline is the refusal's line alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_TRUE(c.read(parsed(c.taken))) << c.taken;
        EXPECT_TRUE(log.text.empty()) << log.text;
        EXPECT_FALSE(c.read(parsed(c.refused))) << c.refused;
        EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
    }
}

// An account that holds hero 7 and item 8 while it lives.
class HeldSevenAndEight : public IHeldRecords {
public:
    // Saves the records interface installed before and installs this object, so code asking
    // IHeldRecords::installed() while it lives sees hero 7 and item 8; the destructor puts the
    // saved one back.
    HeldSevenAndEight() : m_Before(IHeldRecords::installed()) { IHeldRecords::install(this); }
    ~HeldSevenAndEight() override { IHeldRecords::install(m_Before); }
    bool holdsRecord(RecordKind kind, uint64_t uid) const override
    {
        // Only hero 7 and item 8 are held, since any kind but kHero is matched against 8. So a
        // hero of uid 8 or an item of uid 7 is not held, which the rows below use to show that
        // heroes and items count apart.
        return uid == (kind == RecordKind::kHero ? 7u : 8u);
    }

private:
    // Restored by the destructor; if several of these are nested, they must end in reverse order
    // of their start for each to put back the right one.
    const IHeldRecords* m_Before;
};

// A new hero or item takes a uid that is there, above 0, named once among the reply's
// heroes (items) and held by no hero (item) of the account; a reply that names another
// is refused whole with one line. Heroes and items count apart, and the hero a
// dismantling resets is no new one.
TEST(ReplyRecordsTest, NewHeroesAndItemsNeedAUidNewToTheAccountAndTheReply)
{
    using namespace flowreplies;
    using namespace screenreplies;
    // Installed before any reply is read and kept to the test's end, so each row meets an account
    // holding hero 7 and item 8.
    HeldSevenAndEight held;
    const auto draw = [](const std::string& heroes) { return R"({"golds": 1, "friend": 2, "characters": [)" + heroes + "]}"; };
    const auto gift = [](const std::string& characters, const std::string& equipments) {
        return R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4, "prestige": 5, "pills": 6,
                   "friend": 7, "talvek": 8}, "gift_numbers": {"golds": 0, "coppers": 0, "pills": 0},
                   "characters": [)" + characters + R"(], "souls": [], "equipments": [)" + equipments +
               R"(], "pieces": []})";
    };
    const auto won = [](const std::string& stuffs) {
        return R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7,
                   "force": 8, "awards": {"stuffs": {)" + stuffsOf(stuffs) + "}}}";
    };
    // A drawn hero of the uid and model given.
    const auto drawn = [](const std::string& uidAndModel) {
        return "{" + uidAndModel + R"(, "exp": 0, )" + kDrawnRest + "}";
    };
    // Bag: a box of type "equipment" whose list is the text given, so an empty text gives a box
    // without its item.
    const auto bag = [](const std::string& items) {
        return R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3, "pills": 4},
                   "box": {"type": "equipment", "equipments": [)" + items + "]}}";
    };
    // Dismantling: reset is the uid of the hero dismantled, given the heroes handed back. A reset
    // of 7 is taken, that hero being no new one, but a hero of uid 7 given back is refused.
    const auto dismantling = [](uint64_t reset, const std::string& given) {
        return R"({"golds": 1, "pills": 2, "character": {"uid": )" + std::to_string(reset) +
               R"(, "level": 1, "rating": 0, "exp": 0}, "stuffs": {"characters": [)" + given + "]}}";
    };
    // taken says whether the reply is read; the log must then hold no line, or exactly one.
    const struct {
        const char* name;
        Read read;
        std::string reply;
        bool taken;
    } cases[] = {
        {"a drawn hero", reader<SummonReply>(readSummon),
         draw(drawn(R"("uid": 9, "model": 11)") + ", " + drawn(R"("uid": 8, "model": 11)")), true},
        {"a drawn hero without a uid", reader<SummonReply>(readSummon), draw(drawn(R"("model": 11)")), false},
        {"a drawn hero of uid 0", reader<SummonReply>(readSummon), draw(drawn(R"("uid": 0, "model": 11)")), false},
        {"a drawn hero of a negative uid", reader<SummonReply>(readSummon), draw(drawn(R"("uid": -9, "model": 11)")),
         false},
        {"a drawn hero of a uid in text", reader<SummonReply>(readSummon), draw(drawn(R"("uid": "9", "model": 11)")),
         false},
        {"two drawn heroes of one uid", reader<SummonReply>(readSummon),
         draw(drawn(R"("uid": 9, "model": 11)") + ", " + drawn(R"("uid": 9, "model": 12)")), false},
        {"a drawn hero the account holds", reader<SummonReply>(readSummon), draw(drawn(R"("uid": 7, "model": 11)")),
         false},
        {"a recruited hero the account holds", reader<RecruitReply>(readRecruit),
         R"({"soul": {"model": 11, "amount": 2}, "character": {"uid": 7, "model": 11, "level": 1, "rating": 0,
             "exp": 0}})",
         false},
        {"a gift's hero and item of one uid", reader<GiftReply>(readGift),
         gift(R"({"uid": 9, "model": 11, "level": 1, "rating": 0, "exp": 0})", R"({"uid": 9, "model": 501, "level": 1})"),
         true},
        {"a gift's two items of one uid", reader<GiftReply>(readGift),
         gift("", R"({"uid": 9, "model": 501, "level": 1}, {"uid": 9, "model": 502, "level": 1})"), false},
        {"a gift's item the account holds", reader<GiftReply>(readGift), gift("", R"({"uid": 8, "model": 501, "level": 1})"),
         false},
        {"a gift's item of the uid of a held hero", reader<GiftReply>(readGift),
         gift("", R"({"uid": 7, "model": 501, "level": 1})"), true},
        {"a battle's hero without a uid", reader<CampaignResult>(readCampaignResult), won(R"("characters": [{"id": 2}])"),
         false},
        {"a battle's two heroes of one uid", reader<CampaignResult>(readCampaignResult),
         won(R"("characters": [{"uid": 41, "id": 2}, {"uid": 41, "id": 3}])"), false},
        {"a battle's item the account holds", reader<CampaignResult>(readCampaignResult),
         won(R"("equipments": [{"uid": 8, "id": 501}])"), false},
        {"a hunt's two heroes of one uid", reader<HuntResult>(readHuntResult),
         R"({"powers": 2, "awards": {"characters": [{"uid": 1, "model": 2}, {"uid": 1, "model": 2}]}})", false},
        {"a held hero dismantled, heroes given back", reader<DismantlingReply>(readDismantling),
         dismantling(7, R"({"uid": 80, "model": 11, "level": 1, "rating": 0, "exp": 0})"), true},
        {"a held hero given back", reader<DismantlingReply>(readDismantling),
         dismantling(3, R"({"uid": 7, "model": 11, "level": 1, "rating": 0, "exp": 0})"), false},
        {"a bag's item", reader<BagReply>(readBag), bag(R"({"uid": 21, "model": 501, "level": 1})"), true},
        {"a bag without its item", reader<BagReply>(readBag), bag(""), false},
        {"a bag's item without a uid", reader<BagReply>(readBag), bag(R"({"model": 501, "level": 1})"), false},
        {"a bag's item the account holds", reader<BagReply>(readBag), bag(R"({"uid": 8, "model": 501, "level": 1})"), false},
        {"a combination's item the account holds", reader<CombinationReply>(readCombination),
         R"({"equipment": {"uid": 8, "model": 501, "level": 1}, "piece": {"model": 501, "amount": 0}})", false},
        {"a combination's item of uid 0", reader<CombinationReply>(readCombination),
         R"({"equipment": {"uid": 0, "model": 501, "level": 1}, "piece": {"model": 501, "amount": 0}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_EQ(c.read(parsed(c.reply)), c.taken) << c.reply;
        // A refused row expects one line and a taken row none, so a reader that takes a reply
        // while logging a complaint fails here as well.
        EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), c.taken ? 0 : 1) << log.text;
    }
}

} // namespace
