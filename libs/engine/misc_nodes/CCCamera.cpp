/*
 * Keeps a look-at camera made of an eye, a centre and an up vector, and applies it as a matrix.
 * setEyeXYZ marks the matrix stale; locate rebuilds it only then, and then multiplies it into the
 * current matrix.
 */
#include "misc_nodes/CCCamera.h"

#include <cfloat>

#include "math/kmGL.h"
#include "math/kmVec3.h"

namespace cc {

// Starts clean with the identity matrix. Until setEyeXYZ is called, locate multiplies in the
// identity, not a look-at of the default eye.
CCCamera::CCCamera()
    : m_fEyeX(0.0f),
      m_fEyeY(0.0f),
      m_fEyeZ(getZEye()),
      m_fCenterX(0.0f),
      m_fCenterY(0.0f),
      m_fCenterZ(0.0f),
      m_fUpX(0.0f),
      m_fUpY(1.0f),
      m_fUpZ(0.0f),
      m_bDirty(false)
{
    kmMat4Identity(&m_lookupMatrix);
}

CCCamera::~CCCamera() {}

float CCCamera::getZEye() { return FLT_EPSILON; }

void CCCamera::setEyeXYZ(float eyeX, float eyeY, float eyeZ)
{
    m_fEyeX = eyeX;
    m_fEyeY = eyeY;
    m_fEyeZ = eyeZ;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* eyeX, float* eyeY, float* eyeZ) const
{
    *eyeX = m_fEyeX;
    *eyeY = m_fEyeY;
    *eyeZ = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* centerX, float* centerY, float* centerZ) const
{
    *centerX = m_fCenterX;
    *centerY = m_fCenterY;
    *centerZ = m_fCenterZ;
}

// Example: an eye set to (0, 0, 10) with centre (0, 0, 0) and up (0, 1, 0) builds the look-at
// matrix once. Later calls reuse it until the eye moves again.
void CCCamera::locate()
{
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

} // namespace cc
