/*
 * Loads small TMX maps through the tilemaptest draw fixture and checks how CCTMXLayer places
 * cells, sizes its texture atlas, and sets vertex Z and its shader from layer properties. It also
 * checks how the layer answers cell and property queries and copes with cells it cannot draw. Each
 * test writes its map and tileset images with the fixtures helpers, loads them with load(), then
 * inspects the layer by name. Expected log lines are matched with files.logged. The peer class
 * gives tests the layer's reused tile sprite so it can be removed like a child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TileMapDrawTest.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureAtlas.h"

namespace cc {
// Reaches the layer's m_pReusedTile so a test can pass that sprite to removeChild.
class CCTMXLayerTestPeer {
public:
    static CCSprite* reusedTile(CCTMXLayer* layer) { return layer->m_pReusedTile.get(); }
};
} // namespace cc

using cc::CCPoint;
using cc::CCSize;
using cc::CCTMXLayer;
using cc::CCTMXTiledMap;
using fixtures::tmxData;
using fixtures::TmxEncoding;
using fixtures::tmxLayer;
using fixtures::tmxMap;
using fixtures::tmxTileset;

namespace {

using TMXLayerTest = tilemaptest::TileMapDrawTest;

// The colours writeSolidTileset paints into each tileset image, one per tile.
const std::vector<tilemaptest::Rgba> kFourColours = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

// Cells given as on screen, each row as written in the file.
std::vector<uint32_t> cells(std::initializer_list<uint32_t> gids) { return gids; }

// Every case loads an all-empty layer offset by x="2" y="1". Orthogonal 10 x 10 with 32-pixel
// tiles puts cell (0, 0) at y = (10 - 1 - 0) x 32 = 288. It turns the offset into (2 x 32, -1 x
// 32) = (64, -32). At scale 2 all of these halve, since they are in points.
TEST_F(TMXLayerTest, CellPositionsCapacityAndOffsetFollowTheOrientation)
{
    struct Case {
        const char* orientation;
        int width, height, tileWidth, tileHeight;
        float scale;
        std::vector<std::pair<CCPoint, CCPoint>> cellToPosition;
        CCPoint position;  // of the layer, offset (2, 1) tiles
        CCSize contentSize;
    };
    // Isometric 64 x 32 puts cell (x, y) at (32 (10 + x - y - 1), 16 (20 - x - y - 2)), so (0, 0)
    // is (288, 288) and (9, 9) is (288, 0). Its offset becomes (32 (2 - 1), 16 (-2 - 1)) = (32,
    // -48). Hexagonal columns are 24 pixels apart, three quarters of 32, and that case expects
    // position (0, 0) despite the same offset attributes.
    const Case cases[] = {
        {"orthogonal",
         10,
         10,
         32,
         32,
         1,
         {{CCPoint(0, 0), CCPoint(0, 288)}, {CCPoint(3, 9), CCPoint(96, 0)}},
         CCPoint(64, -32),
         CCSize(320, 320)},
        {"orthogonal",
         10,
         10,
         32,
         32,
         2,
         {{CCPoint(0, 0), CCPoint(0, 144)}, {CCPoint(3, 9), CCPoint(48, 0)}},
         CCPoint(32, -16),
         CCSize(160, 160)},
        {"isometric",
         10,
         10,
         64,
         32,
         1,
         {{CCPoint(0, 0), CCPoint(288, 288)}, {CCPoint(9, 9), CCPoint(288, 0)}},
         CCPoint(32, -48),
         CCSize(640, 320)},
        // Odd columns sit half a tile lower.
        {"hexagonal",
         4,
         2,
         32,
         32,
         1,
         {{CCPoint(0, 0), CCPoint(0, 32)},
          {CCPoint(1, 0), CCPoint(24, 16)},
          {CCPoint(2, 0), CCPoint(48, 32)},
          {CCPoint(3, 1), CCPoint(72, -16)}},
         CCPoint(0, 0),
         CCSize(128, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " at scale " << c.scale);
        // Points are derived from pixels through this factor, which goes back to 1 after the loop.
        director->setContentScaleFactorForTesting(c.scale);
        // Every cell is 0, so the layer picks no tileset and builds no quads.
        const std::vector<uint32_t> empty(size_t(c.width * c.height), 0);
        // The offset attributes go on the layer element. The map and the layer share the case's
        // width and height.
        CCTMXTiledMap* map = load(tmxMap(tmxLayer("L", c.width, c.height, tmxData(empty), " x=\"2\" y=\"1\""), c.width,
                                         c.height, c.tileWidth, c.tileHeight, c.orientation));
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->layerNamed("L");
        ASSERT_NE(layer, nullptr);
        for (const auto& [cell, expected] : c.cellToPosition) {
            const CCPoint at = layer->positionAt(cell);
            EXPECT_TRUE(at.equals(expected))
                << "cell (" << cell.x << ", " << cell.y << ") at (" << at.x << ", " << at.y << ")";
        }
        EXPECT_TRUE(layer->getPosition().equals(c.position))
            << layer->getPosition().x << ", " << layer->getPosition().y;
        EXPECT_TRUE(layer->getContentSize().equals(c.contentSize));
        EXPECT_EQ(layer->getTileSet(), nullptr);  // all cells empty
        EXPECT_EQ(layer->tileQuadCount(), 0u);
    }
    // Reset before the capacity check so that map loads at scale 1.
    director->setContentScaleFactorForTesting(1);
    // (unsigned)(100 cells x 0.35 + 1)
    CCTMXTiledMap* map = load(tmxMap(tmxLayer("L", 10, 10, tmxData(std::vector<uint32_t>(100, 0))), 10, 10));
    // Capacity comes from the layer's size, not from non-empty cells, since all 100 cells here are
    // empty.
    EXPECT_EQ(map->layerNamed("L")->getTextureAtlas()->getCapacity(), 36u);
}

// Vertex Z comes from "cc_vertexz": per cell when "automatic" (with the alpha-test
// program and "cc_alpha_func" as its threshold), one value otherwise, 0 without it.
TEST_F(TMXLayerTest, VertexZFromLayerProperties)
{
    writeSolidTileset("maps/tiles.png", 8, kFourColours);
    // A 3 x 2 layer with every cell set to GID 1, so each cell yields one quad.
    const std::string full = tmxData(std::vector<uint32_t>(6, 1));
    // Wraps property elements so they sit ahead of the data inside the layer element.
    auto properties = [](const std::string& inside) { return "<properties>" + inside + "</properties>\n  "; };
    struct Case {
        const char* orientation;
        std::string properties;
        std::function<float(int x, int y)> z;
        bool alphaTest;
        float alphaValue;
    };
    // Orthogonal automatic Z is -(2 - y) for this 2-row layer: row 0 is at -2 and row 1 at -1.
    // Isometric automatic Z is -(5 - x - y), where 5 is width plus height, so (0, 0) is at -5 and
    // (2, 1) at -2. Without cc_alpha_func the threshold is 0.
    const Case cases[] = {
        {"orthogonal",
         properties("<property name=\"cc_vertexz\" value=\"automatic\"/>"
                    "<property name=\"cc_alpha_func\" value=\"0.5\"/>"),
         [](int, int y) { return -(2.0f - y); }, true, 0.5f},
        {"isometric", properties("<property name=\"cc_vertexz\" value=\"automatic\"/>"),
         [](int x, int y) { return -(5.0f - x - y); }, true, 0.0f},
        {"orthogonal", properties("<property name=\"cc_vertexz\" value=\"-5\"/>"), [](int, int) { return -5.0f; },
         false, 0},
        {"isometric", "", [](int, int) { return 0.0f; }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.properties);
        CCTMXTiledMap* map = load(tmxMap(tmxTileset(1, "t", "tiles.png", 8) + tmxLayer("L", 3, 2, c.properties + full),
                                         3, 2, 8, 8, c.orientation));
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->layerNamed("L");
        ASSERT_EQ(layer->tileQuadCount(), 6u);
        cc::CCTextureAtlas* atlas = layer->getTextureAtlas();
        ASSERT_EQ(atlas->getTotalQuads(), 6u);
        for (int i = 0; i < 6; ++i) {  // quads in row order
            const cc::ccV3F_C4B_T2F_Quad& quad = atlas->getQuads()[i];
            // i % 3 and i / 3 turn the quad index into the column and row of the 3-wide layer.
            // Exact float comparison holds because every Z here is a whole number.
            EXPECT_EQ(quad.bl.vertices.z, c.z(i % 3, i / 3)) << "cell " << i;
            EXPECT_EQ(quad.tr.vertices.z, c.z(i % 3, i / 3)) << "cell " << i;
        }
        cc::CCGLProgram* alphaTest =
            cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        // Only automatic vertex Z switches the layer to the shared alpha-test program.
        EXPECT_EQ(layer->getShaderProgram() == alphaTest, c.alphaTest);
        if (c.alphaTest) {
            // Starting at -1 keeps an unread uniform from passing for 0 or 0.5.
            GLfloat value = -1;
            // The threshold is read back from the shared program object, so it reflects the map
            // loaded in this pass.
            glGetUniformfv(alphaTest->getProgram(),
                           glGetUniformLocation(alphaTest->getProgram(), kCCUniformAlphaTestValue), &value);
            EXPECT_EQ(value, c.alphaValue);
        }
    }
}

TEST_F(TMXLayerTest, QueriesOfCellsAndProperties)
{
    writeSolidTileset("maps/tiles.png", 8, kFourColours);
    // Row 0 holds GID 2 with its top bit set, an empty cell and GID 4; row 1 holds GID 1 in the
    // middle only.
    CCTMXTiledMap* map = load(tmxMap(tmxTileset(1, "t", "tiles.png", 8) +
                                         tmxLayer("stop", 3, 2,
                                                  "<properties><property name=\"zorder\" value=\"3\"/></properties>\n" +
                                                      tmxData(cells({0x80000002u, 0, 4,  //
                                                                     0, 1, 0}))),
                                     3, 2, 8, 8));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = map->layerNamed("stop");
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getLayerName(), "stop");

    // Queries give the GID without its top bit, so 0x80000002 comes back as 2. Cells outside the
    // layer answer 0, and so do a negative fraction, NaN and huge coordinates.
    const struct {
        CCPoint cell;
        unsigned int gid;
    } queries[] = {{CCPoint(0, 0), 2},
                   {CCPoint(1, 0), 0},
                   {CCPoint(2, 0), 4},
                   {CCPoint(1, 1), 1},
                   // outside the layer
                   {CCPoint(-1, 0), 0},
                   {CCPoint(3, 0), 0},
                   {CCPoint(0, 2), 0},
                   {CCPoint(0, -0.5f), 0},
                   {CCPoint(NAN, 0), 0},
                   {CCPoint(1e30f, 1e30f), 0}};
    for (const auto& q : queries)
        EXPECT_EQ(layer->tileGIDAt(q.cell), q.gid) << q.cell.x << ", " << q.cell.y;

    ASSERT_NE(layer->propertyNamed("zorder"), nullptr);
    EXPECT_STREQ(layer->propertyNamed("zorder")->getCString(), "3");
    EXPECT_EQ(layer->propertyNamed("missing"), nullptr);

    // One quad per non-empty cell; children are never taken, and only tile sprites are removed.
    EXPECT_EQ(layer->tileQuadCount(), 3u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3u);
    // A sprite on the layer's own texture is still not taken as a child.
    cc::CCSprite* sprite = cc::CCSprite::createWithTexture(layer->getTexture());
    layer->addChild(sprite);
    // Both addChild forms are tried, and neither adds the sprite.
    layer->addChild(sprite, 1, 2);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->removeChild(sprite, true);
    // Removing a sprite that is not a child, or null, leaves every quad in place.
    layer->removeChild(nullptr, true);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 1)), 1u);

    // The reused tile sprite holds the last cell's quad: removing it empties that cell.
    layer->removeChild(cc::CCTMXLayerTestPeer::reusedTile(layer), true);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2u);
    EXPECT_EQ(layer->tileQuadCount(), 2u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 1)), 0u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(2, 0)), 4u);
}

// A layer draws from one image: cells of another tileset, or past the end of the
// chosen one's image, are left undrawn and reported once.
TEST_F(TMXLayerTest, CellsOutsideTheChosenTilesetAreNotDrawn)
{
    // Both tilesets use the same four-colour image; "a" starts at GID 1 and "b" at GID 5.
    writeSolidTileset("maps/a.png", 8, kFourColours);
    writeSolidTileset("maps/b.png", 8, kFourColours);
    CCTMXTiledMap* map = load(tmxMap(tmxTileset(1, "a", "a.png", 8) + tmxTileset(5, "b", "b.png", 8) +
                                         tmxLayer("mixed", 4, 1, tmxData(cells({1, 6, 9, 0x40000002u}))),
                                     4, 1, 8, 8));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = map->layerNamed("mixed");
    ASSERT_NE(layer, nullptr);
    // The test expects the later tileset, "b", to be chosen. Only the cell holding GID 6 gets a
    // quad, and the other three cells are counted in one line naming the file, the layer and "b".
    EXPECT_EQ(layer->getTileSet()->m_sName, "b");
    EXPECT_EQ(layer->tileQuadCount(), 1u);
    EXPECT_TRUE(
        files.logged({files.folders.resources() + "maps/map.tmx", "layer \"mixed\"", "3 cells", "tileset \"b\""}));
    EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 0)), 1u);  // the cells keep their ids
}

// The game asks such a layer for its cells (walls), so it stays, drawing nothing.
TEST_F(TMXLayerTest, ALayerWhoseImageIsMissingKeepsItsCells)
{
    // Missing, or refused for leaving the resource root: either way the line names it.
    for (const char* image : {"gone.png", "../../gone.png"}) {
        SCOPED_TRACE(image);
        // Cleared on each pass so the second image's line is checked on its own.
        files.logLines.clear();
        CCTMXTiledMap* map = load(tmxMap(tmxTileset(1, "t", image, 8) + tmxLayer("stop", 2, 1, tmxData({1, 2})), 2, 1,
                                         8, 8),
                                  "maps/walls.tmx");
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->layerNamed("stop");
        ASSERT_NE(layer, nullptr);
        // The cell keeps its GID 2 even though nothing can be drawn for it.
        EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 0)), 2u);
        EXPECT_EQ(layer->tileQuadCount(), 0u);
        EXPECT_TRUE(files.logged({files.folders.resources() + "maps/walls.tmx", "layer \"stop\"",
                                  std::string(image) + "\" cannot be loaded"}));
        // After clearing, visiting the map must leave the window as it was: pixel (4, 4) stays
        // fully transparent.
        clear();
        map->visit();
        EXPECT_EQ(testsupport::readPixel(4, 4), (testsupport::Pixel{0, 0, 0, 0}));
    }
}

// 16-bit indices reach 16,384 quads: the tiles past them are left out, said once.
TEST_F(TMXLayerTest, TilesBeyondWhatOneAtlasHoldsAreNotDrawn)
{
    // 2-pixel tiles keep the image small. 130 x 130 = 16,900 cells is 516 more than kMaxQuads.
    writeSolidTileset("maps/tiles.png", 2, kFourColours);
    // zlib keeps the 130 x 130 x 4 = 67,600 bytes of GIDs short in the file.
    CCTMXTiledMap* map =
        load(tmxMap(tmxTileset(1, "t", "tiles.png", 2) +
                        tmxLayer("big", 130, 130, tmxData(std::vector<uint32_t>(130 * 130, 1), TmxEncoding::Zlib)),
                    130, 130, 2, 2));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = map->layerNamed("big");
    EXPECT_EQ(layer->tileQuadCount(), cc::CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), cc::CCTextureAtlas::kMaxQuads);
    EXPECT_TRUE(
        files.logged({files.folders.resources() + "maps/map.tmx", "layer \"big\"", "more than 16384 tiles"}));
    // The last cell has no quad but still reports its GID.
    EXPECT_EQ(layer->tileGIDAt(CCPoint(129, 129)), 1u);
}

} // namespace
