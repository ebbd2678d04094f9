#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/MusicOutput.h"
#include "host/audio/SoundFile.h"

namespace host {

// Plays one long sound file (music), decoded a little at a time into a voice of
// the music output, whose mixer consumes it on its own thread. Decoding and the
// report of the end happen in update(), which must be called regularly
// (updateAll() once a frame) on the main thread.
class MusicPlayer {
public:
    // Called from update() when playback reached the end of its last loop.
    using FinishHandler = std::function<void(bool successfully)>;

    // Null, with a reason in `error`, when the file cannot be played.
    static std::unique_ptr<MusicPlayer> create(const std::string& path, std::string* error = nullptr);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Decodes the first buffers, unless some are queued, so that play() starts at once;
    // update() decodes the rest of the queue.
    bool prepareToPlay();
    // Starts or continues playback from the current time.
    bool play();
    // Stops playback and keeps the current time.
    void pause();
    // Stops playback, keeps the current time and drops the decoded buffers.
    void stop();
    bool isPlaying() const { return m_state == State::Playing; }

    double currentTime() const;
    // Decoded frames not yet played.
    int64_t queuedFrames() const;
    void setCurrentTime(double seconds);
    double duration() const;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    // Extra repetitions after the first play; negative repeats endlessly.
    int numberOfLoops() const { return m_numberOfLoops; }
    void setNumberOfLoops(int loops);

    void setFinishHandler(FinishHandler handler) { m_finishHandler = std::move(handler); }

    void update();
    // update() of every player alive.
    static void updateAll();
    // True while some player is playing.
    static bool anyPlaying();

private:
    enum class State { Stopped, Playing, Paused };
    // A run of the file's frames queued on the voice, in the order they play.
    struct Queued {
        int64_t startFrame;
        int64_t frames;
    };

    MusicPlayer() = default;
    // Moves decoded audio to the voice; true when playback has just ended.
    bool updateQueue();
    // Decodes at most `most` frames more into the queue, as many as it has room for.
    void fillQueue(int64_t most = INT64_MAX);
    void dropQueue();
    int64_t currentFrame() const;

    SoundFile m_file;
    int m_rate = 0;
    int m_channels = 0;
    std::unique_ptr<MusicOutput::Voice> m_voice;
    std::deque<Queued> m_queue;
    int64_t m_retired = 0;  // frames of the runs taken off m_queue since the voice's clear()
    std::vector<int16_t> m_scratch;

    State m_state = State::Stopped;
    int64_t m_position = 0;     // frame playback continues from when nothing is queued
    int64_t m_decodeFrame = 0;  // next frame to decode
    bool m_decodeEnded = false; // the last loop is fully queued
    int m_loopsDone = 0;
    int m_numberOfLoops = 0;
    float m_volume = 1.0f;
    FinishHandler m_finishHandler;
};

} // namespace host
