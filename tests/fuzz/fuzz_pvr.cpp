// PVR headers of arbitrary bytes: every level the parser records lies inside the
// data, and PVRTC levels decode in software without reading past them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "host/image/PvrtcDecoder.h"
#include "textures/CCTexturePVR.h"

namespace cc {
class CCTexturePVRTestPeer {
public:
    static void check(const CCTexturePVR& pvr, const unsigned char* begin, const unsigned char* end)
    {
        if (pvr.m_uNumberOfMipmaps > CC_PVRMIPMAP_MAX)
            std::abort();
        unsigned w = pvr.m_uWidth, h = pvr.m_uHeight;
        for (unsigned i = 0; i < pvr.m_uNumberOfMipmaps; ++i) {
            const ccPVRMipmap& level = pvr.m_asMipmaps[i];
            if (level.address < begin || level.address > end || level.len > size_t(end - level.address))
                std::abort();
            const ccPVRTexturePixelFormatInfo* info = pvr.m_pPixelFormatInfo;
            // The software path of the upload, for levels small enough to be quick.
            if (info->compressed && size_t(w) * h <= 256 * 256) {
                std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[size_t(w) * h * 4]);
                if (rgba)
                    host::PvrtcDecoder::decode(level.address, level.len, w, h, info->bpp == 2, info->alpha, rgba.get());
            }
            w = w / 2 > 1 ? w / 2 : 1;
            h = h / 2 > 1 ? h / 2 : 1;
        }
    }
};
} // namespace cc

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exactly sized copy, so that any read past the end is caught.
    std::vector<unsigned char> bytes(data, data + size);
    unsigned char* begin = bytes.data();
    cc::CCTexturePVR* v2 = new cc::CCTexturePVR();
    if (v2->unpackPVRv2Data(begin, unsigned(size)))
        cc::CCTexturePVRTestPeer::check(*v2, begin, begin + size);
    v2->release();
    cc::CCTexturePVR* v3 = new cc::CCTexturePVR();
    if (v3->unpackPVRv3Data(begin, unsigned(size)))
        cc::CCTexturePVRTestPeer::check(*v3, begin, begin + size);
    v3->release();
    return 0;
}
