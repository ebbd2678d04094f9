#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TileMapDrawTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"

using cc::CCPoint;
using cc::CCSize;
using cc::CCTMXLayer;
using cc::CCTMXObjectGroup;
using cc::CCTMXTiledMap;
using fixtures::tmxData;
using fixtures::TmxEncoding;
using fixtures::tmxLayer;
using fixtures::tmxMap;
using fixtures::tmxTileset;
using testsupport::Pixel;
using testsupport::readPixel;
using tilemaptest::Rgba;
using tilemaptest::text;

namespace {

using TMXTiledMapTest = tilemaptest::TileMapDrawTest;

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kWhite{255, 255, 255, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255}, kGrey{128, 128, 128, 255};

Pixel pixel(const Rgba& c) { return Pixel{c.r, c.g, c.b, c.a}; }
const Pixel kClear{0, 0, 0, 0};

TEST_F(TMXTiledMapTest, VisibleLayersBecomeChildrenInFileOrder)
{
    const std::string a = tmxData(std::vector<uint32_t>(20 * 15, 0));
    const std::string b = tmxData(std::vector<uint32_t>(4, 0));
    CCTMXTiledMap* map = load(tmxMap(
        tmxLayer("small", 2, 2, b) + tmxLayer("hidden", 2, 2, b, " visible=\"0\"") + tmxLayer("field", 20, 15, a), 20,
        15));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2u);
    CCTMXLayer* small = map->layerNamed("small");
    CCTMXLayer* field = map->layerNamed("field");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(map->getChildren()->objectAtIndex(0), small);
    EXPECT_EQ(small->getZOrder(), 0);
    EXPECT_EQ(small->getTag(), 0);
    EXPECT_EQ(field->getZOrder(), 1);
    EXPECT_EQ(field->getTag(), 1);
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    EXPECT_EQ(map->layerNamed("Field"), nullptr);
    EXPECT_TRUE(map->getContentSize().equals(CCSize(640, 480)));
    EXPECT_TRUE(map->getMapSize().equals(CCSize(20, 15)));
    EXPECT_TRUE(map->getTileSize().equals(CCSize(32, 32)));
    EXPECT_EQ(map->getMapOrientation(), cc::CCTMXOrientationOrtho);

    CCTMXTiledMap* none = load(tmxMap(tmxLayer("hidden", 2, 2, b, " visible=\"0\"")), "maps/none.tmx");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getChildrenCount(), 0u);
    EXPECT_TRUE(none->getContentSize().equals(CCSize(0, 0)));

    EXPECT_EQ(CCTMXTiledMap::create("maps/missing.tmx"), nullptr);
}

// The last tileset whose first GID some cell reaches serves the layer, flags aside.
TEST_F(TMXTiledMapTest, EachLayerFindsItsTileset)
{
    files.write("maps/low.png", tilemaptest::tilesetPng(10, 10, 2, 0, 0, [](int, int, int) { return kRed; }));
    files.write("maps/high.png", tilemaptest::tilesetPng(10, 10, 2, 0, 0, [](int, int, int) { return kBlue; }));
    const struct {
        const char* name;
        std::vector<uint32_t> gids;
        const char* tileset;  // null: none
    } layers[] = {
        {"below", {1, 0, 57, 100}, "low"},
        {"one high cell", {1, 0, 0, 101}, "high"},
        {"flagged high", {0, 0x80000065u, 0, 1}, "high"},  // 0x65 is 101
        // Unmasked, these flagged ids of the first tileset would reach the second.
        {"flagged low", {0x80000001u, 0, 0x20000064u, 0x40000002u}, "low"},
        {"empty", {0, 0, 0, 0}, nullptr},
    };
    std::string body = tmxTileset(1, "low", "low.png", 2) + tmxTileset(101, "high", "high.png", 2);
    for (const auto& l : layers)
        body += tmxLayer(l.name, 2, 2, tmxData(l.gids));
    CCTMXTiledMap* map = load(tmxMap(body, 2, 2, 2, 2));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 5u);
    for (const auto& l : layers) {
        CCTMXLayer* layer = map->layerNamed(l.name);
        ASSERT_NE(layer, nullptr) << l.name;
        if (l.tileset)
            EXPECT_EQ(layer->getTileSet()->m_sName, l.tileset) << l.name;
        else
            EXPECT_EQ(layer->getTileSet(), nullptr) << l.name;
    }
    EXPECT_EQ(map->layerNamed("below")->tileQuadCount(), 3u);
    EXPECT_EQ(map->layerNamed("empty")->tileQuadCount(), 0u);
}

// The game's start point: group "PlayerStart", object "BornPoint". What the node keeps
// outlives the map description it was built from.
// A large empty layer beside thousands of tilesets: finding its tileset looks at each
// cell once, not once per tileset.
TEST_F(TMXTiledMapTest, ALargeEmptyLayerBesideManyTilesetsHasNone)
{
    std::string tilesets;
    for (int i = 0; i < 3000; ++i)
        tilesets += "<tileset firstgid=\"" + std::to_string(1 + i) + "\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"/>";
    CCTMXTiledMap* map = load(tmxMap(tilesets + tmxLayer("empty", 1000, 1000, tmxData(std::vector<uint32_t>(1000000, 0), TmxEncoding::Zlib)) +
                                         tmxLayer("one", 2, 1, tmxData({0, 2500})),
                                     1000, 1000, 8, 8));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->layerNamed("empty"), nullptr);
    EXPECT_EQ(map->layerNamed("empty")->getTileSet(), nullptr);
    ASSERT_NE(map->layerNamed("one")->getTileSet(), nullptr);
    EXPECT_EQ(map->layerNamed("one")->getTileSet()->m_uFirstGid, 2500u);
}

TEST_F(TMXTiledMapTest, ObjectGroupsAndPropertiesOutliveTheReader)
{
    CCTMXTiledMap* map =
        load(tmxMap("<properties><property name=\"music\" value=\"b.mp3\"/></properties>\n"
                    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">\n"
                    " <tile id=\"0\"><properties><property name=\"wall\" value=\"1\"/></properties></tile>\n"
                    "</tileset>\n"
                    "<objectgroup name=\"PlayerStart\">\n"
                    " <object name=\"BornPoint\" x=\"96\" y=\"64\" width=\"32\" height=\"32\"/>\n"
                    "</objectgroup>\n"
                    "<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"1\" y=\"1\"/>"
                    "</objectgroup>\n" +
                        tmxLayer("stop", 2, 2, tmxData({0, 1, 0, 0})),
                    10, 10));
    ASSERT_NE(map, nullptr);
    map->retain();
    cc::CCPoolManager::sharedPoolManager()->pop();  // the reader is gone

    CCTMXObjectGroup* group = map->objectGroupNamed("PlayerStart");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, map->getObjectGroups()->objectAtIndex(0));
    cc::CCDictionary* born = group->objectNamed("BornPoint");
    EXPECT_EQ(text(born, "x"), "96");
    EXPECT_EQ(text(born, "y"), "224");
    EXPECT_EQ(map->objectGroupNamed("Enemies"), nullptr);
    EXPECT_EQ(text(map->getProperties(), "music"), "b.mp3");
    EXPECT_EQ(text(static_cast<cc::CCDictionary*>(map->getTileProperties()->objectForKey(1L)), "wall"), "1");
    EXPECT_EQ(map->layerNamed("stop")->tileGIDAt(CCPoint(1, 0)), 1u);
    map->release();
}

// A map read ahead and built later, once the reader's frame is over and the file gone,
// is the map the file makes; its tiles go to that map's layers, so a second build from the
// same read has no layers (and frees nothing twice).
TEST_F(TMXTiledMapTest, MapReadAheadBuildsOnceLikeTheFile)
{
    writeSolidTileset("maps/t.png", 32, {kRed, kGreen, kBlue, kYellow});
    const std::string xml = tmxMap(tmxTileset(1, "t", "t.png", 32) +
                                       tmxLayer("ground", 3, 2, tmxData({1, 0, 2, 0, 0, 3})) +
                                       tmxLayer("stop", 3, 2, tmxData({0, 0, 0, 0, 4, 0})),
                                   3, 2);
    const std::string file = files.write("maps/ahead.tmx", xml);
    cc::CCRefPtr<cc::CCTMXMapInfo> read(cc::CCTMXMapInfo::formatWithTMXFile("maps/ahead.tmx"));
    ASSERT_NE(read.get(), nullptr);
    cc::CCPoolManager::sharedPoolManager()->pop();
    std::remove(file.c_str());

    CCTMXTiledMap* built = CCTMXTiledMap::createWithMapInfo(read.get());
    CCTMXTiledMap* fromFile = load(xml, "maps/again.tmx");
    ASSERT_NE(built, nullptr);
    ASSERT_NE(fromFile, nullptr);
    ASSERT_EQ(built->getChildrenCount(), fromFile->getChildrenCount());
    EXPECT_TRUE(built->getContentSize().equals(fromFile->getContentSize()));
    for (const char* name : {"ground", "stop"})
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(built->layerNamed(name)->tileGIDAt(CCPoint(x, y)),
                          fromFile->layerNamed(name)->tileGIDAt(CCPoint(x, y)))
                    << name << " " << x << "," << y;

    CCTMXTiledMap* again = CCTMXTiledMap::createWithMapInfo(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
    EXPECT_EQ(CCTMXTiledMap::createWithMapInfo(nullptr), nullptr);
}

// A layer whose data was refused is left out; the others keep their order.
TEST_F(TMXTiledMapTest, RefusedLayersAreLeftOut)
{
    CCTMXTiledMap* map = load(tmxMap(tmxLayer("short", 2, 2, tmxData({1, 2, 3})) +
                                     tmxLayer("csv", 2, 2, "<data encoding=\"csv\">1,2,3,4</data>") +
                                     tmxLayer("good", 2, 2, tmxData({0, 0, 0, 0}))));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 1u);
    EXPECT_EQ(map->layerNamed("good")->getZOrder(), 0);
    EXPECT_EQ(map->layerNamed("short"), nullptr);
    EXPECT_TRUE(files.logged({"layer \"short\"", "holds 12 bytes"}));
}

// Quadrant tile: red, green on top, blue, white below, as the image stores it.
Rgba quadrant(int x, int y, int tile)
{
    const bool right = x >= tile / 2, bottom = y >= tile / 2;
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

// Two tilesets (one from a tileset file, with margin and spacing), a layer in each
// encoding, a hidden layer, and every flip of the quadrant tile, read back cell by cell.
TEST_F(TMXTiledMapTest, OrthogonalMapDrawsEveryTileAtItsCell)
{
    const int T = 16;
    writeSolidTileset("maps/ground.png", T, {kRed, kGreen, kBlue, kYellow});
    const std::vector<Rgba> solid = {kCyan, kMagenta, kGrey};
    files.write("maps/art/deco.png", tilemaptest::tilesetPng(2, 2, T, 1, 2, [&](int index, int x, int y) {
                    return index == 0 ? quadrant(x, y, T) : solid[size_t(index - 1)];
                }));
    files.write("maps/sets/deco.tsx",
                "<tileset firstgid=\"1\" name=\"deco\" tilewidth=\"16\" tileheight=\"16\" "
                "margin=\"1\" spacing=\"2\"><image source=\"art/deco.png\"/></tileset>");
    const uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u, Q = 5;
    CCTMXTiledMap* map =
        load(tmxMap(tmxTileset(1, "ground", "ground.png", T) + "<tileset firstgid=\"5\" source=\"sets/deco.tsx\"/>\n" +
                        tmxLayer("ground", 4, 3, tmxData({1, 2, 3, 4, 0, 1, 0, 2, 4, 3, 2, 1}, TmxEncoding::Zlib)) +
                        tmxLayer("hidden", 4, 3, tmxData(std::vector<uint32_t>(12, 2)), " visible=\"0\"") +
                        tmxLayer("deco", 4, 3,
                                 tmxData({Q, Q | H, Q | V, Q | H | V,  //
                                          Q | D, Q | D | H, Q | D | V, Q | D | H | V, 6, 7, 8, 0},
                                         TmxEncoding::Gzip)) +
                        tmxLayer("plain", 4, 3, tmxData({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
                    4, 3, T, T));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 3u);
    EXPECT_FALSE(files.logged({"maps/"}));  // no refusal of the map or its tilesets
    clear();
    map->visit();

    // The quadrant colours (top-left, top-right, bottom-left, bottom-right) each flip shows.
    const Rgba R = kRed, G = kGreen, B = kBlue, W = kWhite;
    const Rgba deco[2][4][4] = {
        {{R, G, B, W}, {G, R, W, B}, {B, W, R, G}, {W, B, G, R}},  // none, H, V, H+V
        {{R, B, G, W}, {B, R, W, G}, {G, W, R, B}, {W, G, B, R}},  // D, D+H, D+V, D+H+V
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int left = column * T, bottom = (2 - row) * T;
            const int q = T / 4;
            const Pixel seen[4] = {readPixel(left + q, bottom + 3 * q), readPixel(left + 3 * q, bottom + 3 * q),
                                   readPixel(left + q, bottom + q), readPixel(left + 3 * q, bottom + q)};
            for (int corner = 0; corner < 4; ++corner)
                EXPECT_EQ(seen[corner], pixel(deco[row][column][corner]))
                    << "cell (" << column << ", " << row << ") corner " << corner;
        }
    }
    // Bottom row: three solid tiles of the tileset file, then the ground layer through the gap.
    const Rgba lastRow[4] = {kCyan, kMagenta, kGrey, kRed};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(readPixel(column * T + 1, 1), pixel(lastRow[column])) << column;
        EXPECT_EQ(readPixel(column * T + T - 2, T - 2), pixel(lastRow[column])) << column;
    }
    EXPECT_EQ(readPixel(4 * T + 1, 1), kClear);  // nothing past the map
    EXPECT_EQ(readPixel(1, 3 * T + 1), kClear);
}

// A map in a subfolder may name files beside its folder through "..", as editors write
// them; the map is loaded both by its resource name and by its full path.
TEST_F(TMXTiledMapTest, MapsInASubfolderDrawFilesNamedThroughParentFolders)
{
    const int T = 8;
    writeSolidTileset("tiles.png", T, {kRed, kGreen});
    writeSolidTileset("maps/art/deco.png", T, {kBlue});
    files.write("maps/sets/deco.tsx", "<tileset name=\"deco\" tilewidth=\"8\" tileheight=\"8\">"
                                      "<image source=\"../art/deco.png\"/></tileset>");
    const std::string xml = tmxMap(tmxTileset(1, "ground", "../../tiles.png", T) +
                                       "<tileset firstgid=\"3\" source=\"../sets/deco.tsx\"/>\n" +
                                       tmxLayer("ground", 2, 1, tmxData({1, 2})) + tmxLayer("deco", 2, 1, tmxData({0, 3})),
                                   2, 1, T, T);
    files.write("maps/levels/one.tmx", xml);
    for (const std::string& name : {std::string("maps/levels/one.tmx"), files.folders.resources() + "maps/levels/one.tmx"}) {
        SCOPED_TRACE(name);
        CCTMXTiledMap* map = CCTMXTiledMap::create(name.c_str());
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(files.logged({"one.tmx"})) << files.logLines[0];
        clear();
        map->visit();
        EXPECT_EQ(readPixel(T / 2, T / 2), pixel(kRed));
        EXPECT_EQ(readPixel(T + T / 2, T / 2), pixel(kBlue));
    }
}

// Tileset images are sampled without filtering, so a magnified tile keeps its hard
// edges and no tile bleeds into its neighbour in the image.
TEST_F(TMXTiledMapTest, MagnifiedTilesKeepHardEdges)
{
    const int T = 16;
    files.write("maps/quad.png",
                tilemaptest::tilesetPng(1, 1, T, 0, 0, [&](int, int x, int y) { return quadrant(x, y, T); }));
    CCTMXTiledMap* map =
        load(tmxMap(tmxTileset(1, "quad", "quad.png", T) + tmxLayer("L", 1, 1, tmxData({1})), 1, 1, T, T));
    ASSERT_NE(map, nullptr);
    map->setScale(8);
    clear();
    map->visit();
    // Either side of the edge between the red and green quadrants (screen x 64).
    EXPECT_EQ(readPixel(63, 96), pixel(kRed));
    EXPECT_EQ(readPixel(64, 96), pixel(kGreen));
}

// Cells of isometric and hexagonal maps land where their formulas put them; only the
// corner cells are filled, so no two quads overlap.
TEST_F(TMXTiledMapTest, IsometricAndHexagonalCellsLandWhereExpected)
{
    writeSolidTileset("maps/iso.png", 16, {kRed, kGreen, kBlue, kYellow});  // 16 x 16 tiles
    // Isometric 3 x 3 map of 32 x 16 tiles drawn with 16 x 16 images: cell (x, y) at
    // (16 (2 + x - y), 8 (4 - x - y)).
    CCTMXTiledMap* iso = load(tmxMap("<tileset firstgid=\"1\" name=\"iso\" tilewidth=\"16\" tileheight=\"16\">"
                                     "<image source=\"iso.png\"/></tileset>\n" +
                                         tmxLayer("L", 3, 3, tmxData({1, 0, 2, 0, 0, 0, 3, 0, 4})),
                                     3, 3, 32, 16, "isometric"),
                              "maps/iso.tmx");
    ASSERT_NE(iso, nullptr);
    clear();
    iso->visit();
    const struct {
        int x, y;
        Rgba colour;
    } isoCells[] = {{32, 32, kRed}, {64, 16, kGreen}, {0, 16, kBlue}, {32, 0, kYellow}};
    for (const auto& c : isoCells) {
        EXPECT_EQ(readPixel(c.x + 2, c.y + 2), pixel(c.colour)) << c.x << ", " << c.y;
        EXPECT_EQ(readPixel(c.x + 13, c.y + 13), pixel(c.colour)) << c.x << ", " << c.y;
    }
    EXPECT_EQ(readPixel(50, 40), kClear);

    // Hexagonal 3 x 2 map of 16 x 16 tiles: column x at 12 x, odd columns 8 lower; the
    // layer at half opacity.
    CCTMXTiledMap* hex = load(tmxMap("<tileset firstgid=\"1\" name=\"hex\" tilewidth=\"16\" tileheight=\"16\">"
                                     "<image source=\"iso.png\"/></tileset>\n" +
                                         tmxLayer("L", 3, 2, tmxData({1, 2, 0, 0, 0, 3}), " opacity=\"0.5\""),
                                     3, 2, 16, 16, "hexagonal"),
                              "maps/hex.tmx");
    ASSERT_NE(hex, nullptr);
    clear();
    hex->visit();
    const Pixel halfRed{127, 0, 0, 127}, halfGreen{0, 127, 0, 127}, halfBlue{0, 0, 127, 127};
    EXPECT_TRUE(testsupport::nearPixel(readPixel(2, 17), halfRed));    // (0, 0) at (0, 16)
    EXPECT_TRUE(testsupport::nearPixel(readPixel(20, 9), halfGreen));  // (1, 0) at (12, 8)
    EXPECT_TRUE(testsupport::nearPixel(readPixel(20, 23), halfGreen));
    EXPECT_EQ(readPixel(20, 26), kClear);  // it would reach here unlowered
    EXPECT_TRUE(testsupport::nearPixel(readPixel(30, 2), halfBlue));  // (2, 1) at (24, 0)
}

} // namespace
