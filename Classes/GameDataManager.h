#pragma once

#include "GameAchievement.h"
#include "GameConfig.h"

class CharacterAttribute;

// The hub through which the game reaches its configuration and the player's state.
class GameDataManager {
public:
    static GameDataManager* sharedManager();
    // Deletes the one manager and everything it owns; the next use makes a fresh one.
    static void purgeSharedManager();

    ~GameDataManager();

    // Told by a unit whenever its derived values change.
    void heroValueDidChange(CharacterAttribute* hero);

    GameConfig* m_GameConfig;
    GameAchievement* m_GameAchievement;

private:
    GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;
};
