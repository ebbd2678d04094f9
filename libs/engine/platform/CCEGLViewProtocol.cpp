/*
 * Maps the platform surface onto the game's design resolution and turns raw finger events into
 * engine touches. setFrameSize and setDesignResolutionSize work out per-axis scales and a centred
 * viewport in pixels. viewX/viewY, the viewport and scissor calls and the visible area all use
 * these, together with an optional upward frame shift. Touches live in a program-wide table of
 * kCCMaxTouches slots, a bitmask of the slots in use and a dictionary from platform finger id to
 * slot. Begin fills a slot, move updates it, end or cancel frees it, and each phase sends a set of
 * touches to the delegate.
 */
#include "platform/CCEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCSet.h"
#include "platform/EGLViewObserver.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/EGLTouchDelegate.h"

namespace cc {

namespace {

constexpr size_t kMaxViewNameLength = 50;

// The touch slot table: shared by every view and kept for the whole program, so a
// finger keeps its slot whichever view reports it.
CCRefPtr<CCTouch> s_pTouches[kCCMaxTouches];
// Bit i set means s_pTouches[i] is taken. With kCCMaxTouches at 5, bits 0 to 4 are used.
unsigned int s_indexBitsUsed = 0;

// Platform finger id -> CCInteger holding the slot index.
CCDictionary& touchIds()
{
    // A function-local static, created on the first call, so it exists before any touch handler
    // looks an id up.
    static CCRefPtr<CCDictionary> ids = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    return *ids;
}

int takeUnusedIndex()
{
    // Scans from slot 0, so the lowest free slot wins. With slots 0 and 2 in use (mask 0b101), it
    // returns 1 and the mask becomes 0b111.
    for (int i = 0; i < kCCMaxTouches; ++i) {
        if (!(s_indexBitsUsed & (1u << i))) {
            s_indexBitsUsed |= 1u << i;
            return i;
        }
    }
    // -1 when all kCCMaxTouches slots are in use; handleTouchesBegin then skips that finger.
    return -1;
}

// Freeing a slot that is already free leaves the mask unchanged.
void freeIndex(int index) { s_indexBitsUsed &= ~(1u << index); }

int slotOf(int id)
{
    CCInteger* index = static_cast<CCInteger*>(touchIds().objectForKey(static_cast<long>(id)));
    // -1 when the finger id has no entry, which is how every handler tells a finger that is not
    // down.
    return index ? index->getValue() : -1;
}

} // namespace

CCEGLViewProtocol::CCEGLViewProtocol()
    : m_pDelegate(NULL),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_eResolutionPolicy(kResolutionUnKnown),
      m_fFrameShiftY(0.0f),
      m_bHasViewPortInPoints(false)
{
}

CCEGLViewProtocol::~CCEGLViewProtocol() {}

const CCSize& CCEGLViewProtocol::getFrameSize() const { return m_obScreenSize; }

void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    // The design size starts equal to the frame; the scales and viewport are not recomputed here.
    m_obDesignResolutionSize = m_obScreenSize = CCSize(width, height);
}

CCSize CCEGLViewProtocol::getVisibleSize() const
{
    // Only NoBorder crops: the visible area is the frame divided by the shared scale. A 1136x640
    // frame on a 960x640 design gives scale max(1.183, 1) = 1.183 and a visible size of 960x540.8.
    if (m_eResolutionPolicy == kResolutionNoBorder)
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder)
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    return CCPointZero;
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A zero size would divide by zero in the scales, so such a call leaves every setting as it
    // was.
    if (width == 0.0f || height == 0.0f)
        return;

    m_obDesignResolutionSize.setSize(width, height);
    // The scales start as plain per-axis ratios, which is the ExactFit result the default branch
    // keeps.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    switch (resolutionPolicy) {
    case kResolutionNoBorder:
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
        break;
    case kResolutionShowAll:
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
        break;
    case kResolutionFixedHeight:
        m_fScaleX = m_fScaleY;
        // The design width becomes the frame width in design units, rounded up. A 1136x640 frame
        // with design height 320 gives scale 2 and width ceil(568) = 568.
        m_obDesignResolutionSize.width = ceilf(m_obScreenSize.width / m_fScaleX);
        break;
    case kResolutionFixedWidth:
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = ceilf(m_obScreenSize.height / m_fScaleY);
        break;
    default:
        break;
    }

    // The viewport is the design area in pixels, centred in the frame. ShowAll with a 1136x640
    // frame and a 960x640 design gives scale 1 and a 960x640 viewport at x 88.
    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                             viewPortW, viewPortH);

    // Stored after the scales so that getVisibleSize and getVisibleOrigin read a policy that
    // matches them.
    m_eResolutionPolicy = resolutionPolicy;

    // The observer is told only after size, scales and viewport are all updated, so it reads
    // consistent values.
    if (EGLViewObserver* observer = EGLViewObserver::shared())
        observer->viewDidChangeDesignResolution(getDesignResolutionSize());
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const { return m_obDesignResolutionSize; }

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }

void CCEGLViewProtocol::setViewName(const char* pszViewName)
{
    // A null or empty name keeps the previous one. strnlen caps how far the text is read.
    if (pszViewName && pszViewName[0] != '\0')
        m_szViewName.assign(pszViewName, strnlen(pszViewName, kMaxViewNameLength));
}

// Static because the slot table belongs to no single view.
bool CCEGLViewProtocol::isTouchDown(int id) { return slotOf(id) >= 0; }

void CCEGLViewProtocol::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[])
{
    // Collects only the fingers given a slot during this call.
    CCRefPtr<CCSet> set = CCRefPtr<CCSet>::adopt(new CCSet());
    for (int i = 0; i < num; ++i) {
        // An id reported again while down keeps its first slot and position and is not sent again.
        if (slotOf(ids[i]) >= 0)
            continue;  // already down
        const int slot = takeUnusedIndex();
        if (slot < 0)
            continue;  // every slot taken: this finger is never reported

        // Each press gets a new touch object; the slot's previous touch was dropped when its
        // finger ended.
        s_pTouches[slot] = CCRefPtr<CCTouch>::adopt(new CCTouch());
        CCTouch* touch = s_pTouches[slot].get();
        touch->setTouchInfo(slot, viewX(xs[i]), viewY(ys[i]));

        // This entry is what slotOf, isTouchDown and the later move, end and cancel calls find the
        // finger by.
        touchIds().setObject(CCRefPtr<CCInteger>::adopt(new CCInteger(slot)).get(), static_cast<long>(ids[i]));

        set->addObject(touch);
    }

    // Without a delegate the slots are still taken, so later end events can free them.
    if (set->count() == 0 || !m_pDelegate)
        return;
    m_pDelegate->touchesBegan(set.get(), NULL);
}

void CCEGLViewProtocol::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[])
{
    CCRefPtr<CCSet> set = CCRefPtr<CCSet>::adopt(new CCSet());
    for (int i = 0; i < num; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0)
            continue;  // never began, or dropped when it began
        CCTouch* touch = s_pTouches[slot].get();
        // This returns rather than continues, so touches already gathered in this call are not
        // sent.
        if (!touch)
            return;  // the table is inconsistent: report nothing
        touch->setTouchInfo(slot, viewX(xs[i]), viewY(ys[i]));
        set->addObject(touch);
    }

    if (set->count() == 0 || !m_pDelegate)
        return;
    m_pDelegate->touchesMoved(set.get(), NULL);
}

// Each known finger gets its last position and joins the set. It then loses its slot, its table
// entry and its id mapping, so the next begin can reuse the slot. Unknown ids are skipped.
void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int num, const int ids[], const float xs[],
                                                   const float ys[])
{
    for (int i = 0; i < num; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0)
            continue;
        CCTouch* touch = s_pTouches[slot].get();
        if (!touch)
            return;
        touch->setTouchInfo(slot, viewX(xs[i]), viewY(ys[i]));
        // The set's reference keeps the touch alive through the dispatch.
        set.addObject(touch);
        s_pTouches[slot] = nullptr;
        freeIndex(slot);
        touchIds().removeObjectForKey(static_cast<long>(ids[i]));
    }
}

void CCEGLViewProtocol::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[])
{
    CCRefPtr<CCSet> set = CCRefPtr<CCSet>::adopt(new CCSet());
    getSetOfTouchesEndOrCancel(*set, num, ids, xs, ys);
    // Unlike begin and move, the delegate is called even when the set is empty.
    if (m_pDelegate)
        m_pDelegate->touchesEnded(set.get(), NULL);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[])
{
    CCRefPtr<CCSet> set = CCRefPtr<CCSet>::adopt(new CCSet());
    getSetOfTouchesEndOrCancel(*set, num, ids, xs, ys);
    if (m_pDelegate)
        m_pDelegate->touchesCancelled(set.get(), NULL);
}

// Pixel x minus the viewport's left edge, divided by the scale. With viewport x 88 and scale 1,
// pixel 100 becomes 12.
float CCEGLViewProtocol::viewX(float x) const { return (x - m_obViewPortRect.origin.x) / m_fScaleX; }

// A finger lands on what is drawn there: content shifted up is under points lower down.
float CCEGLViewProtocol::viewY(float y) const { return (y - m_obViewPortRect.origin.y + m_fFrameShiftY) / m_fScaleY; }

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    m_obViewPortInPoints = CCRect(x, y, w, h);
    m_bHasViewPortInPoints = true;
    // Design rectangle to pixels: scaled, offset by the viewport origin, plus the frame shift so
    // drawing moves up with it.
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y + m_fFrameShiftY), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y + m_fFrameShiftY), static_cast<GLsizei>(w * m_fScaleX),
              static_cast<GLsizei>(h * m_fScaleY));
}

bool CCEGLViewProtocol::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

CCRect CCEGLViewProtocol::getScissorRect()
{
    GLfloat params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_SCISSOR_BOX, params);
    const float x = (params[0] - m_obViewPortRect.origin.x) / m_fScaleX;
    // Subtracts the shift that setScissorInPoints adds, so a box set in design units reads back
    // the same.
    const float y = (params[1] - m_obViewPortRect.origin.y - m_fFrameShiftY) / m_fScaleY;
    const float w = params[2] / m_fScaleX;
    const float h = params[3] / m_fScaleY;
    return CCRect(x, y, w, h);
}

void CCEGLViewProtocol::setFrameShift(float pixelsUp)
{
    // An unchanged shift does no GL work.
    if (pixelsUp == m_fFrameShiftY)
        return;
    m_fFrameShiftY = pixelsUp;
    // Only the viewport is applied again with the new shift; a scissor box already set stays where
    // it was.
    if (m_bHasViewPortInPoints) {
        const CCRect& r = m_obViewPortInPoints;
        setViewPortInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
}

} // namespace cc
