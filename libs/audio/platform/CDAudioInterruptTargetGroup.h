#pragma once

#include <memory>
#include <vector>

#include "platform/CDAudioInterruptProtocol.h"

namespace ccaudio {
namespace platform {

// Passes mute and enable switches on to any number of audio objects at once;
// a member added later takes the group's current state at once.
class CDAudioInterruptTargetGroup {
public:
    CDAudioInterruptTargetGroup();

    void addAudioInterruptTarget(std::shared_ptr<CDAudioInterruptProtocol> interruptibleTarget);
    // Removes that very object.
    void removeAudioInterruptTarget(const CDAudioInterruptProtocol* interruptibleTarget);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

private:
    std::vector<std::shared_ptr<CDAudioInterruptProtocol>> children_;
    bool enabled_ = true;
    bool mute_ = false;
};

} // namespace platform
} // namespace ccaudio
