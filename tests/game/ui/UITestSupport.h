#pragma once

// Shared by the UI kit tests: the director over the offscreen GL view with fresh
// resource and data folders, the game's singletons made afresh for each test, the
// scheduler and touches driven by hand, and writers of sprite sheets and animation
// lists whose art is drawn here.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Battle/IBattleFlow.h"
#include "Battle/IBattleSpriteFactory.h"
#include "CCScheduler.h"
#include "cocoa/CCSet.h"
#include "Data/ResourceManage.h"
#include "DrawTest.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GameWorldReset.h"
#include "Helper/QuvUtils.h"
#include "host/Clock.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "host/PropertyList.h"
#include "CompressFixtures.h"
#include "ImageFixtures.h"
#include "math/kmGL.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "LogCapture.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/user_default/CCUserDefault.h"
#include "TempFolders.h"
#include "UI/HintControl.h"
#include "TextureFixtures.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/SceneManager.h"

namespace uitest {

using testsupport::Pixel;
using testsupport::readPixel;

const Pixel kClear{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

// One image of a test sheet: a rectangle of one colour, or a disc of it inscribed in
// the rectangle (transparent around it).
struct FrameArt {
    FrameArt(std::string n, int w = 8, int h = 8, Pixel c = Pixel{255, 255, 255, 255}, bool d = false)
        : name(std::move(n)), width(w), height(h), colour(c), disc(d)
    {
    }
    std::string name;
    int width;
    int height;
    Pixel colour;
    bool disc;
    // When set, the colour of each pixel (x from the left, y from the top).
    std::function<Pixel(int, int)> paint;
};

inline bool insideDisc(const FrameArt& art, int x, int y)
{
    const float dx = x + 0.5f - art.width / 2.0f, dy = y + 0.5f - art.height / 2.0f;
    const float r = art.width < art.height ? art.width / 2.0f : art.height / 2.0f;
    return dx * dx + dy * dy <= r * r;
}

inline host::PlistValue plistString(const std::string& text) { return host::PlistValue::makeString(text); }

inline host::PlistValue plistDict(std::vector<std::pair<std::string, host::PlistValue>> entries)
{
    host::PlistValue d = host::PlistValue::makeDictionary();
    d.entries = std::move(entries);
    return d;
}

inline std::string plistXml(const host::PlistValue& value)
{
    std::string out;
    host::serializePropertyList(value, host::PlistFormat::Xml, out);
    return out;
}

// A sheet of the images side by side in one row (format 2) and its texture beside it:
// a PNG, or a PVR in a CCZ file as the game's effect sheets are.
inline void writeSheet(const testsupport::TempFolders& folders, const std::string& plist,
                       const std::vector<FrameArt>& frames, bool pvrCcz = false)
{
    unsigned width = 0, height = 0;
    for (const FrameArt& f : frames) {
        width += unsigned(f.width);
        height = std::max(height, unsigned(f.height));
    }
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    host::PlistValue entries = host::PlistValue::makeDictionary();
    int left = 0;
    for (const FrameArt& f : frames) {
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                if (f.disc && !insideDisc(f, x, y))
                    continue;
                const Pixel colour = f.paint ? f.paint(x, y) : f.colour;
                uint8_t* p = &rgba[(size_t(y) * width + left + x) * 4];
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
        }
        const std::string w = std::to_string(f.width), h = std::to_string(f.height);
        entries.entries.push_back(
            {f.name, plistDict({{"frame", plistString("{{" + std::to_string(left) + ",0},{" + w + "," + h + "}}")},
                                {"offset", plistString("{0,0}")},
                                {"sourceSize", plistString("{" + w + "," + h + "}")},
                                {"rotated", host::PlistValue::makeBoolean(false)}})});
        left += f.width;
    }
    const std::string texture = plist.substr(0, plist.rfind('.')) + (pvrCcz ? ".pvr.ccz" : ".png");
    const std::string pixels(rgba.begin(), rgba.end());
    folders.writeResource(texture, pvrCcz ? fixtures::cczBytes(fixtures::pvrV3(width, height, fixtures::kV3RGBA8888, 1, pixels))
                                          : fixtures::encodeRgbaPng(width, height, rgba));
    const host::PlistValue metadata = plistDict({{"format", host::PlistValue::makeInteger(2)},
                                                 {"textureFileName", plistString(texture.substr(texture.rfind('/') + 1))}});
    folders.writeResource(plist, plistXml(plistDict({{"frames", entries}, {"metadata", metadata}})));
}

// An entry of an animation list; without a delay the entry has no "delay" key.
struct AnimationEntry {
    std::string name;
    std::vector<std::string> frames;
    double delay = 0.1;
    bool hasDelay = true;
};

inline std::string animationList(const std::vector<AnimationEntry>& entries)
{
    host::PlistValue animations = host::PlistValue::makeDictionary();
    for (const AnimationEntry& e : entries) {
        host::PlistValue names = host::PlistValue::makeArray();
        for (const std::string& frame : e.frames)
            names.items.push_back(plistString(frame));
        host::PlistValue entry = plistDict({{"frames", names}});
        if (e.hasDelay)
            entry.entries.push_back({"delay", host::PlistValue::makeReal(e.delay)});
        animations.entries.push_back({e.name, entry});
    }
    return plistXml(plistDict({{"animations", animations}}));
}

// Counts the taps of the items it is the target of.
struct Taps : cc::CCObject {
    int count = 0;
    void tapped(cc::CCObject*) { ++count; }
};

// The process's application: running a scene starts the director's frame driver.
class TestApplication : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The process's one application, made on first use and kept to the end; suites that mix
// fixtures share it.
inline void ensureTestApplication()
{
    static TestApplication* application = new TestApplication();
    (void)application;
}

// A fresh game world per test over the drawing fixture. A test that runs the main
// scene ends the director afterwards, so the next test starts with none running.
class UITest : public testsupport::DrawTest {
protected:
    void SetUp() override
    {
        ensureTestApplication();
        DrawTest::SetUp();
        m_Folders.reset(new testsupport::TempFolders());
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        m_Log.reset(new testsupport::LogCapture());
    }

    void TearDown() override
    {
        IBattleSpriteFactory::install(nullptr);
        IBattleWidgets::install(nullptr);
        // A hint still rising or fading when a test ends would be the next test's hint.
        while (HintControl::getSharedHint())
            HintControl::hideHint();
        SceneManager::purgeSharedManager();
        if (m_SceneRunning) {
            director->end();
            director->mainLoop();
            director = cc::CCDirector::sharedDirector();
        }
        resetSingletons();
        m_Log.reset();
        QuvUtils::m_ResolutionScale = 1.0f;
        DrawTest::TearDown();
        m_Folders.reset();
    }

    static void resetSingletons() { testsupport::resetGameWorld(); }

    void write(const std::string& name, const std::string& bytes) { m_Folders->writeResource(name, bytes); }
    void writeSheet(const std::string& plist, const std::vector<FrameArt>& frames, bool pvrCcz = false)
    {
        uitest::writeSheet(*m_Folders, plist, frames, pvrCcz);
    }
    // Writes the sheet and loads it into the sprite-frame cache.
    void loadSheet(const std::string& plist, const std::vector<FrameArt>& frames)
    {
        writeSheet(plist, frames);
        frames_()->addSpriteFramesWithFile(plist.c_str());
    }
    static cc::CCSpriteFrameCache* frames_() { return cc::CCSpriteFrameCache::sharedSpriteFrameCache(); }
    static cc::CCSpriteFrame* frame(const std::string& name) { return frames_()->spriteFrameByName(name.c_str()); }

    // Runs the scene manager's main scene and enters it with one frame.
    cc::CCScene* runMainScene()
    {
        cc::CCScene* scene = SceneManager::sharedManager()->getMainScene();
        if (!director->getRunningScene()) {
            director->runWithScene(scene);
            director->drawScene();
        }
        m_SceneRunning = true;
        return scene;
    }

    // Moves the scheduler on by hand, in steps of at most a frame.
    void tick(float seconds, float step = 1.0f / 60)
    {
        while (seconds > 1e-6f) {
            const float dt = seconds < step ? seconds : step;
            director->getScheduler()->update(dt);
            seconds -= dt;
        }
    }

    // One finger in design points (y up): began, then each move, then ended.
    cc::CCRefPtr<cc::CCTouch> touchDown(float x, float y, int id = 0)
    {
        cc::CCRefPtr<cc::CCTouch> touch = cc::CCRefPtr<cc::CCTouch>::adopt(new cc::CCTouch());
        touch->setTouchInfo(id, x, 960 - y);
        dispatch(touch.get(), &cc::CCTouchDispatcher::touchesBegan);
        return touch;
    }
    void touchMove(cc::CCTouch* touch, float x, float y)
    {
        touch->setTouchInfo(touch->getID(), x, 960 - y);
        dispatch(touch, &cc::CCTouchDispatcher::touchesMoved);
    }
    void touchUp(cc::CCTouch* touch) { dispatch(touch, &cc::CCTouchDispatcher::touchesEnded); }
    void tap(float x, float y) { touchUp(touchDown(x, y).get()); }

    // A finger down on the middle of a button in a list, moved six times 10 points along the
    // list towards its middle (so it stays over what the list shows), then lifted. How far
    // the button moved with the finger, along the drag, before it lifted.
    float dragListFrom(cc::CCNode* button)
    {
        const cc::CCPoint from = middleOnScreen(button);
        const cc::CCPoint step = stepAlongList(button, 10);
        cc::CCRefPtr<cc::CCTouch> finger = touchDown(from.x, from.y);
        for (int i = 1; i <= 6; ++i)
            touchMove(finger.get(), from.x + step.x * i, from.y + step.y * i);
        const cc::CCPoint carried = middleOnScreen(button) - from;
        touchUp(finger.get());
        return (carried.x * step.x + carried.y * step.y) / 10;
    }
    // A tap on the middle of a button in a list that trembles 3 points along the list, under
    // its threshold at 160 dots an inch.
    void trembleTap(cc::CCNode* button)
    {
        const cc::CCPoint at = middleOnScreen(button);
        const cc::CCPoint step = stepAlongList(button, 3);
        cc::CCRefPtr<cc::CCTouch> finger = touchDown(at.x, at.y);
        touchMove(finger.get(), at.x + step.x, at.y + step.y);
        touchUp(finger.get());
    }
    static cc::CCPoint middleOnScreen(cc::CCNode* node)
    {
        const cc::CCSize& size = node->getContentSize();
        return node->convertToWorldSpace(cc::CCPoint(size.width / 2, size.height / 2));
    }

    // Clears the window and draws the node with an identity model-view.
    void render(cc::CCNode* node)
    {
        clear();
        cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
        cc::kmGLLoadIdentity();
        node->visit();
    }

    // An image item with the frame as its face, centred at (x, y) of a layout menu at the
    // origin of the parent, tapping the counter.
    cc::CCMenuItemImage* tappableItem(cc::CCNode* parent, const char* face, float x, float y, Taps* taps)
    {
        cc::CCMenu* menu = cc::CCMenu::create();
        menu->setPosition(cc::CCPointZero);
        cc::CCMenuItemImage* item = cc::CCMenuItemImage::create();
        item->setNormalSpriteFrame(frame(face));
        item->setTarget(taps, menu_selector(Taps::tapped));
        item->setPosition(cc::CCPoint(x, y));
        menu->addChild(item);
        parent->addChild(menu);
        return item;
    }

    bool logged(const std::string& text) const { return m_Log->text.find(text) != std::string::npos; }
    // The lines logged so far.
    int loggedLines() const { return int(std::count(m_Log->text.begin(), m_Log->text.end(), '\n')); }
    // How often the text was logged.
    int timesLogged(const std::string& text) const
    {
        int times = 0;
        for (size_t at = 0; (at = m_Log->text.find(text, at)) != std::string::npos; at += text.size())
            ++times;
        return times;
    }

    // Plays the frames of music through the loopback output, a hundredth of a second at
    // a time, as the audio device would pull them.
    static void renderMusic(int frames)
    {
        std::vector<float> out(2 * 441);
        for (int done = 0; done < frames; done += 441) {
            host::MusicOutput::render(out.data(), 441);
            host::MusicPlayer::updateAll();
        }
    }

    std::unique_ptr<testsupport::TempFolders> m_Folders;
    std::unique_ptr<testsupport::LogCapture> m_Log;
    host::ManualClock m_Clock;
    bool m_SceneRunning = false;

private:
    // A step of the length along the list that holds the node, towards the list's middle.
    static cc::CCPoint stepAlongList(cc::CCNode* node, float length)
    {
        cc::extension::CCScrollView* list = nullptr;
        for (cc::CCNode* up = node->getParent(); up && !list; up = up->getParent())
            list = dynamic_cast<cc::extension::CCScrollView*>(up);
        if (!list)
            return cc::CCPointZero;
        const cc::CCRect shown = list->getViewRect();
        const cc::CCPoint at = middleOnScreen(node);
        if (list->getDirection() == cc::extension::kCCScrollViewDirectionHorizontal)
            return cc::CCPoint(at.x < shown.origin.x + shown.size.width / 2 ? length : -length, 0);
        return cc::CCPoint(0, at.y < shown.origin.y + shown.size.height / 2 ? length : -length);
    }

    void dispatch(cc::CCTouch* touch, void (cc::CCTouchDispatcher::*phase)(cc::CCSet*, cc::CCEvent*))
    {
        cc::CCSet touches;
        touches.addObject(touch);
        (director->getTouchDispatcher()->*phase)(&touches, nullptr);
    }
};

} // namespace uitest
