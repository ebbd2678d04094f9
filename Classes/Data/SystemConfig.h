#pragma once

// The player's sound settings, kept in the user defaults.
class SystemConfig {
public:
    // Writes the volumes and switches to the user defaults (not flushed).
    void store();
    void restore();

    int m_BackgroundMusicID = 0;  // music last started; not kept
    int m_BackgroundMusicVolume = 0;
    int m_GameSoundEffectVolume = 0;
    bool m_BackgroundMusicEnable = true;
    bool m_GameSoundEffectEnable = true;
};
