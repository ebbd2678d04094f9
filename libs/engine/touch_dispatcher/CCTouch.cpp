#include "touch_dispatcher/CCTouch.h"

#include "platform/EGLViewObserver.h"

namespace cc {

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

namespace {

// Through the owner of the frame's projection; with none there is nothing to convert by.
CCPoint toGL(const CCPoint& point)
{
    EGLViewObserver* observer = EGLViewObserver::shared();
    return observer ? observer->convertToGL(point) : point;
}

} // namespace

CCPoint CCTouch::getLocation() const { return toGL(m_point); }

CCPoint CCTouch::getPreviousLocation() const { return toGL(m_prevPoint); }

CCPoint CCTouch::getStartLocation() const { return toGL(m_startPoint); }

} // namespace cc
