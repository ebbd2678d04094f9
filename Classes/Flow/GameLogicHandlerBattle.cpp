// The flow controller's battles: starting one per mode, the open replies, building it
// behind the loading view, its end, the finish request, and the way home from the result
// views.
#include <algorithm>
#include <memory>

#include "Battle/BattleFinishBanner.h"
#include "Battle/BattleInfo.h"
#include "Battle/Character.h"
#include "Battle/FightDataManager.h"
#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/GameStateModel.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Data/BattlePreload.h"
#include "Data/GameResourceLoader.h"
#include "Data/HumanPlayer.h"
#include "Data/JWCPlayer.h"
#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Flow/GuideManager.h"
#include "Flow/GuideModel.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"
#include "Flow/FlowReplies.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Player/GameDataManager.h"
#include "UI/SceneManager.h"

using namespace cc;
using namespace ReplyReading;

namespace {

const int kHomeMusic = 10;
const int kVictoryMusic = 14;
const int kDefeatMusic = 15;

// Shorthand for the shared battle state model. Every start, load and finish in this file reads or
// resets that one instance, so a battle's state lasts only until the next stashNewBattle.
GameStateModel* battleState() { return GameStateModel::sharedModel(); }

// The chapter of the level the battle state holds, or 0 when it holds none. The result views use
// it to reopen the chapter the player just fought.
int levelChapter()
{
    const GameLevel* level = battleState()->getLevelData();
    return level ? level->_chapter_value_var : 0;
}

void playHomeMusic() { SceneManager::sharedManager()->playBackgroundMusic(kHomeMusic, true); }

// The game config's script section: the time limits, music and mode settings of every battle mode
// come from here.
const ScriptConfig& scripts() { return data()->m_GameConfig->m_ScriptConfig; }

SceneManager* scenes() { return SceneManager::sharedManager(); }

using flowreplies::OpenReply;

// Moves the reply's waves onto the record, one at a time, until it holds GameLayer::kMaxWaves. For
// example, with kMaxWaves - 1 waves held and three arriving, one is kept, the log fires and two
// are dropped. The caller's waves are moved from, so that vector is not read again afterwards.
void appendInvasionWaves(NanmanNpcsInfo* info, std::vector<std::vector<NanmanNpcInfo>>& waves)
{
    for (std::vector<NanmanNpcInfo>& wave : waves) {
        // No invasion comes near this many waves; the rest of such a reply is dropped.
        if (info->m_Waves.size() >= GameLayer::kMaxWaves) {
            CCLog("invasion: the reply brings more than %zu waves; the rest are dropped", GameLayer::kMaxWaves);
            break;
        }
        info->m_Waves.push_back(std::move(wave));
    }
}

// The units of the player's line that are heroes: the player's own or a borrowed one.
unsigned int survivingHeroes()
{
    // Returns 0 when there is no player team or no member array. Objects that are not a Character,
    // or that have no attribute, are skipped, as are units of every other character type.
    Team* team = TeamManager::sharedManager()->getPlayerTeam();
    if (!team || !team->getMembers())
        return 0;
    unsigned int count = 0;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(team->getMembers(), object)
    {
        const Character* unit = dynamic_cast<Character*>(object);
        const CharacterAttribute* attribute = unit ? unit->getCharacterAttribute() : nullptr;
        if (attribute && (attribute->m_CharacterType == CharacterAttribute::kCharacterHero ||
                          attribute->m_CharacterType == CharacterAttribute::kCharacterOtherPlayer))
            ++count;
    }
    return count;
}

// 4 perfect (every hero of the line survived), 3 good, 2 skipped, 1 missed.
int campaignGrade(bool passed, bool skipped, unsigned int survivors)
{
    // A loss is graded 2 when skipped and 1 otherwise, whatever survived. A win compares the
    // survivors with the line.
    if (!passed)
        return skipped ? 2 : 1;
    // The line is the fight order plus one place for a borrowed reinforcement. For example, three
    // heroes in the order plus a reinforcement makes a line of 4: four survivors grade 4, three
    // grade 3. The >= gives 4 also when more units than that counted.
    size_t line = account()->m_HeroFightOrder.size();
    if (TeamManager::sharedManager()->getReinforcementPlayer())
        line += 1;
    return survivors >= line ? 4 : 3;
}


// A new home menu, filled by the call, then shown; nothing when its layout is missing.
template <class Fill>
void showHome(Fill fill)
{
    // The fill runs before startMenu, so the menu appears already at its panel. When
    // MainMenu::menu() gives nothing, neither the fill nor the scene change happens.
    if (MainMenu* home = MainMenu::menu()) {
        fill(home);
        SceneManager::sharedManager()->startMenu(home);
    }
}

} // namespace

void GameLogicHandler::startExtraGuideAfterLevelUp()
{
    // Only a player who has finished every tutorial and whose achievement record flags a level-up
    // gets the feature tutorial.
    if (m_GuideHandler->isAllGuideFinished() && data()->m_GameAchievement->m_PlayerLevelUp)
        m_GuideHandler->updateExtraGuideAfterPlayerLevelUp();
}

void GameLogicHandler::startHomeMenuWith(void (MainMenu::*entry)(), bool homeMusic)
{
    if (homeMusic)
        playHomeMusic();
    // The member operation is called on the freshly made menu before it is shown.
    showHome([entry](MainMenu* home) { (home->*entry)(); });
}

void GameLogicHandler::levelCompleteMenuSelectClose()
{
    // The level-up tutorial check runs first, on both roads below.
    startExtraGuideAfterLevelUp();
    // A pending chapter reward takes the place of the home menu, but only once every unchecked
    // reward has been seen.
    if (data()->m_GameAchievement->m_UncheckedRewards.empty() && data()->hasChapterCompleteReward()) {
        startChapterCompleteRewardMenu();
        return;
    }
    playHomeMusic();
    const int chapter = levelChapter();
    const int difficulty = battleState()->m_Difficulty;
    // The chapter and difficulty are read before the menu is made and captured by value. The home
    // opens at the table of the chapter just fought.
    showHome([=](MainMenu* home) { home->startWithChapterTable(chapter, difficulty); });
}

void GameLogicHandler::levelCompleteMenuSelectHero()
{
    // Unlike the other roads, this one goes through startHomeMenu and then finds the new home menu
    // through the scene manager. When no home menu is found, the hero table is simply not opened.
    startHomeMenu();
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->startWithHeroTable();
}

void GameLogicHandler::levelCompleteMenuSelectEquip()
{
    startHomeMenu();
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->startWithEquipTable();
}

void GameLogicHandler::chapterCompleteMenuChallengeHard()
{
    playHomeMusic();
    // The chapter map opens with difficulty 1, whatever difficulty was just fought.
    showHome([](MainMenu* home) { home->startWithChapterMap(1); });
}

void GameLogicHandler::chapterCompleteMenuChallengeNext()
{
    playHomeMusic();
    const int chapter = levelChapter();
    const int difficulty = battleState()->m_Difficulty;
    // A next chapter exists only if the script config has its stage info. For example, after
    // chapter 5 with no chapter 6 in the scripts, the home opens at the chapter map of the same
    // difficulty instead of chapter 6's table.
    const bool hasNext = data()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(chapter + 1) != nullptr;
    showHome([=](MainMenu* home) {
        if (hasNext)
            home->startWithChapterTable(chapter + 1, difficulty);
        else
            home->startWithChapterMap(difficulty);
    });
}

void GameLogicHandler::ggzjCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithGGZJ, true); }

void GameLogicHandler::jwcCompleteMenuSelectClose()
{
    startExtraGuideAfterLevelUp();
    // The arena target is cleared only after the home menu starts. postStashedBattle has already
    // read its challenge id for the finish request.
    startHomeMenuWith(&MainMenu::startWithJWC, true);
    TeamManager::sharedManager()->clearJWCTarget();
}

// The invasion and the hunt both lead home to the daily task panel.
void GameLogicHandler::nmrqCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithDailyTask, true); }

void GameLogicHandler::xtdwCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithDailyTask, true); }

void GameLogicHandler::startChapterCompleteRewardMenu()
{
    // The pending reward is given to the menu as it is. Its chapter name titles the menu only when
    // it is a ChapterCompleteReward whose chapter the scripts know; otherwise the title is empty.
    Reward* pending = data()->getChapterCompleteReward();
    const ChapterCompleteReward* reward = dynamic_cast<ChapterCompleteReward*>(pending);
    const ChapterStageInfo* chapter =
        reward ? data()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(reward->m_Chapter) : nullptr;
    GameMenu* menu = FlowScreens::open(FlowScreens::shared().chapterCompleteMenu, "ChapterCompleteMenu",
                                       chapter ? chapter->name : std::string(), pending);
    if (menu)
        SceneManager::sharedManager()->startMenu(menu);
    // The reward is cleared even when the menu could not open, so it is never offered twice.
    data()->clearChapterCompleteReward();
}

// ---- Starting ----

BattleInfo* GameLogicHandler::stashNewBattle(int mode)
{
    // The shared battle state is reset before anything else, so nothing of the previous battle
    // reaches the new one.
    battleState()->reset();
    // Ladder bonuses are bought for one ladder level: none reaches another battle.
    TeamManager::sharedManager()->setGGZJPlayerTeamBuffAttack(0);
    TeamManager::sharedManager()->setGGZJPlayerTeamBuffDefence(0);
    m_LadderPurchase = LadderPurchase();
    // Replacing the record deletes the previous battle's record. The int mode is cast to GameMode
    // unchecked.
    m_StashedBattle.reset(new BattleInfo());
    m_StashedBattle->m_GameMode = static_cast<GameMode>(mode);
    return m_StashedBattle.get();
}

void GameLogicHandler::loadStageAhead(int chapter, int stage)
{
    // Whether background music is enabled in the system config is passed on to the preload.
    m_BattlePreload->startStage(chapter, stage, data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicEnable);
}

void GameLogicHandler::startLevel(int chapter, int section, int difficulty)
{
    BattleInfo* battle = stashNewBattle(kGameModeCampaign);
    battle->m_Chapter = chapter;
    battle->m_Stage = section;
    battle->m_Difficulty = difficulty;
    // Tells the preload which stage is actually being started. loadLevel later takes the level
    // read ahead for this same chapter and stage.
    m_BattlePreload->commit(chapter, section);
    const HumanPlayer* reinforcement = TeamManager::sharedManager()->getReinforcementPlayer();
    // The reinforcement's best hero is sent by UID. It is 0 when there is no reinforcement or it
    // has no best hero.
    const uint64_t reinforcementUid =
        reinforcement && reinforcement->m_BestHero ? reinforcement->m_BestHero->m_UID : 0;
    showBusy();
    NetworkManager::sharedManager()->createAnabasis(this, 0, difficulty, chapter, section, reinforcementUid);
}

void GameLogicHandler::startGGZJ(int stage, MissionRushTable& mission, int attack, int defence)
{
    BattleInfo* battle = stashNewBattle(kGameModeLadder);
    GameStateModel* state = battleState();
    // The ladder state is set up before the open request, and the time limit comes from the
    // script's ladder mission.
    state->setGameMode(kGameModeLadder);
    state->createGGZJ(mission);
    state->getSceneInfo()->reset();
    state->getSceneInfo()->updatePassConditionInfo(static_cast<float>(scripts().m_GgzjMission._time_limit_var),
                                                   state->m_LadderKillTarget, 0, 0, 0);
    battle->m_LadderStage = stage;
    battle->m_LadderGroupID = mission.npc_id;
    battle->m_LadderWaves = mission.teams;
    // The battle field later reads this member copy through the address passed in
    // loadStashedBattle, so the mission outlives the caller's table.
    m_LadderMission = mission;
    // Kept for the battle only once the server accepts the start.
    m_LadderPurchase = {attack, defence};
    OpenNewGuoGuanActivityRP buffs;
    buffs.attack = attack;
    buffs.defense = defence;
    showBusy();
    NetworkManager::sharedManager()->openNewGuoGuanActivity(this, buffs);
}

void GameLogicHandler::startJWC(JWCPlayer& opponent)
{
    // No open request is sent, and the loading view starts at once.
    stashNewBattle(kGameModeArena);
    GameStateModel* state = battleState();
    state->setGameMode(kGameModeArena);
    state->updateJWCTarget(opponent);
    state->getSceneInfo()->updatePassConditionInfo(static_cast<float>(scripts().m_Jwc._time_limit_var),
                                                   state->m_ArenaKillTarget, 0, 0, 0);
    scenes()->startLoadingViewBeforeBattle();
}

void GameLogicHandler::startNMRQ()
{
    stashNewBattle(kGameModeInvasion);
    GameStateModel* state = battleState();
    state->setGameMode(kGameModeInvasion);
    // The invasion's pass type and home health are set before the request; the waves come with the
    // reply.
    state->getSceneInfo()->m_PassType = 3;
    state->getSceneInfo()->m_HomeHealth = scripts().m_NmrqInfo.home_life;
    showBusy();
    NetworkManager::sharedManager()->openNewNanmanActivity(this);
}

void GameLogicHandler::startXTDW()
{
    stashNewBattle(kGameModeHunt);
    GameStateModel* state = battleState();
    state->setGameMode(kGameModeHunt);
    // The hunt's pass type and time limit come from the script.
    state->getSceneInfo()->m_PassType = 4;
    state->getSceneInfo()->m_TimeLimit = scripts().m_XtdwInfo.time_limit;
    NetworkManager::sharedManager()->openNewXutianActivity(this);
}

// ---- Open replies ----

void GameLogicHandler::respondToOpenChuZheng(NetworkTaskResult* result)
{
    OpenReply opened;
    // Failure covers three cases: a status other than 200, a record dropped meanwhile, or a reply
    // that cannot be read as a campaign open with loot objects. Each leads home with the refusal
    // told.
    if (statusOf(result) != 200 || !m_StashedBattle ||
        !flowreplies::readOpenReply(replyOf(result), "campaign battle", OpenReply::kLootObjects, opened)) {
        startHomeMenu();
        CCLog("开启出征失败:%d", result->getError().info.subCode);
        tellRefusal(result);
        // The tutorial waited for this battle: it leads back to the stage, as a restart does.
        if (m_GuideHandler->awaitsTutorialBattle())
            m_GuideHandler->leadBackToStageAfterFight();
        return;
    }
    CCLog("开启闯关成功");
    result->markApplied();
    m_StashedBattle->m_BattleUID = opened.uid;
    // The loot list is cleared before this reply's loots are added, so loots from an earlier open
    // never mix in.
    m_StashedBattle->clearNormalChapterItemLoots();
    for (const ItemLoot& loot : opened.loots)
        m_StashedBattle->addNormalChapterItemLoot(loot);
    scenes()->startLoadingViewBeforeBattle();
}

void GameLogicHandler::respondToOpenGGZJ(NetworkTaskResult* result)
{
    GameStateModel* state = battleState();
    OpenReply opened;
    if (statusOf(result) != 200 || !m_StashedBattle ||
        !flowreplies::readOpenReply(replyOf(result), "ladder battle", OpenReply::kLadderPoints, opened)) {
        // A refused start keeps none of the bought bonuses. The stored mission id is set to 0.
        m_LadderPurchase = LadderPurchase();
        startHomeMenu();
        state->m_LadderMissionID = 0;
        state->storeGGZJMissionID();
        tellRefusal(result);
        return;
    }
    result->markApplied();
    m_StashedBattle->m_BattleUID = opened.uid;
    // The battle UID doubles as the ladder mission id and is stored at once. The score comes from
    // the reply.
    state->m_LadderMissionID = m_StashedBattle->m_BattleUID;
    state->storeGGZJMissionID();
    data()->m_GGZJChallengeInfo->score = static_cast<int64_t>(opened.score);
    // Only now do the purchased bonuses reach the team, and the purchase is cleared so no other
    // battle reads them.
    TeamManager::sharedManager()->setGGZJPlayerTeamBuffAttack(m_LadderPurchase.attack);
    TeamManager::sharedManager()->setGGZJPlayerTeamBuffDefence(m_LadderPurchase.defence);
    m_LadderPurchase = LadderPurchase();
    scenes()->startLoadingViewBeforeBattle();
}

void GameLogicHandler::respondToOpenNMRQ(NetworkTaskResult* result)
{
    const int status = statusOf(result);
    OpenReply opened;
    if (status == 200 && m_StashedBattle &&
        flowreplies::readOpenReply(replyOf(result), "invasion", OpenReply::kWaves, opened)) {
        result->markApplied();
        NanmanNpcsInfo* waves = m_StashedBattle->getValidNMRQInfo();
        m_StashedBattle->m_BattleUID = opened.uid;
        // The waves held are cleared first, so the battle begins with this reply's waves alone,
        // capped at kMaxWaves.
        waves->m_Waves.clear();
        appendInvasionWaves(waves, opened.waves);
        scenes()->startLoadingViewBeforeBattle();
    } else if (status == 403) {
        // A 403 refusal leads to the offer of buying power; every other failure is told as a
        // refusal.
        askForRecoverPower();
    } else {
        tellRefusal(result);
    }
}

void GameLogicHandler::respondToGetMoreNMRQNPC(NetworkTaskResult* result)
{
    // A reply arriving after the record has gone (posted or replaced) is ignored.
    if (!m_StashedBattle)
        return;
    // The request flag is cleared before the reply is checked, so a failed reply does not block
    // the next request.
    m_StashedBattle->m_MoreWavesRequested = false;
    OpenReply more;
    if (statusOf(result) != 200 ||
        !flowreplies::readOpenReply(replyOf(result), "invasion waves", OpenReply::kWaves, more, false)) {
        tellRefusal(result);
        return;
    }
    result->markApplied();
    appendInvasionWaves(m_StashedBattle->getValidNMRQInfo(), more.waves);
}

void GameLogicHandler::respondToOpenXTDW(NetworkTaskResult* result)
{
    const int status = statusOf(result);
    OpenReply opened;
    // The hunt's statuses are checked in order: 423 (daily count used up) and 403 (power) come
    // before the 200 read, and anything else is told in the alert.
    if (status == 423) {
        HintControl::showHint("今日许田打围次数已用完");
    } else if (status == 403) {
        askForRecoverPower();
    } else if (status == 200 && m_StashedBattle &&
               flowreplies::readOpenReply(replyOf(result), "hunt", OpenReply::kLootArrays, opened)) {
        result->markApplied();
        m_StashedBattle->m_BattleUID = opened.uid;
        m_StashedBattle->m_HuntLoots.loots = opened.loots;
        scenes()->startLoadingViewBeforeBattle();
    } else {
        alertFailed("开启许田打围失败\n", result);
    }
}

void GameLogicHandler::requestMoreNanmanNpcs()
{
    // At most one wave request is under way per battle. Its reply clears the flag.
    if (!m_StashedBattle || m_StashedBattle->m_MoreWavesRequested)
        return;
    m_StashedBattle->m_MoreWavesRequested = true;
    NetworkManager::sharedManager()->requestMoreNanmanNpcs(this, m_StashedBattle->m_BattleUID);
}

// ---- Building the battle ----

void GameLogicHandler::buildStashedBattle()
{
    // The order matters: battle resources are swapped in, textures loaded ahead are handed over,
    // the battle is built, and whatever preloaded content it left unused is dropped last.
    prepareBeforeBattle();
    // The battle's atlases have their frames now, its map and mask come next: the textures
    // loaded ahead are its own, also when its level fails and the way home drops the rest.
    m_BattlePreload->handOverTextures();
    loadStashedBattle();
    // What the battle took stays in the caches; the rest goes.
    m_BattlePreload->drop();
}

void GameLogicHandler::postStashedBattleResult()
{
    // Resources are swapped back before the finish request is sent.
    prepareAfterBattle();
    postStashedBattle();
}

void GameLogicHandler::prepareBeforeBattle()
{
    // The previous set is released before the battle's set is loaded.
    m_ResourceLoader->releaseResourceForBattle();
    m_ResourceLoader->loadResourceForBattle();
}

void GameLogicHandler::loadStashedBattle()
{
    // Without a record (for example after a failed level read), nothing is built.
    if (!m_StashedBattle)
        return;
    BattleInfo* battle = m_StashedBattle.get();
    switch (battle->m_GameMode) {
    case kGameModeCampaign:
        // The campaign's music is chosen inside loadLevel. The invasion and the hunt start no
        // music here.
        loadLevel(battle->m_Chapter, battle->m_Stage, battle->m_Difficulty);
        break;
    case kGameModeLadder:
        scenes()->playBackgroundMusic(scripts().m_GgzjMission._music_var, true);
        // Passes the address of the member mission, which stays in place while the battle runs.
        scenes()->startGGZJ(battle->m_LadderStage, &m_LadderMission);
        break;
    case kGameModeArena:
        scenes()->playBackgroundMusic(scripts().m_Jwc._music_var, true);
        scenes()->startJWC();
        break;
    case kGameModeInvasion:
        scenes()->startNMRQ();
        break;
    case kGameModeHunt:
        scenes()->startXTDW();
        break;
    default:
        break;
    }
}

void GameLogicHandler::loadLevel(int chapter, int section, int difficulty)
{
    // A level read ahead for this chapter and stage is taken. Otherwise it is read from the Lua
    // engine, and a failed read leaves nothing.
    std::unique_ptr<GameLevel> read = m_BattlePreload->takeLevel(chapter, section);
    if (!read) {
        read.reset(new GameLevel());
        if (!read->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), chapter, section))
            read.reset();
    }
    if (!read) {
        // A stage without its script has no enemies and no pass condition: it would be
        // won on its first frame and posted as a win. It does not start.
        CCLog("GameLogicHandler: the level of chapter %d stage %d is not read", chapter, section);
        // The record is dropped so that no later step builds or posts this battle.
        m_StashedBattle.reset();
        startHomeMenu();
        HintControl::showHint("关卡数据读取失败");
        return;
    }
    // Ownership of the level passes to the battle state through replaceLevelData.
    GameLevel* level = read.release();
    GameStateModel* state = battleState();
    state->setGameMode(kGameModeCampaign);
    state->replaceLevelData(level);
    state->m_Difficulty = difficulty;
    // The stage's local challenge count for this difficulty goes up by one as the battle loads.
    account()->getStageChallengeInfo(chapter, section, difficulty).count += 1;
    GameSceneInfo* info = state->getSceneInfo();
    info->reset();
    const PassConditionTable& pass = level->m_PassCondition;
    // The pass condition's number fills three of the counters, and its type comes last.
    info->updatePassConditionInfo(static_cast<float>(level->_time_limit_var), pass.num, pass.num, pass.num, pass.type);
    scenes()->playBackgroundMusic(level->_music_var, true);
    ItemLoots none;
    // A battle with no record gets the empty local loot list.
    scenes()->startLevel(level, difficulty, m_StashedBattle ? m_StashedBattle->m_NormalChapterLoots : none);
}

// ---- The battle's calls ----

void GameLogicHandler::updateGame()
{
    // The game state advances on every call. Only a completed level goes on to the scene.
    data()->updateGameState();
    GameStateModel* state = battleState();
    if (!state->isLevelCompleted())
        return;
    GameScene* scene = scenes()->currentGameScene();
    if (!scene)
        return;
    scene->levelDidComplete(state->isLevelPassed());
    // The banner plays for a second or more: the menus' atlases load meanwhile, and the
    // frame after the battle only adds their frames.
    const BattleFinishBanner* banner = scene->getBattleFinishControl();
    // Menu atlas textures are queued on the preload only while the finish banner is still
    // animating.
    if (banner && banner->isPlayingAnimation())
        m_BattlePreload->addTextures(GameResourceLoader::atlasTextures(GameResourceLoader::menuAtlases()));
}

void GameLogicHandler::updateStageKilledCount(CCArray* deadUnits)
{
    // An empty or missing list changes no counter.
    if (!deadUnits || deadUnits->count() == 0)
        return;
    GameStateModel* state = battleState();
    GameSceneInfo* info = state->getSceneInfo();
    switch (state->getGameMode()) {
    case kGameModeLadder:
    case kGameModeArena:
    case kGameModeInvasion:
        // These modes count every dead unit. For example, three deaths add 3.
        info->m_Counter1 += static_cast<int>(deadUnits->count());
        break;
    case kGameModeCampaign: {
        const GameLevel* level = state->getLevelData();
        // A campaign counts only when the pass condition's type is 0.
        if (!level || level->m_PassCondition.type != 0)
            break;
        const std::vector<int>& targets = level->m_PassCondition.npc_id;
        CCObject* object = nullptr;
        CCARRAY_FOREACH(deadUnits, object)
        {
            const Character* unit = dynamic_cast<Character*>(object);
            const CharacterAttribute* attribute = unit ? unit->getCharacterAttribute() : nullptr;
            // An empty target list counts every death; otherwise only units whose attribute id is
            // listed count. For example, with targets {7, 9} and dead ids 7, 8 and 9, the counter
            // gains 2.
            if (targets.empty() ||
                (attribute && std::find(targets.begin(), targets.end(), static_cast<int>(attribute->m_ID)) != targets.end()))
                info->m_Counter1 += 1;
        }
        break;
    }
    default:
        break;
    }
}

void GameLogicHandler::levelComplete(bool passed, bool skipped)
{
    GameScene* scene = scenes()->currentGameScene();
    // The scene is paused first, so nothing changes while the result is recorded.
    if (scene)
        scene->pauseGameScene();
    FightDataManager::sharedDataManager()->complete(passed, skipped);
    GameStateModel* state = battleState();
    BattleInfo* battle = m_StashedBattle.get();
    GameLayer* field = scene ? scene->getGameLayer() : nullptr;
    switch (state->getGameMode()) {
    case kGameModeCampaign: {
        // Mercenaries are cleared from the account before the survivors are counted from the
        // player team.
        account()->clearMercenaries();
        const unsigned int survivors = survivingHeroes();
        state->m_TeamCount = survivors;
        if (battle) {
            battle->m_Result.copper = state->m_CopperPickedUp;
            // The grade reads the state's own pass flag, and the skip flag as passed in. For
            // example, a win with 2 of 3 heroes left and no reinforcement grades 3.
            battle->m_Result.result = campaignGrade(state->isLevelPassed(), skipped, survivors);
        }
        break;
    }
    case kGameModeLadder:
        if (battle) {
            battle->m_LadderPassed = passed;
            battle->m_LadderElapsedTime = state->getSceneInfo()->m_ElapsedTime;
        }
        break;
    case kGameModeInvasion:
        // Invasion waves and hunt loots are read from the battle field, so both need the scene's
        // game layer; without it the record keeps what it had.
        if (battle && field)
            battle->m_ReleasedInvasionWaves = field->getReleasedWaves();
        break;
    case kGameModeHunt:
        if (battle && field)
            battle->m_HuntLoots = field->getLoots();
        break;
    default:
        break;
    }
    scenes()->startLoadingViewAfterBattle();
    // Victory or defeat music follows the passed flag given by the battle.
    scenes()->playBackgroundMusic(passed ? kVictoryMusic : kDefeatMusic, false);
}

void GameLogicHandler::pauseGame() { scenes()->pauseGame(); }

void GameLogicHandler::resumeGame() { scenes()->resumeGame(); }

void GameLogicHandler::gameSceneDidEnter() { GuideManager::repondToGameSceneEnterEvent(); }

void GameLogicHandler::slideGuideDidFinished() { GuideManager::slideGuideDidFinished(); }

int GameLogicHandler::currentGuideStep() { return GuideModel::sharedModel()->m_Step; }

// ---- After the battle ----

void GameLogicHandler::prepareAfterBattle()
{
    // What the banner's frames loaded is taken, the rest loads here.
    m_BattlePreload->pause();
    // The battle scene and every team are removed before the after-battle resources swap in.
    scenes()->clearGameScene();
    TeamManager::sharedManager()->removeAllNPCTeams();
    TeamManager::sharedManager()->removePlayerTeam();
    m_ResourceLoader->releaseResourceAfterBattle();
    m_ResourceLoader->loadResourceAfterBattle();
    // Textures loaded ahead are handed over before the preload drops the rest.
    m_BattlePreload->handOverTextures();
    m_BattlePreload->drop();
}

void GameLogicHandler::postStashedBattle()
{
    GameStateModel* state = battleState();
    // The battle award is invalidated before the finish request is sent.
    state->invalidateBattleAward();
    // The requests copy what they send: the record is not needed for the replies.
    std::unique_ptr<BattleInfo> battle(std::move(m_StashedBattle));
    if (!battle) {
        CCLog("GameLogicHandler: no battle to post");
        return;
    }
    NetworkManager* network = NetworkManager::sharedManager();
    // The mode is taken from the battle state rather than the record. Each send shows the busy
    // indicator that its reply hides.
    switch (state->getGameMode()) {
    case kGameModeCampaign:
        showBusy();
        network->finishAnabasis(this, 0, battle.get());
        break;
    case kGameModeLadder: {
        FinishGuoGuanActivityRP rp;
        rp.pass = battle->m_LadderPassed;
        rp.seconds = battle->m_LadderElapsedTime;
        showBusy();
        network->finishGuoGuanActivity(this, battle->m_BattleUID, rp);
        break;
    }
    case kGameModeArena: {
        const JWCPlayer* opponent = TeamManager::sharedManager()->getJWCTarget();
        showBusy();
        // Without an arena target, challenge id 0 is sent.
        network->finishJWC(this, opponent ? opponent->m_ChallengeID : 0, state->isLevelPassed());
        break;
    }
    case kGameModeInvasion: {
        FinishNanmanActivityRP rp;
        rp.count = battle->m_ReleasedInvasionWaves;
        // The invasion posts how many waves were released and the per-unit results the record
        // holds.
        rp.npcs = battle->getValidNMRQInfo()->m_Results;
        showBusy();
        network->finishNanmanActivity(this, battle->m_BattleUID, rp);
        break;
    }
    case kGameModeHunt:
        showBusy();
        network->finishXutianActivity(this, battle->m_BattleUID, battle->m_HuntLoots);
        break;
    default:
        break;
    }
}
