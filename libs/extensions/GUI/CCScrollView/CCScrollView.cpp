/*
 * Drives a clipped, scrollable window onto a container node. Touches build up the m_pTouches set.
 * One moving finger drags the container and records each step in m_tScrollDistance. Two fingers
 * pinch-zoom through setZoomScale. On release, deaccelerateScrolling carries the last step forward
 * every frame, then relocateContainer pulls the content back within minContainerOffset and
 * maxContainerOffset. Every offset change goes through setContentOffset, which clamps when
 * bouncing is off and tells the delegate. Drawing is clipped with a GL scissor set up in
 * beforeDraw and undone in afterDraw, intersected with any scissor that is already active.
 */
#include "GUI/CCScrollView/CCScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "math/kmGL.h"
#include "platform/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCPointExtension.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {
namespace extension {

namespace {

// A finger must travel this far (7/160 inch) before a drag scrolls.
constexpr float kMoveInch = 7.0f / 160.0f;
// The fling keeps this much of its speed each frame.
constexpr float kDecelerationRate = 0.95f;
// A fling slower than this, in points per frame on both axes, ends.
constexpr float kDecelerationStop = 1.0f;
// How far past its edges content may be carried, as a part of the view size.
constexpr float kBounceArea = 0.2f;
// The length of the move that setContentOffset runs when called with animated true.
constexpr float kAnimatedScrollDuration = 0.15f;

// Assumes the array holds only touches, which holds because ccTouchBegan is the only place that
// adds to it.
CCTouch* touchAt(CCArray* touches, unsigned int index) { return static_cast<CCTouch*>(touches->objectAtIndex(index)); }

// A distance in design points as inches of the screen.
float pointsToInches(float points)
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    const float factor = (glView->getScaleX() + glView->getScaleY()) / 2;
    // For example, a view scale of 2 on a 320 DPI screen turns 7 points into 7 × 2 / 320 = 0.04375
    // inch, exactly kMoveInch, so that drag starts.
    return points * factor / static_cast<float>(CCDevice::getDPI());
}

} // namespace

// Only placeholder values; initWithViewSize sets the real defaults, including bouncing, clipping
// and a scale range of 1.
CCScrollView::CCScrollView()
    : m_pDelegate(NULL),
      m_eDirection(kCCScrollViewDirectionBoth),
      m_bDragging(false),
      m_bTouchMoved(false),
      m_bBounceable(false),
      m_bClippingToBounds(false),
      m_fTouchLength(0.0f),
      m_fMinScale(0.0f),
      m_fMaxScale(0.0f),
      m_bScissorRestored(false)
{
}

CCScrollView::~CCScrollView() {}

// On success the view is autoreleased; if init fails it is deleted and NULL is returned.
CCScrollView* CCScrollView::create()
{
    CCScrollView* view = new CCScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return NULL;
}

CCScrollView* CCScrollView::create(CCSize size, CCNode* container)
{
    CCScrollView* view = new CCScrollView();
    if (view->initWithViewSize(size, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return NULL;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), NULL); }

bool CCScrollView::initWithViewSize(CCSize size, CCNode* container)
{
    if (!CCLayer::init())
        return false;
    // A null container falls through to a fresh layer anchored at its lower-left, so offsets
    // measure that corner.
    m_pContainer.reset(container);
    if (!m_pContainer) {
        m_pContainer.reset(CCLayer::create());
        if (!m_pContainer)
            return false;
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPointZero);
    }
    // The insets are not computed here; they come from setContentSize or updateInset, and a
    // bouncing fling depends on them.
    setViewSize(size);
    setTouchEnabled(true);
    // Created after setTouchEnabled(true), which is safe because the override only reaches the
    // array when touches are disabled.
    m_pTouches = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pDelegate = NULL;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_pContainer->setPosition(CCPointZero);
    m_fTouchLength = 0.0f;
    // Goes through the addChild override, which adds the container to the layer itself rather than
    // into itself.
    addChild(m_pContainer.get());
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

void CCScrollView::setViewSize(CCSize size)
{
    m_tViewSize = size;
    CCLayer::setContentSize(size);
}

void CCScrollView::setContainer(CCNode* container)
{
    if (!container)
        return;
    // Holds the node across removeAllChildrenWithCleanup, which also removes it if it is already a
    // child.
    CCRefPtr<CCNode> kept(container);
    removeAllChildrenWithCleanup(true);
    m_pContainer = kept;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPointZero);
    addChild(m_pContainer.get());
    // Leaves the insets untouched; callers such as the loader must call updateInset after a new
    // container.
    setViewSize(m_tViewSize);
}

void CCScrollView::setContentSize(const CCSize& size)
{
    if (!m_pContainer)
        return;
    // Sizes the container, not the window; the view's own node size stays the view size.
    m_pContainer->setContentSize(size);
    updateInset();
}

const CCSize& CCScrollView::getContentSize() const
{
    return m_pContainer ? m_pContainer->getContentSize() : CCLayer::getContentSize();
}

void CCScrollView::updateInset()
{
    if (!m_pContainer)
        return;
    const CCPoint bounce(m_tViewSize.width * kBounceArea, m_tViewSize.height * kBounceArea);
    // For a 300 x 200 view showing 300 x 600 content at scale 1, the bounce is (60, 40), the max
    // inset is (60, 40) and the min inset is (0, −400) − (60, 40) = (−60, −440).
    m_fMaxInset = maxContainerOffset() + bounce;
    m_fMinInset = minContainerOffset() - bounce;
}

CCPoint CCScrollView::maxContainerOffset() { return CCPointZero; }

CCPoint CCScrollView::minContainerOffset()
{
    const CCSize content = m_pContainer->getContentSize();
    // Content larger than the view gives negative limits, e.g. 200 − 600 = −400 on y. Smaller
    // content gives a positive minimum that lies above the zero maximum.
    return CCPoint(m_tViewSize.width - content.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - content.height * m_pContainer->getScaleY());
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag)
{
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPointZero);
    // Only the container sits directly under the scroll view; every other child goes into the
    // container and so scrolls with it.
    if (child == m_pContainer.get())
        CCLayer::addChild(child, zOrder, tag);
    else
        m_pContainer->addChild(child, zOrder, tag);
}

void CCScrollView::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

void CCScrollView::addChild(CCNode* child) { addChild(child, child->getZOrder(), child->getTag()); }

CCPoint CCScrollView::getContentOffset() { return m_pContainer->getPosition(); }

void CCScrollView::setContentOffset(CCPoint offset, bool animated)
{
    if (animated) {
        // The animated path neither clamps nor notifies here; performedAnimatedScroll and
        // stoppedAnimatedScroll tell the delegate.
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    // With bouncing on, any offset is taken, so a drag can pull content past its edges. Without
    // it, a min above the max yields the min.
    if (!m_bBounceable) {
        const CCPoint low = minContainerOffset();
        const CCPoint high = maxContainerOffset();
        offset.x = std::max(low.x, std::min(high.x, offset.x));
        offset.y = std::max(low.y, std::min(high.y, offset.y));
    }
    m_pContainer->setPosition(offset);
    if (m_pDelegate)
        m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float duration)
{
    CCFiniteTimeAction* scroll = CCMoveTo::create(duration, offset);
    CCFiniteTimeAction* expire = CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll));
    // The callback at the end of the sequence stops the per-frame notices started on the next
    // line.
    m_pContainer->runAction(CCSequence::create(scroll, expire, NULL));
    schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

void CCScrollView::performedAnimatedScroll(float dt)
{
    (void)dt;
    // A new drag stops only the per-frame notices; the move action itself is not stopped here.
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
        return;
    }
    if (m_pDelegate)
        m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::stoppedAnimatedScroll(CCNode* node)
{
    (void)node;
    unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
    if (m_pDelegate)
        m_pDelegate->scrollViewDidScroll(this);
}

float CCScrollView::getZoomScale() { return m_pContainer->getScaleX(); }

void CCScrollView::setZoomScale(float scale)
{
    // Compares the requested scale before clamping, so a request outside the range still reclamps
    // and moves the content.
    if (m_pContainer->getScaleX() == scale)
        return;
    // A touch length of zero means no pinch is active, so the zoom centres on the middle of the
    // view.
    const CCPoint local = m_fTouchLength == 0.0f ? CCPoint(m_tViewSize.width / 2, m_tViewSize.height / 2) : m_tTouchPoint;
    const CCPoint centre = convertToWorldSpace(local);
    const CCPoint inContainer = m_pContainer->convertToNodeSpace(centre);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const CCPoint moved = m_pContainer->convertToWorldSpace(inContainer);
    // The shift puts the pivot back under the same world point. A 200 x 200 view at the origin
    // zooming from 1 to 2 about (100, 100) sees that point move to (200, 200), so the offset
    // becomes (−100, −100).
    const CCPoint shift = centre - moved;
    if (m_pDelegate)
        m_pDelegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + shift);
}

void CCScrollView::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches)
            m_pTouches->removeAllObjects();
    }
}

void CCScrollView::registerWithTouchDispatcher()
{
    // Passing false leaves touches unswallowed, so nodes beneath still receive them.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

CCRect CCScrollView::getViewRect()
{
    CCPoint origin = convertToWorldSpace(CCPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    // The product of all ancestor scales gives the window's size on screen.
    for (CCNode* p = m_pParent; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored view's origin is its other corner.
    if (scaleX < 0) {
        // For example, a scale of −1 with a width of 200 and an origin x of 500 gives a rectangle
        // from x = 300 that is 200 wide.
        origin.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return CCRect(origin.x, origin.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

bool CCScrollView::showsChildrenAt(const CCPoint& worldPoint)
{
    return !m_bClippingToBounds || getViewRect().containsPoint(worldPoint);
}

void CCScrollView::relocateContainer(bool animated)
{
    const CCPoint low = minContainerOffset();
    const CCPoint high = maxContainerOffset();
    const CCPoint old = m_pContainer->getPosition();
    float x = old.x;
    float y = old.y;
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionHorizontal)
        x = std::min(std::max(x, low.x), high.x);
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionVertical)
        y = std::max(std::min(y, high.y), low.y);
    if (x != old.x || y != old.y)
        setContentOffset(CCPoint(x, y), animated);
}

void CCScrollView::deaccelerateScrolling(float dt)
{
    (void)dt;
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }
    // Each frame adds the current speed, then shrinks it by kDecelerationRate. A speed of 20 drops
    // to 1 or below after 59 frames, since 20 × 0.95^59 ≈ 0.97.
    m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
    const CCPoint position = m_pContainer->getPosition();
    // Bouncing lets the fling run to the insets; otherwise it stops at the content limits.
    const CCPoint high = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    const CCPoint low = m_bBounceable ? m_fMinInset : minContainerOffset();
    m_tScrollDistance = m_tScrollDistance * kDecelerationRate;
    // Re-applies the same position so the delegate is told, and so the offset is clamped when
    // bouncing is off.
    setContentOffset(position);

    const bool slow = std::fabs(m_tScrollDistance.x) <= kDecelerationStop &&
                      std::fabs(m_tScrollDistance.y) <= kDecelerationStop;
    // Only the axes the view scrolls along: a list exactly as wide as its view sits on
    // both its side limits, which must not stop a fling along its length.
    const bool alongX = m_eDirection != kCCScrollViewDirectionVertical;
    const bool alongY = m_eDirection != kCCScrollViewDirectionHorizontal;
    const bool atLimit = (alongX && (position.x >= high.x || position.x <= low.x)) ||
                         (alongY && (position.y >= high.y || position.y <= low.y));
    if (slow || atLimit) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        // The spring back is animated, so content left past an edge slides back inside.
        relocateContainer(true);
    }
}

bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    (void)event;
    // Refuses a new finger while three or more are held, or once a drag has begun, so a moving
    // drag never turns into a pinch.
    if (!isVisible() || m_pTouches->count() > 2 || m_bTouchMoved)
        return false;
    // Converting into the container and back gives the touch in world space, which is then checked
    // against the clipped window.
    const CCPoint inWorld = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(touch));
    if (!getViewRect().containsPoint(inWorld) || !ccIsNodeShownAt(this, inWorld))
        return false;
    if (!m_pTouches->containsObject(touch))
        m_pTouches->addObject(touch);

    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPointZero;
        // A touch length of zero marks this as a drag, not a pinch, for setZoomScale.
        m_fTouchLength = 0.0f;
    } else if (m_pTouches->count() == 2) {
        CCTouch* first = touchAt(m_pTouches.get(), 0);
        CCTouch* second = touchAt(m_pTouches.get(), 1);
        const CCPoint a = convertTouchToNodeSpace(first);
        const CCPoint b = convertTouchToNodeSpace(second);
        // The midpoint, in view space, becomes the zoom pivot.
        m_tTouchPoint = CCPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        // The length is measured in container space, so it shrinks as the zoom grows; this keeps
        // the scale steady when the fingers stop moving.
        m_fTouchLength = ccpDistance(m_pContainer->convertTouchToNodeSpace(first),
                                     m_pContainer->convertTouchToNodeSpace(second));
        // Clearing dragging switches ccTouchMoved from scrolling to zooming.
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    (void)event;
    if (!isVisible() || !m_pTouches->containsObject(touch))
        return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        const CCPoint newPoint = convertTouchToNodeSpace(touchAt(m_pTouches.get(), 0));
        CCPoint move = newPoint - m_tTouchPoint;
        float distance;
        if (m_eDirection == kCCScrollViewDirectionVertical)
            distance = move.y;
        else if (m_eDirection == kCCScrollViewDirectionHorizontal)
            distance = move.x;
        else
            distance = std::sqrt(move.x * move.x + move.y * move.y);

        if (!m_bTouchMoved) {
            if (std::fabs(pointsToInches(distance)) < kMoveInch)
                return;
            // The first step past the threshold only starts the drag, so the content
            // does not jump by the threshold.
            move = CCPointZero;
        }
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;
        // Steps that take the finger outside the window are not applied, though the touch point
        // still follows the finger.
        if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kCCScrollViewDirectionVertical)
                move.x = 0.0f;
            else if (m_eDirection == kCCScrollViewDirectionHorizontal)
                move.y = 0.0f;
            // The last step is kept as the fling's starting speed.
            m_tScrollDistance = move;
            setContentOffset(m_pContainer->getPosition() + move);
        }
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        const float length = ccpDistance(m_pContainer->convertTouchToNodeSpace(touchAt(m_pTouches.get(), 0)),
                                         m_pContainer->convertTouchToNodeSpace(touchAt(m_pTouches.get(), 1)));
        // For example, pinching from 100 units apart to 200 at scale 1 gives scale 2. At scale 2
        // the same finger spread measures 100 container units again, so 2 × 100 / 100 keeps it at
        // 2.
        setZoomScale(getZoomScale() * length / m_fTouchLength);
    }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    (void)event;
    if (!isVisible())
        return;
    if (m_pTouches->containsObject(touch)) {
        // A fling starts only when the last finger lifts after a real drag; a tap or the end of a
        // pinch does not fling.
        if (m_pTouches->count() == 1 && m_bTouchMoved)
            schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0) {
        // Clearing these once all fingers are up lets ccTouchBegan accept the next touch.
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    (void)event;
    if (!isVisible())
        return;
    // A cancelled touch never starts a fling.
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::beforeDraw()
{
    if (!m_bClippingToBounds)
        return;
    m_bScissorRestored = false;
    const CCRect frame = getViewRect();
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    if (!glView->isScissorEnabled()) {
        glEnable(GL_SCISSOR_TEST);
        glView->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    // Inside another clipped view: clip to both.
    m_bScissorRestored = true;
    m_tParentScissorRect = glView->getScissorRect();
    if (frame.intersectsRect(m_tParentScissorRect)) {
        const float x = std::max(frame.getMinX(), m_tParentScissorRect.getMinX());
        const float y = std::max(frame.getMinY(), m_tParentScissorRect.getMinY());
        const float right = std::min(frame.getMaxX(), m_tParentScissorRect.getMaxX());
        const float top = std::min(frame.getMaxY(), m_tParentScissorRect.getMaxY());
        // Clips to the overlap; for example, a frame from 0 to 300 inside a parent scissor from
        // 100 to 400 keeps x from 100 to 300.
        glView->setScissorInPoints(x, y, right - x, top - y);
    }
}

void CCScrollView::afterDraw()
{
    if (!m_bClippingToBounds)
        return;
    if (m_bScissorRestored) {
        const CCRect& r = m_tParentScissorRect;
        CCEGLView::sharedOpenGLView()->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    } else {
        // Only turns the test off when this view turned it on, that is, when no outer scissor was
        // active.
        glDisable(GL_SCISSOR_TEST);
    }
}

void CCScrollView::visit()
{
    if (!isVisible())
        return;
    kmGLPushMatrix();
    CCGridBase* grid = beginGridDraw(false);
    transform();
    // The scissor is set after the transform and before the children draw, and afterDraw undoes it
    // before the matrix is popped.
    beforeDraw();
    if (m_pChildren && m_pChildren->count() > 0)
        drawWithChildren();
    else
        draw();
    afterDraw();
    m_uOrderOfArrival = 0;
    endGridDraw(grid);
    kmGLPopMatrix();
}

} // namespace extension
} // namespace cc
