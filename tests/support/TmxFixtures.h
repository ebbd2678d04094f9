#pragma once

// Pieces of TMX map files for tile-map tests: layer data in each encoding the reader
// takes, and the map element around a body of XML.

#include <cstdint>
#include <string>
#include <vector>

#include "CompressFixtures.h"

namespace fixtures {

// GIDs as the file stores them: unsigned 32-bit little-endian.
inline std::string gidBytes(const std::vector<uint32_t>& gids)
{
    std::string out;
    for (uint32_t gid : gids)
        for (int i = 0; i < 4; ++i)
            out += char((gid >> (8 * i)) & 0xFF);
    return out;
}

enum class TmxEncoding { Base64, Zlib, Gzip };

// A data element holding the bytes, Base64 text broken into indented lines as
// editors write it.
inline std::string tmxDataBytes(const std::string& bytes, TmxEncoding encoding = TmxEncoding::Base64)
{
    std::string packed = encoding == TmxEncoding::Zlib   ? zlibBytes(bytes)
                         : encoding == TmxEncoding::Gzip ? gzipBytes(bytes)
                                                         : bytes;
    const std::string text = base64(packed);
    std::string out = "<data encoding=\"base64\"";
    if (encoding != TmxEncoding::Base64)
        out += encoding == TmxEncoding::Zlib ? " compression=\"zlib\"" : " compression=\"gzip\"";
    out += ">\n";
    for (size_t i = 0; i < text.size(); i += 40)
        out += "   " + text.substr(i, 40) + "\n";
    return out + "  </data>";
}

inline std::string tmxData(const std::vector<uint32_t>& gids, TmxEncoding encoding = TmxEncoding::Base64)
{
    return tmxDataBytes(gidBytes(gids), encoding);
}

inline std::string tmxLayer(const std::string& name, int width, int height, const std::string& data,
                            const std::string& attributes = "")
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"" + attributes + ">\n  " + data + "\n</layer>\n";
}

// An inline tileset of square tiles with its image.
inline std::string tmxTileset(int firstGid, const std::string& name, const std::string& image, int tile, int margin = 0,
                              int spacing = 0)
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\" margin=\"" + std::to_string(margin) +
           "\" spacing=\"" + std::to_string(spacing) + "\">\n <image source=\"" + image + "\"/>\n</tileset>\n";
}

// A whole map file: the map element with its geometry around the body.
inline std::string tmxMap(const std::string& body, int width = 4, int height = 3, int tileWidth = 32,
                          int tileHeight = 32, const std::string& orientation = "orthogonal")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body + "\n</map>\n";
}

} // namespace fixtures
