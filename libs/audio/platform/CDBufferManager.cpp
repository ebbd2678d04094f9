/*
 * Hands out integer buffer ids for sound-file paths, loading each file through a weakly held sound
 * engine. Released ids are reused before new ones are counted up, and an id whose load fails goes
 * back to the free list, so ids are not lost.
 */
#include "platform/CDBufferManager.h"

#include "platform/CDSoundEngine.h"

namespace ccaudio {
namespace platform {

CDBufferManager::CDBufferManager(std::weak_ptr<CDSoundEngine> theSoundEngine)
    : soundEngine(std::move(theSoundEngine))
{
    loadedBuffers.reserve(64);
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto found = loadedBuffers.find(filePath);
    if (found != loadedBuffers.end())
        return found->second;
    if (!create)
        return kCDNoBuffer;
    int soundId;
    // Freed ids come off the back: release 3 and then 5, and the next new path gets 5.
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    // If the engine is gone, lock gives null, the path is not recorded and the id is freed again.
    auto engine = soundEngine.lock();
    if (engine && engine->loadBuffer(soundId, filePath)) {
        loadedBuffers[filePath] = soundId;
        return soundId;
    }
    freedBuffers.push_back(soundId);
    return kCDNoBuffer;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath)
{
    const int soundId = bufferForFile(filePath, false);
    if (soundId == kCDNoBuffer)
        return;
    if (auto engine = soundEngine.lock())
        engine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}

} // namespace platform
} // namespace ccaudio
