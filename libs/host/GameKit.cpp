/*
 * Answers game-service calls from memory. configure picks how sign-in goes, and authenticate
 * follows that setting. Every query or report fails with an error until the player is signed in.
 * Achievements keep the highest percent reported, capped at 100, and scores keep each category's
 * best value. reset clears both and signs the player out.
 */
#include "host/GameKit.h"

#include <algorithm>

namespace host {

GameKit& GameKit::shared()
{
    // Allocated once and never deleted, so the instance is not destroyed during static destruction
    // at exit.
    static GameKit* s_kit = new GameKit();
    return *s_kit;
}

void GameKit::configure(const Config& config)
{
    m_config = config;
    // A zero delay becomes 1, which keeps delayFrames at least 1.
    if (m_config.delayFrames == 0)
        m_config.delayFrames = 1;
}

void GameKit::reset()
{
    m_authenticated = false;
    m_achievements.clear();
    m_bestScores.clear();
}

bool GameKit::authenticate(std::string& error)
{
    if (m_authenticated)
        return true;
    // Unavailable, and any value outside the enum, reaches the error after the switch.
    switch (m_config.signIn) {
    case SignIn::Accept:
        m_authenticated = true;
        return true;
    case SignIn::Cancel:
        error = "The requested operation has been cancelled.";
        return false;
    case SignIn::Fail:
        error = "The server could not be reached.";
        return false;
    case SignIn::Unavailable:
        break;
    }
    error = "The game service is not available.";
    return false;
}

bool GameKit::requireSignedIn(std::string& error) const
{
    if (m_authenticated)
        return true;
    error = "The local player has not been authenticated.";
    return false;
}

bool GameKit::loadAchievements(std::map<std::string, double>& out, std::string& error) const
{
    if (!requireSignedIn(error))
        return false;
    out = m_achievements;
    return true;
}

bool GameKit::reportAchievement(const std::string& identifier, double percent, std::string& error)
{
    if (!requireSignedIn(error))
        return false;
    if (identifier.empty()) {
        error = "An achievement needs an identifier.";
        return false;
    }
    double& kept = m_achievements[identifier];
    // A lower report is ignored: 50 then 30 keeps 50, and 120 is kept as 100. A new identifier
    // starts at 0, so a negative first report records 0.
    kept = std::max(kept, std::min(percent, 100.0));
    return true;
}

bool GameKit::resetAchievements(std::string& error)
{
    if (!requireSignedIn(error))
        return false;
    m_achievements.clear();
    return true;
}

bool GameKit::reportScore(const std::string& category, int64_t value, std::string& error)
{
    if (!requireSignedIn(error))
        return false;
    auto found = m_bestScores.find(category);
    // Only a strictly higher value replaces the kept one, so an equal report changes nothing.
    if (found == m_bestScores.end() || found->second < value)
        m_bestScores[category] = value;
    return true;
}

bool GameKit::loadScores(const std::string& category, int first, int length, std::vector<Score>& out,
                         std::string& error) const
{
    if (!requireSignedIn(error))
        return false;
    out.clear();
    // Rank 1 is returned when first <= 1 < first + length. With first 1 and length 10 it comes
    // back; with first 2 or length 0 nothing does.
    auto found = m_bestScores.find(category);
    // Only the local player plays here: its best score holds rank 1.
    if (found != m_bestScores.end() && first <= 1 && first + length > 1)
        out.push_back(Score{m_config.playerId, category, found->second, 1});
    return true;
}

bool GameKit::loadFriends(std::vector<std::string>& playerIds, std::string& error) const
{
    if (!requireSignedIn(error))
        return false;
    playerIds.clear();
    return true;
}

bool GameKit::loadPlayers(const std::vector<std::string>& playerIds, std::vector<Player>& out,
                          std::string& error) const
{
    if (!requireSignedIn(error))
        return false;
    out.clear();
    // Each repeat of the local id adds another entry, and unknown ids are skipped.
    for (const std::string& id : playerIds)
        if (id == m_config.playerId)
            out.push_back(Player{id, m_config.alias, m_config.alias, false});
    return true;
}

} // namespace host
