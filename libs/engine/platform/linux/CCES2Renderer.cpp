/*
 * Wraps the host window's OpenGL ES context for drawing. create checks that the window has a
 * current ES 2.0 or later context and records the requested formats. resizeFromLayer re-reads the
 * drawable size and checks the window system's framebuffer, and present swaps the window.
 * printPendingGLError logs one pending GL error together with where it was found.
 */
#include "platform/linux/CCES2Renderer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/Log.h"
#include "host/Window.h"
#include "platform/CCCommon.h"

namespace cc {

void printPendingGLError(const char* function, int line)
{
    // glGetError hands back one error flag per call. Only that one is logged; any others stay
    // pending for later checks.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    char text[256];
    std::snprintf(text, sizeof(text), "OpenGL error 0x%04X in %s %d\n", static_cast<unsigned int>(error), function,
                  line);
    host::Log::write(host::Log::Level::Error, text);
}

CCES2Renderer* CCES2Renderer::create(host::Window* window, GLenum depthFormat, GLenum pixelFormat,
                                     bool multiSampling, unsigned int)
{
    CCES2Renderer* renderer = new CCES2Renderer();
    if (!renderer->init(window, depthFormat, pixelFormat, multiSampling)) {
        delete renderer;
        return nullptr;
    }
    return renderer;
}

bool CCES2Renderer::init(host::Window* window, GLenum depthFormat, GLenum pixelFormat, bool multiSampling)
{
    // The context must be current before glGetString, because GL calls need a current context.
    if (!window || !window->isOpen() || !window->makeCurrent())
        return false;
    const GLubyte* version = glGetString(GL_VERSION);
    int major = 0;
    // "OpenGL ES 3.2 ..." reads major 3 and is accepted. A desktop string such as "4.6 ..." does
    // not match the prefix, so init fails.
    if (!version || std::sscanf(reinterpret_cast<const char*>(version), "OpenGL ES %d", &major) != 1 || major < 2)
        return false;

    m_context = window;
    m_depthFormat = depthFormat;
    m_pixelFormat = pixelFormat;
    // The window system's surface is single sampled; there is no resolve step.
    m_multiSampling = multiSampling;
    // An error left over from setup is logged but does not fail init.
    printPendingGLError("CCES2Renderer::init", __LINE__);
    return true;
}

CCES2Renderer::~CCES2Renderer() { CCLog("engine: deallocing %s", description().c_str()); }

bool CCES2Renderer::resizeFromLayer()
{
    int width = 0;
    int height = 0;
    // The size is in drawable pixels and is stored even if the framebuffer check below fails.
    m_context->drawableSize(width, height);
    m_backingWidth = width;
    m_backingHeight = height;
    CCLog("engine: surface size: %dx%d", m_backingWidth, m_backingHeight);

    printPendingGLError("CCES2Renderer::resizeFromLayer", __LINE__);
    // Framebuffer 0 is the window system's own, so completeness is checked on it rather than on
    // one made here.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", static_cast<unsigned int>(status));
        return false;
    }
    return true;
}

void CCES2Renderer::present() { m_context->swap(); }

std::string CCES2Renderer::description() const
{
    char text[96];
    std::snprintf(text, sizeof(text), "<CCES2Renderer = %08X | size = %ix%i>",
                  static_cast<unsigned int>(reinterpret_cast<uintptr_t>(this)), m_backingWidth, m_backingHeight);
    return text;
}

} // namespace cc
