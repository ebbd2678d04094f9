#pragma once

#include "actions/CCActionInterval.h"

namespace cc {

// Base of the actions that move a node's camera. The saved centre is added to the
// eye positions the subclasses compute.
class CCActionCamera : public CCActionInterval {
public:
    CCActionCamera();

    // The same camera move played backwards.
    CCActionInterval* reverse() override;

protected:
    float m_fCenterXOrig;
    float m_fCenterYOrig;
    float m_fCenterZOrig;
    float m_fEyeXOrig;
    float m_fEyeYOrig;
    float m_fEyeZOrig;
    float m_fUpXOrig;
    float m_fUpYOrig;
    float m_fUpZOrig;
};

// Moves a node's camera eye over a sphere around the camera's centre, which turns the
// node in 3D about its anchor (a card flip turns the zenith by 90 degrees). Radii are
// in units of CCCamera::getZEye(); angles in degrees, the zenith from +z, the azimuth
// in the x-y plane from +x. A not-a-number radius or start angle is read from the
// camera at start. The eye stays where the orbit leaves it.
class CCOrbitCamera : public CCActionCamera {
public:
    CCOrbitCamera();

    static CCOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX);
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    // The eye's spherical position around the centre: radius (in getZEye() units),
    // zenith and azimuth in radians.
    void sphericalRadius(float* newRadius, float* zenith, float* azimuth);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_fRadius;
    float m_fDeltaRadius;
    float m_fAngleZ;
    float m_fDeltaAngleZ;
    float m_fAngleX;
    float m_fDeltaAngleX;
    float m_fRadZ;
    float m_fRadDeltaZ;
    float m_fRadX;
    float m_fRadDeltaX;
};

} // namespace cc
