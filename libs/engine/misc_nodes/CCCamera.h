#pragma once

#include "cocoa/CCObject.h"
#include "math/kmMat4.h"

namespace cc {

// A node's own look-at camera, applied while the node draws. The matrix is rebuilt
// lazily, only after the eye has moved.
class CCCamera : public CCObject {
public:
    CCCamera();
    ~CCCamera() override;

    // The default eye distance: FLT_EPSILON, not 0, so the look-at direction is defined.
    static float getZEye();

    void setEyeXYZ(float eyeX, float eyeY, float eyeZ);
    void getEyeXYZ(float* eyeX, float* eyeY, float* eyeZ) const;
    void getCenterXYZ(float* centerX, float* centerY, float* centerZ) const;

    // True when the eye moved since the matrix was last built.
    bool isDirty() const { return m_bDirty; }

    // Multiplies the look-at matrix into the current matrix.
    void locate();

private:
    CCCamera(const CCCamera&) = delete;
    CCCamera& operator=(const CCCamera&) = delete;

    float m_fEyeX;
    float m_fEyeY;
    float m_fEyeZ;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fUpX;
    float m_fUpY;
    float m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

} // namespace cc
