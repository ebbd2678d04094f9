/*
 * A button that owns a CCEditBoxImplIOS and passes text, fonts, placement, visibility and scene
 * entry on to it. Each setter keeps its own copy of the value and forwards it only when the impl
 * exists. The impl exists only after initWithSizeAndBackgroundSprite succeeds. The keyboard
 * callbacks measure how far the keyboard overlaps the box and have the impl slide the view by that
 * amount. keyboardWillHide undoes the move with the stored distance, so the show and hide
 * callbacks share m_fAdjustHeight.
 */
#include "GUI/CCEditBox/CCEditBox.h"

namespace cc {
namespace extension {

namespace {
// The box's rectangle is taken this much lower against the keyboard, so the text
// never sits right on its edge.
constexpr float kKeyboardMargin = 4.0f;
} // namespace

// Both font sizes start at -1, and the placeholder color starts at the same grey the impl gives
// its placeholder label.
CCEditBox::CCEditBox()
    : m_nFontSize(-1), m_nPlaceholderFontSize(-1), m_colPlaceHolder{166, 166, 166}, m_fAdjustHeight(0.0f)
{
}

CCEditBox::~CCEditBox() {}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* normalSprite, CCScale9Sprite* pressedSprite,
                             CCScale9Sprite* disabledSprite)
{
    CCEditBox* box = new CCEditBox();
    // The box is deleted directly on failure because it has not been autoreleased yet.
    if (!box->initWithSizeAndBackgroundSprite(size, normalSprite)) {
        delete box;
        return NULL;
    }
    if (pressedSprite)
        box->setBackgroundSpriteForState(pressedSprite, kCCControlStateHighlighted);
    if (disabledSprite)
        box->setBackgroundSpriteForState(disabledSprite, kCCControlStateDisabled);
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* normalSprite)
{
    if (!initWithBackgroundSprite(normalSprite))
        return false;
    // The impl is held locally, so a failed initWithSize frees it and leaves m_pEditBoxImpl null.
    std::unique_ptr<CCEditBoxImplIOS> impl(new CCEditBoxImplIOS(this));
    if (!impl->initWithSize(size))
        return false;
    m_pEditBoxImpl = std::move(impl);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // This call goes through the override below, which runs only now that the impl exists, so the
    // impl places its text field as well.
    setPosition(CCPoint(0, 0));
    // The action is bound to touch up inside, so the keyboard opens when a tap ends inside the
    // box.
    addTargetWithActionForControlEvent(this, cccontrol_selector(CCEditBox::touchDownAction),
                                       kCCControlEventTouchUpInside);
    return true;
}

void CCEditBox::touchDownAction(CCObject* sender, unsigned int controlEvent)
{
    (void)sender;
    (void)controlEvent;
    // The impl is not null-checked here because this action is bound only after init has set the
    // impl.
    m_pEditBoxImpl->openKeyboard();
}

void CCEditBox::setText(const char* text)
{
    if (!text)
        return;
    m_strText = text;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setText(text);
}

// The text comes from the impl's field, not from m_strText, so text typed into the field is
// included.
const char* CCEditBox::getText() { return m_pEditBoxImpl ? m_pEditBoxImpl->getText() : ""; }

void CCEditBox::setFont(const char* fontName, int fontSize)
{
    if (!fontName)
        return;
    m_strFontName = fontName;
    m_nFontSize = fontSize;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setFont(fontName, fontSize);
}

void CCEditBox::setPlaceholderFont(const char* fontName, int fontSize)
{
    if (!fontName)
        return;
    m_strPlaceholderFontName = fontName;
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceholderFont(fontName, fontSize);
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color)
{
    m_colPlaceHolder = color;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* text)
{
    if (!text)
        return;
    m_strPlaceHolder = text;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceHolder(text);
}

void CCEditBox::setPosition(const CCPoint& position)
{
    CCControlButton::setPosition(position);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPosition(position);
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint)
{
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::setContentSize(const CCSize& size)
{
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setVisible(bool visible)
{
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::onEnter()
{
    CCControlButton::onEnter();
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit()
{
    CCControlButton::onExit();
    // Leaving the scene closes the keyboard rather than forwarding onExit.
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->closeKeyboard();
}

void CCEditBox::visit()
{
    // The field's label takes the text being composed before it is drawn.
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->visit();
    CCControlButton::visit();
}

void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    const CCSize size = getContentSize();
    // The box's rectangle is taken in world coordinates, for comparison with the keyboard's end
    // rectangle.
    CCRect tracked = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToWorldTransform());
    tracked.origin.y -= kKeyboardMargin;
    // With no overlap, m_fAdjustHeight keeps its earlier value, and keyboardWillHide later moves
    // the view back by that value.
    if (!tracked.intersectsRect(info.end))
        return;
    // For example, a box from y 100 to 140 gets a minimum y of 96 after the margin. A keyboard
    // reaching up to y 216 then gives 216 - 96 = 120.
    m_fAdjustHeight = info.end.getMaxY() - tracked.getMinY();
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }

void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    // The negative distance passes the impl's editing check, so the view returns even after
    // editing has ended.
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
}

void CCEditBox::keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }

} // namespace extension
} // namespace cc
