/*
 * Tests the shared texture cache by writing small fixture files and loading them through addImage,
 * addPVRImage, addETCImage and addUIImage, then drawing the result and reading texels back. They
 * check how entries are keyed, reused and refused, the reference counts the cache holds, and
 * removal and purging. Every test works through the one cache returned by sharedTextureCache, so
 * entries and the static file-load observer live outside any single call. CCTextureCacheTestPeer
 * writes into the cache's texture dictionary directly, to give one texture a second key that no
 * load would make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCImage.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTextureLoad.h"

namespace cc {
class CCTextureCacheTestPeer {
public:
    // Files the texture under key in the cache's own dictionary; the removal test uses this to
    // hold one texture under two keys.
    static void file(CCTextureCache* cache, CCTexture2D* texture, const std::string& key)
    {
        cache->m_pTextures->setObject(texture, key);
    }
};
} // namespace cc

using cc::CCImage;
using cc::CCRefPtr;
using cc::CCTexture2D;
using cc::CCTextureCache;
using testsupport::Pixel;
using texturetest::near;

namespace {

class TextureCacheTest : public texturetest::TextureTest {
protected:
    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
    // Returns encoded PNG bytes for a 2 x 2 image of one colour, not a path; write() turns them
    // into a file.
    std::string png(const std::vector<uint8_t>& pixel) { return fixtures::encodeRgbaPng(2, 2, fixtures::solid(2, 2, pixel)); }
};

// Every kind of file the cache takes, drawn back: colours premultiplied where the source
// had alpha (PNG, TIFF), straight for WebP, opaque for JPEG.
TEST_F(TextureCacheTest, LoadsEveryImageKindAndDrawsIt)
{
    // Alpha 128 premultiplied gives 255 * 128 / 255 = 128 per channel, which is why the PNG and
    // TIFF rows expect {128, 128, 128, 128} while WebP keeps 255.
    const std::vector<uint8_t> halfWhite = {255, 255, 255, 128};
    // One RGBA PVR (v2, format 0x12) reused plain, in CCZ and in gzip, so all three must draw the
    // same blue.
    const std::string pvr = texturetest::pvrV2(2, 2, 0x12, texturetest::bytesOf(fixtures::solid(2, 2, {0, 0, 250, 255})));
    struct Case {
        const char* name;
        std::string bytes;
        bool premultiplied;
        Pixel drawn;
        // Largest per-channel difference near() accepts; only the lossy JPEG rows need more than
        // 0.
        int tolerance;
    } cases[] = {
        {"a.png", png(halfWhite), true, {128, 128, 128, 128}, 0},
        {"b.jpg", fixtures::encodeJpeg(2, 2, 3, fixtures::solid(2, 2, {200, 40, 10})), false, {200, 40, 10, 255}, 3},
        {"c.jpeg", fixtures::encodeJpeg(2, 2, 1, fixtures::solid(2, 2, {99})), false, {99, 99, 99, 255}, 2},
        {"d.tiff", fixtures::encodeTiff(2, 2, fixtures::solid(2, 2, halfWhite)), true, {128, 128, 128, 128}, 0},
        {"e.tif", fixtures::encodeTiff(2, 2, fixtures::solid(2, 2, {5, 6, 7, 255})), true, {5, 6, 7, 255}, 0},
        {"f.webp", texturetest::webpLossless(2, 2, fixtures::solid(2, 2, halfWhite)), false, {255, 255, 255, 128}, 0},
        {"Atlas.PNG", png({9, 8, 7, 255}), true, {9, 8, 7, 255}, 0},
        {"g.pvr", pvr, false, {0, 0, 250, 255}, 0},
        {"h.pvr.ccz", texturetest::ccz(pvr), false, {0, 0, 250, 255}, 0},
        {"i.pvr.gz", texturetest::gzip(pvr), false, {0, 0, 250, 255}, 0},
        // No recognised extension: the decoder still reads the bytes.
        {"j.bin", png({1, 2, 3, 255}), true, {1, 2, 3, 255}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        // Loaded by the bare name; "Atlas.PNG" shows the extension is matched without regard to
        // case.
        CCTexture2D* texture = cache()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 2);
        draw(texture);
        // Texel (1, 1) lies inside the 2 x 2 texture drawn.
        EXPECT_TRUE(near(texel(1, 1), c.drawn, c.tolerance));
        // A second call must return the same pointer, proving the first load was filed and not
        // repeated.
        EXPECT_EQ(cache()->addImage(c.name), texture);
    }
}

TEST_F(TextureCacheTest, RelativeNameAndFullPathShareOneTexture)
{
    const std::string full = write("Hero.png", png({1, 2, 3, 255}));
    CCTexture2D* texture = cache()->addImage("Hero.png");
    ASSERT_NE(texture, nullptr);
    // The caller gets no reference of its own from addImage.
    EXPECT_EQ(texture->retainCount(), 1u);  // the cache's reference only
    // write() returned the full path; the relative name and this path must resolve to one entry.
    EXPECT_EQ(cache()->addImage(full.c_str()), texture);
    EXPECT_EQ(cache()->textureForKey("Hero.png"), texture);
    EXPECT_EQ(cache()->textureForKey(full.c_str()), texture);
}

TEST_F(TextureCacheTest, FileKindComesFromTheWholeLowerCasedPath)
{
    // A directory named like a PVR file sends its PNG to the PVR loader, which refuses it.
    write("sprites.pvr/hero.png", png({1, 2, 3, 255}));
    // The whole path is lower-cased and searched, so ".pvr" in the directory name picks the PVR
    // loader.
    EXPECT_EQ(cache()->addImage("sprites.pvr/hero.png"), nullptr);
    // ETC files are not supported here.
    write("a.pkm", std::string(100, 'x'));
    EXPECT_EQ(cache()->addImage("a.pkm"), nullptr);
    // The dedicated ETC entry point refuses the file too.
    EXPECT_EQ(cache()->addETCImage("a.pkm"), nullptr);
}

TEST_F(TextureCacheTest, FailedLoadsLeaveNoEntryAndAreTriedAgain)
{
    EXPECT_EQ(cache()->addImage("Later.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("Later.png"), nullptr);

    // Keeping only the first 40 bytes leaves a PNG that cannot be decoded.
    write("Broken.png", png({1, 2, 3, 255}).substr(0, 40));
    EXPECT_EQ(cache()->addImage("Broken.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("Broken.png"), nullptr);

    write("Later.png", png({4, 5, 6, 255}));
    // Drops what the file utilities cached from the earlier lookups before the retry, so the file
    // written just now is found.
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    CCTexture2D* texture = cache()->addImage("Later.png");
    ASSERT_NE(texture, nullptr);
    draw(texture);
    EXPECT_EQ(texel(0, 0), (Pixel{4, 5, 6, 255}));
}

// The observer hears of every texture read from a file in one call, once, by its key: not
// of a texture already cached, a decoded image handed in, or a load spread over slices.
TEST_F(TextureCacheTest, FileLoadObserverHearsOfLoadsInOneCallOnly)
{
    std::vector<std::string> heard;
    // The lambda captures a local vector by reference; the observer is cleared at the end of the
    // test so it never outlives it.
    CCTextureCache::setFileLoadObserver([&heard](const std::string& key) { heard.push_back(key); });
    const std::string pvr = texturetest::pvrV2(2, 2, 0x12, texturetest::bytesOf(fixtures::solid(2, 2, {0, 0, 250, 255})));
    // The observer reports the full path, so the expected keys are the paths write() returned.
    const std::string png = write("Once.png", this->png({1, 2, 3, 255}));
    const std::string whole = write("Whole.pvr.ccz", texturetest::ccz(pvr));
    write("Sliced.pvr.ccz", texturetest::ccz(pvr));

    ASSERT_NE(cache()->addImage("Once.png"), nullptr);
    // Served from the cache, so not reported a second time.
    ASSERT_NE(cache()->addImage("Once.png"), nullptr);
    ASSERT_NE(cache()->addImage("Whole.pvr.ccz"), nullptr);
    std::string decoded = this->png({4, 5, 6, 255});
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    ASSERT_TRUE(image->initWithImageData(&decoded[0], int(decoded.size())));
    ASSERT_NE(cache()->addUIImage(image.get(), "Decoded.png"), nullptr);
    cc::CCTextureLoad sliced("Sliced.pvr.ccz");
    // Resumed with no time limit until it reports completion; a load spread this way is not
    // reported.
    while (!sliced.resume(cc::CCWorkSlice::unlimited())) {
    }
    EXPECT_NE(sliced.texture(), nullptr);
    // Exactly two reports, in load order: the PNG and the CCZ loaded in one call.
    EXPECT_EQ(heard, (std::vector<std::string>{png, whole}));

    CCTextureCache::setFileLoadObserver(nullptr);
    write("Unheard.png", this->png({7, 8, 9, 255}));
    EXPECT_NE(cache()->addImage("Unheard.png"), nullptr);
    // With the observer cleared, later loads add nothing.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TextureCacheTest, TextureForKeyNeverLoads)
{
    write("Idle.png", png({1, 2, 3, 255}));
    // Asked twice with the file on disk: lookup alone never creates an entry.
    EXPECT_EQ(cache()->textureForKey("Idle.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("Idle.png"), nullptr);
    EXPECT_NE(cache()->addImage("Idle.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovedTexturesLiveOnWhileRetained)
{
    write("Boss.png", png({10, 20, 30, 255}));
    CCTexture2D* first = cache()->addImage("Boss.png");
    ASSERT_NE(first, nullptr);
    // Takes a reference of its own, so removal from the cache cannot free the texture.
    CCRefPtr<CCTexture2D> holder(first);  // a sprite keeping its texture
    cache()->removeTextureForKey("Boss.png");
    EXPECT_EQ(cache()->textureForKey("Boss.png"), nullptr);
    // The count of 1 means the cache released its reference on removal and the holder's is the
    // last.
    EXPECT_EQ(holder->retainCount(), 1u);
    draw(holder.get());
    EXPECT_EQ(texel(1, 0), (Pixel{10, 20, 30, 255}));

    CCTexture2D* second = cache()->addImage("Boss.png");
    ASSERT_NE(second, nullptr);
    // Loading the key again makes a new texture instead of reviving the removed one.
    EXPECT_NE(second, holder.get());

    cache()->removeTexture(second);
    EXPECT_EQ(cache()->textureForKey("Boss.png"), nullptr);
    // Null arguments to both removal calls must be tolerated without effect.
    cache()->removeTexture(nullptr);
    cache()->removeTextureForKey(nullptr);
}

TEST_F(TextureCacheTest, RemoveTextureDropsEveryKeyHoldingIt)
{
    write("Twice.png", png({1, 2, 3, 255}));
    write("Other.png", png({4, 5, 6, 255}));
    CCTexture2D* twice = cache()->addImage("Twice.png");
    CCTexture2D* other = cache()->addImage("Other.png");
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(other, nullptr);
    cc::CCTextureCacheTestPeer::file(cache(), twice, "alias");
    ASSERT_EQ(cache()->textureForKey("alias"), twice);

    // Removal by texture must clear every key holding it, here both "Twice.png" and "alias", and
    // leave others.
    cache()->removeTexture(twice);
    EXPECT_EQ(cache()->textureForKey("Twice.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("alias"), nullptr);
    EXPECT_EQ(cache()->textureForKey("Other.png"), other);
}

// The white texture every sprite starts with is remembered between calls, and forgotten
// with its entry: once removed and freed, the next call makes a live one again.
TEST_F(TextureCacheTest, TheWhiteTextureIsMadeAgainOnceRemoved)
{
    CCTexture2D* white = cache()->whiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(cache()->whiteTexture(), white);
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "removed by its key" : "removed as a texture");
        // The key the white texture is filed under.
        if (byKey)
            cache()->removeTextureForKey("cc_2x2_white_image");
        else
            cache()->removeTexture(cache()->whiteTexture());
        // Draining the autorelease pool frees the removed texture, so the next call cannot be
        // handed a dead object.
        cc::CCPoolManager::sharedPoolManager()->pop();
        CCTexture2D* again = cache()->whiteTexture();
        ASSERT_NE(again, nullptr);
        draw(again);
        EXPECT_EQ(texel(1, 0), (Pixel{255, 255, 255, 255}));
    }
}

TEST_F(TextureCacheTest, PvrEntriesAreKeyedByThePathAsPassed)
{
    const std::string full = write("fx.pvr", texturetest::pvrV2(2, 2, 0x12, std::string(16, '\x40')));
    // addPVRImage keys by the path exactly as passed, here the bare name.
    CCTexture2D* byName = cache()->addPVRImage("fx.pvr");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache()->addPVRImage("fx.pvr"), byName);
    // addImage keys by the full path, so it finds its own entry.
    CCTexture2D* byPath = cache()->addImage("fx.pvr");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(cache()->addImage(full.c_str()), byPath);
    EXPECT_EQ(cache()->addPVRImage("missing.pvr"), nullptr);
    // The full path now matches the entry addImage filed, so that texture comes back.
    EXPECT_EQ(cache()->addPVRImage(full.c_str()), byPath);
}

TEST_F(TextureCacheTest, DecodedImagesAreCachedOnlyWhenTheyMakeATexture)
{
    std::vector<uint8_t> rgba = fixtures::solid(2, 2, {7, 7, 7, 255});
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    // Raw 2 x 2 RGBA data at 8 bits per component, no file format to decode.
    ASSERT_TRUE(image->initWithImageData(rgba.data(), int(rgba.size()), CCImage::kFmtRawData, 2, 2, 8));
    CCTexture2D* texture = cache()->addUIImage(image.get(), "white.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->addUIImage(image.get(), "white.png"), texture);
    EXPECT_EQ(cache()->textureForKey("white.png"), texture);

    // An image the texture refuses leaves no entry.
    CCRefPtr<CCImage> empty = CCRefPtr<CCImage>::adopt(new CCImage());
    // An image never initialised yields no texture and no entry.
    EXPECT_EQ(cache()->addUIImage(empty.get(), "blank.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("blank.png"), nullptr);
    EXPECT_EQ(cache()->addUIImage(nullptr, "none.png"), nullptr);

    // Without a key the caller owns the only reference.
    CCTexture2D* loose = cache()->addUIImage(image.get(), nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->retainCount(), 1u);
    EXPECT_NE(loose, texture);
    // The test holds the only reference, so it must release it.
    loose->release();
}

TEST_F(TextureCacheTest, PurgeReleasesTexturesNothingElseHolds)
{
    write("Keep.png", png({1, 1, 1, 255}));
    write("Drop.png", png({2, 2, 2, 255}));
    CCRefPtr<CCTexture2D> kept(cache()->addImage("Keep.png"));
    // Only the GL name is kept; the cache holds the sole reference to this texture.
    const GLuint dropped = cache()->addImage("Drop.png")->getName();
    ASSERT_TRUE(glIsTexture(dropped));
    CCTextureCache::purgeSharedTextureCache();
    // Purging released the cache's reference, freeing the texture and deleting its GL name.
    EXPECT_FALSE(glIsTexture(dropped));
    EXPECT_TRUE(glIsTexture(kept->getName()));
    // The kept texture survives with just the test's reference, and its entry is gone all the
    // same.
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(cache()->textureForKey("Keep.png"), nullptr);
}

} // namespace
