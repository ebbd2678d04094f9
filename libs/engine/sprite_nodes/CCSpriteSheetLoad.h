#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cc {

class CCTextureLoad;
class CCWorkSlice;

// Loads one sprite sheet into the sprite-frame cache over several calls, for loaders
// that spread the work over frames: the property list is read in the first call, its
// texture is made in slices (see CCTextureLoad), then the frames are added. The frames
// and the texture are those addSpriteFramesWithFile gives, and so are the log lines of
// a sheet that cannot be loaded; a sheet loaded already, or meanwhile, adds nothing.
class CCSpriteSheetLoad {
public:
    explicit CCSpriteSheetLoad(const std::string& plist);
    ~CCSpriteSheetLoad();
    CCSpriteSheetLoad(const CCSpriteSheetLoad&) = delete;
    CCSpriteSheetLoad& operator=(const CCSpriteSheetLoad&) = delete;

    // Works on the sheet until the slice is spent; true once finished, loaded or not.
    bool resume(const CCWorkSlice& slice);
    bool isFinished() const { return m_finished; }

private:
    struct Sheet;

    std::string m_plist;
    std::unique_ptr<Sheet> m_sheet;  // read, waiting for its texture
    std::unique_ptr<CCTextureLoad> m_texture;
    bool m_finished = false;
};

} // namespace cc
