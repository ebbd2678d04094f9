#include "platform/linux/CCDirectorCaller.h"

#include "host/FrameDriver.h"
#include "host/Window.h"
#include "platform/EGLViewObserver.h"
#include "platform/linux/EAGLView.h"

namespace cc {

namespace {
CCDirectorCaller* s_sharedDirectorCaller = NULL;
}

CCDirectorCaller::CCDirectorCaller() : m_interval(1) {}

CCDirectorCaller::~CCDirectorCaller() {}

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller()
{
    if (!s_sharedDirectorCaller)
        s_sharedDirectorCaller = new CCDirectorCaller();
    return s_sharedDirectorCaller;
}

void CCDirectorCaller::destroy()
{
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = NULL;
}

void CCDirectorCaller::replaceDisplayLink(bool firstAtOnce)
{
    // The old driver fires no more before the new one is added.
    m_displayLink.reset();
    m_displayLink.reset(new host::FrameDriver());
    m_displayLink->start([this] { doCaller(); }, m_interval.load(), firstAtOnce);
}

// The first frame is drawn at once rather than a refresh after start.
void CCDirectorCaller::startMainLoop() { replaceDisplayLink(true); }

void CCDirectorCaller::setAnimationInterval(double seconds)
{
    m_displayLink.reset();
    // Below one refresh a display cannot go: such intervals count as 1.
    m_interval.store(host::FrameDriver::intervalForSeconds(seconds));
    replaceDisplayLink(false);
}

void CCDirectorCaller::doCaller()
{
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->context()->makeCurrent();
        view->stepViewAnimation();
    }
    // The main loop may replace or destroy this caller: nothing of it is used after.
    if (EGLViewObserver* observer = EGLViewObserver::shared())
        observer->frameDriverDidFire();
}

} // namespace cc
