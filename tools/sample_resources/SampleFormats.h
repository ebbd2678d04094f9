#pragma once

// File formats the sample resources are written in, made with the libraries' own
// encoders: compressed bytes, Base64, PNG and JPEG images, PVR textures in CCZ containers.

#include <cstdint>
#include <string>
#include <vector>

namespace sampleformats {

// zlib (RFC 1950) or gzip (RFC 1952) bytes of the input, at a level of 0 to 9.
std::string deflateBytes(const std::string& input, bool gzip, int level = 9);
inline std::string zlibBytes(const std::string& input) { return deflateBytes(input, false); }
inline std::string gzipBytes(const std::string& input) { return deflateBytes(input, true); }
// A CCZ container: 16-byte header ("CCZ!", zlib type 0, version 2, big-endian length), then
// the zlib stream.
std::string cczBytes(const std::string& content);
// Standard Base64 with padding.
std::string base64(const std::string& bytes);

// How the samples of a PNG are laid out: libpng's colour type and bit depth (8-bit RGBA by
// default), interlacing, and for palette images the RGB triples and their alphas.
struct PngLayout {
    int colorType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> paletteAlpha;
};
// `samples` holds the packed rows exactly as libpng expects them, top first (16-bit samples
// big-endian). Empty when libpng refuses.
std::string encodePng(unsigned width, unsigned height, const std::vector<uint8_t>& samples,
                      const PngLayout& layout = PngLayout());
// Straight-alpha RGBA rows, top first.
inline std::string pngBytes(int width, int height, const std::vector<uint8_t>& rgba)
{
    return encodePng(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba);
}
// The RGB of the pixels (alpha dropped), at a quality of 0 to 100.
std::string jpegBytes(int width, int height, const std::vector<uint8_t>& rgba, int quality = 90);
// A version 3 PVR of 8-bit RGBA, one level, premultiplied alpha as the engine expects of PVR.
std::string pvrRgba8888(int width, int height, const std::vector<uint8_t>& rgba);

// Writes bytes below a root folder, making the folders on the way. False on failure.
bool writeFile(const std::string& root, const std::string& relativePath, const std::string& bytes);

} // namespace sampleformats
