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

#include "BattleFixtures.h"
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

using namespace battlefixtures;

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

    // Fixtures of more skills give their own script and models.
    virtual const char* skillScript() const { return kSkillScript; }
    virtual std::vector<ModelSkills> extraModels() const { return {}; }

    void writeModels() { ASSERT_TRUE(battlefixtures::writeModels(*m_Folders, tables(), extraModels())); }

    void writeArt() { battlefixtures::writeArt(*m_Folders); }

    static void addAnimation(const std::string& name, const std::vector<std::string>& frames, float delay)
    {
        battlefixtures::addAnimation(name, frames, delay);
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
