/*
 * Keeps a list of interrupt targets that follow the group's mute and enabled state. A target takes
 * the group's current state as it is added, and each later change is passed on to every member.
 * Setting a state the group already has returns early, so members are not told twice. Removal
 * compares raw pointers and erases only the first match.
 */
#include "platform/CDAudioInterruptTargetGroup.h"

#include <algorithm>

namespace ccaudio {
namespace platform {

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup()
{
    children_.reserve(32);
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(std::shared_ptr<CDAudioInterruptProtocol> interruptibleTarget)
{
    // A null target is ignored rather than stored, so later broadcasts never call through an empty
    // pointer.
    if (!interruptibleTarget)
        return;
    interruptibleTarget->setMute(mute_);
    interruptibleTarget->setEnabled(enabled_);
    children_.push_back(std::move(interruptibleTarget));
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(const CDAudioInterruptProtocol* interruptibleTarget)
{
    auto found = std::find_if(children_.begin(), children_.end(),
                              [interruptibleTarget](const auto& child) { return child.get() == interruptibleTarget; });
    if (found != children_.end())
        children_.erase(found);
}

void CDAudioInterruptTargetGroup::setMute(bool mute)
{
    if (mute == mute_)
        return;
    mute_ = mute;
    // A copy: a member may change the group while it is told.
    const auto members = children_;
    for (const auto& child : members)
        child->setMute(mute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Copied for the same reason as in setMute.
    const auto members = children_;
    for (const auto& child : members)
        child->setEnabled(enabled);
}

} // namespace platform
} // namespace ccaudio
