#pragma once

namespace ccaudio {
namespace platform {

// Something whose sound can be muted and switched off as a whole.
class CDAudioInterruptProtocol {
public:
    virtual ~CDAudioInterruptProtocol() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// Something that plays, stops, pauses and rewinds like a tape deck. Each
// answers whether it was carried out.
class CDAudioTransportProtocol {
public:
    virtual ~CDAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool rewind() = 0;
};

} // namespace platform
} // namespace ccaudio
