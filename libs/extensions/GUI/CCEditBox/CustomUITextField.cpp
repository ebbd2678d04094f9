/*
 * A text field that keeps its text as UTF-8, takes typing through the text input callbacks and
 * draws itself with a label in the scene. Each change goes through refreshDisplay, which rebuilds
 * the label only while the field is shown. The delegate may veto insertions and deletions and is
 * told when editing begins, ends or the return key is pressed. s_focused lets only one field hold
 * the keyboard: becoming first responder makes the previous holder resign first. The UTF-8 helpers
 * count characters by skipping continuation bytes.
 */
#include "GUI/CCEditBox/CustomUITextField.h"

#include "GUI/CCEditBox/CombiningMarks.h"
#include "GUI/CCEditBox/EditBoxImplIOS.h"
#include "platform/linux/CCEGLView.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace cc {
namespace extension {

namespace {

// The field that holds the keyboard, if any.
CustomUITextField* s_focused = NULL;

const char* const kPasswordDot = "\xe2\x97\x8f";  // U+25CF BLACK CIRCLE
const char* const kCaret = "|";
// The text inset from the field's edges, in points.
constexpr float kTextInset = 5.0f;

} // namespace

// Continuation bytes are skipped, so "héllo" has 6 bytes but a length of 5.
size_t utf8Length(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Counting lead bytes, "héllo" with 2 characters gives offset 3, where the "l" starts.
size_t utf8Offset(const std::string& text, size_t characters)
{
    size_t at = 0;
    for (; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters-- == 0)
            break;
    return at;
}

std::string passwordDots(const std::string& text)
{
    std::string dots;
    // Each dot takes three bytes.
    dots.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i)
        dots += kPasswordDot;
    return dots;
}

void clipLabelWidth(CCLabelTTF* label, float maxWidth, bool keepRightEnd)
{
    CCRect rect = label->getTextureRect();
    // A negative maxWidth, such as the field's default of -1, leaves the label whole.
    if (rect.size.width <= maxWidth || maxWidth < 0)
        return;
    if (keepRightEnd)
        rect.origin.x += rect.size.width - maxWidth;
    rect.size.width = maxWidth;
    label->setTextureRect(rect);
}

CustomUITextField::CustomUITextField(const CCRect& frame, EditBoxImplIOS* delegate)
    : m_delegate(delegate),
      m_frame(frame),
      m_fontSize(0),
      m_textColor(ccWHITE),
      m_secure(false),
      m_keyboardType(0),
      m_autocorrection(0),
      m_autocapitalization(0),
      m_returnKeyType(0),
      m_hidden(true),
      m_firstResponder(false),
      m_displayWidth(-1)
{
    m_display.reset(CCLabelTTF::create());
    m_display->setAnchorPoint(CCPoint(0, 0.5f));
    m_display->setVisible(false);
}

CustomUITextField::~CustomUITextField()
{
    // Resigning first closes the keyboard, tells the delegate and clears s_focused if it points at
    // this field.
    resign(true);
    removeFromSuperview();
}

CCRect CustomUITextField::textRectForBounds(const CCRect& bounds) const
{
    // The inset is scaled by the x scale only and applied on both axes.
    const float inset = kTextInset * CCEGLView::sharedOpenGLView()->getScaleX();
    return CCRect(bounds.origin.x + inset, bounds.origin.y + inset, bounds.size.width - 2 * inset,
                  bounds.size.height - 2 * inset);
}

void CustomUITextField::setText(const std::string& text)
{
    m_text = text;
    refreshDisplay();
}

void CustomUITextField::setFont(const std::string& name, float pointSize)
{
    m_fontName = name;
    m_fontSize = pointSize;
    m_display->setFontName(name.c_str());
    // The display label's font size is taken back from pixels to points.
    m_display->setFontSize(pointSize / CCEGLView::sharedOpenGLView()->getScaleX());
    refreshDisplay();
}

void CustomUITextField::setTextColor(const ccColor3B& color)
{
    m_textColor = color;
    m_display->setColor(color);
}

void CustomUITextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    refreshDisplay();
}

void CustomUITextField::setHidden(bool hidden)
{
    m_hidden = hidden;
    m_display->setVisible(!hidden);
    refreshDisplay();
}

void CustomUITextField::refreshDisplay()
{
    // While hidden, the label keeps its last string.
    if (m_hidden)
        return;
    std::string shown = m_secure ? passwordDots(m_text) : m_text;
    // The composed text and the caret are added only while this field holds the keyboard.
    if (m_firstResponder) {
        if (EAGLView* view = EAGLView::sharedEGLView())
            shown += view->markedText();
        shown += kCaret;
    }
    // The string is set only when it changes, since visit calls this every frame.
    if (shown != m_display->getString())
        m_display->setString(shown.c_str());
    // The caret stays in sight: a long text shows its end.
    clipLabelWidth(m_display.get(), m_displayWidth, true);
}

bool CustomUITextField::becomeFirstResponder()
{
    if (m_firstResponder)
        return true;
    // The previous holder resigns without closing the keyboard, because this field takes the
    // keyboard over.
    if (s_focused && s_focused != this)
        s_focused->resign(false);
    // If the delegate refuses, the previous holder has already resigned and no field holds the
    // keyboard.
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this))
        return false;
    m_firstResponder = true;
    s_focused = this;
    attachWithIME();
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    refreshDisplay();
    return true;
}

void CustomUITextField::resign(bool closeKeyboard)
{
    // This guard keeps the delegate from being told twice about the same ending.
    if (!m_firstResponder)
        return;
    m_firstResponder = false;
    if (s_focused == this)
        s_focused = NULL;
    detachWithIME();
    if (closeKeyboard)
        CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    // The delegate's answer is ignored; the field has already given up the keyboard.
    if (m_delegate)
        m_delegate->textFieldShouldEndEditing(this);
    refreshDisplay();
}

void CustomUITextField::addToSuperview()
{
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->addSubview(this);
}

void CustomUITextField::removeFromSuperview()
{
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->removeSubview(this);
}

void CustomUITextField::insertText(const char* text, int len)
{
    if (!text || len <= 0)
        return;
    std::string typed(text, static_cast<size_t>(len));
    const size_t newline = typed.find('\n');
    const bool returned = newline != std::string::npos;
    // Only the part before the first newline is inserted, and the newline then reports a return.
    // For example, "ab\ncd" inserts "ab" and returns.
    typed.resize(returned ? newline : typed.size());
    // A mark is drawn on the character before it: with none it is not taken, and one the
    // field's maximum refuses takes that character out with it, so the field never holds a
    // letter without the marks typed on it.
    const bool mark = startsWithCombiningMark(typed);
    if (!typed.empty() && !(mark && m_text.empty())) {
        // The delegate is asked about an insertion at the end, with the range start in characters
        // and a length of 0.
        if (!m_delegate || m_delegate->shouldChangeCharactersInRange(this, utf8Length(m_text), 0, typed))
            m_text += typed;
        else if (mark)
            m_text.erase(lastCharacterStart(m_text));
        refreshDisplay();
    }
    // The return is reported even when nothing was inserted.
    if (returned && m_delegate)
        m_delegate->textFieldShouldReturn(this);
}

void CustomUITextField::deleteBackward()
{
    if (m_text.empty())
        return;
    // The delegate is asked about the last character, one character long.
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(this, utf8Length(m_text) - 1, 1, std::string()))
        return;
    size_t end = m_text.size() - 1;
    // The loop walks back over continuation bytes to the lead byte, so one whole code point goes.
    // A mark is its own code point, so it is erased before its letter.
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
        --end;
    m_text.erase(end);
    refreshDisplay();
}

} // namespace extension
} // namespace cc
