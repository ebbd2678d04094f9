#include <gtest/gtest.h>

#include "CCDirector.h"
#include "SpriteTestSupport.h"
#include "base_nodes/CCAtlasNode.h"
#include "cocoa/CCRefPtr.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTextureAtlas.h"

using cc::CCRefPtr;
using cc::CCTexture2D;
using cc::CCTextureAtlas;
using cc::ccV3F_C4B_T2F_Quad;
using namespace spritetest;

namespace {

// A quad told apart by its top-left x.
ccV3F_C4B_T2F_Quad tagged(float tag)
{
    ccV3F_C4B_T2F_Quad q = {};
    q.tl.vertices.x = tag;
    return q;
}

// An axis-aligned quad covering (x, y, w, h) in window pixels, with the whole texture.
ccV3F_C4B_T2F_Quad square(float x, float y, float w, float h, cc::ccColor4B color)
{
    ccV3F_C4B_T2F_Quad q = {};
    q.bl = {{x, y, 0}, color, {0, 1}};
    q.br = {{x + w, y, 0}, color, {1, 1}};
    q.tl = {{x, y + h, 0}, color, {0, 0}};
    q.tr = {{x + w, y + h, 0}, color, {1, 0}};
    return q;
}

std::vector<float> tags(CCTextureAtlas* atlas)
{
    std::vector<float> out;
    for (unsigned i = 0; i < atlas->getTotalQuads(); ++i)
        out.push_back(atlas->quads()[i].tl.vertices.x);
    return out;
}

class TextureAtlasTest : public SpriteTest {
protected:
    // A white 2 x 2 texture, so quads show their vertex colours.
    CCTexture2D* white()
    {
        write("white.png", pngOf(2, 2, [](unsigned, unsigned) { return kWhite; }));
        CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage("white.png");
        texture->setAliasTexParameters();
        return texture;
    }

    CCRefPtr<CCTextureAtlas> atlas(unsigned capacity, CCTexture2D* texture = nullptr)
    {
        CCRefPtr<CCTextureAtlas> a = CCRefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
        EXPECT_TRUE(a->initWithTexture(texture, capacity));
        return a;
    }

    // Draws the atlas's first n quads with the vertex-colour program.
    void drawAtlas(CCTextureAtlas* a, unsigned n)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        cc::CCGLProgram* program = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        a->drawNumberOfQuads(n, 0);
    }
};

TEST_F(TextureAtlasTest, IndicesMakeTwoTrianglesPerQuad)
{
    CCRefPtr<CCTextureAtlas> a = atlas(3);
    const GLushort* quad2 = a->indices() + 2 * 6;
    EXPECT_EQ(std::vector<GLushort>(quad2, quad2 + 6), (std::vector<GLushort>{8, 9, 10, 11, 10, 9}));
    EXPECT_EQ(a->getTotalQuads(), 0u);
    EXPECT_EQ(a->getCapacity(), 3u);
}

TEST_F(TextureAtlasTest, UpdateInsertAndRemoveMoveQuadsInPlace)
{
    CCRefPtr<CCTextureAtlas> a = atlas(8);
    ccV3F_C4B_T2F_Quad q0 = tagged(10), q1 = tagged(11), q5 = tagged(15), q9 = tagged(19);
    a->updateQuad(&q0, 0);
    a->updateQuad(&q1, 1);
    // Writing past the quads in use takes the gap into use with what it held.
    a->updateQuad(&q5, 5);
    EXPECT_EQ(tags(a.get()), (std::vector<float>{10, 11, 0, 0, 0, 15}));

    a->removeAllQuads();
    for (float t : {1.0f, 2.0f, 3.0f}) {
        ccV3F_C4B_T2F_Quad q = tagged(t);
        a->updateQuad(&q, a->getTotalQuads());
    }
    a->insertQuad(&q9, 0);
    EXPECT_EQ(tags(a.get()), (std::vector<float>{19, 1, 2, 3}));
    a->removeQuadAtIndex(0);
    EXPECT_EQ(tags(a.get()), (std::vector<float>{1, 2, 3}));
    a->insertQuad(&q9, 3);  // at the end
    EXPECT_EQ(tags(a.get()), (std::vector<float>{1, 2, 3, 19}));
    a->increaseTotalQuadsWith(2);
    EXPECT_EQ(a->getTotalQuads(), 6u);
}

// Requests that would write outside the arrays change nothing and say why.
TEST_F(TextureAtlasTest, RefusesWritesOutsideItsQuads)
{
    CCRefPtr<CCTextureAtlas> a = atlas(2);
    ccV3F_C4B_T2F_Quad q = tagged(7);
    a->updateQuad(&q, 2);
    EXPECT_EQ(a->getTotalQuads(), 0u);
    a->insertQuad(&q, 1);  // past the quads in use
    EXPECT_EQ(a->getTotalQuads(), 0u);
    a->removeQuadAtIndex(0);
    EXPECT_EQ(a->getTotalQuads(), 0u);
    a->insertQuad(&q, 0);
    a->insertQuad(&q, 0);
    a->insertQuad(&q, 0);  // full
    EXPECT_EQ(tags(a.get()), (std::vector<float>{7, 7}));
    a->increaseTotalQuadsWith(1);
    EXPECT_EQ(a->getTotalQuads(), 2u);
    EXPECT_TRUE(logged({"texture atlas", "quad 2 refused"}));
    EXPECT_TRUE(logged({"texture atlas", "insertion at 0 refused, 2 of 2"}));

    // Four vertices per quad must stay within 16-bit indices.
    CCRefPtr<CCTextureAtlas> big = CCRefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    EXPECT_FALSE(big->initWithTexture(nullptr, CCTextureAtlas::kMaxQuads + 1));
    EXPECT_EQ(big->getCapacity(), 0u);
    EXPECT_TRUE(a->resizeCapacity(CCTextureAtlas::kMaxQuads));
    EXPECT_FALSE(a->resizeCapacity(CCTextureAtlas::kMaxQuads + 1));
    EXPECT_EQ(a->getCapacity(), CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(tags(a.get()), (std::vector<float>{7, 7}));
    const GLushort* last = a->indices() + (CCTextureAtlas::kMaxQuads - 1) * 6;
    EXPECT_EQ(last[3], 65535);
}

TEST_F(TextureAtlasTest, ResizeKeepsQuadsAndZeroesNewOnes)
{
    CCRefPtr<CCTextureAtlas> a = atlas(5);
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        ccV3F_C4B_T2F_Quad q = tagged(t);
        a->updateQuad(&q, a->getTotalQuads());
    }
    ASSERT_TRUE(a->resizeCapacity(2));
    EXPECT_EQ(tags(a.get()), (std::vector<float>{1, 2}));
    ASSERT_TRUE(a->resizeCapacity(10));
    EXPECT_EQ(a->getCapacity(), 10u);
    EXPECT_EQ(tags(a.get()), (std::vector<float>{1, 2}));
    const ccV3F_C4B_T2F_Quad zero = {};
    for (unsigned i = 2; i < 10; ++i)
        EXPECT_EQ(std::memcmp(&a->quads()[i], &zero, sizeof zero), 0) << i;
    const GLushort* quad9 = a->indices() + 9 * 6;
    EXPECT_EQ(quad9[0], 36);
}

// What is drawn comes from the vertex buffer, which is filled only when the quads changed
// or when more quads are drawn than it holds.
TEST_F(TextureAtlasTest, UploadsOnlyChangedOrMissingQuads)
{
    CCRefPtr<CCTextureAtlas> a = atlas(4, white());
    ccV3F_C4B_T2F_Quad left = square(0, 0, 10, 10, {255, 0, 0, 255});
    ccV3F_C4B_T2F_Quad right = square(20, 0, 10, 10, {0, 0, 255, 255});
    a->updateQuad(&left, 0);
    a->updateQuad(&right, 1);

    const unsigned draws = cc::g_uNumberOfDraws;
    drawAtlas(a.get(), 1);
    EXPECT_EQ(cc::g_uNumberOfDraws, draws + 1);
    EXPECT_EQ(readPixel(5, 5), kRed);
    EXPECT_EQ(readPixel(25, 5), kNone);

    // Written behind the atlas's back: the buffer keeps the old colour...
    ccV3F_C4B_T2F_Quad* quads = a->getQuads();
    a->setDirty(false);
    quads[0].bl.colors = quads[0].br.colors = quads[0].tl.colors = quads[0].tr.colors = {0, 255, 0, 255};
    // ...but a longer draw needs the second quad, which was never uploaded.
    drawAtlas(a.get(), 2);
    EXPECT_EQ(readPixel(25, 5), kBlue);
    EXPECT_EQ(readPixel(5, 5), kGreen);

    quads[0].bl.colors = quads[0].br.colors = quads[0].tl.colors = quads[0].tr.colors = {255, 0, 0, 255};
    drawAtlas(a.get(), 2);
    EXPECT_EQ(readPixel(5, 5), kGreen);
    a->setDirty(true);
    drawAtlas(a.get(), 2);
    EXPECT_EQ(readPixel(5, 5), kRed);

    // Nothing to draw: no draw call.
    drawAtlas(a.get(), 0);
    EXPECT_EQ(cc::g_uNumberOfDraws, draws + 4);
}

// A node of 16 x 16 cells that shows its first cells across the window's corner.
class CellNode : public cc::CCAtlasNode {
public:
    void updateAtlasValues() override
    {
        for (unsigned i = 0; i < m_pTextureAtlas->getCapacity(); ++i) {
            ccV3F_C4B_T2F_Quad q = square(16.0f * i, 0, 16, 16, {255, 255, 255, 255});
            m_pTextureAtlas->updateQuad(&q, i);
        }
    }
};

TEST_F(TextureAtlasTest, AtlasNodeCountsCellsAndTintsWithOneColour)
{
    write("cells.png", pngOf(256, 64, [](unsigned, unsigned) { return kWhite; }));
    CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage("cells.png");
    ASSERT_TRUE(texture->hasPremultipliedAlpha());

    CCRefPtr<CellNode> node = CCRefPtr<CellNode>::adopt(new CellNode());
    ASSERT_TRUE(node->initWithTexture(texture, 16, 16, 3));
    EXPECT_EQ(node->getItemsPerRow(), 16u);
    EXPECT_EQ(node->getItemsPerColumn(), 4u);
    EXPECT_EQ(node->getBlendFunc().src, GLenum(GL_ONE));

    // Premultiplied: the colour passed on follows the opacity, the one asked for stays.
    node->setOpacity(128);
    node->setColor(cc::ccc3(255, 0, 0));
    EXPECT_EQ(node->getDisplayedColor().r, 128);
    EXPECT_EQ(node->getColor().r, 255);
    node->setOpacity(255);
    EXPECT_EQ(node->getDisplayedColor().r, 255);

    node->updateAtlasValues();
    node->setQuadsToDraw(2);
    render(node.get());
    EXPECT_EQ(readPixel(8, 8), kRed);
    EXPECT_EQ(readPixel(24, 8), kRed);
    EXPECT_EQ(readPixel(40, 8), kNone);

    // Cells counted in pixels of a texture twice the size at content scale 2.
    cc::CCDirector::sharedDirector()->setContentScaleFactorForTesting(2.0f);
    write("cells2.png", pngOf(512, 128, [](unsigned, unsigned) { return kWhite; }));
    CCRefPtr<CellNode> scaled = CCRefPtr<CellNode>::adopt(new CellNode());
    scaled->setIgnoreContentScaleFactor(true);
    ASSERT_TRUE(scaled->initWithTexture(cc::CCTextureCache::sharedTextureCache()->addImage("cells2.png"), 32, 32, 1));
    EXPECT_EQ(scaled->getItemsPerRow(), 16u);
    EXPECT_EQ(scaled->getItemsPerColumn(), 4u);

    // Zero-sized cells fit nowhere; an atlas too big for 16-bit indices fails the init.
    CCRefPtr<CellNode> empty = CCRefPtr<CellNode>::adopt(new CellNode());
    EXPECT_TRUE(empty->initWithTexture(texture, 0, 0, 1));
    EXPECT_EQ(empty->getItemsPerRow(), 0u);
    CCRefPtr<CellNode> huge = CCRefPtr<CellNode>::adopt(new CellNode());
    EXPECT_FALSE(huge->initWithTexture(texture, 16, 16, CCTextureAtlas::kMaxQuads + 1));
}

} // namespace
