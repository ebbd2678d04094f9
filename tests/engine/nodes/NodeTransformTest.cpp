/*
 * Checks the affine transform CCNode builds from position, anchor, size, scale, rotation and skew,
 * and when that cached transform is rebuilt. It also checks the conversions between world and node
 * space and the 4 x 4 model-view matrix that visit() draws each node with. MatrixProbe captures
 * the model-view matrix at draw time, and the tests compare it with products built from kazmath
 * functions. The last two tests rebuild the expected matrices from public getters alone. One of
 * them applies seeded random edits to a 48-node tree and checks every probe on every frame.
 */
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "NodeTestSupport.h"
#include "cocoa/CCArray.h"
#include "math/kmGL.h"
#include "math/kmVec3.h"
#include "misc_nodes/CCCamera.h"

using namespace cc;
using nodetest::JournalNode;

namespace {

// Absolute tolerance for affine components and converted points, which suits values of a few
// hundred at most.
constexpr float kEps = 1e-4f;

// Compares all six components of the 2D affine transform, (a, b, c, d) being the linear part and
// (tx, ty) the translation.
void expectTransform(const CCAffineTransform& t, float a, float b, float c, float d, float tx, float ty)
{
    EXPECT_NEAR(t.a, a, kEps);
    EXPECT_NEAR(t.b, b, kEps);
    EXPECT_NEAR(t.c, c, kEps);
    EXPECT_NEAR(t.d, d, kEps);
    EXPECT_NEAR(t.tx, tx, kEps);
    EXPECT_NEAR(t.ty, ty, kEps);
}

// Reads the model-view matrix the node draws with, and counts its draws.
class MatrixProbe : public CCNode {
public:
    // The node is autoreleased, so the fixture's pool drain frees it with the other nodes.
    static MatrixProbe* create()
    {
        MatrixProbe* node = new MatrixProbe();
        node->autorelease();
        return node;
    }
    void draw() override
    {
        // Reads the matrix current during the draw, which by then includes every ancestor's
        // transform and this node's own.
        kmGLGetMatrix(KM_GL_MODELVIEW, &drawn);
        ++draws;
    }
    // drawn keeps only the last draw, and draws lets the random test tell a node drawn once from
    // one skipped or drawn twice.
    kmMat4 drawn{};
    int draws = 0;
};

// Returns the top of the model-view stack, used to check that a visit leaves the stack as it found
// it.
kmMat4 currentModelView()
{
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    return m;
}

class NodeTransformTest : public nodetest::NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        // Starting each test from identity means a probed matrix is the product of node transforms
        // alone, except where a test loads its own parent matrix.
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
    }
};

struct TranslationCase {
    const char* name;
    CCPoint position;
    CCPoint anchor;
    CCSize size;
    bool ignoreAnchor;
    float scale;
    CCPoint expected;
};

TEST_F(NodeTransformTest, TranslationFollowsPositionAnchorAndScale)
{
    // Translation is position minus the anchor in points, both scaled. Centred: anchor (50, 25)
    // gives (10 - 50, 20 - 25) = (-40, -5). Scaled by 2: (10 - 100, 20 - 50) = (-90, -30).
    // Ignoring the anchor leaves the position as it is.
    const TranslationCase cases[] = {
        {"anchor centred", {10, 20}, {0.5f, 0.5f}, {100, 50}, false, 1, {-40, -5}},
        {"anchor ignored", {10, 20}, {0.5f, 0.5f}, {100, 50}, true, 1, {10, 20}},
        {"no anchor", {10, 20}, {0, 0}, {100, 50}, false, 1, {10, 20}},
        {"anchor scaled", {10, 20}, {0.5f, 0.5f}, {100, 50}, false, 2, {-90, -30}},
        {"anchor at top right", {0, 0}, {1, 1}, {8, 4}, false, 1, {-8, -4}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* node = CCNode::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScale(c.scale);
        // Without rotation or skew, only the scale fills the linear part, on a and d.
        expectTransform(node->nodeToParentTransform(), c.scale, 0, 0, c.scale, c.expected.x, c.expected.y);
    }
}

TEST_F(NodeTransformTest, PositiveRotationTurnsClockwise)
{
    CCNode* node = CCNode::create();
    // With 90 degrees, b = -1 and c = 1, the matrix of a clockwise quarter turn.
    node->setRotation(90);
    expectTransform(node->nodeToParentTransform(), 0, -1, 1, 0, 0, 0);
    // (1, 0) goes to (0, -1): clockwise on a y-up screen.
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(1, 0), node->nodeToParentTransform());
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, -1, kEps);
}

TEST_F(NodeTransformTest, RotationAndScaleGettersReadTheXComponent)
{
    CCNode* node = CCNode::create();
    // The X component is the one getRotation() returns: 30, not 40.
    node->setRotationX(30);
    node->setRotationY(40);
    EXPECT_EQ(node->getRotation(), 30);
    // With unequal scales, getScale() returns the X scale, 2.
    node->setScale(2, 3);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
}

TEST_F(NodeTransformTest, SkewIsAppliedBeforeTheAnchorOffset)
{
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(10, 10));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // tan 45 = 1 puts c = 1. The anchor offset (-5, -5) then goes through the skew: x = -5 + 1 x
    // -5 = -10 and y = -5, giving tx = -10, ty = -5.
    node->setSkewX(45);
    // Skew (1, 0, tan 45, 1), then translated by the anchor (-5, -5) before it.
    expectTransform(node->nodeToParentTransform(), 1, 0, 1, 1, -10, -5);
}

TEST_F(NodeTransformTest, CacheIsRebuiltOnlyAfterAChange)
{
    JournalNode* node = JournalNode::create("n");
    node->setContentSize(CCSize(100, 50));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Building the transform once clears the dirty flag, so the checks below show which setters
    // set it again.
    node->nodeToParentTransform();
    ASSERT_FALSE(node->transformDirty());

    // Same values: the cache stays valid.
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setContentSize(CCSize(100, 50));
    node->ignoreAnchorPointForPosition(false);
    node->setVertexZ(7);
    EXPECT_FALSE(node->transformDirty());

    // A real change marks the cache dirty. The anchor in points becomes 0.5 x 200 = 100, so the
    // rebuilt translation is (-100, -25).
    node->setContentSize(CCSize(200, 50));
    EXPECT_TRUE(node->transformDirty());
    EXPECT_FLOAT_EQ(node->getAnchorPointInPoints().x, 100);
    expectTransform(node->nodeToParentTransform(), 1, 0, 0, 1, -100, -25);
}

TEST_F(NodeTransformTest, WorldConversionsWalkEveryAncestor)
{
    CCNode* root = CCNode::create();
    root->setPosition(100, 0);
    root->setScale(2);
    CCNode* middle = CCNode::create();
    middle->setRotation(90);
    CCNode* leaf = CCNode::create();
    leaf->setPosition(10, 0);
    root->addChild(middle);
    middle->addChild(leaf);

    // leaf origin: (10, 0) -> rotated clockwise to (0, -10) -> scaled (0, -20) -> moved (100, -20).
    const CCPoint world = leaf->convertToWorldSpace(CCPointZero);
    EXPECT_NEAR(world.x, 100, kEps);
    EXPECT_NEAR(world.y, -20, kEps);

    // Converting the world point back walks the same three ancestors inverted and lands on the
    // leaf's origin.
    const CCPoint back = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, kEps);
    EXPECT_NEAR(back.y, 0, kEps);

    // parentToNodeTransform inverts only the leaf's own transform, so the leaf's position (10, 0)
    // in its parent maps to its origin.
    const CCAffineTransform inverse = leaf->parentToNodeTransform();
    const CCPoint local = __CCPointApplyAffineTransform(CCPoint(10, 0), inverse);
    EXPECT_NEAR(local.x, 0, kEps);
    EXPECT_NEAR(local.y, 0, kEps);
}

TEST_F(NodeTransformTest, BoundingBoxIsTheAxisAlignedBoxInTheParent)
{
    CCNode* node = CCNode::create();
    // A plain node's anchor sits at (0, 0) here, so with no rotation the box is the position and
    // the size.
    node->setContentSize(CCSize(2, 1));
    node->setPosition(5, 5);
    CCRect box = node->boundingBox();
    EXPECT_TRUE(box.equals(CCRect(5, 5, 2, 1)));

    // A clockwise quarter turn about (5, 5) sends the corners (2, 0) to (0, -2) and (0, 1) to (1,
    // 0). x spans 5..6 and y spans 3..5, giving origin (5, 3) and size 1 x 2.
    node->setRotation(90);
    box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 5, kEps);
    EXPECT_NEAR(box.origin.y, 3, kEps);
    EXPECT_NEAR(box.size.width, 1, kEps);
    EXPECT_NEAR(box.size.height, 2, kEps);
}

TEST_F(NodeTransformTest, VisitMultipliesTheTransformAndVertexZAndRestoresTheMatrix)
{
    const kmMat4 before = currentModelView();
    MatrixProbe* parent = MatrixProbe::create();
    parent->setPosition(30, 40);
    MatrixProbe* child = MatrixProbe::create();
    child->setPosition(1, 2);
    child->setVertexZ(-3);
    parent->addChild(child);

    parent->visit();

    // kazmath matrices are column-major, so mat[12..14] hold the translation. The child's is the
    // parent's (30, 40) plus its own (1, 2), and its vertex Z, -3, goes in z.
    EXPECT_FLOAT_EQ(parent->drawn.mat[12], 30);
    EXPECT_FLOAT_EQ(parent->drawn.mat[13], 40);
    EXPECT_FLOAT_EQ(child->drawn.mat[12], 31);
    EXPECT_FLOAT_EQ(child->drawn.mat[13], 42);
    EXPECT_FLOAT_EQ(child->drawn.mat[14], -3);
    const kmMat4 after = currentModelView();
    // Every element must match exactly, so visit() has to pop each matrix it pushes.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after.mat[i], before.mat[i]) << i;
}

TEST_F(NodeTransformTest, CameraIsAppliedAroundTheAnchor)
{
    MatrixProbe* node = MatrixProbe::create();
    node->setContentSize(CCSize(20, 10));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(10, 5);

    // A fresh camera is the identity: drawing is unchanged.
    node->getCamera();
    // The position (10, 5) equals the anchor in points (20 x 0.5, 10 x 0.5), so the node's
    // translation cancels and an identity camera leaves the matrix at identity.
    node->visit();
    EXPECT_FLOAT_EQ(node->drawn.mat[0], 1);
    EXPECT_FLOAT_EQ(node->drawn.mat[12], 0);
    EXPECT_FLOAT_EQ(node->drawn.mat[13], 0);

    // An eye on the +x axis looks along -x: the node turns about its anchor (10, 5).
    node->getCamera()->setEyeXYZ(1, 0, 0);
    node->visit();
    // The expected matrix is translate(anchor) x lookAt x translate(-anchor), with nothing for the
    // node's own transform, which cancels as above.
    kmMat4 expected;
    kmMat4Identity(&expected);
    kmMat4 step;
    kmMat4Multiply(&expected, &expected, kmMat4Translation(&step, 10, 5, 0));
    kmVec3 eye{1, 0, 0}, center{0, 0, 0}, up{0, 1, 0};
    kmMat4LookAt(&step, &eye, &center, &up);
    kmMat4Multiply(&expected, &expected, &step);
    kmMat4Multiply(&expected, &expected, kmMat4Translation(&step, -10, -5, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(node->drawn.mat[i], expected.mat[i], kEps) << i;
}

} // namespace

// The visit multiplies node transforms in their 2D form; the matrices drawn with must be
// the full 4 x 4 products of the parent's matrix, within float rounding, for every kind
// of transform, under a projection-like parent matrix with perspective terms.
TEST_F(NodeTransformTest, VisitMatricesEqualTheFullProducts)
{
    struct Case {
        const char* name;
        float rotationX, rotationY, scaleX, scaleY, skewX, skewY, vertexZ;
        bool ignoreAnchor;
    };
    // Rotation X and Y are unequal in two cases, and scales are negative or unequal, to cover the
    // general linear part. The deep case adds vertex Z with the anchor ignored.
    const Case cases[] = {
        {"plain", 0, 0, 1, 1, 0, 0, 0, false},
        {"rotated", 33, 33, 1, 1, 0, 0, 0, false},
        {"rotated apart", 30, -75, 1, 1, 0, 0, 0, false},
        {"scaled", 0, 0, 2.5f, -0.5f, 0, 0, 0, false},
        {"skewed", 10, 10, 1.5f, 1, 20, -15, 0, false},
        {"deep", 45, 45, 1, 1, 0, 0, -7.5f, true},
    };
    kmMat4 parentMatrix;
    // A perspective projection fills the bottom row, so any error in combining a 2D transform with
    // a full 4 x 4 parent shows up.
    kmMat4PerspectiveProjection(&parentMatrix, 60, 640.0f / 960.0f, 0.5f, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same parent matrix, so earlier visits cannot affect it.
        kmGLLoadIdentity();
        kmGLMultMatrix(&parentMatrix);
        MatrixProbe* node = MatrixProbe::create();
        node->setContentSize(CCSize(40, 30));
        node->setAnchorPoint(CCPoint(0.25f, 0.75f));
        node->setPosition(120, -35);
        node->setRotationX(c.rotationX);
        node->setRotationY(c.rotationY);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        node->setVertexZ(c.vertexZ);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->visit();

        const CCAffineTransform t = node->nodeToParentTransform();
        kmMat4 local;
        kmMat4Identity(&local);
        // The affine transform goes into a 4 x 4: (a, b) in the first column, (c, d) in the
        // second, and (tx, ty, vertex Z) in the translation column.
        local.mat[0] = t.a, local.mat[1] = t.b, local.mat[4] = t.c, local.mat[5] = t.d;
        local.mat[12] = t.tx, local.mat[13] = t.ty, local.mat[14] = c.vertexZ;
        kmMat4 expected;
        kmMat4Multiply(&expected, &parentMatrix, &local);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(node->drawn.mat[i], expected.mat[i], 1e-5f * (1 + std::fabs(expected.mat[i]))) << i;
    }
}

namespace {

// The matrix a node should draw with, rebuilt from its public state alone: the parent's
// matrix x translate(position, vertex Z) x rotate-and-scale x skew x translate(-anchor),
// then the camera about the anchor. No cached transform of the engine is used.
kmMat4 expectedLocalMatrix(CCNode* node, const kmVec3* cameraEye)
{
    // Converts degrees to radians.
    constexpr float kRad = 0.017453292f;
    const CCPoint anchor = node->getAnchorPointInPoints();
    CCPoint position = node->getPosition();
    // With the anchor ignored, the node's translation is its position alone. Adding the anchor
    // here cancels the translate(-anchor) below.
    if (node->isIgnoreAnchorPointForPosition())
        position = position + anchor;
    // Angles are negated because positive rotation turns clockwise. Rotation Y sets the x-axis
    // column and rotation X sets the y-axis column, each times its scale.
    const double rx = -node->getRotationX() * kRad, ry = -node->getRotationY() * kRad;
    kmMat4 linear;
    kmMat4Identity(&linear);
    linear.mat[0] = float(std::cos(ry) * node->getScaleX());
    linear.mat[1] = float(std::sin(ry) * node->getScaleX());
    linear.mat[4] = float(-std::sin(rx) * node->getScaleY());
    linear.mat[5] = float(std::cos(rx) * node->getScaleY());
    kmMat4 skew;
    kmMat4Identity(&skew);
    // Skew Y shears the x axis toward y (mat[1]) and skew X shears the y axis toward x (mat[4]),
    // the same layout as the skew test above.
    skew.mat[1] = float(std::tan(node->getSkewY() * kRad));
    skew.mat[4] = float(std::tan(node->getSkewX() * kRad));

    kmMat4 m, step;
    kmMat4Translation(&m, position.x, position.y, node->getVertexZ());
    kmMat4Multiply(&m, &m, &linear);
    kmMat4Multiply(&m, &m, &skew);
    kmMat4Multiply(&m, &m, kmMat4Translation(&step, -anchor.x, -anchor.y, 0));
    // A camera is applied about the anchor, between a translation to the anchor and one back, as
    // in the camera test.
    if (cameraEye) {
        kmVec3 center{0, 0, 0}, up{0, 1, 0};
        kmMat4Multiply(&m, &m, kmMat4Translation(&step, anchor.x, anchor.y, 0));
        kmMat4Multiply(&m, &m, kmMat4LookAt(&step, cameraEye, &center, &up));
        kmMat4Multiply(&m, &m, kmMat4Translation(&step, -anchor.x, -anchor.y, 0));
    }
    return m;
}

} // namespace

// A seeded run of random edits on a tree of plain and recording nodes: every setter that
// moves a node, reparenting, re-ordering, hiding and cameras. After each edit round the
// tree is visited under a perspective matrix, and every drawn node must have drawn with the
// matrix rebuilt from scratch (so a transform cache that misses an invalidation, or a visit
// that multiplies or restores the stack wrongly, shows up); hidden subtrees draw nothing.
TEST_F(NodeTransformTest, VisitMatricesFollowRandomEditsOfTheTree)
{
    // A fixed seed makes any failing frame number reproducible.
    std::mt19937 random(20240610);
    auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    // pick returns a value in 0..n - 1, so n must be at least 1.
    auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };

    CCNode* root = CCNode::create();
    std::vector<CCNode*> nodes;
    std::vector<MatrixProbe*> probes;
    std::map<CCNode*, kmVec3> cameraEyes;
    // Every third node is a plain CCNode, which draws nothing but still passes its transform down;
    // the rest are probes. Each node goes under the root or an earlier node, so the tree has no
    // cycles, and z orders range over -2..2.
    for (int i = 0; i < 48; ++i) {
        CCNode* node;
        if (i % 3 == 0) {
            node = CCNode::create();
        } else {
            MatrixProbe* probe = MatrixProbe::create();
            probes.push_back(probe);
            node = probe;
        }
        (nodes.empty() ? root : nodes[pick(nodes.size())])->addChild(node, int(pick(5)) - 2);
        nodes.push_back(node);
    }
    // Walks up the parent chain from node. It is true when top is node itself or one of its
    // ancestors.
    auto isInSubtree = [](CCNode* node, CCNode* top) {
        for (; node; node = node->getParent())
            if (node == top)
                return true;
        return false;
    };

    kmMat4 base;
    kmMat4PerspectiveProjection(&base, 60, 640.0f / 960.0f, 0.5f, 1500);
    for (int frame = 0; frame < 400; ++frame) {
        for (int edit = 0; edit < 4; ++edit) {
            CCNode* node = nodes[pick(nodes.size())];
            // Choices 0..14 each edit one property and 15 reparents; only 16 falls to the default
            // branch, which sets a camera.
            switch (pick(17)) {
            case 0: node->setPosition(uniform(-200, 200), uniform(-200, 200)); break;
            case 1: node->setPositionX(uniform(-200, 200)); break;
            case 2: node->setRotation(uniform(-720, 720)); break;
            case 3: node->setRotationX(uniform(-180, 180)); break;
            case 4: node->setRotationY(uniform(-180, 180)); break;
            // Scale may be zero or negative, which also tests the expected builder with a
            // degenerate linear part.
            case 5: node->setScale(uniform(-2, 2)); break;
            case 6: node->setScale(uniform(0.1f, 2), uniform(0.1f, 2)); break;
            case 7: node->setSkewX(pick(3) == 0 ? 0 : uniform(-40, 40)); break;
            case 8: node->setSkewY(pick(3) == 0 ? 0 : uniform(-40, 40)); break;
            case 9: node->setAnchorPoint(CCPoint(uniform(0, 1), pick(4) == 0 ? 0 : uniform(0, 1))); break;
            case 10: node->setContentSize(CCSize(uniform(0, 64), uniform(0, 64))); break;
            case 11: node->ignoreAnchorPointForPosition(!node->isIgnoreAnchorPointForPosition()); break;
            case 12: node->setVertexZ(uniform(-5, 5)); break;
            case 13: node->setVisible(pick(4) != 0); break;
            case 14: node->setZOrder(int(pick(5)) - 2); break;
            case 15: {
                CCNode* parent = nodes[pick(nodes.size())];
                // Moving a node under itself or a descendant would make a cycle, so such a move
                // goes to the root.
                if (isInSubtree(parent, node))
                    parent = root;
                // The extra reference keeps the node alive between leaving its parent and joining
                // the new one.
                node->retain();
                node->removeFromParentAndCleanup(false);
                parent->addChild(node, int(pick(5)) - 2);
                node->release();
                break;
            }
            default: {
                // The eye stays near the z axis at distance 1, so lookAt gets a small tilt and
                // never a degenerate view.
                const kmVec3 eye{uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 1};
                node->getCamera()->setEyeXYZ(eye.x, eye.y, eye.z);
                // The eye is recorded so the expected builder applies the same camera; a later
                // edit on the same node overwrites it.
                cameraEyes[node] = eye;
                break;
            }
            }
        }

        // Counts restart each frame, so one visit must give exactly one draw per visible probe.
        for (MatrixProbe* probe : probes)
            probe->draws = 0;
        kmGLLoadIdentity();
        kmGLMultMatrix(&base);
        root->visit();

        // Expected matrices from the root down; invisible nodes hide their subtree.
        std::map<CCNode*, kmMat4> expected;
        // Rebuilds parent x local down the tree in getChildren order. An invisible node returns
        // before recording anything, so none of its subtree has an entry.
        std::function<void(CCNode*, const kmMat4&)> walk = [&](CCNode* node, const kmMat4& parentMatrix) {
            if (!node->isVisible())
                return;
            const auto eye = cameraEyes.find(node);
            const kmMat4 local = expectedLocalMatrix(node, eye == cameraEyes.end() ? nullptr : &eye->second);
            kmMat4 world;
            kmMat4Multiply(&world, &parentMatrix, &local);
            expected[node] = world;
            if (CCArray* children = node->getChildren())
                for (unsigned i = 0; i < children->count(); ++i)
                    walk(static_cast<CCNode*>(children->objectAtIndex(i)), world);
        };
        walk(root, base);

        for (MatrixProbe* probe : probes) {
            const auto want = expected.find(probe);
            // A probe with an expected matrix must draw exactly once, and one under a hidden
            // ancestor must not draw at all.
            ASSERT_EQ(probe->draws, want == expected.end() ? 0 : 1) << "frame " << frame;
            if (want == expected.end())
                continue;
            for (int i = 0; i < 16; ++i)
                ASSERT_NEAR(probe->drawn.mat[i], want->second.mat[i], 2e-3f * (1 + std::fabs(want->second.mat[i])))
                    << "frame " << frame << " element " << i;
        }
        kmMat4 after;
        kmGLGetMatrix(KM_GL_MODELVIEW, &after);
        // After a full visit of the tree, the stack top must again be the perspective base
        // exactly.
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(after.mat[i], base.mat[i]) << "the visit must restore the matrix, frame " << frame;
    }
}
