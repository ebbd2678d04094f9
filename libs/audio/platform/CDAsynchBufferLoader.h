#pragma once

#include <string>
#include <vector>

namespace ccaudio {
namespace platform {

class CDSoundEngine;

// One file to load into one buffer of the sound engine.
class CDBufferLoadRequest {
public:
    CDBufferLoadRequest(int soundId, std::string filePath) : filePath(std::move(filePath)), soundId(soundId) {}

    std::string filePath;
    int soundId;
};

// Loads a list of buffers in order, moving the engine's progress from 0 to 1,
// then posts kCDN_AsynchLoadComplete. Run on a worker thread by the engine,
// which outlives it.
class CDAsynchBufferLoader {
public:
    CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests, CDSoundEngine* soundEngine);
    void main();

private:
    std::vector<CDBufferLoadRequest> _loadRequests;
    CDSoundEngine* _soundEngine;
};

} // namespace platform
} // namespace ccaudio
