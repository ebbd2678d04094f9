/*
 * Implements the surface view. It builds the ES2 renderer on a host window and registers itself as
 * the shared view that CCEGLView reaches through sharedEGLView. Host events arrive through
 * resized, touches and keyboard. Sizes and touch batches go to the shared CCEGLView; text and
 * keyboard frames, converted to design units, go to the IME dispatcher. m_bIsUseUITextField and
 * m_bFirstResponder track who owns the keyboard and start or stop host text input. While the
 * keyboard is up, touches from before it are cancelled, and a frame-shift slide advances one step
 * per stepViewAnimation call.
 */
#include "platform/linux/EAGLView.h"

#include <algorithm>
#include <cstring>

#include "host/Clock.h"
#include "host/Window.h"
#include "platform/CCCommon.h"
#include "platform/EGLViewObserver.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCES2Renderer.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace cc {

// Formats are compared by name; only the RGB565 name selects a GL format other than RGBA8.
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// Set only after a successful init and cleared only by that same view's destructor. A later view
// that inits replaces it.
EAGLView* s_sharedView = NULL;

// One platform event hands over at most this many touches at a time.
constexpr size_t kMaxTouchesPerEvent = 10;

// The text system's small font size, in points: the caret sits this far above the keyboard.
constexpr float kSmallSystemFontSize = 12.0f;

CCRect rectOf(const host::Frame& frame) { return CCRect(frame.x, frame.y, frame.width, frame.height); }

} // namespace

EAGLView* EAGLView::create(host::Window* window, const char* pixelFormat, GLenum depthFormat, bool preserveBackbuffer,
                           bool multiSampling, unsigned int numberOfSamples)
{
    EAGLView* view = new EAGLView();
    // s_sharedView is set only after setupSurface succeeds, so a view deleted here was never
    // registered.
    if (!view->init(window, pixelFormat, depthFormat, preserveBackbuffer, multiSampling, numberOfSamples)) {
        delete view;
        return NULL;
    }
    return view;
}

EAGLView* EAGLView::sharedEGLView() { return s_sharedView; }

bool EAGLView::init(host::Window* window, const char* pixelFormat, GLenum depthFormat, bool preserveBackbuffer,
                    bool multiSampling, unsigned int numberOfSamples)
{
    // Starts true, so canBecomeFirstResponder answers false until becomeFirstResponder clears it.
    m_bIsUseUITextField = true;
    m_pContext = window;
    // A null format falls back to RGBA8.
    m_pixelFormat = pixelFormat ? pixelFormat : kEAGLColorFormatRGBA8;
    m_depthFormat = depthFormat;
    m_bMultiSampling = multiSampling;
    m_requestedSamples = numberOfSamples;
    // The window system's back buffer is never kept across presents.
    (void)preserveBackbuffer;
    m_bHasMarkedText = false;
    m_markedText.clear();

    if (!setupSurface())
        return false;

    s_sharedView = this;
    m_bHasKeyboardShowNotice = false;
    return true;
}

bool EAGLView::setupSurface()
{
    m_pRenderer.reset(CCES2Renderer::create(m_pContext, m_depthFormat, convertPixelFormat(m_pixelFormat.c_str()),
                                            m_bMultiSampling, m_requestedSamples));
    if (!m_pRenderer) {
        // Without a GL ES 2.0 surface nothing can be drawn: the caller gets no view.
        CCLog("OpenGL ES 2.O is required.");
        return false;
    }
    // The size is taken even if the framebuffer check fails.
    m_pRenderer->resizeFromLayer();
    m_obSize = m_pRenderer->backingSize();
    printPendingGLError("EAGLView::setupSurface", __LINE__);
    return true;
}

EAGLView::~EAGLView()
{
    if (s_sharedView == this)
        s_sharedView = NULL;
}

GLenum EAGLView::convertPixelFormat(const char* pixelFormat)
{
    // Anything other than the exact RGB565 name, including null, gives RGBA8.
    if (pixelFormat && std::strcmp(pixelFormat, kEAGLColorFormatRGB565) == 0)
        return GL_RGB565;
    return GL_RGBA8_OES;
}

int EAGLView::getWidth() const
{
    // The drawable is asked each time, not m_obSize, so the value is current even before
    // layoutSubviews runs.
    int width = 0;
    int height = 0;
    m_pContext->drawableSize(width, height);
    return width;
}

int EAGLView::getHeight() const
{
    int width = 0;
    int height = 0;
    m_pContext->drawableSize(width, height);
    return height;
}

void EAGLView::swapBuffers() { m_pRenderer->present(); }

void EAGLView::layoutSubviews()
{
    // Order matters: the renderer re-reads the size, m_obSize copies it, and only then is the
    // frame updated from it.
    m_pRenderer->resizeFromLayer();
    m_obSize = m_pRenderer->backingSize();
    // A desktop window changes size; the design resolution is laid over the new frame.
    CCEGLView::sharedOpenGLView()->updateFrameSize(m_obSize.width, m_obSize.height);
    // A resized surface never shows stale content.
    if (EGLViewObserver* observer = EGLViewObserver::shared())
        observer->viewNeedsDisplay();
}

void EAGLView::removeFromSuperview() { m_pContext->hide(); }

// ---- keyboard ownership and text ----

bool EAGLView::canBecomeFirstResponder()
{
    // Clearing the composition here means every becomeFirstResponder drops any marked text.
    m_bHasMarkedText = false;
    m_markedText.clear();
    return !m_bIsUseUITextField;
}

bool EAGLView::becomeFirstResponder()
{
    // The flag is cleared before the check, so the check always passes and the method returns
    // true.
    m_bIsUseUITextField = false;
    if (!canBecomeFirstResponder())
        return false;
    // Text input is started only on the first call; repeated calls do not restart it.
    if (!m_bFirstResponder) {
        m_bFirstResponder = true;
        host::Events::shared().startTextInput();
    }
    return true;
}

bool EAGLView::resignFirstResponder()
{
    // Setting the flag makes canBecomeFirstResponder answer false until the next
    // becomeFirstResponder.
    m_bIsUseUITextField = true;
    if (m_bFirstResponder) {
        m_bFirstResponder = false;
        host::Events::shared().stopTextInput();
    }
    return true;
}

void EAGLView::setMarkedText(const std::string& text)
{
    // Empty text means no composition is in progress.
    m_bHasMarkedText = !text.empty();
    m_markedText = text;
}

void EAGLView::unmarkText()
{
    if (!m_bHasMarkedText)
        return;
    // A copy is taken because the stored text is cleared before it is dispatched.
    const std::string text = m_markedText;
    m_bHasMarkedText = false;
    m_markedText.clear();
    // Unmarking commits the composed text as if it had been typed.
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::insertText(const std::string& text)
{
    m_bHasMarkedText = false;
    m_markedText.clear();
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::deleteBackward()
{
    m_bHasMarkedText = false;
    m_markedText.clear();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

// ---- touches ----

void EAGLView::touches(host::TouchPhase phase, const std::vector<host::Touch>& list)
{
    const bool lifted = phase == host::TouchPhase::Ended || phase == host::TouchPhase::Cancelled;
    // With the keyboard hidden, every phase passes through. A Began while it is shown first
    // resigns a focused custom text field. It then marks those ids as started past the keyboard
    // and delivers them.
    if (!m_bKeyboardShown || phase == host::TouchPhase::Began) {
        if (m_bKeyboardShown) {
            handleTouchesAfterKeyboardShow();
            for (const host::Touch& touch : list)
                m_touchesPastKeyboard.insert(touch.id);
        }
        deliverTouches(phase, list);
    } else {
        // A finger that went down before the keyboard came up still holds its slot: it is
        // cancelled, so the slot is freed and no gesture completes under the keyboard.
        // Its moves are dropped.
        std::vector<host::Touch> passing, held;
        for (const host::Touch& touch : list) {
            // Ids marked past the keyboard pass in every phase. Others are cancelled only when
            // lifted while still down; their moves, and lifts of ids that are not down, are
            // dropped.
            if (m_touchesPastKeyboard.count(touch.id))
                passing.push_back(touch);
            else if (lifted && CCEGLViewProtocol::isTouchDown(touch.id))
                held.push_back(touch);
        }
        deliverTouches(phase, passing);
        if (!held.empty())
            deliverTouches(host::TouchPhase::Cancelled, held);
    }
    // Lifted ids are forgotten on every path, so a reused id starts unmarked.
    for (const host::Touch& touch : list) {
        if (lifted)
            m_touchesPastKeyboard.erase(touch.id);
    }
}

void EAGLView::deliverTouches(host::TouchPhase phase, const std::vector<host::Touch>& list)
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    // Longer lists go in several batches, so that no end or cancel is lost.
    for (size_t first = 0; first < list.size(); first += kMaxTouchesPerEvent) {
        int ids[kMaxTouchesPerEvent];
        float xs[kMaxTouchesPerEvent];
        float ys[kMaxTouchesPerEvent];
        const size_t count = std::min(kMaxTouchesPerEvent, list.size() - first);
        for (size_t i = 0; i < count; ++i) {
            ids[i] = list[first + i].id;
            xs[i] = list[first + i].x;
            ys[i] = list[first + i].y;
        }
        const int n = static_cast<int>(count);
        switch (phase) {
        case host::TouchPhase::Began:
            glView->handleTouchesBegin(n, ids, xs, ys);
            break;
        case host::TouchPhase::Moved:
            glView->handleTouchesMove(n, ids, xs, ys);
            break;
        case host::TouchPhase::Ended:
            glView->handleTouchesEnd(n, ids, xs, ys);
            break;
        case host::TouchPhase::Cancelled:
            glView->handleTouchesCancel(n, ids, xs, ys);
            break;
        }
    }
}

void EAGLView::handleTouchesAfterKeyboardShow()
{
    // Only the first focused custom text field is resigned.
    for (EAGLSubview* subview : m_subviews) {
        if (subview->isCustomTextField() && subview->isFirstResponder()) {
            subview->resignFirstResponder();
            return;
        }
    }
}

void EAGLView::addSubview(EAGLSubview* subview)
{
    // Null and already-listed subviews are ignored.
    if (subview && std::find(m_subviews.begin(), m_subviews.end(), subview) == m_subviews.end())
        m_subviews.push_back(subview);
}

void EAGLView::removeSubview(EAGLSubview* subview)
{
    // Removes every copy; a subview that is not listed is a no-op.
    m_subviews.erase(std::remove(m_subviews.begin(), m_subviews.end(), subview), m_subviews.end());
}

// ---- keyboard notices ----

void EAGLView::keyboard(host::KeyboardNotice notice, const host::Frame& beginFrame, const host::Frame& endFrame,
                        float duration)
{
    CCRect begin = rectOf(beginFrame);
    CCRect end = rectOf(endFrame);
    // The view fills the window and stays upright: the keyboard's frames turn
    // bottom-up within the view.
    const CCSize viewSize = m_obSize;
    // Host frames are top-down. With a view height of 800, a keyboard at y 500 and height 300
    // becomes y 0, measured from the bottom.
    begin.origin.y = viewSize.height - begin.origin.y - begin.size.height;
    end.origin.y = viewSize.height - end.origin.y - end.size.height;

    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    const float offsetY = glView->getViewPortRect().origin.y;
    // When the viewport starts below the view, the begin frame is moved by the offset and both
    // heights grow by it; the end origin stays. An offset of -40 lowers begin.y by 40 and adds 40
    // to each height.
    if (offsetY < 0.0f) {
        begin.origin.y += offsetY;
        begin.size.height -= offsetY;
        end.size.height -= offsetY;
    }

    // Pixels to design units.
    const float scaleX = glView->getScaleX();
    const float scaleY = glView->getScaleY();
    // At scale 2, a height of 300 pixels becomes 150 design units.
    begin = CCRect(begin.origin.x / scaleX, begin.origin.y / scaleY, begin.size.width / scaleX,
                   begin.size.height / scaleY);
    end = CCRect(end.origin.x / scaleX, end.origin.y / scaleY, end.size.width / scaleX, end.size.height / scaleY);

    CCIMEKeyboardNotificationInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = duration;

    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    switch (notice) {
    case host::KeyboardNotice::WillShow:
        m_bHasKeyboardShowNotice = true;
        // The raw host frames are stored, not the converted ones, so a replay goes through the
        // same conversion again.
        m_keyboardShowNotice.begin = beginFrame;
        m_keyboardShowNotice.end = endFrame;
        m_keyboardShowNotice.duration = duration;
        dispatcher->dispatchKeyboardWillShow(info);
        break;
    case host::KeyboardNotice::DidShow:
        dispatcher->dispatchKeyboardDidShow(info);
        // The caret sits above the converted end frame. A view height of 800, end.y 0 and height
        // 150 give y = 800 - 162 = 638.
        m_obCaretRect = CCRect(end.origin.x, viewSize.height - (end.origin.y + end.size.height + kSmallSystemFontSize),
                               end.size.width, 0.0f);
        // m_bKeyboardShown turns true only on DidShow and false only on DidHide; touches are
        // filtered in between.
        m_bKeyboardShown = true;
        break;
    case host::KeyboardNotice::WillHide:
        dispatcher->dispatchKeyboardWillHide(info);
        break;
    case host::KeyboardNotice::DidHide:
        m_obCaretRect = CCRectZero;
        dispatcher->dispatchKeyboardDidHide(info);
        m_bKeyboardShown = false;
        break;
    }
}

void EAGLView::doAnimationWhenAnotherEditBeClicked()
{
    // Nothing is replayed before the first WillShow.
    if (!m_bHasKeyboardShowNotice)
        return;
    const KeyboardNotice notice = m_keyboardShowNotice;
    keyboard(host::KeyboardNotice::WillShow, notice.begin, notice.end, notice.duration);
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    m_slide.from = glView->getFrameShift();
    // The distance is in design units and becomes pixels through scaleY; zero or a negative
    // distance slides back to 0.
    m_slide.to = distance > 0.0f ? distance * glView->getScaleY() : 0.0f;
    m_slide.startMicros = host::Clock::nowMicros();
    // Seconds become microseconds. A zero or negative duration gives 0, so the first step jumps to
    // the target and stops.
    m_slide.durationMicros = duration > 0.0f ? static_cast<int64_t>(duration * 1e6f) : 0;
    m_slide.running = true;
    stepViewAnimation();
}

void EAGLView::stepViewAnimation()
{
    if (!m_slide.running)
        return;
    const int64_t elapsed = host::Clock::nowMicros() - m_slide.startMicros;
    float shift = m_slide.to;
    if (elapsed < m_slide.durationMicros) {
        const float t = static_cast<float>(elapsed) / static_cast<float>(m_slide.durationMicros);
        // A linear blend: from 0 to 100 over 250000 µs, at 100000 µs t is 0.4 and the shift is 40.
        // A clock reading before the start is held at t = 0.
        shift = m_slide.from + (m_slide.to - m_slide.from) * (t < 0.0f ? 0.0f : t);
    } else {
        // Once the duration has passed, the target is applied and the slide stops; later calls do
        // nothing.
        m_slide.running = false;
    }
    CCEGLView::sharedOpenGLView()->setFrameShift(shift);
}

// The reported size is ignored; layoutSubviews reads the drawable itself.
void EAGLView::resized(int, int) { layoutSubviews(); }

} // namespace cc
