/*
 * Checks CCParticleSystemQuad: the texture coordinates written into its quads, the quad corners
 * and colours built from a particle, resizing the particle total, and drawing. It also checks that
 * an emitter created from a seeded particle list runs the same way each time. Several tests cover
 * emitters inside a CCParticleBatchNode, where each emitter holds a block of consecutive quads in
 * the batch's shared atlas. QuadProbe exposes the protected quad and particle arrays. Drawing
 * tests read back pixels after clear() and count draw calls through g_uNumberOfDraws.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "ParticleTestSupport.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace cc;
using namespace particletest;
using testsupport::Pixel;
using testsupport::readPixel;

namespace {

// Transparent black, what readPixel gives where nothing was drawn.
const Pixel kClear{0, 0, 0, 0};

class QuadProbe : public CCParticleSystemQuad {
public:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT needs a function returning void.
    static QuadProbe* make(unsigned int particles)
    {
        QuadProbe* e = new QuadProbe();
        e->autorelease();
        EXPECT_TRUE(e->initWithTotalParticles(particles));
        return e;
    }
    // i must be below the emitter's allocated particle count.
    const ccV3F_C4B_T2F_Quad& quad(unsigned int i) const { return m_pQuads[i]; }
    const tCCParticle& particle(unsigned int i) const { return m_pParticles[i]; }
};

// A still emitter: particles of the given size and colour at the emitter's origin,
// living 10 s, one a second unless emission is stopped.
void stillParticles(CCParticleSystem* e, float size, ccColor4F colour)
{
    // kCCParticleStartSizeEqualToEndSize keeps each particle's size constant, and equal start and
    // end colours keep its colour constant, so the pixels checked do not change as particles age.
    e->setLife(10);
    e->setStartSize(size);
    e->setEndSize(kCCParticleStartSizeEqualToEndSize);
    e->setStartColor(colour);
    e->setEndColor(colour);
    e->setEmissionRate(0);
}

class ParticleQuadTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // A 4 x 4 opaque white texture, shared by tests that only need something to draw with.
        white = testsupport::makeTexture(4, 4, std::vector<GLubyte>(4 * 4 * 4, 255));
    }

    template <class T>
    T* keep(T* emitter)
    {
        emitters.push_back(emitter);
        return emitter;
    }
    CCRefPtr<CCTexture2D> white;
};

void expectTexCoords(const ccV3F_C4B_T2F_Quad& q, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, top);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, top);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, bottom);
}

TEST_F(ParticleQuadTest, TextureRectangleIsShrunkByHalfATexel)
{
    struct Case {
        float scale;
        unsigned int side;
        float denominator, last;
    };
    // Each edge moves half a texel inward: u runs from (2 x left + 1) / (2 x width) to (2 x right
    // - 1) / (2 x width). A 32-point rectangle on a 64 px texture gives 1/128 .. 63/128. At scale
    // 2 the rectangle covers 64 px of 128, giving 1/256 .. 127/256.
    for (const Case& c : {Case{1, 64, 128, 63}, Case{2, 128, 256, 127}}) {
        SCOPED_TRACE(c.scale);
        // The rectangle is in points and the content scale turns it into pixels, so the same
        // rectangle covers twice the texels at scale 2.
        director->setContentScaleFactorForTesting(c.scale);
        CCRefPtr<CCTexture2D> texture =
            testsupport::makeTexture(c.side, c.side, std::vector<GLubyte>(size_t(c.side) * c.side * 4, 255));
        QuadProbe* e = keep(QuadProbe::make(3));
        e->setTextureWithRect(texture.get(), CCRect(0, 0, 32, 32));
        for (unsigned int i = 0; i < 3; ++i)
            expectTexCoords(e->quad(i), 1 / c.denominator, 1 / c.denominator, c.last / c.denominator,
                            c.last / c.denominator);
    }
}

TEST_F(ParticleQuadTest, SameTextureAgainOnlyMovesTheRectangle)
{
    QuadProbe* e = keep(QuadProbe::make(2));
    e->setTexture(white.get());
    // For this texture, setTexture chooses straight-alpha blending.
    EXPECT_EQ(e->getBlendFunc().src, GLenum(GL_SRC_ALPHA)) << "straight alpha";
    e->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    e->setOpacityModifyRGB(true);
    // Given the texture it already has, only the texture coordinates move; the blend function and
    // the opacity flag set just before are kept. A 2 x 2 rectangle on the 4 x 4 texture gives 1/8
    // .. 3/8.
    e->setTextureWithRect(white.get(), CCRect(0, 0, 2, 2));
    EXPECT_EQ(e->getBlendFunc().src, GLenum(GL_ONE));
    EXPECT_EQ(e->getBlendFunc().dst, GLenum(GL_ONE));
    EXPECT_TRUE(e->getOpacityModifyRGB());
    expectTexCoords(e->quad(0), 1.0f / 8, 1.0f / 8, 3.0f / 8, 3.0f / 8);
}

TEST_F(ParticleQuadTest, QuadCornersFollowSizeRotationAndColour)
{
    QuadProbe* e = keep(QuadProbe::make(1));
    tCCParticle p = {};
    p.size = 10;
    p.color = ccc4f(1, 0.5f, 0, 0.5f);
    // A particle of size 10 centred at (100, 50) reaches 5 each way: x 95..105 and y 45..55.
    e->updateQuadWithParticle(&p, CCPoint(100, 50));
    const ccV3F_C4B_T2F_Quad& q = e->quad(0);
    EXPECT_FLOAT_EQ(q.tl.vertices.x, 95);
    EXPECT_FLOAT_EQ(q.tl.vertices.y, 55);
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 95);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 45);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 105);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 55);
    EXPECT_FLOAT_EQ(q.br.vertices.x, 105);
    EXPECT_FLOAT_EQ(q.br.vertices.y, 45);
    for (const ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        // Colour bytes are component x 255 truncated, so 0.5 becomes 127.
        EXPECT_EQ(v->colors.r, 255);
        EXPECT_EQ(v->colors.g, 127);
        EXPECT_EQ(v->colors.b, 0);
        EXPECT_EQ(v->colors.a, 127);
    }

    // Premultiplied by the particle's alpha when opacity modifies the colour.
    e->setOpacityModifyRGB(true);
    // A quarter turn clockwise: the top-left corner goes to the top-right.
    p.rotation = 90;
    e->updateQuadWithParticle(&p, CCPoint(100, 50));
    // Premultiplied, red is 1 x 0.5 -> 127 and green is 0.5 x 0.5 = 0.25 -> 63. Alpha stays at
    // 127.
    EXPECT_EQ(q.tl.colors.r, 127);
    EXPECT_EQ(q.tl.colors.g, 63);
    EXPECT_EQ(q.tl.colors.a, 127);
    // The clockwise quarter turn moves the top-left corner from (95, 55) to (105, 55) and the
    // bottom-right corner to (95, 45).
    EXPECT_NEAR(q.tl.vertices.x, 105, 1e-4f);
    EXPECT_NEAR(q.tl.vertices.y, 55, 1e-4f);
    EXPECT_NEAR(q.br.vertices.x, 95, 1e-4f);
    EXPECT_NEAR(q.br.vertices.y, 45, 1e-4f);
}

TEST_F(ParticleQuadTest, ChangingTheTotalRestartsAndKeepsTheTextureRectangle)
{
    QuadProbe* e = keep(QuadProbe::make(50));
    e->setTextureWithRect(white.get(), CCRect(0, 0, 2, 2));
    stillParticles(e, 4, ccc4f(1, 1, 1, 1));
    // Emission rate is zero, so particles come only from addParticle, and the update counts the
    // five.
    for (int i = 0; i < 5; ++i)
        e->addParticle();
    e->update(0.1f);
    ASSERT_EQ(e->getParticleCount(), 5u);

    // Growing reallocates: both totals become 80, and the texture rectangle is written again into
    // every quad, including the new last one, index 79.
    e->setTotalParticles(80);
    EXPECT_EQ(e->getTotalParticles(), 80u);
    EXPECT_EQ(e->getAllocatedParticles(), 80u);
    for (unsigned int i : {0u, 79u})
        expectTexCoords(e->quad(i), 1.0f / 8, 1.0f / 8, 3.0f / 8, 3.0f / 8);
    e->update(0.1f);
    EXPECT_EQ(e->getParticleCount(), 0u) << "the live particles went with the old memory";

    for (int i = 0; i < 5; ++i)
        e->addParticle();
    // Shrinking only lowers the total, but the system still restarts and stays active.
    e->setTotalParticles(30);
    EXPECT_EQ(e->getTotalParticles(), 30u);
    EXPECT_EQ(e->getAllocatedParticles(), 80u) << "shrinking keeps the memory";
    EXPECT_TRUE(e->isActive());
    e->update(0.1f);
    EXPECT_EQ(e->getParticleCount(), 0u) << "restarted: every live particle died";

    // Beyond what 16-bit indices reach.
    e->setTotalParticles(kCCParticleMaxParticles + 1);
    EXPECT_EQ(e->getTotalParticles(), 30u);
}

TEST_F(ParticleQuadTest, DrawsTheLiveParticlesInOneCall)
{
    QuadProbe* e = keep(QuadProbe::make(10));
    stillParticles(e, 20, ccc4f(1, 0, 0, 1));
    e->setPosition(CCPoint(200, 300));

    // Without a texture: no draw at all.
    e->addParticle();
    e->update(0.1f);
    // g_uNumberOfDraws counts draw calls, so differences from this snapshot are draws made by
    // visit().
    unsigned int draws = g_uNumberOfDraws;
    e->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws);
    EXPECT_EQ(readPixel(200, 300), kClear);

    e->setTexture(white.get());
    e->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    // A 20-wide particle at (200, 300) covers 190..210 on both axes, so (205, 305) is lit and
    // (215, 300) is not.
    EXPECT_EQ(readPixel(200, 300), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(205, 305), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(215, 300), kClear);

    // No live particle: a draw of nothing.
    e->resetSystem();
    e->update(0.1f);
    clear();
    e->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws + 2);
    EXPECT_EQ(readPixel(200, 300), kClear);
}

// A seeded list with an embedded image emits, ages and dies the same way on every run
// of scheduler ticks, and draws.
TEST_F(ParticleQuadTest, SeededListWithEmbeddedImageRunsAndDrawsTheSameEveryTime)
{
    // Builds a gravity-mode list with an embedded 8 x 8 opaque white image and a file name, then
    // adds a short duration, wide speed, angle and life variances, and full alpha.
    Entries list = with(with(gravityList(), "textureImageData", embeddedPng(8, {255, 255, 255, 255})),
                        "textureFileName", "spark.png");
    for (const auto& extra : Entries{{"duration", "0.5"}, {"speedVariance", "40"}, {"angleVariance", "180"},
                                     {"particleLifespanVariance", "0.5"}, {"startColorAlpha", "1"},
                                     {"finishColorAlpha", "1"}})
        list = with(list, extra.first, extra.second);
    writeList("effects/burst.plist", list);

    struct Run {
        std::vector<unsigned char> pixels;
        unsigned int peak = 0;
        unsigned int left = 0;
    };
    auto run = [this]() {
        // Re-seeding rand before each run makes the random variances repeat, which the comparison
        // of the two runs depends on.
        srand(99);
        CCParticleSystemQuad* e = keep(CCParticleSystemQuad::create("effects/burst.plist"));
        EXPECT_NE(e, nullptr);
        Run r;
        if (!e)
            return r;
        e->setPosition(CCPoint(320, 480));
        // onEnter lets the scheduler's ticks drive the emitter, and onExit at the end undoes it.
        e->onEnter();
        CCScheduler* scheduler = director->getScheduler();
        // 45 ticks of 1/60 s make 0.75 s, past the 0.5 s duration, recording the highest live
        // count on the way.
        for (int i = 0; i < 45; ++i) {
            scheduler->update(1.0f / 60);
            r.peak = std::max(r.peak, e->getParticleCount());
        }
        clear();
        e->visit();
        r.pixels.resize(200 * 200 * 4);
        // Reads a 200 x 200 block centred on the emitter at (320, 480).
        glReadPixels(220, 380, 200, 200, GL_RGBA, GL_UNSIGNED_BYTE, r.pixels.data());
        // Lives end by 0.5 s + 2.5 s at the latest.
        for (int i = 0; i < 150; ++i)
            scheduler->update(1.0f / 60);
        r.left = e->getParticleCount();
        e->onExit();
        return r;
    };
    const Run first = run();
    const Run second = run();
    EXPECT_GT(first.peak, 10u) << "emitted";
    EXPECT_EQ(first.left, 0u) << "all died after the duration";
    EXPECT_EQ(first.peak, second.peak);
    size_t lit = 0;
    // Counts pixels with non-zero alpha, the fourth byte of each RGBA pixel.
    for (size_t i = 3; i < first.pixels.size(); i += 4)
        lit += first.pixels[i] != 0;
    EXPECT_GT(lit, 100u) << "drew";
    EXPECT_TRUE(first.pixels == second.pixels) << "the same particles in the same places";
}

TEST_F(ParticleQuadTest, BatchNodeDrawsSeveralEmittersInOneCall)
{
    // Capacity 4, yet the atlas ends up holding 8 quads, so adding emitters grows it.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(white.get(), 4);
    ASSERT_NE(batch, nullptr);
    QuadProbe* a = keep(QuadProbe::make(3));
    QuadProbe* b = keep(QuadProbe::make(5));
    for (QuadProbe* e : {a, b}) {
        e->setTexture(white.get());
        stillParticles(e, 10, ccc4f(0, 1, 0, 1));
    }
    a->setPosition(CCPoint(100, 100));
    b->setPosition(CCPoint(300, 100));
    batch->addChild(a);
    batch->addChild(b);
    EXPECT_EQ(a->getBatchNode(), batch);
    EXPECT_EQ(a->getAtlasIndex(), 0u);
    // b's block starts right after a's 3 quads.
    EXPECT_EQ(b->getAtlasIndex(), 3u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 8u);
    // The atlas took the emitters' texture coordinates.
    expectTexCoords(batch->getTextureAtlas()->getQuads()[4], 1.0f / 8, 1.0f / 8, 7.0f / 8, 7.0f / 8);

    // Another texture is refused.
    QuadProbe* stranger = keep(QuadProbe::make(2));
    CCRefPtr<CCTexture2D> other = testsupport::makeTexture(2, 2, std::vector<GLubyte>(16, 255));
    stranger->setTexture(other.get());
    // An emitter whose texture differs from the batch's is not added and keeps no parent.
    batch->addChild(stranger);
    EXPECT_EQ(stranger->getParent(), nullptr);

    for (QuadProbe* e : {a, b}) {
        e->addParticle();
        e->update(0.1f);
    }
    const unsigned int draws = g_uNumberOfDraws;
    batch->visit();
    // Both emitters' particles go out in the batch's single draw.
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    const Pixel green{0, 255, 0, 255};
    EXPECT_EQ(readPixel(100, 100), green);
    EXPECT_EQ(readPixel(300, 100), green);
    EXPECT_EQ(readPixel(200, 100), kClear);

    // A dead particle's quad collapses.
    a->resetSystem();
    a->update(0.1f);
    clear();
    batch->visit();
    EXPECT_EQ(readPixel(100, 100), kClear);
    EXPECT_EQ(readPixel(300, 100), green);

    // Leaving the batch moves the later block down; the emitter draws itself again.
    batch->removeChild(a, false);
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    a->addParticle();
    a->update(0.1f);
    clear();
    a->visit();
    EXPECT_EQ(readPixel(100, 100), green);
    b->update(0.1f);
    batch->visit();
    EXPECT_EQ(readPixel(300, 100), green);
}

// A particle dying before the last live one hands its quad to the slot the moved
// particle leaves, so the next particle born there draws in its own quad.
TEST_F(ParticleQuadTest, BatchedParticleBornAfterADeathGetsTheFreedQuad)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(white.get(), 4);
    ASSERT_NE(batch, nullptr);
    QuadProbe* e = keep(QuadProbe::make(3));
    e->setTexture(white.get());
    stillParticles(e, 10, ccc4f(1, 1, 1, 1));
    batch->addChild(e);

    // Free particles stay where they were born: one at x 100 (short-lived), 200, 300.
    const float bornAt[] = {100, 200, 300};
    for (float x : bornAt) {
        e->setLife(x == 100 ? 0.15f : 10.0f);
        e->setPosition(CCPoint(x, 100));
        ASSERT_TRUE(e->addParticle());
    }
    e->update(0.1f);
    // After 0.2 s the first particle, with a 0.15 s life, is dead and two remain.
    e->update(0.1f);  // the first dies; the last takes its slot
    ASSERT_EQ(e->getParticleCount(), 2u);
    e->setPosition(CCPoint(400, 100));
    ASSERT_TRUE(e->addParticle());
    // A short tick places the new particle's quad before the atlas indices are read.
    e->update(0.01f);

    std::vector<unsigned int> quads;
    for (unsigned int i = 0; i < 3; ++i)
        quads.push_back(e->particle(i).atlasIndex);
    std::sort(quads.begin(), quads.end());
    // After sorting, the three live particles hold quads 0, 1 and 2, each once, so none shares a
    // quad.
    EXPECT_EQ(quads, (std::vector<unsigned int>{0, 1, 2}));

    clear();
    batch->visit();
    const Pixel lit{255, 255, 255, 255};
    // The dead particle's spot is dark and each live one, including the one just born, draws in
    // its own quad.
    EXPECT_EQ(readPixel(100, 100), kClear);
    for (int x : {200, 300, 400})
        EXPECT_EQ(readPixel(x, 100), lit) << x;
}

// Joining and leaving a batch node changes how an emitter draws, never what it shows.
TEST_F(ParticleQuadTest, EmitterShowsTheSameParticlesInAndOutOfABatch)
{
    // Texel 0 red, texel 1 green; the emitter shows only the green one.
    CCRefPtr<CCTexture2D> pair = testsupport::makeTexture(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(pair.get(), 4);
    ASSERT_NE(batch, nullptr);
    QuadProbe* e = keep(QuadProbe::make(2));
    // The rectangle covers texel 1. Shrunk by half a texel both ways, u is (2 + 1) / 4 = 0.75 to
    // (4 - 1) / 4 = 0.75, and v is 1/2 to 1/2. Every sample hits the green texel centre.
    e->setTextureWithRect(pair.get(), CCRect(1, 0, 1, 1));
    stillParticles(e, 20, ccc4f(1, 1, 1, 1));
    e->setPosition(CCPoint(300, 300));
    const Pixel green{0, 255, 0, 255};

    // A particle that died while the emitter drew itself leaves its quad behind (at the
    // emitter's origin, in its own space); the batch must not draw it.
    e->addParticle();
    e->update(0.1f);
    e->resetSystem();
    e->update(0.1f);
    ASSERT_EQ(e->getParticleCount(), 0u);
    batch->addChild(e);
    batch->visit();
    // Nothing is alive when the emitter joins, so the batch draws nothing, not even the quad left
    // near the origin.
    EXPECT_EQ(readPixel(5, 5), kClear) << "a dead particle drawn by the batch";

    e->addParticle();
    e->update(0.1f);
    clear();
    batch->visit();
    // 295 and 305 are both inside the 20-wide particle at (300, 300).
    EXPECT_EQ(readPixel(295, 300), green);
    EXPECT_EQ(readPixel(305, 300), green);

    // Hidden, the emitter's particles leave the batch's drawing too.
    e->setVisible(false);
    e->update(0.1f);
    clear();
    batch->visit();
    EXPECT_EQ(readPixel(300, 300), kClear) << "a hidden emitter drawn by the batch";
    e->setVisible(true);
    e->update(0.1f);
    clear();
    batch->visit();
    EXPECT_EQ(readPixel(300, 300), green);

    // Drawing itself again, it keeps its texture rectangle.
    batch->removeChild(e, false);
    // Out of the batch, the emitter's own quads again carry the collapsed coordinates at the green
    // texel centre.
    expectTexCoords(e->quad(0), 0.75f, 0.5f, 0.75f, 0.5f);
    e->update(0.1f);
    clear();
    e->visit();
    EXPECT_EQ(readPixel(295, 300), green);
    EXPECT_EQ(readPixel(305, 300), green);
}

// However a batch node lets go of its emitters, they forget it and draw themselves.
TEST_F(ParticleQuadTest, EmittersOutliveTheirBatchNode)
{
    // Runs twice: once destroying the batch node, once only emptying it.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "batch node destroyed" : "all children removed");
        // Made with new rather than create, so the test holds the only reference and controls when
        // the node goes away.
        CCParticleBatchNode* batch = new CCParticleBatchNode();
        ASSERT_TRUE(batch->initWithTexture(white.get(), 4));
        QuadProbe* e = keep(QuadProbe::make(2));
        e->setTexture(white.get());
        stillParticles(e, 10, ccc4f(1, 1, 1, 1));
        e->setPosition(CCPoint(200, 200));
        batch->addChild(e);
        e->addParticle();
        e->update(0.1f);

        // Releasing the test's only reference destroys the batch in the first run. The second run
        // only removes its children and releases it afterwards.
        if (destroyed)
            batch->release();
        else
            batch->removeAllChildren();
        EXPECT_EQ(e->getBatchNode(), nullptr);
        EXPECT_EQ(e->getParent(), nullptr);
        e->update(0.1f);
        clear();
        e->visit();
        EXPECT_EQ(readPixel(200, 200), (Pixel{255, 255, 255, 255}));
        if (!destroyed)
            batch->release();
    }
}

TEST_F(ParticleQuadTest, BatchedEmitterThatFinishesLeavesTheBatch)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(white.get(), 8);
    ASSERT_NE(batch, nullptr);
    // Both emitters use create()'s default particle total.
    CCParticleSystemQuad* first = keep(CCParticleSystemQuad::create());
    CCParticleSystemQuad* last = keep(CCParticleSystemQuad::create());
    for (CCParticleSystemQuad* e : {first, last}) {
        e->setTexture(white.get());
        stillParticles(e, 4, ccc4f(1, 1, 1, 1));
        // A 0.5 s life means one 1 s update kills the only particle. With auto-remove on, the
        // emptied emitter then leaves its parent.
        e->setLife(0.5f);
        e->setAutoRemoveOnFinish(true);
        batch->addChild(e);
        e->addParticle();
    }
    first->update(1.0f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getBatchNode(), nullptr);
    EXPECT_EQ(last->getAtlasIndex(), 0u) << "the remaining block moved down";
    // The atlas keeps only last's block, now moved to index 0, so its size is last's whole
    // allocation.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 150u);
    last->update(1.0f);
    // The second emitter leaves the same way, taking the batch's children and every atlas quad.
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
}

} // namespace
