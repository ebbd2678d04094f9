#pragma once

#include <memory>
#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "label_nodes/CCLabelTTF.h"

namespace cc {
namespace extension {

class CCEditBox;
class EditBoxImplIOS;

// What the keyboard is for.
enum EditBoxInputMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine,
};

enum EditBoxInputFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters,
};

enum KeyboardReturnType {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo,
};

// The edit box's platform part: the text field over the box while it is edited, and
// two labels in the scene showing the text or the placeholder while it is not.
class CCEditBoxImplIOS {
public:
    explicit CCEditBoxImplIOS(CCEditBox* editBox);
    virtual ~CCEditBoxImplIOS();

    // False when the text field cannot be made.
    virtual bool initWithSize(const CCSize& size);
    virtual void setFont(const char* fontName, int fontSize);
    virtual void setFontColor(const ccColor3B& color);
    // The field draws its placeholder in its own font.
    virtual void setPlaceholderFont(const char* fontName, int fontSize);
    virtual void setPlaceholderFontColor(const ccColor3B& color);
    virtual void setInputMode(EditBoxInputMode inputMode);
    virtual void setInputFlag(EditBoxInputFlag inputFlag);
    // In characters; negative (the default, -1) is no limit. A mark typed past it, or past the
    // maximum in bytes, takes the letter it belongs to out too.
    virtual void setMaxLength(int maxLength);
    virtual int getMaxLength();
    virtual void setReturnType(KeyboardReturnType returnType);
    virtual bool isEditing();
    virtual void setText(const char* text);
    // Empty when the field has none.
    virtual const char* getText();
    virtual void setPlaceHolder(const char* text);
    // Moves the view for the box being edited; a negative distance returns it.
    virtual void doAnimationWhenKeyboardMove(float duration, float distance);
    virtual void openKeyboard();
    virtual void closeKeyboard();
    virtual void setPosition(const CCPoint& position);
    virtual void setVisible(bool visible);
    virtual void setContentSize(const CCSize& size);
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    // Shows what is being composed while the field is edited.
    virtual void visit();
    virtual void onEnter();
    // The field hides; the text or the placeholder shows again.
    virtual void onEndEditing();

    // The most UTF-8 bytes the text takes, for text a server reads in bytes, whole characters
    // only; negative (the default, -1) is no limit.
    void setMaxBytes(int maxBytes) { m_nMaxTextBytes = maxBytes; }
    int getMaxBytes() const { return m_nMaxTextBytes; }

    CCEditBox* getCCEditBox() const { return m_pEditBox; }
    EditBoxImplIOS* systemControl() const { return m_systemControl.get(); }
    CCLabelTTF* textLabel() const { return m_pLabel.get(); }
    CCLabelTTF* placeholderLabel() const { return m_pLabelPlaceHolder.get(); }

private:
    void initInactiveLabels(const CCSize& size);
    void placeInactiveLabels();
    void setInactiveText(const char* text);
    // Puts the field's frame over the box on the surface.
    void adjustTextFieldPosition();
    // Points to surface pixels, per axis.
    CCSize pixelSize(const CCSize& size) const;

    CCEditBox* m_pEditBox;
    CCRefPtr<CCLabelTTF> m_pLabel;
    CCRefPtr<CCLabelTTF> m_pLabelPlaceHolder;
    CCSize m_tContentSize;
    CCPoint m_obPosition;
    CCPoint m_obAnchorPoint;
    std::unique_ptr<EditBoxImplIOS> m_systemControl;
    int m_nMaxTextLength;
    int m_nMaxTextBytes = -1;
    bool m_bInRetinaMode;
};

} // namespace extension
} // namespace cc
