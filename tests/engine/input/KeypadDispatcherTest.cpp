/*
 * Checks the reference counts a CCKeypadDispatcher keeps on its delegates. Each addDelegate wraps
 * the delegate in a handler that retains it. Handlers are autoreleased, so the tests pop the pool
 * before counting, and TearDown pops again to clear what a test leaves.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"

using namespace cc;

namespace {

class KeyListener : public CCObject, public CCKeypadDelegate {
public:
    ~KeyListener() override { ++destroyed; }
    // Counts destructions across all tests, so readers compare against a value saved beforehand.
    static int destroyed;
};
int KeyListener::destroyed = 0;

class KeypadDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KeypadDispatcherTest, RegistrationRetainsTheDelegateUntilRemoved) {
    CCKeypadDispatcher* dispatcher = new CCKeypadDispatcher();
    KeyListener* listener = new KeyListener();

    dispatcher->addDelegate(listener);
    // Frees the autoreleased pool entries, so the count reflects only the listener's own reference
    // and the dispatcher's handler.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(listener->retainCount(), 2u);
    dispatcher->removeDelegate(listener);
    EXPECT_EQ(listener->retainCount(), 1u);

    // Twice added, once removed: one handler still holds it.
    dispatcher->addDelegate(listener);
    // A second add of the same delegate makes a second handler rather than being ignored.
    dispatcher->addDelegate(listener);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(listener->retainCount(), 3u);
    dispatcher->removeDelegate(listener);
    EXPECT_EQ(listener->retainCount(), 2u);

    // Null and strangers change nothing.
    KeyListener* stranger = new KeyListener();
    dispatcher->addDelegate(NULL);
    dispatcher->removeDelegate(NULL);
    dispatcher->removeDelegate(stranger);
    EXPECT_EQ(listener->retainCount(), 2u);
    EXPECT_EQ(stranger->retainCount(), 1u);
    stranger->release();

    // The dispatcher's end releases the delegate once per handler.
    dispatcher->addDelegate(listener);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(listener->retainCount(), 3u);
    // Releasing the dispatcher frees both remaining handlers, dropping the count from 3 to 1.
    dispatcher->release();
    EXPECT_EQ(listener->retainCount(), 1u);
    listener->release();
}

TEST_F(KeypadDispatcherTest, RemovingTheLastRegistrationCanDestroyTheDelegate) {
    CCKeypadDispatcher* dispatcher = new CCKeypadDispatcher();
    KeyListener* listener = new KeyListener();
    dispatcher->addDelegate(listener);
    // From here, the dispatcher's handler holds the only reference.
    listener->release();
    CCPoolManager::sharedPoolManager()->pop();

    const int before = KeyListener::destroyed;
    dispatcher->removeDelegate(listener);
    EXPECT_EQ(KeyListener::destroyed, before + 1);
    dispatcher->release();
}

TEST_F(KeypadDispatcherTest, HandlerKeepsItsDelegate) {
    KeyListener* listener = new KeyListener();
    CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(listener);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getDelegate(), listener);
    // The handler comes back autoreleased, and the pop below frees it along with its hold on the
    // listener.
    EXPECT_EQ(handler->autoreleaseCount(), 1u);
    EXPECT_EQ(listener->retainCount(), 2u);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(listener->retainCount(), 1u);
    listener->release();
}

} // namespace
