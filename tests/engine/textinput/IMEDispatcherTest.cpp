/*
 * Drives the process-wide CCIMEDispatcher through test delegates whose callbacks append to g_log,
 * so each test can compare the exact order of attach, detach, text and keyboard calls. A Field's
 * flags decide whether it agrees to attach or detach. Its owned pointer lets a keyboard notice
 * destroy another delegate in the middle of a dispatch. The tests expect delegates to be listed
 * when constructed, copies included, and removed when destroyed. The fixture only clears the log,
 * so dispatcher state carries over between tests.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "text_input_node/CCIMEDispatcher.h"

namespace {

using cc::CCIMEDelegate;
using cc::CCIMEDispatcher;
using cc::CCIMEKeyboardNotificationInfo;
using cc::CCRect;

// Shared by every Field and emptied in SetUp, so each assertion sees only the current test's
// calls.
std::vector<std::string> g_log;

// Keeps every default of the interface.
class Plain : public CCIMEDelegate {};

class Field : public CCIMEDelegate {
public:
    explicit Field(std::string name, bool canAttach = true, bool canDetach = true)
        : name(std::move(name)), canAttach(canAttach), canDetach(canDetach)
    {
    }
    std::string name;
    bool canAttach;
    bool canDetach;
    std::string typed;
    Field* destroyOnNotice = nullptr;
    // When set, keyboardWillShow resets this pointer and so destroys the delegate it holds while
    // the dispatcher is still looping.
    std::unique_ptr<Field>* owned = nullptr;

protected:
    bool canAttachWithIME() override { return canAttach; }
    bool canDetachWithIME() override { return canDetach; }
    void didAttachWithIME() override { g_log.push_back(name + " attached"); }
    void didDetachWithIME() override { g_log.push_back(name + " detached"); }
    void insertText(const char* text, int len) override
    {
        // Only len bytes are copied, so the text need not be terminated.
        typed.append(text, len);
        g_log.push_back(name + " text " + std::string(text, len) + "/" + std::to_string(len));
    }
    void deleteBackward() override { g_log.push_back(name + " backspace"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override
    {
        g_log.push_back(name + " will-show " + std::to_string(int(info.end.size.height)));
        if (owned)
            owned->reset();
    }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { g_log.push_back(name + " did-hide"); }
};

class IMEDispatcher : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // The same dispatcher every time; nothing resets it between tests.
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
};

TEST_F(IMEDispatcher, NoticesReachEveryDelegateNewestFirstTextOnlyTheAttachedOne)
{
    Field p("P");
    Plain plain;
    Field q("Q");
    Field r("R");
    dispatcher->addDelegate(&q);  // listed already
    // A null delegate must be ignored.
    dispatcher->addDelegate(nullptr);
    CCIMEKeyboardNotificationInfo info;
    info.end = CCRect(0, 0, 320, 216);
    info.duration = 0.25f;
    dispatcher->dispatchKeyboardWillShow(info);
    dispatcher->dispatchKeyboardDidHide(info);
    // Notices reach every listed delegate, newest first. plain adds nothing to the log because its
    // default callbacks write nothing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R will-show 216", "Q will-show 216", "P will-show 216", "R did-hide",
                                               "Q did-hide", "P did-hide"}));

    g_log.clear();
    EXPECT_FALSE(plain.attachWithIME());  // the defaults refuse
    // Nothing is attached yet, so this text goes nowhere.
    dispatcher->dispatchInsertText("x", 1);
    EXPECT_TRUE(q.attachWithIME());
    EXPECT_EQ(dispatcher->attachedDelegate(), &q);
    dispatcher->dispatchInsertText("ab", 2);
    // A zero or negative length and a null pointer never reach the delegate, and a length of 3
    // passes only the first three bytes, as the expected log shows.
    dispatcher->dispatchInsertText("ab", 0);
    dispatcher->dispatchInsertText("ab", -1);
    dispatcher->dispatchInsertText(nullptr, 3);
    dispatcher->dispatchInsertText("\xe4\xbd\xa0!", 3);  // one character of three bytes, the rest not passed
    dispatcher->dispatchDeleteBackward();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Q attached", "Q text ab/2", "Q text \xe4\xbd\xa0/3", "Q backspace"}));
    EXPECT_EQ(q.typed, "ab\xe4\xbd\xa0");
    // Leaves the shared dispatcher with nothing attached.
    EXPECT_TRUE(q.detachWithIME());
}

TEST_F(IMEDispatcher, AttachNeedsTheOldOneToLetGoAndTheNewOneToAccept)
{
    Field a("A");
    Field b("B");
    ASSERT_TRUE(a.attachWithIME());

    // Each row blocks the switch from one side or both. Every refusal must keep A attached and
    // call no callback at all.
    const struct { bool aCanDetach, bCanAttach, attached; } cases[] = {
        {false, true, false},
        {true, false, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        g_log.clear();
        a.canDetach = c.aCanDetach;
        b.canAttach = c.bCanAttach;
        EXPECT_FALSE(b.attachWithIME());
        EXPECT_EQ(dispatcher->attachedDelegate(), &a);
        EXPECT_TRUE(g_log.empty());
    }

    g_log.clear();
    a.canDetach = b.canAttach = true;
    EXPECT_TRUE(b.attachWithIME());
    // The old delegate is detached before the new one attaches.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A detached", "B attached"}));

    // Attaching the attached delegate again cycles it through both callbacks.
    g_log.clear();
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_EQ(g_log, (std::vector<std::string>{"B detached", "B attached"}));
    EXPECT_EQ(dispatcher->attachedDelegate(), &b);
}

TEST_F(IMEDispatcher, DetachOnlyTheAttachedDelegateAndOnlyWhenItAgrees)
{
    Field a("A", true, false);
    Field b("B");
    EXPECT_FALSE(a.detachWithIME());  // not attached
    ASSERT_TRUE(a.attachWithIME());
    EXPECT_FALSE(b.detachWithIME());
    EXPECT_FALSE(a.detachWithIME());  // refuses
    EXPECT_EQ(dispatcher->attachedDelegate(), &a);
    a.canDetach = true;
    g_log.clear();
    EXPECT_TRUE(a.detachWithIME());
    EXPECT_EQ(g_log, std::vector<std::string>{"A detached"});
    EXPECT_EQ(dispatcher->attachedDelegate(), nullptr);
    EXPECT_FALSE(dispatcher->detachDelegateWithIME(nullptr));
}

TEST_F(IMEDispatcher, DestroyingTheAttachedDelegateDetachesSilently)
{
    auto a = std::make_unique<Field>("A");
    Field b("B");
    ASSERT_TRUE(a->attachWithIME());
    g_log.clear();
    // Destroying the attached delegate clears the attachment without calling didDetachWithIME, so
    // the log stays empty.
    a.reset();
    EXPECT_EQ(dispatcher->attachedDelegate(), nullptr);
    dispatcher->dispatchInsertText("lost", 4);
    dispatcher->dispatchDeleteBackward();
    EXPECT_TRUE(g_log.empty());
    // With nothing attached, the next one needs no one's leave.
    EXPECT_TRUE(b.attachWithIME());
}

TEST_F(IMEDispatcher, UnlistedDelegatesCannotAttach)
{
    Field a("A");
    // Removing is expected to be idempotent, and a removed delegate gets no notices and cannot
    // attach.
    dispatcher->removeDelegate(&a);
    dispatcher->removeDelegate(&a);  // unlisted: ignored
    dispatcher->removeDelegate(nullptr);
    EXPECT_FALSE(a.attachWithIME());
    EXPECT_FALSE(dispatcher->attachDelegateWithIME(nullptr));
    CCIMEKeyboardNotificationInfo info;
    dispatcher->dispatchKeyboardWillShow(info);
    EXPECT_TRUE(g_log.empty());
    dispatcher->addDelegate(&a);  // listed again, so its destructor finds it
    EXPECT_TRUE(a.attachWithIME());
}

TEST_F(IMEDispatcher, ADelegateDestroyedDuringANoticeMissesIt)
{
    auto victim = std::make_unique<Field>("V");
    Field killer("K");  // newest: notified first
    killer.owned = &victim;
    // The copy is listed on its own and is the newest, so it is notified before K. Its owned
    // pointer is cleared so it does not destroy the victim first.
    auto copy = std::make_unique<Field>(killer);  // a copy registers on its own
    copy->name = "C";
    copy->owned = nullptr;
    CCIMEKeyboardNotificationInfo info;
    // info keeps its default rectangle, hence the height 0 in the log.
    dispatcher->dispatchKeyboardWillShow(info);
    EXPECT_EQ(g_log, (std::vector<std::string>{"C will-show 0", "K will-show 0"}));
    // K destroyed V before V's turn came, so V never logged a notice and the dispatch still ran to
    // its end.
    EXPECT_EQ(victim, nullptr);
}

} // namespace
