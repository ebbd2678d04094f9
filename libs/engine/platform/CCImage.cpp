/*
 * Loads a picture into four-channel pixel memory. A file is resolved and read whole by the file
 * utilities, then passed to initWithImageData, which picks a decoder from the requested format:
 * WebP, a plain copy of raw RGBA, or the platform decoder. Each init starts with clear(), so a
 * failed one leaves the image empty. Sides are bounded by maxImageSide(), which follows the GPU's
 * texture limit but never exceeds 65535 so that width and height fit their unsigned short fields.
 */
#include "platform/CCImage.h"

#include <cstring>
#include <new>

#include "CCConfiguration.h"
#include "host/ReadError.h"
#include "platform/CCFileUtils.h"
#include "support/ccLog.h"

namespace cc {

namespace {
// Bound on an image side while the GPU's limit is not known yet (no GL view).
const unsigned int kFallbackMaxSide = 8192;
}

CCImage::CCImage()
    : m_nWidth(0),
      m_nHeight(0),
      m_nBitsPerComponent(0),
      m_pData(NULL),
      m_bHasAlpha(false),
      m_bPreMulti(false),
      m_uMaxDecodedSide(0)
{
}

unsigned int CCImage::decodedSideLimit() const
{
    const unsigned int side = maxImageSide();
    // A caller's bound only ever lowers the limit. With a side of 4096, a bound of 1024 gives
    // 1024, while a bound of 0 or 8192 gives 4096.
    return m_uMaxDecodedSide != 0 && m_uMaxDecodedSide < side ? m_uMaxDecodedSide : side;
}

CCImage::~CCImage() { delete[] m_pData; }

void CCImage::clear()
{
    delete[] m_pData;
    m_pData = NULL;
    m_nWidth = m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = m_bPreMulti = false;
}

unsigned int CCImage::maxImageSide()
{
    const int gpu = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    unsigned int side = gpu > 0 ? static_cast<unsigned int>(gpu) : kFallbackMaxSide;
    // Capped so that any accepted side still fits the unsigned short width and height.
    return side > 65535 ? 65535 : side;
}

bool CCImage::initWithImageFile(const char* strPath, EImageFormat imageType)
{
    // Clearing comes before the null check, so even a null path leaves no earlier pixels behind.
    clear();
    if (!strPath)
        return false;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(strPath);
    unsigned long size = 0;
    // The buffer is released with delete[] below on every path.
    unsigned char* buffer = files->getFileData(fullPath.c_str(), "rb", &size);
    bool ok = false;
    // Files beyond 2 GiB cannot be images the engine takes.
    if (buffer && size > 0 && size <= 0x7FFFFFFFul) {
        // Reset first, so a message logged on failure comes from this decode and not an earlier
        // one.
        host::clearReadError();
        // The cast cannot overflow after the check above. Width 0 and height 0 make a kFmtRawData
        // request fail here, because raw data needs real sizes.
        ok = initWithImageData(buffer, static_cast<int>(size), imageType, 0, 0, 8);
        if (!ok)
            CCLogRefusal(fullPath, "not loaded as an image: %s",
                         host::readError().empty() ? "unreadable" : host::readError().c_str());
    } else if (buffer) {
        // A file that could not be read at all gives a null buffer and is not logged here.
        CCLogRefusal(fullPath, size == 0 ? "empty" : "larger than 2 GiB");
    }
    delete[] buffer;
    return ok;
}

bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    clear();
    if (!pData || nDataLen <= 0)
        return false;
    // kFmtJpg, kFmtPng, kFmtTiff and kFmtUnKnown all fall to the default branch.
    switch (eFmt) {
    case kFmtWebp:
        return _initWithWebpData(pData, nDataLen);
    case kFmtRawData:
        return _initWithRawData(pData, nDataLen, nWidth, nHeight, nBitsPerComponent, false);
    default:
        return _initWithPlatformData(pData, nDataLen);
    }
}

bool CCImage::_initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent,
                               bool bPreMulti)
{
    (void)bPreMulti;  // raw pixels are taken as straight alpha
    clear();
    // The 65535 limits match the unsigned short fields the sizes are stored in.
    if (!pData || nWidth <= 0 || nHeight <= 0 || nWidth > 65535 || nHeight > 65535 || nDatalen <= 0)
        return false;
    // The bytes must really hold four per pixel.
    const size_t bytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (static_cast<size_t>(nDatalen) < bytes)
        return false;
    // With nothrow, a failed allocation returns false instead of throwing.
    m_pData = new (std::nothrow) unsigned char[bytes];
    if (!m_pData)
        return false;
    std::memcpy(m_pData, pData, bytes);
    m_nBitsPerComponent = nBitsPerComponent;
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

} // namespace cc
