#include "DirectorTestSupport.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "TempFolders.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"


using namespace cc;
using namespace directortest;

namespace {

// Pixels of the window's region whose colour is not black.
int litPixels(int x, int y, int width, int height)
{
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
    return lit;
}

class StatsTest : public DirectorTest {
protected:
    void TearDown() override
    {
        recordingView().beforeSwap = nullptr;
        director->setDisplayStats(false);
        recordingView().setDesignResolutionSize(640, 960, kResolutionShowAll);
        DirectorTest::TearDown();
    }

    CCLabelAtlas* fps() { return CCDirectorTestPeer::fps(director); }
    CCLabelAtlas* spf() { return CCDirectorTestPeer::spf(director); }
    CCLabelAtlas* draws() { return CCDirectorTestPeer::draws(director); }
};

// Three labels over the digits image, stacked at the bottom-left corner and scaled to
// the design height (960 / 320 here).
TEST_F(StatsTest, LabelsAreBuiltFromTheDigitsImage)
{
    ASSERT_TRUE(fps() && spf() && draws());
    EXPECT_STREQ(fps()->getString(), "00.0");
    EXPECT_STREQ(spf()->getString(), "0.000");
    EXPECT_STREQ(draws()->getString(), "000");
    EXPECT_FLOAT_EQ(fps()->getScale(), 3);
    EXPECT_TRUE(fps()->getPosition().equals(CCPointZero));
    EXPECT_TRUE(spf()->getPosition().equals(CCPoint(0, 51)));
    EXPECT_TRUE(draws()->getPosition().equals(CCPoint(0, 102)));

    CCTexture2D* digits = CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(fps()->getTexture(), digits);
    EXPECT_EQ(digits->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    // Cells of 12 x 32 from ".", 21 to a row of the 256-pixel image.
    EXPECT_EQ(fps()->getItemsPerRow(), 21u);
}

// A new design resolution rebuilds everything: the old labels and digits texture are let
// go, and resolved file paths are looked up again.
TEST_F(StatsTest, NewDesignResolutionRebuildsTheLabels)
{
    testsupport::TempFolders folders;
    CCFileUtils::purgeFileUtils();
    const std::string path = folders.writeResource("probe.txt", "x");
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("probe.txt"), path);
    testsupport::removeTree(path);

    CCRefPtr<CCLabelAtlas> oldFPS(fps());
    CCRefPtr<CCTexture2D> oldDigits(CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images"));
    recordingView().setDesignResolutionSize(320, 480, kResolutionShowAll);

    EXPECT_EQ(oldFPS->retainCount(), 1u);
    EXPECT_NE(fps(), oldFPS.get());
    EXPECT_FLOAT_EQ(fps()->getScale(), 1.5f);
    EXPECT_TRUE(draws()->getPosition().equals(CCPoint(0, 51)));
    CCTexture2D* digits = CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images");
    ASSERT_NE(digits, nullptr);
    EXPECT_NE(digits, oldDigits.get());
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("probe.txt"), "probe.txt");
    CCFileUtils::purgeFileUtils();
}

// Frames of 0.2 s: the texts change on the third frame, when more than half a second has
// gathered; the draw count is formatted from the full counter and cut to 9 characters.
TEST_F(StatsTest, TextsRefreshTwiceASecondAndLabelsAreDrawnOnTop)
{
    JournalScene* running = startScene();
    running->drawHook = [] { g_uNumberOfDraws = 4294967295u; };
    director->setDisplayStats(true);
    CCDirectorTestPeer::restartCounting(director);

    int lit = -1;
    recordingView().beforeSwap = [&lit] { lit = litPixels(0, 0, 200, 200); };
    pump(0.2, 2);
    EXPECT_STREQ(fps()->getString(), "00.0");
    EXPECT_GT(lit, 0);  // drawn from the start, with the initial texts
    EXPECT_EQ(g_uNumberOfDraws, 0u);

    pump(0.2);
    EXPECT_STREQ(fps()->getString(), "5.0");
    EXPECT_STREQ(spf()->getString(), "0.000");
    EXPECT_STREQ(draws()->getString(), "429496729");
    EXPECT_GT(lit, 0);
    pump(0.2);
    EXPECT_STREQ(fps()->getString(), "5.0");

    // Without statistics nothing is drawn there.
    director->setDisplayStats(false);
    pump(0.2);
    EXPECT_EQ(lit, 0);
}

// With statistics off the frame never resets the draw counter.
TEST_F(StatsTest, WithoutStatisticsTheDrawCounterKeepsCounting)
{
    JournalScene* running = startScene();
    running->drawHook = [] { ++g_uNumberOfDraws; };
    g_uNumberOfDraws = 0;
    pump(1.0 / 60, 3);
    EXPECT_EQ(g_uNumberOfDraws, 3u);
    EXPECT_STREQ(fps()->getString(), "00.0");
}

} // namespace
