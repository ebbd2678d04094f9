/*
 * Checks CCNotificationCenter, where observers register by target, selector, name and an optional
 * object, and each post reaches the matching observers in the order they registered. It covers
 * filtering by object, changes made during a post, the fact that targets are not retained, and the
 * shared instance's purge, and also exercises CCNotificationObserver directly. Listener appends
 * one line per call to a log owned by the test, then runs its optional then hook, which lets a
 * callback add or remove observers in the middle of a post.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "support/CCNotificationCenter.h"
#include "support/CCNotificationObserver.h"

using namespace cc;

namespace {

// Records every call as "<listener>.<selector>(<argument>)".
class Listener : public CCObject {
public:
    // The log is borrowed, not owned, so it has to outlive the listener.
    Listener(std::vector<std::string>* log, std::string label) : m_log(log), m_label(std::move(label)) {}

    void onFirst(CCObject* obj) { record("first", obj); }
    void onSecond(CCObject* obj) { record("second", obj); }

    // Runs after each recorded call; tests set it to change the center while a post is still in
    // progress.
    std::function<void()> then;

private:
    void record(const char* selector, CCObject* obj)
    {
        // A null object is logged as "null"; any other object appears as "#" plus its m_uID, which
        // tells objects apart.
        std::string argument = "null";
        if (obj != nullptr) {
            argument = "#" + std::to_string(obj->m_uID);
        }
        m_log->push_back(m_label + "." + selector + "(" + argument + ")");
        if (then) {
            then();
        }
    }

    std::vector<std::string>* m_log;
    std::string m_label;
};

// Builds the same text that record does, so expected log lines can be written directly.
std::string arg(const CCObject& obj)
{
    return "#" + std::to_string(obj.m_uID);
}

class NotificationCenterTest : public ::testing::Test {
protected:
    // Each test gets a fresh center rather than the shared one, so registrations cannot carry over
    // between tests.
    CCRefPtr<CCNotificationCenter> center = CCRefPtr<CCNotificationCenter>::adopt(new CCNotificationCenter());
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Listener c{&log, "c"};
    CCObject objA;
    CCObject objB;

    // Swaps the log out, so each check sees only the calls made since the previous take.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
};

using Log = std::vector<std::string>;

TEST_F(NotificationCenterTest, SecondRegistrationForTargetAndNameChangesNothing)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", &objA);
    // A second registration with the same target and name is ignored, even though its selector and
    // object differ. That is why the post with objB is filtered out and only one observer gets
    // removed.
    center->addObserver(&a, callfuncO_selector(Listener::onSecond), "evt", nullptr);
    center->postNotification("evt");
    center->postNotification("evt", &objB); // still filtered on objA
    EXPECT_EQ(takeLog(), (Log{"a.first(" + arg(objA) + ")"}));
    EXPECT_EQ(center->removeAllObservers(&a), 1);
}

TEST_F(NotificationCenterTest, NamesAreExactAndEachReceivedOncePerPost)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "one", nullptr);
    center->addObserver(&a, callfuncO_selector(Listener::onSecond), "two", nullptr);
    center->addObserver(&b, callfuncO_selector(Listener::onFirst), "one", nullptr);
    center->postNotification("one");
    center->postNotification("two");
    // Names must match exactly: differences in case or a prefix reach no one. Within one name,
    // delivery follows registration order, so a is called before b.
    center->postNotification("One");
    center->postNotification("on");
    center->postNotification("nobody");
    EXPECT_EQ(takeLog(), (Log{"a.first(null)", "b.first(null)", "a.second(null)"}));
}

TEST_F(NotificationCenterTest, PostedObjectFiltersObservers)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", &objA);
    center->addObserver(&b, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    center->addObserver(&c, callfuncO_selector(Listener::onFirst), "evt", &objB);

    // Without an object everyone hears it, each with its own registered object.
    center->postNotification("evt");
    // When nothing is posted, a and c still receive the object they registered with.
    EXPECT_EQ(takeLog(), (Log{"a.first(" + arg(objA) + ")", "b.first(null)", "c.first(" + arg(objB) + ")"}));

    // With A: observers of A or of no object, and they receive A.
    center->postNotification("evt", &objA);
    // c watches only objB, so a post with objA skips it.
    EXPECT_EQ(takeLog(), (Log{"a.first(" + arg(objA) + ")", "b.first(" + arg(objA) + ")"}));

    CCObject other;
    // Only b, which has no object filter, hears about an unrelated object, and it receives that
    // object.
    center->postNotification("evt", &other);
    EXPECT_EQ(takeLog(), (Log{"b.first(" + arg(other) + ")"}));
}

TEST_F(NotificationCenterTest, RemovalDuringAPostTakesEffectFromTheNextPost)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    center->addObserver(&b, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    center->addObserver(&c, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    // a removes itself and c, which comes later in the order.
    a.then = [&] {
        center->removeObserver(&a, "evt");
        center->removeAllObservers(&c);
    };

    // c is still called in this post, even though a removed it before c's turn came.
    center->postNotification("evt");
    EXPECT_EQ(takeLog(), (Log{"a.first(null)", "b.first(null)", "c.first(null)"}));
    center->postNotification("evt");
    EXPECT_EQ(takeLog(), (Log{"b.first(null)"}));
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostHearTheNextOne)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    // b is added while a's callback runs, so it does not hear the post already in progress.
    a.then = [&] { center->addObserver(&b, callfuncO_selector(Listener::onFirst), "evt", nullptr); };
    center->postNotification("evt");
    EXPECT_EQ(takeLog(), (Log{"a.first(null)"}));
    // Cleared so that the second post registers nothing more.
    a.then = nullptr;
    center->postNotification("evt");
    EXPECT_EQ(takeLog(), (Log{"a.first(null)", "b.first(null)"}));
}

TEST_F(NotificationCenterTest, ACallbackMayEmptyTheCenter)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    center->addObserver(&b, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    // Every observer is removed from inside a callback; b still hears this post, and the next post
    // reaches no one.
    a.then = [&] {
        center->removeAllObservers(&a);
        center->removeAllObservers(&b);
    };
    center->postNotification("evt");
    EXPECT_EQ(takeLog(), (Log{"a.first(null)", "b.first(null)"}));
    center->postNotification("evt");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(NotificationCenterTest, RemovingTouchesOnlyMatchingObservers)
{
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "one", nullptr);
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "two", nullptr);
    center->addObserver(&b, callfuncO_selector(Listener::onFirst), "one", nullptr);

    // A target with no registrations removes nothing and returns 0, and removing a name that was
    // never registered changes nothing.
    EXPECT_EQ(center->removeAllObservers(&c), 0);
    center->removeObserver(&c, "one");
    center->removeObserver(&a, "three");
    center->removeObserver(&a, "one");
    center->postNotification("one");
    center->postNotification("two");
    // b comes first here because "one" is posted before "two".
    EXPECT_EQ(takeLog(), (Log{"b.first(null)", "a.first(null)"}));

    // Only a's "two" registration is left, so the first removal returns 1 and the second returns
    // 0.
    EXPECT_EQ(center->removeAllObservers(&a), 1);
    EXPECT_EQ(center->removeAllObservers(&a), 0);
    center->postNotification("one");
    EXPECT_EQ(takeLog(), (Log{"b.first(null)"}));
}

TEST_F(NotificationCenterTest, TargetsAndObjectsAreNotRetained)
{
    // The counts are taken before registering, so any retain by the center would show as a
    // difference.
    const unsigned int targetCount = a.retainCount();
    const unsigned int objectCount = objA.retainCount();
    center->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", &objA);
    EXPECT_EQ(a.retainCount(), targetCount);
    EXPECT_EQ(objA.retainCount(), objectCount);
    center->postNotification("evt");
    EXPECT_EQ(a.retainCount(), targetCount);
    center->removeAllObservers(&a);
}

TEST(CCNotificationCenterShared, PurgeForgetsTheObservers)
{
    std::vector<std::string> log;
    Listener a{&log, "a"};
    CCNotificationCenter* shared = CCNotificationCenter::sharedNotificationCenter();
    // Repeated calls return the same shared instance.
    EXPECT_EQ(CCNotificationCenter::sharedNotificationCenter(), shared);
    shared->addObserver(&a, callfuncO_selector(Listener::onFirst), "evt", nullptr);
    // Purging throws the instance away with its observers, so the center made on the next call has
    // never heard of a.
    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("evt");
    EXPECT_TRUE(log.empty());
    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter::purgeNotificationCenter(); // nothing left to release
}

TEST(CCNotificationObserver, PerformSelectorFallsBackToItsObject)
{
    std::vector<std::string> log;
    Listener a{&log, "a"};
    CCObject own;
    CCObject posted;
    // A handler that was never set reads as 0.
    CCRefPtr<CCNotificationObserver> observer = CCRefPtr<CCNotificationObserver>::adopt(
        new CCNotificationObserver(&a, callfuncO_selector(Listener::onSecond), "evt", &own));
    EXPECT_STREQ(observer->getName(), "evt");
    EXPECT_EQ(observer->getTarget(), &a);
    EXPECT_EQ(observer->getObject(), &own);
    EXPECT_EQ(observer->getSelector(), callfuncO_selector(Listener::onSecond));
    EXPECT_EQ(observer->getHandler(), 0);
    observer->setHandler(5);
    EXPECT_EQ(observer->getHandler(), 5);

    // A null argument falls back to the observer's own object, while a posted object takes its
    // place.
    observer->performSelector(nullptr);
    observer->performSelector(&posted);
    EXPECT_EQ(log, (std::vector<std::string>{"a.second(" + arg(own) + ")", "a.second(" + arg(posted) + ")"}));

    CCRefPtr<CCNotificationObserver> noTarget = CCRefPtr<CCNotificationObserver>::adopt(
        new CCNotificationObserver(nullptr, callfuncO_selector(Listener::onSecond), "evt", nullptr));
    // Without a target, nothing is called and the log keeps its two entries.
    noTarget->performSelector(&posted);
    EXPECT_EQ(log.size(), 2u);
}

TEST(CCNotificationObserver, KeepsItsOwnCopyOfTheName)
{
    std::string name = "evt";
    CCRefPtr<CCNotificationObserver> observer = CCRefPtr<CCNotificationObserver>::adopt(
        new CCNotificationObserver(nullptr, nullptr, name.c_str(), nullptr));
    // Overwriting the source string leaves the observer's name unchanged, which shows it holds its
    // own copy.
    name.assign(100, 'x');
    EXPECT_STREQ(observer->getName(), "evt");
}

} // namespace
