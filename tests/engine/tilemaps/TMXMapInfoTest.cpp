/*
 * Parses TMX XML with CCTMXMapInfo::formatWithTMXFile and checks the result: decoded layer GIDs,
 * map and layer attributes, object groups and their points, where properties land, external
 * tileset files and tile rectangles from rectForGID. It also checks the refusal of malformed,
 * oversized or unsupported input. The fixture writes each map under the resource root through
 * tilemaptest::Folders, which also captures log lines, so tests check both the parsed structures
 * and the exact messages. Helpers cast the info's array entries back to layer, tileset and object
 * group types, and copy a layer's GIDs out for comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TileMapTestSupport.h"
#include "support/zip_support/ZipUtils.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"

using cc::CCDictionary;
using cc::CCRect;
using cc::CCSize;
using cc::CCTMXLayerInfo;
using cc::CCTMXMapInfo;
using cc::CCTMXObjectGroup;
using cc::CCTMXTilesetInfo;
using fixtures::tmxData;
using fixtures::TmxEncoding;
using fixtures::tmxLayer;
using fixtures::tmxMap;
using tilemaptest::text;

namespace {

class TMXMapInfoTest : public ::testing::Test {
protected:
    // Writes the XML under the given path and parses it by that same relative name. The default
    // name is the one the log expectations below look for.
    CCTMXMapInfo* read(const std::string& xml, const std::string& name = "maps/level.tmx")
    {
        files.write(name, xml);
        return CCTMXMapInfo::formatWithTMXFile(name.c_str());
    }

    // The static casts assume each array holds only the type its getter is named for.
    static CCTMXLayerInfo* layer(CCTMXMapInfo* map, unsigned index)
    {
        return static_cast<CCTMXLayerInfo*>(map->getLayers()->objectAtIndex(index));
    }
    static CCTMXTilesetInfo* tileset(CCTMXMapInfo* map, unsigned index)
    {
        return static_cast<CCTMXTilesetInfo*>(map->getTilesets()->objectAtIndex(index));
    }
    static CCTMXObjectGroup* group(CCTMXMapInfo* map, unsigned index)
    {
        return static_cast<CCTMXObjectGroup*>(map->getObjectGroups()->objectAtIndex(index));
    }
    // Copies width x height GIDs. An empty vector means the layer kept no tiles, as refused layers
    // do.
    static std::vector<uint32_t> tiles(CCTMXLayerInfo* info)
    {
        if (!info->m_pTiles)
            return {};
        // The layer size is held as floats, so the product is taken before converting to size_t.
        const size_t n = size_t(info->m_tLayerSize.width * info->m_tLayerSize.height);
        return std::vector<uint32_t>(info->m_pTiles, info->m_pTiles + n);
    }
    tilemaptest::Folders files;
};

// Twelve GIDs for a 4 x 3 layer, several with high bits set. Comparing kGids whole shows those
// bits survive decoding unchanged.
const std::vector<uint32_t> kGids = {1, 0, 0x80000005u, 7, 0x20000002u, 3, 0, 1, 0xC0000009u, 3, 4, 5};

// The compressed layer comes first: its flags must not carry over to the plain one.
TEST_F(TMXMapInfoTest, LayerDataDecodesAlikeInEveryEncoding)
{
    CCTMXMapInfo* map = read(tmxMap(tmxLayer("zlib", 4, 3, tmxData(kGids, TmxEncoding::Zlib)) +
                                    tmxLayer("plain", 4, 3, tmxData(kGids)) +
                                    tmxLayer("gzip", 4, 3, tmxData(kGids, TmxEncoding::Gzip))));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getLayers()->count(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles(layer(map, i)), kGids) << layer(map, i)->m_sName;
        EXPECT_TRUE(layer(map, i)->m_bOwnTiles);
    }
    // Character storing is off again once parsing ends.
    EXPECT_FALSE(map->getStoringCharacters());
    // Comparing with an empty vector prints the whole log when it fails.
    EXPECT_EQ(files.logLines, std::vector<std::string>());
}

TEST_F(TMXMapInfoTest, MapGeometryAndLayerAttributes)
{
    const struct {
        const char* word;
        int orientation;
    } orientations[] = {{"orthogonal", cc::CCTMXOrientationOrtho},
                        {"isometric", cc::CCTMXOrientationIso},
                        {"hexagonal", cc::CCTMXOrientationHex}};
    // Each orientation word must give its own enum value, while size and tile size come straight
    // from the map attributes.
    for (const auto& c : orientations) {
        CCTMXMapInfo* map = read(tmxMap("", 20, 15, 64, 32, c.word));
        ASSERT_NE(map, nullptr) << c.word;
        EXPECT_EQ(map->getOrientation(), c.orientation) << c.word;
        EXPECT_TRUE(map->getMapSize().equals(CCSize(20, 15)));
        EXPECT_TRUE(map->getTileSize().equals(CCSize(64, 32)));
    }

    // One GID per layer, so the five layers differ only in their attributes.
    const std::string one = tmxData({1});
    CCTMXMapInfo* map =
        read(tmxMap(tmxLayer("plain", 1, 1, one) + tmxLayer("hidden", 1, 1, one, " visible=\"0\" opacity=\"0.5\"") +
                    tmxLayer("shown", 1, 1, one, " visible=\"1\" opacity=\"1\" x=\"2\" y=\"-1\"") +
                    tmxLayer("clear", 1, 1, one, " opacity=\"0\"") + tmxLayer("over", 1, 1, one, " opacity=\"7\"")));
    ASSERT_NE(map, nullptr);
    // Opacity 0.5 becomes 127, since 255 x 0.5 = 127.5 is cut down, and 7 is held at 255. A
    // missing opacity or visible attribute means 255 and visible. x and y are kept as given,
    // including -1.
    const struct {
        const char* name;
        bool visible;
        int opacity;
        float x, y;
    } expected[] = {{"plain", true, 255, 0, 0},
                    {"hidden", false, 127, 0, 0},
                    {"shown", true, 255, 2, -1},
                    {"clear", true, 0, 0, 0},
                    {"over", true, 255, 0, 0}};
    ASSERT_EQ(map->getLayers()->count(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        CCTMXLayerInfo* info = layer(map, i);
        EXPECT_EQ(info->m_sName, expected[i].name);
        EXPECT_EQ(info->m_bVisible, expected[i].visible) << expected[i].name;
        EXPECT_EQ(int(info->m_cOpacity), expected[i].opacity) << expected[i].name;
        EXPECT_EQ(info->m_tOffset.x, expected[i].x) << expected[i].name;
        EXPECT_EQ(info->m_tOffset.y, expected[i].y) << expected[i].name;
    }
}

TEST_F(TMXMapInfoTest, ObjectsHaveEveryKeyAndYMeasuredFromTheBottom)
{
    // The group's x="2" counts in tiles, so with 32-pixel tiles it becomes a 64-pixel offset; the
    // empty group's y="1" likewise becomes 32.
    CCTMXMapInfo* map =
        read(tmxMap("<objectgroup name=\"PlayerStart\" x=\"2\">\n"
                    " <properties><property name=\"team\" value=\"red\"/></properties>\n"
                    " <object name=\"BornPoint\" type=\"spawn\" x=\"10\" y=\"64\" width=\"16\" height=\"32\"/>\n"
                    " <object name=\"BornPoint\" x=\"12.7\" y=\"64\"/>\n"
                    " <object x=\"0\" y=\"0\">\n"
                    "  <properties><property name=\"hp\" value=\"9\"/></properties>\n"
                    "  <polygon points=\"0,0 32,0 32,-16\"/>\n"
                    " </object>\n"
                    " <object name=\"edge\" x=\"0\" y=\"0\"><polygon points=\"1,2  3 \"/></object>\n"
                    "</objectgroup>\n"
                    "<objectgroup name=\"Empty\" y=\"1\"/>",
                    10, 10, 32, 32));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getObjectGroups()->count(), 2u);
    CCTMXObjectGroup* start = group(map, 0);
    EXPECT_STREQ(start->getGroupName(), "PlayerStart");
    EXPECT_EQ(start->getPositionOffset().x, 64);
    EXPECT_EQ(start->getPositionOffset().y, 0);
    EXPECT_EQ(text(start->getProperties(), "team"), "red");
    ASSERT_EQ(start->getObjects()->count(), 4u);

    struct Expected {
        const char *name, *type, *width, *height, *gid, *x, *y;
    };
    // y is turned to count up from the bottom of the 10 x 32 = 320-pixel map, less the object's
    // height: 320 - 64 - 32 = 224 for the first object. x gains the 64-pixel offset: 10 + 64 = 74.
    // Attributes an object lacks still exist as keys, holding empty text.
    const Expected objects[] = {{"BornPoint", "spawn", "16", "32", "", "74", "224"},
                                {"BornPoint", "", "", "", "", "76", "256"},  // x 12.7 counts as 12
                                {"", "", "", "", "", "64", "320"},
                                {"edge", "", "", "", "", "64", "320"}};
    for (unsigned i = 0; i < 4; ++i) {
        CCDictionary* object = static_cast<CCDictionary*>(start->getObjects()->objectAtIndex(i));
        const Expected& e = objects[i];
        EXPECT_EQ(text(object, "name"), e.name) << i;
        EXPECT_EQ(text(object, "type"), e.type) << i;
        EXPECT_EQ(text(object, "width"), e.width) << i;
        EXPECT_EQ(text(object, "height"), e.height) << i;
        EXPECT_EQ(text(object, "gid"), e.gid) << i;
        EXPECT_EQ(text(object, "x"), e.x) << i;
        EXPECT_EQ(text(object, "y"), e.y) << i;
    }

    // An empty name finds the first unnamed object, the third in the group.
    CCDictionary* unnamed = start->objectNamed("");
    ASSERT_EQ(unnamed, start->getObjects()->objectAtIndex(2));
    EXPECT_EQ(text(unnamed, "hp"), "9");
    // Points keep the group offset and stay downwards, relative to the object.
    cc::CCArray* points = dynamic_cast<cc::CCArray*>(unnamed->objectForKey(std::string("points")));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 3u);
    // From "0,0 32,0 32,-16", x gains the 64-pixel group offset and y is kept as written, with no
    // flip.
    const char* pointXY[][2] = {{"64", "0"}, {"96", "0"}, {"96", "-16"}};
    for (unsigned i = 0; i < 3; ++i) {
        CCDictionary* point = static_cast<CCDictionary*>(points->objectAtIndex(i));
        EXPECT_EQ(text(point, "x"), pointXY[i][0]);
        EXPECT_EQ(text(point, "y"), pointXY[i][1]);
    }
    // An empty piece between two spaces is a point without coordinates; none after a trailing space.
    points = static_cast<cc::CCArray*>(start->objectNamed("edge")->objectForKey(std::string("points")));
    // "1,2  3 " splits on single spaces into "1,2", an empty piece and "3"; the trailing space
    // adds no point.
    ASSERT_EQ(points->count(), 3u);
    EXPECT_EQ(text(static_cast<CCDictionary*>(points->objectAtIndex(0)), "y"), "2");
    EXPECT_EQ(static_cast<CCDictionary*>(points->objectAtIndex(1))->count(), 0u);
    // "3" has no comma, so only x is set, to 3 + 64 = 67.
    EXPECT_EQ(text(static_cast<CCDictionary*>(points->objectAtIndex(2)), "x"), "67");
    EXPECT_EQ(text(static_cast<CCDictionary*>(points->objectAtIndex(2)), "y"), "<absent>");

    // Name lookup returns the first match and compares case-sensitively.
    EXPECT_EQ(text(start->objectNamed("BornPoint"), "type"), "spawn");  // the first of two
    EXPECT_EQ(start->objectNamed("bornpoint"), nullptr);
    EXPECT_EQ(group(map, 1)->objectNamed("BornPoint"), nullptr);
    // A group with no objects still gets its offset: 1 tile of 32 pixels.
    EXPECT_EQ(group(map, 1)->getPositionOffset().y, 32);
}

TEST_F(TMXMapInfoTest, PropertiesGoToTheElementHoldingThem)
{
    // Each property block goes to the element around it: music to the map, zorder to the layer and
    // kind to tile 3. The block directly inside the tileset and the bare property outside any
    // block reach neither the map nor the tile.
    CCTMXMapInfo* map = read(tmxMap(
        "<properties><property name=\"music\" value=\"battle.mp3\"/></properties>\n"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">\n"
        " <image source=\"t.png\"/>\n"
        " <tile id=\"3\"><properties><property name=\"kind\" value=\"wall\"/></properties></tile>\n"
        " <properties><property name=\"stray\" value=\"x\"/></properties>\n"
        "</tileset>\n" +
        tmxLayer("stop", 1, 1, "<properties><property name=\"zorder\" value=\"2\"/></properties>" + tmxData({4})) +
        "<property name=\"loose\" value=\"y\"/>"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getProperties()->count(), 1u);
    EXPECT_EQ(text(map->getProperties(), "music"), "battle.mp3");
    EXPECT_EQ(text(layer(map, 0)->getProperties(), "zorder"), "2");

    CCDictionary* tileProperties = map->getTileProperties();
    ASSERT_EQ(tileProperties->count(), 1u);
    // Tile id 3 in a tileset starting at GID 1 is keyed by GID 3 + 1 = 4, a long key.
    CCDictionary* wall = dynamic_cast<CCDictionary*>(tileProperties->objectForKey(4L));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->count(), 1u);  // the tileset's own property did not land on the tile
    EXPECT_EQ(text(wall, "kind"), "wall");
    // No parent element is left current after parsing.
    EXPECT_EQ(map->getParentElement(), cc::TMXPropertyNone);
}

TEST_F(TMXMapInfoTest, ExternalTilesetsAreReadRelativeToTheMap)
{
    // The file's own firstgid of 99 gives way to the 5 the map gives it.
    files.write(
        "maps/sets/ground.tsx",
        "<tileset firstgid=\"99\" name=\"ground\" tilewidth=\"16\" tileheight=\"8\" spacing=\"1\" margin=\"2\">\n"
        " <image source=\"img/ground.png\"/>\n"
        " <tile id=\"0\"><properties><property name=\"p\" value=\"v\"/></properties></tile>\n"
        "</tileset>");
    // This tileset file points at yet another file, which is refused rather than followed.
    files.write("maps/sets/nested.tsx", "<tileset source=\"sets/ground.tsx\" firstgid=\"70\"/>");
    files.write("above.tsx", "<tileset name=\"above\"><image source=\"../top.png\"/></tileset>");
    // Of seven mentions, three tilesets are kept: ground, above and inline. The map itself, the
    // file outside the root, the nested file and the missing file are dropped.
    CCTMXMapInfo* map =
        read(tmxMap("<tileset firstgid=\"5\" source=\"sets/ground.tsx\"/>\n"
                    "<tileset firstgid=\"20\" source=\"level.tmx\"/>\n"
                    "<tileset firstgid=\"30\" source=\"../above.tsx\"/>\n"
                    "<tileset firstgid=\"35\" source=\"../../outside.tsx\"/>\n"
                    "<tileset firstgid=\"40\" source=\"sets/nested.tsx\"/>\n"
                    "<tileset firstgid=\"45\" source=\"sets/missing.tsx\"/>\n"
                    "<tileset firstgid=\"50\" name=\"inline\" tilewidth=\"32\" tileheight=\"32\">\n"
                    " <image source=\"../../secret.png\"/>\n"
                    "</tileset>"));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets()->count(), 3u);

    CCTMXTilesetInfo* ground = tileset(map, 0);
    EXPECT_EQ(ground->m_sName, "ground");
    EXPECT_EQ(ground->m_uFirstGid, 5u);
    EXPECT_TRUE(ground->m_tTileSize.equals(CCSize(16, 8)));
    EXPECT_EQ(ground->m_uSpacing, 1u);
    EXPECT_EQ(ground->m_uMargin, 2u);
    // The image path is resolved against the map's folder, maps/, not the tileset file's folder,
    // maps/sets/.
    EXPECT_EQ(ground->m_sSourceImage, files.folders.resources() + "maps/img/ground.png");
    // Tile id 0 under first GID 5 is keyed by 5.
    EXPECT_NE(map->getTileProperties()->objectForKey(5L), nullptr);

    // ".." may climb to the resource root, not above it; nested names stay relative to the map.
    EXPECT_EQ(tileset(map, 1)->m_sName, "above");
    EXPECT_EQ(tileset(map, 1)->m_uFirstGid, 30u);
    // ../above.tsx seen from maps/ is the root's above.tsx. Its ../top.png, also read against
    // maps/, is the root's top.png.
    EXPECT_EQ(tileset(map, 1)->m_sSourceImage, files.folders.resources() + "top.png");

    // A tileset file that could not be read leaves its first GID to nobody.
    EXPECT_EQ(tileset(map, 2)->m_sName, "inline");
    EXPECT_EQ(tileset(map, 2)->m_uFirstGid, 50u);
    // The inline tileset's image leads outside the root, so the tileset is kept with its raw image
    // name and an empty resolved source.
    EXPECT_EQ(tileset(map, 2)->m_sSourceImage, "");
    EXPECT_EQ(tileset(map, 2)->m_sImageName, "../../secret.png");

    // Every refusal line starts with the map's full path.
    const std::string mapPath = files.folders.resources() + "maps/level.tmx";
    EXPECT_TRUE(files.logged({mapPath, "\"level.tmx\" names the map itself"}));
    EXPECT_TRUE(files.logged({mapPath, "\"../../outside.tsx\" names no file inside the resource root"}));
    EXPECT_TRUE(files.logged({mapPath, "names another file, \"sets/ground.tsx\""}));
    EXPECT_TRUE(files.logged({mapPath, "\"../../secret.png\" names no file inside the resource root"}));
}

TEST_F(TMXMapInfoTest, RectForGIDWalksTheImageRowByRow)
{
    const struct {
        float imageWidth;
        unsigned margin, spacing, firstGid, gid;
        CCRect rect;
    } cases[] = {
        {256, 0, 0, 1, 10, CCRect(32, 32, 32, 32)},
        {256, 0, 0, 1, 10 | 0xE0000000u, CCRect(32, 32, 32, 32)},  // flags ignored
        {256, 0, 0, 1, 1, CCRect(0, 0, 32, 32)},
        {260, 2, 2, 1, 7, CCRect(2 + 6 * 34, 2, 32, 32)},  // seven columns
        {260, 2, 2, 1, 8, CCRect(2, 36, 32, 32)},
        {30, 0, 0, 1, 1, CCRect()},  // narrower than one tile: no columns, no rectangle
    };
    // With 32-pixel tiles the cases follow columns = (imageWidth - 2 x margin + spacing) / (32 +
    // spacing), cut down: 256 gives 8, and 260 with margin 2 and spacing 2 gives 258 / 34 = 7. GID
    // 10 is index 9, column 1 of row 1, at (32, 32). GID 8 with seven columns starts row 1, at (2,
    // 2 + 34).
    for (const auto& c : cases) {
        // Only the fields rectForGID reads are set.
        cc::CCRefPtr<CCTMXTilesetInfo> info = cc::CCRefPtr<CCTMXTilesetInfo>::adopt(new CCTMXTilesetInfo());
        info->m_tTileSize = CCSize(32, 32);
        info->m_tImageSize = CCSize(c.imageWidth, 256);
        info->m_uMargin = c.margin;
        info->m_uSpacing = c.spacing;
        info->m_uFirstGid = c.firstGid;
        const CCRect rect = info->rectForGID(c.gid);
        // The mask keeps the low 29 bits, so the message shows the GID without its top three bits.
        EXPECT_TRUE(rect.equals(c.rect)) << "gid " << (c.gid & 0x1FFFFFFF) << " image " << c.imageWidth << ": ("
                                         << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
                                         << rect.size.height << ")";
    }
    // Built on the stack with no tile size set, it must still give an empty rectangle.
    CCTMXTilesetInfo zeroTiles;
    zeroTiles.m_tImageSize = CCSize(64, 64);
    EXPECT_TRUE(zeroTiles.rectForGID(1).equals(CCRect()));
}

// A refused layer keeps no tiles and says why; the layer after it is unaffected.
TEST_F(TMXMapInfoTest, HostileLayerDataIsRefused)
{
    // These four GIDs fill the valid "next" layer and the data of the size cases.
    const std::vector<uint32_t> four = {1, 2, 3, 4};
    // A 2 x 2 layer needs 4 GIDs of 4 bytes, 16 bytes in all: three GIDs give 12 bytes and five
    // give 20. A compressed stream of the wrong length is refused just the same. "not deflate"
    // labels plain Base64 bytes as zlib. 100000 x 100000 is 10^10 tiles, beyond what 32 bits
    // count.
    const struct {
        const char* name;
        int width, height;
        std::string data;
        const char* reason;
    } cases[] = {
        {"short", 2, 2, tmxData({1, 2, 3}), "holds 12 bytes where its size needs 16"},
        {"long", 2, 2, tmxData({1, 2, 3, 4, 5}), "holds 20 bytes where its size needs 16"},
        {"short zlib", 2, 2, tmxData({1, 2, 3}, TmxEncoding::Zlib), "holds 12 bytes"},
        {"long gzip", 2, 2, tmxData(std::vector<uint32_t>(400, 1), TmxEncoding::Gzip), "does not inflate to the 16 bytes"},
        // Megabytes of zeros from a few kilobytes: refused once 16 bytes are out.
        {"bomb", 2, 2, tmxData(std::vector<uint32_t>(1u << 20, 0), TmxEncoding::Zlib), "does not inflate to the 16 bytes"},
        {"csv", 2, 2, "<data encoding=\"csv\">1,2,3,4</data>", "data is not Base64"},
        {"xml", 2, 2, "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/></data>",
         "data holds elements"},
        // Chunks filling exactly width x height tiles, as an infinite map might write them.
        {"chunk", 2, 2, "<data encoding=\"base64\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">AQAAAAIAAAADAAAABAAAAA==</chunk></data>",
         "data holds elements"},
        {"zstd", 2, 2, "<data encoding=\"base64\" compression=\"zstd\">AQAAAAIAAAADAAAABAAAAA==</data>",
         "neither gzip nor zlib"},
        {"not deflate", 2, 2, "<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAADAAAABAAAAA==</data>",
         "does not inflate"},
        {"bad base64", 2, 2, "<data encoding=\"base64\">Q===</data>", "not valid Base64"},
        {"empty", 2, 2, "<data encoding=\"base64\"></data>", "holds 0 bytes"},
        {"fraction", 0, 2, tmxData(four), "size is not a usable number of tiles"},
        {"negative", -2, -2, tmxData(four), "size is not a usable number of tiles"},
        {"huge", 100000, 100000, tmxData(four, TmxEncoding::Zlib), "size is not a usable number of tiles"},
        {"zero", 0, 0, tmxData(four), "size is not a usable number of tiles"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets its own file, so the logged line names that file.
        const std::string name = "maps/hostile" + std::to_string(n++) + ".tmx";
        std::string bad = tmxLayer(c.name, c.width, c.height, c.data);
        // tmxLayer takes whole numbers, so the 1.5 width is written by hand.
        if (std::string(c.name) == "fraction")
            bad = "<layer name=\"fraction\" width=\"1.5\" height=\"2\">" + c.data + "</layer>";
        // Cleared on each pass so a line from an earlier case cannot satisfy this one.
        files.logLines.clear();
        CCTMXMapInfo* map = read(tmxMap(bad + tmxLayer("next", 2, 2, tmxData(four))), name);
        ASSERT_NE(map, nullptr) << c.name;
        ASSERT_EQ(map->getLayers()->count(), 2u) << c.name;
        EXPECT_EQ(layer(map, 0)->m_pTiles, nullptr) << c.name;
        EXPECT_TRUE(files.logged({name, std::string("layer \"") + c.name + "\"", c.reason}))
            << c.name << ": " << (files.logLines.empty() ? "no log" : files.logLines[0]);
        EXPECT_EQ(tiles(layer(map, 1)), four) << c.name;
        // A refused layer adds no tile properties.
        EXPECT_EQ(map->getTileProperties()->count(), 0u) << c.name;
    }
}

TEST_F(TMXMapInfoTest, ElementsOutOfPlaceAreIgnored)
{
    // Elements sit outside where the reader takes them. At map level: an image, a tile, an object,
    // a polygon and data. Inside a layer: a map, a layer and an image. Inside a group: a polygon
    // directly in it, an object within an object and a layer.
    std::string xml = tmxMap(
        "<image source=\"a.png\"/>\n"
        "<tile id=\"1\"><properties><property name=\"a\" value=\"b\"/></properties></tile>\n"
        "<object name=\"o\" x=\"1\" y=\"1\"/>\n"
        "<polygon points=\"1,1\"/>\n"
        "<data encoding=\"base64\">AQAAAA==</data>\n"
        "<layer name=\"L\" width=\"1\" height=\"1\">\n"
        " <map orientation=\"isometric\"/><layer name=\"inner\"/>\n"
        " <image source=\"b.png\"/>\n" +
        tmxData({1}) +
        "</layer>\n"
        "<objectgroup name=\"g\"><polygon points=\"1,1\"/>\n"
        " <object name=\"o\" x=\"1\" y=\"1\"><object name=\"nested\"/></object>\n"
        " <layer name=\"in group\"/>\n"
        "</objectgroup>");
    xml.insert(xml.find("<map"), "<objectgroup name=\"early\"/>\n");  // a second root, before the map
    CCTMXMapInfo* map = read(xml);
    ASSERT_NE(map, nullptr);
    // The inner map element's isometric orientation is not applied.
    EXPECT_EQ(map->getOrientation(), cc::CCTMXOrientationOrtho);
    ASSERT_EQ(map->getLayers()->count(), 1u);
    EXPECT_EQ(tiles(layer(map, 0)), std::vector<uint32_t>{1});
    // The image and tile at map level create neither tilesets nor tile properties.
    EXPECT_EQ(map->getTilesets()->count(), 0u);
    EXPECT_EQ(map->getTileProperties()->count(), 0u);
    // The early root group is not read; only "g" counts.
    ASSERT_EQ(map->getObjectGroups()->count(), 1u);
    CCTMXObjectGroup* g = group(map, 0);
    EXPECT_STREQ(g->getGroupName(), "g");
    ASSERT_EQ(g->getObjects()->count(), 1u);
    // The polygon sat in the group, not in the object, so "o" has no points.
    EXPECT_EQ(g->objectNamed("o")->objectForKey(std::string("points")), nullptr);
}

TEST_F(TMXMapInfoTest, MapsThatCannotBeReadGiveNull)
{
    EXPECT_EQ(CCTMXMapInfo::formatWithTMXFile("maps/none.tmx"), nullptr);
    // Only the lookup says the file is missing; the map reader adds nothing.
    EXPECT_EQ(files.logLines, std::vector<std::string>{"Engine: maps/none.tmx: not found\n"});

    // Each file exists but fails on its content, giving null and a line with the file name and the
    // reason.
    const struct {
        const char* file;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"maps/cut.tmx", "<map orientation=\"orthogonal\"><layer>", "is not well-formed XML"},
        {"maps/empty.tmx", "", "is not well-formed XML"},
        {"maps/other.tmx", "<tileset name=\"t\"/>", "the file has no map element"},
        {"maps/staggered.tmx", tmxMap("", 4, 4, 32, 32, "staggered"), "orientation \"staggered\" is not supported"},
        {"maps/infinite.tmx",
         "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\" infinite=\"1\">" +
             tmxLayer("L", 2, 2,
                      "<data encoding=\"base64\"><chunk x=\"4\" y=\"4\" width=\"2\" height=\"2\">"
                      "AQAAAAIAAAADAAAABAAAAA==</chunk></data>") +
             "</map>",
         "infinite maps are not supported"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.xml, c.file), nullptr) << c.file;
        EXPECT_TRUE(files.logged({c.file, c.reason})) << c.file;
    }
}

// Features the reader does not draw are named, all in one line; the rest of the map is read.
TEST_F(TMXMapInfoTest, UnsupportedFeaturesAreNamedInOneLine)
{
    const std::string layerOne = tmxLayer("L", 1, 1, tmxData({1}));
    // Hexagons as the reader draws them: stagger axis x, index odd, and side length 16, half the
    // 32-pixel tile width.
    const std::string hexagons = "<map orientation=\"hexagonal\" width=\"1\" height=\"1\" tilewidth=\"32\" "
                                 "tileheight=\"28\" hexsidelength=\"16\" staggeraxis=\"x\" staggerindex=\"odd\"";
    // Image layers appear twice but are named once. The layer inside the group is not read, so
    // each map has only layer L.
    const struct {
        const char* what;
        std::string xml;
        std::vector<std::string> features;  // empty: no line
    } cases[] = {
        {"plain", tmxMap(layerOne), {}},
        {"hexagons as drawn", hexagons + ">" + layerOne + "</map>", {}},
        {"other hexagons", "<map orientation=\"hexagonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"28\" "
                           "hexsidelength=\"10\" staggeraxis=\"y\" staggerindex=\"even\">" + layerOne + "</map>",
         {"stagger axis other than x", "stagger index other than odd", "side length other than half"}},
        {"tileset extras",
         tmxMap("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><tileoffset x=\"2\" y=\"3\"/>"
                "<image source=\"t.png\" trans=\"ff00ff\"/></tileset>" + layerOne),
         {"tile offset", "colour key"}},
        {"other layers",
         tmxMap("<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>"
                "<group name=\"g\">" + tmxLayer("inner", 1, 1, tmxData({1})) + "</group>" + layerOne +
                "<imagelayer name=\"again\"/>"),
         {"image layers", "group layers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.logLines.clear();
        CCTMXMapInfo* map = read(c.xml, "maps/features.tmx");
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getLayers()->count(), 1u);
        EXPECT_EQ(tiles(layer(map, 0)), std::vector<uint32_t>{1});
        if (c.features.empty()) {
            // The streamed logLines[0] is only evaluated when the expectation fails, that is, when
            // the vector is not empty.
            EXPECT_TRUE(files.logLines.empty()) << files.logLines[0];
            continue;
        }
        // Every feature of a case must sit in that single line.
        ASSERT_EQ(files.logLines.size(), 1u);
        std::vector<std::string> expected = {"maps/features.tmx", "not support"};
        expected.insert(expected.end(), c.features.begin(), c.features.end());
        EXPECT_TRUE(files.logged(expected)) << files.logLines[0];
    }
}

// A file named again and again is read once: every mention gets the tileset and its
// tile properties under its own first GID, and a missing file is refused once.
TEST_F(TMXMapInfoTest, ExternalTilesetsNamedOftenAreReadOnce)
{
    // Tile id 2 is keyed by GID 3 + 10i for the mention whose first GID is 1 + 10i.
    files.write("maps/sets/props.tsx", "<tileset name=\"props\" tilewidth=\"8\" tileheight=\"8\"><image source=\"p.png\"/>"
                                       "<tile id=\"2\"><properties><property name=\"k\" value=\"v\"/></properties></tile>"
                                       "</tileset>");
    std::string body;
    const int mentions = 2000;
    for (int i = 0; i < mentions; ++i) {
        const std::string gid = std::to_string(1 + 10 * i);
        // Odd mentions spell the path sets/props.tsx and even ones sets/./props.tsx; both name the
        // same file.
        body += "<tileset firstgid=\"" + gid + "\" source=\"" + (i % 2 ? "sets/props.tsx" : "sets/./props.tsx") + "\"/>";
        // The missing file is also named 2000 times, each under the same first GID as the props
        // mention before it.
        body += "<tileset firstgid=\"" + gid + "\" source=\"sets/missing.tsx\"/>";
    }
    CCTMXMapInfo* map = read(tmxMap(body));
    ASSERT_NE(map, nullptr);
    // Only the props mentions become tilesets; the missing ones add nothing.
    ASSERT_EQ(map->getTilesets()->count(), unsigned(mentions));
    for (int i : {0, 1, mentions - 1}) {
        EXPECT_EQ(tileset(map, unsigned(i))->m_uFirstGid, unsigned(1 + 10 * i));
        EXPECT_EQ(tileset(map, unsigned(i))->m_sSourceImage, files.folders.resources() + "maps/p.png");
        EXPECT_EQ(text(static_cast<CCDictionary*>(map->getTileProperties()->objectForKey(long(3 + 10 * i))), "k"), "v");
    }
    EXPECT_EQ(map->getTileProperties()->count(), unsigned(mentions));
    // Counts log lines naming missing.tsx: one line is expected for 2000 mentions.
    int missing = 0;
    for (const std::string& line : files.logLines)
        missing += line.find("missing.tsx") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

// Counts that cost hundreds of bytes each, and tiles beyond what one inflation may
// hold, are bounded for the whole map, not per element.
TEST_F(TMXMapInfoTest, MapsPastTheirBoundsAreRefused)
{
    // Every even index holds '1', so the points attribute has kMaxItems points of one coordinate
    // each, and the trailing space adds none.
    std::string manyPoints(2 * CCTMXMapInfo::kMaxItems, ' ');
    for (size_t i = 0; i < manyPoints.size(); i += 2)
        manyPoints[i] = '1';
    std::string manyProperties = "<properties>";
    // i runs to kMaxItems inclusive, giving one property more than kMaxItems.
    for (unsigned i = 0; i <= CCTMXMapInfo::kMaxItems; ++i)
        manyProperties += "<property name=\"p" + std::to_string(i) + "\" value=\"\"/>";
    manyProperties += "</properties>";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"polygon points", "<objectgroup name=\"g\"><object x=\"0\" y=\"0\"><polygon points=\"" + manyPoints +
                               "\"/></object></objectgroup>"},
        {"map properties", manyProperties},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.logLines.clear();
        EXPECT_EQ(read(tmxMap(c.body)), nullptr);
        // Both bounds report the same message under the fixture's default file name.
        EXPECT_TRUE(files.logged({"maps/level.tmx", "holds more than 100000 objects"}));
    }

    // Layers together may not hold more tiles than one inflation may give.
    const unsigned int cap = cc::ZipUtils::getMaxInflatedLength();
    // 40 bytes is 10 GIDs of 4 bytes. The first 3 x 3 layer uses 9, and the second would bring the
    // total to 18.
    cc::ZipUtils::setMaxInflatedLength(4 * 10);
    files.logLines.clear();
    CCTMXMapInfo* map = read(tmxMap(tmxLayer("a", 3, 3, tmxData(std::vector<uint32_t>(9, 1))) +
                                    tmxLayer("b", 3, 3, tmxData(std::vector<uint32_t>(9, 1)))));
    // Restored before any assertion, since a failing ASSERT_NE returns at once and would leave the
    // lowered limit for later tests.
    cc::ZipUtils::setMaxInflatedLength(cap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(tiles(layer(map, 0)).size(), 9u);
    EXPECT_EQ(layer(map, 1)->m_pTiles, nullptr);
    // The second layer is refused for the total, not for its own 9 tiles.
    EXPECT_TRUE(files.logged({"layer \"b\"", "together hold more than 10 tiles"}));
}

} // namespace
