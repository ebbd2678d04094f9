#pragma once

// Drawing helpers for the suites that link the engine. Header only: the support
// library itself links just the host.

#include <GLES2/gl2.h>

#include <array>

#include "math/kmGL.h"
#include "math/kmMat4.h"
#include "platform/CCEGLViewProtocol.h"

namespace testsupport {

// A projection of width x height units, origin bottom-left, and an identity model-view:
// the director's 2D projection, without a director.
inline void loadOrthographicProjection(float width = 640, float height = 960)
{
    cc::kmMat4 ortho;
    cc::kmMat4OrthographicProjection(&ortho, 0, width, 0, height, -1024, 1024);
    cc::kmGLMatrixMode(cc::KM_GL_PROJECTION);
    cc::kmGLLoadIdentity();
    cc::kmGLMultMatrix(&ortho);
    cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
    cc::kmGLLoadIdentity();
}

// The scissor box GL holds, in pixels: x, y, width, height.
inline std::array<GLint, 4> scissorBox()
{
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    return box;
}

// Scissoring to a rectangle in the view's design units while it lives.
class ScissorInPoints {
public:
    ScissorInPoints(cc::CCEGLViewProtocol& view, float x, float y, float width, float height)
    {
        glEnable(GL_SCISSOR_TEST);
        view.setScissorInPoints(x, y, width, height);
    }
    ~ScissorInPoints() { glDisable(GL_SCISSOR_TEST); }
    ScissorInPoints(const ScissorInPoints&) = delete;
    ScissorInPoints& operator=(const ScissorInPoints&) = delete;
};

// Clears the colour buffer (within any scissor) to an opaque colour; the clear colour
// is black again afterwards.
inline void clearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
}

} // namespace testsupport
