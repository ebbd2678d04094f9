#pragma once

#include <AL/alc.h>

#include <functional>

namespace host {

// The default sound device, one for the sound effects and for music alike (each keeps a
// context of its own on it, so their listeners stay apart): opened by its first user and
// closed with its last, since every open device has its own mixer and buffers. The sound
// libraries' own chatter on standard error is kept quiet (a machine without a sound card
// would otherwise get some twenty lines); a missing device is told in one log line for
// the whole process, and once missing it is not asked for again: the game plays silently.
class AudioDevice {
public:
    // The shared device, opened when nobody holds it; null when there is none. Each
    // device acquired is handed back with release().
    static ALCdevice* acquire();
    static void release(ALCdevice* device);
    // Quiets the sound libraries; called before their first use (open() does).
    static void quietLibraries();
    // Whether the device was found missing.
    static bool missing();

    // Tests: how a device is opened (null: the system's default), and a fresh start.
    static void setOpenerForTest(std::function<ALCdevice*()> opener);
};

} // namespace host
