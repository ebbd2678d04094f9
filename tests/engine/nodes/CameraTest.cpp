/*
 * Tests the camera: a new camera's eye and centre and the fact that its locate leaves the
 * modelview matrix unchanged, how locate multiplies by a look-at matrix and reuses it once built,
 * and the way a node creates and owns its camera. The fixture starts modelview from a translation,
 * so any change locate makes shows against a non-identity matrix.
 */
#include <cfloat>

#include "NodeTestSupport.h"
#include "math/kmGL.h"
#include "math/kmVec3.h"
#include "misc_nodes/CCCamera.h"

using namespace cc;

namespace {

// Copies the current top of the modelview stack.
kmMat4 modelView()
{
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    return m;
}

class CameraTest : public nodetest::NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmGLTranslatef(3, 4, 5);
    }
};

TEST_F(CameraTest, NewCameraLooksDownTheZAxisAndChangesNothing)
{
    CCRefPtr<CCCamera> camera = CCRefPtr<CCCamera>::adopt(new CCCamera());
    float x = -1, y = -1, z = -1;
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The eye starts a hair off the centre along z; getZEye returns the same value as FLT_EPSILON
    // for IEEE single floats.
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(CCCamera::getZEye(), 1.1920929e-07f);
    camera->getCenterXYZ(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    EXPECT_FALSE(camera->isDirty());

    const kmMat4 before = modelView();
    // A camera that is not dirty must leave the modelview matrix bit-identical.
    camera->locate();
    const kmMat4 after = modelView();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after.mat[i], before.mat[i]) << i;
}

TEST_F(CameraTest, MovedEyeRebuildsTheMatrixOnceAndReusesIt)
{
    CCRefPtr<CCCamera> camera = CCRefPtr<CCCamera>::adopt(new CCCamera());
    camera->setEyeXYZ(0, 0, 10);
    EXPECT_TRUE(camera->isDirty());

    const kmMat4 before = modelView();
    // The push and pop make each locate start from the same matrix, before.
    kmGLPushMatrix();
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    const kmMat4 once = modelView();
    kmGLPopMatrix();

    kmVec3 eye{0, 0, 10}, center{0, 0, 0}, up{0, 1, 0};
    kmMat4 lookAt;
    kmMat4LookAt(&lookAt, &eye, &center, &up);
    kmMat4 expected;
    // locate multiplies the current modelview by the look-at matrix built from eye (0,0,10),
    // centre and up.
    kmMat4Multiply(&expected, &before, &lookAt);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(once.mat[i], expected.mat[i]) << i;

    kmGLPushMatrix();
    camera->locate();
    const kmMat4 twice = modelView();
    kmGLPopMatrix();
    // Exact equality, not near equality: the second locate reuses the cached matrix instead of
    // rebuilding it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(twice.mat[i], once.mat[i]) << i;
}

TEST_F(CameraTest, NodeMakesItsCameraOnceAndOwnsIt)
{
    CCNode* node = CCNode::create();
    CCCamera* camera = node->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(node->getCamera(), camera);
    // A retain count of 1 means the node holds the only reference; the camera is not left to the
    // autorelease pool.
    EXPECT_EQ(camera->retainCount(), 1u);
}

} // namespace
