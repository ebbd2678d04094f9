/*
 * Checks how the director and the view turn a design size into the window size, the kmGL matrices
 * and the GL viewport. It covers the 2D orthographic and 3D perspective projections read back from
 * the matrix stacks, convertToGL's y flip and touch conversion into a node's space. It also covers
 * the custom-projection delegate and the view protocol's resolution policies. Director tests use
 * the fixture's recording view at a design size of 640 × 960. The policy tests build a BareView so
 * the frame size can be set freely, and the director's window size follows that view's adjusted
 * design size.
 */
#include "DirectorTestSupport.h"
#include "EngineDrawing.h"
#include "math/kmGL.h"
#include "touch_dispatcher/CCTouch.h"

using namespace cc;
using namespace directortest;

namespace {

// A bare view for the design-resolution rules; it draws on nothing.
class BareView : public CCEGLViewProtocol {
public:
    // The overrides do nothing, so only the protocol's own frame, design size and viewport
    // arithmetic runs.
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// This copies the top of the given kmGL matrix stack.
kmMat4 matrixOf(kmGLEnum mode)
{
    kmMat4 m;
    kmGLGetMatrix(mode, &m);
    return m;
}

void expectPoint(const CCPoint& p, float x, float y, float tolerance)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

using ProjectionTest = DirectorTest;

TEST_F(ProjectionTest, WindowSizeIsTheDesignSizeInPointsAndPixels)
{
    EXPECT_TRUE(director->getWinSize().equals(CCSize(640, 960)));
    EXPECT_TRUE(director->getWinSizeInPixels().equals(director->getWinSize()));
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);

    // A content scale of 2 doubles the pixel size and leaves the point size unchanged.
    director->setContentScaleFactorForTesting(2.0f);
    EXPECT_TRUE(director->getWinSizeInPixels().equals(CCSize(1280, 1920)));
    director->setContentScaleFactorForTesting(1.0f);

    // Changing the recording view's design resolution changes the director's window size.
    recordingView().setDesignResolutionSize(320, 480, kResolutionShowAll);
    EXPECT_TRUE(director->getWinSize().equals(CCSize(320, 480)));
}

TEST_F(ProjectionTest, TwoDimensionalProjectionIsAnOrthographicBox)
{
    director->setProjection(kCCDirectorProjection2D);
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection2D);
    const kmMat4 p = matrixOf(KM_GL_PROJECTION);
    // The matrix is column-major. mat[0] = 2/width and mat[5] = 2/height, and translations of -1
    // in mat[12] and mat[13] move the origin to the bottom-left corner.
    EXPECT_FLOAT_EQ(p.mat[0], 2.0f / 640);
    EXPECT_FLOAT_EQ(p.mat[5], 2.0f / 960);
    // -1/1024 is -2/(far - near) for a depth span of 2048.
    EXPECT_FLOAT_EQ(p.mat[10], -1.0f / 1024);
    EXPECT_FLOAT_EQ(p.mat[12], -1);
    EXPECT_FLOAT_EQ(p.mat[13], -1);
    EXPECT_FLOAT_EQ(p.mat[14], 0);
    EXPECT_FLOAT_EQ(p.mat[15], 1);
    const kmMat4 mv = matrixOf(KM_GL_MODELVIEW);
    // The modelview is the identity. Its diagonal indices 0, 5, 10 and 15 are exactly those with i
    // % 5 == 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mv.mat[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 960);
}

TEST_F(ProjectionTest, ThreeDimensionalProjectionLooksAtTheCentre)
{
    director->setProjection(kCCDirectorProjection3D);
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection3D);
    // The eye distance comes from the window height: 960 / 1.1566 ≈ 830.
    const float zeye = 960 / 1.1566f;
    const kmMat4 p = matrixOf(KM_GL_PROJECTION);
    EXPECT_NEAR(p.mat[5], 1.7320508f, 1e-3f);  // cot 30 degrees
    // mat[0] is mat[5] divided by the aspect ratio 640/960.
    EXPECT_NEAR(p.mat[0], 1.7320508f / (640.0f / 960.0f), 1e-3f);
    EXPECT_FLOAT_EQ(p.mat[11], -1);
    EXPECT_FLOAT_EQ(p.mat[15], 0);
    const kmMat4 mv = matrixOf(KM_GL_MODELVIEW);
    // The camera sits at the window centre (320, 480), zeye away, so the modelview translates by
    // (-320, -480, -zeye).
    EXPECT_NEAR(mv.mat[12], -320, 1e-3f);
    EXPECT_NEAR(mv.mat[13], -480, 1e-3f);
    EXPECT_NEAR(mv.mat[14], -zeye, 1e-2f);

    // A custom projection without a delegate leaves the matrices alone.
    director->setProjection(kCCDirectorProjectionCustom);
    // Without a delegate, a custom projection leaves the previous 3D projection matrix unchanged.
    const kmMat4 kept = matrixOf(KM_GL_PROJECTION);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kept.mat[i], p.mat[i]) << i;
}

TEST_F(ProjectionTest, ConvertToGLFlipsTheYAxisInBothProjections)
{
    struct Case {
        ccDirectorProjection projection;
        float tolerance;
    };
    // The perspective's inverse in single precision is good to within a point.
    for (const Case& c : {Case{kCCDirectorProjection2D, 1e-3f}, Case{kCCDirectorProjection3D, 1.0f}}) {
        SCOPED_TRACE(c.projection);
        director->setProjection(c.projection);
        // View coordinates have y growing downwards, so GL y = 960 - y. For example (640, 100)
        // becomes (640, 860).
        expectPoint(director->convertToGL(CCPoint(0, 0)), 0, 960, c.tolerance);
        expectPoint(director->convertToGL(CCPoint(0, 960)), 0, 0, c.tolerance);
        expectPoint(director->convertToGL(CCPoint(320, 480)), 320, 480, c.tolerance);
        expectPoint(director->convertToGL(CCPoint(640, 100)), 640, 860, c.tolerance);
    }
}

TEST_F(ProjectionTest, ConvertToGLUsesTheDesignSize)
{
    // With a design height of 480, the flip becomes y' = 480 - y.
    recordingView().setDesignResolutionSize(320, 480, kResolutionShowAll);
    director->setProjection(kCCDirectorProjection2D);
    expectPoint(director->convertToGL(CCPoint(0, 0)), 0, 480, 1e-3f);
    expectPoint(director->convertToGL(CCPoint(100, 480)), 100, 0, 1e-3f);

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);  // 320 design units at scale 2
    EXPECT_EQ(viewport[3], 960);
}

TEST_F(ProjectionTest, TouchReachesANodeInItsOwnSpace)
{
    director->setProjection(kCCDirectorProjection2D);
    CCRefPtr<CCTouch> touch = CCRefPtr<CCTouch>::adopt(new CCTouch());
    touch->setTouchInfo(0, 100, 760);  // view coordinates: y grows downwards
    CCNode* parent = CCNode::create();
    parent->setPosition(50, 50);
    CCNode* child = CCNode::create();
    child->setScale(2);
    parent->addChild(child);
    // The touch at view (100, 760) becomes GL (100, 960 - 760 = 200). Less the parent's position
    // (50, 50) gives (50, 150), and undoing the child's scale of 2 gives (25, 75).
    expectPoint(child->convertTouchToNodeSpace(touch.get()), 25, 75, 1e-3f);
}

TEST_F(ProjectionTest, ProjectionDelegateLoadsTheCustomMatrices)
{
    struct Delegate : CCDirectorDelegate {
        int calls = 0;
        void updateProjection() override { ++calls; }
    } delegate;
    // The delegate lives on the stack, so it is unset right after use. It must be called exactly
    // once, by the custom projection.
    director->setDelegate(&delegate);
    director->setProjection(kCCDirectorProjectionCustom);
    director->setDelegate(NULL);
    EXPECT_EQ(delegate.calls, 1);
}

// Each case gives a frame, a design size and a policy, with the expected scales, viewport,
// adjusted design size and visible rectangle.
struct PolicyCase {
    const char* name;
    CCSize frame;
    CCSize design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    CCRect viewport;
    CCSize designAfter;
    CCSize visible;
    CCPoint visibleOrigin;
};

TEST_F(ProjectionTest, DesignResolutionFollowsThePolicy)
{
    // s = 1024/960 ≈ 1.0667 is the height-fitting scale for a 768 × 1024 frame, and nb = 1136/960
    // ≈ 1.183 fits a 1136-high frame.
    const float s = 1024.0f / 960.0f;
    const float nb = 1136.0f / 960.0f;
    // Show-all uses the smaller scale and centres the result: min(1, 1.183) = 1 gives an 88-pixel
    // margin, (1136 - 960)/2. Fixed height widens the design to 768/s = 720, and fixed width gives
    // 1024/1.2 ≈ 853.3, which the test expects as 854. No-border uses the larger scale, so only
    // 640/nb ≈ 540.8 of the width is visible, from x ≈ 49.6. Exact-fit scales each axis on its
    // own.
    const PolicyCase cases[] = {
        {"taller frame, show all", {640, 1136}, {640, 960}, kResolutionShowAll, 1, 1, {0, 88, 640, 960},
         {640, 960}, {640, 960}, {0, 0}},
        {"wider frame, show all", {768, 1024}, {640, 960}, kResolutionShowAll, s, s,
         {(768 - 640 * s) / 2, 0, 640 * s, 1024}, {640, 960}, {640, 960}, {0, 0}},
        {"fixed height", {768, 1024}, {640, 960}, kResolutionFixedHeight, s, s, {0, 0, 768, 1024},
         {720, 960}, {720, 960}, {0, 0}},
        {"fixed width", {768, 1024}, {640, 960}, kResolutionFixedWidth, 1.2f, 1.2f,
         {0, (1024 - 854 * 1.2f) / 2, 768, 854 * 1.2f}, {640, 854}, {640, 854}, {0, 0}},
        {"no border", {640, 1136}, {640, 960}, kResolutionNoBorder, nb, nb,
         {(640 - 640 * nb) / 2, 0, 640 * nb, 1136}, {640, 960}, {640 / nb, 960}, {(640 - 640 / nb) / 2, 0}},
        {"exact fit", {640, 1136}, {640, 960}, kResolutionExactFit, 1, nb, {0, 0, 640, 1136}, {640, 960},
         {640, 960}, {0, 0}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        BareView view;
        view.setFrameSize(c.frame.width, c.frame.height);
        // Until a design resolution is set, the design size equals the frame size.
        EXPECT_TRUE(view.getDesignResolutionSize().equals(c.frame));
        view.setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        EXPECT_NEAR(view.getScaleX(), c.scaleX, 1e-4f);
        EXPECT_NEAR(view.getScaleY(), c.scaleY, 1e-4f);
        const CCRect& vp = view.getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-2f);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-2f);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-2f);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-2f);
        EXPECT_TRUE(view.getDesignResolutionSize().equals(c.designAfter));
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-2f);
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-2f);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 1e-2f);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.visibleOrigin.y, 1e-2f);
        // The director's window size reports the design size after the policy has adjusted it.
        EXPECT_TRUE(director->getWinSize().equals(c.designAfter));
    }
}

TEST_F(ProjectionTest, ZeroDesignSizeIsIgnored)
{
    BareView view;
    view.setFrameSize(640, 1136);
    // A zero width or a zero height is rejected. The policy stays unknown, the design size stays
    // the frame size and the scale stays 1.
    view.setDesignResolutionSize(0, 960, kResolutionShowAll);
    view.setDesignResolutionSize(640, 0, kResolutionShowAll);
    EXPECT_EQ(view.getResolutionPolicy(), kResolutionUnKnown);
    EXPECT_TRUE(view.getDesignResolutionSize().equals(CCSize(640, 1136)));
    EXPECT_EQ(view.getScaleX(), 1.0f);
}

TEST_F(ProjectionTest, ViewportAndScissorInPointsMapThroughScaleAndOffset)
{
    BareView view;
    view.setFrameSize(1280, 2096);
    // Show-all picks min(1280/640, 2096/960) = 2. The 1920-pixel-high result is centred with (2096
    // - 1920)/2 = 88 at the bottom.
    view.setDesignResolutionSize(640, 960, kResolutionShowAll);
    ASSERT_FLOAT_EQ(view.getScaleX(), 2);
    ASSERT_FLOAT_EQ(view.getViewPortRect().origin.y, 88);

    // Points map to pixels as value × 2 plus the viewport offset, truncated: x 3.4 → 3, y 4 + 88 =
    // 92, width 200, height 101.8 → 101.
    view.setViewPortInPoints(1.7f, 2, 100, 50.9f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 92);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 101);

    view.setScissorInPoints(10, 20, 100, 50);
    // The scissor box maps the same way: (20, 40 + 88 = 128, 200, 100).
    EXPECT_EQ(testsupport::scissorBox(), (std::array<GLint, 4>{20, 128, 200, 100}));
    // getScissorRect converts the box back into points.
    EXPECT_TRUE(view.getScissorRect().equals(CCRect(10, 20, 100, 50)));
}

TEST_F(ProjectionTest, TypeHashIsComputedOnceFromTheTypeName)
{
    const uint32_t first = director->getClassTypeInfo();
    EXPECT_EQ(first, TypeInfo::hashTypeName(typeid(CCDirector).name()));
    // A second call returns the same hash, computed from typeid's name.
    EXPECT_EQ(director->getClassTypeInfo(), first);
}

} // namespace
