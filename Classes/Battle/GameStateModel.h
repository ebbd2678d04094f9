#pragma once

#include <cstdint>
#include <memory>

#include "Battle/GameMode.h"
#include "Battle/GameSceneInfo.h"
#include "Data/BattleAward.h"
#include "Data/GameLevel.h"
#include "Player/IGameStateModel.h"

class JiesuanModel;
class JWCPlayer;
class Reward;
struct MissionRushTable;

// The state of the battle in progress: its level and mode, whether it is completed and
// passed, its counters and targets, and the award to apply afterwards. The game data
// manager owns the one instance; updateState is each frame's win-or-loss test.
class GameStateModel : public IGameStateModel {
public:
    static const char* const kLastLadderMissionKey;

    // The model installed in the game data manager, installed on first use.
    static GameStateModel* sharedModel();

    GameStateModel();
    ~GameStateModel() override;
    GameStateModel(const GameStateModel&) = delete;
    GameStateModel& operator=(const GameStateModel&) = delete;

    void reset() override;
    void updateState() override;
    int getGameMode() const override { return m_GameMode; }
    const GameLevel* getLevel() const override { return m_Level.get(); }

    void setGameMode(GameMode mode) { m_GameMode = mode; }
    GameSceneInfo* getSceneInfo() const { return m_SceneInfo.get(); }
    GameLevel* getLevelData() const { return m_Level.get(); }
    // Takes ownership; the held level is deleted.
    void replaceLevelData(GameLevel* level);
    // The ladder's kill target (every unit of the group) and a new mission id, stored.
    void createGGZJ(const MissionRushTable& group);
    void storeGGZJMissionID();
    void updateJWCTarget(const JWCPlayer& opponent);
    bool isLevelCompleted() const { return m_Completed; }
    bool isLevelPassed() const { return m_Passed; }
    BattleAward* getBattleAward() const { return m_Award.get(); }
    void invalidateBattleAward() { m_Award.reset(); }
    // Appends to the pending award (made on first use); null is ignored.
    void addReward(Reward* reward);
    // The award's settlement, replacing a previous one.
    void setJiesuan(JiesuanModel* settlement);
    // Gives every reward of the pending award to the player's account; false when the
    // account could not take one of them.
    bool applyCurrentBattleAward();

    bool m_EndedByButton = false;
    bool m_Completed = false;
    bool m_Passed = false;
    bool m_Quit = false;
    int m_Difficulty = 0;
    unsigned int m_TeamCount = 0;
    int m_RemainingTime = 0;
    int m_LadderKillTarget = 0;
    int m_ArenaKillTarget = 0;
    uint64_t m_CopperPickedUp = 0;
    uint64_t m_LadderMissionID = 0;
    int m_InvasionMines = 0;

private:
    void updateCampaignState();
    // Ladder and arena: the team's death, the time limit, then the kill target.
    void updateKillTargetState(float timeLimit, int killTarget);

    std::unique_ptr<GameSceneInfo> m_SceneInfo;
    std::unique_ptr<GameLevel> m_Level;
    GameMode m_GameMode = kGameModeCampaign;
    std::unique_ptr<BattleAward> m_Award;
};
