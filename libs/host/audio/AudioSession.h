#pragma once

#include <string>

namespace host {

// The process's audio session. A desktop has no session arbitration: the host
// answers as a device where no other program's audio plays, no interruption
// ever happens, and categories and activation always succeed. Tests may
// pretend that other audio is playing.
class AudioSession {
public:
    enum class Category { Ambient, SoloAmbient, Playback, PlayAndRecord };

    static AudioSession& shared();

    bool setCategory(Category category);
    Category category() const { return m_category; }
    bool setActive(bool active);
    bool isActive() const { return m_active; }

    bool isOtherAudioPlaying() const { return m_otherAudioPlaying; }
    void setOtherAudioPlaying(bool playing) { m_otherAudioPlaying = playing; }

    // The output route's name; never empty here (a device with speakers).
    std::string currentRoute() const { return "Speaker"; }

private:
    AudioSession() = default;

    Category m_category = Category::SoloAmbient;
    bool m_active = false;
    bool m_otherAudioPlaying = false;
};

} // namespace host
