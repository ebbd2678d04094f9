/*
 * Implements the orbit camera action. At start it reads the eye's spherical position around the
 * camera centre, using it for any radius or start angle given as not-a-number. Each update then
 * puts the eye on a sphere whose radius and both angles move linearly with t. Degrees become
 * radians once: for the deltas at init, and for the start angles at start, so update works only in
 * radians.
 */
#include "actions/CCActionCamera.h"

#include <cfloat>
#include <cmath>

#include "base_nodes/CCNode.h"
#include "misc_nodes/CCCamera.h"

namespace cc {

namespace {

const float kPi = 3.1415927f;
const float kDegreesToRadians = 0.017453292f;
const float kRadiansToDegrees = 57.29578f;

} // namespace

CCActionCamera::CCActionCamera()
    : m_fCenterXOrig(0),
      m_fCenterYOrig(0),
      m_fCenterZOrig(0),
      m_fEyeXOrig(0),
      m_fEyeYOrig(0),
      m_fEyeZOrig(0),
      m_fUpXOrig(0),
      m_fUpYOrig(0),
      m_fUpZOrig(0) {}

// Plays this same action with time running backwards instead of building an inverse orbit.
CCActionInterval* CCActionCamera::reverse() {
    return CCReverseTime::create(this);
}

CCOrbitCamera::CCOrbitCamera()
    : m_fRadius(0),
      m_fDeltaRadius(0),
      m_fAngleZ(0),
      m_fDeltaAngleZ(0),
      m_fAngleX(0),
      m_fDeltaAngleX(0),
      m_fRadZ(0),
      m_fRadDeltaZ(0),
      m_fRadX(0),
      m_fRadDeltaX(0) {}

CCOrbitCamera* CCOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    CCOrbitCamera* orbit = new CCOrbitCamera();
    orbit->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    return ccAutoreleased(orbit);
}

bool CCOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    CCActionInterval::initWithDuration(t);
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    // Only the deltas are converted here; the start angles may still be not-a-number placeholders,
    // so their radians wait for startWithTarget.
    m_fRadDeltaZ = deltaAngleZ * kDegreesToRadians;
    m_fRadDeltaX = deltaAngleX * kDegreesToRadians;
    return true;
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* zone) {
    CCOrbitCamera* copy = ccCopyAs<CCOrbitCamera, CCActionInterval>(this, zone);
    // Passes the degree fields as they stand, so a copy made after a start carries the radius and
    // angles that start read from the camera.
    copy->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ, m_fAngleX,
                           m_fDeltaAngleX);
    return copy;
}

void CCOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    float ex, ey, ez, cx, cy, cz;
    CCCamera* camera = m_pTarget->getCamera();
    camera->getEyeXYZ(&ex, &ey, &ez);
    camera->getCenterXYZ(&cx, &cy, &cz);

    const float x = ex - cx;
    const float y = ey - cy;
    const float z = ez - cz;
    float r = sqrtf(x * x + y * y + z * z);
    float s = sqrtf(x * x + y * y);
    // A zero length becomes FLT_EPSILON so the divisions below stay finite: an eye straight above
    // the centre (x = y = 0) gets azimuth asin(0 / ε) = 0.
    if (s == 0.0f)
        s = FLT_EPSILON;
    if (r == 0.0f)
        r = FLT_EPSILON;

    *zenith = acosf(z / r);
    *azimuth = x < 0 ? kPi - asinf(y / s) : asinf(y / s);
    *newRadius = r / CCCamera::getZEye();
}

void CCOrbitCamera::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);

    float r, zenith, azimuth;
    sphericalRadius(&r, &zenith, &azimuth);
    // Only not-a-number fields take the camera's values; any other number, zero included, is kept.
    if (std::isnan(m_fRadius))
        m_fRadius = r;
    if (std::isnan(m_fAngleZ))
        m_fAngleZ = zenith * kRadiansToDegrees;
    if (std::isnan(m_fAngleX))
        m_fAngleX = azimuth * kRadiansToDegrees;

    m_fRadZ = m_fAngleZ * kDegreesToRadians;
    m_fRadX = m_fAngleX * kDegreesToRadians;
}

void CCOrbitCamera::update(float t) {
    // Example: radius 1, delta radius 0, zenith 0, zenith delta 90, at t = 0.5: za = π/4, so the
    // eye sits at height cos(π/4) · getZEye() above the centre, offset sideways by sin(π/4) times
    // the same.
    const float r = (m_fRadius + m_fDeltaRadius * t) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * t;
    const float xa = m_fRadX + m_fRadDeltaX * t;

    const float i = sinf(za) * cosf(xa) * r + m_fCenterXOrig;
    const float j = sinf(za) * sinf(xa) * r + m_fCenterYOrig;
    const float k = cosf(za) * r + m_fCenterZOrig;
    m_pTarget->getCamera()->setEyeXYZ(i, j, k);
}

} // namespace cc
