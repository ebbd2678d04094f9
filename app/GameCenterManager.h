#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/GameKit.h"

// What the game service wrapper tells its delegate, on the main thread. An error is
// empty when there is none. A delegate that does not take a call leaves it to these
// defaults, which log "Missed Method".
class GameCenterManagerDelegate {
public:
    virtual ~GameCenterManagerDelegate() {}

    virtual void processGameCenterAuth(const std::string& error);
    virtual void scoreReported(const std::string& error);
    // The category's best score, when one could be loaded.
    virtual void reloadScoresComplete(const std::vector<host::GameKit::Score>& leaderboard, const std::string& error);
    // The achievement (identifier and percent) that was submitted, or none.
    virtual void achievementSubmitted(const std::string* identifier, double percent, const std::string& error);
    virtual void achievementResetResult(const std::string& error);
    virtual void mappedPlayerIDToPlayer(const host::GameKit::Player* player, const std::string& error);
    virtual void loadPlayers(const std::vector<host::GameKit::Player>& players, const std::string& error);
    virtual void loadPlayerImage(const std::string* alias, const std::string& error);
    virtual void loadPlayersAndScore(const std::vector<host::GameKit::Score>& scores,
                                     const std::vector<host::GameKit::Player>& players, const std::string& error);
};

// The wrapper around the platform's game service (on the desktop, host::GameKit): every
// completion reaches the delegate on the main thread, a few frames after it was asked.
class GameCenterManager {
public:
    // Whether the platform has the service at all.
    static bool isGameCenterAvailable();

    // Not owned.
    void setDelegate(GameCenterManagerDelegate* delegate) { m_delegate = delegate; }
    GameCenterManagerDelegate* delegate() const { return m_delegate; }

    void authenticateLocalUser();
    // The local player's id when signed in, else empty.
    std::string getGameCenterID() const;
    void reportScore(int64_t score, const std::string& category);
    void reloadHighScoresForCategory(const std::string& category);
    // Submits a percentage only when it raises what the player has.
    void submitAchievement(const std::string& identifier, double percentComplete);
    void resetAchievements();
    void mapPlayerIDtoPlayer(const std::string& playerId);
    void mapPlayerIDsToPlayers(const std::vector<host::GameKit::Score>& scores);
    void retrieveFriends();
    void loadPlayerData(const std::vector<std::string>& playerIds);
    void retrieveTopTenScores() {}
    void registerForAuthenticationNotification() {}

    // The achievements loaded and submitted so far; null until first loaded.
    const std::map<std::string, double>* earnedAchievementCache() const
    {
        return m_cacheLoaded ? &m_earnedAchievementCache : nullptr;
    }

private:
    template <class Call>
    void callDelegateOnMainThread(Call call);

    GameCenterManagerDelegate* m_delegate = nullptr;
    bool m_cacheLoaded = false;
    std::map<std::string, double> m_earnedAchievementCache;
};
