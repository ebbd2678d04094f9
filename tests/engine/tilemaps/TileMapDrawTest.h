#pragma once

// Tile-map tests that make layers: the director's window (layers need GL for their
// atlas and textures), fresh resource folders, and map files written there.

#include <string>

#include "DrawTest.h"
#include "TileMapTestSupport.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

namespace tilemaptest {

class TileMapDrawTest : public testsupport::DrawTest {
protected:
    void TearDown() override
    {
        DrawTest::TearDown();
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    cc::CCTMXTiledMap* load(const std::string& xml, const std::string& name = "maps/map.tmx")
    {
        files.write(name, xml);
        return cc::CCTMXTiledMap::create(name.c_str());
    }

    // A tileset image of `count` tiles in a row, tile i painted colours[i].
    void writeSolidTileset(const std::string& name, int tile, const std::vector<Rgba>& colours)
    {
        files.write(name, tilesetPng(int(colours.size()), 1, tile, 0, 0,
                                     [&](int index, int, int) { return colours[size_t(index)]; }));
    }

    Folders files;
};

} // namespace tilemaptest
