#pragma once

// Shared by the menu tests: the GL view over the test window (640 x 960 design, show
// all, so a design point is a window pixel with y flipped), items that log what the
// menu does to them, a receiver of their callbacks, and sprite frames of plain colours.

#include <string>
#include <vector>

#include "../glview/GLViewTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

namespace menutest {

using Log = std::vector<std::string>;

// Writes "<name> activated <sender name>" for each callback.
class Receiver : public cc::CCObject {
public:
    explicit Receiver(Log* log) : m_log(log) {}
    void pressed(cc::CCObject* sender);

private:
    Log* m_log;
};

// A plain item of a size that logs its selection changes and activations.
class LoggedItem : public cc::CCMenuItem {
public:
    static LoggedItem* create(const char* name, Log* log, Receiver* receiver, cc::CCPoint position,
                              cc::CCSize size = cc::CCSize(100, 50)) {
        LoggedItem* item = new LoggedItem();
        item->initWithTarget(receiver, menu_selector(Receiver::pressed));
        item->name = name;
        item->m_log = log;
        item->setPosition(position);
        item->setContentSize(size);
        item->autorelease();
        return item;
    }
    void selected() override {
        CCMenuItem::selected();
        m_log->push_back(name + " selected");
    }
    void unselected() override {
        CCMenuItem::unselected();
        m_log->push_back(name + " unselected");
    }

    std::string name;

private:
    Log* m_log = nullptr;
};

inline void Receiver::pressed(cc::CCObject* sender) {
    auto* item = dynamic_cast<LoggedItem*>(sender);
    m_log->push_back(std::string(item ? item->name : "?") + " activated");
}

// The GL view fixture with a log, a receiver and plain colour frames.
class MenuTest : public glviewtest::GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        receiver = cc::CCRefPtr<Receiver>::adopt(new Receiver(&log));
    }
    void TearDown() override {
        if (scene && scene->isRunning())
            scene->onExit();
        scene = nullptr;
        receiver = nullptr;
        texture = nullptr;
        GLViewTest::TearDown();
    }

    // A touch at a point of the design (GL coordinates, y up).
    cc::CCRefPtr<cc::CCTouch> touchAt(float x, float y, int id = 0) {
        auto touch = cc::CCRefPtr<cc::CCTouch>::adopt(new cc::CCTouch());
        touch->setTouchInfo(id, x, 960 - y);
        return touch;
    }
    static void moveTo(cc::CCTouch* touch, float x, float y) { touch->setTouchInfo(touch->getID(), x, 960 - y); }

    // Puts the node on a running scene, so it registers with the dispatchers.
    void stage(cc::CCNode* node) {
        if (!scene) {
            scene = cc::CCRefPtr<cc::CCScene>(cc::CCScene::create());
            scene->onEnter();
        }
        scene->addChild(node);
    }

    // A 16 x 16 frame of one colour: 0 red, 1 green, 2 blue, 3 white.
    cc::CCSpriteFrame* colourFrame(int colour) {
        if (!texture) {
            std::vector<unsigned char> texels(64 * 16 * 4);
            const unsigned char colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                                 {255, 255, 255, 255}};
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int c = 0; c < 4; ++c)
                        texels[(y * 64 + x) * 4 + c] = colours[x / 16][c];
            texture = cc::CCRefPtr<cc::CCTexture2D>::adopt(new cc::CCTexture2D());
            texture->initWithData(texels.data(), cc::kCCTexture2DPixelFormat_RGBA8888, 64, 16, cc::CCSize(64, 16));
        }
        return cc::CCSpriteFrame::createWithTexture(texture.get(), cc::CCRect(16.0f * colour, 0, 16, 16));
    }

    // Draws the scene on a cleared window.
    void draw() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->visit();
    }

    Log log;
    cc::CCRefPtr<Receiver> receiver;
    cc::CCRefPtr<cc::CCScene> scene;
    cc::CCRefPtr<cc::CCTexture2D> texture;
};

} // namespace menutest
