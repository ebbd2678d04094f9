#include "host/audio/MusicPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>

#include "host/audio/MusicOutput.h"

namespace host {
namespace {

// Four buffers of 4096 frames keep about a third of a second queued at
// 44.1 kHz, plenty between two frames of the game.
constexpr int kBufferCount = 4;
constexpr int64_t kBufferFrames = 4096;

// Never destroyed, so that a player destroyed late in the program's exit still finds it.
std::vector<MusicPlayer*>& players()
{
    static auto* all = new std::vector<MusicPlayer*>();
    return *all;
}

void setError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

} // namespace

std::unique_ptr<MusicPlayer> MusicPlayer::create(const std::string& path, std::string* error)
{
    std::unique_ptr<MusicPlayer> player(new MusicPlayer());
    if (!player->m_file.open(path)) {
        setError(error, "the file cannot be read as sound");
        return nullptr;
    }
    const AudioStreamDescription& format = player->m_file.format();
    if (format.channelsPerFrame < 1 || format.channelsPerFrame > 2) {
        setError(error, "only mono and stereo sound can be played");
        return nullptr;
    }
    if (!(format.sampleRate >= 1.0 && format.sampleRate <= 1e6)) {
        setError(error, "the sample rate cannot be played");
        return nullptr;
    }
    player->m_channels = static_cast<int>(format.channelsPerFrame);
    player->m_rate = static_cast<int>(format.sampleRate);
    player->m_format = player->m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    player->m_scratch.resize(static_cast<size_t>(kBufferFrames * player->m_channels));

    if (!MusicOutput::acquire()) {
        setError(error, "no audio output");
        return nullptr;
    }
    player->m_acquired = true;
    MusicOutput::Scope scope;
    if (!scope.ok()) {
        setError(error, "no audio output");
        return nullptr;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        setError(error, "no voice for music");
        return nullptr;
    }
    player->m_source = source;
    ALuint buffers[kBufferCount] = {};
    alGenBuffers(kBufferCount, buffers);
    if (alGetError() != AL_NO_ERROR) {
        setError(error, "no buffers for music");
        return nullptr;
    }
    player->m_allBuffers.assign(buffers, buffers + kBufferCount);
    player->m_freeBuffers = player->m_allBuffers;
    // Music is not placed in space: it plays at the listener, undimmed.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_GAIN, player->m_volume);
    alGetError();

    players().push_back(player.get());
    return player;
}

MusicPlayer::~MusicPlayer()
{
    auto& all = players();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (!m_acquired)
        return;
    {
        MusicOutput::Scope scope;
        if (scope.ok()) {
            if (m_source) {
                alSourceStop(m_source);
                alSourcei(m_source, AL_BUFFER, 0);
                alDeleteSources(1, &m_source);
            }
            if (!m_allBuffers.empty())
                alDeleteBuffers(static_cast<ALsizei>(m_allBuffers.size()), m_allBuffers.data());
            alGetError();
        }
    }
    MusicOutput::release();
}

bool MusicPlayer::fillQueue()
{
    bool ok = true;
    while (!m_freeBuffers.empty() && !m_decodeEnded) {
        int64_t frames = m_file.readFrames16(m_scratch.data(), kBufferFrames);
        if (frames <= 0) {
            const bool moreLoops = m_numberOfLoops < 0 || m_loopsDone < m_numberOfLoops;
            // A file that gave nothing from its start would loop forever.
            if (frames == 0 && moreLoops && m_decodeFrame > 0 && m_file.seekFrame(0)) {
                ++m_loopsDone;
                m_decodeFrame = 0;
                continue;
            }
            m_decodeEnded = true;
            break;
        }
        ALuint buffer = m_freeBuffers.back();
        alGetError();
        alBufferData(buffer, m_format, m_scratch.data(), static_cast<ALsizei>(frames * m_channels * 2), m_rate);
        alSourceQueueBuffers(m_source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            ok = false;
            break;
        }
        m_freeBuffers.pop_back();
        m_queue.push_back(Queued {buffer, m_decodeFrame, frames});
        m_decodeFrame += frames;
    }
    return ok;
}

void MusicPlayer::dropQueue()
{
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    for (const Queued& queued : m_queue)
        m_freeBuffers.push_back(queued.buffer);
    m_queue.clear();
    alGetError();
}

int64_t MusicPlayer::currentFrame() const
{
    if (m_queue.empty())
        return m_position;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    alGetError();
    int64_t rest = std::max<ALint>(offset, 0);
    for (const Queued& queued : m_queue) {
        if (rest < queued.frames)
            return queued.startFrame + rest;
        rest -= queued.frames;
    }
    return m_queue.back().startFrame + m_queue.back().frames;
}

bool MusicPlayer::prepareToPlay()
{
    MusicOutput::Scope scope;
    if (!scope.ok())
        return false;
    if (m_queue.empty()) {
        m_decodeEnded = false;
        m_decodeFrame = m_position;
        if (!m_file.seekFrame(m_position))
            return false;
    }
    return fillQueue() && !m_queue.empty();
}

bool MusicPlayer::play()
{
    if (m_state == State::Playing)
        return true;
    MusicOutput::Scope scope;
    if (!scope.ok() || !prepareToPlay())
        return false;
    alGetError();
    alSourcePlay(m_source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_state = State::Playing;
    return true;
}

void MusicPlayer::pause()
{
    if (m_state != State::Playing)
        return;
    MusicOutput::Scope scope;
    if (scope.ok()) {
        alSourcePause(m_source);
        alGetError();
    }
    m_state = State::Paused;
}

void MusicPlayer::stop()
{
    MusicOutput::Scope scope;
    if (scope.ok() && !m_queue.empty()) {
        m_position = currentFrame();
        dropQueue();
    }
    m_decodeEnded = false;
    m_state = State::Stopped;
}

double MusicPlayer::currentTime() const
{
    MusicOutput::Scope scope;
    const int64_t frame = scope.ok() ? currentFrame() : m_position;
    return static_cast<double>(frame) / m_rate;
}

void MusicPlayer::setCurrentTime(double seconds)
{
    MusicOutput::Scope scope;
    if (!scope.ok())
        return;
    int64_t frame = 0;
    if (seconds > 0.0)
        frame = static_cast<int64_t>(std::min(seconds * m_rate, static_cast<double>(m_file.frameCount())));
    const bool wasPlaying = m_state == State::Playing;
    dropQueue();
    m_position = frame;
    m_decodeFrame = frame;
    m_decodeEnded = false;
    if (!m_file.seekFrame(frame))
        m_decodeEnded = true;
    if (m_state != State::Stopped) {
        fillQueue();
        if (wasPlaying)
            alSourcePlay(m_source);
        alGetError();
    }
}

double MusicPlayer::duration() const
{
    return static_cast<double>(m_file.frameCount()) / m_rate;
}

void MusicPlayer::setVolume(float volume)
{
    if (!(volume > 0.0f))
        volume = 0.0f;
    m_volume = std::min(volume, 1.0f);
    MusicOutput::Scope scope;
    if (scope.ok()) {
        alSourcef(m_source, AL_GAIN, m_volume);
        alGetError();
    }
}

void MusicPlayer::setNumberOfLoops(int loops)
{
    m_numberOfLoops = loops;
    // A longer repetition may need the start decoded again.
    m_decodeEnded = false;
}

void MusicPlayer::update()
{
    if (m_state != State::Playing)
        return;
    if (!updateQueue())
        return;
    // Outside the music context: the handler may well play effects.
    FinishHandler handler = m_finishHandler;
    // The handler may destroy this player: nothing touches it afterwards.
    if (handler)
        handler(true);
}

bool MusicPlayer::updateQueue()
{
    MusicOutput::Scope scope;
    if (!scope.ok())
        return false;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !m_queue.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            break;
        const Queued done = m_queue.front();
        m_queue.pop_front();
        m_freeBuffers.push_back(done.buffer);
        m_position = m_queue.empty() ? done.startFrame + done.frames : m_queue.front().startFrame;
    }
    fillQueue();

    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetError();
    if (state == AL_PLAYING)
        return false;
    if (!m_queue.empty()) {
        // Ran dry between two updates: carry on with what was just decoded.
        alSourcePlay(m_source);
        alGetError();
        return false;
    }
    m_state = State::Stopped;
    m_position = 0;
    m_decodeFrame = 0;
    m_loopsDone = 0;
    m_decodeEnded = false;
    m_file.seekFrame(0);
    return true;
}

bool MusicPlayer::anyPlaying()
{
    const auto& alive = players();
    return std::any_of(alive.begin(), alive.end(), [](const MusicPlayer* player) { return player->isPlaying(); });
}

void MusicPlayer::updateAll()
{
    const std::vector<MusicPlayer*> snapshot = players();
    for (MusicPlayer* player : snapshot) {
        const auto& alive = players();
        if (std::find(alive.begin(), alive.end(), player) != alive.end())
            player->update();
    }
}

} // namespace host
