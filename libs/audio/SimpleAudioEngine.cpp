/*
 * Forwards each call of the game-side audio engine to the platform engine's shared instance,
 * turning resource names into full paths through the file utilities and clamping volumes into 0..1
 * on the way. sharedEngine makes one instance on first use and never frees it, so every caller
 * shares that one object. A null name is looked up as an empty string rather than passed on.
 */
#include "SimpleAudioEngine.h"

#include <string>

#include "platform/CCFileUtils.h"
#include "platform/SimpleAudioEngine.h"

namespace ccaudio {
namespace {

std::string fullPath(const char* name)
{
    return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name ? name : "");
}

// Values of 1 and above and NaN become 1, then negative values 0.
float clampVolume(float volume)
{
    // The comparison is negated so that NaN, which fails every comparison, lands here too: 1.5 and
    // NaN give 1, while -0.2 passes this test and is raised to 0 below.
    if (!(volume < 1.0f))
        volume = 1.0f;
    if (volume < 0.0f)
        volume = 0.0f;
    return volume;
}

} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    static SimpleAudioEngine* engine = new SimpleAudioEngine();
    return engine;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    platform::SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(fullPath(pszFilePath));
}

void SimpleAudioEngine::prepareBackgroundMusicAhead(const char* pszFilePath)
{
    platform::SimpleAudioEngine::sharedEngine()->prepareBackgroundMusicAhead(fullPath(pszFilePath));
}

void SimpleAudioEngine::dropBackgroundMusicAhead()
{
    platform::SimpleAudioEngine::sharedEngine()->dropBackgroundMusicAhead();
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    platform::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(fullPath(pszFilePath), bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData)
{
    (void)bReleaseData;
    platform::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    platform::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(clampVolume(volume));
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    platform::SimpleAudioEngine::sharedEngine()->setEffectsVolume(clampVolume(volume));
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    return platform::SimpleAudioEngine::sharedEngine()->playEffect(fullPath(pszFilePath), bLoop);
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath)
{
    platform::SimpleAudioEngine::sharedEngine()->preloadEffect(fullPath(pszFilePath));
}

uint32_t SimpleAudioEngine::getClassTypeInfo()
{
    // Identifies the class by the hash TypeInfo computes for this type.
    return cc::TypeInfo::hashOfType<SimpleAudioEngine>();
}

} // namespace ccaudio
