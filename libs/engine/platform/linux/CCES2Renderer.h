#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "cocoa/CCGeometry.h"

namespace host {
class Window;
}

namespace cc {

// The surface's OpenGL ES 2.0 renderer. The host window supplies the context and the
// window system's framebuffer (RGBA8 colour, 24-bit depth with 8-bit stencil, single
// sampled), so the renderer checks the context and follows the surface's size.
class CCES2Renderer {
public:
    // Null when the window has no OpenGL ES 2.0 context or it cannot be made current.
    // The window is not owned.
    static CCES2Renderer* create(host::Window* window, GLenum depthFormat, GLenum pixelFormat, bool multiSampling,
                                 unsigned int requestedSamples);
    ~CCES2Renderer();

    // Reads the surface size again; false when the framebuffer is not complete.
    bool resizeFromLayer();
    // Shows the finished frame.
    void present();

    CCSize backingSize() const
    {
        return CCSize(static_cast<float>(m_backingWidth), static_cast<float>(m_backingHeight));
    }
    // The window whose context the renderer draws with.
    host::Window* context() const { return m_context; }
    GLenum depthFormat() const { return m_depthFormat; }
    GLenum pixelFormat() const { return m_pixelFormat; }
    bool multiSampling() const { return m_multiSampling; }
    // The window system's framebuffer.
    GLuint defaultFramebuffer() const { return 0; }
    std::string description() const;

private:
    CCES2Renderer() = default;
    CCES2Renderer(const CCES2Renderer&) = delete;
    CCES2Renderer& operator=(const CCES2Renderer&) = delete;

    bool init(host::Window* window, GLenum depthFormat, GLenum pixelFormat, bool multiSampling);

    host::Window* m_context = nullptr;
    GLenum m_depthFormat = 0;
    GLenum m_pixelFormat = 0;
    bool m_multiSampling = false;
    GLint m_backingWidth = 0;
    GLint m_backingHeight = 0;
};

// Prints a pending GL error with the place that found it.
void printPendingGLError(const char* function, int line);

} // namespace cc
