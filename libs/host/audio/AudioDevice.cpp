#include "host/audio/AudioDevice.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "host/Log.h"

namespace host {
namespace {

std::mutex g_mutex;
bool g_missing = false;
bool g_told = false;
std::function<ALCdevice*()> g_opener;
ALCdevice* g_device = nullptr;
int g_users = 0;

// ALSA's error handler, silent. Its lines name configuration steps that failed, which say
// nothing more than "no device" to a player.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void tellMissingLocked()
{
    if (g_told)
        return;
    g_told = true;
    Log::write(Log::Level::Warning, "Audio: no sound device; the game plays without sound\n");
}

} // namespace

void AudioDevice::quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // OpenAL reads its log level when first used; a level set by the user stays.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // OpenAL loads ALSA by its name when it tries that backend: the same library,
        // loaded here first and kept, carries the silent handler to it.
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&silentAlsaError);
        }
    });
}

ALCdevice* AudioDevice::acquire()
{
    quietLibraries();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_device) {
        ++g_users;
        return g_device;
    }
    if (g_missing)
        return nullptr;
    g_device = g_opener ? g_opener() : alcOpenDevice(nullptr);
    if (!g_device) {
        g_missing = true;
        tellMissingLocked();
        return nullptr;
    }
    g_users = 1;
    return g_device;
}

void AudioDevice::release(ALCdevice* device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!device || device != g_device || g_users <= 0)
        return;
    if (--g_users == 0) {
        alcCloseDevice(g_device);
        g_device = nullptr;
    }
}

bool AudioDevice::missing()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_missing;
}

void AudioDevice::tellMissing()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    tellMissingLocked();
}

void AudioDevice::setOpenerForTest(std::function<ALCdevice*()> opener)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opener = std::move(opener);
    g_missing = false;
    g_told = false;
}

} // namespace host
