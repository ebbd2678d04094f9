/*
 * Checks how CCString is built, converted to numbers and flags, compared and copied, and how CCSet
 * holds its members. Each test runs in the CocoaTest fixture, which purges the pool manager before
 * and after, so autorelease counts start fresh. Probe objects write their names to a log when
 * destroyed, which shows exactly when a set gives up its last reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "CocoaTestSupport.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

using namespace cc;
using cocoa_test::CocoaTest;
using cocoa_test::Probe;

namespace {

using StringTest = CocoaTest;
using SetTest = CocoaTest;

TEST_F(StringTest, CreateWithFormatFollowsPrintfAndCutsLongResults)
{
    CCString* s = CCString::createWithFormat("%d-%s", 7, "a");
    EXPECT_STREQ("7-a", s->getCString());
    // Objects made by createWithFormat are autoreleased once, so the caller does not own them.
    EXPECT_EQ(1u, s->autoreleaseCount());

    std::string huge(200000, 'x');
    CCString* cut = CCString::createWithFormat("%s", huge.c_str());
    // Results are cut to 102399 characters: a 200000-character input gives 102399, and an input of
    // exactly that length is kept whole.
    EXPECT_EQ(102399u, cut->length());
    EXPECT_EQ(std::string(102399, 'x'), cut->m_sString);

    std::string fits(102399, 'y');
    EXPECT_EQ(102399u, CCString::createWithFormat("%s", fits.c_str())->length());
}

TEST_F(StringTest, BoolValue)
{
    // Only "", "0" and "false" read as false. Any other text is true, including "False", "0.0", "
    // 0" and "00".
    const struct { const char* text; bool value; } cases[] = {
        {"", false},     {"0", false},  {"false", false}, {"1", true},   {"true", true},
        {"False", true}, {"0.0", true}, {"no", true},     {" 0", true},  {"00", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, CCString(c.text).boolValue()) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, NumberValues)
{
    // intValue reads a leading integer, skipping leading spaces and ignoring the rest: "2.5e1"
    // gives 2 and "-0.5" gives 0. doubleValue reads the exponent, so "2.5e1" gives 25.0.
    const struct { const char* text; int i; double d; } cases[] = {
        {"", 0, 0.0},         {"12abc", 12, 12.0},  {"abc", 0, 0.0},     {"  -42", -42, -42.0},
        {"+7", 7, 7.0},       {"2.5e1", 2, 25.0},   {"3.75", 3, 3.75},   {"-0.5", 0, -0.5},
    };
    for (const auto& c : cases) {
        CCString s(c.text);
        EXPECT_EQ(c.i, s.intValue()) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(c.d, s.doubleValue()) << '"' << c.text << '"';
        // floatValue is expected to equal the double result narrowed to float.
        EXPECT_FLOAT_EQ(static_cast<float>(c.d), s.floatValue()) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, CreateWithDataStopsAtTheFirstZeroByte)
{
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    CCString* s = CCString::createWithData(bytes, sizeof(bytes));
    ASSERT_NE(nullptr, s);
    // The five bytes end at the zero, giving "ab" with length 2.
    EXPECT_STREQ("ab", s->getCString());
    EXPECT_EQ(2u, s->length());

    const unsigned char noZero[] = {'x', 'y', 'z'};
    // Without a zero byte, only the given length is read, so 2 bytes give "xy". Null data makes
    // createWithData return null.
    EXPECT_STREQ("xy", CCString::createWithData(noZero, 2)->getCString());
    EXPECT_EQ(nullptr, CCString::createWithData(nullptr, 4));
}

TEST_F(StringTest, EqualityComparesTextsOnlyBetweenStrings)
{
    CCString* a = CCString::create("1");
    CCString* b = CCString::create("1");
    CCString* c = CCString::create("2");
    CCInteger* one = CCInteger::create(1);
    // isEqual is true only for another CCString with the same text. A CCInteger holding the same
    // number is unequal in both directions, and null is unequal.
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(c));
    EXPECT_FALSE(a->isEqual(one));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_FALSE(one->isEqual(a));
    EXPECT_EQ(0, a->compare("1"));
    EXPECT_LT(a->compare("2"), 0);
    EXPECT_GT(c->compare("1"), 0);
}

TEST_F(StringTest, CopyIsANewOwnedStringAndBoxedValuesCannotBeCopied)
{
    CCString* s = CCString::create("text");
    CCObject* dup = s->copy();
    ASSERT_NE(nullptr, dup);
    EXPECT_NE(s, dup);
    // A copy is a new object with one reference held by the caller and is not autoreleased, so it
    // must be released. The source's count stays at 1.
    EXPECT_EQ(1u, dup->retainCount());
    EXPECT_EQ(0u, dup->autoreleaseCount());
    EXPECT_TRUE(s->isEqual(dup));
    EXPECT_EQ(1u, s->retainCount());
    dup->release();

    // Boxed values do not support copy and return null, although their values can still be read.
    EXPECT_EQ(nullptr, CCInteger::create(3)->copy());
    EXPECT_EQ(nullptr, CCBool::create(true)->copy());
    EXPECT_EQ(nullptr, CCFloat::create(1.5f)->copy());
    EXPECT_EQ(nullptr, CCDouble::create(2.5)->copy());
    EXPECT_EQ(-3, CCInteger::create(-3)->getValue());
    EXPECT_TRUE(CCBool::create(true)->getValue());
}

TEST_F(SetTest, AnyObjectIsTheLowestAddressWhateverTheInsertionOrder)
{
    CCObject* objs[2] = {new CCObject(), new CCObject()};
    CCObject* low = objs[0] < objs[1] ? objs[0] : objs[1];
    CCObject* high = objs[0] < objs[1] ? objs[1] : objs[0];
    for (bool highFirst : {true, false}) {
        CCSet set;
        // An empty set has no object to return.
        EXPECT_EQ(nullptr, set.anyObject());
        set.addObject(highFirst ? high : low);
        set.addObject(highFirst ? low : high);
        EXPECT_EQ(low, set.anyObject());
        EXPECT_EQ(2, set.count());
    }
    objs[0]->release();
    objs[1]->release();
}

TEST_F(SetTest, IteratesInAscendingAddressOrder)
{
    CCSet set;
    CCObject* objs[6];
    for (auto& o : objs) {
        o = new CCObject();
        set.addObject(o);
        // Once released here, the set holds the only reference, and it frees the objects when it
        // goes out of scope.
        o->release();
    }
    CCObject* previous = nullptr;
    int n = 0;
    for (CCSetIterator it = set.begin(); it != set.end(); ++it, ++n) {
        // previous starts as null, so the first comparison holds for any member.
        EXPECT_LT(previous, *it);
        previous = *it;
    }
    EXPECT_EQ(6, n);
}

TEST_F(SetTest, CopyIsShallowAndRetainsEachMember)
{
    std::vector<std::string> log;
    CCSet* set = new CCSet();
    Probe* members[3] = {new Probe("a", &log), new Probe("b", &log), new Probe("c", &log)};
    for (Probe* p : members) {
        set->addObject(p);
        p->release();
    }
    CCSet* copy = set->copy();
    CCSet* mutableCopy = set->mutableCopy();
    EXPECT_EQ(3, copy->count());
    EXPECT_NE(set, copy);
    EXPECT_EQ(1u, copy->retainCount());
    for (Probe* p : members) {
        // Each member is held by the original set, the copy and the mutable copy, which gives 3
        // once the test drops its own reference.
        EXPECT_EQ(3u, p->retainCount());
        EXPECT_TRUE(copy->containsObject(p));
    }
    set->release();
    mutableCopy->release();
    // The copy still holds every member, so nothing is destroyed until removeAllObjects drops the
    // last references and writes 3 log entries.
    EXPECT_TRUE(log.empty());
    copy->removeAllObjects();
    EXPECT_EQ(0, copy->count());
    EXPECT_EQ(3u, log.size());
    copy->release();
}

TEST_F(SetTest, AddAndRemoveKeepOneReferencePerMember)
{
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    {
        CCSet set;
        set.addObject(a);
        set.addObject(a); // already a member: no second reference
        // Null is ignored, so the count stays at 1.
        set.addObject(nullptr);
        EXPECT_EQ(1, set.count());
        EXPECT_EQ(2u, a->retainCount());
        set.removeObject(b); // not a member: not released
        // Removing an object that is not a member leaves its count unchanged.
        EXPECT_EQ(1u, b->retainCount());
        set.removeObject(a);
        EXPECT_EQ(1u, a->retainCount());
        EXPECT_FALSE(set.containsObject(a));
        set.addObject(b);
    }
    EXPECT_EQ(1u, b->retainCount()); // released by the set's destructor
    a->release();
    b->release();
}

} // namespace
