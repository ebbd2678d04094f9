/*
 * Checks CCDictionary's contract: the first insertion fixes whether keys are strings or integers,
 * values are retained, keys are kept in insertion order, and replacing a value moves its key to
 * the end. Further cases cover valueForKey, table growth, deep copies, long keys, removal during
 * CCDICT_FOREACH and the order of releases on clearing and destruction. The stringKeys and intKeys
 * helpers turn the array from allKeys or allKeysForObject into a vector, so the key order can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CocoaTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"

using namespace cc;
using cocoa_test::CocoaTest;
using cocoa_test::Probe;

namespace {

using DictionaryTest = CocoaTest;

// allKeys gives null for an empty dictionary, which becomes an empty vector; every key is read as
// a CCString.
std::vector<std::string> stringKeys(CCDictionary* dict)
{
    std::vector<std::string> keys;
    CCArray* arr = dict->allKeys();
    if (!arr) return keys;
    for (unsigned int i = 0; i < arr->count(); ++i) {
        keys.push_back(static_cast<CCString*>(arr->objectAtIndex(i))->m_sString);
    }
    return keys;
}

// A null array gives an empty vector; each element is read as a CCInteger.
std::vector<int> intKeys(CCArray* arr)
{
    std::vector<int> keys;
    for (unsigned int i = 0; arr && i < arr->count(); ++i) {
        keys.push_back(static_cast<CCInteger*>(arr->objectAtIndex(i))->getValue());
    }
    return keys;
}

TEST_F(DictionaryTest, NewDictionaryIsEmpty)
{
    CCDictionary* dict = CCDictionary::create();
    EXPECT_EQ(0u, dict->count());
    // An empty dictionary gives null from both key queries, whereas a non-empty one answers
    // allKeysForObject with an empty array.
    EXPECT_EQ(nullptr, dict->allKeys());
    EXPECT_EQ(nullptr, dict->allKeysForObject(dict));
    EXPECT_EQ(nullptr, dict->objectForKey("k"));
    EXPECT_EQ(nullptr, dict->objectForKey(1L));
    // With nothing inserted yet the key kind is unknown, and removals by either kind of key do
    // nothing.
    EXPECT_EQ(CCDictionary::kCCDictUnknown, dict->getKeyType());
    dict->removeObjectForKey("k");
    dict->removeObjectForKey(3L);
    EXPECT_EQ(0u, dict->count());
}

TEST_F(DictionaryTest, ReplacingAValueReleasesTheOldAndMovesTheKeyToTheEnd)
{
    CCDictionary* dict = CCDictionary::create();
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    CCObject* other = new CCObject();
    dict->setObject(a, "k");
    dict->setObject(other, "other");
    // The test's own reference plus the dictionary's gives 2.
    EXPECT_EQ(2u, a->retainCount());

    dict->setObject(a, "k"); // the same object again: nothing changes
    EXPECT_EQ(2u, a->retainCount());
    // Setting the same value again does not move its key.
    EXPECT_EQ((std::vector<std::string>{"k", "other"}), stringKeys(dict));

    // A different value under an existing key releases the old one (a back to 1), retains the new
    // one and moves the key to the end of the order.
    dict->setObject(b, "k");
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_EQ(2u, b->retainCount());
    EXPECT_EQ(2u, dict->count());
    EXPECT_EQ(b, dict->objectForKey("k"));
    EXPECT_EQ((std::vector<std::string>{"other", "k"}), stringKeys(dict));

    // removeAllObjects releases every value once.
    dict->removeAllObjects();
    EXPECT_EQ(1u, b->retainCount());
    EXPECT_EQ(1u, other->retainCount());
    a->release();
    b->release();
    other->release();
}

TEST_F(DictionaryTest, ReplacingTheOnlyReferenceKeepsTheOldValueAliveUntilTheNewIsIn)
{
    std::vector<std::string> log;
    CCDictionary* dict = CCDictionary::create();
    Probe* old = new Probe("old", &log);
    dict->setObject(old, "k");
    // The dictionary now holds the only reference to the old probe.
    old->release();
    dict->setObject(CCString::create("new"), "k");
    // By the time setObject returns, the old probe has been destroyed exactly once and the new
    // string can be read back.
    EXPECT_EQ(std::vector<std::string>{"old"}, log);
    EXPECT_STREQ("new", dict->valueForKey("k")->getCString());
}

// The key may be the text of the very entry being replaced, which goes as the new one
// comes in; rvalue keys and keys longer than any short-string buffer alike.
TEST_F(DictionaryTest, ReplacingWithTheEntrysOwnKeyText)
{
    CCDictionary* dict = CCDictionary::create();
    // At 100 characters the key text lives on the heap, so it is freed along with the entry that
    // owns it.
    const std::string longKey(100, 'k');
    dict->setObject(CCString::create("a"), longKey);
    dict->setObject(CCString::create("b"), "short");
    // The key passed in refers to the text of the first entry, which is the very entry being
    // replaced; that entry comes back last in the order.
    dict->setObject(CCString::create("c"), dict->firstElement()->getStrKeyString());
    EXPECT_EQ((std::vector<std::string>{"short", longKey}), stringKeys(dict));
    EXPECT_STREQ("c", dict->valueForKey(longKey)->getCString());

    std::string moved = "short";
    // An rvalue key naming an existing entry replaces it and moves "short" after the long key.
    dict->setObject(CCString::create("d"), std::move(moved));
    EXPECT_EQ((std::vector<std::string>{longKey, "short"}), stringKeys(dict));
    EXPECT_STREQ("d", dict->valueForKey("short")->getCString());
}

TEST_F(DictionaryTest, InsertionOrderSurvivesRemovals)
{
    CCDictionary* dict = CCDictionary::create();
    for (const char* key : {"x", "y", "z"}) dict->setObject(CCString::create(key), key);
    dict->removeObjectForKey("y");
    // Removing a key that is not present does nothing.
    dict->removeObjectForKey("absent");
    EXPECT_EQ((std::vector<std::string>{"x", "z"}), stringKeys(dict));
    // A key inserted again goes to the end, not back to its old place.
    dict->setObject(CCString::create("y"), "y");
    EXPECT_EQ((std::vector<std::string>{"x", "z", "y"}), stringKeys(dict));

    // Keys are given as CCStrings; an absent key in the list, and a null list, are ignored.
    CCArray* remove = CCArray::create(CCString::create("x"), CCString::create("nope"), CCString::create("y"), NULL);
    dict->removeObjectsForKeys(remove);
    dict->removeObjectsForKeys(nullptr);
    EXPECT_EQ((std::vector<std::string>{"z"}), stringKeys(dict));
}

TEST_F(DictionaryTest, ValueForKeyNeverGivesNull)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCInteger::create(5), "number");
    dict->setObject(CCString::create("text"), "string");
    // valueForKey gives an empty string both for a missing key and for a value that is not a
    // CCString.
    const struct { const char* key; const char* text; } cases[] = {
        {"number", ""}, {"string", "text"}, {"missing", ""},
    };
    for (const auto& c : cases) {
        const CCString* value = dict->valueForKey(c.key);
        ASSERT_NE(nullptr, value) << c.key;
        EXPECT_STREQ(c.text, value->getCString()) << c.key;
    }
}

TEST_F(DictionaryTest, IntegerKeys)
{
    CCDictionary* dict = CCDictionary::create();
    // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int literal; k /
    // 2 truncates toward zero, so 7 maps to 3 and -1 maps to 0.
    const int keys[] = {7, -1, 0, 2147483647, -2147483647 - 1};
    for (int k : keys) dict->setObject(CCInteger::create(k / 2), static_cast<long>(k));
    // An integer key on first insertion fixes the key kind to integer.
    EXPECT_EQ(CCDictionary::kCCDictInt, dict->getKeyType());
    EXPECT_EQ(5u, dict->count());
    for (int k : keys) {
        CCInteger* v = static_cast<CCInteger*>(dict->objectForKey(static_cast<long>(k)));
        ASSERT_NE(nullptr, v) << k;
        EXPECT_EQ(k / 2, v->getValue());
    }
    EXPECT_EQ(nullptr, dict->objectForKey(8L));
    // allKeys lists the integer keys in insertion order.
    EXPECT_EQ((std::vector<int>(std::begin(keys), std::end(keys))), intKeys(dict->allKeys()));

    CCObject* shared = CCString::create("shared");
    dict->setObject(shared, 7L);
    // Keys 7 and 0 take the shared value and move to the end in that order; allKeysForObject
    // matches values by pointer and keeps that order.
    dict->setObject(shared, 0L);
    EXPECT_EQ((std::vector<int>{7, 0}), intKeys(dict->allKeysForObject(shared)));
    EXPECT_EQ(shared, dict->objectForKey(7L));
    // No match gives an empty array, not null.
    CCArray* none = dict->allKeysForObject(dict);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->count());

    dict->removeObjectForKey(-1L);
    EXPECT_EQ(nullptr, dict->objectForKey(-1L));
    EXPECT_EQ(4u, dict->count());
}

// A table starts small and doubles as it fills: every entry stays found, in order, across
// the doublings, and removing half of them loses none of the rest.
TEST_F(DictionaryTest, EntriesSurviveTheTableGrowing)
{
    // Sizes from a few entries to thousands, each run once with string keys and once with integer
    // keys.
    for (int size : {8, 9, 200, 3000}) {
        for (bool stringKeyed : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (stringKeyed ? " string keys" : " integer keys"));
            CCDictionary* dict = CCDictionary::create();
            auto put = [&](int k) {
                if (stringKeyed)
                    dict->setObject(CCInteger::create(k), "key" + std::to_string(k));
                else
                    dict->setObject(CCInteger::create(k), static_cast<long>(k * 7919));
            };
            auto find = [&](int k) {
                return static_cast<CCInteger*>(stringKeyed ? dict->objectForKey("key" + std::to_string(k))
                                                           : dict->objectForKey(static_cast<long>(k * 7919)));
            };
            for (int k = 0; k < size; ++k) put(k);
            ASSERT_EQ(unsigned(size), dict->count());
            int expected = 0;
            bool inOrder = true;
            CCDictElement* element = NULL;
            // CCDICT_FOREACH visits entries in insertion order, and the values were inserted as 0,
            // 1, 2…, so expected counts along with them.
            CCDICT_FOREACH(dict, element)
                inOrder = inOrder && static_cast<CCInteger*>(element->getObject())->getValue() == expected++;
            EXPECT_TRUE(inOrder);
            EXPECT_EQ(size, expected);
            for (int k = 0; k < size; k += 2) {
                if (stringKeyed)
                    dict->removeObjectForKey("key" + std::to_string(k));
                else
                    dict->removeObjectForKey(static_cast<long>(k * 7919));
            }
            int found = 0, wrong = 0;
            for (int k = 0; k < size; ++k) {
                CCInteger* value = find(k);
                // An even k was removed and must be absent; an odd k must still be found with
                // value k.
                if (k % 2 == 0 ? value != NULL : !value || value->getValue() != k)
                    ++wrong;
                found += value != NULL;
            }
            EXPECT_EQ(0, wrong);
            EXPECT_EQ(size / 2, found);
            // One past the last key was never inserted.
            EXPECT_EQ(NULL, find(size));
        }
    }
}

TEST_F(DictionaryTest, KeyKindIsFixedByTheFirstInsertionAndOthersAreRefused)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), 1L);
    dict->removeAllObjects();
    EXPECT_EQ(0u, dict->count());
    // removeAllObjects keeps the integer key kind even though the dictionary is now empty.
    EXPECT_EQ(CCDictionary::kCCDictInt, dict->getKeyType());

    CCObject* o = new CCObject();
    // A string key on an integer-keyed dictionary is refused: the value is neither stored nor
    // retained.
    dict->setObject(o, "1");
    EXPECT_EQ(CCDictionary::kCCDictInt, dict->getKeyType());
    EXPECT_EQ(0u, dict->count());
    EXPECT_EQ(1u, o->retainCount());
    EXPECT_EQ(nullptr, dict->objectForKey("1"));

    CCDictionary* byString = CCDictionary::create();
    byString->setObject(o, "k");
    // Likewise an integer key on a string-keyed dictionary is refused, so the count stays at 1.
    byString->setObject(o, 4L);
    EXPECT_EQ(1u, byString->count());
    EXPECT_EQ(nullptr, byString->objectForKey(4L));
    o->release();
}

TEST_F(DictionaryTest, CopyIsDeepAndKeepsOrder)
{
    CCDictionary* src = CCDictionary::create();
    std::vector<CCString*> values;
    for (const char* key : {"b", "a", "c"}) {
        CCString* s = new CCString(std::string("v") + key);
        src->setObject(s, key);
        // src now holds each value's only reference, so a copy that retained the originals would
        // show up as a count of 2 below.
        s->release();
        values.push_back(s);
    }
    // createWithDictionary gives an autoreleased dictionary holding copies of the values, in the
    // source's key order.
    CCDictionary* copy = CCDictionary::createWithDictionary(src);
    ASSERT_NE(src, copy);
    EXPECT_EQ(1u, copy->autoreleaseCount());
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), stringKeys(copy));
    for (CCString* original : values) {
        EXPECT_EQ(1u, original->retainCount());
    }
    for (const char* key : {"a", "b", "c"}) {
        CCObject* dup = copy->objectForKey(key);
        ASSERT_NE(nullptr, dup);
        EXPECT_NE(src->objectForKey(key), dup);
        EXPECT_TRUE(dup->isEqual(src->objectForKey(key)));
        EXPECT_EQ(1u, dup->retainCount());
    }

    // copy() of an empty dictionary is owned by the caller and keeps the unknown key kind.
    CCObject* empty = CCDictionary::create()->copy();
    EXPECT_EQ(CCDictionary::kCCDictUnknown, static_cast<CCDictionary*>(empty)->getKeyType());
    empty->release();

    CCDictionary* ints = CCDictionary::create();
    ints->setObject(CCString::create("x"), 3L);
    ints->setObject(CCInteger::create(1), 4L); // cannot be copied: left out
    CCDictionary* intCopy = CCDictionary::createWithDictionary(ints);
    EXPECT_EQ(1u, intCopy->count());
    // The integer key kind carries over to the copy.
    EXPECT_EQ(CCDictionary::kCCDictInt, intCopy->getKeyType());
    EXPECT_TRUE(intCopy->objectForKey(3L)->isEqual(ints->objectForKey(3L)));
}

TEST_F(DictionaryTest, LongKeysAreStoredAndFoundWhole)
{
    // A 300-character key and another that shares its last 256 characters show that keys are
    // compared whole, not cut to a fixed length.
    const std::string head(44, 'h');
    const std::string tail(256, 't');
    const std::string longKey = head + tail;            // 300 characters
    const std::string sameTail = std::string(44, 'x') + tail; // same last 256 characters
    CCDictionary* dict = CCDictionary::create();
    CCString* first = CCString::create("first");
    CCString* second = CCString::create("second");

    dict->setObject(first, longKey);
    EXPECT_EQ(first, dict->objectForKey(longKey));
    EXPECT_EQ((std::vector<std::string>{longKey}), stringKeys(dict));

    dict->setObject(second, longKey); // a replacement, not a second entry
    EXPECT_EQ(1u, dict->count());
    EXPECT_EQ(second, dict->objectForKey(longKey));

    dict->setObject(first, sameTail);
    EXPECT_EQ(2u, dict->count());
    EXPECT_EQ(second, dict->objectForKey(longKey));
    EXPECT_EQ(first, dict->objectForKey(sameTail));
    // The 256-character tail alone is a different key.
    EXPECT_EQ(nullptr, dict->objectForKey(tail));

    dict->removeObjectForKey(longKey);
    EXPECT_EQ((std::vector<std::string>{sameTail}), stringKeys(dict));

    // Every length round-trips, including none at all.
    CCDictionary* lengths = CCDictionary::create();
    // Lengths on either side of 256, plus the empty key.
    const size_t sizes[] = {0, 1, 255, 256, 257, 1000};
    for (size_t n : sizes) lengths->setObject(CCString::create(std::to_string(n)), std::string(n, 'k'));
    EXPECT_EQ(6u, lengths->count());
    for (size_t n : sizes) {
        EXPECT_EQ(std::to_string(n), lengths->valueForKey(std::string(n, 'k'))->m_sString) << n;
    }
}

TEST_F(DictionaryTest, WalkAllowsRemovingTheCurrentEntry)
{
    CCDictionary* dict = CCDictionary::create();
    for (const char* key : {"a", "b", "c", "d"}) dict->setObject(CCString::create(key), key);
    std::string seen;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(dict, e)
    {
        seen += e->getStrKey();
        // A string-keyed element reports 0 as its integer key.
        EXPECT_EQ(0, e->getIntKey());
        // The visit count reaches 2 at b and 4 at d, so those two entries are removed while they
        // are current, and the walk still goes on to the next entry.
        if (seen.size() % 2 == 0) dict->removeObjectForKey(e->getStrKey());
    }
    EXPECT_EQ("abcd", seen);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), stringKeys(dict));

    CCDictionary* none = nullptr;
    int visits = 0;
    // A null dictionary runs the body zero times.
    CCDICT_FOREACH(none, e) ++visits;
    EXPECT_EQ(0, visits);
}

TEST_F(DictionaryTest, DestroyingTheDictionaryReleasesItsValues)
{
    std::vector<std::string> log;
    // Made with new, so the release below destroys the dictionary at once.
    CCDictionary* dict = new CCDictionary();
    for (const char* key : {"a", "b"}) {
        Probe* p = new Probe(key, &log);
        dict->setObject(p, key);
        p->release();
    }
    dict->release();
    // Destruction releases the values in insertion order, unlike CCArray, which releases from the
    // last slot down.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
}

// A value that, when destroyed, takes another key out of the dictionary holding it.
class RemovesKeyWhenDestroyed : public CCObject {
public:
    RemovesKeyWhenDestroyed(CCDictionary* dict, const char* key) : m_dict(dict), m_key(key) {}
    // The destructor removes m_key from m_dict, so it runs while that dictionary is still clearing
    // or being destroyed.
    ~RemovesKeyWhenDestroyed() override { m_dict->removeObjectForKey(m_key); }
    CCDictionary* m_dict;
    // The key pointer is stored, not copied, so its text must outlive this object; string literals
    // do.
    const char* m_key;
};

TEST_F(DictionaryTest, ValueDestructorMayRemoveOtherEntriesDuringRemoveAll)
{
    std::vector<std::string> log;
    // Each pass clears the dictionary one way: first through removeAllObjects, then through
    // destruction.
    for (bool destroy : {false, true}) {
        log.clear();
        CCDictionary* dict = new CCDictionary();
        CCObject* remover = new RemovesKeyWhenDestroyed(dict, "b");
        dict->setObject(remover, "a");
        // The remover holds key "a" and goes first; when it is destroyed it removes "b" partway
        // through the clear, and the log must still show b and c destroyed once each, in that
        // order.
        remover->release();
        for (const char* key : {"b", "c"}) {
            Probe* p = new Probe(key, &log);
            dict->setObject(p, key);
            p->release();
        }
        if (destroy) {
            dict->release();
        } else {
            dict->removeAllObjects();
            EXPECT_EQ(0u, dict->count());
            dict->release();
        }
        EXPECT_EQ((std::vector<std::string>{"b", "c"}), log) << destroy;
    }
}

} // namespace
