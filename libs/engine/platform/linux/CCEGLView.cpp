/*
 * Connects the engine's GL view protocol to the shared surface view. Presenting, ending, keyboard
 * control and relayout all go through EAGLView::sharedEGLView() and do nothing while it is null.
 * The design size that was asked for is kept apart from the frame. That lets each new surface size
 * from updateFrameSize replay setDesignResolutionSize over the new frame.
 */
#include "platform/linux/CCEGLView.h"


#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/EAGLView.h"
#include "support/ccAssertion.h"

namespace cc {

CCEGLView::CCEGLView()
{
    // When the surface view does not exist yet, no frame size is set here; a later updateFrameSize
    // supplies one.
    if (EAGLView* surface = EAGLView::sharedEGLView())
        setFrameSize(static_cast<float>(surface->getWidth()), static_cast<float>(surface->getHeight()));
}

CCEGLView::~CCEGLView() {}

CCEGLView* CCEGLView::sharedOpenGLView()
{
    static CCEGLView s_view;
    return &s_view;
}

bool CCEGLView::isOpenGLReady() { return EAGLView::sharedEGLView() != NULL; }

void CCEGLView::swapBuffers()
{
    if (EAGLView* surface = EAGLView::sharedEGLView())
        surface->swapBuffers();
}

void CCEGLView::end()
{
    CCDirectorCaller::destroy();
    if (EAGLView* surface = EAGLView::sharedEGLView())
        surface->removeFromSuperview();
}

void CCEGLView::setIMEKeyboardState(bool open)
{
    EAGLView* surface = EAGLView::sharedEGLView();
    if (!surface)
        return;
    if (open)
        surface->becomeFirstResponder();
    else
        surface->resignFirstResponder();
}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A zero width or height keeps the earlier request, so the replay in updateFrameSize still
    // uses the last real design size.
    if (width != 0.0f && height != 0.0f)
        m_obRequestedDesignSize.setSize(width, height);
    CCEGLViewProtocol::setDesignResolutionSize(width, height, resolutionPolicy);
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor)
{
    if (m_eResolutionPolicy != kResolutionUnKnown)
        ccFailAssertion("m_eResolutionPolicy == kResolutionUnKnown", "CCEGLView::setContentScaleFactor");
    m_fScaleX = m_fScaleY = contentScaleFactor;
    if (EAGLView* surface = EAGLView::sharedEGLView())
        surface->setNeedsLayout();
    return true;
}

void CCEGLView::updateFrameSize(float width, float height)
{
    // An empty size, or one equal to the current screen size, changes nothing. A relayout at
    // 800x600 on an 800x600 screen returns here.
    if (width <= 0.0f || height <= 0.0f || (width == m_obScreenSize.width && height == m_obScreenSize.height))
        return;
    // Before any design resolution is chosen, the new size simply becomes the frame.
    if (m_eResolutionPolicy == kResolutionUnKnown) {
        setFrameSize(width, height);
        return;
    }
    m_obScreenSize.setSize(width, height);
    setDesignResolutionSize(m_obRequestedDesignSize.width, m_obRequestedDesignSize.height, m_eResolutionPolicy);
}

} // namespace cc
