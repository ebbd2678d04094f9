// The flow controller's battles: each mode's open request and reply, the loading views
// one frame apart, the end of a battle, the finish request and its reply with the
// mode's result view, and the way home. The battle scene's own play is the battle's
// suite; here the flow is driven through the calls the battle makes.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BattleFlowTestSupport.h"
#include "Battle/BattleInfo.h"
#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/GameStateModel.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "Data/BattlePreload.h"
#include "Data/CharacterAttribute.h"
#include "Data/HumanPlayer.h"
#include "Data/JiesuanModel.h"
#include "Data/JWCPlayer.h"
#include "Data/Reward.h"
#include "UI/LoadingMenu.h"
#include "Flow/IBattleScene.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Flow/SystemMenuControl.h"
#include "Helper/QuvJson.h"
#include "ImageFixtures.h"
#include "ReplyParts.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "misc_nodes/CCRenderTexture.h"
#include "Network/NetworkError.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"
#include "TmxFixtures.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/MenuScene.h"
#include "UI/AlertControl.h"

using namespace cc;
using namespace flowtest;

namespace {

// A campaign battle from the open reply to home: the server's loots go into the record,
// the loading view replaces the menus and builds the battle exactly one frame later, the
// end shows the after-battle view with the defeat tune, the next frame posts the result
// and forgets the record, and a quit battle's 204 goes home at the stage's chapter.
TEST_F(BattleFlowTest, CampaignBattleRunsFromOpenToHome)
{
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 9000000000123, "loots": [
        {"id": 5, "group": 1, "index": 2, "type": "npc"}, {"id": 6, "group": 2, "index": 0, "type": "item"},
        {"id": 7, "group": 3, "index": 1, "type": "gold"}]})"));
    reply("DELETE", "anabasis/9000000000123", HttpReply::empty(204));
    flow()->startLevel(1, 2, 1);
    // Frame by frame until the open reply has brought the loading view.
    for (int frame = 0; frame < 100 && !shown<LoadingMenu>(); ++frame) {
        QuvHttpClient::getInstance()->waitForFinishedResponses(1);
        tick(1.0f / 60);
    }

    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->m_BattleUID, 9000000000123ull);
    const std::vector<ItemLoot>& loots = battle()->m_NormalChapterLoots.loots;
    ASSERT_EQ(loots.size(), 3u);
    EXPECT_EQ(loots[0].type, 1);
    EXPECT_EQ(loots[0].group, 1);
    EXPECT_EQ(loots[0].index, 2);
    EXPECT_EQ(loots[1].type, 2);
    EXPECT_EQ(loots[1].id, 6u);
    EXPECT_EQ(loots[2].type, 0);
    EXPECT_NE(shown<LoadingMenu>(), nullptr);
    EXPECT_EQ(shown<MenuScene>(), nullptr) << "the menus are destroyed before the battle";
    EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 1).count, 0) << "the battle is built a frame later";

    frames();
    EXPECT_EQ(shown<LoadingMenu>(), nullptr);
    EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 1).count, 1) << "built once";
    EXPECT_EQ(state()->m_Difficulty, 1);

    state()->m_Quit = true;
    state()->m_Passed = false;
    flow()->levelComplete(false, true);
    EXPECT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr);
    EXPECT_EQ(music(), 15);
    EXPECT_NE(battle(), nullptr) << "the result is posted a frame later";
    frames();
    EXPECT_EQ(battle(), nullptr);
    EXPECT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "until the result's view replaces it";
    deliverAll();

    EXPECT_EQ(QuvJson::stringOf(body("DELETE", "anabasis/9000000000123"), "result"), "skip");
    ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(opened.back(), "stage table 1/1") << "the stage's chapter, the battle's difficulty";
    EXPECT_EQ(music(), 10);
}

// The grade the finish request reports: perfect only when every hero of the line is
// still standing (a held reinforcement counts one more), skip for a lost battle that
// was quit, miss for one lost otherwise.
TEST_F(BattleFlowTest, CampaignGradeCountsTheWholeLine)
{
    const struct {
        bool passed;
        bool skipped;
        size_t fightOrder;
        bool reinforcement;
        const char* result;
    } cases[] = {
        {true, false, 0, false, "perfect"}, {true, false, 5, false, "good"}, {true, false, 0, true, "good"},
        {false, true, 0, false, "skip"},    {false, false, 0, false, "miss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        account()->m_HeroFightOrder.assign(c.fightOrder, nullptr);
        if (c.reinforcement)
            TeamManager::sharedManager()->setReinforcementPlayer(HumanPlayer());
        else
            TeamManager::sharedManager()->clearReinforcementPlayer();
        openCampaign();
        reply("DELETE", "anabasis/123", HttpReply::empty(204));
        state()->m_CopperPickedUp = 4000000000ull;
        finish(c.passed, c.skipped);
        const Json::Value sent = body("DELETE", "anabasis/123");
        EXPECT_EQ(QuvJson::stringOf(sent, "result"), c.result);
        EXPECT_EQ(QuvJson::uint64Of(QuvJson::member(sent, "process"), "copper"), 4000000000ull);
        EXPECT_EQ(battle(), nullptr);
        account()->m_HeroFightOrder.clear();
    }
}

// A won campaign battle's reply updates the account, fills the settlement in the
// victory panel (with the helping friend's text only when points were gained), asks
// for the stage records again and shows the level-up reward; a friend helper is
// forgotten, a stranger kept for the invitation.
TEST_F(BattleFlowTest, WonCampaignReplyFillsTheVictoryPanel)
{
    for (int points : {5, 0}) {
        SCOPED_TRACE(points);
        restartServer();
        HumanPlayer helper;
        helper.m_Name = "Ava";
        helper.m_IsFriend = points > 0;
        TeamManager::sharedManager()->setReinforcementPlayer(helper);
        openCampaign();
        reply("DELETE", "anabasis/123", HttpReply::json(200, R"({"powers": 40, "golds": 12, "coppers": 9000,
            "level": 3, "prestige": 77, "pills": 8, "friend": 30, "force": 5000, "upgrade": {"level": true},
            "anabasis": {"status": "perfect"},
            "awards": {"coppers": {"fight": 100, "section": 50}, "prestige": 9, "friend": )" +
                                                             std::to_string(points) + R"(, "golds": {"level": 20},
              "stuffs": {"characters": [{"uid": 41, "id": 2}], "equipments": [{"uid": 42, "id": 7}],
                         "souls": [3], "pieces": [4, 5], "pills": 2}}})"));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        opened.clear();
        finish(true, false);

        EXPECT_EQ(account()->m_YuanbaoAmount, 12u);
        EXPECT_EQ(account()->m_TongqianAmount, 9000u);
        EXPECT_EQ(account()->m_Prestige, 77);
        EXPECT_EQ(account()->m_PlayerLevel, 3u);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 5000u);
        EXPECT_EQ(lastRequest("GET", "anabasis").method, "GET") << "the stage records are fetched again";
        ASSERT_GE(opened.size(), 2u);
        EXPECT_EQ(opened[0], "victory");
        EXPECT_EQ(opened[1], "level up 20 3");
        EXPECT_EQ(victory.m_FightCopper, 100);
        EXPECT_EQ(victory.m_StageCopper, 50);
        EXPECT_EQ(victory.m_PrestigeGained, 9);
        EXPECT_EQ(victory.m_PrestigeTotal, 77);
        EXPECT_EQ(victory.m_PillsGained, 2);
        EXPECT_EQ(victory.m_Result, "perfect");
        EXPECT_EQ(victory.m_FriendshipGained, points);
        EXPECT_EQ(victory.m_ReinforcementText,
                  points > 0 ? "您使用了好友Ava的武将助战，获得5点友情点" : "");
        ASSERT_EQ(victory.m_Rewards.size(), 6u) << "hero, equipment, soul, two pieces, pills";
        EXPECT_EQ(victory.m_Rewards[0]->m_Kind, Reward::kKindHero);
        EXPECT_EQ(victory.m_Rewards[1]->m_Kind, Reward::kKindEquip);
        EXPECT_EQ(victory.m_Rewards[2]->m_Kind, Reward::kKindHeroSoul);
        EXPECT_EQ(victory.m_Rewards[3]->m_Kind, Reward::kKindEquipPiece);
        EXPECT_EQ(victory.m_Rewards[5]->m_Kind, Reward::kKindPills);
        EXPECT_EQ(TeamManager::sharedManager()->getReinforcementPlayer() != nullptr, points == 0);
    }
}

// What a won campaign battle leaves unread is fetched until read: stage records that no
// server gave after it are told once and stay stale, fetched again on the server's next
// answer; a reward the account cannot take (a hero of a model its tables lack) leaves the
// reply unapplied, and the record is fetched at once.
TEST_F(BattleFlowTest, WhatAWonCampaignLeftUnreadIsFetchedUntilRead)
{
    openCampaign();
    reply("DELETE", "anabasis/123", HttpReply::json(200, R"({"powers": 40, "golds": 12, "coppers": 9000,
        "level": 1, "prestige": 7, "pills": 0, "friend": 0, "force": 50, "anabasis": {"status": "good"},
        "awards": {"coppers": {"fight": 1, "section": 2}, "prestige": 1,
          "stuffs": {"characters": [{"uid": 41, "id": 9999}], "equipments": [], "souls": [], "pieces": []}}})"));
    reply("GET", "anabasis", HttpReply::empty(503));
    reply("GET", "players", HttpReply::json(200, R"({"golds": 9000, "silvers": 12})"));
    finish(true, false);
    const auto count = [this](const std::string& request) {
        const std::vector<std::string> all = sent();
        return std::count(all.begin(), all.end(), request);
    };
    EXPECT_EQ(count("GET players"), 1) << "the hero the account could not take is the server's";
    EXPECT_EQ(account()->m_TongqianAmount, 9000u);
    EXPECT_TRUE(flow()->isServerStateStale(ReplyReading::kStageRecords));
    const std::vector<std::string> told = alerts();
    EXPECT_EQ(std::count(told.begin(), told.end(),
                         std::string("获取过关信息失败\n无法连接服务器\n") + ReplyReading::kReadAgainWords +
                             "\nNetworkError(503)"),
              1)
        << testing::PrintToString(told);
    dismissAlerts();

    restartServer();
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [{"chapter": 1, "section": 2, "status": "good",
        "times": 1}], "hard": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(count("GET anabasis"), 1);
    EXPECT_FALSE(flow()->isServerStateStale(~0u));
    EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 0).state, StageChallengeInfo::kStatePassed);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

// A battle's result the player data would refuse (a player level past an int, negative
// ladder points, a won hero or item whose uid is held, missing or named twice, a negative
// model id) is refused whole: the account's totals, level, points, heroes and items stay,
// and no result view opens.
TEST_F(BattleFlowTest, ResultsTheAccountCannotTakeChangeNothing)
{
    const auto campaign = [](const std::string& level, const std::string& stuffs) {
        return R"({"powers": 40, "golds": 12, "coppers": 9000, "prestige": 77, "pills": 8, "friend": 30,
                   "force": 5000, )" + level + R"(, "awards": {"stuffs": {)" + stuffs + "}}}";
    };
    enum Mode { kCampaign, kArena, kLadder };
    const struct {
        const char* what;
        Mode mode;
        std::string body;
    } cases[] = {
        {"a campaign level past an int", kCampaign, campaign(R"("level": 4294967296)", "")},
        {"a won hero the account holds", kCampaign, campaign(R"("level": 3)", R"("characters": [{"uid": 41, "id": 12}])")},
        {"a won hero without a uid", kCampaign, campaign(R"("level": 3)", R"("characters": [{"id": 12}])")},
        {"two won items of one uid", kCampaign,
         campaign(R"("level": 3)", R"("equipments": [{"uid": 42, "id": 7}, {"uid": 42, "id": 8}])")},
        {"a won hero of a negative model", kCampaign, campaign(R"("level": 3)", R"("characters": [{"uid": 43, "id": -1}])")},
        {"a won soul of a negative model", kCampaign, campaign(R"("level": 3)", R"("souls": [-1])")},
        {"an arena level past an int", kArena,
         R"({"golds": 1, "level": 4294967296, "prestige": 3, "challenge": {"rank": 17}, "awards": {"prestige": 4}})"},
        {"negative ladder points", kLadder,
         R"({"numbers": {"golds": 3, "coppers": 4, "talvek": 5}, "guoguan": {"tokens": 2, "stage": 6, "score": -5}})"},
    };
    ASSERT_NE(data()->addHero(41, 11, 1, 1, 0), nullptr);
    MissionRushTable mission;
    JWCPlayer opponent;
    opponent.m_ChallengeID = 88;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartServer();
        account()->setYuanbaoAmount(5);
        account()->setTongqianAmount(6);
        account()->setPlayerLevel(2);
        account()->m_Prestige = 3;
        data()->m_GGZJChallengeInfo->score = 100;
        if (c.mode == kCampaign) {
            openCampaign();
            reply("DELETE", "anabasis/123", HttpReply::json(200, c.body));
        } else if (c.mode == kArena) {
            TeamManager::sharedManager()->setJWCTarget(opponent);
            flow()->startJWC(opponent);
            reply("DELETE", "challenges/88", HttpReply::json(200, c.body));
        } else {
            reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 100})"));
            reply("DELETE", "guoguan/31", HttpReply::json(200, c.body));
            flow()->startGGZJ(6, mission);
            deliverAll();
        }
        frames();
        opened.clear();
        finish(true, false);
        EXPECT_EQ(account()->m_YuanbaoAmount, 5u);
        EXPECT_EQ(account()->m_TongqianAmount, 6u);
        EXPECT_EQ(account()->m_PlayerLevel, 2u);
        EXPECT_EQ(account()->m_Prestige, 3);
        EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 100);
        EXPECT_EQ(account()->m_Heroes.size(), 1u);
        EXPECT_TRUE(account()->m_Equips.empty());
        while (account()->m_Heroes.size() > 1)
            account()->deleteNPC(account()->m_Heroes.back());
        for (const std::string& view : opened)
            EXPECT_TRUE(view.find("result") == std::string::npos && view != "victory") << view;
    }
}

// A lost battle's panel says why: the time ran out with heroes standing (1), or every
// hero fell (0); a 204 without quitting shows it too.
TEST_F(BattleFlowTest, LostCampaignShowsTheDefeatReason)
{
    data()->setPlayerZhandouli(700);
    const struct {
        unsigned int survivors;
        int remaining;
        int status;
        const char* panel;
    } cases[] = {
        {2, 0, 200, "defeat 1 700"}, {0, 0, 200, "defeat 0 700"}, {2, 5, 200, "defeat 0 700"}, {2, 0, 204, "defeat 1 700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        openCampaign();
        reply("DELETE", "anabasis/123", c.status == 204 ? HttpReply::empty(204) : HttpReply::json(200, "{}"));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        state()->m_Passed = false;
        flow()->levelComplete(false, false);
        state()->m_TeamCount = c.survivors;  // what the battle left standing
        state()->m_RemainingTime = c.remaining;
        opened.clear();
        frames();
        deliverAll();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened[0], c.panel);
    }
}

// A 204 (the result taken without rewards) after a won battle goes home at the stage's
// chapter instead of showing the defeat panel.
TEST_F(BattleFlowTest, WonBattleTakenWithoutRewardsGoesHome)
{
    openCampaign(1);
    reply("DELETE", "anabasis/123", HttpReply::empty(204));
    opened.clear();
    finish(true, false);
    for (const std::string& view : opened)
        EXPECT_EQ(view.find("defeat"), std::string::npos) << view;
    ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "stage table 1/1");
}

// Failed finish replies of every mode lead to a plain home menu with a hint or an alert,
// show no result view and leave the account as it was.
TEST_F(BattleFlowTest, FailedFinishRepliesGoHomeWithoutResults)
{
    account()->setYuanbaoAmount(5);
    openCampaign();
    reply("DELETE", "anabasis/123", HttpReply::json(500, error(500, 7, "busy server")));
    opened.clear();
    finish(true, false);
    EXPECT_EQ(hint(), "busy server");
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(account()->m_YuanbaoAmount, 5u);

    MissionRushTable mission;
    reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 4})"));
    reply("DELETE", "guoguan/31", HttpReply::json(500, error(500, 7, "busy")));
    flow()->startGGZJ(3, mission);
    deliverAll();
    frames();
    finish(true, false);
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().rfind("提交过关斩将关卡失败\n", 0), 0u);
    for (const std::string& view : opened)
        EXPECT_EQ(view.find("result"), std::string::npos) << view;
    EXPECT_EQ(account()->m_YuanbaoAmount, 5u);
}

// A finish reply of 200 that cannot be read: the server took the battle, so it is not
// handled as one never taken. Nothing of the reply is applied and no result view opens;
// on a plain home menu the player reads that the answer could not be read, and what the
// server holds is fetched again: the account, and after a campaign battle its stages.
TEST_F(BattleFlowTest, FinishRepliesThatCannotBeReadFetchWhatTheServerHolds)
{
    const struct {
        const char* mode;
        std::function<void()> start;
        const char* finishPath;
        const char* alertTitle;  // null: told in a hint
    } modes[] = {
        {"campaign", [this] { openCampaign(); }, "anabasis/123", nullptr},
        {"ladder",
         [this] {
             restartServer();
             reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 4})"));
             MissionRushTable mission;
             flow()->startGGZJ(3, mission);
             deliverAll();
             frames();
         },
         "guoguan/31", "提交过关斩将关卡失败\n"},
        {"arena",
         [this] {
             restartServer();
             JWCPlayer opponent;
             opponent.m_ChallengeID = 88;
             TeamManager::sharedManager()->setJWCTarget(opponent);
             flow()->startJWC(opponent);
             frames();
         },
         "challenges/88", "提交校武场数据失败\n"},
        {"invasion",
         [this] {
             restartServer();
             reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": []})"));
             flow()->startNMRQ();
             deliverAll();
             frames();
         },
         "nanman/55", nullptr},
        {"hunt",
         [this] {
             restartServer();
             reply("POST", "xutian", HttpReply::json(200, R"({"uid": 66, "loots": []})"));
             flow()->startXTDW();
             deliverAll();
             frames();
         },
         "xutian/66", nullptr},
    };
    const struct {
        const char* what;
        std::string body;
    } bodies[] = {
        {"cut off", R"({"golds": 12, "coppers": 9000, "powers": )"},
        {"of the wrong kinds", R"({"golds": "12", "coppers": [9000], "powers": {}, "numbers": 1, "awards": 2})"},
    };
    for (const auto& mode : modes) {
        for (const auto& body : bodies) {
            SCOPED_TRACE(std::string(mode.mode) + ", " + body.what);
            account()->setYuanbaoAmount(5);
            account()->setTongqianAmount(7);
            mode.start();
            ASSERT_NE(battle(), nullptr);
            reply("DELETE", mode.finishPath, HttpReply::json(200, body.body));
            reply("GET", "players", HttpReply::json(200, R"({"silvers": 40, "golds": 600})"));
            reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
            opened.clear();
            dismissAlerts();
            finish(true, false);

            EXPECT_NE(currentMenu<MainMenu>(), nullptr);
            for (const std::string& view : opened)
                for (const char* result : {"victory", "defeat", "result", "level up"})
                    EXPECT_EQ(view.find(result), std::string::npos) << view;
            if (mode.alertTitle)
                EXPECT_EQ(alerts(), std::vector<std::string>{std::string(mode.alertTitle) + ReplyReading::kUnreadableWords +
                                                              "\nNetworkError(200)"});
            else
                EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
            EXPECT_EQ(lastRequest("GET", "players").method, "GET") << "the account is fetched again";
            EXPECT_EQ(lastRequest("GET", "anabasis").method, std::string(mode.mode) == "campaign" ? "GET" : "")
                << "the stage records";
            // The server's account, not the reply's figures.
            EXPECT_EQ(account()->m_YuanbaoAmount, 40u);
            EXPECT_EQ(account()->m_TongqianAmount, 600u);
            EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        }
    }
}

// The words on the plain home menu after a campaign battle's finish request failed: the
// server's reason, the failure and its code when it gave none, and, when no answer came,
// the alert that stays saying the battle may have been taken. A refusal
// changed nothing; a request that went out unanswered may have been taken, so the account
// is fetched once the server answers again.
TEST_F(BattleFlowTest, FailedCampaignFinishSaysWhyInItsHint)
{
    const struct {
        const char* what;
        HttpReply answer;
        const char* hint;
        bool fetches;
    } cases[] = {
        {"refused with a reason", HttpReply::json(503, error(503, 7, "稍后再试")), "稍后再试", false},
        {"refused without one", HttpReply::empty(502), "请求失败\nNetworkError(502)", false},
        // The server may have taken the battle: what it holds is fetched as it answers again.
        // Told in the alert that stays: the battle's outcome is not known.
        {"no answer", HttpReply::closeWithoutAnswer(), nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openCampaign();
        reply("DELETE", "anabasis/123", c.answer);
        finish(true, false);
        EXPECT_NE(currentMenu<MainMenu>(), nullptr);
        if (c.hint) {
            EXPECT_EQ(hint(), c.hint);
        } else {
            ASSERT_FALSE(alerts().empty());
            EXPECT_EQ(alerts().front(), NetworkError::noAnswerWords(-2, true));
        }
        flow()->loadServerGonggao(false);
        deliverAll();
        EXPECT_EQ(lastRequest("GET", "players").method, c.fetches ? "GET" : "") << "a refusal changed nothing to fetch";
        dismissAlerts();
    }
}

// A tutorial battle whose result panel never opens (the finish request failed, or its
// answer cannot be read) leads the tutorial back to the stage as a restart would: from the
// plain home menu, the spotlight is on the campaign button, and the tutorial waits for the
// same battle at the end of that way.
TEST_F(BattleFlowTest, TutorialBattleWithoutItsResultLeadsBackToTheStage)
{
    write("guide.lua", "Pass1_Before_Table = {{type = 2, text = \"first way\", location = 2}}\n"
                       "Pass1_Fail_Table = {{type = 2, text = \"defeat panel\", location = 7}}\n"
                       "Pass2_Before_Table = {{type = 2, text = \"second way\", location = 2}}\n"
                       "Pass2_Fail_Table = {{type = 2, text = \"defeat panel\", location = 7}}\n");
    const struct {
        int waiting;
        int resumed;
        const char* words;
    } battles[] = {{99, 0, "first way"}, {1099, 1000, "second way"}};
    const struct {
        const char* what;
        HttpReply answer;
    } outcomes[] = {
        {"no answer", HttpReply::closeWithoutAnswer()},
        {"refused", HttpReply::json(500, error(500, 7, "busy"))},
        {"cannot be read", HttpReply::json(200, R"({"golds": )")},
    };
    for (const auto& tutorial : battles) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(outcome.what) + " at step " + std::to_string(tutorial.waiting));
            model()->m_MainFinished = false;
            model()->m_Step = tutorial.waiting;
            openCampaign();
            reply("PUT", "accounts/77/guide", HttpReply::empty(204));
            reply("DELETE", "anabasis/123", outcome.answer);
            finish(true, false);

            MainMenu* home = currentMenu<MainMenu>();
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(model()->m_Step, tutorial.resumed);
            GuideSpotLightControl* spotlight = guide()->getSpotLight();
            ASSERT_NE(spotlight, nullptr) << "the spotlight is lost and every button wakes";
            EXPECT_STREQ(spotlight->getHintLabel()->getString(), tutorial.words);
            CCMenuItemImage* campaign = home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign);
            ASSERT_NE(campaign, nullptr);
            EXPECT_EQ(spotlight->getHighlightNode(), campaign->getNormalImage());
            EXPECT_EQ(model()->m_CurrentFocusLocation, 2);
            dismissAlerts();
        }
    }
}

// A tutorial battle that never opens (its open request refused, or its answer lost) leads
// the tutorial back to the stage as a restart would, rather than leaving the player home
// with no spotlight and the tutorial waiting for a battle that never came.
TEST_F(BattleFlowTest, TutorialBattleThatNeverOpensLeadsBackToTheStage)
{
    write("guide.lua", "Pass1_Before_Table = {{type = 2, text = \"first way\", location = 2}}\n"
                       "Pass2_Before_Table = {{type = 2, text = \"second way\", location = 2}}\n");
    const struct {
        int waiting;
        int resumed;
        const char* words;
    } battles[] = {{4, 0, "first way"}, {1099, 1000, "second way"}};
    const struct {
        const char* what;
        HttpReply answer;
    } outcomes[] = {
        {"no answer", HttpReply::closeWithoutAnswer()},
        {"refused", HttpReply::json(403, error(403, 7, "no stamina"))},
    };
    for (const auto& tutorial : battles) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(outcome.what) + " at step " + std::to_string(tutorial.waiting));
            restartServer();
            model()->m_MainFinished = false;
            model()->m_Step = tutorial.waiting;
            reply("POST", "anabasis", outcome.answer);
            flow()->startLevel(1, 2, 0);
            deliverAll();
            frames();

            MainMenu* home = currentMenu<MainMenu>();
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
            EXPECT_EQ(model()->m_Step, tutorial.resumed);
            GuideSpotLightControl* spotlight = guide()->getSpotLight();
            ASSERT_NE(spotlight, nullptr) << "the tutorial let go of the player";
            EXPECT_STREQ(spotlight->getHintLabel()->getString(), tutorial.words);
            dismissAlerts();
        }
    }
}

// An open reply of 200 that cannot be read starts no battle and says so: in a hint, or in
// the hunt's alert, and what the open may have spent is fetched; a further-waves reply
// too, keeping the battle's waves.
TEST_F(BattleFlowTest, OpenRepliesThatCannotBeReadSaySo)
{
    const std::string unreadable = R"({"uid": 5, "loots": )";
    const struct {
        const char* mode;
        const char* path;
        std::function<void()> start;
        std::string alert;  // empty: told in a hint
    } opens[] = {
        {"campaign", "anabasis", [] { flow()->startLevel(1, 2, 0); }, ""},
        {"ladder", "guoguan",
         [] {
             MissionRushTable mission;
             flow()->startGGZJ(3, mission);
         },
         ""},
        {"invasion", "nanman", [] { flow()->startNMRQ(); }, ""},
        {"hunt", "xutian", [] { flow()->startXTDW(); },
         std::string("开启许田打围失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)"},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.mode);
        restartServer();
        HintControl::hideHint();
        reply("POST", open.path, HttpReply::json(200, unreadable));
        reply("GET", "players", HttpReply::json(200, R"({"powers": 7})"));
        open.start();
        deliverAll();
        frames();
        // Opened, perhaps: the stamina and the runs the server holds are fetched.
        EXPECT_EQ(lastRequest("GET", "players").method, "GET");
        EXPECT_EQ(shown<LoadingMenu>(), nullptr);
        EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
        if (open.alert.empty())
            EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        else
            EXPECT_EQ(alerts(), std::vector<std::string>{open.alert});
        dismissAlerts();
    }

    restartServer();
    reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": [[["normal", 1, []]]]})"));
    flow()->startNMRQ();
    deliverAll();
    ASSERT_NE(battle(), nullptr);
    HintControl::hideHint();
    reply("PUT", "nanman/55", HttpReply::json(200, R"({"waves": 3})"));
    flow()->requestMoreNanmanNpcs();
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(battle()->getValidNMRQInfo()->m_Waves.size(), 1u);
}

// The ladder: the open reply's id becomes the stored mission id, the finish request
// carries the outcome and time, the reply's progress replaces the stored one (a null
// rank reads 0) and its result menu lies over the after-battle view; the mission id is
// then cleared.
TEST_F(BattleFlowTest, LadderBattlePostsAndShowsItsResult)
{
    MissionRushTable mission;
    mission.npc_id = 9;
    reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 4})"));
    reply("DELETE", "guoguan/31", HttpReply::json(200, R"({"numbers": {"golds": 3, "coppers": 4, "talvek": 5},
        "guoguan": {"tokens": 2, "stage": 6, "score": 70, "rank": null, "group": 1},
        "awards": {"score": 10, "coppers": 20, "talvek": 1, "golds": 30}})"));
    flow()->startGGZJ(6, mission);
    deliverAll();
    EXPECT_EQ(state()->m_LadderMissionID, 31u);
    EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 4);
    frames();
    state()->getSceneInfo()->m_ElapsedTime = 42.5f;
    finish(true, false);

    const Json::Value sent = body("DELETE", "guoguan/31");
    EXPECT_TRUE(QuvJson::boolOf(sent, "pass")) << sent.toStyledString();
    EXPECT_EQ(data()->m_GGZJChallengeInfo->rank, 0);
    EXPECT_EQ(data()->m_GGZJChallengeInfo->stage, 6);
    EXPECT_EQ(account()->m_TalvekMiling, 5u);
    EXPECT_TRUE(ladder.success);
    EXPECT_EQ(ladder.copper, 20);
    EXPECT_EQ(ladder.ingots, 30);
    EXPECT_EQ(ladder.score, 10);
    EXPECT_EQ(ladder.talvek, 1);
    EXPECT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
    EXPECT_EQ(state()->m_LadderMissionID, 0u);
    EXPECT_EQ(battle(), nullptr);
}

// The ladder's bonuses go with the start request; the points become the server's count and
// the bonuses are kept for the battle only when the server accepts it. A refused start, or
// one whose reply lacks its points or holds a count the ladder cannot take, changes neither;
// a 200 not taken has the record fetched again. No bonus reaches a later battle of another
// mode.
TEST_F(BattleFlowTest, LadderBonusesArePaidOnlyWhenTheServerAcceptsTheStart)
{
    const struct {
        const char* name;
        HttpReply answer;
        int64_t score;
        int attack, defence;
        bool fetched;
    } cases[] = {
        {"accepted with the server's points", HttpReply::json(200, R"({"uid": 31, "score": 35})"), 35, 20, 50, false},
        {"accepted without points", HttpReply::json(200, R"({"uid": 31})"), 100, 0, 0, true},
        {"refused", HttpReply::json(403, error(403, 4070, "no tries")), 100, 0, 0, false},
        {"accepted with negative points", HttpReply::json(200, R"({"uid": 31, "score": -5})"), 100, 0, 0, true},
    };
    MissionRushTable mission;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        reply("POST", "guoguan", c.answer);
        data()->m_GGZJChallengeInfo->score = 100;
        flow()->startGGZJ(4, mission, 20, 50);
        EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 100) << "nothing is spent before the answer";
        EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffAttack(), 0);
        deliverAll();
        const Json::Value asked = body("POST", "guoguan");
        EXPECT_EQ(QuvJson::intOf(asked, "attack"), 20);
        EXPECT_EQ(QuvJson::intOf(asked, "defense"), 50);
        EXPECT_EQ(data()->m_GGZJChallengeInfo->score, c.score);
        EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffAttack(), c.attack);
        EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffDefence(), c.defence);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), c.fetched ? 1u : 0u);
        if (c.fetched) {
            EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        }
        dismissAlerts();
    }
    // Bonuses still held (their battle never built) do not reach an invasion.
    restartServer();
    reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 70})"));
    flow()->startGGZJ(4, mission, 100, 100);
    deliverAll();
    ASSERT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffAttack(), 100);
    reply("POST", "nanman", HttpReply::json(403, error(403, 1, "no stamina")));
    flow()->startNMRQ();
    EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffAttack(), 0);
    EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffDefence(), 0);
}

// A stage whose level script cannot be read does not start: the flow goes home with a
// hint, the record is dropped and no finish request is ever sent for it.
TEST_F(BattleFlowTest, StageWithoutItsScriptDoesNotStart)
{
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
    flow()->startLevel(1, 4, 0);
    deliverAll();
    frames();
    EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(hint(), "关卡数据读取失败");
    EXPECT_EQ(battle(), nullptr);
    EXPECT_EQ(account()->getStageChallengeInfo(1, 4, 0).count, 0);
    for (int frame = 0; frame < 10; ++frame)
        tick(0.25f);
    deliverAll();
    for (const std::string& request : sent())
        EXPECT_NE(request.rfind("DELETE anabasis", 0), 0u) << request;
}

// The invasion: the waves of the open reply and of one further-waves request (a second
// request before the reply sends nothing), the reached wave count in the finish
// request, and the result menu's copper gained, also when it is 0.
TEST_F(BattleFlowTest, InvasionWavesAndResult)
{
    reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": [
        [["normal", 1, [[2, 3]]], ["hard", 2, []]], [["odd", 4, [[5, 6], [7, 8]]]]]})"));
    flow()->startNMRQ();
    deliverAll();
    ASSERT_NE(battle(), nullptr);
    const std::vector<std::vector<NanmanNpcInfo>>& waves = battle()->getValidNMRQInfo()->m_Waves;
    ASSERT_EQ(waves.size(), 2u);
    ASSERT_EQ(waves[0].size(), 2u);
    EXPECT_EQ(waves[0][0].kind, 1);
    EXPECT_EQ(waves[0][0].row, 1);
    ASSERT_EQ(waves[0][0].drops.size(), 1u);
    EXPECT_EQ(waves[0][0].drops[0], std::make_pair(2, 3));
    EXPECT_EQ(waves[0][1].kind, 2);
    EXPECT_EQ(waves[1][0].kind, 0);
    EXPECT_EQ(waves[1][0].drops.size(), 2u);

    reply("PUT", "nanman/55", HttpReply::json(200, R"({"waves": [[["normal", 9, []]]]})"));
    flow()->requestMoreNanmanNpcs();
    flow()->requestMoreNanmanNpcs();
    deliverAll();
    int puts = 0;
    for (const std::string& request : sent())
        puts += request == "PUT nanman/55";
    EXPECT_EQ(puts, 1);
    EXPECT_EQ(battle()->getValidNMRQInfo()->m_Waves.size(), 3u) << "further waves are appended";

    for (unsigned long long copper : {100ull, 1300ull}) {
        SCOPED_TRACE(copper);
        account()->setTongqianAmount(100);
        if (!battle()) {
            restartServer();
            reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": []})"));
            flow()->startNMRQ();
            deliverAll();
        }
        frames();
        reply("DELETE", "nanman/55",
              HttpReply::json(200, "{\"coppers\": " + std::to_string(copper) + ", \"powers\": 3, \"mines\": -2}"));
        opened.clear();
        finish(false, false);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), "invasion result " + std::to_string(copper - 100) + " " +
                                     std::to_string(static_cast<unsigned long long>(-2ll)));
        EXPECT_NE(currentMenu<TestMenu>(), nullptr) << "the invasion result replaces the after-battle view";
    }
}

// The hunt: a used-up day (423) shows its hint and starts no battle; an open reply's
// loots go into the record; the finish reply's heroes come up in its result menu.
TEST_F(BattleFlowTest, HuntOpensAndFinishes)
{
    reply("POST", "xutian", HttpReply::json(423, error(423, 1, "x")));
    flow()->startXTDW();
    deliverAll();
    EXPECT_EQ(hint(), "今日许田打围次数已用完");
    EXPECT_EQ(shown<LoadingMenu>(), nullptr);
    EXPECT_TRUE(menuLayerShown());

    restartServer();
    reply("POST", "xutian", HttpReply::json(200, R"({"uid": 66, "loots": [[1, 2, "npc", 8000000000], [3, 4, "item", 9]]})"));
    flow()->startXTDW();
    deliverAll();
    ASSERT_NE(battle(), nullptr);
    ASSERT_EQ(battle()->m_HuntLoots.loots.size(), 2u);
    EXPECT_EQ(battle()->m_HuntLoots.loots[0].id, 8000000000ull);
    EXPECT_EQ(battle()->m_HuntLoots.loots[0].type, 1);
    EXPECT_EQ(battle()->m_HuntLoots.loots[1].group, 3);
    frames();
    reply("DELETE", "xutian/66", HttpReply::json(200, R"({"powers": 9, "awards": {"characters": [{"uid": 1, "model": 2}]}})"));
    opened.clear();
    finish(true, false);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "hunt result 1");
    EXPECT_EQ(battle(), nullptr);
}

// The arena opens no battle on the server: the loading view comes at once, and the
// finish request names the stored opponent's contest.
TEST_F(BattleFlowTest, ArenaSkipsTheOpenRequest)
{
    JWCPlayer opponent;
    opponent.m_ChallengeID = 88;
    TeamManager::sharedManager()->setJWCTarget(opponent);
    flow()->startJWC(opponent);
    EXPECT_NE(shown<LoadingMenu>(), nullptr);
    EXPECT_TRUE(server->requests().empty());
    frames();
    reply("DELETE", "challenges/88", HttpReply::json(200, R"({"golds": 1, "level": 2, "prestige": 3,
        "challenge": {"rank": 17}, "awards": {"prestige": 4, "golds": 5}, "upgrade": {"level": false}})"));
    opened.clear();
    finish(true, false);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "arena result 1 4 17");
    EXPECT_EQ(battle(), nullptr);
}

// A start while a record is stashed replaces it.
TEST_F(BattleFlowTest, StartingReplacesTheStashedRecord)
{
    reply("POST", "anabasis", HttpReply::json(500, error(500, 3, "closed")));
    flow()->startLevel(1, 1, 0);
    deliverAll();
    EXPECT_EQ(hint(), "closed");
    EXPECT_NE(currentMenu<MainMenu>(), nullptr) << "a refused campaign goes home";
    ASSERT_NE(battle(), nullptr) << "the record stays until the next start";
    EXPECT_EQ(battle()->m_GameMode, kGameModeCampaign);
    restartServer();
    reply("POST", "nanman", HttpReply::json(500, error(500, 3, "closed")));
    flow()->startNMRQ();
    deliverAll();
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->m_GameMode, kGameModeInvasion);
}

// Kills count towards the pass condition by mode: every dead unit in the ladder, arena
// and invasion; in a campaign only with a kill goal, and then only the targets when the
// level names any; never in a hunt.
TEST_F(BattleFlowTest, KillsCountByMode)
{
    const struct {
        GameMode mode;
        int passType;
        std::vector<int> targets;
        int counted;
    } cases[] = {
        {kGameModeLadder, 0, {}, 2},          {kGameModeArena, 0, {}, 2}, {kGameModeInvasion, 0, {}, 2},
        {kGameModeHunt, 0, {}, 0},            {kGameModeCampaign, 0, {}, 2}, {kGameModeCampaign, 1, {}, 0},
        {kGameModeCampaign, 0, {999}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        state()->reset();
        state()->setGameMode(c.mode);
        GameLevel* level = new GameLevel();
        level->m_PassCondition.type = c.passType;
        level->m_PassCondition.npc_id = c.targets;
        state()->replaceLevelData(level);
        CCArray* dead = CCArray::create();
        dead->addObject(CCNode::create());
        dead->addObject(CCNode::create());
        flow()->updateStageKilledCount(dead);
        flow()->updateStageKilledCount(CCArray::create());
        flow()->updateStageKilledCount(nullptr);
        EXPECT_EQ(state()->getSceneInfo()->m_Counter1, c.counted);
    }
}

// A white picture over the whole design area, as a battle frame to grey.
CCLayerColor* whiteFrame()
{
    CCLayerColor* frame = CCLayerColor::create(ccc4(255, 255, 255, 255));
    frame->setContentSize(CCSize(640, 960));
    return frame;
}

// The battle scene read from its layout (the battle field under "m_LevelLayer") and a
// 640 x 960 map of 32-point tiles for the hunt ("map_0.tmx").
void writeBattleScene(const testsupport::TempFolders& folders)
{
    lw::Node root = sized(lw::Node("GameScene"), 640, 960);
    root.withChild(lw::Node("CCNode").member(lw::kDocumentRoot, "m_LevelLayer"));
    folders.writeResource(GameScene::kLayoutFile, layout(root));
    folders.writeResource("walls.png", fixtures::encodeRgbaPng(32, 32, fixtures::solid(32, 32, {90, 60, 30, 255})));
    const int columns = 20, rows = 30;
    const std::vector<uint32_t> ground(columns * rows, 1), stop(columns * rows, 0);
    const std::string body = fixtures::tmxTileset(1, "walls", "walls.png", 32) +
                             fixtures::tmxLayer("ground", columns, rows, fixtures::tmxData(ground)) +
                             fixtures::tmxLayer("stop", columns, rows, fixtures::tmxData(stop)) +
                             "<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"320\" y=\"480\"/>"
                             "</objectgroup>\n";
    folders.writeResource("map_0.tmx", fixtures::tmxMap(body, columns, rows, 32, 32));
}

// A hunt played by the real battle scene: the loading view builds it a frame later in
// place of the menus, the scene's frames ask the flow for the outcome until the time
// limit, the finish banner runs, the battle ends into the after-battle view over the
// greyed picture of its last frame, and the finish request brings the result menu.
TEST_F(BattleFlowTest, HuntIsPlayedByTheBattleScene)
{
    writeBattleScene(*m_Folders);
    data()->m_GameConfig->m_ScriptConfig.m_XtdwInfo.time_limit = 2.0f;
    reply("POST", "xutian", HttpReply::json(200, R"({"uid": 66, "loots": [[1, 2, "npc", 8]]})"));
    reply("DELETE", "xutian/66", HttpReply::json(200, R"({"powers": 9, "awards": {"characters": []}})"));
    flow()->startXTDW();
    deliverAll();
    frames();

    SceneManager* scenes = SceneManager::sharedManager();
    GameScene* scene = scenes->currentGameScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getParent(), scenes->getMainScene());
    EXPECT_FALSE(menuLayerShown());
    ASSERT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameLayer()->getLoots().loots.size(), 1u) << "the server's loots reach the field";
    // A picture to grey: the battle's frame is white.
    scene->addChild(whiteFrame(), -10);

    ASSERT_TRUE(playUntilResult()) << "the battle never ended";
    EXPECT_EQ(opened.back(), "hunt result 0");
    EXPECT_EQ(scenes->currentGameScene(), nullptr);
    EXPECT_EQ(battle(), nullptr);
    const Json::Value sent = body("DELETE", "xutian/66");
    EXPECT_FALSE(sent.isNull());
    EXPECT_EQ(music(), state()->isLevelPassed() ? 14 : 15);
}

// A campaign stage, the ladder and the arena played by the battle scene: with no hero in
// the player's line the battle is lost at its first frames, and the result comes back over
// the after-battle view through the mode's finish request.
TEST_F(BattleFlowTest, CampaignLadderAndArenaArePlayedByTheBattleScene)
{
    writeBattleScene(*m_Folders);
    MissionRushTable mission;
    JWCPlayer opponent;
    opponent.m_ChallengeID = 88;
    const struct {
        const char* name;
        std::function<void()> start;
        const char* path;
        const char* finishReply;
        const char* result;
    } cases[] = {
        {"campaign", [&] { flow()->startLevel(1, 2, 0); }, "anabasis/123", "{}", "defeat 0 0"},
        {"ladder", [&] { flow()->startGGZJ(2, mission); }, "guoguan/31",
         R"({"numbers": {"golds": 0, "coppers": 0, "talvek": 0}, "guoguan": {"tokens": 0, "stage": 2, "score": 0, "group": 0},
             "awards": {}})",
         "ladder result"},
        {"arena",
         [&] {
             TeamManager::sharedManager()->setJWCTarget(opponent);
             flow()->startJWC(opponent);
         },
         "challenges/88", R"({"golds": 0, "level": 0, "prestige": 0, "challenge": {"rank": 3}, "awards": {"prestige": 1}})",
         "arena result 0 1 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 1})"));
        reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        reply("DELETE", c.path, HttpReply::json(200, c.finishReply));
        c.start();
        deliverAll();
        frames();
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(scene->getGameLayer(), nullptr);
        ASSERT_TRUE(playUntilResult()) << "the battle never ended";
        EXPECT_EQ(opened.back(), c.result);
        EXPECT_FALSE(body("DELETE", c.path).isNull());
        EXPECT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
        EXPECT_EQ(battle(), nullptr);
        EXPECT_EQ(music(), 15);
    }
}

// A pause asked for once the battle's outcome is decided, by the pause button and as the
// window going away and the tutorial ask it, on the frame that decides it and on every
// frame after, opens nothing: the battle plays its end, the result comes over the
// after-battle view, and the director is not left paused under it (where the result's
// tutorial would never come). The end itself pauses the scene for its picture.
TEST_F(BattleFlowTest, NoPauseOpensOverTheBattlesEnd)
{
    writeBattleScene(*m_Folders);
    restartServer();
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
    reply("DELETE", "anabasis/123", HttpReply::json(200, "{}"));
    flow()->startLevel(1, 2, 0);
    deliverAll();
    frames();
    CCRefPtr<GameScene> scene(SceneManager::sharedManager()->currentGameScene());
    ASSERT_NE(scene.get(), nullptr);
    opened.clear();
    int asked = 0;
    bool pauseMenuShown = false;
    for (int frame = 0; frame < 200 && opened.empty(); ++frame) {
        tick(0.25f);
        if (scene->getGameLayer() && scene->getGameLayer()->getGameWillFinish() &&
            SceneManager::sharedManager()->currentGameScene() == scene.get()) {
            scene->onPause(nullptr);
            if (IBattleScene* battle = IBattleScene::current())
                battle->pauseUnlessOutcomeDecided();
            ++asked;
            pauseMenuShown = pauseMenuShown || (scene->getPauseMenu() && scene->getPauseMenu()->isVisible());
        }
        if (QuvHttpClient::getInstance()->getPendingCount() > 0)
            deliverAll();
    }
    EXPECT_GT(asked, 1) << "asked on the outcome's frame and after";
    ASSERT_FALSE(opened.empty()) << "the battle never ended";
    EXPECT_EQ(opened.back(), "defeat 0 0");
    EXPECT_FALSE(pauseMenuShown);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    EXPECT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
    CCDirector::sharedDirector()->resume();
}

// The after-battle view keeps a greyed picture of the battle's last frame, and a menu
// started while a battle scene is shown takes its place.
TEST_F(BattleFlowTest, AfterBattleViewShowsTheGreyedLastFrame)
{
    writeBattleScene(*m_Folders);
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->clearGameScene();  // nothing to clear yet
    EXPECT_EQ(scenes->currentGameScene(), nullptr);

    GameScene* scene = scenes->getGameScene();
    ASSERT_NE(scene, nullptr);
    scenes->getMainScene()->addChild(scene);
    scene->addChild(whiteFrame());
    scenes->startLoadingViewAfterBattle();
    EXPECT_EQ(scenes->currentGameScene(), nullptr);
    BattleCompleteLoadingMenu* view = currentMenu<BattleCompleteLoadingMenu>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getChildrenCount(), 1u);
    CCRenderTexture* snapshot = dynamic_cast<CCRenderTexture*>(view->getChildren()->objectAtIndex(0));
    ASSERT_NE(snapshot, nullptr);
    render(scenes->getMainScene());
    EXPECT_TRUE(testsupport::nearPixel(readPixel(320, 480), testsupport::Pixel{166, 166, 166, 255}, 12));

    scenes->getMainScene()->addChild(scenes->getGameScene());
    EXPECT_EQ(scenes->getMainScene()->getChildrenCount(), 2u);
    scenes->startMenu(TestMenu::create("home"));
    EXPECT_EQ(scenes->currentGameScene(), nullptr);
    EXPECT_EQ(scenes->getMainScene()->getChildrenCount(), 1u) << "only the menu layer";
    EXPECT_TRUE(menuLayerShown());

    scenes->startLoadingViewAfterBattle();
    ASSERT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr);
    EXPECT_EQ(currentMenu<BattleCompleteLoadingMenu>()->getChildrenCount(), 0u) << "no battle, no picture";
}

// ---- The picked stage's battle loaded ahead ----

// The stage's battle field beside the battle scene: its light mask, 64 x 64.
void writeStageField(const testsupport::TempFolders& folders)
{
    writeBattleScene(folders);
    folders.writeResource("QUV_Light_Mask_0.jpg", fixtures::encodeJpeg(64, 64, 1, std::vector<uint8_t>(64 * 64, 200)));
}

// The battle field's tile map shows the walls picture and carries the light mask.
void expectStageField(GameScene* scene)
{
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getGameLayer(), nullptr);
    CCTMXTiledMap* tiles = scene->getGameLayer()->getTileMap();
    ASSERT_NE(tiles, nullptr);
    CCTMXLayer* ground = tiles->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getTexture()->getPixelsWide(), 32u) << "the walls picture";
    EXPECT_NE(ground->tileGIDAt(CCPoint(3, 4)), 0u);
    int masks = 0;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(tiles->getChildren(), child)
    {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        masks += sprite && !dynamic_cast<CCTMXLayer*>(child) && sprite->getTexture()->getPixelsWide() == 64;
    }
    EXPECT_EQ(masks, 1) << "the light mask over the map";
}

BattlePreload* preload() { return GameLogicHandler::sharedHandler()->getBattlePreload(); }

// Frames until the preload has nothing left; false when it never got there.
bool preloadToTheEnd()
{
    for (int frame = 0; frame < 60 && !preload()->isDone(); ++frame)
        CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    return preload()->isDone();
}

// Loaded ahead, the stage's level script, tile map, tile picture and light mask are what
// its battle's frame builds from: with their files gone by then, the battle still has its
// field.
TEST_F(BattleFlowTest, PickedStagesBattleIsBuiltFromWhatWasLoadedAhead)
{
    writeStageField(*m_Folders);
    preload()->startStage(1, 2);
    ASSERT_TRUE(preloadToTheEnd());
    // The tile picture by its path beside the map's, the mask by its name.
    const std::vector<std::string> loaded = preload()->loadedTextures();
    for (const std::string& picture : {m_Folders->resources() + "walls.png", std::string("QUV_Light_Mask_0.jpg")})
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), picture), loaded.end()) << picture;
    for (const char* file : {"QUV_Level_1_2.lua", "map_0.tmx", "walls.png", "QUV_Light_Mask_0.jpg"})
        std::remove((m_Folders->resources() + file).c_str());

    openCampaign();
    expectStageField(SceneManager::sharedManager()->currentGameScene());
    EXPECT_TRUE(preload()->loadedTextures().empty()) << "held no longer once the battle has them";
    EXPECT_EQ(preload()->takeLevel(1, 2), nullptr);
}

// The frame that starts the preload (the picker's first, busy building it) loads nothing:
// the level script is read on the frame after.
TEST_F(BattleFlowTest, PreloadDoesNothingInTheFrameItStarts)
{
    writeStageField(*m_Folders);
    preload()->startStage(1, 2);
    tick(1.0f / 60);
    EXPECT_EQ(preload()->takeLevel(1, 2), nullptr);
    tick(1.0f / 60);
    EXPECT_NE(preload()->takeLevel(1, 2), nullptr);
    preload()->drop();
}

// However far the preload got when the battle's frame comes (nowhere: a stage started
// without the picker), that frame builds the same field, loading the rest itself.
TEST_F(BattleFlowTest, BattleBuildsWhereverThePreloadStopped)
{
    writeStageField(*m_Folders);
    for (int framesAhead : {0, 1, 2, 3}) {
        SCOPED_TRACE(framesAhead);
        SceneManager::sharedManager()->startMenu(TestMenu::create("screen"));
        if (framesAhead > 0) {
            preload()->startStage(1, 2);
            for (int frame = 0; frame < framesAhead; ++frame)
                tick(1.0f / 60);
            preload()->pause();
        }
        openCampaign();
        expectStageField(SceneManager::sharedManager()->currentGameScene());
        EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 0).count, framesAhead + 1);
    }
}

// What was loaded for a stage goes when the player picks another, starts another or
// leaves: the level and map are not handed out, and the pictures it put in the texture
// cache leave it, while one the cache held before stays.
TEST_F(BattleFlowTest, StageLeftDropsWhatWasLoadedForIt)
{
    writeStageField(*m_Folders);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"another stage picked", [] { preload()->startStage(1, 3); }},
        {"another stage started", [] { preload()->commit(1, 3); }},
        {"home", [] { GameLogicHandler::sharedHandler()->startHomeMenu(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCRefPtr<CCTexture2D> held(cache->addImage("QUV_Light_Mask_0.jpg"));
        preload()->startStage(1, 2);
        ASSERT_TRUE(preloadToTheEnd());
        ASSERT_NE(cache->textureForKey("walls.png"), nullptr);
        c.leave();
        EXPECT_EQ(cache->textureForKey("walls.png"), nullptr) << "loaded ahead, dropped";
        EXPECT_EQ(cache->textureForKey("QUV_Light_Mask_0.jpg"), held.get()) << "cached before, kept";
        EXPECT_EQ(preload()->takeLevel(1, 2), nullptr);
        EXPECT_EQ(preload()->takeMap("map_0.tmx"), nullptr);
        EXPECT_FALSE(preload()->isCommitted());
        held.reset();
        cache->removeTextureForKey("QUV_Light_Mask_0.jpg");
    }
    // The same stage picked again keeps what is loaded.
    preload()->startStage(1, 2);
    ASSERT_TRUE(preloadToTheEnd());
    preload()->startStage(1, 2);
    EXPECT_NE(preload()->takeMap("map_0.tmx"), nullptr);
    preload()->drop();
}

// The battle's frame adds the frames of the atlases loaded ahead before it reads the level:
// when the level cannot be read and the flow goes home, those textures stay cached with
// their frames, which use them (left out, the cache would read a second copy for the next
// to ask).
TEST_F(BattleFlowTest, AtlasesLoadedAheadStayCachedWhenTheirStagesLevelFails)
{
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        writeSheet(atlas + ".plist", {{atlas + ".png"}}, true);
    const std::vector<std::string> textures = GameResourceLoader::atlasTextures(GameResourceLoader::battleAtlases());
    preload()->startStage(1, 4);
    ASSERT_TRUE(preloadToTheEnd());
    ASSERT_EQ(preload()->loadedTextures(), textures);
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
    flow()->startLevel(1, 4, 0);
    deliverAll();
    frames();
    ASSERT_EQ(hint(), "关卡数据读取失败");
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const std::string& atlas : GameResourceLoader::battleAtlases()) {
        CCSpriteFrame* added = frame(atlas + ".png");
        ASSERT_NE(added, nullptr) << atlas;
        EXPECT_EQ(cache->textureForKey((atlas + ".pvr.ccz").c_str()), added->getTexture()) << atlas;
    }
}

} // namespace
