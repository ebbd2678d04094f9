#pragma once

#include <cstdint>
#include <string>

#include "GameCenterManager.h"
#include "Network/QuvGameCenterManager.h"

// The platform side of the Game Center sign-in: owns the service wrapper, hears its
// delegate calls and hands authentication and score results to one game-side target.
class GameCenterManagerDelegateImp : public GameCenterPlatform, public GameCenterManagerDelegate {
public:
    // Made on first use, never freed.
    static GameCenterManagerDelegateImp* sharedManager();

    GameCenterManager& gameCenterManager() { return m_gameCenterManager; }

    void addObserver(IGameCenter* target) { m_target = target; }
    void removeObserver() { m_target = nullptr; }
    bool isGameCenterAvailable() const { return GameCenterManager::isGameCenterAvailable(); }
    // Answered as failed when the platform has no game service.
    void authenticateLocalUser() override;
    void reportScore(int64_t score, const std::string& category) { m_gameCenterManager.reportScore(score, category); }
    void reloadHighScoresForCategory(const std::string& category)
    {
        m_gameCenterManager.reloadHighScoresForCategory(category);
    }
    void submitAchievement(const std::string& identifier, double percent)
    {
        m_gameCenterManager.submitAchievement(identifier, percent);
    }
    std::string getGameCenterID() const { return m_gameCenterManager.getGameCenterID(); }

    // GameCenterPlatform
    void setTarget(IGameCenter* target) override { m_target = target; }

    // GameCenterManagerDelegate
    void processGameCenterAuth(const std::string& error) override;
    void scoreReported(const std::string& error) override;
    void reloadScoresComplete(const std::vector<host::GameKit::Score>&, const std::string&) override {}
    void achievementSubmitted(const std::string*, double, const std::string&) override {}
    void achievementResetResult(const std::string&) override {}
    void mappedPlayerIDToPlayer(const host::GameKit::Player*, const std::string&) override {}
    void loadPlayers(const std::vector<host::GameKit::Player>&, const std::string&) override {}
    void loadPlayerImage(const std::string*, const std::string&) override {}
    void loadPlayersAndScore(const std::vector<host::GameKit::Score>&, const std::vector<host::GameKit::Player>&,
                             const std::string&) override
    {
    }

private:
    GameCenterManagerDelegateImp();

    GameCenterManager m_gameCenterManager;
    IGameCenter* m_target = nullptr;
};
