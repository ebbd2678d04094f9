#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "cocoa/CCObject.h"
#include "textures/CCTexture2D.h"

namespace cc {

class CCWorkSlice;
class CCZInflater;

// One row of the PVR loader's pixel-format table.
struct ccPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

// One mipmap level inside the loaded file data.
struct ccPVRMipmap {
    unsigned char* address;
    unsigned int len;
};

enum { CC_PVRMIPMAP_MAX = 16 };

// Reads a PVR texture file (format version 2 or 3; plain, or in a CCZ or gzip
// container), finds each mipmap level and uploads them into a new GL texture.
// Every count and length in the header is checked against the bytes present.
// Compressed PVRTC levels are decoded to RGBA8888 in software when the GPU cannot
// take them.
//
// A loader that spreads the work over frames calls beginLoading, then continueLoading
// once a frame: CCZ data is inflated and uncompressed levels are uploaded in bands of
// rows, PVRTC levels decoded in software in bands of block rows, a chunk at a time until
// the slice is spent. The texture is the same as one loaded in one go.
class CCTexturePVR : public CCObject {
public:
    enum LoadStatus { kLoadMore, kLoadDone, kLoadFailed };

    CCTexturePVR();
    virtual ~CCTexturePVR();

    // Loads, parses and uploads. On failure the loader releases itself before
    // returning false: the caller's reference is used up.
    bool initWithContentsOfFile(const char* path);

    // Reads the file (CCZ data is inflated later, plain and gzip data now); false when
    // it cannot be read. Failures are logged as initWithContentsOfFile logs them.
    bool beginLoading(const char* path);
    // Inflates, parses and uploads until the slice is spent, at least one chunk.
    LoadStatus continueLoading(const CCWorkSlice& slice);

    bool unpackPVRv2Data(unsigned char* data, unsigned int len);
    bool unpackPVRv3Data(unsigned char* data, unsigned int len);
    // Uploads the levels found by the unpack functions.
    bool createGLTexture();

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    // The format of the GL texture: RGBA8888 for PVRTC data decoded in software.
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    bool isRetainName() const { return m_bRetainName; }
    // When set, the destructor leaves the GL texture to its adopter.
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

private:
    CCTexturePVR(const CCTexturePVR&) = delete;
    CCTexturePVR& operator=(const CCTexturePVR&) = delete;

    void reset();
    // The loaded file's bytes go; the levels pointed into them.
    void dropFileData();
    // One chunk of the load's current stage.
    LoadStatus loadChunk(const CCWorkSlice& slice);
    bool unpack();
    void beginGLTexture();
    // Uploads the rest of the current level, or a band of at most `maxBytes` of it.
    bool uploadLevelBand(size_t maxBytes);
    // Records the levels from `offset` on, each of at most the bytes left before `end`.
    bool collectLevels(unsigned char* data, unsigned int offset, unsigned int end, unsigned int levelLimit,
                       bool stopAtSmallest);
    // The GPU takes the level whole; decoded in software, it goes in bands of block rows of
    // at most `maxBytes` of RGBA each.
    bool uploadCompressedLevel(unsigned int level, unsigned int width, unsigned int height, size_t maxBytes);

    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    CCTexture2DPixelFormat m_eFormat;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo;

    // A load in progress: the file, its bytes and where the upload is.
    enum Stage { kStageIdle, kStageInflating, kStageUnpacking, kStageUploading };
    Stage m_stage;
    std::string m_fullPath;
    std::unique_ptr<CCZInflater> m_inflater;
    unsigned char* m_data;
    unsigned int m_dataLength;
    void (*m_freeData)(unsigned char*);
    unsigned int m_uploadLevel;
    unsigned int m_uploadRow;

    // Tests read the level records.
    friend class CCTexturePVRTestPeer;
};

} // namespace cc
