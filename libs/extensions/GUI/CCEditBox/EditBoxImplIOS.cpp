/*
 * Connects a native text field to an edit box and keeps the two in step. The constructor builds
 * the field hidden and sized to the frame. openKeyboard and closeKeyboard attach the field to its
 * view and detach it again. The field then calls back into the textField* and shouldChange*
 * methods, which track the edit state, report the end of editing to the edit box and enforce the
 * box's length limits.
 */
#include "GUI/CCEditBox/EditBoxImplIOS.h"

#include "GUI/CCEditBox/CCEditBoxImplIOS.h"
#include "GUI/CCEditBox/CustomUITextField.h"
#include "platform/linux/EAGLView.h"

namespace cc {
namespace extension {

const char* const kSystemFontName = "Helvetica";

EditBoxImplIOS::EditBoxImplIOS(const CCRect& frame, CCEditBoxImplIOS* editBox)
    : m_textField(new CustomUITextField(frame, this)), m_editState(false), m_editBox(editBox)
{
    m_textField->setTextColor(ccWHITE);
    // The font height is two thirds of the frame height, so a 30-pixel frame gives 20-pixel text.
    m_textField->setFont(kSystemFontName, frame.size.height * 2 / 3);
    m_textField->setHidden(true);
    m_textField->setReturnKeyType(0);
}

EditBoxImplIOS::~EditBoxImplIOS()
{
    // The box is going: the field ends without telling it.
    m_textField->setDelegate(NULL);
    m_textField->resignFirstResponder();
    m_textField->removeFromSuperview();
}

void EditBoxImplIOS::setPosition(const CCPoint& pixels) { m_textField->setFrameOrigin(pixels); }

void EditBoxImplIOS::setContentSize(const CCSize& pixels) { m_textField->setFrameSize(pixels); }

void EditBoxImplIOS::openKeyboard()
{
    m_textField->addToSuperview();
    m_textField->becomeFirstResponder();
}

void EditBoxImplIOS::closeKeyboard()
{
    m_textField->resignFirstResponder();
    m_textField->removeFromSuperview();
}

bool EditBoxImplIOS::textFieldShouldBeginEditing(CustomUITextField* field)
{
    (void)field;
    // Set before any keyboard animation, so isEditState already reads true while the view reacts.
    m_editState = true;
    EAGLView* view = EAGLView::sharedEGLView();
    if (view && view->isKeyboardShown())
        view->doAnimationWhenAnotherEditBeClicked();
    return true;
}

bool EditBoxImplIOS::textFieldShouldEndEditing(CustomUITextField* field)
{
    (void)field;
    m_editState = false;
    // m_editBox may be null; the field still ends its editing either way.
    if (m_editBox)
        m_editBox->onEndEditing();
    return true;
}

bool EditBoxImplIOS::textFieldShouldReturn(CustomUITextField* field)
{
    field->resignFirstResponder();
    // Returning false stops the field from handling the key itself.
    return false;
}

bool EditBoxImplIOS::shouldChangeCharactersInRange(CustomUITextField* field, size_t location, size_t length,
                                                   const std::string& replacement)
{
    // Without an edit box there are no limits, so every change is accepted.
    if (!m_editBox)
        return true;
    const std::string& text = field->text();
    const int maxLength = m_editBox->getMaxLength();
    // The count is signed, so deleting more than is typed cannot wrap around. For "héllo" (5
    // characters) with one character replaced by "e", after = 5 + 1 − 1 = 5.
    const long after = static_cast<long>(utf8Length(text) + utf8Length(replacement)) - static_cast<long>(length);
    // A negative maximum means there is no character limit.
    if (maxLength >= 0 && maxLength < after)
        return false;
    const int maxBytes = m_editBox->getMaxBytes();
    if (maxBytes < 0)
        return true;
    // Character positions become byte offsets. For "héllo" (6 bytes), replacing character 1 gives
    // from = 1 and replaced = 2, so the result is 6 − 2 + 1 = 5 bytes.
    const size_t from = utf8Offset(text, location);
    const size_t replaced = utf8Offset(text, location + length) - from;
    return static_cast<size_t>(maxBytes) >= text.size() - replaced + replacement.size();
}

} // namespace extension
} // namespace cc
