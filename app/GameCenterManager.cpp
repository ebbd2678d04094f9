/*
 * Wraps host::GameKit calls that answer at once, and defers each answer to the delegate through
 * the main queue, copying the results into the posted call. Achievement submissions consult a
 * cache of earned percentages, loaded from the kit on the first submission. Delegate methods that
 * are not overridden log a placeholder message.
 */
#include "GameCenterManager.h"

#include "MainQueue.h"
#include "Network/LogMask.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

host::GameKit& kit() { return host::GameKit::shared(); }

// The default body of every GameCenterManagerDelegate method below.
void missedMethod() { CCLog("Missed Method"); }

} // namespace

void GameCenterManagerDelegate::processGameCenterAuth(const std::string&) { missedMethod(); }
void GameCenterManagerDelegate::scoreReported(const std::string&) { missedMethod(); }
void GameCenterManagerDelegate::reloadScoresComplete(const std::vector<host::GameKit::Score>&, const std::string&)
{
    missedMethod();
}
void GameCenterManagerDelegate::achievementSubmitted(const std::string*, double, const std::string&) { missedMethod(); }
void GameCenterManagerDelegate::achievementResetResult(const std::string&) { missedMethod(); }
void GameCenterManagerDelegate::mappedPlayerIDToPlayer(const host::GameKit::Player*, const std::string&)
{
    missedMethod();
}
void GameCenterManagerDelegate::loadPlayers(const std::vector<host::GameKit::Player>&, const std::string&)
{
    missedMethod();
}
void GameCenterManagerDelegate::loadPlayerImage(const std::string*, const std::string&) { missedMethod(); }
void GameCenterManagerDelegate::loadPlayersAndScore(const std::vector<host::GameKit::Score>&,
                                                    const std::vector<host::GameKit::Player>&, const std::string&)
{
    missedMethod();
}

bool GameCenterManager::isGameCenterAvailable() { return kit().isAvailable(); }

// Each posted call waits the kit's configured number of frames and captures this, so the manager
// must outlive its pending calls.
template <class Call>
void GameCenterManager::callDelegateOnMainThread(Call call)
{
    // The delegate is read when the answer arrives: one cleared meanwhile hears nothing.
    postOnMainQueue(kit().config().delayFrames, [this, call] {
        if (m_delegate)
            call(m_delegate);
    });
}

void GameCenterManager::authenticateLocalUser()
{
    // The kit fills the error at once; it is copied into the posted call, because the local string
    // dies on return.
    std::string error;
    kit().authenticate(error);
    callDelegateOnMainThread([error](GameCenterManagerDelegate* d) { d->processGameCenterAuth(error); });
}

std::string GameCenterManager::getGameCenterID() const
{
    // Only a non-empty id is logged, and it is masked.
    const std::string id = kit().playerId();
    if (!id.empty())
        CCLog("getGameCenterID id is %s", maskForLog(id).c_str());
    return id;
}

void GameCenterManager::reportScore(int64_t score, const std::string& category)
{
    std::string error;
    kit().reportScore(category, score, error);
    callDelegateOnMainThread([error](GameCenterManagerDelegate* d) { d->scoreReported(error); });
}

void GameCenterManager::reloadHighScoresForCategory(const std::string& category)
{
    std::vector<host::GameKit::Score> best;
    std::string error;
    // The loaded scores and the error are copied into the call, so the delegate can get an empty
    // list together with an error.
    kit().loadScores(category, 1, 1, best, error);
    callDelegateOnMainThread([best, error](GameCenterManagerDelegate* d) { d->reloadScoresComplete(best, error); });
}

void GameCenterManager::submitAchievement(const std::string& identifier, double percentComplete)
{
    // The first submission loads the cache from the kit. On failure the delegate gets a null
    // identifier and zero percent, and the cache stays unloaded, so the next call tries again.
    if (!m_cacheLoaded) {
        std::map<std::string, double> loaded;
        std::string error;
        if (!kit().loadAchievements(loaded, error)) {
            callDelegateOnMainThread(
                [error](GameCenterManagerDelegate* d) { d->achievementSubmitted(nullptr, 0.0, error); });
            return;
        }
        m_earnedAchievementCache = loaded;
        m_cacheLoaded = true;
        // The recursion happens once: the cache is now loaded, so this call takes the branch
        // below.
        submitAchievement(identifier, percentComplete);
        return;
    }
    auto found = m_earnedAchievementCache.find(identifier);
    if (found != m_earnedAchievementCache.end()) {
        // A percentage is reported only when it raises the cached one and the cached one is under
        // 100: cached 40 skips 30 and 40 but reports 60; cached 100 skips everything.
        if (found->second >= 100.0 || found->second >= percentComplete)
            return;
        found->second = percentComplete;
    } else {
        // An unknown identifier is cached and reported at any percentage, even zero.
        m_earnedAchievementCache[identifier] = percentComplete;
    }
    std::string error;
    // The cache is updated before the kit reports, so a failed report still counts as earned here.
    kit().reportAchievement(identifier, percentComplete, error);
    callDelegateOnMainThread([identifier, percentComplete, error](GameCenterManagerDelegate* d) {
        d->achievementSubmitted(&identifier, percentComplete, error);
    });
}

void GameCenterManager::resetAchievements()
{
    // Clearing the cache while it stays marked as loaded means later submissions report afresh
    // without reloading from the kit.
    m_earnedAchievementCache.clear();
    std::string error;
    kit().resetAchievements(error);
    callDelegateOnMainThread([error](GameCenterManagerDelegate* d) { d->achievementResetResult(error); });
}

void GameCenterManager::mapPlayerIDtoPlayer(const std::string& playerId)
{
    std::vector<host::GameKit::Player> players;
    std::string error;
    kit().loadPlayers({playerId}, players, error);
    callDelegateOnMainThread([players, playerId, error](GameCenterManagerDelegate* d) {
        // The last player whose id matches is passed, or null when none does; the pointer is valid
        // only during the delegate call.
        const host::GameKit::Player* match = nullptr;
        for (const host::GameKit::Player& player : players)
            if (player.playerId == playerId)
                match = &player;
        d->mappedPlayerIDToPlayer(match, error);
    });
}

void GameCenterManager::mapPlayerIDsToPlayers(const std::vector<host::GameKit::Score>& scores)
{
    std::vector<std::string> ids;
    for (const host::GameKit::Score& score : scores) {
        CCLog("    playerID            : %s", maskForLog(score.playerId).c_str());
        CCLog("    category            : %s", score.category.c_str());
        CCLog("    formattedValue    : %lld", static_cast<long long>(score.value));
        CCLog("    rank                : %d", score.rank);
        CCLog("**************************************");
        ids.push_back(score.playerId);
    }
    std::vector<host::GameKit::Player> players;
    std::string error;
    kit().loadPlayers(ids, players, error);
    CCLog("player count is %ld", static_cast<long>(players.size()));
    // When no players come back, the delegate is not called, even when there is an error.
    if (players.empty())
        return;
    callDelegateOnMainThread([scores, players, error](GameCenterManagerDelegate* d) {
        d->loadPlayersAndScore(scores, players, error);
    });
}

void GameCenterManager::retrieveFriends()
{
    // An unauthenticated player or a failed friend load ends here, with no delegate call.
    if (!kit().isAuthenticated())
        return;
    std::vector<std::string> friends;
    std::string error;
    if (kit().loadFriends(friends, error))
        loadPlayerData(friends);
}

void GameCenterManager::loadPlayerData(const std::vector<std::string>& playerIds)
{
    std::vector<host::GameKit::Player> players;
    std::string error;
    kit().loadPlayers(playerIds, players, error);
    CCLog("player count is %ld", static_cast<long>(players.size()));
    callDelegateOnMainThread([players, error](GameCenterManagerDelegate* d) { d->loadPlayers(players, error); });
    // One image answer is posted for each player, each with a null alias, after the player list
    // answer is posted.
    for (const host::GameKit::Player& player : players) {
        // Friends' ids are theirs: masked like every other identity.
        CCLog("得到好友的alias成功");
        CCLog("friedns---alias---%s", player.alias.c_str());
        CCLog("friedns---isFriend---%d", player.isFriend ? 1 : 0);
        CCLog("friedns---playerID---%s", maskForLog(player.playerId).c_str());
        CCLog("friedns---playerID---%s", player.displayName.c_str());
        CCLog("%s", "");
        // The desktop has no photos: each load reports an error.
        CCLog("Error loading image");
        callDelegateOnMainThread([](GameCenterManagerDelegate* d) { d->loadPlayerImage(nullptr, "no photo"); });
    }
}
