#pragma once

// Sprite sheets and animation lists in the engine's formats: named frames packed into one
// texture (a PVR in a CCZ container, or a PNG) with its frame list, and named animations
// over frame names.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Image.h"

namespace sampleart {

// A frame of a sheet by name, and how it is drawn; areas hand theirs to the sheet the
// road has loaded by the time their screens are read.
struct Picture {
    std::string frame;
    std::function<Image()> paint;
};

// Where a written sheet put its frames: each frame's top left corner in its texture.
struct SheetLayout {
    int width = 0, height = 0;
    std::map<std::string, std::pair<int, int>> origins;
};

class SpriteSheet {
public:
    void add(const std::string& frameName, Image picture);
    bool empty() const { return m_frames.empty(); }
    const std::vector<std::pair<std::string, Image>>& frames() const { return m_frames; }

    void add(const std::vector<Picture>& pictures);
    // Writes "<stem>.plist" and its texture "<stem>.pvr.ccz" (or "<stem>.png") below the
    // root, in the smallest texture of power-of-two sides that holds the frames; false when
    // a file could not be written or the frames do not fit 2048 x 2048.
    bool write(const std::string& root, const std::string& stem, bool pvr = true, SheetLayout* layout = nullptr) const;

private:
    std::vector<std::pair<std::string, Image>> m_frames;
};

class AnimationList {
public:
    // Frames shown for `delay` seconds each; loops 0 repeats for ever.
    void add(const std::string& name, const std::vector<std::string>& frameNames, float delay, int loops = 1);
    bool write(const std::string& root, const std::string& fileName) const;

private:
    struct Animation {
        std::string name;
        std::vector<std::string> frames;
        float delay;
        int loops;
    };
    std::vector<Animation> m_animations;
};

} // namespace sampleart
