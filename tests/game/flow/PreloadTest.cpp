// Staged preloading: one sheet, then one animation list per frame, then the data in one
// frame, with the progress reported after each step and the completion on a later frame;
// and the atlas swaps around battles.
#include <string>
#include <vector>

#include "../data/ScriptFixtures.h"
#include "Data/GameResourceLoader.h"
#include "Data/ObjParseEngine.h"
#include "DataFixtures.h"
#include "support/CCNotificationCenter.h"
#include "../ui/UITestSupport.h"

using namespace cc;
using namespace uitest;

namespace {

// Records the two preloading notifications with the progress and the frame they came in.
struct PreloadEvents : CCObject {
    int frame = 0;
    std::vector<std::string> seen;

    PreloadEvents()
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
        seen.push_back(std::to_string(frame) + ": " + std::to_string(static_cast<int>(p * 19 + 0.5f)) + "/19");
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
    for (int i = 0; i < 30; ++i)
        nextFrame(events);

    // A newly scheduled stage starts its clock on its first frame and runs from the next:
    // frame 19 moves on to the animation lists, frame 22 to the data.
    std::vector<std::string> expected = {"0: 0/19"};
    for (int sheet = 1; sheet <= 17; ++sheet)
        expected.push_back(std::to_string(sheet + 1) + ": " + std::to_string(sheet) + "/19");
    expected.insert(expected.end(), {"21: 18/19", "24: 19/19", "26: complete"});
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
    EXPECT_EQ(events.seen, std::vector<std::string>({"30: complete"}));
    EXPECT_FALSE(hasFrame("QUV_Texture_UI"));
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

} // namespace
