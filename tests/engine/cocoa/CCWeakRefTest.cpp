#include <gtest/gtest.h>

#include "cocoa/CCObject.h"
#include "cocoa/CCString.h"
#include "cocoa/CCWeakRef.h"

using namespace cc;

namespace {

// Weak references read null once their object is destroyed, in any order of making
// and dropping, and never keep the object alive.
TEST(CCWeakRefTest, ReadsNullOnceTheObjectIsGone) {
    CCString* object = new CCString("x");
    CCWeakRef<CCString> a(object);
    auto* b = new CCWeakRef<CCString>(object);
    CCWeakRef<CCString> c(*b);
    CCWeakRef<CCObject> d;
    d.reset(object);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(c.get(), object);

    delete b;  // a reference dropped first leaves the others linked
    CCString* other = new CCString("y");
    c.reset(other);
    EXPECT_EQ(c.get(), other);

    object->release();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(d.get(), nullptr);
    EXPECT_EQ(c.get(), other);

    CCWeakRef<CCString> e;
    e = c;
    other->release();
    EXPECT_EQ(c.get(), nullptr);
    EXPECT_EQ(e.get(), nullptr);
}

} // namespace
