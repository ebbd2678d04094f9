/*
 * Drives keyboard text through the fixture's event pump to a CCIMEDelegate and checks the
 * surface's responder, composition and keyboard-notice state. Typist attaches whenever asked and
 * records each insert with its byte length, each delete, and each keyboard notice with its info.
 * Typed text reaches the attached delegate only between setIMEKeyboardState(true) and
 * setIMEKeyboardState(false). A composition stays marked until something commits it. Keyboard
 * notices arrive on the pump after the state change, converted to design units for the current
 * window and policy.
 */
#include "GLViewTestSupport.h"
#include "text_input_node/CCIMEDelegate.h"
#include "text_input_node/CCIMEDispatcher.h"

using namespace cc;
using namespace glviewtest;

namespace {

using Log = std::vector<std::string>;

// Takes the keyboard whenever asked and writes what it gets.
class Typist : public CCIMEDelegate {
public:
    // One keyboard notice: its kind and a copy of the info it carried.
    struct Notice {
        std::string kind;
        CCIMEKeyboardNotificationInfo info;
    };
    Log log;
    std::vector<Notice> notices;

    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override
    {
        // len is a byte count, so a three-byte character logs 3.
        log.push_back("insert " + std::string(text, len) + " " + std::to_string(len));
    }
    void deleteBackward() override { log.push_back("delete"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { notices.push_back({"will-show", info}); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { notices.push_back({"did-show", info}); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { notices.push_back({"will-hide", info}); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { notices.push_back({"did-hide", info}); }
};

// Compares within 0.01, because the expected frames are written rounded to three decimals.
void expectRect(const CCRect& actual, const CCRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-2);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-2);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-2);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-2);
}

using TextEntry = GLViewTest;

TEST_F(TextEntry, TypedTextReachesTheAttachedDelegateWhileTheViewHasTheKeyboard)
{
    Typist typist;
    ASSERT_TRUE(typist.attachWithIME());
    // Attaching a delegate alone does not let the surface take the keyboard.
    EXPECT_FALSE(surface->canBecomeFirstResponder());

    // This text is pushed before the keyboard opens, so it is dropped even though the delegate is
    // attached.
    pushText(SDL_TEXTINPUT, "lost");  // the keyboard is closed
    events().pump();
    EXPECT_TRUE(typist.log.empty());

    view->setIMEKeyboardState(true);
    EXPECT_TRUE(surface->isFirstResponder());
    EXPECT_TRUE(events().isTextInputActive());
    pushText(SDL_TEXTINPUT, "ab");
    pushText(SDL_TEXTINPUT, "\xe4\xb8\xad");  // one character, three bytes
    pushKey(SDLK_BACKSPACE);
    // Return arrives as an inserted newline of length 1, after the backspace's delete, in push
    // order.
    pushKey(SDLK_RETURN);
    events().pump();
    EXPECT_EQ(typist.log, (Log{"insert ab 2", "insert \xe4\xb8\xad 3", "delete", "insert \n 1"}));

    view->setIMEKeyboardState(false);
    EXPECT_FALSE(surface->isFirstResponder());
    // Closing the keyboard also stops the surface becoming first responder again, so later text is
    // dropped.
    EXPECT_FALSE(surface->canBecomeFirstResponder());
    typist.log.clear();
    pushText(SDL_TEXTINPUT, "c");
    events().pump();
    EXPECT_TRUE(typist.log.empty());
}

TEST_F(TextEntry, ComposedTextWaitsForItsCommit)
{
    Typist typist;
    ASSERT_TRUE(typist.attachWithIME());
    view->setIMEKeyboardState(true);

    // Each editing event replaces the composition, and none of it reaches the delegate until
    // committed.
    pushText(SDL_TEXTEDITING, "n");
    pushText(SDL_TEXTEDITING, "ni");
    events().pump();
    EXPECT_TRUE(typist.log.empty());
    EXPECT_TRUE(surface->hasMarkedText());

    // The committed text replaces the composition.
    pushText(SDL_TEXTINPUT, "\xe4\xbd\xa0");
    events().pump();
    EXPECT_EQ(typist.log, (Log{"insert \xe4\xbd\xa0 3"}));
    EXPECT_FALSE(surface->hasMarkedText());

    // Committing the composition as it stands sends it once.
    typist.log.clear();
    pushText(SDL_TEXTEDITING, "h");
    events().pump();
    // The second unmarkText finds no composition left and sends nothing, so h is inserted once.
    surface->unmarkText();
    surface->unmarkText();
    EXPECT_EQ(typist.log, (Log{"insert h 1"}));

    // A composition given up, or cut short by a backspace, sends nothing.
    typist.log.clear();
    pushText(SDL_TEXTEDITING, "x");
    // An empty editing event clears the composition, so the next unmarkText has nothing to send.
    pushText(SDL_TEXTEDITING, "");
    events().pump();
    surface->unmarkText();
    pushText(SDL_TEXTEDITING, "y");
    // The backspace ends the y composition unsent, but it still reaches the delegate as the one
    // delete.
    pushKey(SDLK_BACKSPACE);
    events().pump();
    surface->unmarkText();
    EXPECT_EQ(typist.log, (Log{"delete"}));
}

// The keyboard rises from the bottom of the window; its notices arrive bottom-up in
// design units.
TEST_F(TextEntry, KeyboardNoticesArriveInDesignUnits)
{
    // Each case gives a window, policy and keyboard height, with the keyboard frames expected on
    // show and on hide.
    struct Case {
        const char* name;
        int width, height;
        ResolutionPolicy policy;
        int keyboard;  // pixels
        CCRect hidden, shown;  // the keyboard's frames in design units
        CCRect hideBegin, hideEnd;
    };
    // In case two, 1280 x 1920 under a 640 x 960 design is scale 2, so 800 keyboard pixels are 400
    // units. In case three, no border takes scale max(768 / 640, 1024 / 960) = 1.2. The 1152-high
    // viewport starts at (1024 - 1152) / 2 = -64, and 400 / 1.2 + 64 / 1.2 = 333.333 + 53.333 =
    // 386.667.
    const Case cases[] = {
        {"320 x 480 at scale 1", 320, 480, kResolutionShowAll, 216, {0, -216, 320, 216}, {0, 0, 320, 216},
         {0, 0, 320, 216}, {0, -216, 320, 216}},
        {"scale 2", 1280, 1920, kResolutionShowAll, 800, {0, -400, 640, 400}, {0, 0, 640, 400}, {0, 0, 640, 400},
         {0, -400, 640, 400}},
        // The viewport reaches 64 pixels below the window: both rectangles stretch down
        // over it, and the begin rectangle is also moved down by it.
        {"no border, viewport below the window", 768, 1024, kResolutionNoBorder, 400, {0, -386.667f, 640, 386.667f},
         {0, 0, 640, 386.667f}, {0, -53.333f, 640, 386.667f}, {0, -333.333f, 640, 386.667f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Typist for each case, so its notices hold only this case's.
        Typist typist;  // notices reach every delegate, attached or not
        resizeWindow(c.width, c.height);
        // The 320 x 480 case uses a 320 x 480 design; the others use 640 x 960.
        view->setDesignResolutionSize(c.width == 320 ? 320 : 640, c.width == 320 ? 480 : 960, c.policy);
        events().setKeyboardHeight(c.keyboard);

        view->setIMEKeyboardState(true);
        EXPECT_FALSE(surface->isKeyboardShown());  // the notices come with the next pump
        events().pump();
        ASSERT_EQ(typist.notices.size(), 2u);
        EXPECT_EQ(typist.notices[0].kind, "will-show");
        EXPECT_EQ(typist.notices[1].kind, "did-show");
        for (const Typist::Notice& notice : typist.notices) {
            expectRect(notice.info.begin, c.hidden);
            expectRect(notice.info.end, c.shown);
            EXPECT_FLOAT_EQ(notice.info.duration, host::Events::kKeyboardDuration);
        }
        EXPECT_TRUE(surface->isKeyboardShown());
        // The caret is checked only in the scale-1 case, where design units equal pixels.
        if (c.width == 320)
            expectRect(surface->caretRect(), CCRect(0, 480 - (216 + 12), 320, 0));

        // A newly focused edit box hears the last will-show again.
        typist.notices.clear();
        surface->doAnimationWhenAnotherEditBeClicked();
        ASSERT_EQ(typist.notices.size(), 1u);
        EXPECT_EQ(typist.notices[0].kind, "will-show");
        expectRect(typist.notices[0].info.end, c.shown);

        typist.notices.clear();
        // Hiding also arrives on the next pump, as a will-hide and then a did-hide with the same
        // frames.
        view->setIMEKeyboardState(false);
        events().pump();
        ASSERT_EQ(typist.notices.size(), 2u);
        EXPECT_EQ(typist.notices[0].kind, "will-hide");
        EXPECT_EQ(typist.notices[1].kind, "did-hide");
        for (const Typist::Notice& notice : typist.notices) {
            expectRect(notice.info.begin, c.hideBegin);
            expectRect(notice.info.end, c.hideEnd);
        }
        EXPECT_FALSE(surface->isKeyboardShown());
        // Once the keyboard is hidden, the caret rectangle is zero.
        expectRect(surface->caretRect(), CCRectZero);
    }
}

} // namespace
