#pragma once

namespace host {

// The OpenAL context that music plays on, on the device the sound effects share
// (AudioDevice), or on a loopback device of its own. It is kept apart from
// the sound effects' context so that the effects' listener gain (their master
// volume and mute) and the effects' context switches leave music alone, as a
// separate audio player would. Opened by the first music player and closed
// with the last. Main thread only.
class MusicOutput {
public:
    // Renders music only when render() asks: playback time then moves only by
    // hand (tests). False while a player is alive or when OpenAL lacks loopback.
    static bool useLoopback(int sampleRate);
    // Back to the default output device; takes effect when no player is alive.
    static void useDefaultDevice();
    // Mixes the next frames of a loopback output as interleaved stereo floats.
    static bool render(float* stereoFrames, int frames);

    // For players: the output is open while acquired.
    static bool acquire();
    static void release();
    // How many times the output has been opened so far.
    static int timesOpened();

    // Makes the music context current for the calling thread for its lifetime
    // (a thread-local context, so the process-wide current context is untouched).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool ok() const { return m_ok; }

    private:
        void* m_previous = nullptr;
        bool m_ok = false;
    };
};

} // namespace host
