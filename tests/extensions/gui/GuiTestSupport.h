#pragma once

// Shared by the control tests: the GL view over the test window (640 x 960 design,
// show all, so a design point is a window pixel with y flipped), a running scene,
// touches made at design points, explicit scheduler ticks, a fixed screen density
// and textures drawn in code.

#include <string>
#include <vector>

#include "../../engine/glview/GLViewTestSupport.h"
#include "CCScheduler.h"
#include "DrawTest.h"
#include "host/Device.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace guitest {

using Log = std::vector<std::string>;

// 160 dots per inch: the 7/160 inch drag threshold is 7 points at a scale of 1.
constexpr int kTestDPI = 160;

class GuiTest : public glviewtest::GLViewTest {
protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        host::Device::setDisplayDPI(kTestDPI);
    }
    void TearDown() override
    {
        if (scene && scene->isRunning())
            scene->onExit();
        scene = nullptr;
        view->setFrameShift(0);
        host::Device::setDisplayDPI(0);
        GLViewTest::TearDown();
    }

    // A touch at a point of the design (GL coordinates, y up).
    static cc::CCRefPtr<cc::CCTouch> touchAt(float x, float y, int id = 0)
    {
        auto touch = cc::CCRefPtr<cc::CCTouch>::adopt(new cc::CCTouch());
        touch->setTouchInfo(id, x, 960 - y);
        return touch;
    }
    static void moveTo(cc::CCTouch* touch, float x, float y) { touch->setTouchInfo(touch->getID(), x, 960 - y); }

    // Puts the node on a running scene, so it registers with the dispatchers and its
    // timers and actions run.
    void stage(cc::CCNode* node)
    {
        if (!scene) {
            scene = cc::CCRefPtr<cc::CCScene>(cc::CCScene::create());
            scene->onEnter();
        }
        scene->addChild(node);
    }

    static void tick(float dt = 1.0f / 60) { cc::CCDirector::sharedDirector()->getScheduler()->update(dt); }

    // Draws the scene on a cleared window.
    void draw()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->visit();
    }

    cc::CCRefPtr<cc::CCScene> scene;
};

// A texture of one colour per block of rows: texels[y * width + x] read from `pick(x, y)`
// as RGBA, row 0 at the top.
template <class Pick>
cc::CCRefPtr<cc::CCTexture2D> paintedTexture(unsigned int width, unsigned int height, Pick pick)
{
    std::vector<GLubyte> rgba(width * height * 4);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const testsupport::Pixel p = pick(x, y);
            GLubyte* texel = &rgba[(y * width + x) * 4];
            texel[0] = p.r;
            texel[1] = p.g;
            texel[2] = p.b;
            texel[3] = p.a;
        }
    }
    return testsupport::makeTexture(width, height, rgba);
}

// A sprite of a plain colour and size.
inline cc::CCSprite* plainSprite(float width, float height, testsupport::Pixel colour = {255, 255, 255, 255})
{
    auto texture = paintedTexture(unsigned(width), unsigned(height), [colour](unsigned, unsigned) { return colour; });
    return cc::CCSprite::createWithTexture(texture.get());
}

} // namespace guitest
