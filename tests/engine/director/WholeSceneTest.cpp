/*
 * Runs one scene built from every node kind the game uses through frames, a content swap, the
 * director's end and a new director, and checks the drawn pixels at watched points. SetUp writes
 * the image, plist, font, map and particle files to temporary folders. Its beforeSwap hook appends
 * the watched pixels of each presented frame to watched, which seen, last and ever read back.
 * Stagehand receives the action callbacks that remove nodes mid-run. The test keeps CCRefPtr holds
 * on some nodes, so they outlive the cache purge and can be visited again under the next director.
 */
#include "DirectorTestSupport.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "ImageFixtures.h"
#include "TempFolders.h"
#include "TmxFixtures.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCWeakRef.h"
#include "draw_nodes/CCDrawNode.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;
using namespace directortest;
using testsupport::Pixel;
using testsupport::readPixel;

namespace {

// These are the colours expected at watched points. Navy is the first content's background and
// forest the replacement's.
const Pixel kNavy{0, 0, 96, 255}, kForest{0, 96, 0, 255};
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};
const Pixel kCyan{0, 255, 255, 255}, kOrange{255, 128, 0, 255}, kYellow{255, 255, 0, 255};
const Pixel kMagenta{255, 0, 255, 255};

// The game's resources: a two-frame sheet, a bitmap font, a tile map and a particle list.
void writeResources(const testsupport::TempFolders& folders)
{
    // The 16 × 8 sheet has a red left half and a green right half, matching the frames red.png at
    // x 0 and green.png at x 8.
    std::vector<uint8_t> sheet;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            sheet.insert(sheet.end(), {uint8_t(x < 8 ? 255 : 0), uint8_t(x < 8 ? 0 : 255), 0, 255});
    folders.writeResource("sheet.png", fixtures::encodeRgbaPng(16, 8, sheet));
    // The lambda builds one plist frame entry: an 8 × 8 rectangle at (x, 0) with no offset.
    auto frame = [](const char* name, int x) {
        return "<key>" + std::string(name) + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict>";
    };
    folders.writeResource("sheet.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                         "<key>frames</key><dict>" + frame("red.png", 0) + frame("green.png", 8) +
                                         "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                                         "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");

    const std::vector<fixtures::FontGlyph> glyphs{{'A', 0, 0, 10, 12, 0, 0, 11, {255, 255, 255, 255}}};
    folders.writeResource("font.fnt", fixtures::fntDescription("font.png", 12, glyphs, {}, 16, 16));
    folders.writeResource("font.png", fixtures::fontPagePng(16, 16, glyphs));

    // In the 64 × 32 tile image the left 32 columns are cyan (0, 255, 255) and the right 32 orange
    // (255, 128, 0), so gid 1 is cyan and gid 2 is orange.
    std::vector<uint8_t> tiles;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            tiles.insert(tiles.end(), {uint8_t(x < 32 ? 0 : 255), uint8_t(x < 32 ? 255 : 128), uint8_t(x < 32 ? 255 : 0), 255});
    folders.writeResource("tiles.png", fixtures::encodeRgbaPng(64, 32, tiles));
    // The map has 4 × 3 tiles, all cyan except one.
    std::vector<uint32_t> gids(12, 1);
    // Rows run from the top, so index 8 (row 2, column 0 of a 4-wide map) is the bottom-left tile.
    // Placed at (400, 50), it covers the watched point (416, 66), and (480, 130) falls in the cyan
    // top row.
    gids[8] = 2;  // bottom-left tile
    folders.writeResource("map.tmx", fixtures::tmxMap(fixtures::tmxTileset(1, "ground", "tiles.png", 32) +
                                                      fixtures::tmxLayer("floor", 4, 3, fixtures::tmxData(gids))));

    folders.writeResource("spark.png", fixtures::encodeRgbaPng(8, 8, fixtures::solid(8, 8, {255, 255, 255, 255})));
    // The lambda writes a particle plist with every entry as a real except textureFileName, which
    // is a string.
    auto list = [](const std::string& duration) {
        const std::vector<std::pair<std::string, std::string>> entries{
            {"maxParticles", "20"}, {"particleLifespan", "0.3"}, {"duration", duration}, {"emitterType", "0"},
            {"angle", "90"}, {"speed", "40"}, {"blendFuncSource", "1"}, {"blendFuncDestination", "771"},
            {"startParticleSize", "6"}, {"finishParticleSize", "6"}, {"startColorRed", "1"}, {"startColorGreen", "1"},
            {"startColorBlue", "1"}, {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "1"},
            {"finishColorBlue", "1"}, {"finishColorAlpha", "1"}, {"textureFileName", "spark.png"}};
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
        for (const auto& entry : entries) {
            const bool text = entry.first == "textureFileName";
            xml += "<key>" + entry.first + "</key>" + (text ? "<string>" : "<real>") + entry.second +
                   (text ? "</string>" : "</real>");
        }
        return xml + "</dict></plist>";
    };
    // The fountain's duration of -1 keeps it emitting, so particles are still alive at the end.
    // The burst's 0.2 s lets it finish and remove itself.
    folders.writeResource("fountain.plist", list("-1"));
    folders.writeResource("burst.plist", list("0.2"));
}

// Target of the callbacks that take nodes off the stage in the middle of their actions.
class Stagehand : public CCObject {
public:
    // CCCallFuncN passes the node that ran the sequence. It is removed with cleanup, which stops
    // its actions, and the call is counted.
    void removeNode(CCNode* node)
    {
        ++removals;
        node->removeFromParentAndCleanup(true);
    }
    // This removes the label stored beforehand, because CCCallFunc passes no node.
    void removeLabel()
    {
        ++removals;
        label->removeFromParentAndCleanup(true);
    }
    // This is empty, because the menu item only needs a selector to target.
    void onTap(CCObject*) {}
    CCNode* label = nullptr;
    int removals = 0;
};

// Builds a white filled square from its corners, used as the clipping stencil.
CCDrawNode* rectNode(float x0, float y0, float x1, float y1)
{
    CCDrawNode* node = CCDrawNode::create();
    CCPoint corners[] = {CCPoint(x0, y0), CCPoint(x0, y1), CCPoint(x1, y1), CCPoint(x1, y0)};
    node->drawPolygon(corners, 4, ccc4f(1, 1, 1, 1), 0, ccc4f(1, 1, 1, 1));
    return node;
}

// Makes a sprite from an 8 × 8 sheet frame, shown at 64 × 64 and centred on (x, y).
CCSprite* frameSprite(const char* frameName, float x, float y)
{
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frameName);
    sprite->setScale(8);  // 64 x 64 on screen
    sprite->setPosition(CCPoint(x, y));
    return sprite;
}

class WholeSceneTest : public EndingDirectorTest {
protected:
    void SetUp() override
    {
        // The file utilities are purged before the resources are written, so lookups resolve
        // against these folders.
        EndingDirectorTest::SetUp();
        CCFileUtils::purgeFileUtils();
        writeResources(folders);
        // Every presented frame: the watched points as they were drawn.
        recordingView().beforeSwap = [this] {
            for (auto& point : watched)
                point.second.push_back(readPixel(point.first.first, point.first.second));
        };
    }
    // The hook is cleared first, because it captures this and must not record into watched once
    // the fixture is going away.
    void TearDown() override
    {
        recordingView().beforeSwap = nullptr;
        EndingDirectorTest::TearDown();
        CCFileUtils::purgeFileUtils();
    }

    // operator[] creates an empty list. Only points present as keys are recorded by the hook.
    void watch(int x, int y) { watched[{x, y}]; }
    const std::vector<Pixel>& seen(int x, int y) { return watched[{x, y}]; }
    // Returns a default Pixel when no frame has been presented.
    Pixel last(int x, int y) { return seen(x, y).empty() ? Pixel{} : seen(x, y).back(); }
    bool ever(int x, int y, const Pixel& colour)
    {
        const std::vector<Pixel>& frames = seen(x, y);
        // True if any presented frame came close to the colour, by nearPixel's default tolerance.
        return std::any_of(frames.begin(), frames.end(), [&](const Pixel& p) { return testsupport::nearPixel(p, colour); });
    }

    testsupport::TempFolders folders;
    // The map is keyed by (x, y) and holds one pixel per presented frame.
    std::map<std::pair<int, int>, std::vector<Pixel>> watched;
};

// A scene holding every kind of node the game uses, with actions running, statistics on,
// its content replaced mid-run, then the director ended and every cache purged while the
// test still holds some of the nodes: they keep their textures, frames, fonts and
// programs, and draw again under the next director.
TEST_F(WholeSceneTest, ASceneOfEveryNodeRunsIsReplacedAndOutlivesTheTeardown)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    CCArray* blinkFrames = CCArray::create();
    blinkFrames->addObject(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("red.png"));
    blinkFrames->addObject(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("green.png"));
    // The animation "blink" shows red and then green, 0.25 s per frame.
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::createWithSpriteFrames(blinkFrames, 0.25f), "blink");
    CCRefPtr<Stagehand> stagehand = CCRefPtr<Stagehand>::adopt(new Stagehand());

    CCLayer* content = CCLayer::create();
    content->addChild(CCLayerColor::create(ccc4(kNavy.r, kNavy.g, kNavy.b, 255)));

    // Sprites: a batched one blinking forever, a loose one moving and then removing itself.
    CCRefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::create("sheet.png"));
    CCRefPtr<CCSprite> blinker(frameSprite("red.png", 100, 800));
    CCAction* blink =
        CCRepeatForever::create(CCAnimate::create(CCAnimationCache::sharedAnimationCache()->animationByName("blink")));
    // Tag 1 lets the test check later that cleanup removed the action.
    blink->setTag(1);
    blinker->runAction(blink);
    batch->addChild(blinker.get());
    content->addChild(batch.get());
    CCSprite* mover = frameSprite("green.png", 300, 800);
    // The mover eases down 100 points in 0.5 s, from y 800 to 700. There it covers 668..732,
    // including the watched (300, 720), before the callback removes it.
    mover->runAction(CCSequence::create(CCEaseIn::create(CCMoveBy::create(0.5f, CCPoint(0, -100)), 2),
                                        CCCallFuncN::create(stagehand.get(), callfuncN_selector(Stagehand::removeNode)),
                                        NULL));
    content->addChild(mover);
    // The weak reference becomes null once the removed sprite is freed.
    CCWeakRef<CCSprite> moverGone(mover);

    // Labels of the three kinds; the text label is taken away by a timed call.
    CCLabelTTF* title = CCLabelTTF::create("Score", "Helvetica", 24);
    ASSERT_NE(title, nullptr);
    title->setPosition(CCPoint(320, 600));
    content->addChild(title);
    stagehand->label = title;
    CCWeakRef<CCLabelTTF> titleGone(title);
    // The content layer runs the delay, so the title is removed 0.3 s in, while its parent keeps
    // running.
    content->runAction(CCSequence::create(CCDelayTime::create(0.3f),
                                          CCCallFunc::create(stagehand.get(), callfunc_selector(Stagehand::removeLabel)),
                                          NULL));
    CCRefPtr<CCLabelBMFont> caption(CCLabelBMFont::create("A", "font.fnt"));
    ASSERT_TRUE(caption);
    // With the anchor at zero, the glyph's bottom-left corner sits at (320, 450), so (325, 456)
    // falls on the glyph.
    caption->setAnchorPoint(CCPointZero);
    caption->setPosition(CCPoint(320, 450));
    caption->runAction(CCRepeatForever::create(CCSequence::create(CCFadeTo::create(0.2f, 200), CCFadeTo::create(0.2f, 255), NULL)));
    content->addChild(caption.get());
    CCLabelAtlas* counter = new CCLabelAtlas();
    ASSERT_TRUE(counter->initWithString("123", CCTextureCache::sharedTextureCache()->addImage("font.png"), 4, 4, '0'));
    counter->setPosition(CCPoint(320, 400));
    content->addChild(counter);
    // Once added, the parent holds the counter, so this release leaves the parent's reference as
    // its only one.
    counter->release();

    // A menu of one sprite item.
    CCMenuItemSprite* item = CCMenuItemSprite::create(CCSprite::createWithSpriteFrameName("green.png"),
                                                      CCSprite::createWithSpriteFrameName("red.png"), NULL,
                                                      stagehand.get(), menu_selector(Stagehand::onTap));
    CCMenu* menu = CCMenu::create(item, NULL);
    menu->setPosition(CCPoint(560, 300));
    content->addChild(menu);

    // A tile map, particles alone and in a batch node (one of them finishing and leaving).
    CCRefPtr<CCTMXTiledMap> map(CCTMXTiledMap::create("map.tmx"));
    ASSERT_TRUE(map);
    map->setPosition(CCPoint(400, 50));
    content->addChild(map.get());
    CCRefPtr<CCParticleSystemQuad> fountain(CCParticleSystemQuad::create("fountain.plist"));
    ASSERT_TRUE(fountain);
    fountain->setPosition(CCPoint(100, 300));
    content->addChild(fountain.get());
    // The batch takes the fountain's texture, which its particle children share.
    CCParticleBatchNode* particleBatch = CCParticleBatchNode::createWithTexture(fountain->getTexture());
    CCParticleSystemQuad* batchedFountain = CCParticleSystemQuad::create("fountain.plist");
    CCParticleSystemQuad* burst = CCParticleSystemQuad::create("burst.plist");
    ASSERT_TRUE(batchedFountain && burst);
    // Auto-removal makes the burst leave its batch once it finishes, which lets the weak reference
    // go null.
    burst->setAutoRemoveOnFinish(true);
    CCWeakRef<CCParticleSystemQuad> burstGone(burst);
    particleBatch->addChild(batchedFountain);
    particleBatch->addChild(burst);
    content->addChild(particleBatch);

    // Yellow shown through a square stencil; a render texture cleared to magenta.
    CCRefPtr<CCClippingNode> clipper(CCClippingNode::create(rectNode(200, 300, 260, 360)));
    clipper->addChild(CCLayerColor::create(ccc4(kYellow.r, kYellow.g, kYellow.b, 255)));
    content->addChild(clipper.get());
    CCRefPtr<CCRenderTexture> canvas(CCRenderTexture::create(64, 64, kCCTexture2DPixelFormat_RGBA8888));
    ASSERT_TRUE(canvas);
    // This clears the 64 × 64 canvas to magenta. Centred at (560, 500), it covers that watched
    // point.
    canvas->beginWithClear(1, 0, 1, 1, 1);
    canvas->end();
    canvas->setPosition(CCPoint(560, 500));
    content->addChild(canvas.get());

    for (const auto& point : std::initializer_list<std::pair<int, int>>{
             {100, 800}, {300, 720}, {300, 760}, {325, 456}, {416, 66}, {480, 130}, {230, 330}, {190, 330}, {560, 500}, {600, 900}})
        watch(point.first, point.second);
    // With statistics on, the fps label must show a refreshed text once the 1.2 s of frames have
    // passed.
    director->setDisplayStats(true);
    scene = JournalScene::create();
    scene->addChild(content);
    director->runWithScene(scene);
    // Twelve frames of 0.1 s give 1.2 s. That covers the mover's 0.5 s, the title's 0.3 s delay
    // and the burst's 0.2 s duration plus its 0.3 s particle lifespan.
    pump(0.1, 12);

    EXPECT_TRUE(ever(100, 800, kRed));
    EXPECT_TRUE(ever(100, 800, kGreen));
    EXPECT_TRUE(ever(300, 760, kGreen)) << "the mover before it moved";
    EXPECT_TRUE(ever(300, 720, kGreen)) << "the mover where it went";
    EXPECT_TRUE(testsupport::nearPixel(last(300, 720), kNavy)) << "and then removed itself";
    EXPECT_EQ(moverGone.get(), nullptr);
    EXPECT_EQ(titleGone.get(), nullptr);
    EXPECT_EQ(stagehand->removals, 2);
    // The looser tolerance of 60 allows for the caption fading between 200 and 255 opacity.
    EXPECT_TRUE(testsupport::nearPixel(last(325, 456), kWhite, 60)) << "the glyph, fading between 200 and 255";
    EXPECT_EQ(last(416, 66), kOrange);
    EXPECT_EQ(last(480, 130), kCyan);
    EXPECT_EQ(last(230, 330), kYellow);
    EXPECT_EQ(last(190, 330), kNavy);
    EXPECT_EQ(last(560, 500), kMagenta);
    EXPECT_EQ(last(600, 900), kNavy);
    EXPECT_GT(fountain->getParticleCount(), 0u);
    EXPECT_GT(batchedFountain->getParticleCount(), 0u);
    EXPECT_EQ(burstGone.get(), nullptr) << "the finished burst left its batch";
    EXPECT_STRNE(CCDirectorTestPeer::fps(director)->getString(), "00.0") << "the statistics were refreshed";

    // The content is replaced: everything on it leaves the stage and stops.
    CCRefPtr<CCLayer> next(CCLayer::create());
    next->addChild(CCLayerColor::create(ccc4(kForest.r, kForest.g, kForest.b, 255)));
    next->addChild(frameSprite("red.png", 100, 800));
    // Removal with cleanup makes everything under content exit and stop its actions. The test's
    // CCRefPtr holds keep some of those nodes alive.
    content->removeFromParentAndCleanup(true);
    // The scene is running, so the new layer enters immediately and draws in the next frame.
    scene->addChild(next.get());
    EXPECT_FALSE(blinker->isRunning());
    EXPECT_EQ(blinker->getActionByTag(1), nullptr);
    EXPECT_FALSE(fountain->isRunning());
    pump(0.1, 3);
    EXPECT_EQ(last(100, 800), kRed);
    EXPECT_EQ(last(600, 900), kForest);
    // The canvas went with the old content, so its spot now shows the forest background.
    EXPECT_EQ(last(560, 500), kForest);

    // Ended: the scene leaves, then every cache is purged and the director released.
    journal().clear();
    // end takes effect on the next pumped frame, which draws nothing and only writes the scene's
    // exit and cleanup.
    director->end();
    pump();
    EXPECT_EQ(journal(), (Journal{"exit", "cleanup"}));
    EXPECT_FALSE(next->isRunning());
    // The caches no longer return the sheet texture, the frames or the animation, even though held
    // nodes still use them.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("sheet.png"), nullptr);
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("blink"), nullptr);

    // The held nodes still work with what they hold: changed and drawn under a new director.
    scene = nullptr;
    director = CCDirector::sharedDirector();
    // The new director needs the view, the design size and a 2D projection before anything can be
    // drawn outside a frame.
    director->setOpenGLView(&recordingView());
    recordingView().setDesignResolutionSize(640, 960, kResolutionShowAll);
    director->setProjection(kCCDirectorProjection2D);
    // The caption builds "AA" from the font it already holds. The second glyph lands at x 336.
    caption->setString("AA");
    caption->setOpacity(255);
    glClearColor(0, 0, 0, 1);
    // No frame loop runs here, so the colour and stencil buffers are cleared by hand before
    // visiting.
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Each held node is visited directly, with no scene and no running actions.
    for (CCNode* node : std::initializer_list<CCNode*>{batch.get(), caption.get(), map.get(), fountain.get(), clipper.get(), canvas.get()})
        node->visit();
    EXPECT_TRUE(testsupport::nearPixel(readPixel(325, 456), kWhite));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(336, 456), kWhite)) << "the second glyph of the new text";
    const Pixel blinkerNow = readPixel(100, 800);
    // The blinker keeps whichever frame its animation was showing when it was cleaned up.
    EXPECT_TRUE(blinkerNow == kRed || blinkerNow == kGreen) << blinkerNow;
    EXPECT_EQ(readPixel(416, 66), kOrange);
    EXPECT_EQ(readPixel(230, 330), kYellow);
    // No background layer is drawn now, so outside the stencil the clear colour shows.
    EXPECT_EQ(readPixel(190, 330), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(readPixel(560, 500), kMagenta);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
