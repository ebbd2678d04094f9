/*
 * Checks that a node with an active grid draws into the grid's texture and reaches the window only
 * through the grid's blit. An inactive grid is bypassed, and nodes and sprite batch nodes both
 * follow the grid. ShiftGrid replaces blit with a full-window textured quad moved right by a fixed
 * shift, and it counts calls. A pixel showing up shifted therefore proves the drawing went through
 * the grid. The tests also check that the window framebuffer, projection and viewport are back
 * afterwards, and that setGrid holds a reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawTest.h"
#include "draw_nodes/CCDrawNode.h"
#include "effects/CCGrid.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"

using namespace cc;
using testsupport::Pixel;
using testsupport::readPixel;

namespace {

const Pixel kRed{255, 0, 0, 255};
const Pixel kClear{0, 0, 0, 0};

// A grid whose mesh is the whole window moved right by `shift` points: what went
// through the grid shows up shifted.
class ShiftGrid : public CCGridBase {
public:
    // The texture is a zeroed 640x960 RGBA image, the window's size in the viewport check below.
    // Alias (nearest) sampling keeps shifted pixels exact. CCRefPtr::adopt takes the new texture's
    // initial reference and drops it at scope end. If initWithTexture fails, null is returned and
    // the autoreleased grid is left to the pool.
    static ShiftGrid* create(float shift)
    {
        CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        std::vector<unsigned char> pixels(640 * 960 * 4, 0);
        texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 640, 960, CCSize(640, 960));
        texture->setAliasTexParameters();
        ShiftGrid* grid = new ShiftGrid();
        grid->autorelease();
        grid->m_fShift = shift;
        return grid->initWithTexture(texture.get()) ? grid : nullptr;
    }

    // Draws the captured texture with the position-texture program, after setting its built-in
    // uniforms. The strip's corners are (x0,0), (x1,0), (x0,960), (x1,960) with texture corners 0
    // to 1, so the whole capture lands shifted by m_fShift.
    void blit() override
    {
        ++blits;
        const GLfloat x0 = m_fShift, x1 = m_fShift + 640;
        const GLfloat positions[] = {x0, 0, x1, 0, x0, 960, x1, 960};
        const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
        program->use();
        program->setUniformsForBuiltins();
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
        // Unbinding the array buffer makes the attribute pointers below refer to these local
        // arrays, which live until glDrawArrays returns.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Counts blit calls, so the tests can tell whether the grid hooks ran.
    int blits = 0;

private:
    float m_fShift = 0;
};

// A 40x40 red square from 10 to 50 with no border. It is autoreleased by CCDrawNode::create.
CCDrawNode* redSquare()
{
    CCDrawNode* node = CCDrawNode::create();
    CCPoint corners[] = {CCPoint(10, 10), CCPoint(10, 50), CCPoint(50, 50), CCPoint(50, 10)};
    node->drawPolygon(corners, 4, ccc4f(1, 0, 0, 1), 0, ccc4f(1, 0, 0, 1));
    return node;
}

using GridTest = testsupport::DrawTest;

TEST_F(GridTest, ActiveGridDrawsTheNodeThroughItsTexture)
{
    // A shift of 100 moves the square's centre from (30, 30) to (130, 30).
    ShiftGrid* grid = ShiftGrid::create(100);
    ASSERT_NE(grid, nullptr);
    CCDrawNode* node = redSquare();
    node->setGrid(grid);
    EXPECT_EQ(node->getGrid(), grid);

    // Inactive: the hooks are skipped.
    node->visit();
    EXPECT_EQ(grid->blits, 0);
    EXPECT_EQ(readPixel(30, 30), kRed);

    clear();
    grid->setActive(true);
    node->visit();
    EXPECT_EQ(grid->blits, 1);
    // Drawing went into the texture, so the square's own place on the window stays clear.
    EXPECT_EQ(readPixel(30, 30), kClear);
    EXPECT_EQ(readPixel(130, 30), kRed);

    // Drawing is back on the window with the director's projection.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // After the grid pass the window framebuffer (0) must be bound again.
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection2D);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 960);
}

TEST_F(GridTest, NodeRetainsItsGrid)
{
    // The CCRefPtr holds its own reference, so the counts below change only through setGrid.
    CCRefPtr<ShiftGrid> grid(ShiftGrid::create(0));
    ASSERT_TRUE(grid);
    const unsigned int before = grid->retainCount();
    CCNode* node = CCNode::create();
    node->setGrid(grid.get());
    // setGrid adds one reference, and clearing the grid gives it back.
    EXPECT_EQ(grid->retainCount(), before + 1);
    node->setGrid(nullptr);
    EXPECT_EQ(grid->retainCount(), before);
}

TEST_F(GridTest, BatchNodeHonoursTheGridToo)
{
    ShiftGrid* grid = ShiftGrid::create(200);
    ASSERT_NE(grid, nullptr);
    // The batch uses the grid's texture with capacity 1 and has no children. The test only checks
    // that its visit runs the grid's blit once.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(grid->getTexture(), 1);
    ASSERT_NE(batch, nullptr);
    batch->setGrid(grid);
    grid->setActive(true);
    batch->visit();
    EXPECT_EQ(grid->blits, 1);
}

} // namespace
