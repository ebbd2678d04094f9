#pragma once

#include <cstdint>
#include <vector>

namespace host {

// The output music plays on: a small mixer of its own on an SDL audio device,
// apart from the sound effects' OpenAL device, so that the effects' listener
// gain (their master volume and mute) leaves music alone, as a separate audio
// player would. Float stereo at the device's rate; each player's decoded
// frames are summed at its volume on SDL's audio thread. Opened by the first
// music player and closed with the last. Main thread only, except the mixing.
class MusicOutput {
public:
    // Mixes music only when render() asks, with no device opened: playback time
    // then moves only by hand (tests). False while a player is alive.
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
    // The output's frames per second while it is open.
    static int sampleRate();
    // Whether the device failed to open; it is not asked for again.
    static bool missing();

    // Tests: the device may be asked for again.
    static void forgetMissingForTest();

    // One player's queue of decoded frames, at the file's own rate, which the
    // mixer consumes at the output's rate (resampled linearly). Made and used on
    // the main thread while the output is acquired; every call takes the mixer's
    // lock briefly, and the mixer neither decodes nor allocates.
    class Voice {
    public:
        Voice(int fileRate, int capacityFrames);
        ~Voice();
        Voice(const Voice&) = delete;
        Voice& operator=(const Voice&) = delete;

        // Frames that push() would take now.
        int64_t space() const;
        // Queues interleaved frames of one (both sides alike) or two channels.
        void push(const int16_t* frames, int64_t count, int channels);
        // Whether more frames will follow the queued ones; a voice whose last
        // frame has been consumed has drained.
        void setEnded(bool ended);
        bool drained() const;
        // Frames consumed since the last clear().
        int64_t consumed() const;
        void setPlaying(bool playing);
        void setVolume(float volume);
        // Drops the queued frames and stops; consumed() starts again from 0.
        void clear();

    private:
        friend class MusicOutput;
        void mixInto(float* out, int frames);

        std::vector<float> m_ring;  // stereo frames
        int64_t m_capacity = 0;
        int64_t m_head = 0;
        int64_t m_count = 0;
        int64_t m_consumed = 0;
        double m_fraction = 0.0;  // between the head frame and the next
        double m_step = 1.0;      // file frames per output frame
        float m_volume = 1.0f;
        bool m_playing = false;
        bool m_ended = false;
    };

private:
    // Sums the playing voices into `frames` stereo frames.
    static void mix(float* out, int frames);
    static void deviceCallback(void* userdata, uint8_t* stream, int bytes);
};

} // namespace host
