#include <functional>
#include <string>
#include <vector>

#include "Data/AITable.h"
#include "Data/ItemTable.h"
#include "GameDataTest.h"
#include "host/PropertyList.h"
#include "support/ccLog.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"

namespace {

using host::PlistValue;

using RefusalLinesTest = DataTest;

// A name that would end the line and forge the next, with a control byte in it.
const char kForged[] = "hero\nEngine: forged\x01";
const char kEscaped[] = "hero\\x0aEngine: forged\\x01";

// A binary property list holding one dictionary under key, whose only entry is named
// kForged and is not what the reader wants there.
std::string listWithForgedName(const char* key)
{
    PlistValue inner = PlistValue::makeDictionary();
    inner.entries.emplace_back(kForged, PlistValue::makeString("x"));
    PlistValue root = PlistValue::makeDictionary();
    root.entries.emplace_back(key, std::move(inner));
    std::string bytes;
    EXPECT_TRUE(host::serializePropertyList(root, host::PlistFormat::Binary, bytes));
    return bytes;
}

// A name read from a data file, quoted in a refusal, stays on the refusal's one line,
// escaped, in the engine's readers and the game's alike.
TEST_F(RefusalLinesTest, NamesFromDataFilesAreEscapedOnTheRefusalsLine)
{
    write("sheets/evil.plist", listWithForgedName("frames"));
    write("anim/evil.plist", listWithForgedName("animations"));
    const std::string map = m_Folders->writeResource(
        "maps/evil.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                         "<layer name=\"hero&#10;Engine: forged&#1;\" width=\"1\" height=\"1\">"
                         "<data encoding=\"csv\">1</data></layer></map>");
    write("item.lua", "error(\"hero\\nEngine: forged\\1\", 0)");

    const struct {
        const char* reader;
        std::function<void()> read;
        std::string line;
    } cases[] = {
        {"sprite sheet",
         [] { cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/evil.plist"); },
         std::string("Engine: sheets/evil.plist: frame \"") + kEscaped + "\" is not a dictionary"},
        {"animation list",
         [] { cc::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("anim/evil.plist"); },
         std::string("Engine: anim/evil.plist: animation \"") + kEscaped +
             "\" is not a dictionary with an array of frames"},
        {"tile map", [] { EXPECT_NE(cc::CCTMXMapInfo::formatWithTMXFile("maps/evil.tmx"), nullptr); },
         "Engine: " + map + ": layer \"" + kEscaped + "\": data is not Base64"},
        {"game script",
         [] {
             ItemTable items;
             EXPECT_FALSE(engine()->loadItemScriptFile("item.lua", items));
         },
         std::string("Engine: item.lua: failed: ") + kEscaped},
    };
    for (const auto& c : cases) {
        m_Log.clear();
        c.read();
        EXPECT_EQ(m_Log, std::vector<std::string>{c.line}) << c.reader;
    }
    cc::CCAnimationCache::purgeSharedAnimationCache();
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

// One hostile file makes a few refusal lines and then one line with the count of the
// rest, whichever reader it meets.
TEST_F(RefusalLinesTest, OneReadLogsAFewLinesThenTheirCount)
{
    write("ai.lua", "AI_Table = {} for i = 1, 5000 do AI_Table[i] = 1 end");
    std::string layers;
    for (int i = 0; i < 300; ++i)
        layers += "<layer name=\"L\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    const std::string map = m_Folders->writeResource(
        "maps/many.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">" +
                             layers + "</map>");
    const unsigned int shown = cc::CCRefusalCap::kShownLines;
    const struct {
        const char* reader;
        std::function<void()> read;
        std::string last;
    } cases[] = {
        {"game script",
         [] {
             AITable ai;
             engine()->loadAITableScriptFile("ai.lua", ai);
         },
         "Engine: ai.lua: " + std::to_string(5000 - shown) + " further refusal lines not shown"},
        {"tile map", [] { cc::CCTMXMapInfo::formatWithTMXFile("maps/many.tmx"); },
         "Engine: maps/many.tmx: " + std::to_string(300 - shown) + " further refusal lines not shown"},
    };
    for (const auto& c : cases) {
        m_Log.clear();
        c.read();
        ASSERT_EQ(m_Log.size(), shown + 1) << c.reader;
        EXPECT_EQ(m_Log.back(), c.last) << c.reader;
        // The cap ends with the read: the next refusal is logged.
        m_Log.clear();
        cc::CCLogRefusal("next", "logged");
        EXPECT_EQ(m_Log.size(), 1u) << c.reader;
    }
}

} // namespace
