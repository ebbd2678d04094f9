// The battle field's construction for each mode, its camera and its map.

#include "Battle/GameLayer.h"

#include <algorithm>

#include <ctime>
#include <string>

#include "Battle/CollisionHandler.h"
#include "Battle/FightDataManager.h"
#include "Battle/GameStateModel.h"
#include "Battle/Hero.h"
#include "Battle/Home.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/SummonNpcItem.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "Data/CharacterAttribute.h"
#include "Data/GgzjMission.h"
#include "Data/HumanPlayer.h"
#include "Data/JWCPlayer.h"
#include "Data/NmrqInfo.h"
#include "Data/ResourceManage.h"
#include "Data/XtdwInfo.h"
#include "Helper/QuvRandom.h"
#include "Player/GameDataManager.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "support/ccLog.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// Tile layers above the ground are lifted over the units' own z orders.
const int kRaisedLayerZ = 37;

const ScriptConfig& scripts() { return GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig; }

GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }

// Constructs nothing more: the field is built by init, or destroyed when that fails.
GameLayer* finishCreating(GameLayer* field)
{
    // Failure deletes the field outright; success leaves it autoreleased, so a caller that keeps
    // it must retain it.
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

} // namespace

// ---- Creators ----

GameLayer* GameLayer::create(const GameLevel& level, int degree)
{
    // The creators fill in the mode's inputs before init, which reads them to pick the map and
    // build the teams.
    GameLayer* field = new GameLayer(kGameModeCampaign);
    field->m_Level = level;
    field->m_Degree = degree;
    return finishCreating(field);
}

GameLayer* GameLayer::ggzjGameLayer(int ladderLevel, MissionRushTable* group)
{
    GameLayer* field = new GameLayer(kGameModeLadder);
    field->m_LadderLevel = ladderLevel;
    field->m_MissionRushTable = group;
    // Computed before init so the ratio is ready when the ladder's waves are built.
    field->computeNpcBuffRatio();
    return finishCreating(field);
}

GameLayer* GameLayer::jwcGameLayer(JwcParam& param)
{
    GameLayer* field = new GameLayer(kGameModeArena);
    field->m_ArenaNpcs = param.npcs;
    field->m_ArenaMoveSpeed = param.moveSpeed;
    field->m_ArenaPlayer = param.player;
    return finishCreating(field);
}

GameLayer* GameLayer::nmrqGameLayer(NmrqInfo* info)
{
    GameLayer* field = new GameLayer(kGameModeInvasion);
    field->m_NmrqInfo = info;
    return finishCreating(field);
}

GameLayer* GameLayer::xtdwGameLayer(XtdwInfo* info)
{
    GameLayer* field = new GameLayer(kGameModeHunt);
    field->m_XtdwInfo = info;
    // The slots are sized before init.
    field->setUpHuntSlots();
    return finishCreating(field);
}

// n is the stage shown as ladderLevel + 1, and growth is 1 + n²/100. The ratio is the percent of
// the first difficulty row whose range holds n, or 1 when no row does. Example: ladderLevel 9
// gives n 10 and growth 2.0; a row with ratio 150 gives 1.5, so the buff is 3.0.
void GameLayer::computeNpcBuffRatio()
{
    const int n = m_LadderLevel + 1;
    const float growth = 1.0f + static_cast<float>(n) * (static_cast<float>(n) * 0.01f);
    float ratio = 1.0f;
    for (const DifficultyTable& row : scripts().m_GgzjMission.Difficulty_Table)
        if (row.stagefrom <= n && row.stageto >= n) {
            ratio = static_cast<float>(row.ratio) / 100.0f;
            break;
        }
    m_NpcBuffRatio = ratio * growth;
    CCLog("GGZJ NPC Buff ratio:%.2f", m_NpcBuffRatio);
}

void GameLayer::setUpHuntSlots()
{
    if (!m_XtdwInfo)
        return;
    // Reseeded from the clock, so each hunt picks its own layout.
    QuvRandom::srand(static_cast<unsigned int>(QuvRandom::time()));
    const std::vector<TreeEnemy>& trees = m_XtdwInfo->Tree_Table;
    // An empty table plants nothing rather than dividing by zero.
    m_TreeIndex = trees.empty() ? 0 : static_cast<int>(static_cast<unsigned int>(QuvRandom::rand()) % trees.size());
    // One state per position of the chosen tree layout.
    if (!trees.empty())
        m_TreeStates.assign(trees[static_cast<size_t>(m_TreeIndex)].positions.size(), TreeEnemyState());
    const std::vector<BeastEnemy>& tiers = m_XtdwInfo->Beast_Table;
    // Without an account the player counts as level 1.
    const int level = account() ? static_cast<int>(account()->m_PlayerLevel) : 1;
    m_BeastTier = 0;
    // The tier is the first whose player_level reaches the player's level, and 0 when none does.
    // With tiers at 10, 20 and 30, level 15 picks tier 1 and level 40 falls back to tier 0.
    for (size_t i = 0; i < tiers.size(); ++i)
        if (tiers[i].player_level >= level) {
            m_BeastTier = static_cast<int>(i);
            break;
        }
    if (!tiers.empty())
        for (const BeastEnemy::NPC& animal : tiers[static_cast<size_t>(m_BeastTier)].npcs) {
            if (animal.num > kMaxHuntSlots)
                CCLog("GameLayer: the hunt asks for %d animals of %u at once; %d are kept", animal.num, animal.id,
                      kMaxHuntSlots);
            // A negative count gives no slots and a large one is capped. Each animal of the tier
            // gets its own vector of slots.
            const int slots = std::min(std::max(animal.num, 0), kMaxHuntSlots);
            m_BeastStates.push_back(std::vector<TreeEnemyState>(static_cast<size_t>(slots)));
        }
    // Counters for every tracked id start at zero, so they exist before any kill or spawn.
    for (unsigned int id : kHuntTrackedIds) {
        m_HuntKillCounts[id] = 0;
        m_BeastSpawnCounts[id] = 0;
    }
}

// ---- init ----

bool GameLayer::init()
{
    if (!CCLayer::init())
        return false;
    TeamManager* teams = TeamManager::sharedManager();
    // NPC teams left from an earlier battle are cleared before the layer takes the manager's
    // array.
    teams->removeAllNPCTeams();
    m_NpcTeams.reset(teams->getNPCTeams());
    m_ElapsedTime = 0.0f;
    if (GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo())
        info->m_ElapsedTime = 0.0f;
    FightDataManager::sharedDataManager()->init(m_GameMode);

    const ScriptConfig& config = scripts();
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
    std::string map, mask;
    switch (m_GameMode) {
    case kGameModeCampaign:
    case kGameModeLadder:
        m_ItemTable.loadFromLuaEngine(engine);
        // A mission rush table marks a ladder stage: its non-null waves are queued and then cut to
        // kMaxWaves, and the map comes from the script config.
        if (m_MissionRushTable) {
            for (const CCRefPtr<RushTable>& wave : m_MissionRushTable->teams)
                if (wave)
                    m_PendingWaves.push_back(wave.get());
            if (m_PendingWaves.size() > kMaxWaves) {
                CCLog("GameLayer: the ladder stage has %zu waves; only the first %zu are released",
                      m_PendingWaves.size(), kMaxWaves);
                m_PendingWaves.resize(kMaxWaves);
            }
            map = ResourceManage::mapFileName(config.m_GgzjMission.m_MapId);
            mask = ResourceManage::maskFileName(config.m_GgzjMission.m_MaskId);
        } else {
            // A campaign stage caps waves and scene objects while copying. Each scene object is
            // queued with 0.0f beside its table entry.
            for (const CCRefPtr<RushTable>& wave : m_Level.m_RushTables)
                if (wave && m_PendingWaves.size() < kMaxWaves)
                    m_PendingWaves.push_back(wave.get());
            for (SceneTable& object : m_Level.m_SceneTables)
                if (m_PendingSceneObjects.size() < kMaxSceneObjects)
                    m_PendingSceneObjects.push_back({0.0f, &object});
            if (m_Level.m_RushTables.size() > kMaxWaves || m_Level.m_SceneTables.size() > kMaxSceneObjects)
                CCLog("GameLayer: the stage has %zu waves and %zu scene objects; only the first %zu and %zu are used",
                      m_Level.m_RushTables.size(), m_Level.m_SceneTables.size(), kMaxWaves, kMaxSceneObjects);
            map = ResourceManage::mapFileName(m_Level.m_MapId);
            mask = ResourceManage::maskFileName(m_Level.m_MaskId);
        }
        break;
    case kGameModeArena:
        map = ResourceManage::mapFileName(config.m_Jwc.m_MapId);
        mask = ResourceManage::maskFileName(config.m_Jwc.m_MaskId);
        break;
    case kGameModeInvasion:
        m_ItemTable.loadFromLuaEngine(engine);
        if (m_NmrqInfo) {
            map = ResourceManage::mapFileName(m_NmrqInfo->m_MapId);
            mask = ResourceManage::maskFileName(m_NmrqInfo->m_MaskId);
        }
        break;
    case kGameModeHunt:
        if (m_XtdwInfo) {
            map = ResourceManage::mapFileName(m_XtdwInfo->m_MapId);
            mask = ResourceManage::maskFileName(m_XtdwInfo->m_MaskId);
        }
        break;
    }
    // An empty map name or a failed load fails init, and finishCreating then deletes the field.
    CCTMXTiledMap* tiles = map.empty() ? nullptr : ResourceManage::sharedResourceMange()->loadMap(map.c_str());
    if (!tiles) {
        CCLogRefusal(map.c_str(), "gives no battle field map");
        return false;
    }
    setTileMap(tiles);
    CCArray* children = tiles->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (CCTMXLayer* layer = dynamic_cast<CCTMXLayer*>(children->objectAtIndex(i))) {
            const CCString* value = layer->propertyNamed("zorder");
            const int z = value ? value->intValue() : 0;
            // A layer with a positive zorder property is lifted over the units: zorder 2 becomes
            // 39. A zero, negative or missing value is kept as it is.
            tiles->reorderChild(layer, z > 0 ? z + kRaisedLayerZ : z);
        }
    if (CCSprite* light = createMapMask(mask.c_str()))
        tiles->addChild(light, 1);

    switch (m_GameMode) {
    case kGameModeCampaign:
    case kGameModeLadder:
        setUpCampaignTeams();
        break;
    case kGameModeArena:
        setUpArenaTeams();
        break;
    case kGameModeInvasion:
        setUpInvasion();
        break;
    case kGameModeHunt:
        // A hunt builds only the player team here.
        resetPlayer(getBornPoint());
        setViewPointCenter(getBornPoint());
        break;
    }
    // Order on the clock: `start` runs every 0.5 s, the player sets off after 1 s, and obstacles
    // are enabled after 2 s.
    scheduleOnce(schedule_selector(GameLayer::playerRunDelay), 1.0f);
    scheduleOnce(schedule_selector(GameLayer::obstacleRunDelay), 2.0f);
    schedule(schedule_selector(GameLayer::start), 0.5f);
    // The field is registered with the team manager only once it is fully built.
    teams->setBattleField(this);
    return true;
}

CCPoint GameLayer::getBornPoint()
{
    // Without the PlayerStart group or its BornPoint object the player starts at the map's centre;
    // a missing x or y key reads as 0.
    CCTMXObjectGroup* group = m_TileMap ? m_TileMap->objectGroupNamed("PlayerStart") : nullptr;
    CCDictionary* born = group ? group->objectNamed("BornPoint") : nullptr;
    if (!born) {
        CCLog("GameLayer: the map has no BornPoint in PlayerStart; the player starts at the map's centre");
        const CCSize size = m_TileMap ? m_TileMap->getContentSize() : CCSize();
        return CCPoint(size.width / 2, size.height / 2);
    }
    const CCString* x = born->valueForKey("x");
    const CCString* y = born->valueForKey("y");
    return CCPoint(x ? x->floatValue() : 0.0f, y ? y->floatValue() : 0.0f);
}

void GameLayer::setPlayerTeam(Team* team)
{
    // The layer holds the team and the manager is told of it; the creators then release their own
    // reference.
    m_PlayerTeam.reset(team);
    TeamManager::sharedManager()->setPlayerTeam(team);
}

// Adds the account's heroes in fight order. With offset set, the first hero created lifts the
// point by (count − 1) body heights: three heroes of height 40 lift it by 80. The count includes
// null or failed entries. The lifted point is returned, or the given one when there is no account.
CCPoint GameLayer::addFightHeroes(Team* team, CCPoint at, bool offset)
{
    GameAchievement* player = account();
    if (!player)
        return at;
    const std::vector<CharacterAttribute*>& heroes = player->m_HeroFightOrder;
    bool first = true;
    for (CharacterAttribute* attribute : heroes) {
        Hero* hero = attribute ? Hero::create(attribute, QUV_DIRECT_UP) : nullptr;
        if (!hero)
            continue;
        if (first && offset && hero->getBody())
            at.y += static_cast<float>(heroes.size() - 1) * hero->getBody()->getContentSize().height;
        first = false;
        team->addCharacter(hero, m_TileMap, at);
    }
    return at;
}

void GameLayer::setUpCampaignTeams()
{
    Team* team = new Team(this, Team::kPlayerTeamID);
    setPlayerTeam(team);
    team->release();
    const CCPoint at = addFightHeroes(team, getBornPoint(), true);
    // Only campaign stages bring a reinforcement, placed as a pick-up at friend_hero_pos scaled
    // pixels above the team.
    if (m_GameMode == kGameModeCampaign) {
        HumanPlayer* lender = TeamManager::sharedManager()->getReinforcementPlayer();
        if (lender && lender->m_BestHero) {
            CharacterAttribute* hero = lender->m_BestHero;
            const unsigned int texture = ResourceManage::sharedResourceMange()->getTextureIDByCharacterID(hero->m_ID);
            SummonNpcItem* friendHero = SummonNpcItem::create();
            friendHero->m_IsReinforcement = true;
            friendHero->m_Info.effect_id = 2;
            friendHero->m_NpcId = hero->m_ID;
            friendHero->m_Level = hero->m_Level;
            friendHero->initSprite(SummonNpcItem::walkDownFrame(texture).c_str());
            friendHero->addTop("QUV_UI_Friend_Hero.png");
            const float up = scripts().m_SysConfig.friend_hero_pos * QuvUtils::getResolutionScale();
            addItem(friendHero, team->getPosition() + CCPoint(0, up));
        }
    }
    if (m_GameMode == kGameModeLadder)
        TeamManager::sharedManager()->applyGGZJPlayerTeamBuff();
    team->setDirect(QUV_DIRECT_UP);
    // The camera centres on the point addFightHeroes returned.
    setViewPointCenter(at);
}

void GameLayer::setUpArenaTeams()
{
    // A negative speed is clamped to 0 for both sides.
    const unsigned int speed = m_ArenaMoveSpeed > 0 ? static_cast<unsigned int>(m_ArenaMoveSpeed) : 0;
    const Jwc& arena = scripts().m_Jwc;
    Team* team = new Team(this, Team::kPlayerTeamID);
    setPlayerTeam(team);
    team->release();
    team->setMoveSpeed(speed);
    addFightHeroes(team, arena.m_PlayerStart.birth_pos, false);
    team->setDirect(QUV_DIRECT_UP);
    team->run();
    setViewPointCenter(arena.m_PlayerStart.birth_pos);

    // The opponent's wave is built here from the arena config: it starts at once, from the
    // opponent's birth point, at the player team's speed.
    m_ArenaRushTable.reset(new RushTable());
    m_ArenaRushTable->release();
    m_ArenaRushTable->m_Time = 0;
    m_ArenaRushTable->m_Position = arena.m_OpponentStart.birth_pos;
    m_ArenaRushTable->m_Direction = 2;
    m_ArenaRushTable->m_Npcs = m_ArenaNpcs;
    m_ArenaRushTable->m_Speed = team->getMoveSpeed();
    m_ArenaRushTable->m_MoveType = static_cast<uint8_t>(arena.m_OpponentStart.move_type);

    Team* opponent = new Team(this, 1);
    opponent->setRushTable(m_ArenaRushTable.get());
    opponent->setMoveSpeed(speed);
    const QUV_DIRECT down = QuvUtils::getDirection(2);
    // An opponent with fewer heroes than entries brings the heroes it has.
    const size_t heroes = m_ArenaPlayer ? m_ArenaPlayer->m_Heroes.size() : 0;
    // Only as many heroes as both the NPC list and the opponent player have are added.
    for (size_t i = 0; i < m_ArenaNpcs.size() && i < heroes; ++i) {
        Hero* hero = m_ArenaPlayer->m_Heroes[i] ? Hero::create(m_ArenaPlayer->m_Heroes[i], down) : nullptr;
        if (!hero)
            continue;
        opponent->addCharacter(hero, m_TileMap, arena.m_OpponentStart.birth_pos);
        hero->setDirect(down, false);
    }
    opponent->aiStart();
    // The array holds the opponent, so the creator's reference is dropped.
    m_NpcTeams->addObject(opponent);
    opponent->release();
}

void GameLayer::setUpInvasion()
{
    const CCPoint born = getBornPoint();
    resetPlayer(born);
    setViewPointCenter(born);
    if (!m_NmrqInfo)
        return;
    // The home is built only with invasion info; without it only the player team and the camera
    // are set.
    m_Home.reset(Home::create(m_NmrqInfo->home_life));
    if (m_Home) {
        m_Home->initMainSprite("QUV_Character_Nmrq_Home.png");
        m_Home->setPosition(m_NmrqInfo->home_pos);
        m_TileMap->addChild(m_Home.get());
    }
}

void GameLayer::resetPlayer(CCPoint at)
{
    Team* team = new Team(this, Team::kPlayerTeamID);
    setPlayerTeam(team);
    team->release();
    addFightHeroes(team, at, true);
    team->setDirect(QUV_DIRECT_UP);
}

void GameLayer::setNanmanNpcsInfo(NanmanNpcsInfo* info) { m_NanmanNpcsInfo.reset(info); }

// ---- Camera, mask, timers ----

void GameLayer::setViewPointCenter(const CCPoint& point)
{
    if (!m_TileMap)
        return;
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const CCSize tiles = m_TileMap->getMapSize();
    const CCSize tile = m_TileMap->getTileSize();
    const float mapWidth = tiles.width * tile.width, mapHeight = tiles.height * tile.height;
    // The centre is clamped to at least half a window and at most map size minus half a window,
    // then truncated. With a window 960 wide and a map 2000 wide, x 100 gives 480 and layer x 0,
    // and x 1900 gives 1520 and layer x −1040. A map narrower than the window takes the upper
    // bound.
    float x = static_cast<float>(static_cast<int>(std::max(point.x, window.width * 0.5f)));
    if (x > mapWidth - window.width * 0.5f)
        x = mapWidth - window.width * 0.5f;
    float y = static_cast<float>(static_cast<int>(std::max(point.y, window.height * 0.5f)));
    if (y > mapHeight - window.height * 0.5f)
        y = mapHeight - window.height * 0.5f;
    x = static_cast<float>(static_cast<int>(x));
    y = static_cast<float>(static_cast<int>(y));
    setPosition(CCPoint(window.width * 0.5f - x, window.height * 0.5f - y));
}

CCSprite* GameLayer::createMapMask(const char* fileName)
{
    if (!fileName || !*fileName || !m_TileMap)
        return nullptr;
    CCSprite* light = CCSprite::create(fileName);
    if (!light)
        return nullptr;
    // Multiply blending tints the map under it; the mask is scaled to the map's width and centred.
    ccBlendFunc multiply = {GL_DST_COLOR, GL_SRC_COLOR};
    light->setBlendFunc(multiply);
    const CCSize map = m_TileMap->getContentSize();
    const float width = light->getContentSize().width;
    if (width > 0)
        light->setScale(map.width / width);
    light->setAnchorPoint(CCPoint(0.5f, 0.5f));
    light->setPosition(CCPoint(map.width / 2, map.height / 2));
    return light;
}

// Scheduled once by init: it sets the player running if there is a player team.
void GameLayer::playerRunDelay(float)
{
    if (Team* team = playerTeam())
        team->run();
}

// Obstacles stay still until this timer fires, 2 s after init.
void GameLayer::obstacleRunDelay(float) { m_ObstaclesRunning = true; }

void GameLayer::handleSlide(const CCPoint& delta)
{
    // Slides reach the player team only while one exists.
    if (Team* team = playerTeam())
        team->handleSlide(delta);
}
