/*
 * Mixes decoded music voices into one stereo float stream, sent either to an SDL audio device or,
 * in loopback mode, to a caller of render(). All state sits in one shared Output: acquire() and
 * release() count its users and open or close it, and each Voice registers itself in the shared
 * voice list on construction. A producer push()es 16-bit frames into a voice's ring, and mix()
 * drains every playing voice under the shared lock, resampling at the voice's step.
 */
#include "host/audio/MusicOutput.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "host/audio/AudioDevice.h"

namespace host {
namespace {

constexpr int kDefaultRate = 44100;
// About 23 ms at 44.1 kHz between two calls for frames.
constexpr int kDeviceFrames = 1024;

enum class Open { Closed, Loopback, Device };

// Shared by the game's threads, SDL's callback thread and every Voice.
struct Output {
    std::mutex lock;  // the voices and everything in them
    std::vector<MusicOutput::Voice*> voices;
    SDL_AudioDeviceID device = 0;
    Open open = Open::Closed;
    bool loopback = false;  // the mode asked for; an open output keeps its own
    // Once set, openDevice() never tries again; only forgetMissingForTest() clears it.
    bool missing = false;
    int loopbackRate = kDefaultRate;
    int rate = kDefaultRate;
    int users = 0;
    // Counts only opens from Closed, not each acquire().
    int opened = 0;
};

// Never destroyed: SDL's thread and a player destroyed late in the program's exit may
// still reach it.
Output& output()
{
    static auto* state = new Output();
    return *state;
}

bool openDevice(Output& out, SDL_AudioCallback callback)
{
    if (out.missing)
        return false;
    // SDL tries ALSA, whose chatter the same silent handler keeps quiet.
    AudioDevice::quietLibraries();
    // Each successful init is balanced by a quit, here on failure and in closeDevice().
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted {};
        wanted.freq = kDefaultRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = kDeviceFrames;
        wanted.callback = callback;
        SDL_AudioSpec obtained {};
        // Only the frequency may differ from the request; other differences are converted by SDL,
        // so the callback always receives stereo floats.
        out.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (out.device) {
            out.rate = obtained.freq > 0 ? obtained.freq : kDefaultRate;
            // Devices open paused; unpausing starts the callback pulling frames.
            SDL_PauseAudioDevice(out.device, 0);
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    out.missing = true;
    AudioDevice::tellMissing();
    return false;
}

void closeDevice(Output& out)
{
    // Not under the lock: closing waits for SDL's thread, which may be waiting for it.
    SDL_CloseAudioDevice(out.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    out.device = 0;
}

} // namespace

bool MusicOutput::useLoopback(int sampleRate)
{
    Output& out = output();
    // An open output keeps its mode, so the mode cannot change while anyone holds it.
    if (out.users > 0 || sampleRate <= 0)
        return false;
    out.loopback = true;
    out.loopbackRate = sampleRate;
    return true;
}

void MusicOutput::useDefaultDevice()
{
    // Takes effect at the next open from Closed.
    output().loopback = false;
}

bool MusicOutput::render(float* stereoFrames, int frames)
{
    Output& out = output();
    // Frames are handed out only for a loopback output, or one that will open as loopback; never
    // while SDL's device is pulling them.
    if (!(out.loopback || out.open == Open::Loopback) || out.open == Open::Device || frames < 0)
        return false;
    mix(stereoFrames, frames);
    return true;
}

bool MusicOutput::acquire()
{
    Output& out = output();
    if (out.open == Open::Closed) {
        if (out.loopback) {
            out.rate = out.loopbackRate;
            out.open = Open::Loopback;
        } else if (openDevice(out, &MusicOutput::deviceCallback)) {
            out.open = Open::Device;
        } else {
            return false;
        }
        ++out.opened;
    }
    ++out.users;
    return true;
}

void MusicOutput::release()
{
    Output& out = output();
    // An unmatched release() is ignored; the output closes only with its last user.
    if (out.users <= 0 || --out.users > 0)
        return;
    if (out.open == Open::Device)
        closeDevice(out);
    out.open = Open::Closed;
}

int MusicOutput::timesOpened() { return output().opened; }

// Voices fix their step against this rate when constructed.
int MusicOutput::sampleRate()
{
    const Output& out = output();
    if (out.open != Open::Closed)
        return out.rate;
    return out.loopback ? out.loopbackRate : kDefaultRate;
}

bool MusicOutput::missing() { return output().missing; }

void MusicOutput::forgetMissingForTest() { output().missing = false; }

void MusicOutput::mix(float* out, int frames)
{
    // Voices add into the buffer, so it starts silent; a frame is two samples.
    std::fill_n(out, static_cast<size_t>(frames) * 2, 0.0f);
    Output& state = output();
    {
        std::lock_guard<std::mutex> lock(state.lock);
        for (Voice* voice : state.voices) {
            if (voice->m_playing)
                voice->mixInto(out, frames);
        }
    }
    // Clamping after the sum lets voices overlap without wrapping past full scale.
    for (float* sample = out; sample != out + static_cast<size_t>(frames) * 2; ++sample)
        *sample = std::clamp(*sample, -1.0f, 1.0f);
}

void MusicOutput::deviceCallback(void*, uint8_t* stream, int bytes)
{
    // A frame is two floats, eight bytes: 8192 bytes give 1024 frames.
    mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// At least two frames, so interpolation has a head and a next frame. Step example: a 22050 Hz file
// at 44100 Hz output gives 0.5, each file frame used for two output frames.
MusicOutput::Voice::Voice(int fileRate, int capacityFrames)
    : m_ring(static_cast<size_t>(std::max(capacityFrames, 2)) * 2, 0.0f),
      m_capacity(std::max(capacityFrames, 2)),
      m_step(static_cast<double>(fileRate) / MusicOutput::sampleRate())
{
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.lock);
    out.voices.push_back(this);
}

MusicOutput::Voice::~Voice()
{
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.lock);
    out.voices.erase(std::remove(out.voices.begin(), out.voices.end(), this), out.voices.end());
}

int64_t MusicOutput::Voice::space() const
{
    std::lock_guard<std::mutex> lock(output().lock);
    return m_capacity - m_count;
}

void MusicOutput::Voice::push(const int16_t* frames, int64_t count, int channels)
{
    constexpr float kScale = 1.0f / 32768.0f;
    std::lock_guard<std::mutex> lock(output().lock);
    // Frames beyond the free space are dropped; callers size pushes with space().
    count = std::min(count, m_capacity - m_count);
    for (int64_t i = 0; i < count; ++i) {
        // Writes land after the frames already queued, wrapping around the ring.
        float* slot = &m_ring[static_cast<size_t>((m_head + m_count + i) % m_capacity) * 2];
        const int16_t* frame = frames + i * channels;
        slot[0] = frame[0] * kScale;
        // A mono source is copied to both channels.
        slot[1] = frame[channels > 1 ? 1 : 0] * kScale;
    }
    m_count += count;
}

void MusicOutput::Voice::setEnded(bool ended)
{
    std::lock_guard<std::mutex> lock(output().lock);
    m_ended = ended;
}

bool MusicOutput::Voice::drained() const
{
    std::lock_guard<std::mutex> lock(output().lock);
    // Drained only once the end is marked and every queued frame is consumed.
    return m_ended && m_count == 0;
}

int64_t MusicOutput::Voice::consumed() const
{
    std::lock_guard<std::mutex> lock(output().lock);
    return m_consumed;
}

void MusicOutput::Voice::setPlaying(bool playing)
{
    std::lock_guard<std::mutex> lock(output().lock);
    m_playing = playing;
}

void MusicOutput::Voice::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(output().lock);
    m_volume = volume;
}

void MusicOutput::Voice::clear()
{
    std::lock_guard<std::mutex> lock(output().lock);
    // Empties the ring and stops the voice, with no end marked.
    m_head = 0;
    m_count = 0;
    m_consumed = 0;
    m_fraction = 0.0;
    m_playing = false;
    m_ended = false;
}

// Under the lock. Each output frame lies `m_fraction` of the way from the head frame to
// the next; when the next has not been decoded yet the voice waits (an underrun), and
// after the last frame of all it holds that frame until the step passes it.
void MusicOutput::Voice::mixInto(float* out, int frames)
{
    for (int i = 0; i < frames && m_count > 0; ++i) {
        const float* a = &m_ring[static_cast<size_t>(m_head) * 2];
        float left = a[0];
        float right = a[1];
        // At fraction 0 the head frame is used as it is, so a single frame needs no neighbour.
        if (m_fraction > 0.0) {
            if (m_count >= 2) {
                const float* b = &m_ring[static_cast<size_t>((m_head + 1) % m_capacity) * 2];
                const float f = static_cast<float>(m_fraction);
                left += (b[0] - a[0]) * f;
                right += (b[1] - a[1]) * f;
            } else if (!m_ended) {
                // Stops this voice's output for the rest of the call; the frames left are silent
                // for it, and the fraction is kept.
                break;
            }
        }
        out[i * 2] += left * m_volume;
        out[i * 2 + 1] += right * m_volume;
        m_fraction += m_step;
        // With step 0.5 the head advances every second frame; with step 2 it advances two frames
        // each output frame.
        for (; m_fraction >= 1.0 && m_count > 0; m_fraction -= 1.0) {
            m_head = (m_head + 1) % m_capacity;
            --m_count;
            ++m_consumed;
        }
    }
}

} // namespace host
