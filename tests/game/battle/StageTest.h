#pragma once

// A whole battle world for the field and the scene: on top of the units' world, the
// pick-up kinds of "item.lua", a stage map with its ground layer, walls and born point,
// the player's fight heroes, the battle scene's layout and the tutorial overlays' layouts
// written with the layout writer, and a flow double that answers the scene as the flow
// controller does and records every call.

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
#include "LayoutWriter.h"
#include "Player/GameDataManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/base64.h"

namespace battletest {

namespace lw = layoutwriter;

// Pick-up kinds 1 to 9: buffs of 10 s, the bomb 50 % within 100 points, the box 1 gold
// and 2 silver coins.
const char* const kItemScript = R"(
Item_Table = {
  {item_name = "silver", effect_id = 1},
  {item_name = "gold", effect_id = 1},
  {item_name = "blood", effect_id = 3, last_time = 10, add_life = 10},
  {item_name = "sword", effect_id = 4, last_time = 10, add_attack = 10},
  {item_name = "shield", effect_id = 5, last_time = 10, add_defence = 10},
  {item_name = "bomb", effect_id = 6, damage_range = 100, damage_percent = 50},
  {item_name = "peach", effect_id = 3, last_time = 10, add_life = 10},
  {item_name = "horse", effect_id = 8, last_time = 10, add_speed = 10},
  {item_name = "box", effect_id = 9, gold_minnum = 1, gold_maxnum = 1, silver_minnum = 2, silver_maxnum = 2},
}
)";

// The flow controller as the battle sees it: the outcome test of the game data, the kill
// count, the director's pause, and a record of every call.
class FlowDouble : public IBattleFlow {
public:
    FlowDouble() { IBattleFlow::install(this); }
    ~FlowDouble() override { IBattleFlow::install(nullptr); }

    void levelComplete(bool passed, bool byButton) override
    {
        completions.push_back({passed, byButton});
        if (scene)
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
        write("walls.png", fixtures::encodeRgbaPng(32, 32, fixtures::solid(32, 32, {90, 60, 30, 255})));
        writeLayouts();
        writeItemFrames();
    }

    // The pick-ups' pictures: 16 x 16 over the sheet's first walk figure.
    void writeItemFrames()
    {
        const char* names[] = {"QUV_Item_1_Silver_1.png", "QUV_Item_2_Gold_1.png", "QUV_Item_3_Blood.png",
                               "QUV_Item_4_Sword.png",    "QUV_Item_5_Shield.png", "QUV_Item_6_Bomb.png",
                               "QUV_Item_7_Peach.png",    "QUV_Item_8_Horse.png",  "QUV_Item_9_Box.png",
                               "QUV_Item_Shadow.png"};
        std::string frames;
        for (const char* name : names)
            frames += std::string("<key>") + name +
                      "</key><dict><key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key>"
                      "<string>{0,0}</string><key>sourceSize</key><string>{16,16}</string></dict>";
        write("items.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames"
                             "</key><dict>" + frames + "</dict><key>metadata</key><dict><key>format</key><integer>1"
                             "</integer><key>textureFileName</key><string>battle.png</string></dict></dict></plist>");
        cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("items.plist");
    }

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

    // "map_<id>.tmx": 20 x 30 tiles of 32 points (640 x 960) with a back layer of "zorder"
    // -2 all over, a ground layer of 1 over the left half, the walls of "stop" at the listed
    // (column, row), rows from the top, and the born point.
    void writeStageMap(int id, const cc::CCPoint& born, const std::vector<std::pair<int, int>>& walls = {})
    {
        const int columns = 20, rows = 30;
        std::vector<uint32_t> stop(columns * rows, 0), back(columns * rows, 1), ground(columns * rows, 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns / 2; ++c)
                ground[size_t(r) * columns + size_t(c)] = 1;
        for (const auto& wall : walls)
            stop[size_t(wall.second) * columns + size_t(wall.first)] = 1;
        auto zorder = [](int z) {
            return "<properties><property name=\"zorder\" value=\"" + std::to_string(z) + "\"/></properties>\n  ";
        };
        const std::string body =
            fixtures::tmxTileset(1, "walls", "walls.png", 32) +
            fixtures::tmxLayer("back", columns, rows, zorder(-2) + fixtures::tmxData(back)) +
            fixtures::tmxLayer("ground", columns, rows, zorder(1) + fixtures::tmxData(ground)) +
            fixtures::tmxLayer("stop", columns, rows, zorder(0) + fixtures::tmxData(stop)) +
            "<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"" + std::to_string(int(born.x)) +
            "\" y=\"" + std::to_string(rows * 32 - int(born.y)) + "\"/></objectgroup>\n";
        write("map_" + std::to_string(id) + ".tmx", fixtures::tmxMap(body, columns, rows, 32, 32));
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

    static lw::Node at(lw::Node node, float x, float y)
    {
        node.with(lw::position("position", x, y));
        return node;
    }

    static lw::Node named(const char* className, const char* member)
    {
        return lw::Node(className).member(lw::kDocumentRoot, member);
    }

    static lw::Node label(const char* member)
    {
        return named("CCLabelTTF", member)
            .with(lw::fontTTF("fontName", "Helvetica"))
            .with(lw::floatScale("fontSize", 12))
            .with(lw::text("string", ""));
    }

    static lw::Node menuItem(const char* member, const char* selector, float x, float y)
    {
        return at(named("CCMenuItemImage", member), x, y)
            .with(lw::spriteFrame("normalSpriteFrame", "battle.plist", "QUV_UI_Health.png"))
            .with(lw::block("block", selector, lw::kDocumentRoot));
    }

    static std::string document(const lw::Node& root)
    {
        lw::Document doc;
        doc.root = root;
        return lw::write(doc);
    }

    // The scene's layout with every member it binds, and the five overlays: the swipes
    // are bare layers, each tap overlay has its blank menu of 200 x 100 at (100, 100).
    void writeLayouts()
    {
        lw::Node root = lw::Node("GameScene").with(lw::size("contentSize", 640, 960));
        root.withChild(named("CCNode", "m_LevelLayer"))
            .withChild(named("CCNode", "m_UILayer"))
            .withChild(named("CCLayerColor", "m_PauseLayer"))
            .withChild(label("m_LabelTaskDescription"))
            .withChild(label("m_LabelMoneyCount"))
            .withChild(at(named("PlayerInfoControl", "m_PlayerInfoControl"), 320, 900)
                           .with(lw::size("contentSize", 100, 20)))
            .withChild(named("CCNode", "m_NormalMissionInfo").withChild(label("m_LabelTime")).withChild(label("m_LabelTaskInfo")))
            .withChild(named("CCNode", "m_GGZJBuffPanel"))
            .withChild(named("CCNode", "m_NMRQTitlePanel"))
            .withChild(named("CCNode", "m_XTDWTitlePanel"))
            .withChild(named("CCMenu", "m_ControlMenu")
                           .withChild(menuItem("m_SkipMenuItem", "onSkip:", 40, 900))
                           .withChild(menuItem("m_PauseMenuItem", "onPause:", 600, 900))
                           .withChild(menuItem("m_PlayMenuItem", "onPlay:", 600, 900))
                           .withChild(menuItem("m_StopMenuItem", "onStop:", 560, 900)))
            .withChild(named("CCMenu", "m_pauseMenu")
                           .withChild(menuItem("m_qauseQuitItem", "onQuitItem:", 320, 500))
                           .withChild(menuItem("m_qauseContinueItem", "onContinueItem:", 320, 460)));
        write(GameScene::kLayoutFile, document(root));
        write(BattleGuideSlideRightControl::kLayoutFile, document(lw::Node("BattleGuideSlideRightControl")));
        write(BattleGuideSlideUpControl::kLayoutFile, document(lw::Node("BattleGuideSlideUpControl")));
        auto tap = [](const char* className) {
            return document(lw::Node(className).withChild(
                at(named("CCMenu", "m_BlankMenu"), 100, 100).with(lw::size("contentSize", 200, 100))));
        };
        write(BattleGuideEatXiangbingControl::kLayoutFile, tap("BattleGuideEatXiangbingControl"));
        write(BattleGuideCollideControl::kLayoutFile, tap("BattleGuideCollideControl"));
        write(BattleGuideEatItemControl::kLayoutFile, tap("BattleGuideEatItemControl"));
    }

    std::unique_ptr<FlowDouble> flow;
    cc::CCRefPtr<GameScene> scene;
};

} // namespace battletest
