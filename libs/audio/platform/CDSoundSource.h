#pragma once

#include <cstdint>
#include <memory>

#include "platform/CDAudioInterruptProtocol.h"

namespace ccaudio {
namespace platform {

class CDSoundEngine;

// One voice of the sound engine kept by its owner: out of the engine's
// rotation until this object is destroyed.
class CDSoundSource : public CDAudioInterruptProtocol, public CDAudioTransportProtocol {
public:
    CDSoundSource(uint32_t sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine> soundEngine);
    ~CDSoundSource() override;
    CDSoundSource(const CDSoundSource&) = delete;
    CDSoundSource& operator=(const CDSoundSource&) = delete;

    float pitch() const;
    void setPitch(float pitch);
    float pan() const;
    void setPan(float pan);
    float gain() const;
    void setGain(float gain);
    bool looping() const;
    void setLooping(bool looping);
    bool isPlaying() const;

    bool play() override;
    bool stop() override;
    bool pause() override;
    bool rewind() override;

    int soundId() const { return _soundId; }
    void setSoundId(int soundId);
    float durationInSeconds() const;

    int lastError() const { return lastError_; }
    uint32_t sourceId() const { return _sourceId; }
    int sourceIndex() const { return _sourceIndex; }

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    friend class CDSoundEngine;
    // Holds the engine's OpenAL lock (when the engine is alive) for a scope.
    struct EngineLock;

    int lastError_ = 0;
    uint32_t _sourceId;
    int _sourceIndex;
    std::weak_ptr<CDSoundEngine> _engine;
    int _soundId = -1;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

} // namespace platform
} // namespace ccaudio
