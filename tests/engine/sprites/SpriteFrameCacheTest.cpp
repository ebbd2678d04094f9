#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using cc::CCRect;
using cc::CCSpriteFrame;
using namespace spritetest;

namespace {

class SpriteFrameCacheTest : public SpriteTest {
protected:
    CCSpriteFrame* frame(const char* name) { return frames()->spriteFrameByName(name); }
};

// Every layout version yields the same frames; version 1 cannot say a frame is rotated, and a
// sheet without metadata is read as version 0.
TEST_F(SpriteFrameCacheTest, ReadsEveryLayoutVersion)
{
    for (int format : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE("format " + std::to_string(format));
        cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        const std::string name = "f" + std::to_string(format + 1) + "/sheet.plist";
        writeSheet(name, sheet(sheetFrames(format != 0 && format != -1), format));
        frames()->addSpriteFramesWithFile(name.c_str());
        cc::CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->textureForKey(
            ("f" + std::to_string(format + 1) + "/sheet.png").c_str());
        ASSERT_NE(texture, nullptr);

        for (const SheetFrame& expected : sheetFrames(format != 0 && format != -1)) {
            SCOPED_TRACE(expected.name);
            CCSpriteFrame* f = frame(expected.name.c_str());
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->getRectInPixels().equals(expected.rect));
            EXPECT_TRUE(f->getOffsetInPixels().equals(expected.offset));
            EXPECT_TRUE(f->getOriginalSizeInPixels().equals(expected.original));
            EXPECT_EQ(f->isRotated(), expected.rotated && format != 1);
            EXPECT_EQ(f->getTexture(), texture);
        }
        EXPECT_EQ(frame("q") != nullptr, format == 3);  // aliases exist from version 3 on
    }
}

TEST_F(SpriteFrameCacheTest, TextureIsNamedBesideTheSheetOrAfterIt)
{
    writeSheet("ui/icons.plist", sheet(sheetFrames(false), 2, "atlas.png"), "ui/atlas.png");
    frames()->addSpriteFramesWithFile("ui/icons.plist");
    ASSERT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("red.png")->getTexture(), cc::CCTextureCache::sharedTextureCache()->textureForKey("ui/atlas.png"));

    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    writeSheet("ui/icons.plist", sheet(sheetFrames(false), 2), "ui/icons.png");
    frames()->addSpriteFramesWithFile("ui/icons.plist");
    ASSERT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("red.png")->getTexture(), cc::CCTextureCache::sharedTextureCache()->textureForKey("ui/icons.png"));

    // A sheet in a subfolder may name its texture through "..".
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    write("ui/sub/icons.plist", xml(sheet(sheetFrames(false), 2, "../atlas.png")));
    frames()->addSpriteFramesWithFile("ui/sub/icons.plist");
    ASSERT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("red.png")->getTexture(), cc::CCTextureCache::sharedTextureCache()->textureForKey("ui/atlas.png"));

    // A dot in a folder's name is not an extension.
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    writeSheet("v1.2/icons", sheet(sheetFrames(false), 2), "v1.2/icons.png");
    frames()->addSpriteFramesWithFile("v1.2/icons");
    EXPECT_NE(frame("red.png"), nullptr);

    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    write("ui/packed.plist", xml(sheet(sheetFrames(false), 2, "icons.pvr.ccz")));
    frames()->addSpriteFramesWithFile("ui/packed.plist");
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_TRUE(logged({"ui/packed.plist", "cannot load its texture ui/icons.pvr.ccz"}));
}

TEST_F(SpriteFrameCacheTest, EachSheetLoadsOnceUntilRemoved)
{
    writeSheet("s.plist", sheet(sheetFrames(false), 3));
    frames()->addSpriteFramesWithFile("s.plist");
    ASSERT_NE(frame("red.png"), nullptr);

    // Removing frames through a dictionary keeps the sheet counted as loaded.
    cc::CCDictionary* framesOnly = cc::CCDictionary::create();
    cc::CCDictionary* names = cc::CCDictionary::create();
    names->setObject(cc::CCDictionary::create(), "red.png");
    framesOnly->setObject(names, "frames");
    frames()->removeSpriteFramesFromDictionary(framesOnly);
    EXPECT_EQ(frame("red.png"), nullptr);
    frames()->addSpriteFramesWithFile("s.plist");
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_NE(frame("quad.png"), nullptr);

    // Removing the sheet forgets it, but not the aliases' names: they lead nowhere.
    frames()->removeSpriteFramesFromFile("s.plist");
    EXPECT_EQ(frame("quad.png"), nullptr);
    EXPECT_EQ(frame("q"), nullptr);
    frames()->addSpriteFramesWithFile("s.plist");
    EXPECT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("q"), frame("quad.png"));
}

TEST_F(SpriteFrameCacheTest, FirstSheetKeepsANameWithItsAliases)
{
    std::vector<SheetFrame> first = {{"button.png", CCRect(0, 0, 16, 16), false, cc::CCPointZero, cc::CCSize(16, 16), {"b1"}}};
    std::vector<SheetFrame> second = {{"button.png", CCRect(16, 0, 16, 16), false, cc::CCPointZero, cc::CCSize(16, 16), {"b2"}},
                                      {"other.png", CCRect(0, 0, 8, 8), false, cc::CCPointZero, cc::CCSize(8, 8), {}}};
    writeSheet("one.plist", sheet(first, 3));
    writeSheet("two.plist", sheet(second, 3));
    frames()->addSpriteFramesWithFile("one.plist");
    frames()->addSpriteFramesWithFile("two.plist");
    ASSERT_NE(frame("button.png"), nullptr);
    EXPECT_EQ(frame("button.png")->getRectInPixels().origin.x, 0);
    EXPECT_EQ(frame("b1"), frame("button.png"));
    EXPECT_EQ(frame("b2"), nullptr);
    EXPECT_NE(frame("other.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, VersionZeroTakesTheMagnitudeOfOriginalSizes)
{
    PlistValue s = sheet({{"neg.png", CCRect(0, 0, 16, 16), false, cc::CCPointZero, cc::CCSize(40, 30), {}}}, 0);
    PlistValue& entry = s.entries[0].second.entries[0].second;
    for (auto& field : entry.entries) {
        if (field.first == "originalWidth")
            field.second = PlistValue::makeInteger(-40);
        if (field.first == "originalHeight")
            field.second = PlistValue::makeInteger(INT64_C(-2147483648));
    }
    writeSheet("neg.plist", s);
    frames()->addSpriteFramesWithFile("neg.plist");
    ASSERT_NE(frame("neg.png"), nullptr);
    EXPECT_EQ(frame("neg.png")->getOriginalSizeInPixels().width, 40);
    EXPECT_EQ(frame("neg.png")->getOriginalSizeInPixels().height, 2147483648.0f);
}

// A sheet that cannot be used adds nothing, says why against its name, and is tried again
// on the next request.
TEST_F(SpriteFrameCacheTest, UnusableSheetsAddNothingAndSayWhy)
{
    const PlistValue good = sheet({{"ok.png", CCRect(0, 0, 8, 8), false, cc::CCPointZero, cc::CCSize(8, 8), {"okay"}}}, 3);
    auto withFrames = [&](PlistValue frames) {
        PlistValue s = good;
        s.entries[0].second = std::move(frames);
        return xml(s);
    };
    auto withMetadata = [&](PlistValue metadata) {
        PlistValue s = good;
        s.entries[1].second = std::move(metadata);
        return xml(s);
    };
    auto withEntry = [&](const std::string& key, PlistValue value) {
        PlistValue s = good;
        s.entries[0].second.entries[0].second.entries.push_back({key, std::move(value)});
        return xml(s);
    };
    PlistValue extraEntry = good.entries[0].second;
    extraEntry.entries.push_back({"broken.png", str("not a frame")});
    std::string outside = folders.root() + "secret.png";
    testsupport::writeFile(outside, sheetPng());

    struct Case {
        const char* what;
        std::string bytes;  // empty name: no file at all
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing file", "", "cannot be read"},
        {"empty file", std::string("\0", 0), "cannot be read"},
        {"not a property list", "frames = {}", "cannot be read"},
        {"array at the top", xml(array({str("ok.png")})), "cannot be read"},
        {"no frames", xml(dict({{"metadata", dict({})}})), "no \"frames\""},
        {"frames not a dictionary", withFrames(str("ok.png")), "no \"frames\""},
        {"no frame at all", withFrames(dict({})), "no \"frames\""},
        {"metadata not a dictionary", withMetadata(str("3")), "\"metadata\" is not a dictionary"},
        {"unknown format", withMetadata(dict({{"format", PlistValue::makeInteger(7)}})), "unknown sprite sheet format 7"},
        {"negative format", withMetadata(dict({{"format", PlistValue::makeInteger(-1)}})), "unknown sprite sheet format -1"},
        {"one entry not a frame", withFrames(extraEntry), "frame \"broken.png\" is not a dictionary"},
        {"aliases not an array", withEntry("aliases", str("okay")), "not an array"},
        {"alias not a string", withEntry("aliases", array({dict({})})), "not a string"},
        {"texture above the sheet", withMetadata(dict({{"format", PlistValue::makeInteger(3)}, {"textureFileName", str("../../secret.png")}})),
         "leaves the resource root"},
        {"texture by absolute path", withMetadata(dict({{"format", PlistValue::makeInteger(3)}, {"textureFileName", str(outside)}})),
         "leaves the resource root"},
        {"texture missing", withMetadata(dict({{"format", PlistValue::makeInteger(3)}, {"textureFileName", str("none.png")}})),
         "cannot load its texture"},
    };
    write("sheets/hostile.png", sheetPng());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        testsupport::removeTree(folders.resources() + "sheets/hostile.plist");
        if (std::string(c.what) != "missing file")
            write("sheets/hostile.plist", c.bytes);
        logLines.clear();
        frames()->addSpriteFramesWithFile("sheets/hostile.plist");
        EXPECT_EQ(frame("ok.png"), nullptr);
        EXPECT_EQ(frame("okay"), nullptr);
        EXPECT_TRUE(logged({"sheets/hostile.plist", c.reason})) << (logLines.empty() ? "no log line" : logLines.back());

        // Not remembered: the same name loads once it is usable.
        write("sheets/hostile.plist", xml(good));
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        frames()->addSpriteFramesWithFile("sheets/hostile.plist");
        EXPECT_NE(frame("ok.png"), nullptr);
    }

    // A dictionary given directly is checked the same way.
    EXPECT_FALSE(frames()->addSpriteFramesWithDictionary(nullptr, nullptr));
}

} // namespace
