// The readers of the replies the flow and the screens apply: each takes a whole reply or
// refuses it, so that nothing of a reply it cannot read reaches the account.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Flow/FlowReplies.h"
#include "Helper/QuvJson.h"
#include "HostileReplies.h"
#include "LogCapture.h"
#include "Screens/ScreenReplies.h"

namespace {

using Read = std::function<bool(const Json::Value&)>;

template <class Record, class Reader>
Read reader(Reader read)
{
    return [read](const Json::Value& reply) {
        Record record;
        return read(reply, record);
    };
}

struct ReaderCase {
    const char* name;
    Read read;
    const char* reply;      // a reply the reader takes
    const char* damaged;    // the same with a total gone or of the wrong kind
    bool emptyTaken = false;  // a reply of lists only: {} says there are none
};

Json::Value parsed(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(QuvJson::parse(text, value)) << text;
    return value;
}

// Every reader takes its reply, and refuses the reply damaged, an empty object (unless the
// reply is made of lists only), a body that did not parse (null) or nested past the
// reader's depth, each with one line.
TEST(ReplyRecordsTest, EachReaderTakesAWholeReplyOrNone)
{
    using namespace flowreplies;
    using namespace screenreplies;
    const ReaderCase cases[] = {
        {"identity", reader<Identity>(readIdentity), R"({"uid": 7, "nickname": "N"})", R"({"uid": "7"})"},
        {"stage records", reader<std::vector<StageRecord>>(readStageRecords),
         R"({"normal": [{"chapter": 1, "section": 2}], "hard": []})", R"({"normal": [{"chapter": 1}]})", true},
        {"stage reset", reader<ResetStageReply>(readResetStage),
         R"({"golds": 7, "chapter": 1, "section": 2, "times": 0})", R"({"chapter": 1, "section": 2, "times": 0})"},
        {"fight order", reader<FightTeamReply>(readFightTeam), R"({"force": 9, "characters": [{"uid": 1}]})",
         R"({"force": 9, "characters": [{"uid": "1"}]})"},
        {"sale", reader<SaleReply>(readSale), R"({"coppers": 9})", R"({"coppers": -9})"},
        {"recruitment", reader<RecruitReply>(readRecruit),
         R"({"soul": {"model": 11, "amount": 2}, "character": {"uid": 3, "model": 11}})",
         R"({"soul": {"model": 11}, "character": {"uid": 3, "model": 11}})"},
        {"summoning", reader<SummonReply>(readSummon), R"({"golds": 1, "friend": 2, "characters": []})",
         R"({"golds": 1, "friend": 2, "characters": [{"uid": 3}]})"},
        {"campaign result", reader<CampaignResult>(readCampaignResult),
         R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7, "force": 8})",
         R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7})"},
        {"ladder result", reader<LadderResult>(readLadderResult),
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": {"tokens": 1, "stage": 2, "score": 3}})",
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": [1]})"},
        {"arena result", reader<ArenaResult>(readArenaResult), R"({"golds": 1, "level": 2, "prestige": 3})",
         R"({"golds": 1, "level": 2, "prestige": "3"})"},
        {"invasion result", reader<InvasionResult>(readInvasionResult), R"({"coppers": 1, "powers": 2})",
         R"({"coppers": 1, "powers": 4294967296})"},
        {"hunt result", reader<HuntResult>(readHuntResult), R"({"powers": 2, "awards": {"characters": []}})",
         R"({"powers": 2, "awards": {"characters": 5}})"},
        {"gift", reader<GiftReply>(readGift),
         R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7,
             "talvek": 8}, "souls": [{"model": 11, "amount": 2}]})",
         R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4, "prestige": 5, "pills": 6, "friend": 7,
             "talvek": 8}, "souls": [{"model": 11}]})"},
        {"bag", reader<BagTotals>(readBagTotals), R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3, "pills": 4}})",
         R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3}})"},
        {"evolution", reader<EvolutionReply>(readEvolution),
         R"({"coppers": 1, "force": 2, "pills": 3, "souls": 4, "character": {"rating": 1}})",
         R"({"coppers": 1, "force": 2, "pills": 3, "souls": 4, "character": {}})"},
        {"dismantling", reader<DismantlingReply>(readDismantling),
         R"({"golds": 1, "pills": 2, "character": {"uid": 3, "level": 1, "rating": 0}})",
         R"({"golds": 1, "pills": 2, "character": {"uid": 3, "level": 1}})"},
        {"upgrade", reader<UpgradeReply>(readUpgrade), R"({"coppers": 1, "force": 2, "character": {"level": 3, "exp": 4}})",
         R"({"coppers": 1, "force": 2, "character": {"level": 3}})"},
        {"strengthening", reader<StrengtheningReply>(readStrengthening),
         R"({"coppers": 1, "force": 2, "equipment": {"uid": 3, "level": 4}})",
         R"({"coppers": 1, "force": 2, "equipment": {"level": 4}})"},
    };
    Json::Value unparsed;
    EXPECT_FALSE(QuvJson::parse(hostile::nestedPastDepth(), unparsed));
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_TRUE(c.read(parsed(c.reply)));
        EXPECT_TRUE(log.text.empty()) << log.text;
        EXPECT_EQ(c.read(parsed("{}")), c.emptyTaken);
        for (const Json::Value& refused : {parsed(c.damaged), Json::Value(), unparsed}) {
            log.text.clear();
            EXPECT_FALSE(c.read(refused)) << refused.toStyledString();
            EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
        }
    }
}

// The lists a reply gives the account are refused past their cap, not cut: a gift, draw or
// result of more than a hundred entries is no real one.
TEST(ReplyRecordsTest, GivenListsPastTheirCapAreRefused)
{
    const auto heroes = [](size_t count) {
        return hostile::list(count, [](size_t i) { return "{\"uid\": " + std::to_string(i + 1) + ", \"model\": 11}"; });
    };
    flowreplies::SummonReply summon;
    EXPECT_TRUE(flowreplies::readSummon(parsed("{\"golds\": 1, \"friend\": 2, \"characters\": " + heroes(100) + "}"), summon));
    EXPECT_EQ(summon.heroes.size(), 100u);
    testsupport::LogCapture log;
    flowreplies::SummonReply tooMany;
    EXPECT_FALSE(flowreplies::readSummon(parsed("{\"golds\": 1, \"friend\": 2, \"characters\": " + heroes(101) + "}"), tooMany));
    EXPECT_EQ(log.text, "Engine: reply of summoning draw: \"characters\" holds 101 entries, more than 100; nothing of it "
                        "is applied\n");
}

} // namespace
