/*
 * Keeps one shared audio manager behind a recursive class lock. The manager is created on the
 * first sharedManager call, or by a worker thread that initAsynchronously starts, and end joins
 * that worker before deleting it. The manager turns its mode into a session category and a flag
 * for whether background music may play. It owns the sound engine and two long-audio channels, and
 * is the delegate of channel 0, so that channel's finish reaches the completion listener. Mute and
 * enable go to the engine and to each channel. Resign and become-active notices stop and later
 * resume channels, while interruption handlers detach and restore the OpenAL context.
 */
#include "platform/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <chrono>
#include <mutex>
#include <thread>

#include "host/audio/MusicPlayer.h"
#include "platform/CDSoundEngine.h"
#include "platform/NotificationCenter.h"

namespace ccaudio {
namespace platform {
namespace {

using Category = host::AudioSession::Category;

// Re-entrant, as observers of the initialised notice may ask for the manager.
std::recursive_mutex& classLock()
{
    // A function-local static is built on first use, thread-safely under C++11, so every caller
    // gets a constructed mutex however early it calls.
    static std::recursive_mutex lock;
    return lock;
}

CDAudioManager* s_sharedManager = nullptr;
// Read only when sharedManager creates the manager; a later configure does not change an existing
// manager.
int s_configuredMode = kCDAudioModeMusicUnlessOtherAudio;
bool s_configured = false;
// Moves from Uninitialised to Initialising in initAsynchronously and to Initialised in
// sharedManager.
int s_managerState = kCDManagerUninitialised;

// The worker of initAsynchronously, joined at exit at the latest.
struct InitialiserThread {
    std::thread thread;
    // Destroying a joinable std::thread calls std::terminate, so the static worker is joined when
    // statics are destroyed.
    ~InitialiserThread()
    {
        if (thread.joinable())
            thread.join();
    }
};

InitialiserThread& initialiserThread()
{
    static InitialiserThread worker;
    return worker;
}

const char* const kWillResignActive = "UIApplicationWillResignActiveNotification";
const char* const kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
const char* const kWillTerminate = "UIApplicationWillTerminateNotification";

// With 10 retries 500 ms apart, audioSessionResumed can block its thread for about 5 seconds after
// the first failed activation.
constexpr int kActivationRetries = 10;
constexpr auto kActivationRetryDelay = std::chrono::milliseconds(500);

} // namespace

CDAudioManager* CDAudioManager::sharedManager()
{
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // Creation happens under the lock, so two threads calling at once get the same manager. The
    // initialised notice is posted while the lock is still held, which is why the lock must be
    // recursive.
    if (!s_sharedManager) {
        if (!s_configured)
            s_configuredMode = kCDAudioModeMusicUnlessOtherAudio;
        s_sharedManager = new CDAudioManager(s_configuredMode);
        s_managerState = kCDManagerInitialised;
        NotificationCenter::defaultCenter().postNotificationName(kCDN_AudioManagerInitialised);
    }
    return s_sharedManager;
}

// Takes no lock, and only affects a manager not yet created.
void CDAudioManager::configure(int mode)
{
    s_configuredMode = mode;
    s_configured = true;
}

void CDAudioManager::initAsynchronously(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // A second call while initialising, or after creation, does nothing.
    if (s_managerState != kCDManagerUninitialised)
        return;
    s_managerState = kCDManagerInitialising;
    configure(mode);
    InitialiserThread& worker = initialiserThread();
    // Assigning to a joinable std::thread calls std::terminate, so any earlier worker is joined
    // first.
    if (worker.thread.joinable())
        worker.thread.join();
    // The worker only calls sharedManager, which needs the class lock, so it cannot create the
    // manager until this call returns.
    worker.thread = std::thread([] {
        CDAsynchInitialiser initialiser;
        initialiser.main();
    });
}

int CDAudioManager::sharedManagerState()
{
    return s_managerState;
}

void CDAudioManager::end()
{
    std::thread pending;
    {
        std::lock_guard<std::recursive_mutex> lock(classLock());
        // Moving the thread out leaves the static thread object empty, so a later
        // initAsynchronously finds nothing to join.
        pending = std::move(initialiserThread().thread);
    }
    // The worker needs the class lock to finish.
    if (pending.joinable())
        pending.join();
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // Deleting null does nothing, so end before any manager exists only clears the pointer.
    delete s_sharedManager;
    s_sharedManager = nullptr;
}

void CDAsynchInitialiser::main()
{
    CDAudioManager::sharedManager();
}

CDAudioManager::CDAudioManager(int mode)
{
    _mode = mode;
    // setMode needs neither engine nor channels: it sets the category and the music flag and
    // passes the category to the session.
    setMode(mode);
    _soundEngine = CDSoundEngine::create();
    // Channel 0 is flagged as background music; both channels exist before the delegate and the
    // observer are set.
    for (int channel = 0; channel < 2; ++channel) {
        auto source = std::make_shared<CDLongAudioSource>();
        source->setBackgroundMusic(channel == kCDBackgroundMusicChannel);
        audioSourceChannels.push_back(source);
    }
    _backgroundMusic = audioSourceChannels[kCDBackgroundMusicChannel];
    _backgroundMusic->setDelegate(this);
    // The lambda captures this; the destructor removes the observer before the manager is freed.
    NotificationCenter::defaultCenter().addObserver(this, kCDN_BadAlContext, [this] { badAlContextHandler(); });
}

CDAudioManager::~CDAudioManager()
{
    stopBackgroundMusic();
    _soundEngine.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
    audioSessionSetActive(false);
    // A channel may outlive the manager (kept by a fader): it must not call back here.
    for (auto& channel : audioSourceChannels) {
        if (channel->delegate() == this)
            channel->setDelegate(nullptr);
    }
    audioSourceChannels.clear();
    _backgroundMusic.reset();
}

void CDAudioManager::setMode(int mode)
{
    _mode = mode;
    switch (mode) {
    case kCDAudioModeEffectsOnly:
        _audioSessionCategory = Category::Ambient;
        _willPlayBackgroundMusic = false;
        break;
    case kCDAudioModeEffectsAndMusic:
        _audioSessionCategory = Category::SoloAmbient;
        _willPlayBackgroundMusic = true;
        break;
    case kCDAudioModeMediaPlayback:
        _audioSessionCategory = Category::Playback;
        _willPlayBackgroundMusic = true;
        break;
    case kCDAudioModePlayAndRecord:
        _audioSessionCategory = Category::PlayAndRecord;
        _willPlayBackgroundMusic = true;
        break;
    default:
        // Music-unless-other-audio, and any unknown mode, decides at call time. For example, with
        // another program playing it takes Ambient and turns background music off. The choice is
        // made again on each setMode, including the one after becoming active.
        if (isOtherAudioPlaying()) {
            _audioSessionCategory = Category::Ambient;
            _willPlayBackgroundMusic = false;
        } else {
            _audioSessionCategory = Category::SoloAmbient;
            _willPlayBackgroundMusic = true;
        }
        break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::audioSessionSetActive(bool active)
{
    if (!host::AudioSession::shared().setActive(active))
        return false;
    // The flag changes only when the session accepted the change.
    _audioSessionActive = active;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(host::AudioSession::Category category)
{
    return host::AudioSession::shared().setCategory(category);
}

bool CDAudioManager::isOtherAudioPlaying() const
{
    return host::AudioSession::shared().isOtherAudioPlaying();
}

bool CDAudioManager::isDeviceMuted() const
{
    // An empty current route counts as muted.
    return host::AudioSession::shared().currentRoute().empty();
}

std::shared_ptr<CDLongAudioSource> CDAudioManager::audioSourceForChannel(int channel) const
{
    // Out-of-range channels, such as -1 or 2, give null, and audioSourceLoad then loads nothing.
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels.size()))
        return nullptr;
    return audioSourceChannels[static_cast<size_t>(channel)];
}

std::shared_ptr<CDLongAudioSource> CDAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    auto source = audioSourceForChannel(channel);
    if (source)
        source->load(filePath);
    return source;
}

bool CDAudioManager::isBackgroundMusicPlaying() const
{
    return _backgroundMusic->isPlaying();
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    _backgroundMusic->load(filePath);
}

void CDAudioManager::prepareBackgroundMusicAhead(const std::string& filePath)
{
    _backgroundMusic->prepareAhead(filePath);
}

void CDAudioManager::dropBackgroundMusicAhead()
{
    _backgroundMusic->dropAhead();
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    // Loading the file already loaded pauses and rewinds it, so replaying the current track starts
    // from the top.
    _backgroundMusic->load(filePath);
    // -1 loops endlessly, 0 plays once.
    _backgroundMusic->setNumberOfLoops(loop ? -1 : 0);
    // In an effects-only mode, or while muted, the file is loaded and set up but not started.
    if (_willPlayBackgroundMusic && !_mute)
        _backgroundMusic->play();
}

void CDAudioManager::stopBackgroundMusic()
{
    _backgroundMusic->stop();
}

void CDAudioManager::pauseBackgroundMusic()
{
    _backgroundMusic->pause();
}

void CDAudioManager::resumeBackgroundMusic()
{
    // Only a channel whose paused flag is set is resumed; play, stop, rewind and resume all clear
    // that flag.
    if (!_willPlayBackgroundMusic || _mute || !_backgroundMusic->paused())
        return;
    _backgroundMusic->resume();
}

void CDAudioManager::rewindBackgroundMusic()
{
    _backgroundMusic->rewind();
}

void CDAudioManager::setBackgroundMusicCompletionListener(std::function<void()> listener)
{
    backgroundMusicCompletionListener = std::move(listener);
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource)
{
    (void)audioSource;
    if (backgroundMusicCompletionListener) {
        // A copy: the listener may replace itself.
        std::function<void()> listener = backgroundMusicCompletionListener;
        listener();
    }
}

void CDAudioManager::setMute(bool mute)
{
    // Equal values return early, so the engine and channels are not told twice.
    if (mute == _mute)
        return;
    _mute = mute;
    _soundEngine->setMute(mute);
    for (auto& channel : audioSourceChannels)
        channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    _soundEngine->setEnabled(enabled);
    for (auto& channel : audioSourceChannels)
        channel->setEnabled(enabled);
}

void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle)
{
    // Observers are added once; a later call with autoHandle false still changes the behaviour but
    // keeps the observers.
    if (!_isObservingAppEvents && autoHandle) {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(this, kWillResignActive, [this] { applicationWillResignActive(); });
        center.addObserver(this, kDidBecomeActive, [this] { applicationDidBecomeActive(); });
        center.addObserver(this, kWillTerminate, [this] { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void CDAudioManager::applicationWillResignActive()
{
    // _resigned gates applicationDidBecomeActive, so a become-active without a resign first does
    // not reset the mode.
    _resigned = true;
    // Other programs' audio is not cut off when we come back.
    audioSessionSetCategory(Category::Ambient);
    switch (_resignBehavior) {
    case kCDResignStop:
        for (auto& channel : audioSourceChannels)
            channel->stop();
        break;
    case kCDResignStopAndResume:
        // Records which channels were playing and where. Every channel is then stopped either way,
        // and only the flagged ones are resumed later.
        for (auto& channel : audioSourceChannels) {
            if (channel->isPlaying()) {
                channel->systemPaused_ = true;
                // isPlaying is true only when a player exists, so audioSourcePlayer() is non-null
                // here.
                channel->systemPauseLocation_ = channel->audioSourcePlayer()->currentTime();
            } else {
                channel->systemPaused_ = false;
            }
            channel->stop();
        }
        break;
    default:
        break;
    }
}

void CDAudioManager::applicationDidBecomeActive()
{
    if (!_resigned)
        return;
    _resigned = false;
    // Restores the category that the resign replaced with Ambient, and re-decides the
    // music-unless-other-audio mode from whether other audio plays now.
    setMode(_mode);
    if (_resignBehavior == kCDResignStopAndResume && _willPlayBackgroundMusic) {
        for (auto& channel : audioSourceChannels) {
            if (channel->systemPaused_) {
                channel->resume();
                channel->systemPaused_ = false;
            }
        }
    }
}

void CDAudioManager::applicationWillTerminate()
{
    stopBackgroundMusic();
}

void CDAudioManager::beginInterruption()
{
    audioSessionInterrupted();
}

void CDAudioManager::endInterruption()
{
    audioSessionResumed();
}

void CDAudioManager::audioSessionInterrupted()
{
    // The flag pairs begin with end: repeated begins do nothing until an end, and an end without a
    // begin does nothing.
    if (_interrupted)
        return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        // Detaches the OpenAL context; alGetError reads and so clears any pending AL error.
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed()
{
    if (!_interrupted)
        return;
    _interrupted = false;
    bool active = audioSessionSetActive(true);
    // The loop runs only while activation keeps failing, and sleeps on the calling thread.
    for (int attempt = 0; !active && attempt < kActivationRetries; ++attempt) {
        std::this_thread::sleep_for(kActivationRetryDelay);
        active = audioSessionSetActive(true);
    }
    // The engine's context is made current even if every activation attempt failed.
    if (!alcGetCurrentContext() && _soundEngine) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(_soundEngine->openALContext()));
        alGetError();
    }
}

void CDAudioManager::badAlContextHandler()
{
    // Repairs only when an interruption left no context current; otherwise the notice is ignored.
    if (_interrupted && !alcGetCurrentContext())
        audioSessionResumed();
}

} // namespace platform
} // namespace ccaudio
