/*
 * Loads each requested buffer into the sound engine in order, raising the engine's progress by an
 * equal step after each, then sets it to exactly 1 and posts kCDN_AsynchLoadComplete. With four
 * requests progress goes 0, 0.25, 0.5, 0.75, 1. With none it goes straight from 0 to 1, and the
 * final set also covers float sums that stop just short of 1.
 */
#include "platform/CDAsynchBufferLoader.h"

#include "platform/CDSoundEngine.h"
#include "platform/NotificationCenter.h"

namespace ccaudio {
namespace platform {

CDAsynchBufferLoader::CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests, CDSoundEngine* soundEngine)
    : _loadRequests(std::move(loadRequests))
    , _soundEngine(soundEngine)
{
}

void CDAsynchBufferLoader::main()
{
    _soundEngine->setAsynchLoadProgress(0.0f);
    if (!_loadRequests.empty()) {
        const float step = 1.0f / static_cast<float>(_loadRequests.size());
        for (const CDBufferLoadRequest& request : _loadRequests) {
            _soundEngine->loadBuffer(request.soundId, request.filePath);
            _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
        }
    }
    _soundEngine->setAsynchLoadProgress(1.0f);
    NotificationCenter::defaultCenter().postNotificationName(kCDN_AsynchLoadComplete);
}

} // namespace platform
} // namespace ccaudio
