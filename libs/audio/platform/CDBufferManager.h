#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ccaudio {
namespace platform {

class CDSoundEngine;

// Maps sound-file paths to buffer ids of a sound engine, reusing freed ids
// last-released-first.
class CDBufferManager {
public:
    static constexpr int kCDNoBuffer = -1;

    explicit CDBufferManager(std::weak_ptr<CDSoundEngine> soundEngine);

    // The path's buffer id; with create, a path not yet known gets an id and is
    // loaded now. kCDNoBuffer when unknown (create false) or unloadable.
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    std::weak_ptr<CDSoundEngine> soundEngine;
    int nextBufferId = 0;
};

} // namespace platform
} // namespace ccaudio
