/*
 * Holds the state of the battle in progress and decides, on each updateState call, whether it is
 * completed and whether it is passed. sharedModel finds the model in the game data manager or
 * installs a new one, and reset clears the flags, counters and award. updateState dispatches on
 * the mode. Campaign, ladder and arena test the player team's death, then the time limit, then a
 * counter against a target; invasion ends when the home's health is gone, and hunt when the time
 * runs out. Rewards gather in a BattleAward made on first need, and applyCurrentBattleAward gives
 * them to the account.
 */
#include "Battle/GameStateModel.h"

#include <string>

#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Data/BattleAward.h"
#include "Data/GameLevel.h"
#include "Data/GgzjMission.h"
#include "Data/JiesuanModel.h"
#include "Data/JWCPlayer.h"
#include "Data/Reward.h"
#include "Data/ScriptConfig.h"
#include "Helper/QuvRandom.h"
#include "Helper/SaturatingCast.h"
#include "Player/GameDataManager.h"
#include "support/user_default/CCUserDefault.h"

// The user-defaults key under which storeGGZJMissionID saves the ladder mission id as decimal
// text.
const char* const GameStateModel::kLastLadderMissionKey = "QUV_LAST_GGZJ_MISSION_ID";

namespace {

// A battle without a player's team has not started, so it has not been lost either.
bool playerTeamDead()
{
    Team* team = TeamManager::sharedManager()->getPlayerTeam();
    return team && team->isDead();
}

} // namespace

GameStateModel* GameStateModel::sharedModel()
{
    GameDataManager* manager = GameDataManager::sharedManager();
    // dynamic_cast yields null both when no model is set and when the manager holds some other
    // IGameStateModel; in either case a new model is installed.
    GameStateModel* model = dynamic_cast<GameStateModel*>(manager->m_GameStateModel);
    if (!model) {
        model = new GameStateModel();
        manager->setGameStateModel(model);
    }
    return model;
}

// The scene info must exist before reset, which calls into it. m_Level is still empty at that
// point, so the level reset is skipped.
GameStateModel::GameStateModel() : m_SceneInfo(new GameSceneInfo()) { reset(); }

GameStateModel::~GameStateModel() {}

void GameStateModel::reset()
{
    m_SceneInfo->reset();
    // The level survives a reset and is only reset itself; replaceLevelData is what swaps it.
    if (m_Level)
        m_Level->reset(0);
    m_EndedByButton = false;
    m_Completed = false;
    m_Passed = false;
    m_Quit = false;
    m_Difficulty = 0;
    m_TeamCount = 0;
    m_RemainingTime = 0;
    m_LadderKillTarget = 0;
    m_ArenaKillTarget = 0;
    m_CopperPickedUp = 0;
    m_LadderMissionID = 0;
    m_Award.reset();
    m_InvasionMines = 0;
}

void GameStateModel::replaceLevelData(GameLevel* level) { m_Level.reset(level); }

void GameStateModel::createGGZJ(const MissionRushTable& group)
{
    // The kill target counts every NPC of every non-null wave: waves of 4, 5 and 0 NPCs give 9.
    int units = 0;
    for (const cc::CCRefPtr<RushTable>& wave : group.teams)
        if (wave)
            units += static_cast<int>(wave->m_Npcs.size());
    m_LadderKillTarget = units;
    // The id is the current time from QuvRandom::time, written to user defaults and flushed at
    // once.
    m_LadderMissionID = static_cast<uint64_t>(QuvRandom::time());
    storeGGZJMissionID();
}

void GameStateModel::storeGGZJMissionID()
{
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    defaults->setStringForKey(kLastLadderMissionKey, std::to_string(m_LadderMissionID));
    defaults->flush();
}

void GameStateModel::updateJWCTarget(const JWCPlayer& opponent)
{
    m_ArenaKillTarget = static_cast<int>(opponent.m_Heroes.size());
}

void GameStateModel::updateState()
{
    // Ladder and arena take their time limits from the script config, not from the level.
    const ScriptConfig& config = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig;
    switch (m_GameMode) {
    case kGameModeCampaign:
        updateCampaignState();
        break;
    case kGameModeLadder:
        updateKillTargetState(static_cast<float>(config.m_GgzjMission._time_limit_var), m_LadderKillTarget);
        break;
    case kGameModeArena:
        updateKillTargetState(static_cast<float>(config.m_Jwc._time_limit_var), m_ArenaKillTarget);
        break;
    case kGameModeInvasion:
        // Invasion only completes here and never sets m_Passed; completion comes when the home
        // health is 0 or less.
        m_Completed = m_SceneInfo->m_HomeHealth <= 0.0f;
        break;
    case kGameModeHunt:
        // Hunt completes once the elapsed time reaches the limit, leaving m_Passed as it was.
        m_Completed = m_SceneInfo->m_TimeLimit <= m_SceneInfo->m_ElapsedTime;
        break;
    }
}

void GameStateModel::updateCampaignState()
{
    // The dead test comes first: dying in the frame the target is reached loses.
    m_Completed = playerTeamDead();
    // Without a level the limit is 0. The method still fills the remaining time and team count,
    // then returns with m_Completed as the death test left it.
    const float limit = m_Level ? static_cast<float>(m_Level->_time_limit_var) : 0.0f;
    const float elapsed = m_SceneInfo->m_ElapsedTime;
    // A 60 s limit with 12.5 s elapsed gives saturatingCast<int>(47.5), that is 47.
    m_RemainingTime = saturatingCast<int>(limit - elapsed);
    Team* team = TeamManager::sharedManager()->getPlayerTeam();
    m_TeamCount = team ? team->getMembers()->count() : 0;
    if (m_Completed || !m_Level)
        return;
    m_Completed = elapsed >= limit;
    if (m_Completed)
        return;
    const PassConditionTable& pass = m_Level->m_PassCondition;
    if (pass.type == 0 || pass.type == 1) {
        const int counter = pass.type == 0 ? m_SceneInfo->m_Counter1 : m_SceneInfo->m_Counter2;
        // Only pass types 0 and 1 can pass, and both flags turn true together: with num 20 and a
        // counter of 20 the level is passed. Other types end here only by death or time.
        m_Completed = m_Passed = pass.num <= counter;
    }
}

void GameStateModel::updateKillTargetState(float timeLimit, int killTarget)
{
    m_Completed = playerTeamDead();
    if (m_Completed)
        return;
    m_Completed = timeLimit <= m_SceneInfo->m_ElapsedTime;
    if (m_Completed)
        return;
    // The kill target is compared with counter 1. A target of 0, such as an arena opponent without
    // heroes, passes on the first frame the team is alive.
    m_Completed = m_Passed = killTarget <= m_SceneInfo->m_Counter1;
}

void GameStateModel::addReward(Reward* reward)
{
    if (!reward)
        return;
    // The award is made on demand, so rewards and the settlement can be added in either order.
    if (!m_Award)
        m_Award.reset(new BattleAward());
    m_Award->m_Rewards.push_back(reward);
}

void GameStateModel::setJiesuan(JiesuanModel* settlement)
{
    if (!m_Award)
        m_Award.reset(new BattleAward());
    // A different previous settlement is deleted. Setting the same pointer again keeps it alive,
    // and the award holds the new one.
    if (m_Award->m_Jiesuan != settlement)
        delete m_Award->m_Jiesuan;
    m_Award->m_Jiesuan = settlement;
}

bool GameStateModel::applyCurrentBattleAward()
{
    // With no pending award there is nothing to apply, and the method reports success.
    if (!m_Award)
        return true;
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    bool all = true;
    for (Reward* reward : m_Award->m_Rewards)
        all = account->applyReward(reward) && all;
    return all;
}
