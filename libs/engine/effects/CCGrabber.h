#pragma once

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"

namespace cc {

class CCTexture2D;

// Redirects drawing into a texture through a framebuffer of its own.
class CCGrabber : public CCObject {
public:
    CCGrabber();
    ~CCGrabber() override;

    // Attaches the texture as the framebuffer's colour buffer. False when the
    // framebuffer is not complete.
    bool grab(CCTexture2D* texture);
    // Binds the framebuffer and clears it to transparent black, saving the binding and
    // clear colour it replaces.
    void beforeRender(CCTexture2D* texture);
    // Puts the saved binding and clear colour back.
    void afterRender(CCTexture2D* texture);

private:
    CCGrabber(const CCGrabber&) = delete;
    CCGrabber& operator=(const CCGrabber&) = delete;

    GLuint m_FBO;
    GLint m_oldFBO;
    GLfloat m_oldClearColor[4];
};

} // namespace cc
