#pragma once

#include <AL/alc.h>

#include <functional>

namespace host {

// The default OpenAL sound device of the sound effects: opened by its first user and
// closed with its last, since every open device has its own mixer and buffers. The sound
// libraries' own chatter on standard error is kept quiet (a machine without a sound card
// would otherwise get some twenty lines); a missing device is told in one log line for
// the whole process, shared with the music's output (MusicOutput), and once missing it
// is not asked for again: the game plays silently.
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
    // Writes the one line about a missing sound device, unless it was written already.
    static void tellMissing();

    // Tests: how a device is opened (null: the system's default), and a fresh start
    // (the missing line may be told again).
    static void setOpenerForTest(std::function<ALCdevice*()> opener);
};

} // namespace host
