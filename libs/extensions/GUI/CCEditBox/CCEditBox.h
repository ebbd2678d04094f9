#pragma once

#include <memory>
#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCEditBox/CCEditBoxImplIOS.h"
#include "text_input_node/CCIMEDelegate.h"

namespace cc {
namespace extension {

// A one-line text input drawn in the scene: a button with a nine-slice background
// that, tapped, puts a text field over itself and opens the keyboard. While not
// edited it shows its text (dots for a password) or its placeholder. When the
// keyboard would cover the box being edited, the view slides up clear of it.
class CCEditBox : public CCControlButton, public CCIMEDelegate {
public:
    CCEditBox();
    ~CCEditBox() override;

    // `pressed` and `disabled`, when given, are the highlighted and disabled backgrounds.
    static CCEditBox* create(const CCSize& size, CCScale9Sprite* normalSprite, CCScale9Sprite* pressedSprite = NULL,
                             CCScale9Sprite* disabledSprite = NULL);
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* normalSprite);

    // Opens the keyboard; runs on touch up inside.
    void touchDownAction(CCObject* sender, unsigned int controlEvent);

    // Null is ignored.
    void setText(const char* text);
    // Empty when there is no text, never null.
    const char* getText();
    void setFont(const char* fontName, int fontSize);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontColor(const ccColor3B& color);
    // Null is ignored.
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() { return m_strPlaceHolder.c_str(); }

    // The platform part: keyboard kind, password entry, return key, maximum length.
    CCEditBoxImplIOS* getEditBoxImpl() const { return m_pEditBoxImpl.get(); }
    // How far the view was moved up for this box, in points.
    float getAdjustHeight() const { return m_fAdjustHeight; }

    void setPosition(const CCPoint& position) override;
    using CCControlButton::setPosition;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void setContentSize(const CCSize& size) override;
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override;

private:
    std::unique_ptr<CCEditBoxImplIOS> m_pEditBoxImpl;
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    std::string m_strPlaceholderFontName;
    int m_nFontSize;
    int m_nPlaceholderFontSize;
    ccColor3B m_colPlaceHolder;
    float m_fAdjustHeight;
};

} // namespace extension
} // namespace cc
