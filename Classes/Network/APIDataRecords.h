#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plain value records the game exchanges with its server: request parameters (names
// ending in RP) read by the request builders, and reply records filled by the reply
// dispatcher. Every field starts at its default; copies are deep.

// The player's sound switches as the server keeps them; a request built from the
// record carries only the switches named by mask (bit 0 music, bit 1 sound).
struct SettingsData {
    bool music = true;
    bool sound = true;
    int mask = 0;
};
