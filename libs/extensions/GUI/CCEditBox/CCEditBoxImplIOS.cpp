/*
 * Keeps the platform text field and the two scene labels in step with each other. While the field
 * is hidden, m_pLabel shows the text (as dots when secure entry is on) and m_pLabelPlaceHolder
 * shows the placeholder; only one of the two is visible. openKeyboard hides both labels and shows
 * the field, and onEndEditing reverses this. Sizes and positions given in scene points are
 * converted to surface pixels with the view's scale and halved when the content scale factor is
 * exactly 2. The field's frame is laid out in these pixels, with its origin at the top left.
 */
#include "GUI/CCEditBox/CCEditBoxImplIOS.h"

#include "CCDirector.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CustomUITextField.h"
#include "GUI/CCEditBox/EditBoxImplIOS.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

namespace cc {
namespace extension {

namespace {

// This grey matches CCEditBox's default placeholder color.
constexpr ccColor3B kPlaceholderGrey{166, 166, 166};
// The inactive labels sit this far in from the box's left edge.
constexpr float kLabelInset = 5.0f;
// Text wider than the box less this is clipped.
constexpr float kClipMargin = 10.0f;
// The high z-order draws the labels and the field's display label above the box's children that
// have a lower z-order.
constexpr int kLabelZOrder = 9999;

// Keyboard types of the input modes, by mode.
const int kKeyboardTypes[] = {0, 7, 2, 5, 3, 8, 0};
// Return key types, by return type.
const int kReturnKeyTypes[] = {0, 9, 7, 6, 1};

} // namespace

CCEditBoxImplIOS::CCEditBoxImplIOS(CCEditBox* editBox)
    : m_pEditBox(editBox), m_obAnchorPoint(0.5f, 0.5f), m_nMaxTextLength(-1), m_bInRetinaMode(false)
{
    // Only a content scale factor of exactly 2.0 counts as retina; every other factor leaves sizes
    // unhalved.
    m_bInRetinaMode = CCDirector::sharedDirector()->getContentScaleFactor() == 2.0f;
}

CCEditBoxImplIOS::~CCEditBoxImplIOS() {}

CCSize CCEditBoxImplIOS::pixelSize(const CCSize& size) const
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    CCSize pixels(size.width * glView->getScaleX(), size.height * glView->getScaleY());
    if (m_bInRetinaMode)
        pixels = CCSize(pixels.width / 2, pixels.height / 2);
    return pixels;
}

bool CCEditBoxImplIOS::initWithSize(const CCSize& size)
{
    const CCSize pixels = pixelSize(size);
    // The field starts at the pixel origin; adjustTextFieldPosition moves it over the box later.
    m_systemControl.reset(new EditBoxImplIOS(CCRect(0, 0, pixels.width, pixels.height), this));
    // The labels must be set up after the field exists, and setContentSize must follow them
    // because it positions them.
    initInactiveLabels(size);
    setContentSize(size);
    return true;
}

void CCEditBoxImplIOS::initInactiveLabels(const CCSize& size)
{
    // The name is copied because setFont below reassigns the field's font name, which this
    // reference would otherwise point into.
    const std::string fontName = m_systemControl->textField()->fontName();
    m_pLabel.reset(CCLabelTTF::create());
    m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabel->setColor(ccWHITE);
    // The text label starts hidden while the placeholder label stays visible, so an empty box
    // shows its placeholder.
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder.reset(CCLabelTTF::create());
    m_pLabelPlaceHolder->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabelPlaceHolder->setColor(kPlaceholderGrey);
    m_pEditBox->addChild(m_pLabel.get(), kLabelZOrder);
    m_pEditBox->addChild(m_pLabelPlaceHolder.get(), kLabelZOrder);
    // The field itself is drawn over the box too.
    m_pEditBox->addChild(m_systemControl->textField()->displayLabel(), kLabelZOrder);

    // The font is two thirds of the box's height, truncated: a height of 40 gives 26.
    setFont(fontName.c_str(), static_cast<int>(2 * size.height / 3));
    setPlaceholderFont(fontName.c_str(), static_cast<int>(2 * size.height / 3));
    placeInactiveLabels();
}

void CCEditBoxImplIOS::placeInactiveLabels()
{
    // The anchor (0, 0.5) puts each label's left edge 5 points in and centers it vertically.
    const CCPoint at(kLabelInset, m_tContentSize.height / 2);
    m_pLabel->setPosition(at);
    m_pLabelPlaceHolder->setPosition(at);
    m_systemControl->textField()->displayLabel()->setPosition(at);
}

void CCEditBoxImplIOS::setInactiveText(const char* text)
{
    CustomUITextField* field = m_systemControl->textField();
    // With secure entry, the dots are counted from `text`; otherwise the label shows the field's
    // own text, whatever `text` holds.
    const std::string shown = field->isSecureTextEntry() ? passwordDots(text ? text : "") : field->text();
    m_pLabel->setString(shown.c_str());
    // The label is clipped from the right, keeping the start of the text in view.
    clipLabelWidth(m_pLabel.get(), m_tContentSize.width - kClipMargin, false);
}

void CCEditBoxImplIOS::setFont(const char* fontName, int fontSize)
{
    // The field takes its size in pixels. For example, size 26 at scale 1.5 gives 39, or 19.5 in
    // retina mode.
    float pointSize = fontSize * CCEGLView::sharedOpenGLView()->getScaleX();
    if (m_bInRetinaMode)
        pointSize /= 2;
    // With a null or empty name, the field falls back to kSystemFontName and the labels keep their
    // font, but all three still get the new size.
    const bool named = fontName && *fontName;
    m_systemControl->textField()->setFont(named ? fontName : kSystemFontName, pointSize);
    if (named) {
        m_pLabel->setFontName(fontName);
        m_pLabelPlaceHolder->setFontName(fontName);
    }
    m_pLabel->setFontSize(static_cast<float>(fontSize));
    m_pLabelPlaceHolder->setFontSize(static_cast<float>(fontSize));
}

void CCEditBoxImplIOS::setFontColor(const ccColor3B& color)
{
    m_systemControl->textField()->setTextColor(color);
    m_pLabel->setColor(color);
}

void CCEditBoxImplIOS::setPlaceholderFont(const char* fontName, int fontSize)
{
    (void)fontName;
    (void)fontSize;
}

void CCEditBoxImplIOS::setPlaceholderFontColor(const ccColor3B& color) { m_pLabelPlaceHolder->setColor(color); }

void CCEditBoxImplIOS::setInputMode(EditBoxInputMode inputMode)
{
    // Modes outside the table fall back to keyboard type 0.
    const int mode = static_cast<int>(inputMode);
    const bool known = mode >= 0 && mode < static_cast<int>(sizeof(kKeyboardTypes) / sizeof(kKeyboardTypes[0]));
    m_systemControl->textField()->setKeyboardType(known ? kKeyboardTypes[mode] : 0);
}

void CCEditBoxImplIOS::setInputFlag(EditBoxInputFlag inputFlag)
{
    CustomUITextField* field = m_systemControl->textField();
    switch (inputFlag) {
    // Each call adds one setting and none is ever cleared. Turning secure entry on makes
    // setInactiveText show dots.
    case kEditBoxInputFlagPassword: field->setSecureTextEntry(true); break;
    case kEditBoxInputFlagSensitive: field->setAutocorrectionType(1); break;
    case kEditBoxInputFlagInitialCapsWord: field->setAutocapitalizationType(1); break;
    case kEditBoxInputFlagInitialCapsSentence: field->setAutocapitalizationType(2); break;
    case kEditBoxInputFlagInitialCapsAllCharacters: field->setAutocapitalizationType(3); break;
    }
}

void CCEditBoxImplIOS::setMaxLength(int maxLength) { m_nMaxTextLength = maxLength; }

int CCEditBoxImplIOS::getMaxLength() { return m_nMaxTextLength; }

void CCEditBoxImplIOS::setReturnType(KeyboardReturnType returnType)
{
    // Return types outside the table fall back to return key type 0.
    const int type = static_cast<int>(returnType);
    const bool known = type >= 0 && type < static_cast<int>(sizeof(kReturnKeyTypes) / sizeof(kReturnKeyTypes[0]));
    m_systemControl->textField()->setReturnKeyType(known ? kReturnKeyTypes[type] : 0);
}

bool CCEditBoxImplIOS::isEditing() { return m_systemControl->isEditState(); }

void CCEditBoxImplIOS::setText(const char* text)
{
    CustomUITextField* field = m_systemControl->textField();
    field->setText(text ? text : "");
    // While the field is shown, the labels are left alone; onEndEditing brings them up to date.
    if (!field->isHidden())
        return;
    setInactiveText(text);
    // A null text became empty above, so the placeholder shows.
    const bool empty = field->text().empty();
    m_pLabel->setVisible(!empty);
    m_pLabelPlaceHolder->setVisible(empty);
}

// The pointer goes into the field's string and stays valid only until that text next changes.
const char* CCEditBoxImplIOS::getText() { return m_systemControl->textField()->text().c_str(); }

void CCEditBoxImplIOS::setPlaceHolder(const char* text)
{
    m_systemControl->textField()->setPlaceholder(text ? text : "");
    m_pLabelPlaceHolder->setString(text ? text : "");
}

void CCEditBoxImplIOS::doAnimationWhenKeyboardMove(float duration, float distance)
{
    EAGLView* view = EAGLView::sharedEGLView();
    // A positive move happens only for the box being edited, so keyboard notices reaching other
    // boxes move nothing. A negative distance always passes, so the view can come back.
    if (view && (isEditing() || distance < 0.0f))
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void CCEditBoxImplIOS::openKeyboard()
{
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder->setVisible(false);
    m_systemControl->textField()->setHidden(false);
    // The labels are hidden and the field shown before the keyboard opens, so the display label
    // takes over the box at once.
    m_systemControl->openKeyboard();
}

void CCEditBoxImplIOS::closeKeyboard() { m_systemControl->closeKeyboard(); }

void CCEditBoxImplIOS::onEndEditing()
{
    CustomUITextField* field = m_systemControl->textField();
    field->setHidden(true);
    const bool empty = field->text().empty();
    // An empty text leaves the text label's old string alone, since that label is hidden anyway.
    if (!empty)
        setInactiveText(field->text().c_str());
    m_pLabel->setVisible(!empty);
    m_pLabelPlaceHolder->setVisible(empty);
}

void CCEditBoxImplIOS::setPosition(const CCPoint& position)
{
    m_obPosition = position;
    adjustTextFieldPosition();
}

void CCEditBoxImplIOS::setAnchorPoint(const CCPoint& anchorPoint)
{
    m_obAnchorPoint = anchorPoint;
    // Positioning reruns through setPosition, which recomputes the field's frame from the box's
    // world transform.
    setPosition(m_obPosition);
}

void CCEditBoxImplIOS::setContentSize(const CCSize& size)
{
    m_tContentSize = size;
    placeInactiveLabels();
    // The field's frame is sized in pixels, while its display label is clipped 10 points short of
    // the box's width.
    m_systemControl->setContentSize(pixelSize(size));
    m_systemControl->textField()->setDisplayWidth(size.width - kClipMargin);
}

void CCEditBoxImplIOS::setVisible(bool visible) { (void)visible; }

void CCEditBoxImplIOS::visit()
{
    CustomUITextField* field = m_systemControl->textField();
    // Refreshing on every visit picks up changes to the composed text, which reach the field
    // without a call to it.
    if (!field->isHidden())
        field->refreshDisplay();
}

void CCEditBoxImplIOS::onEnter()
{
    // The world transform is final only once the box is in the scene, so the field is placed again
    // here.
    adjustTextFieldPosition();
    const std::string& text = m_systemControl->textField()->text();
    if (!text.empty())
        setInactiveText(text.c_str());
}

void CCEditBoxImplIOS::adjustTextFieldPosition()
{
    // The box's world rectangle supplies the field's top-left corner.
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, m_tContentSize.width, m_tContentSize.height),
                                                  m_pEditBox->nodeToWorldTransform());
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    const CCRect& viewPort = glView->getViewPortRect();
    float x = box.getMinX() * glView->getScaleX() + viewPort.origin.x;
    float y = box.getMaxY() * glView->getScaleY() + viewPort.origin.y;
    EAGLView* view = EAGLView::sharedEGLView();
    // The y value is flipped to a top-left origin. For example, with a max y of 140, scale 1.5,
    // viewport origin (0, 10) and view height 600: 220 becomes 380, and 190 in retina mode. A min
    // x of 20 gives 30, or 15.
    y = (view ? static_cast<float>(view->getHeight()) : 0.0f) - y;
    if (m_bInRetinaMode) {
        x /= 2;
        y /= 2;
    }
    m_systemControl->setPosition(CCPoint(x, y));
}

} // namespace extension
} // namespace cc
