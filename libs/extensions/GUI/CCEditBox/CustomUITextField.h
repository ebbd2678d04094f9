#pragma once

#include <string>

#include "cocoa/CCRefPtr.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/linux/EAGLView.h"
#include "text_input_node/CCIMEDelegate.h"

namespace cc {
namespace extension {

class EditBoxImplIOS;

// The edit box's text field: it holds the keyboard while it is the first responder,
// takes typed text from the text input dispatch, and shows the text, the text being
// composed and the caret with a label drawn in the scene over the box.
class CustomUITextField : public EAGLSubview, public CCIMEDelegate {
public:
    // Hidden, with white text. `frame` is in surface pixels, origin top left.
    CustomUITextField(const CCRect& frame, EditBoxImplIOS* delegate);
    ~CustomUITextField() override;
    CustomUITextField(const CustomUITextField&) = delete;
    CustomUITextField& operator=(const CustomUITextField&) = delete;

    // Not owned; null stops the field reporting to it.
    void setDelegate(EditBoxImplIOS* delegate) { m_delegate = delegate; }

    // The bounds inset by 5 points' worth of pixels on every side: where text goes.
    CCRect textRectForBounds(const CCRect& bounds) const;
    CCRect editingRectForBounds(const CCRect& bounds) const { return textRectForBounds(bounds); }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder) { m_placeholder = placeholder; }
    const std::string& fontName() const { return m_fontName; }
    float fontSize() const { return m_fontSize; }
    // `pointSize` in surface pixels, as the field is laid out in them.
    void setFont(const std::string& name, float pointSize);
    const ccColor3B& textColor() const { return m_textColor; }
    void setTextColor(const ccColor3B& color);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int type) { m_keyboardType = type; }
    int autocorrectionType() const { return m_autocorrection; }
    void setAutocorrectionType(int type) { m_autocorrection = type; }
    int autocapitalizationType() const { return m_autocapitalization; }
    void setAutocapitalizationType(int type) { m_autocapitalization = type; }
    int returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(int type) { m_returnKeyType = type; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    const CCRect& frame() const { return m_frame; }
    void setFrameOrigin(const CCPoint& origin) { m_frame.origin = origin; }
    void setFrameSize(const CCSize& size) { m_frame.size = size; }

    // Takes the keyboard; a field that held it gives it up first (the keyboard stays up).
    bool becomeFirstResponder();
    // Gives the keyboard up and closes it.
    void resignFirstResponder() override { resign(true); }
    bool isFirstResponder() const override { return m_firstResponder; }
    bool isCustomTextField() const override { return true; }
    // Shown over the GL view, where a tap outside it ends the editing.
    void addToSuperview();
    void removeFromSuperview();

    // The label that shows the field while it is shown, and the widest it may be.
    CCLabelTTF* displayLabel() const { return m_display.get(); }
    void setDisplayWidth(float width) { m_displayWidth = width; }
    // Shows the text (dots for a password), any text being composed and the caret.
    void refreshDisplay();

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_text.c_str(); }

private:
    void resign(bool closeKeyboard);

    EditBoxImplIOS* m_delegate;
    CCRect m_frame;
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName;
    float m_fontSize;
    ccColor3B m_textColor;
    bool m_secure;
    int m_keyboardType;
    int m_autocorrection;
    int m_autocapitalization;
    int m_returnKeyType;
    bool m_hidden;
    bool m_firstResponder;
    CCRefPtr<CCLabelTTF> m_display;
    float m_displayWidth;
};

// Characters (not bytes) of UTF-8 text.
size_t utf8Length(const std::string& text);
// The byte where the character after the first `characters` of UTF-8 text starts; the
// text's size past its end.
size_t utf8Offset(const std::string& text, size_t characters);
// One byte of a password becomes one dot.
std::string passwordDots(const std::string& text);
// Cuts a label to `maxWidth`, keeping its left or its right end.
void clipLabelWidth(CCLabelTTF* label, float maxWidth, bool keepRightEnd);

} // namespace extension
} // namespace cc
