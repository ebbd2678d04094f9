/*
 * Checks the text that CCPrettyPrinter builds as objects accept it as a visitor. Scalars print in
 * printf style, with six decimals for floats and doubles, and strings print verbatim. Containers
 * print their opening and closing tags on new lines, with one more tab per nesting level. Arrays
 * number their entries, and sets list their members by ascending address. The render helper sets a
 * starting level, runs the visit and reads the result. The last test shows that a visitor without
 * an overload for a class falls back to visitObject.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CocoaTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCPrettyPrinter.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

using namespace cc;
using cocoa_test::CocoaTest;

namespace {

using PrettyPrinterTest = CocoaTest;

// The level sets the starting indent: level 2 puts two tabs before each container tag, as the
// Arrays test shows.
std::string render(CCObject* o, int level = 0)
{
    CCPrettyPrinter printer(level);
    o->acceptVisitor(printer);
    return printer.getResult();
}

TEST_F(PrettyPrinterTest, NestedDictionaryAndArray)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCInteger::create(1), "a");
    dict->setObject(CCArray::create(CCString::create("x"), NULL), "b");
    // Trace: the dictionary starts on a new line and its entries sit one tab in. The nested
    // array's tags reuse that tab after "b: ", and its items go one tab deeper.
    EXPECT_EQ("\n<dict>\n\ta: 1\n\tb: \n\t<array>\n\t\t00: x\n\t</array>\n</dict>", render(dict));
}

TEST_F(PrettyPrinterTest, ScalarValues)
{
    const struct { CCObject* value; const char* text; } cases[] = {
        {CCBool::create(true), "true"},
        {CCBool::create(false), "false"},
        {CCInteger::create(-5), "-5"},
        {CCFloat::create(0.5f), "0.500000"},
        {CCDouble::create(-2.25), "-2.250000"},
        {CCString::create("a \"b\"\n"), "a \"b\"\n"},
    };
    // Strings are neither quoted nor escaped, so embedded quotes and line feeds pass through
    // unchanged.
    for (const auto& c : cases) EXPECT_EQ(c.text, render(c.value));

    // Too long for a small fixed buffer.
    EXPECT_EQ(std::string("340282346638528859811704183484516925440.000000"), render(CCFloat::create(3.4028235e38f)));

    CCObject* plain = new CCObject();
    char address[32];
    // A plain CCObject prints its own address, so the expected text is built with the same %p
    // format.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(plain));
    EXPECT_EQ(address, render(plain));
    plain->release();
}

TEST_F(PrettyPrinterTest, Arrays)
{
    // An empty container still puts a blank line between its tags.
    EXPECT_EQ("\n<array>\n\n</array>", render(CCArray::create()));
    EXPECT_EQ("\n\t\t<array>\n\n\t\t</array>", render(CCArray::create(), 2));

    CCArray* many = CCArray::create();
    for (int i = 0; i < 101; ++i) many->addObject(CCString::createWithFormat("s%d", i));
    const std::string out = render(many);
    EXPECT_NE(std::string::npos, out.find("\n\t00: s0\n\t01: s1\n"));
    EXPECT_NE(std::string::npos, out.find("\n\t09: s9\n\t10: s10\n\t11: s11\n"));
    // Indices are at least two digits wide and grow when needed: entry 100 prints as "100", not as
    // a cut-off value.
    EXPECT_NE(std::string::npos, out.find("\n\t99: s99\n\t100: s100\n</array>"));
    EXPECT_EQ(0u, out.find("\n<array>\n\t00: s0"));
}

TEST_F(PrettyPrinterTest, IntegerKeyedDictionaryShowsOnlyTheSeparator)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), 42L);
    dict->setObject(CCBool::create(true), 7L);
    // Integer keys are not printed, so each entry is just a tab, ": " and the value. An empty
    // dictionary gives a blank line, like an empty array.
    EXPECT_EQ("\n<dict>\n\t: v\n\t: true\n</dict>", render(dict));
    EXPECT_EQ("\n<dict>\n\n</dict>", render(CCDictionary::create()));
}

TEST_F(PrettyPrinterTest, SetsEndWithALineFeedInAscendingAddressOrder)
{
    CCString* first = new CCString("p");
    CCString* second = new CCString("q");
    // The set orders members by address, not by insertion order, so first is made the lower
    // address before they are added in reverse.
    if (second < first) std::swap(first, second);
    CCSet* set = new CCSet();
    set->addObject(second);
    set->addObject(first);
    const std::string expected = std::string("\n<set>\n\t") + first->getCString() + "\n\t" + second->getCString() +
                                 "\n</set>\n";
    // Set members carry no index, and unlike arrays and dictionaries the closing tag is followed
    // by a line feed.
    EXPECT_EQ(expected, render(set));

    CCArray* holder = CCArray::create(set, NULL);
    // Inside an array, the set's trailing line feed and the array's own line feed leave a blank
    // line before "</array>".
    EXPECT_EQ(std::string("\n<array>\n\t00: \n\t<set>\n\t\t") + first->getCString() + "\n\t\t" +
                  second->getCString() + "\n\t</set>\n\n</array>",
              render(holder));
    set->release();
    first->release();
    second->release();
}

TEST_F(PrettyPrinterTest, ClearKeepsTheIndentLevel)
{
    CCPrettyPrinter printer(1);
    CCString::create("abc")->acceptVisitor(printer);
    EXPECT_EQ("abc", printer.getResult());
    // clear empties the text but keeps level 1, so the array that follows is still indented by one
    // tab.
    printer.clear();
    EXPECT_EQ("", printer.getResult());
    CCArray::create(CCInteger::create(3), NULL)->acceptVisitor(printer);
    EXPECT_EQ("\n\t<array>\n\t\t00: 3\n\t</array>", printer.getResult());
}

// Without its own operations, a visitor sees every class as a plain object.
class CountingVisitor : public CCDataVisitor {
public:
    void visitObject(const CCObject*) override { ++objects; }
    void visit(const CCString*) override { ++strings; }
    int objects = 0;
    int strings = 0;
};

TEST_F(PrettyPrinterTest, VisitorDispatchesByClass)
{
    CountingVisitor v;
    CCString::create("s")->acceptVisitor(v);
    CCInteger::create(1)->acceptVisitor(v);
    CCArray::create()->acceptVisitor(v);
    CCDictionary::create()->acceptVisitor(v);
    CCObject* plain = new CCObject();
    plain->acceptVisitor(v);
    plain->release();
    EXPECT_EQ(1, v.strings);
    // CCInteger, CCArray, CCDictionary and the plain object all reach visitObject, giving 4; only
    // the CCString reaches its own overload.
    EXPECT_EQ(4, v.objects);
}

} // namespace
