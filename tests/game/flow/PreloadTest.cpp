// Staged preloading: one sheet, then one animation list per frame, then the data in one
// frame, with the progress reported after each of these steps, then the battle's sounds and
// lists one a frame, reporting nothing, and the completion on a later frame; the atlas
// swaps around battles; and the battle's textures loaded ahead, which are dropped or handed
// over.
#include <GLES2/gl2.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "../data/ScriptFixtures.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/BattlePreload.h"
#include "Data/GameResourceLoader.h"
#include "Data/ObjParseEngine.h"
#include "DataFixtures.h"
#include "FileOpenWatch.h"
#include "Data/ResourceManage.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/CCNotificationCenter.h"
#include "TempFolders.h"
#include "../ui/UITestSupport.h"
#include "WavFixtures.h"

using namespace cc;
using namespace uitest;

namespace {

// Records the two preloading notifications with the progress and the frame they came in.
struct PreloadEvents : CCObject {
    int frame = 0;
    int steps;
    std::vector<std::string> seen;

    explicit PreloadEvents(int steps = 19) : steps(steps)
    {
        CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
        centre->addObserver(this, callfuncO_selector(PreloadEvents::progress), "quvevent_game_resource_loading_progress",
                            nullptr);
        centre->addObserver(this, callfuncO_selector(PreloadEvents::complete), "quvevent_game_resource_load_complete",
                            nullptr);
    }
    ~PreloadEvents() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

    void progress(CCObject*)
    {
        const float p = GameDataManager::sharedManager()->getResourceLoadingProgress();
        const int done = static_cast<int>(p * steps + 0.5f);
        // Shown as off unless it is that many of the steps exactly.
        const bool exact = p == static_cast<float>(done) / static_cast<float>(steps);
        seen.push_back(std::to_string(frame) + ": " + std::to_string(done) + "/" + std::to_string(steps) +
                       (exact ? "" : " off"));
    }
    void complete(CCObject*) { seen.push_back(std::to_string(frame) + ": complete"); }
};

class PreloadTest : public UITest {
protected:
    void nextFrame(PreloadEvents& events)
    {
        ++events.frame;
        tick(1.0f / 60);
    }

    static CCTexture2D* texture(const std::string& atlas)
    {
        return CCTextureCache::sharedTextureCache()->textureForKey((atlas + ".pvr.ccz").c_str());
    }
    // An atlas of one frame named after it.
    void writeAtlas(const std::string& atlas) { writeSheet(atlas + ".plist", {{atlas + ".png"}}, true); }
    static bool hasFrame(const std::string& atlas) { return frame(atlas + ".png") != nullptr; }
    // The battle's two animation lists, of one animation each, shipped long before they
    // are read (every file counts as old from here on); their paths.
    std::vector<std::string> writeBattleLists()
    {
        m_OldFiles.emplace();
        const std::vector<std::string> paths = {
            m_Folders->writeResource("CharacterAnimation.plist",
                                     animationList({{"QUV_Walk", {"QUV_Texture_Character_1.png"}}})),
            m_Folders->writeResource("SkillAnimation.plist", animationList({{"QUV_Fire", {"QUV_Texture_Skill.png"}}}))};
        return paths;
    }

    // An atlas of one 512 x 512 frame of noise: 1 MB to inflate and upload, more than a
    // frame's slice when each reading of the clock moves it a millisecond.
    void writeLargeAtlas(const std::string& atlas)
    {
        FrameArt art(atlas + ".png", 512, 512);
        art.paint = [](int x, int y) {
            const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            return Pixel{uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), 255};
        };
        writeSheet(atlas + ".plist", {art}, true);
    }

    // A battle atlas whose texture is 512 x 512 texels of one colour: 1 MB to inflate and
    // upload, loaded ahead over several frames when each reading of the clock moves it a
    // millisecond. Its texture's file name.
    std::string writeAtlasTexture(const std::string& atlas, Pixel colour)
    {
        writeSheet(atlas + ".plist", {FrameArt(atlas + ".png", 512, 512, colour)}, true);
        return atlas + ".pvr.ccz";
    }

    // Every texel of the texture, read through a framebuffer of its own.
    static std::string texels(CCTexture2D* texture)
    {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
        const int w = int(texture->getPixelsWide()), h = int(texture->getPixelsHigh());
        std::string rgba(size_t(w) * h * 4, '\0');
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, &rgba[0]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return rgba;
    }

private:
    std::optional<testsupport::FilesCountAsOld> m_OldFiles;
};

TEST_F(PreloadTest, LoadsOneStepPerFrameAndCompletesOnALaterFrame)
{
    // Two sheets of the seventeen are missing: they count as done all the same.
    for (const std::string& plist : GameResourceLoader::spriteFrameFiles())
        if (plist != "QUV_Texture_UI_3.plist" && plist != "QUV_Texture_Cards_1.plist")
            writeAtlas(plist.substr(0, plist.size() - 6));
    write("Animations.plist", animationList({{"QUV_Blink", {"QUV_Texture_Effect.png"}}}));
    write("Chapter.lua", scripts::kChapter);
    write("SysConfig.lua", scripts::kSysConfig);
    write("PlayerLevelup.obj", datafixtures::objTable({datafixtures::playerLevelUpRecord(3, 90)},
                                                      PlayerLevelUp::kSize));

    GameDataManager::sharedManager();  // the context the progress and the scripts go to
    PreloadEvents events;
    GameResourceLoader loader;
    loader.startLoading();
    for (int i = 0; i < 40; ++i)
        nextFrame(events);

    // A newly scheduled stage starts its clock on its first frame and runs from the next:
    // frame 19 moves on to the animation lists, frame 22 to the data, which reports the
    // whole, frame 24 to the battle's sounds (none here: no "skill.lua"), animation lists
    // and atlases' lists (seven, missing), which report nothing; the completion follows
    // them.
    std::vector<std::string> expected = {"0: 0/19"};
    for (int sheet = 1; sheet <= 17; ++sheet)
        expected.push_back(std::to_string(sheet + 1) + ": " + std::to_string(sheet) + "/19");
    expected.insert(expected.end(), {"21: 18/19", "24: 19/19", "34: complete"});
    EXPECT_EQ(events.seen, expected);
    EXPECT_TRUE(loader.isLoaded());
    EXPECT_TRUE(hasFrame("QUV_Texture_Chaptermap_1"));
    EXPECT_TRUE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Blink"));
    EXPECT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->getPlayerLevelUpByID(3));
    const ChapterStageInfo* chapter =
        GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(1);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->name, "Hills");
    EXPECT_EQ(GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.m_SysConfig.hero_introduce_brenmoor,
              "brave");

    // Started again once loaded: the completion at once, nothing loaded again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("QUV_Texture_UI.plist");
    events.seen.clear();
    loader.startLoading();
    nextFrame(events);
    nextFrame(events);
    EXPECT_EQ(events.seen, std::vector<std::string>({"40: complete"}));
    EXPECT_FALSE(hasFrame("QUV_Texture_UI"));
}

// What the frame that builds a battle would otherwise decode and read is done before the
// completion, one a frame: the sounds the skills play, in the order of their ids, each once
// however many skills play it, then the battle's animation lists, which that frame takes
// as read, then its atlases' lists. A sound the table does not name is left out; one that cannot be read does not
// hold the preload up (it is tried again when played).
TEST_F(PreloadTest, BattleSoundsAndListsLoadOneAFrameBeforeTheCompletion)
{
    write("skill.lua", "Skill_Table = {\n"
                       "  [1] = {sound_id1 = 4, sound_id2 = 5}, [2] = {sound_id1 = 1}, [3] = {sound_id1 = 4},\n"
                       "  [4] = {sound_id1 = 0}, [5] = {sound_id1 = 99}, [6] = {sound_id1 = 2},\n"
                       "}\n");
    fixtures::WavHeader header;
    write("QUV_Sound_Attack_zhanshi1.wav", fixtures::wavBytes(header, std::string(1600, '\x10')));  // 1
    write("QUV_Sound_Attack_gongshou1.wav", fixtures::wavBytes(header, std::string(1600, '\x20')));  // 4
    const std::vector<std::string> lists = writeBattleLists();
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        writeAtlas(atlas);
    using PlatformAudio = ccaudio::platform::SimpleAudioEngine;
    PlatformAudio::sharedEngine();
    struct AudioEnd {
        ~AudioEnd() { PlatformAudio::end(); }
    } audioEnd;
    auto loaded = [this](int id) {
        const std::string file = m_Folders->resources() + ResourceManage::getSoundName(id);
        return PlatformAudio::bufferManager()->bufferForFile(file, false) != ccaudio::platform::CDBufferManager::kCDNoBuffer;
    };

    GameDataManager::sharedManager();
    PreloadEvents events(1);  // the data; the battle's sounds and lists count no step
    GameResourceLoader loader({}, {});
    loader.startLoading();
    // No sheets nor animation lists: the data on frame 6, the battle's part from frame 8.
    std::vector<std::string> sounds;
    for (int i = 0; i < 20; ++i) {
        nextFrame(events);
        if (events.frame >= 7 && events.frame <= 11)
            sounds.push_back(std::to_string(events.frame) + ":" + (loaded(1) ? " 1" : "") +
                             (loaded(2) ? " 2" : "") + (loaded(4) ? " 4" : "") + (loaded(5) ? " 5" : ""));
    }
    EXPECT_EQ(sounds, std::vector<std::string>({"7:", "8: 1", "9: 1", "10: 1 4", "11: 1 4"}));
    EXPECT_EQ(events.seen, std::vector<std::string>({"0: 0/1", "6: 1/1", "19: complete"}));
    EXPECT_TRUE(loader.isLoaded());

    // The battle's frame opens no list, and adds them all the same.
    testsupport::FileOpenWatch watch(lists);
    ASSERT_TRUE(watch.watching());
    loader.loadResourceForBattle();
    EXPECT_EQ(watch.opened(), std::vector<std::string>());
    EXPECT_TRUE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Walk"));
    EXPECT_TRUE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Fire"));
}

// The battle's lists read ahead are kept while their files stay as they were; one changed
// on the disk since, even to the same size with its old times put back, is read again
// (and kept for the next battle), and one gone adds nothing and says why.
TEST_F(PreloadTest, BattleListsReadAheadFollowTheirFiles)
{
    const std::vector<std::string> lists = writeBattleLists();
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        writeAtlas(atlas);
    GameDataManager::sharedManager();
    PreloadEvents events(2);
    GameResourceLoader loader({}, {});
    loader.startLoading();
    for (int i = 0; i < 20 && !loader.isLoaded(); ++i)
        nextFrame(events);
    ASSERT_TRUE(loader.isLoaded());
    CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
    // One battle's frame: the animations it has and the lists it opened.
    auto battle = [&] {
        testsupport::FileOpenWatch watch(lists);
        EXPECT_TRUE(watch.watching());
        loader.loadResourceForBattle();
        std::string seen;
        for (const char* name : {"QUV_Walk", "QUV_Fire", "QUV_Bolt"})
            if (animations->animationByName(name))
                seen += std::string(name) + " ";
        for (const std::string& opened : watch.opened())
            seen += "opened " + opened.substr(opened.rfind('/') + 1) + " ";
        loader.releaseResourceAfterBattle();
        return seen;
    };

    EXPECT_EQ(battle(), "QUV_Walk QUV_Fire ");
    const std::string bolt = animationList({{"QUV_Bolt", {"QUV_Texture_Skill.png"}}});
    ASSERT_EQ(bolt.size(), testsupport::readFile(lists[1]).size());
    ASSERT_TRUE(testsupport::rewriteKeepingTimes(lists[1], bolt));
    EXPECT_EQ(battle(), "QUV_Walk QUV_Bolt opened SkillAnimation.plist ");
    EXPECT_EQ(battle(), "QUV_Walk QUV_Bolt ");
    ASSERT_EQ(std::remove(lists[1].c_str()), 0);
    loader.loadResourceForBattle();
    EXPECT_TRUE(animations->animationByName("QUV_Walk"));
    EXPECT_FALSE(animations->animationByName("QUV_Fire") || animations->animationByName("QUV_Bolt"));
    EXPECT_TRUE(logged("SkillAnimation.plist: cannot be read as an animation list"));
}

TEST_F(PreloadTest, SwapsMenuAndBattleAtlasesAroundABattle)
{
    for (const std::string& atlas : GameResourceLoader::menuAtlases())
        writeAtlas(atlas);
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        writeAtlas(atlas);
    write("CharacterAnimation.plist", animationList({{"QUV_Walk", {"QUV_Texture_Character_1.png"}}}));
    write("SkillAnimation.plist", animationList({{"QUV_Fire", {"QUV_Texture_Skill.png"}}}));
    GameResourceLoader loader;
    loader.loadResourceAfterBattle();
    for (const std::string& atlas : GameResourceLoader::menuAtlases())
        ASSERT_TRUE(hasFrame(atlas) && texture(atlas)) << atlas;

    loader.releaseResourceForBattle();
    loader.loadResourceForBattle();
    for (const std::string& atlas : GameResourceLoader::menuAtlases())
        EXPECT_FALSE(hasFrame(atlas) || texture(atlas)) << atlas;
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        EXPECT_TRUE(hasFrame(atlas) && texture(atlas)) << atlas;
    EXPECT_TRUE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Walk"));
    EXPECT_TRUE(m_Log->text.find("release texture:QUV_Texture_Chaptermap_1\n") != std::string::npos);

    loader.releaseResourceAfterBattle();
    loader.loadResourceAfterBattle();
    for (const std::string& atlas : GameResourceLoader::battleAtlases())
        EXPECT_FALSE(hasFrame(atlas) || texture(atlas)) << atlas;
    EXPECT_FALSE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Walk"));
    EXPECT_FALSE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Fire"));
    for (const std::string& atlas : GameResourceLoader::menuAtlases())
        EXPECT_TRUE(hasFrame(atlas) && texture(atlas)) << atlas;

    // Releasing what is not loaded is harmless.
    loader.releaseResourceAfterBattle();
}

TEST_F(PreloadTest, ForcedReadyTexturesLoadOnlyTheSheetsNotCached)
{
    for (int i = 1; i <= 4; ++i)
        writeAtlas("QUV_Texture_Character_Ready_" + std::to_string(i));
    GameResourceLoader loader;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_Character_Ready_2.plist");
    // Frames gone but the texture still cached: that sheet is not read again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("QUV_Texture_Character_Ready_2.plist");
    loader.forceLoadCharacterReadyTexture();
    EXPECT_TRUE(hasFrame("QUV_Texture_Character_Ready_1"));
    EXPECT_FALSE(hasFrame("QUV_Texture_Character_Ready_2"));
    EXPECT_TRUE(hasFrame("QUV_Texture_Character_Ready_3"));
    EXPECT_TRUE(hasFrame("QUV_Texture_Character_Ready_4"));
}

// A sheet too large for one frame's slice loads over several frames: it counts, and the
// progress moves, in the frame it completes, the next sheet starts on the frame after,
// and its frame and texture are those of a load in one call.
TEST_F(PreloadTest, ALargeSheetSpreadsOverFramesAndCountsWhenComplete)
{
    for (const std::string& plist : GameResourceLoader::spriteFrameFiles())
        writeAtlas(plist.substr(0, plist.size() - 6));
    const std::string large = "QUV_Texture_Character_Ready_2";
    writeLargeAtlas(large);
    GameDataManager::sharedManager();
    PreloadEvents events;
    GameResourceLoader loader;
    m_Clock.advanceOnEachReading(1000);
    loader.startLoading();
    int largeDone = 0;
    for (int i = 0; i < 200 && !loader.isLoaded(); ++i) {
        nextFrame(events);
        if (!largeDone && hasFrame(large))
            largeDone = events.frame;
    }
    m_Clock.advanceOnEachReading(0);
    ASSERT_TRUE(loader.isLoaded());

    // The large sheet began on frame 3 (the first sheet completed on frame 2).
    ASSERT_GT(largeDone, 4);
    std::vector<std::string> expected = {"0: 0/19", "2: 1/19", std::to_string(largeDone) + ": 2/19"};
    for (int sheet = 3; sheet <= 17; ++sheet)
        expected.push_back(std::to_string(largeDone + sheet - 2) + ": " + std::to_string(sheet) + "/19");
    events.seen.resize(expected.size());
    EXPECT_EQ(events.seen, expected);

    CCSpriteFrame* staged = frame(large + ".png");
    ASSERT_TRUE(staged);
    const CCRect rect = staged->getRectInPixels();
    const std::string stagedTexels = texels(staged->getTexture());
    EXPECT_EQ(staged->getTexture(), texture(large));
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((large + ".plist").c_str());
    ASSERT_TRUE(hasFrame(large));
    EXPECT_TRUE(frame(large + ".png")->getRectInPixels().equals(rect));
    EXPECT_TRUE(texels(texture(large)) == stagedTexels);
}

// The loader goes (its owner with it) half way through a large sheet: nothing of that
// sheet is left behind, and no stage runs afterwards.
TEST_F(PreloadTest, ALoaderGoneMidSheetLeavesNothingBehind)
{
    writeLargeAtlas("QUV_Texture_Character_Ready_1");
    GameDataManager::sharedManager();
    PreloadEvents events;
    {
        GameResourceLoader loader;
        m_Clock.advanceOnEachReading(1000);
        loader.startLoading();
        nextFrame(events);
        nextFrame(events);
    }
    nextFrame(events);
    nextFrame(events);
    m_Clock.advanceOnEachReading(0);
    EXPECT_EQ(events.seen, std::vector<std::string>({"0: 0/19"}));
    EXPECT_FALSE(hasFrame("QUV_Texture_Character_Ready_1"));
    EXPECT_FALSE(texture("QUV_Texture_Character_Ready_1"));
}

// ---- The battle's textures loaded ahead ----

// A texture loading ahead in slices is not listed until the slice that finishes it.
TEST_F(PreloadTest, BattlePreloadListsATextureOnceItsLoadFinishes)
{
    const std::string file = writeAtlasTexture("QUV_Texture_Skill", kGreen);
    CCRefPtr<BattlePreload> ahead = CCRefPtr<BattlePreload>::adopt(new BattlePreload());
    m_Clock.advanceOnEachReading(1000);
    ahead->addTextures({file});
    int framesLoading = 0, listedWhileLoading = 0;
    for (int frame = 0; frame < 60 && !ahead->isDone(); ++frame) {
        tick(1.0f / 60);
        if (ahead->isDone())
            break;
        ++framesLoading;
        listedWhileLoading += !ahead->loadedTextures().empty();
    }
    m_Clock.advanceOnEachReading(0);
    ASSERT_TRUE(ahead->isDone());
    ASSERT_GT(framesLoading, 2) << "the first frame starts the timer, the next ones load";
    EXPECT_EQ(listedWhileLoading, 0);
    EXPECT_EQ(ahead->loadedTextures(), std::vector<std::string>({file}));
    EXPECT_NE(CCTextureCache::sharedTextureCache()->textureForKey(file.c_str()), nullptr);
    ahead->drop();
}

// Dropped, the preload takes out of the texture cache the textures its own loads made,
// also one a sprite took from the cache since: the sprite keeps drawing it (its holder keeps
// a texture alive; the cache reads the file again when next asked for it). One the cache
// held before the load began, or that someone loaded in one go while the load went on in
// slices, is someone else's and stays. Textures handed over to what is built stay too.
// Each frame ends as the director's do, the autorelease pool drained.
TEST_F(PreloadTest, BattlePreloadDropRemovesOnlyTheTexturesItMade)
{
    const auto frame = [this] {
        tick(1.0f / 60);
        CCPoolManager::sharedPoolManager()->pop();
    };
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCRefPtr<BattlePreload> ahead;
    CCRefPtr<CCSprite> sprite;
    using Step = std::function<void(const std::string& file)>;  // empty: nothing
    const Step none;
    const Step addImage = [cache](const std::string& file) { cache->addImage(file.c_str()); };
    const struct {
        const char* name;
        Step before, during, after;
        bool stays;
    } cases[] = {
        {"made, nothing else took it", none, none, none, false},
        {"cached before the load", addImage, none, none, true},
        {"loaded in one go during the load", none, addImage, none, true},
        {"made, a sprite took it since",
         none,
         none,
         [&](const std::string& file) { sprite = CCRefPtr<CCSprite>(CCSprite::create(file.c_str())); },
         false},
        {"made, handed over", none, none, [&](const std::string&) { ahead->handOverTextures(); }, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writeAtlasTexture("QUV_Ahead_" + std::to_string(index++), kGreen);
        ahead = CCRefPtr<BattlePreload>::adopt(new BattlePreload());
        if (c.before)
            c.before(file);
        m_Clock.advanceOnEachReading(1000);
        ahead->addTextures({file});
        // The first frame starts the timer, the second loads a slice.
        frame();
        frame();
        if (c.during) {
            ASSERT_FALSE(ahead->isDone()) << "loaded in one frame";
            c.during(file);
        }
        for (int frames = 0; frames < 60 && !ahead->isDone(); ++frames)
            frame();
        m_Clock.advanceOnEachReading(0);
        ASSERT_TRUE(ahead->isDone());
        if (c.after)
            c.after(file);

        ahead->drop();
        EXPECT_EQ(cache->textureForKey(file.c_str()) != nullptr, c.stays);
        EXPECT_TRUE(ahead->loadedTextures().empty());
        if (sprite) {
            sprite->setPosition(CCPoint(320, 480));
            render(sprite.get());
            EXPECT_EQ(readPixel(320, 480), kGreen) << "the sprite still draws its texture";
            sprite.reset();
        }
        ahead.reset();
        cache->removeTextureForKey(file.c_str());
    }
}

} // namespace
