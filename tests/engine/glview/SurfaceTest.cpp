/*
 * Checks the GL view and its drawing surface through the fixture's director, view, surface and
 * window helpers. HookScene lets a test run code inside a frame's draw and count draws. Sentinel
 * reports when the autorelease pool frees it, so a resize can be shown to draw one frame without
 * draining the pool. BareView does no GL presentation, so design-resolution, scissor, viewport and
 * name arithmetic can be checked on it alone. Some tests run their bodies in death-test child
 * processes, so cached or asserting behaviour starts fresh there.
 */
#include <cstdlib>
#include <cstring>
#include <functional>

#include "EngineDrawing.h"
#include "GLViewTestSupport.h"
#include "host/Device.h"
#include "host/Log.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCDevice.h"

using namespace cc;
using namespace glviewtest;

namespace {

// A scene whose drawing the test supplies.
class HookScene : public CCScene {
public:
    // Calls init, then autorelease, so the caller holds no reference of its own; the pool releases
    // the scene unless something retains it.
    static HookScene* create()
    {
        HookScene* scene = new HookScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Counts the draw before calling the hook, so draws rises even when no hook is set.
    void draw() override
    {
        ++draws;
        if (hook)
            hook();
    }
    std::function<void()> hook;
    int draws = 0;
};

// Tells when the frame's pool lets it go.
class Sentinel : public CCObject {
public:
    // Holds a reference to the caller's flag, so that flag must outlive the object; the destructor
    // sets it.
    explicit Sentinel(bool& released) : m_released(released) {}
    ~Sentinel() override { m_released = true; }

private:
    bool& m_released;
};

// Draws on nothing: for the view's own arithmetic.
class BareView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class LocalView : public CCEGLView {
public:
    LocalView() = default;
};

using Surface = GLViewTest;

TEST_F(Surface, ResizeLaysTheDesignOverTheNewFrameAndDrawsOnceWithoutDrainingThePool)
{
    HookScene* scene = HookScene::create();
    director->runWithScene(scene);
    director->mainLoop();  // the scene enters
    ASSERT_EQ(director->getRunningScene(), scene);

    testsupport::Pixel bar{}, inside{};
    // Runs inside the next draw. It fills only the design area through the scissor, then samples
    // one pixel below the viewport's bottom edge and one above it.
    scene->hook = [&] {
        // Fill the design area; the bars of show all keep the frame's clear colour.
        {
            testsupport::ScissorInPoints design(*view, 0, 0, director->getWinSize().width,
                                               director->getWinSize().height);
            testsupport::clearTo(1, 0, 0);
        }
        // With the expected viewport 0, 88, 640, 960, rows below 88 are bar: y 50 falls in the bar
        // and y 100 falls inside.
        bar = testsupport::readPixel(320, 50);
        inside = testsupport::readPixel(320, 100);
    };
    bool released = false;
    (new Sentinel(released))->autorelease();
    const unsigned int frames = director->getTotalFrames();
    const int draws = scene->draws;

    // The resize must draw exactly one frame: the total frame count and the draw count each rise
    // by one, while the sentinel survives.
    resizeWindow(640, 1136);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(scene->draws, draws + 1);
    EXPECT_FALSE(released);
    EXPECT_TRUE(surface->surfaceSize().equals(CCSize(640, 1136)));
    // Show all keeps scale 1 here, the smaller of 640 / 640 and 1136 / 960. It centres the
    // 960-high design: (1136 - 960) / 2 = 88.
    EXPECT_TRUE(view->getViewPortRect().equals(CCRect(0, 88, 640, 960)));
    EXPECT_EQ(bar, (testsupport::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(inside, (testsupport::Pixel{255, 0, 0, 255}));

    // The next full main loop drains the pool and frees the sentinel.
    director->mainLoop();
    EXPECT_TRUE(released);
    // The hook captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    scene->hook = nullptr;
}

TEST_F(Surface, IsTheWindowsSingleSampledContextWithDepthAndStencil)
{
    EXPECT_EQ(surface->context(), &testsupport::glWindow());
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(surface->getWidth(), 640);
    EXPECT_EQ(surface->getHeight(), 960);
    EXPECT_TRUE(view->getFrameSize().equals(CCSize(640, 960)));
    EXPECT_EQ(surface->pixelFormat(), kEAGLColorFormatRGBA8);
    EXPECT_EQ(surface->depthFormat(), static_cast<GLenum>(GL_DEPTH24_STENCIL8_OES));
    EXPECT_FALSE(surface->multiSampling());

    // samples starts at -1, so a query that writes nothing cannot pass as zero.
    GLint bits[4] = {}, depth = 0, stencil = 0, samples = -1;
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_SAMPLES, &samples);
    for (GLint b : bits)
        EXPECT_EQ(b, 8);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(samples, 0);

    // Only the 565 name maps to GL_RGB565; any other name, known or not, yields GL_RGBA8_OES.
    EXPECT_EQ(EAGLView::convertPixelFormat("EAGLColorFormat565"), static_cast<GLenum>(GL_RGB565));
    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGBA8), static_cast<GLenum>(GL_RGBA8_OES));
    EXPECT_EQ(EAGLView::convertPixelFormat("anything"), static_cast<GLenum>(GL_RGBA8_OES));
}

TEST_F(Surface, AWindowWithoutAContextGivesNoView)
{
    std::string logged;
    // The sink appends log text to logged by reference. It is reset before the assertions, so no
    // later log writes into the string.
    host::Log::setSink([&](std::string_view text) { logged.append(text); });
    host::Window closed;
    EXPECT_EQ(EAGLView::create(&closed), nullptr);
    host::Log::setSink(nullptr);
    EXPECT_NE(logged.find("OpenGL ES 2.O is required.\n"), std::string::npos) << logged;
    // A failed create leaves the shared view as the fixture's surface.
    EXPECT_EQ(EAGLView::sharedEGLView(), surface);
}

TEST_F(Surface, DensityFollowsTheIdiomAndIsKeptFromTheFirstAnswer)
{
    // Each EXPECT_EXIT body runs in a child process, so the density cache starts empty and what it
    // keeps stays out of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing cached yet
    // The first answer, under the pad idiom, is kept: switching to phone still returns 132.
    EXPECT_EXIT(
        {
            host::Device::setIdiom(host::Device::Idiom::Pad);
            const int pad = CCDevice::getDPI();
            host::Device::setIdiom(host::Device::Idiom::Phone);
            std::exit(pad == 132 && CCDevice::getDPI() == 132 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // A display DPI of 200 overrides the kept phone answer of 163, and setting it back to 0
    // restores 163.
    EXPECT_EXIT(
        {
            host::Device::setIdiom(host::Device::Idiom::Phone);
            const int first = CCDevice::getDPI();
            // A fixed density wins while it is set; then the kept answer is back.
            host::Device::setDisplayDPI(200);
            const int fixed = CCDevice::getDPI();
            host::Device::setDisplayDPI(0);
            std::exit(first == 163 && fixed == 200 && CCDevice::getDPI() == 163 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Surface, ScissorRectIsTheInverseOfSetScissorInPoints)
{
    // The frame is 1280 x 2096 with a 640 x 960 show-all design. Scale is min(1280 / 640, 2096 /
    // 960) = min(2, 2.18) = 2, and the 1920-high viewport sits at (2096 - 1920) / 2 = 88.
    BareView bare;
    bare.setFrameSize(1280, 2096);
    bare.setDesignResolutionSize(640, 960, kResolutionShowAll);
    ASSERT_FLOAT_EQ(bare.getScaleX(), 2);
    ASSERT_TRUE(bare.getViewPortRect().origin.equals(CCPoint(0, 88)));

    // Points become pixels as point times scale plus viewport origin: x is 10 * 2 + 0 = 20, y is
    // 20 * 2 + 88 = 128, and the size is 200 x 100. getScissorRect maps that box back to points.
    bare.setScissorInPoints(10, 20, 100, 50);
    EXPECT_EQ(testsupport::scissorBox(), (std::array<GLint, 4>{20, 128, 200, 100}));
    EXPECT_TRUE(bare.getScissorRect().equals(CCRect(10, 20, 100, 50)));

    // The viewport uses the same mapping: y is 0 * 2 + 88 = 88 and height is 960 * 2 = 1920.
    bare.setViewPortInPoints(0, 0, 640, 960);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], 88);
    EXPECT_EQ(viewport[3], 1920);
}

TEST_F(Surface, ViewNameKeepsItsFirstFiftyCharacters)
{
    BareView bare;
    const std::string sixty(60, 'n');
    // Sixty characters are cut to the first fifty; the empty string and null then leave the last
    // name unchanged.
    bare.setViewName(sixty.c_str());
    EXPECT_EQ(std::string(bare.getViewName()), sixty.substr(0, 50));
    bare.setViewName("short");
    EXPECT_STREQ(bare.getViewName(), "short");
    bare.setViewName("");
    bare.setViewName(nullptr);
    EXPECT_STREQ(bare.getViewName(), "short");
}

TEST_F(Surface, ContentScaleFactorOnlyBeforeADesignResolution)
{
    // A separate view from the fixture's; its scale factor can change only while no design
    // resolution is set.
    LocalView local;
    const unsigned int frames = director->getTotalFrames();
    EXPECT_TRUE(local.setContentScaleFactor(2));
    EXPECT_FLOAT_EQ(local.getScaleX(), 2);
    EXPECT_FLOAT_EQ(local.getScaleY(), 2);
    // Changing the scale factor lays the surface out again, which draws one frame.
    EXPECT_EQ(director->getTotalFrames(), frames + 1);  // the surface was laid out again

    local.setDesignResolutionSize(320, 480, kResolutionShowAll);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Once show all is set, the resolution policy is no longer unknown, so setting the factor
    // trips that assertion.
    EXPECT_DEATH(local.setContentScaleFactor(1), "m_eResolutionPolicy == kResolutionUnKnown");
}

} // namespace
