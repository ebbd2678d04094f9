/*
 * Saves and loads the two volumes and two sound switches under fixed user-default keys.
 * m_BackgroundMusicID is neither written nor read.
 */
#include "Data/SystemConfig.h"

#include "support/user_default/CCUserDefault.h"

namespace {

// Settings saved earlier are only found again while these key strings stay the same.
const char* const kMusicVolume = "gameconfig_backgroundmusic_volume";
const char* const kEffectVolume = "gameconfig_game_sound_effect_volume";
const char* const kMusicEnable = "gameconfig_backgroundmusic_enable";
const char* const kEffectEnable = "gameconfig_game_sound_effect_enable";

} // namespace

void SystemConfig::store()
{
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    defaults->setIntegerForKey(kMusicVolume, m_BackgroundMusicVolume);
    defaults->setIntegerForKey(kEffectVolume, m_GameSoundEffectVolume);
    defaults->setBoolForKey(kMusicEnable, m_BackgroundMusicEnable);
    defaults->setBoolForKey(kEffectEnable, m_GameSoundEffectEnable);
}

void SystemConfig::restore()
{
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    // With nothing stored, both volumes read 0 and both switches read on, the same as the members'
    // initial values. This means a first run and a restore on empty defaults agree.
    m_BackgroundMusicVolume = defaults->getIntegerForKey(kMusicVolume, 0);
    m_GameSoundEffectVolume = defaults->getIntegerForKey(kEffectVolume, 0);
    m_BackgroundMusicEnable = defaults->getBoolForKey(kMusicEnable, true);
    m_GameSoundEffectEnable = defaults->getBoolForKey(kEffectEnable, true);
}
