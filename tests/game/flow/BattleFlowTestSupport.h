#pragma once

// The flow's battles: the flow over a home menu with the result views recording what they
// were given, and the frames that move a battle on.

#include <string>

#include "FlowTestSupport.h"
#include "Battle/BattleInfo.h"
#include "Battle/GameStateModel.h"
#include "Battle/TeamManager.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/FlowScreens.h"
#include "Helper/QuvJson.h"
#include "UI/MenuScene.h"

namespace flowtest {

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

    bool menuLayerShown() const
    {
        return SceneManager::sharedManager()->getMenuScene()->getParent() ==
               SceneManager::sharedManager()->getMainScene();
    }

    JiesuanModel victory;
    GGZJCompleteMenuModel ladder;
};

} // namespace flowtest
