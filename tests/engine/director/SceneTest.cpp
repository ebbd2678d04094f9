/*
 * Checks a new scene's geometry. A scene takes the window size when it is created, sits at the
 * origin with its anchor ignored so its transform has no translation, and keeps its size when the
 * design resolution changes later.
 */
#include "DirectorTestSupport.h"

using namespace cc;
using namespace directortest;

namespace {

using SceneTest = DirectorTest;

TEST_F(SceneTest, NewSceneCoversTheWindowFromItsLowerLeftCorner)
{
    CCScene* scene = CCScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getContentSize().equals(CCSize(640, 960)));
    EXPECT_TRUE(scene->getPosition().equals(CCPointZero));
    EXPECT_TRUE(scene->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(scene->getAnchorPointInPoints().equals(CCPoint(320, 480)));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // Ignoring the anchor, the scene's transform is the identity.
    const CCAffineTransform t = scene->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 0);
    EXPECT_FLOAT_EQ(t.ty, 0);
    EXPECT_FALSE(scene->isRunning());
}

TEST_F(SceneTest, LaterDesignSizeChangesLeaveTheSceneAlone)
{
    CCScene* scene = CCScene::create();
    recordingView().setDesignResolutionSize(320, 480, kResolutionShowAll);
    EXPECT_TRUE(scene->getContentSize().equals(CCSize(640, 960)));
    // Only scenes created after the change take the new 320 × 480 size.
    EXPECT_TRUE(CCScene::create()->getContentSize().equals(CCSize(320, 480)));
}

} // namespace
