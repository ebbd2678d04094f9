// One screen made of every default class, with a chained auto-play timeline, stepped frame
// by frame and drawn offscreen: property values and pixels per frame.
#include "CcbTestSupport.h"

#include <cmath>

#include "CCBReader/CCBFile.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace ccbtest {
namespace {

using DefaultClassesTest = CcbTest;
using testsupport::Pixel;
using testsupport::readPixel;

const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The screen: a layer filling the window, holding a colour layer, a gradient, a sprite, two
// labels, a menu with an image item, an emitter, an embedded badge, a nine-slice sprite, a
// button and a scroll view with an embedded panel. "enter" (1 s) moves and swaps the
// sprite, fades the colour layer out and tints the nine-slice sprite red; it chains to
// "idle" (0.5 s, chained to itself), which pulses the sprite and fades the layer back in.
lw::Document screen()
{
    lw::Document doc;
    doc.sequences = {lw::sequence(0, "enter", 1, 1), lw::sequence(1, "idle", 0.5f, 1)};
    doc.autoPlaySequenceId = 0;

    lw::Node colorLayer = tagged("CCLayerColor", 2);
    colorLayer.with(lw::size("contentSize", 100, 100))
        .with(lw::color3("color", 0, 0, 255))
        .with(lw::byteValue("opacity", 255))
        .animate(0, {"opacity", lw::kByte, {lw::intAt(0, 255), lw::intAt(1, 0)}})
        .animate(1, {"opacity", lw::kByte, {lw::intAt(0, 0), lw::intAt(0.5f, 128)}});

    lw::Node sprite = tagged("CCSprite", 3);
    sprite.with(lw::position("position", 200, 200))
        .with(lw::scaleLock("scale", 4, 4))
        .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "red.png"))
        .animate(0, {"position", lw::kPosition, {lw::pairAt(0, 200, 200), lw::pairAt(1, 300, 200)}})
        .animate(0, {"displayFrame", lw::kSpriteFrame,
                     {lw::frameAt(0, "ui/sheet.plist", "red.png"), lw::frameAt(0.5f, "ui/sheet.plist", "green.png")}})
        .animate(1, {"scale", lw::kScaleLock, {lw::pairAt(0, 4, 4), lw::pairAt(0.5f, 6, 6)}});

    lw::Node nineSlice = tagged("CCScale9Sprite", 11);
    nineSlice.with(lw::position("position", 560, 200))
        .with(lw::spriteFrame("spriteFrame", "ui/sheet.plist", "white.png"))
        .with(lw::size("preferedSize", 40, 20))
        .with(lw::color3("color", 255, 255, 255))
        .animate(0, {"color", lw::kColor3, {lw::colorAt(0, 255, 255, 255), lw::colorAt(1, 255, 0, 0)}});

    lw::Node placeholder = tagged("CCBFile", 9);
    placeholder.with(lw::position("position", 100, 800)).with(lw::ccbFile("ccbFile", "parts/badge.ccb"));

    doc.root = tagged("CCLayer", 1);
    doc.root.with(lw::size("contentSize", 100, 100, 1))
        .withChild(colorLayer)
        .withChild(tagged("CCLayerGradient", 4)
                       .with(lw::position("position", 400, 0))
                       .with(lw::size("contentSize", 100, 100))
                       .with(lw::color3("startColor", 255, 255, 255))
                       .with(lw::color3("endColor", 255, 255, 255))
                       .with(lw::byteValue("startOpacity", 255))
                       .with(lw::byteValue("endOpacity", 255)))
        .withChild(sprite)
        .withChild(tagged("CCLabelBMFont", 5)
                       .with(lw::position("position", 50, 500))
                       .with(lw::fntFile("fntFile", "ui/digits.fnt"))
                       .with(lw::text("string", "12")))
        .withChild(tagged("CCLabelTTF", 6)
                       .with(lw::position("position", 300, 600))
                       .with(lw::fontTTF("fontName", "Helvetica"))
                       .with(lw::floatScale("fontSize", 20))
                       .with(lw::text("string", "Hi")))
        .withChild(tagged("CCMenu", 7)
                       .with(lw::position("position", 0, 0))
                       .withChild(tagged("CCMenuItemImage", 8)
                                      .with(lw::position("position", 500, 500))
                                      .with(lw::spriteFrame("normalSpriteFrame", "ui/sheet.plist", "blue.png"))))
        .withChild(tagged("CCParticleSystemQuad", 10)
                       .with(lw::position("position", 320, 300))
                       .with(lw::integer("totalParticles", 20))
                       .with(lw::floatValue("emissionRate", 40))
                       .with(lw::floatValue("duration", -1))
                       .with(lw::floatVar("life", 2, 0))
                       .with(lw::floatVar("speed", 0, 0))
                       .with(lw::floatVar("startSize", 4, 0))
                       .with(lw::texture("texture", "fx/spark.png")))
        .withChild(placeholder)
        .withChild(nineSlice)
        .withChild(tagged("CCControlButton", 12)
                       .with(lw::position("position", 320, 100))
                       .with(lw::string("title|1", ""))
                       .with(lw::spriteFrame("backgroundSpriteFrame|1", "ui/sheet.plist", "blue.png"))
                       .with(lw::size("preferedSize", 60, 30)))
        .withChild(tagged("CCScrollView", 13)
                       .with(lw::position("position", 0, 300))
                       .with(lw::size("contentSize", 100, 100))
                       .with(lw::ccbFile("container", "parts/panel")));
    return doc;
}

// The scroll view's content: a green square twice as wide as the view.
lw::Document panel()
{
    return document(tagged("CCLayerColor", 14)
                        .with(lw::size("contentSize", 200, 100))
                        .with(lw::color3("color", 0, 255, 0))
                        .with(lw::byteValue("opacity", 255)));
}

// The badge: a white square turning a quarter in its own second, then holding.
lw::Document badge()
{
    lw::Document doc;
    doc.sequences = {lw::sequence(0, "turn", 1, -1)};
    doc.autoPlaySequenceId = 0;
    doc.root = lw::Node("CCSprite");
    doc.root.with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "white.png"))
        .with(lw::scaleLock("scale", 2, 2))
        .animate(0, {"rotation", lw::kDegrees, {lw::floatAt(0, 0), lw::floatAt(1, 90)}});
    return doc;
}

TEST_F(DefaultClassesTest, AScreenOfEveryDefaultClassPlaysItsChainedTimelineFrameByFrame)
{
    writeSheet();
    writeFont();
    writeImage("fx/spark.png", 4, 4, {255, 255, 255, 255});
    writeLayout("parts/badge.ccbi", badge());
    writeLayout("parts/panel.ccbi", panel());

    CCNode* root = read(screen());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(lines.empty()) << lines.front();
    stage(root);
    CCBAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);

    CCLayerColor* colorLayer = static_cast<CCLayerColor*>(root->getChildByTag(2));
    CCSprite* sprite = static_cast<CCSprite*>(root->getChildByTag(3));
    CCNode* badgeRoot = root->getChildByTag(9);
    ASSERT_NE(badgeRoot, nullptr);
    EXPECT_NE(managerOf(badgeRoot), nullptr);
    EXPECT_EQ(badgeRoot->getPosition(), CCPoint(100, 800));
    EXPECT_STREQ(static_cast<CCLabelBMFont*>(root->getChildByTag(5))->getString(), "12");
    EXPECT_STREQ(static_cast<CCLabelTTF*>(root->getChildByTag(6))->getString(), "Hi");
    EXPECT_EQ(root->getContentSize(), CCSize(640, 960));
    CCScale9Sprite* nineSlice = static_cast<CCScale9Sprite*>(root->getChildByTag(11));
    EXPECT_EQ(nineSlice->getContentSize(), CCSize(40, 20));
    CCScrollView* scroll = static_cast<CCScrollView*>(root->getChildByTag(13));
    EXPECT_EQ(scroll->getViewSize(), CCSize(100, 100));
    ASSERT_NE(scroll->getContainer(), nullptr);
    EXPECT_EQ(scroll->getContainer()->getTag(), 14);
    EXPECT_NE(managerOf(scroll->getContainer()), nullptr);

    auto draw = [&] {
        clear();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        scene->visit();
    };
    auto frameOf = [&] { return sprite->displayFrame()->getRect().origin.x; };

    // Each row: the step, the sequence playing, the sprite's x, frame (x in the sheet) and
    // scale, the colour layer's opacity and the badge's rotation. The completion of a
    // chained sequence starts on the root during the root's own step, so its first step
    // (which counts no time) is the next frame: "idle" ends a frame after its keyframes.
    const struct {
        float dt;
        const char* playing;
        float spriteX, frameX, scale;
        int opacity;
        float badgeRotation;
        int tint;  // green and blue of the nine-slice sprite
    } frames[] = {
        {0, "enter", 200, 0, 4, 255, 0, 255},        {0.25f, "enter", 225, 0, 4, 191, 22.5f, 191},
        {0.25f, "enter", 250, 8, 4, 127, 45, 127},   {0.25f, "enter", 275, 8, 4, 63, 67.5f, 63},
        {0.25f, "idle", 200, 0, 4, 0, 90, 255},      {0.125f, "idle", 200, 0, 4.5f, 32, 90, 255},
        {0.125f, "idle", 200, 0, 5, 64, 90, 255},    {0.125f, "idle", 200, 0, 5.5f, 96, 90, 255},
        {0.125f, "idle", 200, 0, 6, 128, 90, 255},   {0.125f, "idle", 200, 0, 4, 0, 90, 255},
        {0.125f, "idle", 200, 0, 4.5f, 32, 90, 255},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(testing::Message() << "after " << frame.dt << " s, in " << frame.playing);
        tick(frame.dt);
        EXPECT_STREQ(manager->getRunningSequenceName(), frame.playing);
        EXPECT_NEAR(sprite->getPositionX(), frame.spriteX, 1e-3);
        EXPECT_EQ(frameOf(), frame.frameX);
        EXPECT_NEAR(sprite->getScaleX(), frame.scale, 1e-3);
        EXPECT_NEAR(colorLayer->getOpacity(), frame.opacity, 1);
        EXPECT_NEAR(badgeRoot->getRotation(), frame.badgeRotation, 1e-3);

        draw();
        const int x = int(std::lround(sprite->getPositionX()));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(x, 200), frame.frameX == 0 ? kRed : kGreen));
        const Pixel faded = readPixel(50, 50);  // blue over black, by the layer's opacity
        EXPECT_EQ(faded.r + faded.g, 0);
        EXPECT_NEAR(faded.b, colorLayer->getOpacity(), 2);
        EXPECT_TRUE(testsupport::nearPixel(readPixel(450, 50), kWhite));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(500, 500), kBlue));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(100, 800), kWhite));
        const uint8_t tint = uint8_t(frame.tint);
        EXPECT_TRUE(testsupport::nearPixel(readPixel(560, 200), Pixel{255, tint, tint, 255}, 2));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(305, 95), kBlue));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(50, 350), kGreen));
        EXPECT_TRUE(testsupport::nearPixel(readPixel(150, 350), Pixel{0, 0, 0, 0}));  // clipped to the view
    }
    EXPECT_GT(static_cast<CCParticleSystemQuad*>(root->getChildByTag(10))->getParticleCount(), 0u);
}

} // namespace
} // namespace ccbtest
