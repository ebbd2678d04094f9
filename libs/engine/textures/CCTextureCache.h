#pragma once

#include <functional>
#include <string>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCDictionary;
class CCImage;
class CCTexture2D;

// The process-wide store of textures by file: each image file is loaded once, when
// first asked for, on the main thread; later requests get the same texture. Entries
// are keyed by the file's full path (PVR and ETC entries by the path as passed) and
// leave only when removed or when the cache is purged.
class CCTextureCache : public CCObject {
public:
    CCTextureCache();
    virtual ~CCTextureCache();

    static CCTextureCache* sharedTextureCache();
    // Releases the cache and every texture nothing else retains.
    static void purgeSharedTextureCache();

    // The texture of an image file (PNG, JPEG, TIFF, WebP, PVR), loaded on first use;
    // null when it cannot be loaded. Owned by the cache.
    CCTexture2D* addImage(const char* path);
    CCTexture2D* addPVRImage(const char* path);
    // ETC files are not supported on this platform: always null.
    CCTexture2D* addETCImage(const char* path);
    // A texture from a decoded image, cached under the full path of key. Without a
    // key the texture is not cached and the caller owns its one reference.
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    // The 2 x 2 opaque white texture that sprites without one show, made on first use and
    // filed under "cc_2x2_white_image". Asks the file system nothing: every sprite made
    // before its frame is set comes here.
    CCTexture2D* whiteTexture();

    // The cached texture for the full path of key, or null; never loads.
    CCTexture2D* textureForKey(const char* key);
    // Removes every entry holding the texture.
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* textureKeyName);

    // Told of each texture made from a file in one call (read, decoded and uploaded at
    // once, unlike the sliced loads of CCTextureLoad), with the key it is cached under;
    // for measurements and tests that look for such loads in a frame. Empty: nobody.
    using FileLoadObserver = std::function<void(const std::string& key)>;
    static void setFileLoadObserver(FileLoadObserver observer);

private:
    CCTextureCache(const CCTextureCache&) = delete;
    CCTextureCache& operator=(const CCTextureCache&) = delete;

    // A texture made from a file by `init`, cached under the path exactly as passed.
    CCTexture2D* addFileTexture(const char* path, bool (CCTexture2D::*init)(const char*));

    CCRefPtr<CCDictionary> m_pTextures;
    // The white texture while the dictionary holds it (not retained here).
    CCTexture2D* m_pWhiteTexture = NULL;

    // Tests file one texture under several keys.
    friend class CCTextureCacheTestPeer;
    // Files the textures it makes in slices as addImage files them.
    friend class CCTextureLoad;
};

} // namespace cc
