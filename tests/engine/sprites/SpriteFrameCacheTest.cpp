#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

#include "FileOpenWatch.h"
#include "SpriteTestSupport.h"
#include "TempFolders.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "host/Clock.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "sprite_nodes/CCSpriteSheetLoad.h"
#include "support/CCWorkSlice.h"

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

    // A loaded sheet's frames go without a second read of its list, even one gone meanwhile.
    ASSERT_EQ(std::remove((folders.resources() + "s.plist").c_str()), 0);
    frames()->removeSpriteFramesFromFile("s.plist");
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_EQ(frame("quad.png"), nullptr);
    EXPECT_FALSE(logged({"s.plist", "cannot be read"}));
}

// A sheet can be read ahead of adding it, and what was read of a sheet stays when it is
// removed. The read kept is used while the file stays as it was: an old file is not
// opened again. Whichever way, a sheet changed on the disk since gives its frames as they
// are now, even rewritten to the same size with its old times put back.
TEST_F(SpriteFrameCacheTest, ASheetReadBeforeGivesItsFramesAsTheFileIsNow)
{
    std::vector<SheetFrame> renamed = sheetFrames(false);
    renamed[0].name = "tan.png";
    const std::string red = xml(sheet(sheetFrames(false), 3)), tan = xml(sheet(renamed, 3));
    ASSERT_EQ(red.size(), tan.size());
    const std::string path = write("s.plist", red);
    write("s.png", sheetPng());
    std::optional<testsupport::FilesCountAsOld> old;
    old.emplace();  // until the last part
    // Adds the sheet; true when its list was not opened for that.
    auto addUnopened = [&] {
        testsupport::FileOpenWatch watch({path});
        EXPECT_TRUE(watch.watching());
        frames()->addSpriteFramesWithFile("s.plist");
        return watch.opened().empty();
    };

    EXPECT_TRUE(frames()->readSpriteFramesAhead("s.plist"));
    EXPECT_EQ(frame("red.png"), nullptr) << "read, not added";
    EXPECT_TRUE(addUnopened()) << "added from the read ahead";
    ASSERT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("q"), frame("quad.png"));
    EXPECT_FALSE(frames()->readSpriteFramesAhead("s.plist")) << "loaded already";
    frames()->removeSpriteFramesFromFile("s.plist");
    EXPECT_TRUE(addUnopened()) << "added again from the read kept";
    EXPECT_NE(frame("red.png"), nullptr);

    frames()->removeSpriteFramesFromFile("s.plist");
    ASSERT_TRUE(testsupport::rewriteKeepingTimes(path, tan));
    EXPECT_FALSE(addUnopened());
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_NE(frame("tan.png"), nullptr);

    frames()->removeSpriteFramesFromFile("s.plist");
    EXPECT_TRUE(frames()->readSpriteFramesAhead("s.plist"));
    ASSERT_TRUE(testsupport::rewriteKeepingTimes(path, red));
    EXPECT_FALSE(addUnopened());
    EXPECT_NE(frame("red.png"), nullptr);
    EXPECT_EQ(frame("tan.png"), nullptr);

    // A sheet written just now is read again, whatever it holds.
    old.reset();
    const std::vector<SheetFrame> other = {
        {"other.png", CCRect(0, 0, 8, 8), false, cc::CCPointZero, cc::CCSize(8, 8), {}}};
    frames()->removeSpriteFramesFromFile("s.plist");
    EXPECT_TRUE(frames()->readSpriteFramesAhead("s.plist"));
    write("s.plist", xml(sheet(other, 3)));
    frames()->addSpriteFramesWithFile("s.plist");
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_NE(frame("other.png"), nullptr);

    EXPECT_FALSE(frames()->readSpriteFramesAhead("missing.plist"));
    EXPECT_TRUE(logged({"missing.plist", "cannot be read"}));
    frames()->addSpriteFramesWithFile("missing.plist");
    EXPECT_EQ(frame("missing.png"), nullptr);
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
        // Loaded in one call, then in slices: the same refusal.
        for (bool inSlices : {false, true}) {
            SCOPED_TRACE(inSlices ? "in slices" : "in one call");
            logLines.clear();
            if (inSlices)
                EXPECT_TRUE(cc::CCSpriteSheetLoad("sheets/hostile.plist").resume(cc::CCWorkSlice::unlimited()));
            else
                frames()->addSpriteFramesWithFile("sheets/hostile.plist");
            EXPECT_EQ(frame("ok.png"), nullptr);
            EXPECT_EQ(frame("okay"), nullptr);
            EXPECT_TRUE(logged({"sheets/hostile.plist", c.reason})) << (logLines.empty() ? "no log line" : logLines.back());
        }

        // Not remembered: the same name loads once it is usable.
        write("sheets/hostile.plist", xml(good));
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        frames()->addSpriteFramesWithFile("sheets/hostile.plist");
        EXPECT_NE(frame("ok.png"), nullptr);
    }

    // A dictionary given directly is checked the same way.
    EXPECT_FALSE(frames()->addSpriteFramesWithDictionary(nullptr, nullptr));
}

// What one frame of a sheet is: its geometry, its aliases' target and its texture.
struct FrameFacts {
    CCRect rect;
    cc::CCPoint offset;
    cc::CCSize original;
    bool rotated;
    bool aliased;
    bool operator==(const FrameFacts& o) const
    {
        return rect.equals(o.rect) && offset.equals(o.offset) && original.equals(o.original) &&
               rotated == o.rotated && aliased == o.aliased;
    }
};

// A sheet whose texture is a 512 x 256 PVR in a CCZ file: many chunks to inflate, two
// bands to upload.
class SheetInSlicesTest : public SpriteFrameCacheTest {
protected:
    void SetUp() override
    {
        SpriteFrameCacheTest::SetUp();
        std::string texels(512 * 256 * 4, '\0');
        uint32_t seed = 5;
        for (char& c : texels) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        write("big.pvr.ccz", texturetest::ccz(texturetest::pvrV3(512, 256, texturetest::kV3RGBA8888, 1, texels)));
        write("big.plist", xml(sheet(sheetFrames(true), 3, "big.pvr.ccz")));
        clock.advanceOnEachReading(1000);  // a slice of 1 us then takes one chunk
    }

    // Resumes the load a slice at a time; the number of calls it took.
    static int finish(cc::CCSpriteSheetLoad& load)
    {
        int calls = 1;
        while (!load.resume(cc::CCWorkSlice::forMicros(1)))
            ++calls;
        return calls;
    }

    std::vector<FrameFacts> facts()
    {
        std::vector<FrameFacts> all;
        for (const SheetFrame& f : sheetFrames(true)) {
            CCSpriteFrame* loaded = frame(f.name.c_str());
            EXPECT_NE(loaded, nullptr) << f.name;
            if (!loaded)
                continue;
            EXPECT_EQ(loaded->getTexture(), cc::CCTextureCache::sharedTextureCache()->textureForKey("big.pvr.ccz"));
            all.push_back({loaded->getRectInPixels(), loaded->getOffsetInPixels(), loaded->getOriginalSizeInPixels(),
                           loaded->isRotated(), frame("q") == frame("quad.png")});
        }
        return all;
    }

    std::string texturePixels()
    {
        draw(frame("red.png")->getTexture(), 1);
        return readPixels(512, 256);
    }

    host::ManualClock clock;
};

// The frames and the texture pixels are those of a load in one call; nothing shows
// before the last slice.
TEST_F(SheetInSlicesTest, SlicedLoadMatchesOneCall)
{
    cc::CCSpriteSheetLoad load("big.plist");
    EXPECT_FALSE(load.resume(cc::CCWorkSlice::forMicros(1)));
    EXPECT_FALSE(load.resume(cc::CCWorkSlice::forMicros(1)));
    EXPECT_EQ(frame("red.png"), nullptr);
    EXPECT_GT(finish(load), 4);
    EXPECT_TRUE(load.isFinished());
    const std::vector<FrameFacts> sliced = facts();
    const std::string slicedPixels = texturePixels();
    EXPECT_NE(slicedPixels, std::string(slicedPixels.size(), '\0'));

    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cc::CCTextureCache::purgeSharedTextureCache();
    frames()->addSpriteFramesWithFile("big.plist");
    EXPECT_TRUE(facts() == sliced);
    EXPECT_TRUE(texturePixels() == slicedPixels);

    // Loaded already: the next load adds nothing and ends at once.
    cc::CCSpriteSheetLoad again("big.plist");
    EXPECT_TRUE(again.resume(cc::CCWorkSlice::forMicros(1)));
}

// Loaded in one call while a sliced load of it is under way (a sprite needs it now): the
// sliced load ends keeping those frames and that texture, adding no second copy.
TEST_F(SheetInSlicesTest, OneCallLoadMeanwhileWins)
{
    cc::CCSpriteSheetLoad load("big.plist");
    EXPECT_FALSE(load.resume(cc::CCWorkSlice::forMicros(1)));
    EXPECT_FALSE(load.resume(cc::CCWorkSlice::forMicros(1)));
    frames()->addSpriteFramesWithFile("big.plist");
    CCSpriteFrame* red = frame("red.png");
    cc::CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->textureForKey("big.pvr.ccz");
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->getTexture(), texture);
    finish(load);
    EXPECT_EQ(frame("red.png"), red);
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey("big.pvr.ccz"), texture);
}

} // namespace
