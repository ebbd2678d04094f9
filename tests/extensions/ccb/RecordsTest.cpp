// A timeline's small records and the questions asked of its values: the blocks the
// records are kept in for reuse, and the remembered class checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CCBReader/CCBClassCast.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBRecordPool.h"
#include "CCBReader/CCBSequenceProperty.h"
#include "CCBReader/CCBValue.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"

namespace {

using namespace cc;
using namespace cc::extension;

// A record class of the test's own, so that no other test's blocks are on its list.
struct Record {
    CCB_POOLED_RECORD(Record)
    explicit Record(int value) : value(value) {}
    virtual ~Record() = default;
    int value;
    char padding[20] = {};
};

// Deleted through a Record*, it gives back a block of its own, larger size.
struct LargerRecord : Record {
    LargerRecord() : Record(0) {}
    char more[64] = {};
};

using Pool = CCBRecordPool<Record>;

// Run on a thread of its own, whose list starts empty. Under the sanitizer a freed block
// is given out again only behind kCCBRecordQuarantine others, so as many more are freed.
TEST(RecordPool, FreedBlocksAreKeptAndGivenOutAgainUpToTheMostAliveAtOnce)
{
    const size_t keptHere = Pool::kept();
    std::thread([] {
        const size_t quarantine = kCCBRecordQuarantine;
        ASSERT_EQ(Pool::kept(), 0u);
        std::vector<Record*> alive;
        for (size_t i = 0; i < quarantine + 3; ++i)
            alive.push_back(new Record(int(i)));
        EXPECT_EQ(Pool::kept(), 0u);
        for (Record* record : alive)
            delete record;
        alive.clear();
        EXPECT_EQ(Pool::kept(), quarantine + 3);

        // Taken from the list while it lasts (and usable: under the sanitizer a kept
        // block is marked unaddressable until given out), then from the allocator.
        for (int i = 0; i < 4; ++i) {
            alive.push_back(new Record(10 + i));
            alive.back()->padding[19] = 'x';
            EXPECT_EQ(Pool::kept(), quarantine + (i < 3 ? 2u - i : 0u)) << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(alive[i]->value, 10 + i);

        // A subclass's larger block is not kept, nor does it take a kept one.
        delete alive.back();
        alive.pop_back();
        EXPECT_EQ(Pool::kept(), quarantine + 1);
        Record* larger = new LargerRecord();
        EXPECT_EQ(Pool::kept(), quarantine + 1);
        delete larger;
        EXPECT_EQ(Pool::kept(), quarantine + 1);

        for (Record* record : alive)
            delete record;
        EXPECT_EQ(Pool::kept(), quarantine + 4);
        // The thread's blocks go back to the allocator as it ends, or the leak checker
        // of the sanitizer build would report them.
    }).join();
    EXPECT_EQ(Pool::kept(), keptHere);
}

// The layout's own records go through their classes' lists, released as the engine
// releases them (a virtual destructor, the last reference dropped). On a thread of its
// own too: a block taken from a list and given back would change no count.
TEST(RecordPool, TheTimelinesRecordsAreKept)
{
    std::thread([] {
        const size_t quarantine = kCCBRecordQuarantine;
        (new CCBKeyframe())->release();
        (new CCBSequenceProperty())->release();
        CCPoolManager::sharedPoolManager()->push();
        for (size_t i = 0; i < quarantine; ++i)
            CCBValue::create(0);
        CCBValue::create(7);
        CCBValue::create("text");
        ccColor3BWapper::create(ccColor3B{1, 2, 3});
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(CCBRecordPool<CCBKeyframe>::kept(), 1u);
        EXPECT_EQ(CCBRecordPool<CCBSequenceProperty>::kept(), 1u);
        EXPECT_EQ(CCBRecordPool<CCBValue>::kept(), quarantine + 2);
        EXPECT_EQ(CCBRecordPool<ccColor3BWapper>::kept(), 1u);

        CCPoolManager::sharedPoolManager()->push();
        EXPECT_EQ(CCBValue::create(1.5f)->getFloatValue(), 1.5f);
        EXPECT_STREQ(CCBValue::create("again")->getStringValue(), "again");
        EXPECT_EQ(CCBRecordPool<CCBValue>::kept(), quarantine);
        CCPoolManager::sharedPoolManager()->pop();
    }).join();
}

// A record used after its release is caught by the sanitizer although its block stays
// with the program, even once the next record of its class is made: the block waits in
// quarantine. The optimised build has no one to catch it.
TEST(RecordPoolDeathTest, AReleasedRecordUsedIsCaughtUnderTheSanitizer)
{
#ifndef CCB_RECORD_POOL_POISON
    GTEST_SKIP() << "needs AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Record* record = new Record(5);
            Record* volatile released = record;  // out of the compiler's sight
            delete record;
            std::printf("%d\n", released->value);
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            Record* record = new Record(5);
            Record* volatile released = record;
            delete record;
            Record* next = new Record(6);
            released->value = 7;
            std::printf("%d\n", next->value);
        },
        "use-after-poison");
    // A record made after a release is the new record's to use.
    delete new Record(5);
    Record* record = new Record(6);
    EXPECT_EQ(record->value, 6);
    delete record;
#endif
}

// A node class whose CCNodeRGBA part does not start the object, so a cast must move the
// pointer.
struct Marked : std::string, CCNodeRGBA {
};

TEST(ClassCast, AnswersAsDynamicCastTheFirstTimeAndEveryTimeAfter)
{
    CCPoolManager::sharedPoolManager()->push();
    CCNode* node = CCNode::create();
    CCNodeRGBA* rgba = CCNodeRGBA::create();
    Marked& marked = *new Marked();
    CCBValue* value = CCBValue::create(3);
    CCArray* array = CCArray::create();
    CCObject* none = nullptr;
    const struct {
        const char* what;
        CCObject* object;
        CCNodeRGBA* expected;
    } cases[] = {
        {"the class itself", rgba, rgba},
        {"a base class", node, nullptr},
        {"a subclass, the part not first", &marked, &marked},
        {"an unrelated value", value, nullptr},
        {"a container", array, nullptr},
        {"null", none, nullptr},
    };
    // Asked twice each: the second answer comes from what the first remembered.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            EXPECT_EQ(classCast<CCNodeRGBA>(c.object), c.expected) << c.what << ", round " << round;
            EXPECT_EQ(classCast<CCNodeRGBA>(c.object), dynamic_cast<CCNodeRGBA*>(c.object)) << c.what;
        }
    // The same object asked through another static class, and of other classes.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(classCast<CCNodeRGBA>(static_cast<CCNode*>(&marked)), &marked);
        EXPECT_EQ(classCast<Marked>(static_cast<CCObject*>(&marked)), &marked);
        EXPECT_EQ(classCast<Marked>(static_cast<CCObject*>(rgba)), nullptr);
        EXPECT_EQ(classCast<CCNode>(static_cast<CCObject*>(&marked)), static_cast<CCNode*>(&marked));
        EXPECT_EQ(classCast<CCBValue>(static_cast<CCObject*>(value)), value);
        EXPECT_EQ(classCast<CCBValue>(static_cast<CCObject*>(node)), nullptr);
        EXPECT_EQ(classCast<CCArray>(static_cast<CCObject*>(array)), array);
    }
    marked.release();
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace
