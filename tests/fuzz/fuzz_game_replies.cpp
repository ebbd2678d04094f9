// Reply dispatcher: any status and body for any operation's tag must reach the sender
// as an outcome, never a crash or an exception. The body is also read by every reader of
// the flow's and the screens' replies, which read a reply whole before applying it: they
// must give an answer, keep to their caps and never throw, also when the account holds
// some of the uids a reply names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Flow/FlowReplies.h"
#include "Helper/QuvJson.h"
#include "Network/IHeldRecords.h"
#include "Network/IQuvAPIHelper.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "Network/QuvReplyReader.h"
#include "Network/ReplyCheck.h"
#include "Network/ValuationReply.h"
#include "Screens/ScreenReplies.h"
#include "cocoa/CCRefPtr.h"

namespace {

const char* const kTags[] = {"upload_account_data", "get_account_data", "bind", "update_settings", "get_settings",
                             "get_predefined_nickname", "get_battle_character_info", "get_messages", "delete_message",
                             "get_messages_count_without_handle", "get_shop_characters_info",
                             "refresh_shop_characters_info", "point_shop_character", "get_power_info", "buy_power",
                             "get_shop_characters_state_info", "submit_characters_list_opened",
                             "point_one_group_characters", "point_several_groups_characters", "get_shop_coppers_info",
                             "deal_shop_coppers", "buy_challenge_times", "get_buy_available_challenge_times",
                             "get_system_broadcast", "get_character_model_ids", "get_group_info", "activate_group",
                             "get_can_activate_groups_count", "52", "80", "118", "129", "0", "unknown"};
const int kStatuses[] = {200, 201, 204, 400, 401, 403, 404, 409, 410, 500, -1};

// A list a reader took past its cap.
void checkCap(size_t size, size_t cap)
{
    if (size > cap)
        __builtin_trap();
}

// The readers of the flow's and the screens' replies.
void readWhole(const Json::Value& reply)
{
    using namespace flowreplies;
    Identity identity;
    readIdentity(reply, identity);
    std::vector<StageRecord> stages;
    readStageRecords(reply, stages);
    checkCap(stages.size(), 2 * ReplyCaps::kRows);
    ResetStageReply reset;
    readResetStage(reply, reset);
    FightTeamReply team;
    readFightTeam(reply, team);
    checkCap(team.heroes.size(), ReplyCaps::kHeroes);
    SaleReply sale;
    readSale(reply, sale);
    RecruitReply recruit;
    readRecruit(reply, recruit);
    SummonReply summon;
    if (readSummon(reply, summon))
        checkCap(summon.heroes.size(), ReplyCaps::kGiven);
    for (OpenReply::Loots loots : {OpenReply::kLadderPoints, OpenReply::kLootObjects, OpenReply::kLootArrays, OpenReply::kWaves}) {
        OpenReply opened;
        readOpenReply(reply, "battle", loots, opened);
        checkCap(opened.loots.size(), ReplyCaps::kRows);
    }
    CampaignResult campaign;
    if (readCampaignResult(reply, campaign))
        checkCap(campaign.heroes.size() + campaign.items.size(), 2 * ReplyCaps::kGiven);
    LadderResult ladder;
    readLadderResult(reply, ladder);
    ArenaResult arena;
    readArenaResult(reply, arena);
    InvasionResult invasion;
    readInvasionResult(reply, invasion);
    HuntResult hunt;
    readHuntResult(reply, hunt);

    screenreplies::GiftReply gift;
    if (screenreplies::readGift(reply, gift))
        checkCap(gift.heroes.size() + gift.items.size(), 2 * ReplyCaps::kGiven);
    screenreplies::BagReply bag;
    screenreplies::readBag(reply, bag);
    screenreplies::CombinationReply combination;
    screenreplies::readCombination(reply, combination);
    screenreplies::EvolutionReply evolution;
    screenreplies::readEvolution(reply, evolution);
    screenreplies::DismantlingReply dismantling;
    screenreplies::readDismantling(reply, dismantling);
    screenreplies::UpgradeReply upgrade;
    screenreplies::readUpgrade(reply, upgrade);
    screenreplies::StrengtheningReply strengthening;
    screenreplies::readStrengthening(reply, strengthening);

    // The lists the screens show, by the keys they read.
    for (const char* key : {"friends", "top", "front", "back", "awards", "infos", "announcements", "categories",
                            "packages", "equipments", "players", "invites"}) {
        ReplyCheck check(reply, key);
        checkCap(check.first(reply, key, ReplyCaps::kRows).size(), ReplyCaps::kRows);
    }
}

// An account that holds the heroes and items of uids divisible by 7, so that the reads of
// new uids meet held ones too.
class HeldSevens : public IHeldRecords {
public:
    bool holdsRecord(RecordKind, uint64_t uid) const override { return uid % 7 == 0; }
};

class Sink : public IQuvAPIHelper {
public:
    void QuvCallbackResult(bool, NetworkErrorInfo* info, QuvMessageType, Json::Value* reply) override
    {
        touched += info->description.size() + info->subDescription.size() + reply->size();
    }
    size_t touched = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char* tag = kTags[data[0] % (sizeof kTags / sizeof kTags[0])];
    const int status = kStatuses[data[1] % (sizeof kStatuses / sizeof kStatuses[0])];
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    QuvAPIHelper* api = QuvAPIHelper::getSharedInstance();
    Sink sink;
    api->addObserver(&sink, 52);
    cc::CCRefPtr<QuvHttpRequest> request = cc::CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
    request->setTag(tag);
    request->setObserver(&sink, 52);
    cc::CCRefPtr<QuvHttpResponse> response = cc::CCRefPtr<QuvHttpResponse>::adopt(new QuvHttpResponse(request.get()));
    response->setResponseCode(status);
    response->setResponseData(std::vector<char>(body.begin(), body.end()));
    api->onHttpRequestCompleted(nullptr, response.get());
    api->removeObserver(&sink);

    // The valuation's own reader, on the text.
    std::vector<EquipmentPrice> prices;
    std::string why;
    if (readValuationReply(body, prices, why))
        checkCap(prices.size(), ReplyCaps::kItems);
    else if (!prices.empty() || why.empty())
        __builtin_trap();

    api->handlePlayerScenarios(body.c_str());
    Json::Value parsed;
    if (QuvJson::parse(body, parsed)) {
        static const HeldSevens held;
        IHeldRecords::install(&held);
        readWhole(parsed);
        IHeldRecords::install(nullptr);
        // The readers responders use on numbered replies.
        api->convertToMap(parsed);
        QuvReplyReader::readPlayerAwards(parsed);
        QuvReplyReader::readChallengePlayers(parsed);
        QuvReplyReader::readCreateChallenge(parsed, status);
        QuvReplyReader::readFinishChallenge(parsed);
        QuvReplyReader::readChampionshipTops(parsed);
        QuvReplyReader::readFriends(parsed, "friends");
        QuvReplyReader::readFriendsRequestMessage(parsed);
        QuvReplyReader::readReinforcements(parsed);
        QuvReplyReader::readEquipments(parsed);
        QuvReplyReader::readPowerCount(parsed);
        QuvReplyReader::readAwardCount(parsed);
        QuvReplyReader::readUserTutorial(parsed);
    }
    return 0;
}
