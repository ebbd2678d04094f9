/*
 * Checks CCObject reference counting and ids, the autorelease pool manager's push, pop and drain
 * rules, CCRefPtr ownership, the selector macros and TypeInfo's name hash. endFrame from the
 * CocoaTest fixture drains the current pool, and Probe objects log their name on destruction so
 * each test can see when and in what order releases happened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "CocoaTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCString.h"
#include "cocoa/TypeInfo.h"

using namespace cc;
using cocoa_test::CocoaTest;
using cocoa_test::Probe;

namespace {

using ObjectTest = CocoaTest;
using AutoreleasePoolTest = CocoaTest;

TEST_F(ObjectTest, NewObjectOwnsOneReferenceAndIdsAreSharedAcrossClasses)
{
    CCObject* a = new CCObject();
    CCString* b = new CCString("x");
    CCArray* c = new CCArray();
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_EQ(0u, a->autoreleaseCount());
    // A new object's Lua id starts at 0.
    EXPECT_EQ(0, a->m_nLuaID);
    // The array's own storage is no object, so ids follow one another.
    EXPECT_EQ(a->m_uID + 1, b->m_uID);
    EXPECT_EQ(b->m_uID + 1, c->m_uID);
    c->release();
    b->release();
    a->release();
}

TEST(ObjectFirstIdDeathTest, FirstObjectOfTheProgramGetsIdOne)
{
    // A fresh process, so no object was created before this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports its result through its exit code; _exit leaves without running
    // destructors or the test framework's teardown.
    EXPECT_EXIT(
        {
            CCObject* first = new CCObject();
            CCObject* second = new CCObject();
            _exit(first->m_uID == 1 && second->m_uID == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ObjectTest, RetainAndReleaseCountAndDestroyAtZero)
{
    std::vector<std::string> log;
    Probe* p = new Probe("p", &log);
    // After retain the count is 2; the first release leaves 1 and logs nothing, and the second
    // destroys the probe.
    p->retain();
    EXPECT_EQ(2u, p->retainCount());
    p->release();
    EXPECT_TRUE(log.empty());
    p->release();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
}

TEST_F(ObjectTest, PlainObjectCannotBeCopiedAndEqualsOnlyItself)
{
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    // A plain CCObject cannot be copied, and isEqual compares identity.
    EXPECT_EQ(nullptr, a->copy());
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    b->release();
    a->release();
}

TEST_F(AutoreleasePoolTest, AutoreleaseDefersOneReleaseToTheEndOfTheFrame)
{
    std::vector<std::string> log;
    Probe* p = new Probe("p", &log);
    // autorelease returns this, leaves the count at 1 and records one release for the next drain.
    EXPECT_EQ(p, p->autorelease());
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_EQ(1u, p->autoreleaseCount());
    EXPECT_TRUE(log.empty());
    endFrame();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
}

TEST_F(AutoreleasePoolTest, RetainedObjectSurvivesTheDrainWithOneReference)
{
    std::vector<std::string> log;
    Probe* p = new Probe("p", &log);
    p->autorelease();
    // The retain offsets the drain's release, so the probe comes out with count 1 and no pending
    // entries.
    p->retain();
    endFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_EQ(0u, p->autoreleaseCount());
    p->release();
    EXPECT_EQ(1u, log.size());
}

TEST_F(AutoreleasePoolTest, EachAutoreleaseIsOneRelease)
{
    std::vector<std::string> log;
    Probe* p = new Probe("p", &log);
    // Count 2 with two pool entries, so the drain's two releases destroy the probe.
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(2u, p->autoreleaseCount());
    EXPECT_EQ(2u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->entryCount());
    endFrame();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
}

TEST_F(AutoreleasePoolTest, DrainLowersEveryCountFirstThenReleasesInReverseOrder)
{
    std::vector<std::string> log;
    Probe* a = new Probe("a", &log);
    Probe* b = new Probe("b", &log);
    Probe* c = new Probe("c", &log);
    // c is released first; by then a must already be out of the pool's count.
    c->watch = a;
    a->autorelease();
    b->autorelease();
    c->autorelease();
    endFrame();
    // The drain releases in the reverse of autorelease order: c, then b, then a.
    EXPECT_EQ((std::vector<std::string>{"c", "c own 0", "c sees 0", "b", "a"}), log);
}

// A destructor may push and drain a pool of its own inside the frame's drain: an
// entry of the outer drain that waits its turn still reads as out of its pool.
TEST_F(AutoreleasePoolTest, DrainInsideADrainSeesTheOuterEntriesLowered)
{
    // Nester's destructor body runs before Probe's, so the inner pool has already drained and
    // logged "i" before "n" is logged.
    struct Nester : Probe {
        using Probe::Probe;
        std::function<void()> onDestroy;
        ~Nester() override { onDestroy(); }
    };
    std::vector<std::string> log;
    Probe* a = new Probe("a", &log);
    Nester* n = new Nester("n", &log);
    n->onDestroy = [&] {
        CCPoolManager* manager = CCPoolManager::sharedPoolManager();
        manager->push();
        Probe* inner = new Probe("i", &log);
        inner->watch = a;
        inner->autorelease();
        // This pop drains the inner pool while the outer drain is still under way.
        manager->pop();
    };
    a->autorelease();
    n->autorelease();
    endFrame();
    EXPECT_EQ((std::vector<std::string>{"i", "i own 0", "i sees 0", "n", "a"}), log);
    // Once both drains are done, only the bottom pool remains.
    EXPECT_EQ(1u, CCPoolManager::sharedPoolManager()->poolCount());
}

TEST_F(AutoreleasePoolTest, PopRules)
{
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();

    // Before any push: nothing.
    manager->pop();
    EXPECT_EQ(nullptr, manager->getCurReleasePool());
    EXPECT_EQ(0u, manager->poolCount());

    // Autorelease without a pool pushes the bottom one.
    CCObject* o = new CCObject();
    // The retain offsets the release that pop will do, leaving o alive with count 1.
    o->retain();
    o->autorelease();
    ASSERT_EQ(1u, manager->poolCount());
    CCAutoreleasePool* bottom = manager->getCurReleasePool();
    ASSERT_NE(nullptr, bottom);

    // With only the bottom pool, pop clears it and keeps it current.
    manager->pop();
    EXPECT_EQ(bottom, manager->getCurReleasePool());
    EXPECT_EQ(0u, bottom->entryCount());
    EXPECT_EQ(1u, manager->poolCount());
    EXPECT_EQ(1u, o->retainCount());

    // With two, pop drops the top one and the bottom becomes current again.
    manager->push();
    EXPECT_EQ(2u, manager->poolCount());
    EXPECT_NE(bottom, manager->getCurReleasePool());
    manager->pop();
    EXPECT_EQ(1u, manager->poolCount());
    EXPECT_EQ(bottom, manager->getCurReleasePool());
    o->release();
}

TEST_F(AutoreleasePoolTest, NestedPoolReleasesOnlyWhatWasAutoreleasedInsideIt)
{
    std::vector<std::string> log;
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    (new Probe("outer", &log))->autorelease();
    manager->push();
    (new Probe("inner", &log))->autorelease();
    // Popping the inner pool releases only the probe autoreleased inside it.
    manager->pop();
    EXPECT_EQ(std::vector<std::string>{"inner"}, log);
    manager->pop();
    EXPECT_EQ((std::vector<std::string>{"inner", "outer"}), log);
}

TEST_F(AutoreleasePoolTest, OverReleasedObjectLeavesThePoolAtOnce)
{
    std::vector<std::string> log;
    Probe* p = new Probe("p", &log);
    Probe* keep = new Probe("keep", &log);
    p->autorelease();
    p->autorelease(); // two entries, one reference: a caller error
    keep->autorelease();
    keep->retain();
    // This release drops the last reference: p is destroyed at once and both of its entries leave
    // the pool, leaving only keep's entry.
    p->release();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
    EXPECT_EQ(1u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->entryCount());
    endFrame(); // releases only keep's entry; a stale entry would be a use after free
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
    EXPECT_EQ(1u, keep->retainCount());
    keep->release();
}

TEST_F(AutoreleasePoolTest, OverReleaseAfterAPushAlsoClearsTheLowerPool)
{
    std::vector<std::string> log;
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    CCAutoreleasePool* bottom = manager->getCurReleasePool();
    Probe* p = new Probe("p", &log);
    p->autorelease();
    manager->push();
    // A release that destroys p after a push also removes p's entry from the lower pool.
    p->release();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
    EXPECT_EQ(0u, bottom->entryCount());
    manager->pop();
    manager->pop();
    EXPECT_EQ(std::vector<std::string>{"p"}, log);
}

// Autoreleases a new probe from its destructor, as objects that build values on
// teardown do.
class AutoreleasingOnDestroy : public CCObject {
public:
    // The destructor writes the probe it makes through m_made, so the test can inspect it
    // afterwards.
    AutoreleasingOnDestroy(std::vector<std::string>* log, Probe** made) : m_log(log), m_made(made) {}
    ~AutoreleasingOnDestroy() override
    {
        *m_made = new Probe("late", m_log);
        (*m_made)->autorelease();
    }
    std::vector<std::string>* m_log;
    Probe** m_made;
};

TEST_F(AutoreleasePoolTest, ObjectAutoreleasedDuringADrainLivesUntilTheNextDrain)
{
    std::vector<std::string> log;
    Probe* late = nullptr;
    (new AutoreleasingOnDestroy(&log, &late))->autorelease();
    endFrame();
    ASSERT_NE(nullptr, late);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1u, late->autoreleaseCount());
    endFrame();
    EXPECT_EQ(std::vector<std::string>{"late"}, log);
}

TEST_F(AutoreleasePoolTest, PurgingTheManagerReleasesPendingObjects)
{
    std::vector<std::string> log;
    CCPoolManager::sharedPoolManager()->push();
    (new Probe("a", &log))->autorelease();
    CCPoolManager::sharedPoolManager()->push();
    (new Probe("b", &log))->autorelease();
    // Purging releases what every pool still holds; the log shows a before b.
    CCPoolManager::purgePoolManager();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
    // A new manager starts empty.
    EXPECT_EQ(0u, CCPoolManager::sharedPoolManager()->poolCount());
}

TEST_F(ObjectTest, RefPtrRetainsReleasesCopiesAndMoves)
{
    CCObject* o = new CCObject();
    {
        // Building from a raw pointer retains (2), a copy retains again (3), and a move hands over
        // the reference without retaining and leaves b null.
        CCRefPtr<CCObject> a(o);
        EXPECT_EQ(2u, o->retainCount());
        CCRefPtr<CCObject> b = a;
        EXPECT_EQ(3u, o->retainCount());
        CCRefPtr<CCObject> c = std::move(b);
        EXPECT_EQ(3u, o->retainCount());
        EXPECT_EQ(nullptr, b.get());
        a = a; // setting the same object again keeps it alive
        // Resetting to the object already held leaves the count at 3; c.reset() then releases
        // once, to 2.
        a.reset(o);
        EXPECT_EQ(3u, o->retainCount());
        c.reset();
        EXPECT_EQ(2u, o->retainCount());
        EXPECT_FALSE(c);
    }
    // At the end of the scope only a still held the object, so one release leaves the test's own
    // reference.
    EXPECT_EQ(1u, o->retainCount());

    std::vector<std::string> log;
    {
        // adopt takes over the reference from new without retaining, so the count stays 1 and the
        // end of the scope destroys the probe.
        CCRefPtr<Probe> owned = CCRefPtr<Probe>::adopt(new Probe("adopted", &log));
        EXPECT_EQ(1u, owned->retainCount());
    }
    EXPECT_EQ(std::vector<std::string>{"adopted"}, log);
    o->release();
}

// Each member matches the signature of one selector type, so the macros below can turn it into a
// pointer to a member of CCObject.
class Target : public CCObject {
public:
    void tick(float dt) { ticks += dt; }
    void call() { ++calls; }
    void sender(CCObject* s) { lastSender = s; }
    void control(CCObject* s, unsigned int mask) { lastSender = s; lastMask = mask; }
    float ticks = 0;
    int calls = 0;
    CCObject* lastSender = nullptr;
    unsigned int lastMask = 0;
};

TEST_F(ObjectTest, SelectorsCallTheirTargetsMember)
{
    Target t;
    CCObject* target = &t;
    // Each macro gives a pointer to a member that is then called through a plain CCObject pointer.
    ccScheduleSelector s = schedule_selector(Target::tick);
    ccCallFuncSelector f = callfunc_selector(Target::call);
    ccObjectSelector m = menu_selector(Target::sender);
    ccControlSelector k = cccontrol_selector(Target::control);
    (target->*s)(0.5f);
    (target->*f)();
    (target->*m)(target);
    EXPECT_FLOAT_EQ(0.5f, t.ticks);
    EXPECT_EQ(1, t.calls);
    EXPECT_EQ(target, t.lastSender);
    (target->*k)(nullptr, 0x20u);
    EXPECT_EQ(0x20u, t.lastMask);
}

TEST(TypeInfoTest, HashMultipliesAndXorsUpperCasedBytes)
{
    // The empty name hashes to 0, the fixed values pin the function's output, and "AB" and "ab"
    // must hash alike.
    EXPECT_EQ(0u, TypeInfo::hashTypeName(""));
    EXPECT_EQ(65u, TypeInfo::hashTypeName("A"));
    EXPECT_EQ(1090545169u, TypeInfo::hashTypeName("AB"));
    EXPECT_EQ(TypeInfo::hashTypeName("AB"), TypeInfo::hashTypeName("ab"));
    EXPECT_EQ(4082028762u, TypeInfo::hashTypeName("CCDirector"));
    // hashOfType hashes the typeid name of its type argument.
    EXPECT_EQ(TypeInfo::hashTypeName(typeid(CCArray).name()), TypeInfo::hashOfType<CCArray>());
    EXPECT_NE(TypeInfo::hashOfType<CCArray>(), TypeInfo::hashOfType<CCString>());
}

} // namespace
