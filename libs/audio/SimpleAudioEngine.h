#pragma once

#include <cstdint>

#include "cocoa/TypeInfo.h"

namespace ccaudio {

// The game's way to sound: one background-music channel and any number of
// short effects. Names are resource names, resolved to full paths through the
// file utilities; volumes are clamped to 0..1. Everything else goes to the
// platform audio engine.
class SimpleAudioEngine : public cc::TypeInfo {
public:
    static SimpleAudioEngine* sharedEngine();

    void preloadBackgroundMusic(const char* pszFilePath);
    // Opens the file and decodes its first buffers now, for a play of it in a later
    // frame; until then the music playing goes on. Dropped when another file is prepared.
    void prepareBackgroundMusicAhead(const char* pszFilePath);
    void dropBackgroundMusicAhead();
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    // The file stays loaded whatever the flag says.
    void stopBackgroundMusic(bool bReleaseData);
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // The OpenAL source playing the effect; 0x0FEEDBAB when nothing was started
    // (unloadable file, sound switched off), 0x0FEEDFAC when no voice was free.
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    void preloadEffect(const char* pszFilePath);

    uint32_t getClassTypeInfo() override;

private:
    SimpleAudioEngine() = default;
};

} // namespace ccaudio
