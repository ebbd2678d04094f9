#include "host/audio/MusicPlayer.h"

#include <algorithm>

namespace host {
namespace {

// Decoded in pieces of at most this many frames.
constexpr int64_t kChunkFrames = 4096;
// Three eighths of a second queued (at least a piece), plenty between two frames of the game.
int64_t queueFrames(int rate) { return std::max<int64_t>(kChunkFrames, rate * 3 / 8); }
// A start decodes two pieces (about a fifth of a second at 44.1 kHz) and update() the rest
// of the queue: a tune often starts in the frame that builds a whole screen.
constexpr int64_t kStartFrames = 2 * kChunkFrames;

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
    player->m_scratch.resize(static_cast<size_t>(kChunkFrames * player->m_channels));

    if (!MusicOutput::acquire()) {
        setError(error, "no audio output");
        return nullptr;
    }
    player->m_voice = std::make_unique<MusicOutput::Voice>(player->m_rate, static_cast<int>(queueFrames(player->m_rate)));
    player->m_voice->setVolume(player->m_volume);
    players().push_back(player.get());
    return player;
}

MusicPlayer::~MusicPlayer()
{
    auto& all = players();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A voice exists only on an acquired output; the mixer lets go of it before the
    // output may close.
    if (m_voice) {
        m_voice.reset();
        MusicOutput::release();
    }
}

void MusicPlayer::fillQueue(int64_t most)
{
    for (int64_t decoded = 0; !m_decodeEnded && decoded < most;) {
        const int64_t room = std::min({m_voice->space(), kChunkFrames, most - decoded});
        if (room <= 0)
            break;
        const int64_t frames = m_file.readFrames16(m_scratch.data(), room);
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
        m_voice->push(m_scratch.data(), frames, m_channels);
        m_queue.push_back(Queued {m_decodeFrame, frames});
        m_decodeFrame += frames;
        decoded += frames;
    }
    m_voice->setEnded(m_decodeEnded);
}

void MusicPlayer::dropQueue()
{
    m_voice->clear();
    m_queue.clear();
    m_retired = 0;
}

int64_t MusicPlayer::queuedFrames() const
{
    int64_t frames = 0;
    for (const Queued& queued : m_queue)
        frames += queued.frames;
    return frames - (m_voice->consumed() - m_retired);
}

int64_t MusicPlayer::currentFrame() const
{
    if (m_queue.empty())
        return m_position;
    int64_t rest = m_voice->consumed() - m_retired;
    for (const Queued& queued : m_queue) {
        if (rest < queued.frames)
            return queued.startFrame + rest;
        rest -= queued.frames;
    }
    return m_queue.back().startFrame + m_queue.back().frames;
}

bool MusicPlayer::prepareToPlay()
{
    // What is queued already plays first; update() tops the queue up.
    if (!m_queue.empty())
        return true;
    m_decodeEnded = false;
    m_decodeFrame = m_position;
    if (!m_file.seekFrame(m_position))
        return false;
    fillQueue(kStartFrames);
    return !m_queue.empty();
}

bool MusicPlayer::play()
{
    if (m_state == State::Playing)
        return true;
    if (!prepareToPlay())
        return false;
    m_voice->setPlaying(true);
    m_state = State::Playing;
    return true;
}

void MusicPlayer::pause()
{
    if (m_state != State::Playing)
        return;
    m_voice->setPlaying(false);
    m_state = State::Paused;
}

void MusicPlayer::stop()
{
    if (!m_queue.empty())
        m_position = currentFrame();
    dropQueue();
    m_decodeEnded = false;
    m_state = State::Stopped;
}

double MusicPlayer::currentTime() const
{
    return static_cast<double>(currentFrame()) / m_rate;
}

void MusicPlayer::setCurrentTime(double seconds)
{
    int64_t frame = 0;
    if (seconds > 0.0)
        frame = static_cast<int64_t>(std::min(seconds * m_rate, static_cast<double>(m_file.frameCount())));
    // A queue that goes on from there is kept: a tune loaded, then loaded again to play
    // (rewound to its start), is not decoded twice.
    if (!m_queue.empty() && currentFrame() == frame)
        return;
    dropQueue();
    m_position = frame;
    m_decodeFrame = frame;
    m_decodeEnded = false;
    if (!m_file.seekFrame(frame))
        m_decodeEnded = true;
    if (m_state != State::Stopped) {
        fillQueue();
        m_voice->setPlaying(m_state == State::Playing);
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
    m_voice->setVolume(m_volume);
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
    FinishHandler handler = m_finishHandler;
    // The handler may destroy this player: nothing touches it afterwards.
    if (handler)
        handler(true);
}

bool MusicPlayer::updateQueue()
{
    int64_t rest = m_voice->consumed() - m_retired;
    while (!m_queue.empty() && rest >= m_queue.front().frames) {
        const Queued done = m_queue.front();
        m_queue.pop_front();
        rest -= done.frames;
        m_retired += done.frames;
        m_position = m_queue.empty() ? done.startFrame + done.frames : m_queue.front().startFrame;
    }
    // A queue that ran dry between two updates carries on with what is decoded now.
    fillQueue();
    if (!m_voice->drained())
        return false;
    dropQueue();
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
