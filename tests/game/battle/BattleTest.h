#pragma once

// A battle world per test: the offscreen GL context under the director, test-made art
// (a sprite sheet of walk frames, health-bar frames and animations, two bitmap fonts),
// unit models and skills of our own, a tile map with walls where the test puts them,
// and a running root node. Frames are stepped at a fixed 1/60 s: the teams first, then
// the director's scheduler (actions and timers).

#include <GLES2/gl2.h>

#include <string>
#include <utility>
#include <vector>

#include "Battle/Character.h"
#include "Battle/CollisionHandler.h"
#include "Battle/GameLayer.h"
#include "Battle/GameStateModel.h"
#include "Battle/HealthBar.h"
#include "Battle/IBattleSpriteFactory.h"
#include "Battle/Hero.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "DataFixtures.h"
#include "DrawTest.h"
#include "FontFixtures.h"
#include "GameDataTest.h"
#include "GLTest.h"
#include "Helper/QuvRandom.h"
#include "ImageFixtures.h"
#include "TmxFixtures.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelBMFont.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

namespace battletest {

// Models of the tests: all use texture 5 and curve 1 (health 100, attack 50, defence 20).
enum Model : unsigned int {
    kPlain = 100,        // no skills
    kFighter = 101,      // normal skill 7, special skill 8
    kHealer = 102,       // special heal of kind 16
    kGroupHealer = 103,  // special heal of kind 10
    kRammer = 104,       // special passive of kind 25
    kArcher = 105,       // normal skill 7 only
    kBroken = 106,       // normal skill 99, which "skill.lua" lacks, and special skill 8
    kHuntAnimal = 227,   // plain, one of the animals the hunt counts
    kOtherAnimal = 230,  // plain, an animal the hunt does not count
};

// The sheet: walk frames of texture 5 (32 x 48: up blue, down yellow, left magenta) and
// the bar frames (40 x 6: background grey, fill red, green fill green).
const int kBodyWidth = 32, kBodyHeight = 48, kBarWidth = 40, kBarHeight = 6;

inline std::vector<uint8_t> sheetPixels(int width, int height)
{
    struct Area {
        int x, y, w, h;
        uint8_t r, g, b;
    };
    const Area areas[] = {{0, 0, 32, 48, 0, 0, 255},     {32, 0, 32, 48, 0, 0, 200},    {64, 0, 32, 48, 255, 255, 0},
                          {96, 0, 32, 48, 200, 200, 0},  {128, 0, 32, 48, 255, 0, 255}, {160, 0, 32, 48, 200, 0, 200},
                          {0, 48, 40, 6, 128, 128, 128}, {40, 48, 40, 6, 255, 0, 0},    {80, 48, 40, 6, 0, 255, 0},
                          {120, 48, 8, 6, 255, 255, 255}};
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    for (const Area& a : areas)
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                p[0] = a.r, p[1] = a.g, p[2] = a.b, p[3] = 255;
            }
    return rgba;
}

inline std::string sheetPlist()
{
    auto frame = [](const std::string& name, int x, int y, int w, int h) {
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," +
               std::to_string(y) + "}," + size + "}</string><key>offset</key><string>{0,0}</string>"
               "<key>sourceSize</key><string>" + size + "</string></dict>";
    };
    std::string frames;
    const char* sides[] = {"Up", "Down", "Left"};
    for (int s = 0; s < 3; ++s)
        for (int f = 0; f < 2; ++f)
            frames += frame(std::string("QUV_Character_5_Walk_") + sides[s] + "_" + std::to_string(f + 1) + ".png",
                            64 * s + 32 * f, 0, kBodyWidth, kBodyHeight);
    frames += frame("QUV_UI_HealthBackground.png", 0, 48, kBarWidth, kBarHeight);
    frames += frame("QUV_UI_Health.png", 40, 48, kBarWidth, kBarHeight);
    frames += frame("QUV_UI_Health_Green.png", 80, 48, kBarWidth, kBarHeight);
    frames += frame("QUV_Attack_Hit.png", 120, 48, 8, 6);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
           "<key>textureFileName</key><string>battle.png</string></dict></dict></plist>";
}

// Skills of the tests: 7 and 8 strike in a 90-degree cone up to 100 points, 16 and 10
// heal, 25 is the collision-proof passive.
const char* const kSkillScript = R"(
Skill_Table = {
  [7] = {attack_range = 100, attack_direction = 90, attack_type = 0, skill_coldtime = 2},
  [8] = {attack_range = 100, attack_direction = 90, attack_type = 0, skill_coldtime = 4},
  [10] = {attack_type = 5, add_life = 50},
  [16] = {attack_type = 5, add_life = 50},
  [25] = {attack_type = 0},
}
)";

// Hands out the listed numbers in turn (again from the first after the last), for
// rand and random alike.
class ScriptedRandom : public QuvRandom::Source {
public:
    explicit ScriptedRandom(std::vector<int> values) : m_Values(std::move(values)) { QuvRandom::setSource(this); }
    ~ScriptedRandom() override { QuvRandom::setSource(nullptr); }
    int rand() override { return next(); }
    long random() override { return next(); }
    void srand(unsigned int) override {}

private:
    int next() { return m_Values[m_Next++ % m_Values.size()]; }
    std::vector<int> m_Values;
    size_t m_Next = 0;
};

class BattleTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        host::Window& window = testsupport::glWindow();
        ASSERT_TRUE(window.makeCurrent()) << window.error();
        director = testsupport::directorOnTestWindow();
        ASSERT_NE(director, nullptr);
        setScales(1.0f, 1);

        writeModels();
        write("skill.lua", skillScript());
        writeArt();
        root.reset(cc::CCNode::create());
        root->onEnter();
    }

    void TearDown() override
    {
        steppedTeams.clear();
        CollisionHandler::sharedCollisionHandler()->clearPendCollision();
        TeamManager::resetSharedManager();
        root->onExit();
        root->cleanup();
        root.reset();
        IBattleSpriteFactory::install(nullptr);
        cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cc::CCAnimationCache::purgeSharedAnimationCache();
        cc::CCLabelBMFont::purgeCachedData();
        cc::CCTextureCache::purgeSharedTextureCache();
        DataTest::TearDown();
    }

    // A model and the ids of its normal and special skills.
    struct ModelSkills {
        unsigned int id, skill, special;
    };
    // Fixtures of more skills give their own script and models.
    virtual const char* skillScript() const { return kSkillScript; }
    virtual std::vector<ModelSkills> extraModels() const { return {}; }

    void writeModels()
    {
        using namespace datafixtures;
        std::vector<ModelSkills> models = {{kPlain, 0, 0},        {kFighter, 7, 8}, {kHealer, 0, 16},
                                           {kGroupHealer, 0, 10}, {kRammer, 0, 25}, {kArcher, 7, 0},
                                           {kBroken, 99, 8},      {kHuntAnimal, 0, 0},   {kOtherAnimal, 0, 0}};
        for (const ModelSkills& extra : extraModels())
            models.push_back(extra);
        std::vector<NpcBaseRecord> records;
        for (const ModelSkills& m : models) {
            NpcBaseRecord r;
            r.id = m.id;
            r.name = "unit" + std::to_string(m.id);
            r.skill = m.skill;
            r.secondSkill = m.special;
            r.texture = 5;
            r.dataModel = 1;
            records.push_back(r);
        }
        write("NpcBase.obj", objTable(recordBytes(records), 323));
        write("DataModel.obj", objTable({dataModelRecord(1, 100, 50, 20)}, 28));
        ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables()->loadDataModel("DataModel.obj"));
    }

    void writeArt()
    {
        write("battle.png", fixtures::encodeRgbaPng(192, 56, sheetPixels(192, 56)));
        write("battle.plist", sheetPlist());
        cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("battle.plist");
        const char* sides[] = {"Up", "Down", "Left"};
        for (const char* side : sides) {
            const std::string name = std::string("QUV_Character_5_Walk_") + side;
            addAnimation(name, {name + "_1.png", name + "_2.png"}, 0.1f);
        }
        addAnimation("QUV_Character_Dead", {"QUV_Character_5_Walk_Down_1.png"}, 0.5f);
        addAnimation("QUV_Attack_Hit", {"QUV_Attack_Hit.png"}, 0.2f);
        addAnimation("QUV_Shield_Effect", {"QUV_Attack_Hit.png"}, 0.2f);
        addAnimation("QUV_Sword_Effect", {"QUV_Attack_Hit.png"}, 0.2f);

        // Both number fonts: '+', '-' and the digits, 6 x 8 each.
        std::vector<fixtures::FontGlyph> glyphs;
        const std::string chars = "+-0123456789";
        for (size_t i = 0; i < chars.size(); ++i)
            glyphs.push_back({static_cast<unsigned int>(chars[i]), int(i) * 6, 0, 6, 8, 0, 0, 7, {255, 255, 255, 255}});
        for (const char* font : {"jiaxue", "diaoxue"}) {
            write(std::string(font) + ".fnt", fixtures::fntDescription(std::string(font) + ".png", 8, glyphs, {}, 72, 8));
            write(std::string(font) + ".png", fixtures::fontPagePng(72, 8, glyphs));
        }
    }

    static void addAnimation(const std::string& name, const std::vector<std::string>& frames, float delay)
    {
        cc::CCArray* list = cc::CCArray::create();
        for (const std::string& frame : frames)
            list->addObject(cc::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()));
        cc::CCAnimationCache::sharedAnimationCache()->addAnimation(
            cc::CCAnimation::createWithSpriteFrames(list, delay), name.c_str());
    }

    // A map of 20 x 30 tiles of 32 points (640 x 960) whose "stop" layer has a wall in
    // each listed (column, row), rows counted from the top.
    cc::CCTMXTiledMap* makeMap(const std::vector<std::pair<int, int>>& walls = {})
    {
        const int columns = 20, rows = 30;
        std::vector<uint32_t> gids(columns * rows, 0);
        for (const auto& wall : walls)
            gids[size_t(wall.second) * columns + size_t(wall.first)] = 1;
        write("walls.png", fixtures::encodeRgbaPng(32, 32, fixtures::solid(32, 32, {90, 60, 30, 255})));
        write("map_test.tmx", fixtures::tmxMap(fixtures::tmxTileset(1, "walls", "walls.png", 32) +
                                                   fixtures::tmxLayer("stop", columns, rows, fixtures::tmxData(gids)),
                                               columns, rows, 32, 32));
        return cc::CCTMXTiledMap::create("map_test.tmx");
    }

    // A field on a map, under the root.
    GameLayer* makeField(const std::vector<std::pair<int, int>>& walls = {}, GameMode mode = kGameModeCampaign)
    {
        field = GameLayer::createWithTileMap(makeMap(walls), mode);
        root->addChild(field);
        TeamManager::sharedManager()->setBattleField(field);
        return field;
    }

    // A unit of the model on the root, facing the direction.
    Character* makeUnit(unsigned int model, CharacterAttribute::CharacterType type,
                        QUV_DIRECT dir = QUV_DIRECT_UP)
    {
        return Character::create(model, type, 1, dir);
    }

    // The player's team of `count` heroes walking up from `at`, stepped each frame.
    Team* makePlayerTeam(int count, const cc::CCPoint& at, unsigned int model = kPlain)
    {
        Team* team = new Team(field, Team::kPlayerTeamID);
        team->autorelease();
        TeamManager::sharedManager()->setPlayerTeam(team);
        for (int i = 0; i < count; ++i)
            team->addCharacter(makeUnit(model, CharacterAttribute::kCharacterHero), parentNode(), at);
        team->setDirect(QUV_DIRECT_UP);
        stepTeam(team);
        return team;
    }

    // An enemy team of `count` units on a wave of the move type.
    Team* makeEnemyTeam(int count, const cc::CCPoint& at, uint8_t moveType, QUV_DIRECT dir = QUV_DIRECT_DOWN,
                        unsigned int teamId = 1, unsigned int model = kPlain)
    {
        RushTable* wave = new RushTable();
        wave->autorelease();
        wave->m_MoveType = moveType;
        wave->m_Speed = 100;
        wave->m_Position = at;
        for (int i = 0; i < count; ++i)
            wave->m_Npcs.push_back({i + 1, model, 1, 1});
        Team* team = new Team(field, teamId);
        team->autorelease();
        team->setRushTable(wave);
        for (int i = 0; i < count; ++i)
            team->addCharacter(makeUnit(model, CharacterAttribute::kCharacterEnemy, dir), parentNode(), at);
        stepTeam(team);
        return team;
    }

    cc::CCNode* parentNode() { return field ? static_cast<cc::CCNode*>(field->getTileMap()) : root.get(); }

    void stepTeam(Team* team) { steppedTeams.emplace_back(team); }

    // Frames at the fixed step: the teams, then the scheduler.
    void step(int frames = 1, float dt = 1.0f / 60)
    {
        for (int i = 0; i < frames; ++i) {
            for (const cc::CCRefPtr<Team>& team : steppedTeams)
                team->update(dt);
            director->getScheduler()->update(dt);
        }
    }

    // Sets a unit's health and its limit.
    static void setHealth(Character* unit, unsigned int health, unsigned int limit)
    {
        CharacterAttribute* a = unit->getCharacterAttribute();
        a->m_CurrentHealthLimit = limit;
        a->m_CurrentHealth = health;
    }

    static unsigned int health(Character* unit) { return unit->getCharacterAttribute()->m_CurrentHealth; }

    static Character* member(Team* team, unsigned int i)
    {
        return static_cast<Character*>(team->getMembers()->objectAtIndex(i));
    }

    // The texts of the floating numbers on a unit.
    static std::vector<std::string> floatingNumbers(Character* unit)
    {
        std::vector<std::string> texts;
        cc::CCArray* children = unit->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* label = dynamic_cast<cc::CCLabelBMFont*>(children->objectAtIndex(i)))
                texts.push_back(label->getString());
        return texts;
    }

    cc::CCDirector* director = nullptr;
    cc::CCRefPtr<cc::CCNode> root;
    GameLayer* field = nullptr;
    std::vector<cc::CCRefPtr<Team>> steppedTeams;
};

} // namespace battletest
