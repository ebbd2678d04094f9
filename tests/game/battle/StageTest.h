#pragma once

// A whole battle world for the field and the scene: on top of the units' world, the
// pick-up kinds of "item.lua", stage maps, the player's fight heroes, the battle scene's
// and tutorial overlays' layouts (the shared battle fixtures), and a flow double that
// answers the scene as the flow controller does and records every call.

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleTest.h"
#include "Battle/BattleFinishBanner.h"
#include "Battle/BattleInfo.h"
#include "Battle/FightDataManager.h"
#include "Battle/GameScene.h"
#include "Battle/IBattleFlow.h"
#include "Battle/Item.h"
#include "Helper/QuvJson.h"
#include "Player/GameDataManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/base64.h"

namespace battletest {

// The flow controller as the battle sees it: the outcome test of the game data, the kill
// count, the director's pause, the end's pause of the scene, and a record of every call.
class FlowDouble : public IBattleFlow {
public:
    FlowDouble() { IBattleFlow::install(this); }
    ~FlowDouble() override { IBattleFlow::install(nullptr); }

    void levelComplete(bool passed, bool byButton) override
    {
        completions.push_back({passed, byButton});
        if (scene && pauseAtEnd)
            scene->pauseGameScene();
        FightDataManager::sharedDataManager()->complete(passed, byButton);
    }
    void updateGame() override
    {
        ++gameUpdates;
        GameDataManager::sharedManager()->updateGameState();
        GameStateModel* model = GameStateModel::sharedModel();
        if (model->isLevelCompleted() && scene && !announced) {
            announced = true;
            scene->levelDidComplete(model->isLevelPassed());
        }
    }
    void updateStageKilledCount(cc::CCArray* dead) override
    {
        kills += static_cast<int>(dead->count());
        GameStateModel::sharedModel()->getSceneInfo()->m_Counter1 += static_cast<int>(dead->count());
    }
    void requestMoreNanmanNpcs() override { ++waveRequests; }
    BattleInfo* getCurrentBattleInfo() override { return battle.get(); }
    void pauseGame() override { ++directorPauses; }
    void resumeGame() override { ++directorResumes; }
    void gameSceneDidEnter() override { ++sceneEnters; }
    void slideGuideDidFinished() override { ++guideFinishes; }
    int currentGuideStep() override { return guideStep; }

    GameScene* scene = nullptr;
    std::unique_ptr<BattleInfo> battle{new BattleInfo()};
    std::vector<std::pair<bool, bool>> completions;
    bool pauseAtEnd = true;  // as the flow controller does; false leaves the scene running
    bool announced = false;
    int gameUpdates = 0, kills = 0, waveRequests = 0, directorPauses = 0, directorResumes = 0, sceneEnters = 0,
        guideFinishes = 0, guideStep = 0;
};

class StageTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        write("item.lua", kItemScript);
        LuaSysConfig& sys = config().m_SysConfig;
        sys.item_exist_time = 60;
        sys.item_twinkle_time = 2;
        sys.pass_goldcoin_num = 1;
        sys.friend_hero_pos = 100;
        writeLayouts();
        writeItemFrames();
    }

    void writeItemFrames() { battlefixtures::writeItemFrames(*m_Folders); }

    void TearDown() override
    {
        if (scene) {
            scene->cleanBattleField();
            scene->removeFromParentAndCleanup(true);
            scene.reset();
        }
        flow.reset();
        BattleTest::TearDown();
    }

    void writeStageMap(int id, const cc::CCPoint& born, const std::vector<std::pair<int, int>>& walls = {})
    {
        battlefixtures::writeStageMap(*m_Folders, id, born, walls);
    }

    // The account's fight team: `count` heroes of the model at level 1.
    void setFightHeroes(int count, unsigned int model = kFighter)
    {
        GameDataManager* data = GameDataManager::sharedManager();
        for (int i = 0; i < count; ++i)
            data->appendHeroToFightTeam(data->addHero(1000 + i, model, 1, 1, 0));
    }

    // The battle state of a campaign stage: its level and the kills to pass.
    GameLevel* stageLevel(int mapId, int kills, int timeLimit = 300)
    {
        GameStateModel* model = GameStateModel::sharedModel();
        model->reset();
        model->setGameMode(kGameModeCampaign);
        GameLevel* level = new GameLevel(0);
        level->_chapter_value_var = 1;
        level->_chapter_stage_var = 1;
        level->m_MapId = mapId;
        level->_time_limit_var = timeLimit;
        level->m_PassCondition.type = 0;
        level->m_PassCondition.num = kills;
        model->replaceLevelData(level);
        return level;
    }

    // A level wave: its units of the model in a standing line at the point.
    static RushTable* wave(int time, const cc::CCPoint& at, int units, uint8_t moveType = 0, int direction = 2,
                           unsigned int model = kPlain)
    {
        RushTable* w = new RushTable();
        w->autorelease();
        w->m_Time = time;
        w->m_Position = at;
        w->m_Direction = direction;
        w->m_MoveType = moveType;
        w->m_Speed = 60;
        for (int i = 0; i < units; ++i)
            w->m_Npcs.push_back({i + 1, model, 1, 1});
        return w;
    }

    // The scene read from its layout, running under the root, with the flow double.
    GameScene* makeScene()
    {
        flow.reset(new FlowDouble());
        scene.reset(GameScene::gameScene());
        if (!scene)
            return nullptr;
        flow->scene = scene.get();
        root->addChild(scene.get());
        return scene.get();
    }

    // Frames of the director's scheduler at the fixed step.
    void frames(int count, float dt = 1.0f / 60)
    {
        for (int i = 0; i < count; ++i)
            director->getScheduler()->update(dt);
    }

    // Frames until the condition holds, at most `limit`; whether it held.
    template <class F>
    bool framesUntil(F done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    static Character* unitOf(cc::CCArray* teams, unsigned int team, unsigned int index)
    {
        return member(static_cast<Team*>(teams->objectAtIndex(team)), index);
    }

    // The battle record as the server reads it: Base64, inflated, parsed.
    static Json::Value decodeRecord(const Json::Value& encoded)
    {
        if (!encoded.isString())
            return Json::Value();
        const std::string text = encoded.asString();
        unsigned char* packed = nullptr;
        const unsigned int size =
            cc::base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &packed);
        std::vector<unsigned char> plain(1 << 20);
        uLongf plainSize = plain.size();
        const int status = uncompress(plain.data(), &plainSize, packed, size);
        delete[] packed;
        Json::Value out;
        if (status != Z_OK || !QuvJson::parse(std::string(plain.begin(), plain.begin() + long(plainSize)), out))
            return Json::Value();
        return out;
    }

    static std::string labelText(cc::CCNode* node)
    {
        cc::CCLabelProtocol* label = dynamic_cast<cc::CCLabelProtocol*>(node);
        return label && label->getString() ? label->getString() : "";
    }

    void writeLayouts() { battlefixtures::writeSceneLayouts(*m_Folders); }

    std::unique_ptr<FlowDouble> flow;
    cc::CCRefPtr<GameScene> scene;
};

} // namespace battletest
