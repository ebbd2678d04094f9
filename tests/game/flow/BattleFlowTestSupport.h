#pragma once

// The flow's battles: the flow over a home menu with the result views recording what they
// were given, the frames that move a battle on, and the battle's own test content for the
// battles played to their end.

#include <string>

#include "BattleFixtures.h"
#include "FlowTestSupport.h"
#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/BattleInfo.h"
#include "Battle/GameStateModel.h"
#include "Battle/TeamManager.h"
#include "Data/GameResourceLoader.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/FlowScreens.h"
#include "Helper/QuvJson.h"
#include "UI/MenuScene.h"
#include "textures/CCTextureCache.h"

namespace flowtest {

// The script of chapter 1, stage 2 on map 0: no enemies, one kill to pass, so that it is
// neither won nor lost until a test ends it.
inline std::string quietStage()
{
    return "_chapter_value_var = 1\n_chapter_stage_var = 2\n_mapid_var = {0, 0}\n_time_limit_var = 120\n"
           "_music_var = 11\nRush_Table = {}\nNormal_Award_Table = {money = 0, dropnormal = {}}\n"
           "Hard_Award_Table = {money = 0, dropnormal = {}}\nPassCondition_Table = {type = 0, num = 1}\n";
}

class BattleFlowTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        loadTables();
        answerHomeRequests();
        recordScreens();
        recordResultViews();
        account()->m_PlayerId = 77;
        // The campaign battles here are of chapter 1, stage 2: a stage without its script
        // does not start.
        write("QUV_Level_1_2.lua", quietStage());
        runMainScene();
        SceneManager::sharedManager()->startMenu(TestMenu::create("screen"));
    }

    void TearDown() override
    {
        account()->m_HeroFightOrder.clear();
        FlowTest::TearDown();
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }
    static GameStateModel* state() { return GameStateModel::sharedModel(); }
    static BattleInfo* battle() { return flow()->getCurrentBattleInfo(); }
    static int music() { return data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicID; }

    // The result views record what they were given in `opened`.
    void recordResultViews()
    {
        FlowScreens& screens = FlowScreens::shared();
        screens.victoryPanel = [this](JiesuanModel& settlement) {
            victory = settlement;
            opened.push_back("victory");
            return cc::CCNode::create();
        };
        screens.defeatPanel = [this](int reason, unsigned long long power) {
            opened.push_back("defeat " + std::to_string(reason) + " " + std::to_string(power));
            return cc::CCNode::create();
        };
        screens.ladderResultMenu = [this](GGZJCompleteMenuModel& model) {
            ladder = model;
            opened.push_back("ladder result");
            return TestMenu::create("ladder result");
        };
        screens.arenaResultMenu = [this](bool won, int prestige, int rank) {
            opened.push_back("arena result " + std::to_string(won) + " " + std::to_string(prestige) + " " +
                             std::to_string(rank));
            return TestMenu::create("arena result");
        };
        screens.invasionResultMenu = [this](int64_t copper, unsigned long long treasures) {
            opened.push_back("invasion result " + std::to_string(copper) + " " + std::to_string(treasures));
            return TestMenu::create("invasion result");
        };
        screens.huntResultMenu = [this](JiesuanModel* settlement) {
            opened.push_back("hunt result " + std::to_string(settlement ? settlement->m_Rewards.size() : 0));
            return TestMenu::create("hunt result");
        };
    }

    // The frames in which the loading view's deferred work has run.
    void frames()
    {
        tick(1.0f / 60);
        tick(1.0f / 60);
    }

    // A fresh server answering the home menu's requests (a script's last reply repeats).
    void restartServer()
    {
        freshServer();
        answerHomeRequests();
    }

    // A campaign battle of chapter 1, stage 2, opened with server id 123 and built.
    void openCampaign(int difficulty = 0)
    {
        restartServer();
        reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 123, "loots": []})"));
        flow()->startLevel(1, 2, difficulty);
        deliverAll();
        frames();
    }

    // The battle ends; the after-battle view posts the result on the next frame.
    void finish(bool passed, bool skipped)
    {
        state()->m_Passed = passed;
        flow()->levelComplete(passed, skipped);
        frames();
        deliverAll();
    }

    // Quarter-second frames of the battle scene, answering its requests, until a result
    // view opens (at most `seconds` of battle); false when none did.
    bool playUntilResult(float seconds = 50)
    {
        opened.clear();
        for (int frame = 0; frame < int(seconds * 4) && opened.empty(); ++frame) {
            tick(0.25f);
            if (QuvHttpClient::getInstance()->getPendingCount() > 0)
                deliverAll();
        }
        return !opened.empty();
    }

    Json::Value body(const std::string& method, const std::string& path) const
    {
        Json::Value parsed;
        QuvJson::parse(lastRequest(method, path).body, parsed);
        return parsed;
    }

    // The menus' atlases of one frame each, their textures in the shipped form.
    void writeMenuAtlases()
    {
        for (const std::string& atlas : GameResourceLoader::menuAtlases())
            writeSheet(atlas + ".plist", {{atlas + ".png"}}, true);
    }
    static std::string menuTexture(const std::string& atlas) { return atlas + ".pvr.ccz"; }
    // The menus' atlases whose frame or texture is not in the caches.
    static std::vector<std::string> menuAtlasesMissing()
    {
        std::vector<std::string> missing;
        for (const std::string& atlas : GameResourceLoader::menuAtlases())
            if (!frame(atlas + ".png") ||
                !cc::CCTextureCache::sharedTextureCache()->textureForKey(menuTexture(atlas).c_str()))
                missing.push_back(atlas);
        return missing;
    }

    bool menuLayerShown() const
    {
        return SceneManager::sharedManager()->getMenuScene()->getParent() ==
               SceneManager::sharedManager()->getMainScene();
    }

    JiesuanModel victory;
    GGZJCompleteMenuModel ladder;
};

namespace bf = battlefixtures;

// The heroes' model: a striker whose blow (skill 1) reaches 100 points ahead every second
// and strikes everything in its cone with 500 times its attack: one blow fells a unit of
// the tests' models.
const unsigned int kStriker = 110;
const char* const kStrikes = R"(
Skill_Table = {
  [1] = {attack_range = 100, attack_direction = 90, damage_others = 50000, skill_coldtime = 1},
}
)";

// The script of a stage of chapter 1 on map 7: two units of the plain model standing at
// the point (y up) from 1 s, facing down; two kills pass.
inline std::string twoEnemyStage(int stage, const cc::CCPoint& at)
{
    return "_chapter_value_var = 1\n_chapter_stage_var = " + std::to_string(stage) +
           "\n_map_height_var = 960\n_mapid_var = {7, 0}\n_time_limit_var = 120\n_music_var = 11\n"
           "Rush_Table = {{time = 1, x = " + std::to_string(int(at.x)) + ", y = " + std::to_string(960 - int(at.y)) +
           ", direction = 2, move_type = 0, speed = 60,\n"
           "  npc1 = {id = 100, level = 1, type = 1}, npc2 = {id = 100, level = 1, type = 1}}}\n"
           "Normal_Award_Table = {money = 0, dropnormal = {}}\nHard_Award_Table = {money = 0, dropnormal = {}}\n"
           "PassCondition_Table = {type = 0, num = 2}\n";
}

// Battles played by the battle scene on the battle suite's test content: the models (the
// starting heroes 11 to 13 strike as the striker does), the drawn sheet, the pick-ups, the
// scene's and tutorial overlays' layouts and map 7 with its born point at (320, 100).
class PlayedBattleTest : public BattleFlowTest {
protected:
    void SetUp() override
    {
        BattleFlowTest::SetUp();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(bf::writeModels(*m_Folders, tables, {{kStriker, 1, 0}, {11, 1, 0}, {12, 1, 0}, {13, 1, 0}}));
        bf::writeArt(*m_Folders);
        bf::writeItemFrames(*m_Folders);
        bf::writeSceneLayouts(*m_Folders);
        bf::writeStageMap(*m_Folders, 7, cc::CCPoint(320, 100));
        write("skill.lua", kStrikes);
        write("item.lua", bf::kItemScript);
        LuaSysConfig& sys = data()->m_GameConfig->m_ScriptConfig.m_SysConfig;
        sys.resolution_scale_var = 1;
        sys.item_exist_time = 60;
        sys.item_twinkle_time = 2;
        sys.pass_goldcoin_num = 1;
    }

    // The account's line: `count` heroes of the model at level 1.
    static void fightHeroes(int count, unsigned int model = kStriker)
    {
        for (int i = 0; i < count; ++i)
            data()->appendHeroToFightTeam(data()->addHero(1000 + i, model, 1, 1, 0));
    }

    // The field of the battle scene the open reply and the loading view built, or null.
    GameLayer* builtField()
    {
        deliverAll();
        frames();
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        return scene ? scene->getGameLayer() : nullptr;
    }
};

} // namespace flowtest
