#pragma once

#include <string>

#include "cocoa/CCRefPtr.h"

namespace cc {

class CCTexture2D;
class CCTexturePVR;
class CCWorkSlice;

// Makes the texture of an image file over several calls, for loaders that spread the
// work over frames: a PVR file (plain or in a CCZ container) is read, inflated and
// uploaded in chunks until each call's slice is spent; other images are made by addImage
// in one call. The finished texture sits in the texture cache under the key addImage
// uses and is the texture addImage would make; a texture cached meanwhile is kept.
class CCTextureLoad {
public:
    explicit CCTextureLoad(const std::string& path);
    ~CCTextureLoad();
    CCTextureLoad(const CCTextureLoad&) = delete;
    CCTextureLoad& operator=(const CCTextureLoad&) = delete;

    // Works on the texture until the slice is spent; true once finished.
    bool resume(const CCWorkSlice& slice);
    // The cached texture once finished; null before, or when the file cannot be loaded.
    CCTexture2D* texture() const { return m_texture.get(); }

private:
    // Ends the load with the texture (or without one), dropping the PVR loader.
    bool finish(CCTexture2D* texture);

    std::string m_path;
    std::string m_fullPath;
    CCTexturePVR* m_pvr = nullptr;  // the PVR load in progress, owned
    CCRefPtr<CCTexture2D> m_texture;
    bool m_finished = false;
};

} // namespace cc
