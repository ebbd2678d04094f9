#pragma once

// Shared by the tile-map tests: fresh resource folders, the engine's log lines, and
// readers of the string dictionaries the map describes itself with.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Log.h"
#include "TempFolders.h"
#include "ImageFixtures.h"
#include "TmxFixtures.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

namespace tilemaptest {

// The text under key, or "<absent>".
inline std::string text(cc::CCDictionary* dict, const char* key)
{
    if (!dict)
        return "<no dictionary>";
    cc::CCString* value = dynamic_cast<cc::CCString*>(dict->objectForKey(std::string(key)));
    return value ? value->getCString() : "<absent>";
}

// Resource folders of its own, the file lookup made afresh, log lines collected.
class Folders {
public:
    Folders()
    {
        cc::CCFileUtils::purgeFileUtils();
        host::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    ~Folders()
    {
        host::Log::setSink({});
        cc::CCPoolManager::sharedPoolManager()->pop();
        cc::CCFileUtils::purgeFileUtils();
    }

    std::string write(const std::string& name, const std::string& bytes) { return folders.writeResource(name, bytes); }

    // Whether one log line holds every one of the parts.
    bool logged(const std::vector<std::string>& parts) const
    {
        for (const std::string& line : logLines) {
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    testsupport::TempFolders folders;
    std::vector<std::string> logLines;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// A tileset image: columns x rows square tiles of `tile` pixels, `margin` around them
// and `spacing` between them painted `gap`; paint(tileIndex, x, y) colours each tile,
// x and y from its top-left pixel.
inline std::string tilesetPng(int columns, int rows, int tile, int margin, int spacing,
                              const std::function<Rgba(int, int, int)>& paint, Rgba gap = {40, 40, 40, 255})
{
    const int width = margin * 2 + columns * tile + (columns - 1) * spacing;
    const int height = margin * 2 + rows * tile + (rows - 1) * spacing;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = gap;
            const int tx = x - margin, ty = y - margin;
            const int column = tx / (tile + spacing), row = ty / (tile + spacing);
            const int inX = tx - column * (tile + spacing), inY = ty - row * (tile + spacing);
            if (tx >= 0 && ty >= 0 && column < columns && row < rows && inX < tile && inY < tile)
                c = paint(row * columns + column, inX, inY);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return fixtures::encodeRgbaPng(unsigned(width), unsigned(height), pixels);
}

} // namespace tilemaptest
