// Particle lists of arbitrary content: the reader either refuses a list or configures
// an emitter that then simulates without fault. The input is a run of entries
// [key][length][value]; the last key stands for an embedded image whose value bytes
// this harness compresses and encodes, so that mutations reach the image decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <zlib.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "host/Window.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "textures/CCTextureCache.h"

namespace {

// An input byte picks a key by index. One extra index past the end stands for an encoded image.
// "textureImageData" is also listed here, so a raw, unencoded value can reach that key as well.
const char* const kKeys[] = {
    "maxParticles", "angle", "angleVariance", "duration", "blendFuncSource", "blendFuncDestination",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "startColorVarianceRed",
    "startColorVarianceAlpha", "finishColorRed", "finishColorAlpha", "finishColorVarianceBlue",
    "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "emitterType", "gravityx", "gravityy", "speed",
    "speedVariance", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
    "tangentialAccelVariance", "rotationIsDir", "maxRadius", "maxRadiusVariance", "minRadius", "rotatePerSecond",
    "rotatePerSecondVariance", "particleLifespan", "particleLifespanVariance", "textureFileName",
    "textureImageData",
};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

// Compresses with zlib's compress, then base64-encodes the result. If compression fails it returns
// an empty string.
std::string gzipBase64(const std::string& raw)
{
    // compressBound gives the worst-case output size. compress then writes the real size back into
    // length, and the buffer is cut to it.
    uLongf length = compressBound(uLong(raw.size()));
    std::string packed(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(raw.data()),
                 uLong(raw.size())) != Z_OK)
        return std::string();
    packed.resize(length);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : packed) {
        // Bits are shifted in 8 at a time and taken out 6 at a time from the low end, so bits lost
        // off the top of the 32-bit word are never read. For the byte 0x4D, the loop emits index
        // 19 ('T') and keeps 2 bits.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
    }
    // Leftover bits are padded with zeros up to 6. In the 0x4D case, (0x4D << 4) & 63 is 16 ('Q').
    if (count > 0)
        out += alphabet[(bits << (6 - count)) & 63];
    // Pads to a multiple of 4, so one input byte becomes "TQ==".
    while (out.size() % 4)
        out += '=';
    return out;
}

// A real GL context (offscreen), so textures and quad buffers are made as in the game.
bool glReady()
{
    // The window is static and stays current for the whole process. If creating it fails, ready
    // stays false and every input returns at once.
    static bool ready = [] {
        static host::Window window;
        host::Window::Options options;
        options.hidden = true;
        options.width = 64;
        options.height = 64;
        return window.create(options) && window.makeCurrent();
    }();
    return ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 64 KiB are skipped.
    if (size > 1 << 16 || !glReady())
        return 0;
    cc::CCDictionary* list = new cc::CCDictionary();
    size_t at = 0;
    // Each entry needs two header bytes. A single trailing byte is ignored.
    while (at + 2 <= size) {
        // There are 46 keys, so the modulus is 47. A byte of 46 or 93 selects the encoded image,
        // while 45 gives the raw "textureImageData".
        const size_t key = data[at] % (kKeyCount + 1);
        const size_t length = data[at + 1];
        at += 2;
        // A length past the input's end is cut short: a length of 200 with 5 bytes left takes 5.
        const size_t take = length < size - at ? length : size - at;
        std::string value(reinterpret_cast<const char*>(data + at), take);
        at += take;
        cc::CCString* text = new cc::CCString(key == kKeyCount ? gzipBase64(value) : value);
        list->setObject(text, key == kKeyCount ? "textureImageData" : kKeys[key]);
        // The dictionary holds its own reference, so this one from new is dropped here.
        text->release();
    }

    cc::CCParticleSystemQuad* emitter = new cc::CCParticleSystemQuad();
    if (emitter->initWithDictionary(list, "")) {
        // The steps are a zero step, a normal frame, a half second, a long 3-second jump, and
        // another frame.
        const float steps[] = {0.0f, 1.0f / 60, 0.5f, 3.0f, 1.0f / 60};
        for (float dt : steps)
            emitter->update(dt);
        emitter->draw();
        // Raising the capacity after simulation and stepping again exercises resizing the particle
        // buffers. The count must still stay within the total.
        emitter->setTotalParticles(emitter->getTotalParticles() + 7);
        emitter->update(1.0f / 60);
        if (emitter->getParticleCount() > emitter->getTotalParticles())
            std::abort();
    }
    emitter->cleanup();
    emitter->release();
    list->release();
    // Textures made from this input are purged, so none carry over into the next run.
    cc::CCTextureCache::purgeSharedTextureCache();
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
