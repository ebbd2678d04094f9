#include "DirectorTestSupport.h"

#include <algorithm>

#include "ImageFixtures.h"
#include "TempFolders.h"
#include "CCConfiguration.h"
#include "cocoa/CCArray.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "host/FrameDriver.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCFileUtils.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cc;
using namespace directortest;

namespace {

class Listener : public CCObject {
public:
    void onNotice(CCObject*) { ++notices; }
    int notices = 0;
};

class TeardownTest : public EndingDirectorTest {
protected:
    testsupport::TempFolders folders;
};

// The teardown runs in place of a frame: it ends the running scene, lets every cache go
// and releases the director; what the caches held is then owned by its other holders only.
TEST_F(TeardownTest, EndingTheDirectorEmptiesEveryCacheAndReleasesItself)
{
    CCFileUtils::purgeFileUtils();
    folders.writeResource("t.png", fixtures::encodeRgbaPng(2, 2, fixtures::solid(2, 2, {1, 2, 3, 255})));
    folders.writeResource("f.fnt", "page id=0 file=\"t.png\"\n");
    folders.writeResource("s.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                     "<key>frames</key><dict><key>a.png</key><dict><key>width</key><integer>1</integer>"
                                     "<key>height</key><integer>1</integer></dict></dict><key>metadata</key><dict>"
                                     "<key>textureFileName</key><string>t.png</string></dict></dict></plist>");

    JournalScene* running = startScene();
    CCRefPtr<CCScene> sceneHold(running);
    makeProbe("probe", 0);

    CCRefPtr<CCTexture2D> texture(CCTextureCache::sharedTextureCache()->addImage("t.png"));
    CCRefPtr<CCBMFontConfiguration> font(FNTConfigLoadFile("f.fnt"));
    CCRefPtr<CCGLProgram> program(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("s.plist");
    CCRefPtr<CCSpriteFrame> frame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("a.png"));
    CCRefPtr<CCAnimation> animation(CCAnimation::createWithSpriteFrames(CCArray::create(), 0.1f));
    CCAnimationCache::sharedAnimationCache()->addAnimation(animation.get(), "run");
    ASSERT_TRUE(texture && font && program && frame);
    // The drawing primitives hold their program once they have drawn.
    ccDrawSolidRect(CCPointZero, CCPoint(1, 1), ccc4f(0, 0, 0, 0));
    CCRefPtr<CCGLProgram> primitives(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor));
    ASSERT_GT(CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 0);
    ASSERT_NE(host::FrameDriver::live(), nullptr);
    CCRefPtr<Listener> listener = CCRefPtr<Listener>::adopt(new Listener());
    CCNotificationCenter::sharedNotificationCenter()->addObserver(listener.get(), callfuncO_selector(Listener::onNotice),
                                                                  "notice", NULL);
    CCFileUtils::sharedFileUtils()->addSearchPath("extra");
    CCRefPtr<CCAnimation> walk(CCAnimation::createWithSpriteFrames(NULL, 0.1f));
    CCAnimationCache::sharedAnimationCache()->addAnimation(walk.get(), "walk");
    CCRefPtr<CCLabelAtlas> stats(CCDirectorTestPeer::fps(director));
    ASSERT_TRUE(stats);
    CCPoolManager::sharedPoolManager()->pop();

    director->end();
    pump();
    targets.clear();  // the scheduler went with the director

    // No frame was drawn; the scene left the stage for good.
    EXPECT_EQ(journal(), (Journal{"exit", "cleanup"}));
    EXPECT_EQ(sceneHold->retainCount(), 1u);
    EXPECT_FALSE(sceneHold->isRunning());
    EXPECT_EQ(frame->retainCount(), 1u);
    EXPECT_EQ(animation->retainCount(), 1u);
    frame = nullptr;  // it held the texture
    EXPECT_EQ(texture->retainCount(), 1u);
    EXPECT_EQ(font->retainCount(), 1u);
    EXPECT_EQ(program->retainCount(), 1u);
    EXPECT_EQ(stats->retainCount(), 1u);
    EXPECT_EQ(walk->retainCount(), 1u);
    EXPECT_EQ(primitives->retainCount(), 1u);
    // The view has ended: no frame driver fires any more.
    EXPECT_EQ(host::FrameDriver::live(), nullptr);

    CCNotificationCenter::sharedNotificationCenter()->postNotification("notice");
    EXPECT_EQ(listener->notices, 0);
    const std::vector<std::string>& paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return p.find("extra") != std::string::npos; }), 0);

    // A fresh director: no scene, no view, its animation running on the next request;
    // the configuration is new, its GPU facts not yet gathered from a view.
    CCDirector* fresh = CCDirector::sharedDirector();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    EXPECT_EQ(CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 0);
}

} // namespace
