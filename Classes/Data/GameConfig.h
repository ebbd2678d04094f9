#pragma once

#include "Data/ScriptConfig.h"
#include "Data/SystemConfig.h"

// The game's configuration: the player's sound settings and all script data.
class GameConfig {
public:
    virtual ~GameConfig() {}

    // Stores the sound settings and flushes the user defaults.
    void store();

    SystemConfig m_SystemConfig;
    ScriptConfig m_ScriptConfig;
};
