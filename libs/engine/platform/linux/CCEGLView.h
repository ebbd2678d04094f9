#pragma once

#include "platform/CCEGLViewProtocol.h"

namespace cc {

// The program's one GL view, drawing on the shared surface view (EAGLView).
class CCEGLView : public CCEGLViewProtocol {
public:
    // Built on the first call, destroyed at program exit.
    static CCEGLView* sharedOpenGLView();

    // True once the surface view exists.
    bool isOpenGLReady() override;
    // Presents the frame.
    void swapBuffers() override;
    // Stops the frame driver and takes the surface off the screen.
    void end() override;
    // Opens or closes the keyboard: the surface view takes or gives up text input.
    void setIMEKeyboardState(bool open) override;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) override;

    // Scales set by hand, allowed only while no design resolution is set. Setting
    // it later is a programming error that stops the program.
    bool setContentScaleFactor(float contentScaleFactor);

    // The surface has a new size in pixels: it becomes the frame, and a design
    // resolution already chosen is laid over it again.
    void updateFrameSize(float width, float height);

protected:
    // The frame and design size start as the surface size.
    CCEGLView();
    ~CCEGLView() override;

    // The design size asked for, before a policy adjusted it.
    CCSize m_obRequestedDesignSize;
};

} // namespace cc
