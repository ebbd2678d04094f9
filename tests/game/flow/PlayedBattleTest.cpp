// Battles played to their end by the battle scene through the flow, on the battle's own
// test content: a campaign stage won by the heroes' blows, and an invasion whose waves come
// from the server until its home falls; each from the open request through the finish
// request to its result and home.
#include <cstdio>

#include "BattleFlowTestSupport.h"
#include "Battle/BattleFinishBanner.h"
#include "Battle/Character.h"
#include "Battle/GameLayer.h"
#include "Battle/Team.h"
#include "Battle/Home.h"
#include "Data/BattlePreload.h"
#include "Data/NmrqInfo.h"
#include "Data/RushTable.h"
#include "UI/LoadingMenu.h"
#include "Flow/MainMenu.h"

using namespace cc;
using namespace flowtest;

namespace {

// A campaign stage won by fighting: the server's loot names the first enemy's drop, the
// line walks into the two enemies and its own blows fell them (the battle counts the kills
// through the flow), the victory plays out, and the finish request reports a perfect stage
// with the copper picked up; the won reply's victory panel closes back home at the stage's
// chapter.
TEST_F(PlayedBattleTest, CampaignStageIsWonByTheHeroesFighting)
{
    // The two enemies stand in the line's way.
    write("QUV_Level_1_2.lua", twoEnemyStage(2, CCPoint(320, 700)));
    fightHeroes(2);
    reply("POST", "anabasis",
          HttpReply::json(200, R"({"uid": 123, "loots": [{"id": 0, "group": 1, "index": 1, "type": "gold"}]})"));
    reply("DELETE", "anabasis/123", HttpReply::json(200, R"({"coppers": 700, "golds": 0, "powers": 20, "level": 1,
        "prestige": 3, "pills": 0, "friend": 0, "force": 100, "anabasis": {"status": "perfect"},
        "awards": {"coppers": {"fight": 40, "section": 60}, "prestige": 3,
        "stuffs": {"characters": [], "equipments": [], "souls": [], "pieces": []}}})"));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
    flow()->startLevel(1, 2, 0);
    GameLayer* field = builtField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(music(), 11) << "the stage's own tune";

    for (int frame = 0; frame < 20 * 60 && !state()->isLevelCompleted(); ++frame)
        tick(1.0f / 60);
    ASSERT_TRUE(state()->isLevelCompleted()) << "the heroes never won";
    EXPECT_TRUE(state()->isLevelPassed());
    EXPECT_EQ(state()->getSceneInfo()->m_Counter1, 2) << "both kills counted through the flow";
    EXPECT_EQ(field->getNpcTeams()->count(), 0u);
    Team* line = field->getPlayerTeam();
    ASSERT_EQ(line->getMembers()->count(), 2u) << "no hero fell";
    EXPECT_LT(line->getLeader()->getCharacterAttribute()->m_CurrentHealth, 100u) << "the enemies were met head on";

    // The field as drawn: the leader's blue back on the brown ground, walking up.
    render(SceneManager::sharedManager()->getMainScene());
    Character* leader = line->getLeader();
    const CCPoint at = leader->getParent()->convertToWorldSpace(leader->getPosition());
    const testsupport::Pixel back = readPixel(int(at.x), int(at.y) - 20);
    EXPECT_TRUE(back.b >= 200 && back.r == 0 && back.g == 0) << int(back.r) << "," << int(back.g) << "," << int(back.b);
    const testsupport::Pixel ground = readPixel(int(at.x) + 100, int(at.y));
    EXPECT_TRUE(testsupport::nearPixel(ground, testsupport::Pixel{90, 60, 30, 255}, 2));

    ASSERT_TRUE(playUntilResult(20)) << "the battle never ended";
    EXPECT_EQ(opened, std::vector<std::string>({"victory"}));
    EXPECT_EQ(music(), 14);
    EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
    EXPECT_EQ(battle(), nullptr);
    const Json::Value sent = body("DELETE", "anabasis/123");
    EXPECT_EQ(QuvJson::stringOf(sent, "result"), "perfect");
    const uint64_t copper = QuvJson::uint64Of(QuvJson::member(sent, "process"), "copper");
    EXPECT_GT(copper, 0u) << "the dropped gold and the victory coins";
    EXPECT_EQ(copper, state()->m_CopperPickedUp);
    EXPECT_EQ(victory.m_Result, "perfect");
    EXPECT_EQ(victory.m_FightCopper, 40);
    EXPECT_EQ(account()->m_TongqianAmount, 700u);

    // The victory panel's close.
    flow()->levelCompleteMenuSelectClose();
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(opened.back(), "stage table 1/0");
    EXPECT_EQ(music(), 10);
}

// The menus' atlases load while the finish banner plays: the frame after the battle
// reads none of them (their files gone by then), and the menus get every atlas.
TEST_F(PlayedBattleTest, MenuAtlasesLoadWhileTheFinishBannerPlays)
{
    writeMenuAtlases();
    write("QUV_Level_1_2.lua", twoEnemyStage(2, CCPoint(320, 700)));
    fightHeroes(2);
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
    reply("DELETE", "anabasis/123", HttpReply::empty(204));
    flow()->startLevel(1, 2, 0);
    ASSERT_NE(builtField(), nullptr);
    for (int frame = 0; frame < 20 * 60 && !state()->isLevelCompleted(); ++frame)
        tick(1.0f / 60);
    ASSERT_TRUE(state()->isLevelCompleted()) << "the heroes never won";
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_TRUE(scene && scene->getBattleFinishControl()->isPlayingAnimation());

    BattlePreload* ahead = flow()->getBattlePreload();
    for (int frame = 0; frame < 60 && !ahead->isDone(); ++frame)
        tick(1.0f / 60);
    ASSERT_TRUE(ahead->isDone());
    EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), scene) << "loaded before the banner ends";
    EXPECT_EQ(ahead->loadedTextures(), GameResourceLoader::atlasTextures(GameResourceLoader::menuAtlases()));
    for (const std::string& atlas : GameResourceLoader::menuAtlases()) {
        EXPECT_EQ(frame(atlas + ".png"), nullptr) << "the frames come with the menus";
        std::remove((m_Folders->resources() + menuTexture(atlas)).c_str());
    }

    ASSERT_TRUE(playUntilResult(20)) << "the battle never ended";
    EXPECT_EQ(menuAtlasesMissing(), std::vector<std::string>());
    EXPECT_TRUE(ahead->loadedTextures().empty());
}

// However few of the finish banner's frames came before the battle's end (none when its
// stop button ended it), the menus come back with every atlas, and the load ahead holds
// nothing afterwards.
TEST_F(PlayedBattleTest, MenusComeBackWithEveryAtlasWhereverTheLoadAheadStopped)
{
    writeMenuAtlases();
    write("QUV_Level_1_2.lua", twoEnemyStage(2, CCPoint(320, 700)));
    fightHeroes(2);
    BattlePreload* ahead = flow()->getBattlePreload();
    for (int bannerFrames : {-1, 0, 2, 30}) {
        SCOPED_TRACE(bannerFrames);
        restartServer();
        reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
        reply("DELETE", "anabasis/123", HttpReply::empty(204));
        flow()->startLevel(1, 2, 0);
        ASSERT_NE(builtField(), nullptr);
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        ASSERT_FALSE(scene->isOutcomeDecided());
        ASSERT_EQ(menuAtlasesMissing().size(), GameResourceLoader::menuAtlases().size()) << "out for the battle";
        if (bannerFrames < 0) {
            scene->onStop(nullptr);
            EXPECT_TRUE(ahead->isDone() && ahead->loadedTextures().empty()) << "nothing loaded ahead";
        } else {
            // Both kills counted: the next frame decides the outcome and starts the banner.
            state()->getSceneInfo()->m_Counter1 = 2;
            tick(1.0f / 60);
            ASSERT_TRUE(scene->isOutcomeDecided());
            for (int frame = 0; frame < bannerFrames; ++frame)
                tick(1.0f / 60);
            flow()->levelComplete(true, false);
        }
        frames();
        deliverAll();
        EXPECT_EQ(battle(), nullptr);
        EXPECT_EQ(menuAtlasesMissing(), std::vector<std::string>());
        EXPECT_TRUE(ahead->isDone());
        EXPECT_TRUE(ahead->loadedTextures().empty());
    }
}

// An invasion played to its end: the open reply's waves enter lane by lane, the field asks
// for more while few are left and the server's further waves are appended, the squads that
// reach the home wear it down until it falls, and the finish request reports the waves
// released with each squad's worth; the result menu closes to the daily tasks.
TEST_F(PlayedBattleTest, InvasionEndsWhenTheServersWavesTakeTheHome)
{
    NmrqInfo& invasion = data()->m_GameConfig->m_ScriptConfig.m_NmrqInfo;
    invasion.m_MapId = 7;
    invasion.home_pos = CCPoint(320, 480);
    invasion.home_life = 100;
    invasion.rush_interval = 4;
    invasion.m_EnemyPositions = {CCPoint(160, 480), CCPoint(480, 480)};
    NormalEnemy* squad = new NormalEnemy();
    squad->m_Npcs = {{1, bf::kPlain, 1, 1}, {2, bf::kPlain, 1, 1}};
    squad->m_Speed = 80;
    squad->mine_num = 1;
    squad->damage_home = 10;  // a wave takes 40: the third one fells the home
    invasion.m_NormalEnemies.emplace_back(squad);
    squad->release();
    fightHeroes(1, bf::kPlain);
    // A wave: a squad of the normal kind's row 1 in each of the two lanes.
    const std::string wave = R"([["normal", 1, []], ["normal", 1, []]])";
    reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": [)" + wave + "," + wave + "]}"));
    reply("PUT", "nanman/55", HttpReply::json(200, R"({"waves": [)" + wave + "," + wave + "]}"));
    reply("DELETE", "nanman/55", HttpReply::json(200, R"({"coppers": 350, "powers": 20, "mines": 4})"));
    account()->setTongqianAmount(100);
    flow()->startNMRQ();
    GameLayer* field = builtField();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getHome(), nullptr);

    ASSERT_TRUE(playUntilResult(60)) << "the home never fell";
    EXPECT_EQ(opened, std::vector<std::string>({"invasion result 250 4"}));
    const Json::Value posted = body("DELETE", "nanman/55");
    const int released = QuvJson::intOf(posted, "count");
    EXPECT_EQ(released, 3) << "the further request's first wave entered too: " << posted.toStyledString();
    int puts = 0;
    for (const std::string& request : sent())
        puts += request == "PUT nanman/55";
    EXPECT_GE(puts, 1);
    // Each squad that reached the home: its wave, kind, row and members' worth.
    const Json::Value& squads = QuvJson::arrayMember(posted, "npcs");
    ASSERT_EQ(squads.size(), 6u);
    EXPECT_EQ(squads[5][0].asInt(), 3);
    EXPECT_EQ(squads[5][1].asString(), "normal");
    EXPECT_EQ(state()->getSceneInfo()->m_HomeHealth, 0);
    EXPECT_FALSE(state()->isLevelPassed());
    EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
    EXPECT_EQ(battle(), nullptr);

    flow()->nmrqCompleteMenuSelectClose();
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(opened.back(), "DailyTaskControl");
}

} // namespace
