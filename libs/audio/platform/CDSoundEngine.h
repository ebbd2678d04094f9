#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CDAudioInterruptProtocol.h"

namespace ccaudio {
namespace platform {

// playSound's answers when no sound was started: muted (nothing to play, the
// engine or the group switched off) and no voice free.
constexpr uint32_t kCDSoundMuted = 0x0FEEDBAB;
constexpr uint32_t kCDSoundNoSource = 0x0FEEDFAC;

class CDSoundSource;
class CDBufferLoadRequest;

// Plays short sounds through OpenAL: a table of buffers named by small sound
// ids, up to 32 voices, and source groups from which voices are taken in
// rotation. Created through create(); voices kept by callers (CDSoundSource)
// refer back to it weakly.
class CDSoundEngine : public CDAudioInterruptProtocol, public std::enable_shared_from_this<CDSoundEngine> {
public:
    static constexpr int kMaxSources = 32;
    static constexpr int kInitialBufferTotal = 64;
    static constexpr int kBufferTotalIncrement = 16;
    // A caller's sound id never makes the table larger than this.
    static constexpr int kMaxBufferTotal = 65536;

    enum BufferState { kBufferEmpty = 0, kBufferLoaded = 1, kBufferFailed = 2 };

    static std::shared_ptr<CDSoundEngine> create();
    ~CDSoundEngine() override;
    CDSoundEngine(const CDSoundEngine&) = delete;
    CDSoundEngine& operator=(const CDSoundEngine&) = delete;

    // Output rate for engines created afterwards.
    static void setMixerSampleRate(float sampleRate);

    // Replaces the groups (stopping every sound): group i gets counts[i] voices,
    // following on from the voices of group i - 1.
    void defineSourceGroups(const std::vector<int>& counts);
    void defineSourceGroups(const int* counts, int total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // True blocks the group (stopping it): it then plays nothing. False releases it.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    // The blocked flag.
    bool sourceGroupEnabled(int sourceGroupId) const;
    int sourceGroupTotal() const;

    void* openALContext() const { return context; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_; }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_ = progress; }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    int bufferTotal() const;

    // Decodes the file (a relative path is looked up below the resource root)
    // into buffer soundId.
    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* soundData, int32_t format, int32_t size, int32_t freq);
    // Loads on a worker thread; progress runs to 1 and kCDN_AsynchLoadComplete
    // is posted (on that thread) when done.
    void loadBuffersAsynchronously(std::vector<CDBufferLoadRequest> loadRequests);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;

    // Answers the OpenAL source playing the sound, or kCDSoundMuted / kCDSoundNoSource.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A voice of the group kept out of the rotation while the answer lives.
    std::shared_ptr<CDSoundSource> soundSourceForSound(int soundId, int sourceGroupId);
    void stopSound(uint32_t sourceId);
    void pauseSound(uint32_t sourceId);
    void resumeSound(uint32_t sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    friend class CDSoundSource;

    struct BufferInfo {
        uint32_t bufferId = 0;
        int bufferState = kBufferEmpty;
        void* bufferData = nullptr;  // always null: OpenAL keeps its own copy
        int32_t format = 0;
        int32_t sizeInBytes = 0;
        int32_t frequencyInHz = 0;
    };
    struct SourceInfo {
        bool usable = false;
        uint32_t sourceId = 0;
        uint32_t attachedBufferId = 0;
    };
    struct SourceGroup {
        int startIndex = 0;
        int currentIndex = 0;
        int totalSources = 0;
        bool enabled = false;  // set: the group is blocked
        bool nonInterruptible = false;
        std::vector<int> sourceStatuses;  // voice index x 2, plus 1 while locked
    };

    CDSoundEngine();
    bool _initOpenAL();
    void _generateBuffers(int startIndex, int endIndex);
    void _generateSources();
    bool _resizeBuffers(int increment);
    bool _setUpSourceGroups(const int* counts, int total);
    void _redefineSourceGroups(const int* counts, int total);
    void _testGetGain();
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    void _lockSource(int sourceIndex, bool lock);
    bool _soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);
    void _soundSourcePreRelease(CDSoundSource* soundSource);
    bool isLoaded(int soundId) const;

    std::vector<BufferInfo> _buffers;
    std::array<SourceInfo, kMaxSources> _sources {};
    std::vector<SourceGroup> _sourceGroups;
    void* context = nullptr;
    void* device = nullptr;
    float _preMuteGain = 1.0f;
    // Serialises buffer loading with the worker thread. Every other use of
    // OpenAL takes it too: a load may grow the table, and OpenAL keeps one
    // error slot per context, which a load checks.
    mutable std::recursive_mutex _mutexBufferLoad;
    bool mute_ = false;
    bool enabled_ = true;
    std::atomic<int> lastErrorCode_ {0};
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_ {0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;
    int bufferTotal_ = 0;

    std::mutex m_loaderMutex;
    std::vector<std::thread> m_loaders;
};

} // namespace platform
} // namespace ccaudio
