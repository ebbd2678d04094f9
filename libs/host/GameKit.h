#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

// The desktop's stand-in for the platform's game service: one local player who signs in
// as the settings say, with achievements and scores kept in memory for the run. Every
// call answers at once; moving answers to a later frame is the caller's business.
// Main thread.
class GameKit {
public:
    enum class SignIn { Unavailable, Accept, Cancel, Fail };

    struct Config {
        SignIn signIn = SignIn::Unavailable;
        std::string playerId = "G:1000000001";
        std::string alias = "Player";
        // Frames before an answer reaches the game (at least 1).
        unsigned int delayFrames = 1;
    };

    struct Player {
        std::string playerId;
        std::string alias;
        std::string displayName;
        bool isFriend = false;
    };

    struct Score {
        std::string playerId;
        std::string category;
        int64_t value = 0;
        int rank = 0;
    };

    static GameKit& shared();

    void configure(const Config& config);
    const Config& config() const { return m_config; }
    // Signed out, nothing reported: a fresh run.
    void reset();

    bool isAvailable() const { return m_config.signIn != SignIn::Unavailable; }
    // Signs the local player in; false with the reason when it does not (cancelled or
    // failed). A player signed in stays so for the run.
    bool authenticate(std::string& error);
    bool isAuthenticated() const { return m_authenticated; }
    // Empty unless signed in.
    std::string playerId() const { return m_authenticated ? m_config.playerId : std::string(); }

    // The local player's reported achievements (identifier to percent complete).
    bool loadAchievements(std::map<std::string, double>& out, std::string& error) const;
    bool reportAchievement(const std::string& identifier, double percent, std::string& error);
    bool resetAchievements(std::string& error);
    bool reportScore(const std::string& category, int64_t value, std::string& error);
    // The best scores of a category, ranks from 1; `first` and `length` select ranks.
    bool loadScores(const std::string& category, int first, int length, std::vector<Score>& out,
                    std::string& error) const;
    // The local player's friends: none on the desktop.
    bool loadFriends(std::vector<std::string>& playerIds, std::string& error) const;
    // The known players among the ids (only the local player is known).
    bool loadPlayers(const std::vector<std::string>& playerIds, std::vector<Player>& out, std::string& error) const;

private:
    bool requireSignedIn(std::string& error) const;

    Config m_config;
    bool m_authenticated = false;
    std::map<std::string, double> m_achievements;
    std::map<std::string, int64_t> m_bestScores;
};

} // namespace host
