/*
 * Checks the draw node's vertex records and rendered pixels, and the solid-rect and solid-poly
 * primitives. DrawNodeProbe reads the node's protected buffer fields, so tests can count records
 * and compare single vertices through expectVertex. The first tests inspect drawPolygon's records,
 * its refusal of short or null input and how the buffer grows. The others render through visit()
 * or the primitives, count draw calls with g_uNumberOfDraws and read the window back with
 * readPixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "CCDirector.h"
#include "DrawTest.h"
#include "draw_nodes/CCDrawNode.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "math/kmGL.h"

using namespace cc;
using testsupport::Pixel;
using testsupport::nearPixel;
using testsupport::readPixel;

namespace {

// Reads the node's vertex records.
class DrawNodeProbe : public CCDrawNode {
public:
    // Builds the probe the same way a create() factory would: it inits, then autoreleases. A
    // failed init is reported through EXPECT_TRUE, but the node is still returned.
    static DrawNodeProbe* create()
    {
        DrawNodeProbe* node = new DrawNodeProbe();
        EXPECT_TRUE(node->init());
        node->autorelease();
        return node;
    }
    // Capacity and count are both measured in vertex records, not bytes.
    unsigned int capacity() const { return m_uBufferCapacity; }
    int count() const { return m_nBufferCount; }
    // No bounds check, so i must be below count().
    const ccV2F_C4B_T2F& vertex(int i) const { return m_pBuffer[i]; }
};

const ccColor4F kRed = ccc4f(1, 0, 0, 1);
const ccColor4F kGreen = ccc4f(0, 1, 0, 1);
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kGreenPixel{0, 255, 0, 255};
const Pixel kClear{0, 0, 0, 0};

// Positions must match within 1e-4 and texture coordinates within 1e-6. Colour bytes must match
// exactly, because the node converts float colours to bytes.
void expectVertex(const ccV2F_C4B_T2F& v, float x, float y, ccColor4B colour, float u, float t)
{
    EXPECT_NEAR(v.vertices.x, x, 1e-4f);
    EXPECT_NEAR(v.vertices.y, y, 1e-4f);
    EXPECT_EQ(v.colors.r, colour.r);
    EXPECT_EQ(v.colors.g, colour.g);
    EXPECT_EQ(v.colors.b, colour.b);
    EXPECT_EQ(v.colors.a, colour.a);
    EXPECT_NEAR(v.texCoords.u, u, 1e-6f);
    EXPECT_NEAR(v.texCoords.v, t, 1e-6f);
}

using DrawNodeTest = testsupport::DrawTest;

// A clockwise square of side 10: 2 fill triangles and 8 edge triangles whichever the
// border; a border shows only with both width and alpha above 0.
TEST_F(DrawNodeTest, SquareBecomesFillAndEdgeStrips)
{
    struct Case {
        float width;
        float borderAlpha;
        bool outline;
    };
    // Only the third case draws a border: width 0 in the first and alpha 0 in the second each turn
    // it off.
    const Case cases[] = {{0, 1, false}, {2, 0, false}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", border alpha " << c.borderAlpha);
        DrawNodeProbe* node = DrawNodeProbe::create();
        CCPoint square[] = {CCPoint(0, 0), CCPoint(0, 10), CCPoint(10, 10), CCPoint(10, 0)};
        node->drawPolygon(square, 4, ccc4f(1, 0.5f, 0, 1), c.width, ccc4f(0, 0, 1, c.borderAlpha));
        // For 4 points this is (4 - 2) fill triangles times 3 plus 4 edges times 2 triangles times
        // 3, so 6 + 24 = 30 records.
        ASSERT_EQ(node->count(), 30);

        // The fill's green of 0.5 is stored as byte 127.
        const ccColor4B fill = ccc4(255, 127, 0, 255);
        // Alpha 1 gives byte 255 and alpha 0 gives 0, matching the three cases.
        const ccColor4B border = ccc4(0, 0, 255, GLubyte(c.borderAlpha * 255));
        // The fill is inset half a unit unless a border covers the edge.
        const float in = c.outline ? 0.0f : 0.5f;
        // The fill is a fan from the first point. Records 0-2 are points 0, 1, 2, and records 3-5
        // are points 0, 2, 3, so record 5 is the fourth corner.
        expectVertex(node->vertex(0), in, in, fill, 0, 0);
        expectVertex(node->vertex(1), in, 10 - in, fill, 0, 0);
        expectVertex(node->vertex(2), 10 - in, 10 - in, fill, 0, 0);
        expectVertex(node->vertex(5), 10 - in, in, fill, 0, 0);

        // First edge, (0, 0) to (0, 10), outward normal (-1, 0); the corners move
        // along the miter, sqrt(2) x width from the corner.
        const float w = c.outline ? c.width : 0.5f;
        const ccColor4B edge = c.outline ? border : fill;
        // The inner edge of a border has u = 1 and the inner edge of the fringe has u = 0. The
        // outer edge always has u = -1.
        const float innerU = c.outline ? 1.0f : 0.0f;
        expectVertex(node->vertex(6), w, w, edge, innerU, 0);            // inner0
        expectVertex(node->vertex(7), w, 10 - w, edge, innerU, 0);       // inner1
        expectVertex(node->vertex(8), -w, 10 + w, edge, -1, 0);          // outer1
        expectVertex(node->vertex(10), -w, -w, edge, -1, 0);             // outer0
        // With w = 2, outer0 sits at (-2, -2), about 2.828 from the corner.
        EXPECT_NEAR(std::hypot(node->vertex(10).vertices.x, node->vertex(10).vertices.y), std::sqrt(2.0f) * w, 1e-4f);
    }
}

TEST_F(DrawNodeTest, FewerThanThreePointsAreRefused)
{
    DrawNodeProbe* node = DrawNodeProbe::create();
    CCPoint points[] = {CCPoint(0, 0), CCPoint(10, 0)};
    // Counts 0, 1 and 2 are all too few for a polygon. The null call below shows a null point
    // array is refused even with a count of 4.
    for (unsigned int n : {0u, 1u, 2u})
        node->drawPolygon(points, n, kRed, 1, kGreen);
    node->drawPolygon(nullptr, 4, kRed, 1, kGreen);
    EXPECT_EQ(node->count(), 0);
    // Refused calls leave the buffer at its starting capacity, with no growth.
    EXPECT_EQ(node->capacity(), 512u);
    node->visit();  // an empty node draws nothing, without error
}

TEST_F(DrawNodeTest, BufferStartsAt512AndDoubles)
{
    DrawNodeProbe* node = DrawNodeProbe::create();
    std::vector<unsigned int> capacities;
    for (int i = 0; i < 100; ++i) {
        CCPoint quad[] = {CCPoint(0, 0), CCPoint(0, 1), CCPoint(1, 1), CCPoint(1, 0)};
        node->drawPolygon(quad, 4, kRed, 0, kRed);
        // Records only the capacities at which the buffer grew, so the list shows each doubling
        // once.
        if (capacities.empty() || capacities.back() != node->capacity())
            capacities.push_back(node->capacity());
        if (i == 16) {
            EXPECT_EQ(node->capacity(), 512u) << "17 quads of 30 records fit the first buffer";
        }
    }
    // 18 quads need 540 records (past 512), 35 need 1050 (past 1024) and 69 need 2070 (past 2048).
    // The 3000 records of 100 quads fit in 4096.
    EXPECT_EQ(capacities, (std::vector<unsigned int>{512, 1024, 2048, 4096}));
    EXPECT_EQ(node->count(), 3000);
}

TEST_F(DrawNodeTest, PolygonDrawsFillInsideAndBorderAcrossTheEdges)
{
    DrawNodeProbe* node = DrawNodeProbe::create();
    CCPoint square[] = {CCPoint(100, 100), CCPoint(100, 200), CCPoint(200, 200), CCPoint(200, 100)};
    node->drawPolygon(square, 4, kRed, 4, kGreen);
    // The global draw counter proves that one visit issues a single draw for fill and border
    // together.
    const unsigned int drawsBefore = g_uNumberOfDraws;
    node->visit();
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);

    EXPECT_EQ(readPixel(150, 150), kRedPixel);
    // The border spans 4 units on both sides of each edge.
    for (int x : {97, 100, 102})
        EXPECT_EQ(readPixel(x, 150), kGreenPixel) << x;
    // Row 202 lies 2 units above the top edge at 200, so it is inside the border.
    EXPECT_EQ(readPixel(150, 202), kGreenPixel);
    // Column 93 is beyond the 4-unit border that starts at 96. Row 206 likewise lies past 204.
    EXPECT_EQ(readPixel(93, 150), kClear);
    EXPECT_EQ(readPixel(150, 206), kClear);

    // A later polygon goes into the same buffer and the same single draw.
    CCPoint triangle[] = {CCPoint(300, 300), CCPoint(350, 400), CCPoint(400, 300)};
    node->drawPolygon(triangle, 3, kGreen, 0, kGreen);
    // Clears the window so the next checks see only what this second visit draws.
    testsupport::DrawTest::clear();
    node->visit();
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 2);
    EXPECT_EQ(readPixel(350, 330), kGreenPixel);
    // The square is drawn again from the same buffer in that single draw.
    EXPECT_EQ(readPixel(150, 150), kRedPixel);
}

TEST_F(DrawNodeTest, SolidRectDrawsWithTheCurrentMatrices)
{
    kmGLPushMatrix();
    // The translation is applied through the kmGL matrix stack. The primitive uses it at call
    // time, so popping before the pixel checks is fine.
    kmGLTranslatef(50, 60, 0);
    const unsigned int drawsBefore = g_uNumberOfDraws;
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(100, 50), ccc4f(0, 0, 1, 1));
    kmGLPopMatrix();
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);

    const Pixel blue{0, 0, 255, 255};
    // The rect covers x 50 to 150 and y 60 to 110. The checks below probe the first and last
    // inside pixels and the first pixels just outside.
    EXPECT_EQ(readPixel(50, 60), blue);
    EXPECT_EQ(readPixel(149, 109), blue);
    EXPECT_EQ(readPixel(49, 80), kClear);
    EXPECT_EQ(readPixel(151, 80), kClear);
    EXPECT_EQ(readPixel(100, 111), kClear);

    // A fan from the first point: a triangle, then the program is let go and taken again.
    ccDrawFree();
    const CCPoint triangle[] = {CCPoint(300, 300), CCPoint(400, 300), CCPoint(300, 400)};
    ccDrawSolidPoly(triangle, 3, ccc4f(0, 1, 0, 1));
    // Compared with nearPixel rather than exactly, since this pixel is near the triangle's corner.
    EXPECT_TRUE(nearPixel(readPixel(310, 310), kGreenPixel));
    // (390, 390) lies past the hypotenuse x + y = 700, so it stays clear.
    EXPECT_EQ(readPixel(390, 390), kClear);
}

} // namespace
