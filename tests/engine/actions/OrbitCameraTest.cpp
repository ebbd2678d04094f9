#include <cfloat>
#include <cmath>

#include "ActionProbes.h"
#include "actions/CCActionCamera.h"
#include "misc_nodes/CCCamera.h"

using namespace cc;
using namespace actiontest;

namespace {

using OrbitCameraTest = ActionFixture;

struct Eye {
    float x, y, z;
};

Eye eyeOf(CCNode* n) {
    Eye e{};
    n->getCamera()->getEyeXYZ(&e.x, &e.y, &e.z);
    return e;
}

void expectEye(const Eye& e, float x, float y, float z) {
    EXPECT_NEAR(e.x / FLT_EPSILON, x, 1e-5);
    EXPECT_NEAR(e.y / FLT_EPSILON, y, 1e-5);
    EXPECT_NEAR(e.z / FLT_EPSILON, z, 1e-5);
}

TEST_F(OrbitCameraTest, StartValuesMissingAreReadFromTheCamera) {
    const float nan = std::nanf("");
    auto orbit = run(CCOrbitCamera::create(1, nan, 0, nan, 0, nan, 0));
    float r = 0, zenith = 1, azimuth = 1;
    orbit->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_EQ(zenith, 0);
    EXPECT_EQ(azimuth, 0);
    // An eye behind the centre (x < 0) measures its azimuth from the other side.
    auto other = makeNode<CCNode>();
    other->getCamera()->setEyeXYZ(-3 * FLT_EPSILON, 4 * FLT_EPSILON, 0);
    auto measure = run(CCOrbitCamera::create(1, nan, 0, nan, 0, nan, 0), other.get());
    measure->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_NEAR(r, 5, 1e-5);
    EXPECT_NEAR(zenith, 3.1415927f / 2, 1e-6);
    EXPECT_NEAR(azimuth, 3.1415927f - asinf(0.8f), 1e-6);

    // Orbiting nowhere from where they stand leaves the eyes in place.
    frames(3, 0.5f);
    expectEye(eyeOf(node.get()), 0, 0, 1);
    expectEye(eyeOf(other.get()), -3, 4, 0);
}

// A quarter turn of the zenith turns the node edge-on; its reverse turns it back.
TEST_F(OrbitCameraTest, QuarterFlipAndBack) {
    auto orbit = run(CCOrbitCamera::create(0.5f, 1, 0, 0, 90, 0, 0));
    frames(2, 0.25f);  // t = 0.5: zenith 45 degrees in the x-z plane
    expectEye(eyeOf(node.get()), std::sqrt(0.5f), 0, std::sqrt(0.5f));
    frame(0.25f);
    expectEye(eyeOf(node.get()), 1, 0, 0);
    EXPECT_FALSE(running(orbit.get()));

    CCActionInterval* back = orbit->reverse();
    EXPECT_EQ(back->getDuration(), 0.5f);
    auto other = makeNode<CCNode>();
    run(back, other.get());
    frame(0.25f);  // the reverse starts where the orbit ends
    expectEye(eyeOf(other.get()), 1, 0, 0);
    frames(2, 0.25f);
    expectEye(eyeOf(other.get()), 0, 0, 1);

    // A copy runs the same orbit with a radius that grows.
    auto copy = CCRefPtr<CCOrbitCamera>::adopt(static_cast<CCOrbitCamera*>(
        CCOrbitCamera::create(1, 1, 1, 0, 90, 0, 90)->copy()));
    auto third = makeNode<CCNode>();
    run(copy.get(), third.get());
    frames(3, 0.5f);
    expectEye(eyeOf(third.get()), 0, 2, 0);
}

} // namespace
