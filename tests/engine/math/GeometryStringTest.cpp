/*
 * Checks how the string parsers turn brace-wrapped text such as "{3,4}" into points, sizes and
 * rectangles, including which malformed inputs give the zero value and that a null pointer does
 * too. Each table case goes through the parser and its fields are compared exactly, with the input
 * text printed on failure.
 */
#include <gtest/gtest.h>

#include "cocoa/CCNS.h"

using namespace cc;

namespace {

TEST(CCPointFromString, ReadsTheTwoNumberForm)
{
    struct Case {
        const char* text;
        float x, y;
    };
    // Text outside the outer braces is ignored, but an extra or missing comma or brace inside the
    // braces rejects the whole string, and "}3,4{" shows that braces in the wrong order count as a
    // wrong shape.
    const Case cases[] = {
        {"{3,4}", 3, 4},
        {"{ 3 , 4 }", 3, 4},
        {"  {\t3,\n4}", 3, 4},
        {"junk{3,4}more junk", 3, 4},
        {"{-1.5,2e2}", -1.5f, 200},
        {"{a,4}", 0, 4},       // a piece that is no number reads as 0
        {"{3px,4}", 3, 4},     // reading stops at the first non-number character
        // Wrong shapes give the zero point.
        {"{3,4,5}", 0, 0},
        {"{3,}", 0, 0},
        {"{,4}", 0, 0},
        {"{3}", 0, 0},
        {"3,4", 0, 0},
        {"}3,4{", 0, 0},
        {"{}", 0, 0},
        {"{{3,4}", 0, 0},
        {"{3,4", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const CCPoint p = CCPointFromString(c.text);
        EXPECT_EQ(p.x, c.x) << '"' << c.text << '"';
        EXPECT_EQ(p.y, c.y) << '"' << c.text << '"';
    }
    // A null pointer is accepted and gives the zero point instead of crashing.
    EXPECT_TRUE(CCPointFromString(nullptr).equals(CCPointZero));
}

TEST(CCSizeFromString, ReadsTheTwoNumberForm)
{
    const CCSize s = CCSizeFromString("{ 128 , 64.5 }");
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(s.height, 64.5f);
    EXPECT_TRUE(CCSizeFromString("{1,2,3}").equals(CCSizeZero));
    // The size parser follows the same rules as the point parser, including the zero size for
    // three numbers and for null.
    EXPECT_TRUE(CCSizeFromString(nullptr).equals(CCSizeZero));
}

TEST(CCRectFromString, ReadsPointAndSize)
{
    struct Case {
        const char* text;
        CCRect expected;
    };
    // Each case is checked with equals, so the four fields are compared with the same small
    // epsilon the geometry types use.
    const Case cases[] = {
        {"{{1,2},{3,4}}", CCRect(1, 2, 3, 4)},
        {"{ { 1 , 2 } , { 3 , 4 } }", CCRect(1, 2, 3, 4)},
        {"{{-1.5,0},{0.25,1e1}}", CCRect(-1.5f, 0, 0.25f, 10)},
        {"x{{1,2},{3,4}}y", CCRect(1, 2, 3, 4)},
        // Wrong shapes give the zero rectangle.
        {"{{1,2},{3,4}", CCRect()},
        {"{{1,2}{3,4}}", CCRect()},
        {"{{1,2,3},{3,4}}", CCRect()},
        {"{{1,2},{3}}", CCRect()},
        {"{1,2,3,4}", CCRect()},
        {"{{1,2},{3,4},{5,6}}", CCRect(1, 2, 3, 4)},   // the content ends at the third closing brace
        {"", CCRect()},
        {"}}}{", CCRect()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CCRectFromString(c.text).equals(c.expected)) << '"' << c.text << '"';
    }
    EXPECT_TRUE(CCRectFromString(nullptr).equals(CCRectZero));
}

} // namespace
