#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CustomUITextField.h"
#include "GUI/CCEditBox/EditBoxImplIOS.h"
#include "GuiTestSupport.h"
#include "host/Clock.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;

namespace {

const std::string kDot = "\xe2\x97\x8f";

std::string dots(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kDot;
    return s;
}

// Boxes of 200 x 40 centred where asked. The keyboard covers the bottom 432 points
// (45% of the 960-point window).
class EditBoxTest : public GuiTest {
protected:
    CCEditBox* makeBox(float x, float y)
    {
        auto background = paintedTexture(30, 30, [](unsigned, unsigned) { return testsupport::Pixel{40, 40, 40, 255}; });
        CCEditBox* box = CCEditBox::create(
            CCSize(200, 40), CCScale9Sprite::createWithSpriteFrame(
                                 CCSpriteFrame::createWithTexture(background.get(), CCRect(0, 0, 30, 30))));
        box->setPosition(CCPoint(x, y));
        stage(box);
        return box;
    }
    // A tap in the middle of the box.
    static void tap(CCEditBox* box)
    {
        const CCPoint at = box->getPosition();
        auto touch = touchAt(at.x, at.y);
        ASSERT_TRUE(box->ccTouchBegan(touch.get(), nullptr));
        box->ccTouchEnded(touch.get(), nullptr);
    }
    static CustomUITextField* field(CCEditBox* box) { return box->getEditBoxImpl()->systemControl()->textField(); }
    // What the edit box shows: the field's label while editing, else the text label.
    static std::string shown(CCEditBox* box)
    {
        CCEditBoxImplIOS* impl = box->getEditBoxImpl();
        if (!field(box)->isHidden())
            return field(box)->displayLabel()->getString();
        if (impl->textLabel()->isVisible())
            return impl->textLabel()->getString();
        return impl->placeholderLabel()->isVisible() ? std::string("placeholder:") + impl->placeholderLabel()->getString()
                                                      : std::string();
    }
    // Light pixels over the 200 x 40 box at (320, 300): its text.
    static int litPixels()
    {
        int lit = 0;
        for (int y = 280; y < 320; ++y)
            for (int x = 220; x < 420; ++x)
                lit += testsupport::readPixel(x, y).r > 128 ? 1 : 0;
        return lit;
    }
    // Lets the slide of the view run to its end.
    void settle()
    {
        clock.advanceSeconds(1);
        surface->stepViewAnimation();
    }
    host::ManualClock clock;
};

TEST_F(EditBoxTest, TypedTextFillsTheBoxAndReturnEndsTheEditing)
{
    CCEditBox* box = makeBox(320, 300);
    box->setPlaceHolder("name");
    EXPECT_STREQ(box->getText(), "");
    EXPECT_EQ(shown(box), "placeholder:name");

    tap(box);
    EXPECT_TRUE(box->getEditBoxImpl()->isEditing());
    EXPECT_TRUE(field(box)->isFirstResponder());
    EXPECT_TRUE(events().isTextInputActive());
    pushText(SDL_TEXTINPUT, "Ab");
    pushText(SDL_TEXTINPUT, "\xe4\xb8\xad");
    pushKey(SDLK_BACKSPACE);
    pushText(SDL_TEXTINPUT, "c");
    events().pump();
    EXPECT_STREQ(box->getText(), "Abc");
    box->visit();
    EXPECT_EQ(shown(box), "Abc|");  // the caret follows the text

    // Composed text shows while it is composed, and only its commit is typed; the
    // frame drawn next already shows it.
    draw();
    const int before = litPixels();
    pushText(SDL_TEXTEDITING, "nimm");
    events().pump();
    draw();
    EXPECT_GT(litPixels(), before);
    EXPECT_EQ(shown(box), "Abcnimm|");
    EXPECT_STREQ(box->getText(), "Abc");
    pushText(SDL_TEXTINPUT, "\xe4\xbd\xa0");
    events().pump();
    box->visit();
    EXPECT_EQ(shown(box), "Abc\xe4\xbd\xa0|");

    pushKey(SDLK_RETURN);
    events().pump();
    EXPECT_FALSE(box->getEditBoxImpl()->isEditing());
    EXPECT_FALSE(events().isTextInputActive());
    EXPECT_EQ(shown(box), "Abc\xe4\xbd\xa0");  // the return is not typed
    EXPECT_STREQ(box->getText(), "Abc\xe4\xbd\xa0");
}

TEST_F(EditBoxTest, PasswordsShowADotPerByteAndLongTextIsClipped)
{
    CCEditBox* box = makeBox(320, 700);
    box->getEditBoxImpl()->setInputFlag(kEditBoxInputFlagPassword);
    box->setText("abcde");
    EXPECT_EQ(shown(box), dots(5));
    box->setText("\xe4\xb8\xad\xe6\x96\x87");  // two characters of three bytes
    EXPECT_EQ(shown(box), dots(6));
    EXPECT_STREQ(box->getText(), "\xe4\xb8\xad\xe6\x96\x87");
    tap(box);
    pushText(SDL_TEXTINPUT, "x");
    events().pump();
    EXPECT_EQ(shown(box), dots(7) + "|");
    box->getEditBoxImpl()->closeKeyboard();
    EXPECT_EQ(shown(box), dots(7));

    CCEditBox* plain = makeBox(320, 600);
    plain->setText("a text far too long to fit in a box two hundred points wide, so it is cut");
    EXPECT_FLOAT_EQ(plain->getEditBoxImpl()->textLabel()->getTextureRect().size.width, 190);
    plain->setText("");
    EXPECT_EQ(shown(plain), "placeholder:");
}

// A text wider than the box: while it is typed the box shows its end and the caret, the
// start scrolled out; once typed it shows the start again, as a field at rest does. Nothing
// is drawn past the box either way. Tall letters open and close the text, low dots fill its
// middle, so the rows above the dots tell which end is in sight.
TEST_F(EditBoxTest, ALongTextShowsItsEndWhileTypedAndItsStartOnceTyped)
{
    CCEditBox* box = makeBox(320, 300);  // 220 to 420 across
    box->setFont("Helvetica", 20);
    tap(box);
    for (const std::string& typed : {std::string("MMMM"), std::string(20, '.'), std::string(20, '.'), std::string("WW")})
        pushText(SDL_TEXTINPUT, typed.c_str());  // an input event holds at most 31 bytes
    events().pump();
    // Columns with a light pixel above the dots, and any light pixel beside the box.
    auto tallColumns = [](int from, int to) {
        int columns = 0;
        for (int x = from; x < to; ++x) {
            bool lit = false;
            for (int y = 302; y < 320 && !lit; ++y)
                lit = testsupport::readPixel(x, y).r > 128;
            columns += lit;
        }
        return columns;
    };
    auto besideTheBox = [] {
        int lit = 0;
        for (int y = 280; y < 320; ++y)
            for (int x : {200, 210, 219, 420, 430, 440})
                lit += testsupport::readPixel(x, y).r > 128;
        return lit;
    };
    const struct {
        bool editing;
        bool startShown, endShown;
    } states[] = {{true, false, true}, {false, true, false}};
    for (const auto& state : states) {
        SCOPED_TRACE(state.editing ? "typing" : "typed");
        if (!state.editing) {
            pushKey(SDLK_RETURN);
            events().pump();
        }
        ASSERT_EQ(box->getEditBoxImpl()->isEditing(), state.editing);
        draw();
        EXPECT_EQ(tallColumns(225, 325) > 0, state.startShown) << "the opening capitals";
        EXPECT_EQ(tallColumns(365, 415) > 0, state.endShown) << "the closing capitals and the caret";
        EXPECT_EQ(besideTheBox(), 0);
    }
    // The caret stands last, at the box's inner edge.
    tap(box);
    draw();
    EXPECT_GT(tallColumns(405, 416), 0);
}

TEST_F(EditBoxTest, TheMaximumLengthRefusesTypingPastItButAllowsAFittingReplacement)
{
    CCEditBox* box = makeBox(320, 700);
    box->getEditBoxImpl()->setMaxLength(10);
    tap(box);
    pushText(SDL_TEXTINPUT, "0123456789");
    pushText(SDL_TEXTINPUT, "X");
    events().pump();
    EXPECT_STREQ(box->getText(), "0123456789");
    pushKey(SDLK_BACKSPACE);
    pushText(SDL_TEXTINPUT, "\xe4\xb8\xad");  // one character, three bytes: fits
    events().pump();
    EXPECT_STREQ(box->getText(), "012345678\xe4\xb8\xad");

    EditBoxImplIOS* control = box->getEditBoxImpl()->systemControl();
    EXPECT_TRUE(control->shouldChangeCharactersInRange(field(box), 2, 3, "xyz"));
    EXPECT_FALSE(control->shouldChangeCharactersInRange(field(box), 2, 3, "wxyz"));
    box->getEditBoxImpl()->setMaxLength(-1);
    EXPECT_TRUE(control->shouldChangeCharactersInRange(field(box), 10, 0, std::string(500, 'a')));
}

// The maximum in bytes takes whole characters only. A mark stays with its letter: one that
// a maximum refuses takes its letter (and the letter's other marks) out too, and one with
// no letter before it is not taken.
TEST_F(EditBoxTest, TheMaximumInBytesAndMarksKeepCharactersWhole)
{
    const char* const accent = "\xcc\x81";  // combining, two bytes
    CCEditBox* box = makeBox(320, 700);
    box->getEditBoxImpl()->setMaxBytes(8);
    tap(box);
    pushText(SDL_TEXTINPUT, accent);
    pushText(SDL_TEXTINPUT, "ab\xe4\xb8\xad");
    pushText(SDL_TEXTINPUT, "e");
    pushText(SDL_TEXTINPUT, accent);
    pushText(SDL_TEXTINPUT, "\xe4\xb8\xad");  // would be eleven bytes
    events().pump();
    EXPECT_STREQ(box->getText(), "ab\xe4\xb8\xad" "e\xcc\x81");
    pushText(SDL_TEXTINPUT, accent);  // a second mark past the maximum
    events().pump();
    EXPECT_STREQ(box->getText(), "ab\xe4\xb8\xad");
    pushText(SDL_TEXTINPUT, "xyz");
    events().pump();
    EXPECT_STREQ(box->getText(), "ab\xe4\xb8\xadxyz");

    EditBoxImplIOS* control = box->getEditBoxImpl()->systemControl();
    EXPECT_TRUE(control->shouldChangeCharactersInRange(field(box), 2, 1, "\xe4\xb8\xad"));  // over the three bytes of one
    EXPECT_FALSE(control->shouldChangeCharactersInRange(field(box), 3, 1, "\xe4\xb8\xad"));

    // The maximum length alike, in characters.
    box->getEditBoxImpl()->setMaxBytes(-1);
    box->getEditBoxImpl()->setMaxLength(7);
    pushText(SDL_TEXTINPUT, "e");
    pushText(SDL_TEXTINPUT, accent);
    events().pump();
    EXPECT_STREQ(box->getText(), "ab\xe4\xb8\xadxyz");
}

TEST_F(EditBoxTest, AKeyboardCoveringTheBoxSlidesTheViewUpByTheOverlapPlusFourPoints)
{
    CCEditBox* low = makeBox(320, 100);  // 80 to 120
    CCEditBox* high = makeBox(320, 800);
    tap(low);
    events().pump();  // the keyboard's notices
    EXPECT_FLOAT_EQ(low->getAdjustHeight(), 432 - (80 - 4));
    EXPECT_FLOAT_EQ(high->getAdjustHeight(), 0);  // well above: not measured
    EXPECT_FLOAT_EQ(view->getFrameShift(), 0);  // the slide starts now and takes 0.25 s
    clock.advanceSeconds(0.125);
    surface->stepViewAnimation();
    EXPECT_FLOAT_EQ(view->getFrameShift(), 356.0f / 2);
    settle();
    EXPECT_FLOAT_EQ(view->getFrameShift(), 356);

    // A finger lands on what is drawn under it: the box, now 356 pixels higher.
    recordTouches();
    const int id = 7;
    const float x = 320;
    const float y = 960 - (100 + 356);  // surface pixels, y down
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesCancel(1, &id, &x, &y);
    ASSERT_FALSE(recorder->locations.empty());
    EXPECT_TRUE(recorder->locations.front().equals(CCPoint(320, 100)));

    // Hiding the keyboard slides the view back.
    low->getEditBoxImpl()->closeKeyboard();
    events().pump();
    settle();
    EXPECT_FLOAT_EQ(view->getFrameShift(), 0);

    // A box well above the keyboard leaves the view where it is.
    tap(high);
    events().pump();
    settle();
    EXPECT_FLOAT_EQ(view->getFrameShift(), 0);
}

TEST_F(EditBoxTest, ASecondBoxFocusedWhileTheKeyboardIsUpIsMeasuredAgain)
{
    CCEditBox* low = makeBox(320, 100);  // 80 to 120
    CCEditBox* middle = makeBox(320, 300);  // 280 to 320
    tap(low);
    events().pump();
    settle();
    ASSERT_TRUE(surface->isKeyboardShown());
    EXPECT_FLOAT_EQ(view->getFrameShift(), 356);

    // The screen moves the focus itself; the keyboard stays up.
    middle->sendActionsForControlEvents(kCCControlEventTouchUpInside);
    EXPECT_FALSE(low->getEditBoxImpl()->isEditing());
    EXPECT_TRUE(middle->getEditBoxImpl()->isEditing());
    EXPECT_TRUE(events().isTextInputActive());
    EXPECT_FLOAT_EQ(middle->getAdjustHeight(), 432 - (280 - 4));
    settle();
    EXPECT_FLOAT_EQ(view->getFrameShift(), 156);
    pushText(SDL_TEXTINPUT, "m");
    events().pump();
    EXPECT_STREQ(middle->getText(), "m");
    EXPECT_STREQ(low->getText(), "");

    // Leaving the scene closes the keyboard.
    middle->removeFromParent();
    EXPECT_FALSE(events().isTextInputActive());
}

} // namespace
