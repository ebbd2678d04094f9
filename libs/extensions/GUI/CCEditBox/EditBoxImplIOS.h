#pragma once

#include <memory>
#include <string>

#include "cocoa/CCGeometry.h"

namespace cc {
namespace extension {

class CCEditBoxImplIOS;
class CustomUITextField;

// The text field's delegate: it keeps the edit state, starts and ends the editing of
// its box and decides which typed text the field takes.
class EditBoxImplIOS {
public:
    // Makes the field over `frame` (surface pixels): white text in the system font at
    // two thirds of the frame's height, no background, hidden.
    EditBoxImplIOS(const CCRect& frame, CCEditBoxImplIOS* editBox);
    ~EditBoxImplIOS();
    EditBoxImplIOS(const EditBoxImplIOS&) = delete;
    EditBoxImplIOS& operator=(const EditBoxImplIOS&) = delete;

    CustomUITextField* textField() const { return m_textField.get(); }
    bool isEditState() const { return m_editState; }
    CCEditBoxImplIOS* editBox() const { return m_editBox; }

    void setPosition(const CCPoint& pixels);
    void setContentSize(const CCSize& pixels);
    // Shows the field over the view and gives it the keyboard.
    void openKeyboard();
    void closeKeyboard();
    void visit() {}

    // Editing starts; a keyboard already up is measured again against this box.
    bool textFieldShouldBeginEditing(CustomUITextField* field);
    bool textFieldShouldEndEditing(CustomUITextField* field);
    // The return key ends the editing and is not typed.
    bool textFieldShouldReturn(CustomUITextField* field);
    // Within the maximum length (in characters) and the maximum in bytes of the box, where it
    // has them; `location` and `length` in characters.
    bool shouldChangeCharactersInRange(CustomUITextField* field, size_t location, size_t length,
                                       const std::string& replacement);

private:
    std::unique_ptr<CustomUITextField> m_textField;
    bool m_editState;
    CCEditBoxImplIOS* m_editBox;
};

// The system font of text fields.
extern const char* const kSystemFontName;

} // namespace extension
} // namespace cc
