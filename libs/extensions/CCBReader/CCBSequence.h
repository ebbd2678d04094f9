#pragma once

#include <string>

#include "CCBReader/CCBSequenceProperty.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
namespace extension {

// One named timeline of a layout: its length, its id, the sequence that follows it
// (-1 for none) and its callback and sound channels (none when the sequence has no
// such keyframes).
class CCBSequence : public CCObject {
public:
    CCBSequence();

    float getDuration() const { return m_fDuration; }
    void setDuration(float fDuration) { m_fDuration = fDuration; }
    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    int getSequenceId() const { return m_nSequenceId; }
    void setSequenceId(int nSequenceId) { m_nSequenceId = nSequenceId; }
    int getChainedSequenceId() const { return m_nChainedSequenceId; }
    void setChainedSequenceId(int nChainedSequenceId) { m_nChainedSequenceId = nChainedSequenceId; }
    CCBSequenceProperty* getCallbackChannel() const { return m_pCallbackChannel.get(); }
    // Retains the new channel, releases the old one.
    void setCallbackChannel(CCBSequenceProperty* channel) { m_pCallbackChannel.reset(channel); }
    CCBSequenceProperty* getSoundChannel() const { return m_pSoundChannel.get(); }
    void setSoundChannel(CCBSequenceProperty* channel) { m_pSoundChannel.reset(channel); }

private:
    float m_fDuration;
    std::string m_strName;
    int m_nSequenceId;
    int m_nChainedSequenceId;
    CCRefPtr<CCBSequenceProperty> m_pCallbackChannel;
    CCRefPtr<CCBSequenceProperty> m_pSoundChannel;
};

} // namespace extension
} // namespace cc
