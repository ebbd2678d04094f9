/*
 * Reads PVR texture files with version 2 or version 3 headers, stored plain, gzip-compressed or in
 * a CCZ container, and uploads their mip levels to a GL texture, either at once or in slices
 * spread over frames. beginLoading resolves the path and either reads the file whole or starts a
 * CCZ inflater. continueLoading then runs loadChunk, a stage machine of inflating, unpacking and
 * uploading, until the slice is spent or the load ends. Unpacking points m_asMipmaps into the file
 * bytes, so those bytes must live until the upload ends; dropFileData frees them and clears those
 * pointers together.
 */
#include "textures/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "CCConfiguration.h"
#include "host/Memory.h"
#include "host/image/PvrtcDecoder.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCWorkSlice.h"
#include "support/ccLog.h"
#include "support/zip_support/ZipUtils.h"

namespace cc {

namespace {

// Format enums defined here rather than taken from gl2.h.
const GLenum kGL_BGRA = 0x80E1;
const GLenum kGL_COMPRESSED_RGB_PVRTC_4BPPV1 = 0x8C00;
const GLenum kGL_COMPRESSED_RGB_PVRTC_2BPPV1 = 0x8C01;
const GLenum kGL_COMPRESSED_RGBA_PVRTC_4BPPV1 = 0x8C02;
const GLenum kGL_COMPRESSED_RGBA_PVRTC_2BPPV1 = 0x8C03;

// Row indices into kPixelFormats: each entry must stay at the position of its row, since both
// format tables and the BGRA checks index kPixelFormats by them.
enum {
    kRowBGRA8888,
    kRowRGBA8888,
    kRowRGBA4444,
    kRowRGBA5551,
    kRowRGB565,
    kRowRGB888,
    kRowA8,
    kRowL8,
    kRowLA88,
    kRowPVRTC2RGB,
    kRowPVRTC2RGBA,
    kRowPVRTC4RGB,
    kRowPVRTC4RGBA,
};

// Per row: GL internal format, upload format and type, bits per pixel, whether compressed, whether
// it has alpha, and the engine pixel format. Compressed rows leave format and type zero; neither
// the compressed upload nor the software decode reads them.
const ccPVRTexturePixelFormatInfo kPixelFormats[] = {
    {GL_RGBA, kGL_BGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCTexture2DPixelFormat_AI88},
    {kGL_COMPRESSED_RGB_PVRTC_2BPPV1, 0, 0, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {kGL_COMPRESSED_RGBA_PVRTC_2BPPV1, 0, 0, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {kGL_COMPRESSED_RGB_PVRTC_4BPPV1, 0, 0, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {kGL_COMPRESSED_RGBA_PVRTC_4BPPV1, 0, 0, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

// Version 2 format codes (low byte of the flags). The PVRTC rows are always searched:
// without GPU support their levels are decoded in software.
struct V2Format {
    unsigned int code;
    int row;
};
// Searched in order by unpackPVRv2Data; a code not listed refuses the file. Version 2 has no
// RGB-only PVRTC entries: both of its PVRTC codes map to the alpha rows.
const V2Format v2_pixel_formathash[] = {
    {0x1A, kRowBGRA8888}, {0x12, kRowRGBA8888}, {0x10, kRowRGBA4444}, {0x11, kRowRGBA5551},
    {0x13, kRowRGB565},   {0x15, kRowRGB888},   {0x1B, kRowA8},       {0x16, kRowL8},
    {0x17, kRowLA88},     {0x18, kRowPVRTC2RGBA}, {0x19, kRowPVRTC4RGBA},
};

// Version 3 pixel formats: channel names in the low 32 bits, channel bit counts in the
// high 32 bits, or a predefined compressed format number.
struct V3Format {
    uint64_t code;
    int row;
};
// Matched against the whole 64-bit field read from header bytes 8 to 15; the compressed entries
// have a zero high half.
const V3Format v3_pixel_formathash[] = {
    {0x0808080861726762ULL, kRowBGRA8888}, {0x0808080861626772ULL, kRowRGBA8888},
    {0x0404040461626772ULL, kRowRGBA4444}, {0x0105050561626772ULL, kRowRGBA5551},
    {0x0005060500626772ULL, kRowRGB565},   {0x0008080800626772ULL, kRowRGB888},
    {0x0000000800000061ULL, kRowA8},       {0x000000080000006CULL, kRowL8},
    {0x000008080000616CULL, kRowLA88},     {0, kRowPVRTC2RGB},
    {1, kRowPVRTC2RGBA},                   {2, kRowPVRTC4RGB},
    {3, kRowPVRTC4RGBA},
};

// Both header layouts keep their fields within the first 52 bytes; shorter files are refused
// before any field is read.
const unsigned int kHeaderLength = 52;
// One chunk of a load spread over frames: about a millisecond of inflating or uploading.
const size_t kInflateChunkBytes = 64 * 1024;
const size_t kUploadChunkBytes = 256 * 1024;
const uint32_t kV3Version = 0x03525650;  // "PVR" and 3

// Header fields are little-endian; building the value from single bytes makes it independent of
// host byte order and alignment. Example: bytes 01 00 00 00 give 1.
uint32_t readLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Zero is not a power of two. Example: 64 & 63 is 0, so true; 96 & 95 is 64, so false.
bool isPowerOfTwo(unsigned int v) { return v && !(v & (v - 1)); }

bool isPVRTC(const ccPVRTexturePixelFormatInfo* info) { return info->compressed; }
bool isTwoBpp(const ccPVRTexturePixelFormatInfo* info) { return info->compressed && info->bpp == 2; }

// Bytes of one level as stored: PVRTC levels take 2 x 2 blocks at least; other formats
// are w x h pixels (a 1-pixel-wide level takes one column, not two).
uint64_t levelSize(const ccPVRTexturePixelFormatInfo* info, unsigned int w, unsigned int h)
{
    if (isPVRTC(info))
        return host::PvrtcDecoder::levelSize(w, h, isTwoBpp(info));
    // Widened to 64 bits before multiplying, so large sides cannot overflow: 16384 x 16384 at 32
    // bpp gives 1073741824 bytes.
    return uint64_t(w) * h * info->bpp / 8;
}

// Both sides must lie between 1 and CCImage::maxImageSide(); a zero side would give levels of zero
// bytes.
bool dimensionsAcceptable(unsigned int width, unsigned int height)
{
    const unsigned int maxSide = CCImage::maxImageSide();
    return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide;
}

} // namespace

// reset() sets every remaining field; the loader starts idle and holds no file bytes.
CCTexturePVR::CCTexturePVR()
    : m_stage(kStageIdle), m_data(NULL), m_dataLength(0), m_freeData(NULL), m_uploadLevel(0), m_uploadRow(0)
{
    reset();
}

// Frees any file bytes still held; a texture name still held is deleted unless m_bRetainName is
// set.
CCTexturePVR::~CCTexturePVR()
{
    dropFileData();
    if (m_uName && !m_bRetainName)
        ccGLDeleteTexture(m_uName);
}

// Clears everything a header describes, including the texture name, which is forgotten here
// without being deleted.
void CCTexturePVR::reset()
{
    std::memset(m_asMipmaps, 0, sizeof m_asMipmaps);
    m_uNumberOfMipmaps = 0;
    m_uWidth = m_uHeight = 0;
    m_uName = 0;
    m_bHasAlpha = m_bHasPremultipliedAlpha = m_bForcePremultipliedAlpha = m_bRetainName = false;
    m_eFormat = kCCTexture2DPixelFormat_Default;
    m_pPixelFormatInfo = NULL;
}

// Walks the level chain from full size down, halving each side to no less than 1, recording each
// level's address and length within [offset, end). A level running past end is recorded cut short,
// and uploadLevelBand later refuses it. Example: a 256 x 128 RGBA8888 level is 131072 bytes, the
// next 32768, and so on through 2 x 1 to 1 x 1, nine levels if the data lasts. The count never
// exceeds levelLimit, which must not exceed the size of m_asMipmaps.
bool CCTexturePVR::collectLevels(unsigned char* data, unsigned int offset, unsigned int end, unsigned int levelLimit,
                                 bool stopAtSmallest)
{
    unsigned int w = m_uWidth, h = m_uHeight;
    m_uNumberOfMipmaps = 0;
    while (offset < end && m_uNumberOfMipmaps < levelLimit) {
        const uint64_t size = levelSize(m_pPixelFormatInfo, w, h);
        const uint64_t left = end - offset;
        // Whichever operand is chosen is at most end - offset, so the cast to unsigned int loses
        // nothing.
        const unsigned int length = static_cast<unsigned int>(size < left ? size : left);
        m_asMipmaps[m_uNumberOfMipmaps].address = data + offset;
        m_asMipmaps[m_uNumberOfMipmaps].len = length;
        ++m_uNumberOfMipmaps;
        offset += length;
        if (stopAtSmallest && w == 1 && h == 1)
            break;  // a mip chain ends at 1 x 1; bytes after it are not levels
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(unsigned char* data, unsigned int len)
{
    // len is checked before the magic at bytes 44 to 47 is compared, so a short buffer is never
    // read past its end.
    if (!data || len < kHeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    const unsigned int height = readLE32(data + 4);
    const unsigned int width = readLE32(data + 8);
    const unsigned int flags = readLE32(data + 16);
    const unsigned int dataLength = readLE32(data + 20);
    const unsigned int alphaMask = readLE32(data + 40);
    const unsigned int formatCode = flags & 0xFF;

    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    // Only version 2 applies the power-of-two rule, and only when the configuration lacks NPOT
    // support; both sides must pass, so 256 x 100 is refused.
    if (!configuration->supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        return false;
    const ccPVRTexturePixelFormatInfo* info = NULL;
    for (const V2Format& entry : v2_pixel_formathash) {
        if (entry.code == formatCode) {
            info = &kPixelFormats[entry.row];
            break;
        }
    }
    if (!info)
        return false;
    // BGRA8888 needs GPU support, since that row's upload format is passed to GL unchanged.
    if (info == &kPixelFormats[kRowBGRA8888] && !configuration->supportsBGRA8888())
        return false;
    // The header's sizes must fit the bytes present.
    if (!dimensionsAcceptable(width, height) || dataLength > len - kHeaderLength)
        return false;

    // State is stored only after every check passes. The earlier subtraction cannot wrap, as len
    // >= 52 was checked first; example: len 100 allows at most 48 data bytes, so a header claiming
    // 60 is refused.
    m_pPixelFormatInfo = info;
    m_uWidth = width;
    m_uHeight = height;
    // Version 2 takes alpha from the header's alpha mask rather than from the format row.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = info->ccPixelFormat;
    // Levels end at the header's data length, not at the end of the file, and the chain stops
    // after 1 x 1.
    return collectLevels(data, kHeaderLength, kHeaderLength + dataLength, CC_PVRMIPMAP_MAX, true);
}

bool CCTexturePVR::unpackPVRv3Data(unsigned char* data, unsigned int len)
{
    if (!data || len < kHeaderLength || readLE32(data) != kV3Version)
        return false;
    const unsigned int flags = readLE32(data + 4);
    const uint64_t pixelFormat = uint64_t(readLE32(data + 8)) | uint64_t(readLE32(data + 12)) << 32;
    const unsigned int height = readLE32(data + 24);
    const unsigned int width = readLE32(data + 28);
    const unsigned int mipmaps = readLE32(data + 44);
    const unsigned int metadataLength = readLE32(data + 48);

    const ccPVRTexturePixelFormatInfo* info = NULL;
    for (const V3Format& entry : v3_pixel_formathash) {
        if (entry.code == pixelFormat) {
            info = &kPixelFormats[entry.row];
            break;
        }
    }
    if (!info)
        return false;
    if (info == &kPixelFormats[kRowBGRA8888] && !CCConfiguration::sharedConfiguration()->supportsBGRA8888())
        return false;
    // Counts and lengths from the header are checked against the file before use.
    if (!dimensionsAcceptable(width, height) || mipmaps < 1 || mipmaps > CC_PVRMIPMAP_MAX ||
        metadataLength > len - kHeaderLength)
        return false;

    // The metadata test above cannot wrap, since len >= 52; level data starts right after the
    // metadata.
    m_pPixelFormatInfo = info;
    m_bHasAlpha = info->alpha;
    // Version 3 textures are always marked for forced premultiplication, and bit 1 of the flags
    // says whether the file is already premultiplied.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & 0x02) != 0;
    m_uWidth = width;
    m_uHeight = height;
    m_eFormat = info->ccPixelFormat;
    // The return value is not needed, since collectLevels always returns true. Levels run to the
    // end of the file without stopping at 1 x 1; the header's count bounds them, and the test
    // below refuses a file with too few.
    collectLevels(data, kHeaderLength + metadataLength, len, mipmaps, false);
    // Every counted level must be there.
    return m_uNumberOfMipmaps == mipmaps;
}

// Uploads one PVRTC level, or one band of it when decoding in software, and advances m_uploadRow;
// uploadLevelBand moves on once the row count reaches h. With GPU PVRTC support the level goes up
// whole in one call, whatever maxBytes allows.
bool CCTexturePVR::uploadCompressedLevel(unsigned int level, unsigned int w, unsigned int h, size_t maxBytes)
{
    const ccPVRTexturePixelFormatInfo* info = m_pPixelFormatInfo;
    const ccPVRMipmap& mipmap = m_asMipmaps[level];
    if (CCConfiguration::sharedConfiguration()->supportsPVRTC()) {
        glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), info->internalFormat,
                               static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0,
                               static_cast<GLsizei>(mipmap.len), mipmap.address);
        m_uploadRow = h;
        return true;
    }
    // No PVRTC in this GPU: decode to RGBA8888 so the texture still shows. What the
    // decoder makes counts against the same budget as inflated data: a small file of a
    // huge PVRTC level is refused, never decoded into gigabytes.
    const uint64_t decodedBytes = uint64_t(w) * h * 4;
    // Tested only on the first band, as later bands belong to a level that already passed.
    // Example: a 16384 x 16384 level decodes to 1073741824 bytes and is refused whenever the
    // inflate limit is lower.
    if (m_uploadRow == 0 && decodedBytes > ZipUtils::getMaxInflatedLength()) {
        CCLogRefusal(m_fullPath.empty() ? std::string("PVR texture") : m_fullPath,
                     "a PVRTC level of %u x %u would decode to more than %u bytes", w, h,
                     ZipUtils::getMaxInflatedLength());
        return false;
    }
    // From here on the texture reports the decoded format rather than PVRTC.
    m_eFormat = kCCTexture2DPixelFormat_RGBA8888;
    // createGLTexture passes the largest size_t as maxBytes, so a one-shot load always decodes the
    // level whole.
    const bool whole = m_uploadRow == 0 && decodedBytes <= maxBytes;
    // Larger than one chunk: the storage first, then a band of block rows a chunk.
    const unsigned int rows = whole ? h : std::min(host::PvrtcDecoder::bandRows(w, maxBytes), h - m_uploadRow);
    // The nothrow allocation lets a failed allocation fail this upload instead of throwing.
    std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[size_t(w) * rows * 4]);
    host::Memory::prepareForWriting(rgba.get(), size_t(w) * rows * 4);
    if (!rgba || !host::PvrtcDecoder::decodeRows(mipmap.address, mipmap.len, w, h, isTwoBpp(info), info->alpha,
                                                 m_uploadRow, rows, rgba.get()))
        return false;
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
    } else {
        // The first band allocates the level's storage with no data; every band then fills its
        // rows starting at m_uploadRow.
        if (m_uploadRow == 0)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, static_cast<GLsizei>(w),
                         static_cast<GLsizei>(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, static_cast<GLint>(m_uploadRow),
                        static_cast<GLsizei>(w), static_cast<GLsizei>(rows), GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
    }
    m_uploadRow += rows;
    return true;
}

// Starts a fresh texture for the parsed levels: any name still held is deleted, and the upload
// cursor returns to level 0, row 0. A single level gets plain linear filtering; more than one
// level uses mipmapped filtering.
void CCTexturePVR::beginGLTexture()
{
    if (m_uName) {
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_uploadLevel = 0;
    m_uploadRow = 0;
}

// Uploads up to about maxBytes of the level at m_uploadLevel, starting at row m_uploadRow. Each
// level halves the sides down to 1: width 300 at level 3 is 300 >> 3 = 37.
bool CCTexturePVR::uploadLevelBand(size_t maxBytes)
{
    const ccPVRTexturePixelFormatInfo* info = m_pPixelFormatInfo;
    const unsigned int level = m_uploadLevel;
    const unsigned int w = std::max(m_uWidth >> level, 1u), h = std::max(m_uHeight >> level, 1u);
    const ccPVRMipmap& mipmap = m_asMipmaps[level];
    // A level cut short by the end of the data cannot be uploaded.
    if (mipmap.len < levelSize(info, w, h))
        return false;
    // Frames draw between the bands of a load spread over frames, binding their own
    // textures and leaving their own errors: neither may reach this upload.
    ccGLBindTexture2D(m_uName);
    // Drains up to 16 pending errors, so the check after the upload sees only errors raised here;
    // the cap stops the loop if GL keeps reporting errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // PVR rows are never padded

    // Uncompressed rows have 8, 16, 24 or 32 bpp, so rowBytes is exact: 1024 RGBA8888 pixels give
    // 4096 bytes.
    const size_t rowBytes = size_t(w) * info->bpp / 8;
    if (info->compressed) {
        if (!uploadCompressedLevel(level, w, h, maxBytes))
            return false;
    } else if (m_uploadRow == 0 && size_t(h) * rowBytes <= maxBytes) {
        // Starting at row 0 with the whole level inside the chunk: one call, marked complete by
        // setting the row count to h.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(info->internalFormat),
                     static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, info->format, info->type, mipmap.address);
        m_uploadRow = h;
    } else {
        // Too large for one chunk: storage first, then the rows in bands.
        if (m_uploadRow == 0)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(info->internalFormat),
                         static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, info->format, info->type, NULL);
        // At least one row per band, so a chunk smaller than a row still makes progress. Example:
        // rowBytes 4096 and a 262144-byte chunk give 64 rows, so a 1024-row level takes 16 bands.
        const unsigned int rows = static_cast<unsigned int>(
            std::min<size_t>(std::max<size_t>(maxBytes / rowBytes, 1), h - m_uploadRow));
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, static_cast<GLint>(m_uploadRow),
                        static_cast<GLsizei>(w), static_cast<GLsizei>(rows), info->format, info->type,
                        mipmap.address + size_t(m_uploadRow) * rowBytes);
        m_uploadRow += rows;
    }
    // Any GL error, such as running out of memory, fails this band, and the callers then end the
    // load.
    if (glGetError() != GL_NO_ERROR)
        return false;
    // Only a completed level advances the cursor; a partial one resumes at m_uploadRow on the next
    // call.
    if (m_uploadRow == h) {
        ++m_uploadLevel;
        m_uploadRow = 0;
    }
    return true;
}

// Uploads every level in one go with no chunk limit. On failure the partly filled texture is
// deleted, so no half-made name is left behind.
bool CCTexturePVR::createGLTexture()
{
    // A file without any level makes no texture, which is no success.
    if (m_uNumberOfMipmaps == 0 || !m_pPixelFormatInfo)
        return false;
    beginGLTexture();
    while (m_uploadLevel < m_uNumberOfMipmaps) {
        if (!uploadLevelBand(std::numeric_limits<size_t>::max())) {
            ccGLDeleteTexture(m_uName);
            m_uName = 0;
            return false;
        }
    }
    return true;
}

bool CCTexturePVR::beginLoading(const char* path)
{
    // Drops bytes and inflater left from an earlier load; this also returns the stage to idle, so
    // every failure below leaves an idle loader.
    dropFileData();
    m_inflater.reset();
    if (!path)
        return false;
    // The inflaters take paths as they are: resolve the resource name here. A name found
    // nowhere stays relative and is not opened against the working folder.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    m_fullPath = files->fullPathForFilename(path);
    if (!files->isAbsolutePath(m_fullPath)) {
        CCLogRefusal(m_fullPath, "not found");
        return false;
    }
    std::string lower(m_fullPath);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // ".ccz" anywhere in the lowercased path selects the sliced inflater; the inflating itself
    // happens in loadChunk, not here.
    if (lower.find(".ccz") != std::string::npos) {
        m_inflater.reset(new CCZInflater());
        if (!m_inflater->beginFile(m_fullPath.c_str())) {
            m_inflater.reset();
            return false;
        }
        m_stage = kStageInflating;
        return true;
    }
    long long length = 0;
    // A ".gz" file is inflated whole here, and any other file is read whole. Each branch records
    // the release function that matches its buffer, since the two buffers are freed differently.
    if (lower.find(".gz") != std::string::npos) {
        length = ZipUtils::ccInflateGZipFile(m_fullPath.c_str(), &m_data);
        m_freeData = [](unsigned char* data) { std::free(data); };
    } else {
        unsigned long size = 0;
        m_data = files->getFileData(m_fullPath.c_str(), "rb", &size);
        length = m_data ? static_cast<long long>(size) : 0;
        m_freeData = [](unsigned char* data) { delete[] data; };
    }
    // A negative length marks a failed inflate. Lengths above INT_MAX are refused, so the value
    // fits m_dataLength and the int-sized GL arguments that level lengths later become.
    if (!m_data || length < 0 || length > INT_MAX) {
        dropFileData();
        return false;
    }
    m_dataLength = static_cast<unsigned int>(length);
    m_stage = kStageUnpacking;
    return true;
}

// Tries the version 2 layout first, then version 3 on a freshly reset state; a refusal is logged
// once.
bool CCTexturePVR::unpack()
{
    reset();
    bool ok = m_dataLength >= kHeaderLength && unpackPVRv2Data(m_data, m_dataLength);
    if (!ok && m_dataLength >= kHeaderLength) {
        reset();
        ok = unpackPVRv3Data(m_data, m_dataLength);
    }
    if (!ok)
        CCLogRefusal(m_fullPath, "not a readable PVR texture");
    return ok;
}

// One step of the stage machine. Every stage change returns kLoadMore, so continueLoading checks
// the slice before the next stage begins.
CCTexturePVR::LoadStatus CCTexturePVR::loadChunk(const CCWorkSlice& slice)
{
    switch (m_stage) {
    case kStageInflating:
        switch (m_inflater->inflateSome(slice.chunkBytes(kInflateChunkBytes))) {
        case CCZInflater::kMore:
            return kLoadMore;
        case CCZInflater::kFailed:
            return kLoadFailed;
        case CCZInflater::kDone:
            break;
        }
        // The inflater hands its output over; the bytes now belong to this loader and are freed by
        // the function set below.
        m_dataLength = static_cast<unsigned int>(m_inflater->length());
        m_data = m_inflater->releaseOutput();
        // The next sheet inflated may take these bytes over once the texture is made.
        m_freeData = [](unsigned char* data) { host::Memory::releaseWritten(data); };
        m_inflater.reset();
        m_stage = kStageUnpacking;
        return kLoadMore;
    case kStageUnpacking:
        // A file without any level makes no texture, which is no success.
        if (!unpack() || m_uNumberOfMipmaps == 0)
            return kLoadFailed;
        // The GL name is made only after the header parses, so a refused file never creates a
        // texture.
        beginGLTexture();
        m_stage = kStageUploading;
        return kLoadMore;
    case kStageUploading:
        // Uploads one band per call; continueLoading keeps calling while the slice lasts.
        if (!uploadLevelBand(slice.chunkBytes(kUploadChunkBytes)))
            return kLoadFailed;
        return m_uploadLevel < m_uNumberOfMipmaps ? kLoadMore : kLoadDone;
    case kStageIdle:
        break;
    }
    return kLoadFailed;  // not reached: continueLoading answers for an idle loader
}

CCTexturePVR::LoadStatus CCTexturePVR::continueLoading(const CCWorkSlice& slice)
{
    // Nothing under way: finished already, or never begun.
    if (m_stage == kStageIdle)
        return m_uName ? kLoadDone : kLoadFailed;
    // The do-while runs at least one step even when the slice is already spent, so each call makes
    // progress.
    LoadStatus status = kLoadMore;
    do
        status = loadChunk(slice);
    while (status == kLoadMore && !slice.spent());
    // When the load ends either way, the file bytes and inflater are dropped, which also sets the
    // stage to idle, so later calls answer from the name alone. A failed load deletes its partial
    // texture first.
    if (status != kLoadMore) {
        if (status == kLoadFailed && m_uName) {
            ccGLDeleteTexture(m_uName);
            m_uName = 0;
        }
        m_inflater.reset();
        dropFileData();
    }
    return status;
}

// Each place that sets m_data also sets m_freeData to the matching release, so the pair is freed
// by the right allocator.
void CCTexturePVR::dropFileData()
{
    if (m_data)
        m_freeData(m_data);
    m_data = NULL;
    m_dataLength = 0;
    m_stage = kStageIdle;
    // The levels pointed into the file data, which is gone now.
    for (ccPVRMipmap& mipmap : m_asMipmaps)
        mipmap.address = NULL;
}

// Loads the whole file within one unlimited slice. On failure the object calls release() on
// itself, so after a false return the caller must not use it.
bool CCTexturePVR::initWithContentsOfFile(const char* path)
{
    if (!beginLoading(path) || continueLoading(CCWorkSlice::unlimited()) != kLoadDone) {
        release();
        return false;
    }
    return true;
}

} // namespace cc
