/*
 * Checks how CCArray grows, retains, removes and copies its elements, and how the raw ccArray and
 * ccCArray helpers beneath it behave. Each TEST_F runs under the CocoaTest fixture, whose endFrame
 * drains the autorelease pool, so arrays made with create() go away at that drain. Objects made
 * with new are released by the test itself, so every retainCount check lands on a known number.
 * Probe objects add their name to a shared log when destroyed, which lets a test assert the order
 * of releases.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CocoaTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "support/data_support/ccCArray.h"

using namespace cc;
using cocoa_test::CocoaTest;
using cocoa_test::Probe;

namespace {

using ArrayTest = CocoaTest;

TEST_F(ArrayTest, CapacityStartsAtOneAndDoublesWhenFull)
{
    CCArray* arr = CCArray::create();
    // One object is appended nine times and is retained on each append, so its count only returns
    // to 1 if removeAllObjects releases every slot.
    CCObject* o = new CCObject();
    // Capacity starts at 1 and doubles only when a full array takes another element: the 2nd
    // append gives 2, the 3rd gives 4, the 5th gives 8 and the 9th gives 16.
    const unsigned int expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (unsigned int want : expected) {
        arr->addObject(o);
        EXPECT_EQ(want, arr->capacity()) << "after " << arr->count() << " appends";
    }
    arr->removeAllObjects();
    EXPECT_EQ(0u, arr->count());
    EXPECT_EQ(16u, arr->capacity()); // storage never shrinks
    EXPECT_EQ(1u, o->retainCount());
    o->release();
}

TEST_F(ArrayTest, ZeroCapacityBecomesOne)
{
    EXPECT_EQ(1u, CCArray::createWithCapacity(0)->capacity());
    EXPECT_EQ(5u, CCArray::createWithCapacity(5)->capacity());
    // The constructor rounds a zero capacity up to 1, just as createWithCapacity does.
    CCArray direct(0);
    EXPECT_EQ(1u, direct.capacity());
    ccArray* raw = ccArrayNew(0);
    EXPECT_EQ(1u, raw->max);
    ccArrayFree(raw);
    // The test expects ccArrayFree to set the caller's pointer to null.
    EXPECT_EQ(nullptr, raw);
}

TEST_F(ArrayTest, SameObjectTwiceTakesTwoSlotsAndRemoveTakesTheFirst)
{
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    CCArray* arr = CCArray::create();
    arr->addObject(a);
    arr->addObject(b);
    arr->addObject(a);
    // The count is the test's own reference plus one per slot: 1 + 2 = 3.
    EXPECT_EQ(3u, a->retainCount());
    // Only the first match, at index 0, is removed and released, so b shifts to index 0 and the
    // second a moves to index 1.
    arr->removeObject(a);
    EXPECT_EQ(2u, a->retainCount());
    ASSERT_EQ(2u, arr->count());
    EXPECT_EQ(b, arr->objectAtIndex(0));
    EXPECT_EQ(a, arr->objectAtIndex(1));
    EXPECT_EQ(1u, arr->indexOfObject(a));
    // Clearing first drops the array's references, so each release below is the final one and
    // destroys its object.
    arr->removeAllObjects();
    b->release();
    a->release();
}

TEST_F(ArrayTest, RemovalWithoutReleaseHandsTheReferenceToTheCaller)
{
    CCObject* a = new CCObject();
    CCArray* arr = CCArray::create();
    arr->addObject(a);
    arr->addObject(a);
    // With doRelease false the slot's reference passes to the caller, so the count stays at 3: the
    // test's own plus two slots.
    arr->removeObjectAtIndex(0, false);
    EXPECT_EQ(3u, a->retainCount());
    arr->removeObject(a, false);
    EXPECT_EQ(3u, a->retainCount());
    EXPECT_EQ(0u, arr->count());
    // Three releases: the test's own reference plus the two handed over by the removals.
    a->release();
    a->release();
    a->release();
}

TEST_F(ArrayTest, LookupsOnAbsentObjects)
{
    CCArray* arr = CCArray::create();
    CCObject* a = new CCObject();
    // A missing object gives CC_INVALID_INDEX, which the next line pins to UINT_MAX.
    EXPECT_EQ(4294967295u, arr->indexOfObject(a));
    EXPECT_EQ(UINT_MAX, CC_INVALID_INDEX);
    EXPECT_FALSE(arr->containsObject(a));
    // lastObject on an empty array gives null.
    EXPECT_EQ(nullptr, arr->lastObject());
    arr->removeObject(a); // absent: nothing
    EXPECT_EQ(1u, a->retainCount());
    arr->addObject(a);
    EXPECT_TRUE(arr->containsObject(a));
    EXPECT_EQ(a, arr->lastObject());
    arr->removeAllObjects();
    a->release();
}

TEST_F(ArrayTest, InsertAndRemoveKeepTheOrder)
{
    CCString* s[5];
    CCArray* arr = CCArray::create();
    // createWithFormat returns autoreleased strings, so the pool holds each one's single
    // reference.
    for (int i = 0; i < 5; ++i) s[i] = CCString::createWithFormat("%d", i);
    arr->addObject(s[1]);
    arr->addObject(s[3]);
    // Inserting 0 at index 0 of [1,3] gives [0,1,3]; 2 at index 2 gives [0,1,2,3]; 4 at index 4,
    // equal to the count, appends.
    arr->insertObject(s[0], 0);
    arr->insertObject(s[2], 2);
    arr->insertObject(s[4], 4);
    ASSERT_EQ(5u, arr->count());
    for (unsigned int i = 0; i < 5; ++i) EXPECT_EQ(s[i], arr->objectAtIndex(i));

    // The variadic create reads elements until the NULL sentinel.
    CCArray* minus = CCArray::create(s[3], s[0], s[4], NULL);
    // Every listed element is removed wherever it stands, leaving [1,2] in their old order.
    arr->removeObjectsInArray(minus);
    ASSERT_EQ(2u, arr->count());
    EXPECT_EQ(s[1], arr->objectAtIndex(0));
    EXPECT_EQ(s[2], arr->objectAtIndex(1));
    EXPECT_EQ(2u, s[1]->retainCount()); // the pool's and arr's
    EXPECT_EQ(2u, s[3]->retainCount()); // the pool's and minus's
}

TEST_F(ArrayTest, RemoveAllReleasesLastToFirst)
{
    std::vector<std::string> log;
    // Made with new rather than create, so the array stays out of the pool and its release at the
    // end destroys it at once.
    CCArray* arr = new CCArray();
    for (const char* name : {"a", "b", "c"}) {
        Probe* p = new Probe(name, &log);
        arr->addObject(p);
        // From here on the array holds each probe's only reference, so removing a probe destroys
        // it and logs its name.
        p->release();
    }
    arr->removeAllObjects();
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), log);
    for (const char* name : {"d", "e"}) {
        Probe* p = new Probe(name, &log);
        arr->addObject(p);
        p->release();
    }
    arr->release(); // the destructor frees the same way
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a", "e", "d"}), log);
}

TEST_F(ArrayTest, CreateWithListRetainsInOrderAndNullGivesNull)
{
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    // Each listed object is retained once, in list order, so a goes to count 2.
    CCArray* arr = CCArray::create(a, b, NULL);
    ASSERT_NE(nullptr, arr);
    ASSERT_EQ(2u, arr->count());
    EXPECT_EQ(a, arr->objectAtIndex(0));
    EXPECT_EQ(b, arr->objectAtIndex(1));
    EXPECT_EQ(2u, a->retainCount());

    EXPECT_EQ(nullptr, CCArray::create(static_cast<CCObject*>(NULL)));
    endFrame(); // drains the list array and the one made for the null call
    // After the drain only the test's own reference is left.
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_EQ(1u, b->retainCount());
    b->release();
    a->release();
}

TEST_F(ArrayTest, CreateWithArrayIsADeepCopy)
{
    CCArray* src = CCArray::create();
    for (const char* text : {"one", "two", "three"}) {
        CCString* s = new CCString(text);
        src->addObject(s);
        s->release();
    }
    // createWithArray puts a copy() of each element in the new array; the copies are owned only by
    // it and the originals are not retained again.
    CCArray* copy = CCArray::createWithArray(src);
    ASSERT_EQ(3u, copy->count());
    // The source reached capacity 4 by doubling, but the copy is sized to the element count, 3.
    EXPECT_EQ(3u, copy->capacity());
    EXPECT_EQ(1u, copy->autoreleaseCount());
    for (unsigned int i = 0; i < 3; ++i) {
        CCString* orig = static_cast<CCString*>(src->objectAtIndex(i));
        CCString* dup = static_cast<CCString*>(copy->objectAtIndex(i));
        EXPECT_NE(orig, dup);
        EXPECT_TRUE(orig->isEqual(dup));
        EXPECT_EQ(1u, dup->retainCount());
        EXPECT_EQ(1u, orig->retainCount());
    }

    // copy() returns an owned object outside the pool, so the caller must release it.
    CCObject* owned = src->copy();
    EXPECT_EQ(1u, owned->retainCount());
    EXPECT_EQ(0u, owned->autoreleaseCount());
    owned->release();
    // An empty copy still has room for one.
    CCObject* empty = CCArray::create()->copy();
    EXPECT_EQ(1u, static_cast<CCArray*>(empty)->capacity());
    empty->release();
}

TEST_F(ArrayTest, DeepCopyLeavesOutElementsThatCannotBeCopied)
{
    // The CCInteger in the middle is expected to be left out of the copy; the strings on either
    // side keep their order.
    CCArray* src = CCArray::create(CCString::create("a"), CCInteger::create(1), CCString::create("b"), NULL);
    CCArray* copy = CCArray::createWithArray(src);
    ASSERT_EQ(2u, copy->count());
    EXPECT_STREQ("a", static_cast<CCString*>(copy->objectAtIndex(0))->getCString());
    EXPECT_STREQ("b", static_cast<CCString*>(copy->objectAtIndex(1))->getCString());
}

TEST_F(ArrayTest, InitWithArraySharesTheElements)
{
    CCObject* a = new CCObject();
    // a is retained once per slot, so its count becomes 3.
    CCArray* src = CCArray::create(a, a, NULL);
    CCArray* other = CCArray::create();
    other->addObject(new CCObject()); // replaced contents are released
    // Dropping the test's reference leaves other holding the only one, so initWithArray's release
    // of the old contents destroys that object.
    other->objectAtIndex(0)->release();
    // initWithArray replaces the contents with src's elements, retaining each, and sets the
    // capacity to src's count, 2.
    ASSERT_TRUE(other->initWithArray(src));
    EXPECT_EQ(2u, other->count());
    EXPECT_EQ(2u, other->capacity());
    EXPECT_EQ(a, other->objectAtIndex(1));
    // 1 own + 2 in src + 2 in other = 5.
    EXPECT_EQ(5u, a->retainCount());

    other->addObjectsFromArray(src);
    EXPECT_EQ(4u, other->count());
    // Two more slots in other raise the count to 7.
    EXPECT_EQ(7u, a->retainCount());
    // init releases all four elements and resets the capacity to 1, so a drops back to 3.
    other->init();
    EXPECT_EQ(0u, other->count());
    EXPECT_EQ(1u, other->capacity());
    EXPECT_EQ(3u, a->retainCount());
    // The drain frees src and other, taking src's two references with it.
    endFrame();
    EXPECT_EQ(1u, a->retainCount());
    a->release();
}

TEST_F(ArrayTest, ForeachReadsInOrderAndBackwards)
{
    CCArray* arr = CCArray::create(CCString::create("a"), CCString::create("b"), CCString::create("c"), NULL);
    std::string forward, backward;
    CCObject* o = nullptr;
    // CCARRAY_FOREACH assigns each element to o in index order; the REVERSE form goes from the
    // last index down.
    CCARRAY_FOREACH(arr, o) forward += static_cast<CCString*>(o)->getCString();
    CCARRAY_FOREACH_REVERSE(arr, o) backward += static_cast<CCString*>(o)->getCString();
    EXPECT_EQ("abc", forward);
    EXPECT_EQ("cba", backward);

    CCArray* none = nullptr;
    int visits = 0;
    // A null array runs the body zero times, and so does an empty one.
    CCARRAY_FOREACH(none, o) ++visits;
    CCARRAY_FOREACH_REVERSE(CCArray::create(), o) ++visits;
    EXPECT_EQ(0, visits);
}

// Unlike CCArray, ccCArray grows whenever an operation would leave no slot free: with max 1, one
// append makes num equal max, so max doubles to 2.
TEST(CArrayTest, KeepsOneSlotFreeAfterEveryOperation)
{
    int v[8] = {};
    ccCArray* one = ccCArrayNew(1);
    ccCArrayAppendValue(one, &v[0]);
    EXPECT_EQ(2u, one->max);
    ccCArrayFree(one);

    ccCArray* arr = ccCArrayNew(4);
    // Three values in four slots still leave one free, so there is no growth.
    for (int i = 0; i < 3; ++i) ccCArrayAppendValue(arr, &v[i]);
    EXPECT_EQ(4u, arr->max);
    // A fourth value would fill all four slots, so max doubles to 8; inserting at index 1 shifts
    // the later values up.
    ccCArrayInsertValueAtIndex(arr, &v[3], 1);
    EXPECT_EQ(8u, arr->max);
    ASSERT_EQ(4u, arr->num);
    void* const expected[] = {&v[0], &v[3], &v[1], &v[2]};
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], arr->arr[i]);

    EXPECT_TRUE(ccCArrayContainsValue(arr, &v[3]));
    // Removing by value shifts the values after it down by one.
    ccCArrayRemoveValue(arr, &v[3]);
    EXPECT_FALSE(ccCArrayContainsValue(arr, &v[3]));
    ccCArrayRemoveValue(arr, &v[7]); // absent: nothing
    // Removing index 0 leaves [v1, v2].
    ccCArrayRemoveValueAtIndex(arr, 0);
    ASSERT_EQ(2u, arr->num);
    EXPECT_EQ(&v[1], arr->arr[0]);
    EXPECT_EQ(&v[2], arr->arr[1]);
    ccCArrayInsertValueAtIndex(arr, &v[4], 2); // at the end
    EXPECT_EQ(&v[4], arr->arr[2]);
    ccCArrayRemoveAllValues(arr);
    EXPECT_EQ(0u, arr->num);
    ccCArrayFree(arr);
    // Freeing a null ccCArray is expected to do nothing.
    ccCArrayFree(nullptr);
}

} // namespace
