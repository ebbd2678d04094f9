/*
 * Checks particle emitters built from property lists. The first suite checks how loadList turns
 * list keys into emitter settings, which lists are refused with the file named in the log, where a
 * texture is found or decoded from embedded data, and how the blend function adapts to it. The
 * second suite drives emitters through step and the scheduler, checking emission rate, duration,
 * interpolation, both motion modes, position types, auto-removal, reset, re-initialisation, hidden
 * emitters and repeatability under a seeded rand(). Both suites share the ParticleTest fixture,
 * whose EmitterProbe exposes what reached the drawing hook and a count of post-step calls. Each
 * list starts from gravityList and is changed key by key with with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "CCScheduler.h"
#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "support/zip_support/ZipUtils.h"
#include "textures/CCTexture2D.h"

using namespace cc;
using namespace particletest;
using testsupport::LogCapture;

namespace {

using ParticleListTest = ParticleTest;
using ParticleSimulationTest = ParticleTest;

TEST_F(ParticleListTest, ListConfiguresTheEmitter)
{
    Entries list = gravityList();
    // The pairs are applied in turn with with, layering the extras over gravityList; distinct
    // numbers make a key read into the wrong field show up as a wrong value.
    for (const auto& extra : Entries{{"angleVariance", "5"},
                                     {"sourcePositionx", "30"},
                                     {"sourcePositiony", "40"},
                                     {"sourcePositionVariancex", "3"},
                                     {"sourcePositionVariancey", "4"},
                                     {"rotationStart", "10"},
                                     {"rotationStartVariance", "1"},
                                     {"rotationEnd", "20"},
                                     {"rotationEndVariance", "2"},
                                     {"gravityx", "1"},
                                     {"gravityy", "-10"},
                                     {"speedVariance", "6"},
                                     {"radialAcceleration", "7"},
                                     {"radialAccelVariance", "8"},
                                     {"tangentialAcceleration", "9"},
                                     {"tangentialAccelVariance", "10"},
                                     {"rotationIsDir", "true"},
                                     {"startParticleSizeVariance", "2"},
                                     {"finishParticleSizeVariance", "3"},
                                     {"startColorVarianceRed", "0.25"},
                                     {"finishColorVarianceAlpha", "0.5"},
                                     {"particleLifespanVariance", "0.5"}})
        list = with(list, extra.first, extra.second);
    EmitterProbe* e = loadList(list);
    ASSERT_NE(e, nullptr);

    EXPECT_EQ(e->getTotalParticles(), 100u);
    // No rate key is set anywhere here: the rate matches maxParticles over particleLifespan, 100 /
    // 2 = 50, and the bare list below, with only those two keys, gives 10 / 1 = 10.
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 50);
    EXPECT_EQ(e->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_FLOAT_EQ(e->getAngle(), 90);
    EXPECT_FLOAT_EQ(e->getAngleVar(), 5);
    EXPECT_FLOAT_EQ(e->getDuration(), -1);
    // The list's source position places the node; the source position field stays.
    EXPECT_TRUE(e->getPosition().equals(CCPoint(30, 40)));
    EXPECT_TRUE(e->getSourcePosition().equals(CCPointZero));
    EXPECT_TRUE(e->getPosVar().equals(CCPoint(3, 4)));
    EXPECT_FLOAT_EQ(e->getStartSpin(), 10);
    EXPECT_FLOAT_EQ(e->getStartSpinVar(), 1);
    EXPECT_FLOAT_EQ(e->getEndSpin(), 20);
    EXPECT_FLOAT_EQ(e->getEndSpinVar(), 2);
    EXPECT_TRUE(e->getGravity().equals(CCPoint(1, -10)));
    // Speed, sizes, colours and life are not among the extras, so these values come from
    // gravityList itself.
    EXPECT_FLOAT_EQ(e->getSpeed(), 60);
    EXPECT_FLOAT_EQ(e->getSpeedVar(), 6);
    EXPECT_FLOAT_EQ(e->getRadialAccel(), 7);
    EXPECT_FLOAT_EQ(e->getRadialAccelVar(), 8);
    EXPECT_FLOAT_EQ(e->getTangentialAccel(), 9);
    EXPECT_FLOAT_EQ(e->getTangentialAccelVar(), 10);
    EXPECT_TRUE(e->getRotationIsDir());
    EXPECT_FLOAT_EQ(e->getStartSize(), 10);
    EXPECT_FLOAT_EQ(e->getStartSizeVar(), 2);
    EXPECT_FLOAT_EQ(e->getEndSize(), 20);
    EXPECT_FLOAT_EQ(e->getEndSizeVar(), 3);
    EXPECT_TRUE(ccc4FEqual(e->getStartColor(), ccc4f(1, 0.5f, 0, 1)));
    EXPECT_TRUE(ccc4FEqual(e->getStartColorVar(), ccc4f(0.25f, 0, 0, 0)));
    EXPECT_TRUE(ccc4FEqual(e->getEndColor(), ccc4f(0, 0.5f, 1, 0)));
    EXPECT_TRUE(ccc4FEqual(e->getEndColorVar(), ccc4f(0, 0, 0, 0.5f)));
    EXPECT_FLOAT_EQ(e->getLife(), 2);
    EXPECT_FLOAT_EQ(e->getLifeVar(), 0.5f);
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(e->getTexture(), nullptr) << "no texture named, none embedded";
    // With no texture the listed blend function stands unchanged; BlendFunctionFollowsTheTexture
    // shows how a texture alters it.
    EXPECT_EQ(e->getBlendFunc().src, GLenum(GL_ONE));
    EXPECT_EQ(e->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));

    // Missing keys read as zero: no emitter type is a gravity emitter.
    EmitterProbe* bare = loadList({{"maxParticles", "10"}, {"particleLifespan", "1"}}, "bare.plist");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_FLOAT_EQ(bare->getEmissionRate(), 10);
    // A missing duration reads as 0 too, not the -1 that gravityList uses for an emitter that
    // never stops.
    EXPECT_FLOAT_EQ(bare->getDuration(), 0);
    EXPECT_FALSE(bare->getRotationIsDir());
}

TEST_F(ParticleListTest, RadiusListIgnoresAnEndRadiusVariance)
{
    // Type 1 selects radius mode: maxRadius becomes the start radius and minRadius the end radius,
    // while minRadiusVariance must not reach the end radius variance.
    EmitterProbe* e = loadList(with(with(with(with(gravityList(), "emitterType", "1"), "maxRadius", "100"),
                                         "minRadius", "-1"),
                                    "minRadiusVariance", "5"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_FLOAT_EQ(e->getStartRadius(), 100);
    EXPECT_FLOAT_EQ(e->getEndRadius(), -1);
    EXPECT_FLOAT_EQ(e->getEndRadiusVar(), 0);
}

TEST_F(ParticleListTest, RefusedListsFailAndSayWhy)
{
    struct Case {
        const char* what;
        std::string file;
    };
    // Each case changes one thing in a list that otherwise loads; the last is not a property list
    // at all. A count of 16385 is one past the 16384 that loads below.
    const Case cases[] = {
        {"emitter type 2", plistXml(with(gravityList(), "emitterType", "2"))},
        {"negative maxParticles", plistXml(with(gravityList(), "maxParticles", "-1"))},
        {"absurd maxParticles", plistXml(with(gravityList(), "maxParticles", "2000000000"))},
        {"maxParticles past 16-bit indices", plistXml(with(gravityList(), "maxParticles", "16385"))},
        {"image data not Base64", plistXml(with(gravityList(), "textureImageData", "===="))},
        {"image data not compressed", plistXml(with(gravityList(), "textureImageData", fixtures::base64("plain bytes")))},
        {"image data not an image",
         plistXml(with(gravityList(), "textureImageData", fixtures::base64(fixtures::gzipBytes("not a picture"))))},
        {"texture name leaving the folder",
         plistXml(with(with(gravityList(), "textureFileName", ".."), "textureImageData", embeddedPng(2, {1, 2, 3, 255})))},
        {"not a property list", "maxParticles=10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases reuse one file name, so each write replaces the previous list and the log
        // check can look for that one name.
        folders.writeResource("refused.plist", c.file);
        // A fresh capture per case keeps one case's message from satisfying the next case's check.
        LogCapture log;
        EXPECT_EQ(load("refused.plist"), nullptr);
        EXPECT_NE(log.text.find("refused.plist"), std::string::npos) << log.text;
    }
    // The largest count that 16-bit indices reach is accepted.
    EXPECT_NE(loadList(with(gravityList(), "maxParticles", "16384")), nullptr);
    // A list that was never written fails as well; only the result is checked for it, not the log.
    EXPECT_EQ(load("missing.plist"), nullptr);
}

TEST_F(ParticleListTest, TextureIsLookedForBesideTheList)
{
    struct Case {
        const char* list;
        const char* textureName;
        const char* expected;
    };
    // The directory part of the texture name is dropped and the file is looked for in the list's
    // own folder: other/fire.png named from effects/fire.plist resolves to effects/fire.png, and
    // img/fire.png named from a list at the root resolves to fire.png.
    const Case cases[] = {
        {"effects/fire.plist", "fire.png", "effects/fire.png"},
        {"effects/fire.plist", "other/fire.png", "effects/fire.png"},
        {"effects/fire.plist", "effects/fire.png", "effects/fire.png"},
        {"fire.plist", "img/fire.png", "fire.png"},
    };
    // Decoys where the name alone would lead.
    folders.writeResource("other/fire.png", fixtures::encodeRgbaPng(1, 1, {0, 0, 255, 255}));
    folders.writeResource("img/fire.png", fixtures::encodeRgbaPng(1, 1, {0, 0, 255, 255}));
    // The real targets are 2 by 2 in red and green while the decoys are 1 by 1 blue, so a wrong
    // pick also differs in size and colour.
    folders.writeResource("effects/fire.png", fixtures::encodeRgbaPng(2, 2, fixtures::solid(2, 2, {255, 0, 0, 255})));
    folders.writeResource("fire.png", fixtures::encodeRgbaPng(2, 2, fixtures::solid(2, 2, {0, 255, 0, 255})));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " naming " + c.textureName);
        EmitterProbe* e = loadList(with(gravityList(), "textureFileName", c.textureName), c.list);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->getTexture(), nullptr);
        // Comparing with the cache entry for the expected key proves both which file was read and
        // the key it was cached under.
        EXPECT_EQ(e->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey(c.expected));
    }
    // The decoys must never have been loaded at all, not merely passed over.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("other/fire.png"), nullptr);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("img/fire.png"), nullptr);
}

TEST_F(ParticleListTest, EmbeddedImageIsUsedWhenTheFileIsMissing)
{
    for (bool gzip : {true, false}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        // Purging first keeps the gzip pass's texture, cached under effects/spark.png, from being
        // found by the zlib pass, which would then prove nothing about decoding.
        CCTextureCache::purgeSharedTextureCache();
        EmitterProbe* e = loadList(with(with(gravityList(), "textureFileName", "spark.png"), "textureImageData",
                                        embeddedPng(4, {255, 255, 255, 128}, gzip)),
                                   "effects/spark.plist");
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->getTexture(), nullptr);
        EXPECT_EQ(e->getTexture()->getPixelsWide(), 4u);
        // Cached under the resolved name: the next list naming it shares the texture.
        EXPECT_EQ(e->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("effects/spark.png"));
    }
}

TEST_F(ParticleListTest, ListsNamingNoFileNeverShareTheirEmbeddedImage)
{
    // Neither list names a texture file; if the two embedded images were cached alike, b would
    // come back 2 wide instead of 8.
    EmitterProbe* a = loadList(with(gravityList(), "textureImageData", embeddedPng(2, {255, 0, 0, 255})), "a.plist");
    EmitterProbe* b = loadList(with(gravityList(), "textureImageData", embeddedPng(8, {0, 255, 0, 255})), "b.plist");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->getTexture() && b->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 2u);
    EXPECT_EQ(b->getTexture()->getPixelsWide(), 8u);
}

// An embedded image's pixels count against the inflation budget: a small list cannot
// decode to a texture larger than that budget holds.
TEST_F(ParticleListTest, EmbeddedImageLargerThanTheInflationBudgetIsRefused)
{
    // The global budget is saved and put back before any ASSERT, so a failing check cannot leave
    // the lowered limit in place for later tests.
    const unsigned int cap = cc::ZipUtils::getMaxInflatedLength();
    // 64 x 64 x 4 = 16384 bytes: a 32-pixel square needs 32 x 32 x 4 = 4096 and fits, while a
    // 100-pixel square needs 40000 and does not.
    cc::ZipUtils::setMaxInflatedLength(64 * 64 * 4);  // a square of at most about 63 pixels
    EmitterProbe* small = loadList(with(gravityList(), "textureImageData", embeddedPng(32, {1, 2, 3, 255})), "small.plist");
    // The capture starts after the small list loads, so the messages it checks come from the large
    // one only.
    LogCapture log;
    EmitterProbe* large = loadList(with(gravityList(), "textureImageData", embeddedPng(100, {1, 2, 3, 255})), "large.plist");
    cc::ZipUtils::setMaxInflatedLength(cap);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getTexture()->getPixelsWide(), 32u);
    EXPECT_EQ(large, nullptr);
    EXPECT_NE(log.text.find("large.plist"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("pixels a side"), std::string::npos) << log.text;
}

TEST_F(ParticleListTest, BlendFunctionFollowsTheTexture)
{
    // PNG textures with alpha are premultiplied; raw pixels are not.
    folders.writeResource("soft.png", fixtures::encodeRgbaPng(1, 1, {255, 255, 255, 128}));
    struct Case {
        int src, dst;
        bool premultiplied;
        GLenum expectedSrc, expectedDst;
        bool opacityModifiesRGB, additive;
    };
    // Each row gives the listed source and destination, whether the texture is premultiplied, the
    // function expected after loading, opacityModifyRGB and additivity. A listed ONE,
    // ONE_MINUS_SRC_ALPHA becomes SRC_ALPHA, ONE_MINUS_SRC_ALPHA on a texture without
    // premultiplied alpha, while an additive SRC_ALPHA, ONE is kept on either kind.
    const Case cases[] = {
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, false},
        {GL_SRC_ALPHA, GL_ONE, false, GL_SRC_ALPHA, GL_ONE, false, true},
        {GL_SRC_ALPHA, GL_ONE, true, GL_SRC_ALPHA, GL_ONE, false, true},
    };
    // Built from raw RGBA bytes, this is the non-premultiplied texture; the CCRefPtr holds it
    // across all cases, so every setTexture receives a live object.
    CCRefPtr<CCTexture2D> raw = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    const unsigned char pixel[4] = {255, 255, 255, 128};
    raw->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << ", " << c.dst << (c.premultiplied ? " premultiplied" : ""));
        Entries list = with(with(gravityList(), "blendFuncSource", std::to_string(c.src)), "blendFuncDestination",
                            std::to_string(c.dst));
        // Premultiplied cases get soft.png while loading; the others load with no texture and
        // receive the raw one afterwards, so the rule is checked both when a list loads a texture
        // and when one is set later.
        EmitterProbe* e = c.premultiplied ? loadList(with(list, "textureFileName", "soft.png")) : loadList(list);
        ASSERT_NE(e, nullptr);
        if (!c.premultiplied)
            e->setTexture(raw.get());
        // This guards the premise of the row: if the texture's kind were wrong, the blend
        // expectations below would test the wrong case.
        ASSERT_EQ(e->getTexture()->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(e->getBlendFunc().src, c.expectedSrc);
        EXPECT_EQ(e->getBlendFunc().dst, c.expectedDst);
        EXPECT_EQ(e->getOpacityModifyRGB(), c.opacityModifiesRGB);
        EXPECT_EQ(e->isBlendAdditive(), c.additive);

        // Turning additive off picks the normal function for the texture kind, ONE for
        // premultiplied and SRC_ALPHA otherwise; turning it on again must read back as additive.
        e->setBlendAdditive(false);
        EXPECT_EQ(e->getBlendFunc().src, c.premultiplied ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA));
        e->setBlendAdditive(true);
        EXPECT_TRUE(e->isBlendAdditive());
    }
}

TEST_F(ParticleSimulationTest, EmitsAtTheListRateUpToTheTotal)
{
    EmitterProbe* e = loadList(gravityList());
    ASSERT_NE(e, nullptr);
    // At the list rate of 50 one particle comes every 1 / 50 = 0.02 s; a single 1/60 s step, about
    // 0.0167 s, falls short of that, so nothing is emitted yet.
    e->step(1.0f / 60);
    EXPECT_EQ(e->getParticleCount(), 0u);
    e->step(1.0f / 60);
    EXPECT_EQ(e->getParticleCount(), 1u) << "the second step passes the 0.02 s interval";
    for (int i = 2; i < 60; ++i)
        e->step(1.0f / 60);
    // Sixty steps make one second, so about 50 particles; float sums of 1/60 may land just short,
    // which allows 49.
    EXPECT_GE(e->getParticleCount(), 49u);
    EXPECT_LE(e->getParticleCount(), 50u);
    EXPECT_EQ(e->positions.size(), e->getParticleCount()) << "every live particle reaches the drawing hook";
    EXPECT_EQ(e->postSteps, 60);

    // A long step adds several particles, but never past the total.
    EmitterProbe* fast = loadList(with(gravityList(), "maxParticles", "3"), "fast.plist");
    ASSERT_NE(fast, nullptr);
    // A rate of 10 over a 1 s step would make 10 particles; with 3 slots the count stops at 3.
    fast->setEmissionRate(10);
    fast->step(1.0f);
    EXPECT_EQ(fast->getParticleCount(), 3u);

    // This class's total only stores the number: raised, it still stops at the slots
    // the list allocated.
    fast->setTotalParticles(8);
    EXPECT_FALSE(fast->addParticle());
    EXPECT_EQ(fast->getParticleCount(), 3u);
}

TEST_F(ParticleSimulationTest, DurationEndsEmission)
{
    // gravityList's duration of -1 never ends, so 100 one-second steps still leave the emitter
    // active.
    EmitterProbe* forever = loadList(gravityList());
    ASSERT_NE(forever, nullptr);
    for (int i = 0; i < 100; ++i)
        forever->step(1.0f);
    EXPECT_TRUE(forever->isActive());

    EmitterProbe* brief = loadList(with(gravityList(), "duration", "0.5"), "brief.plist");
    ASSERT_NE(brief, nullptr);
    brief->step(0.25f);
    brief->step(0.25f);
    EXPECT_TRUE(brief->isActive()) << "elapsed 0.5 has not passed the duration";
    // The third step takes elapsed time to 0.75, past the 0.5 s duration, so emission stops.
    brief->step(0.25f);
    EXPECT_FALSE(brief->isActive());
    const unsigned int atStop = brief->getParticleCount();
    EXPECT_GT(atStop, 0u);
    // Particles live 2 s and the oldest is at most 1 s old here, so the count must hold.
    brief->step(0.25f);
    EXPECT_EQ(brief->getParticleCount(), atStop) << "no emission after the stop, and none has died yet";
}

TEST_F(ParticleSimulationTest, ParticlesInterpolateSizeColourAndSpin)
{
    EmitterProbe* e = loadList(with(with(gravityList(), "rotationStart", "0"), "rotationEnd", "90"));
    ASSERT_NE(e, nullptr);
    e->step(0.025f);  // one particle, aged 0.025 s of its 2 s
    e->step(0.975f);  // now 1 s old: half way
    ASSERT_FALSE(e->drawn.empty());
    const tCCParticle& p = e->drawn.front();
    // Half way through a 2 s life every value sits midway: size 10 to 20 gives 15, red 1 to 0 and
    // blue 0 to 1 give 0.5, alpha 1 to 0 gives 0.5, and rotation 0 to 90 gives 45.
    EXPECT_NEAR(p.size, 15, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.rotation, 45, 1e-3f);

    // An end size of -1 keeps the start size.
    EmitterProbe* same = loadList(with(gravityList(), "finishParticleSize", "-1"), "same.plist");
    ASSERT_NE(same, nullptr);
    // Thirty steps of 1/30 s cover one second, so particles of many ages are drawn, and every one
    // must still be size 10.
    for (int i = 0; i < 30; ++i)
        same->step(1.0f / 30);
    ASSERT_FALSE(same->drawn.empty());
    for (const tCCParticle& q : same->drawn)
        EXPECT_EQ(q.size, 10);
}

TEST_F(ParticleSimulationTest, GravityModeMovesByVelocityAndAccelerations)
{
    // Straight up at 60 points per second, pulled down by 10 and pushed out radially.
    EmitterProbe* e = loadList(with(with(gravityList(), "gravityy", "-10"), "radialAcceleration", "4"));
    ASSERT_NE(e, nullptr);
    // Rate 0 stops automatic emission, so addParticle places the single particle that is followed.
    e->setEmissionRate(0);
    ASSERT_TRUE(e->addParticle());
    e->step(1.0f);
    ASSERT_EQ(e->drawn.size(), 1u);
    // Born at the origin (no radial direction yet): velocity (0, 60) - (0, 10) x 1.
    EXPECT_NEAR(e->drawn[0].modeA.dir.y, 50, 1e-3f);
    EXPECT_NEAR(e->drawn[0].pos.y, 50, 1e-3f);
    e->step(0.5f);
    // Now radial is (0, 1): velocity 50 + (4 - 10) x 0.5 = 47, position 50 + 47 x 0.5.
    EXPECT_NEAR(e->drawn[0].modeA.dir.y, 47, 1e-3f);
    EXPECT_NEAR(e->drawn[0].pos.y, 73.5f, 1e-3f);
    EXPECT_NEAR(e->drawn[0].pos.x, 0, 1e-4f);
}

TEST_F(ParticleSimulationTest, RadiusModeCirclesTheEmitter)
{
    struct Case {
        const char* minRadius;
        float radiusAfterOneSecond;
    };
    // With minRadius -1 the radius stays at maxRadius 100; with 50 it shrinks from 100 to 50 over
    // the 10 s life, 5 per second, leaving 95 after one second.
    for (const Case& c : {Case{"-1", 100}, Case{"50", 95}}) {
        SCOPED_TRACE(c.minRadius);
        Entries list = with(with(with(with(gravityList(), "emitterType", "1"), "maxRadius", "100"), "minRadius",
                                 c.minRadius),
                            "rotatePerSecond", "90");
        // The 10 s life keeps the particle alive and sets the shrink rate; angle 0 fixes where it
        // starts on the circle.
        list = with(with(list, "particleLifespan", "10"), "angle", "0");
        EmitterProbe* e = loadList(list, std::string("radius") + c.minRadius + ".plist");
        ASSERT_NE(e, nullptr);
        e->setEmissionRate(0);
        ASSERT_TRUE(e->addParticle());
        e->step(1.0f);
        ASSERT_EQ(e->positions.size(), 1u);
        // Angle 0 plus a quarter turn: straight down from the origin.
        EXPECT_NEAR(e->positions[0].x, 0, 1e-3f);
        EXPECT_NEAR(e->positions[0].y, -c.radiusAfterOneSecond, 1e-3f);
    }
}

TEST_F(ParticleSimulationTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter)
{
    struct Case {
        tCCPositionType type;
        CCPoint afterEmitterMove;
        CCPoint afterParentMove;
    };
    // One still particle at the emitter's origin; then the emitter moves by (10, 0),
    // then its parent by (0, 20). Positions are in the emitter's space.
    const Case cases[] = {
        {kCCPositionTypeFree, CCPoint(-10, 0), CCPoint(-10, -20)},
        {kCCPositionTypeRelative, CCPoint(-10, 0), CCPoint(-10, 0)},
        {kCCPositionTypeGrouped, CCPoint(0, 0), CCPoint(0, 0)},
    };
    // Free particles stay where they were born in the world, so both moves show as offsets in
    // emitter space; Relative ones ride with the parent but not with the emitter's own move;
    // Grouped ones move with the emitter itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Speed 0 and a 100 s life keep the particle still and alive through every step.
        EmitterProbe* e = loadList(with(with(gravityList(), "speed", "0"), "particleLifespan", "100"));
        ASSERT_NE(e, nullptr);
        // The emitter is made a child so that the parent's move can be observed; the position type
        // is set before the particle is added.
        CCNode* parent = CCNode::create();
        parent->addChild(e);
        e->setPositionType(c.type);
        e->setEmissionRate(0);
        ASSERT_TRUE(e->addParticle());
        // After the first step the particle sits at the origin, the point later offsets are
        // measured from.
        e->step(1.0f);
        ASSERT_EQ(e->positions.size(), 1u);
        EXPECT_TRUE(e->positions[0].equals(CCPointZero));
        e->setPosition(CCPoint(10, 0));
        e->step(0.1f);
        EXPECT_TRUE(e->positions[0].equals(c.afterEmitterMove)) << e->positions[0].x << ", " << e->positions[0].y;
        parent->setPosition(CCPoint(0, 20));
        e->step(0.1f);
        EXPECT_TRUE(e->positions[0].equals(c.afterParentMove)) << e->positions[0].x << ", " << e->positions[0].y;
    }
}

TEST_F(ParticleSimulationTest, AutoRemovedEmitterLeavesItsParentWithItsLastParticle)
{
    // Duration 0.1 and a 2 s life: the 0.2 s step emits and ends emission, and the particles then
    // need about two more seconds to die.
    EmitterProbe* e = loadList(with(gravityList(), "duration", "0.1"));
    ASSERT_NE(e, nullptr);
    e->setAutoRemoveOnFinish(true);
    CCNode* parent = CCNode::create();
    parent->addChild(e);
    e->step(0.2f);  // emits, then stops
    ASSERT_GT(e->getParticleCount(), 0u);
    EXPECT_FALSE(e->isActive());
    // After one more second the particles are at most 1.2 s old, short of their 2 s life.
    e->step(1.0f);
    EXPECT_EQ(e->getParent(), parent) << "particles still live";
    // Another second takes them all past 2 s, and the last death removes the emitter from its
    // parent.
    e->step(1.0f);
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // Without a parent the emitter just stops updating.
    EmitterProbe* orphan = loadList(with(gravityList(), "duration", "0.1"), "orphan.plist");
    ASSERT_NE(orphan, nullptr);
    orphan->setAutoRemoveOnFinish(true);
    orphan->step(0.2f);
    orphan->step(5.0f);
    EXPECT_EQ(orphan->getParticleCount(), 0u);
}

TEST_F(ParticleSimulationTest, ResetKillsLiveParticlesAndRestartsEmission)
{
    // Four 0.25 s steps take elapsed time to 1 s, past the 0.5 s duration, while the 2 s life
    // keeps the particles alive.
    EmitterProbe* e = loadList(with(gravityList(), "duration", "0.5"));
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 4; ++i)
        e->step(0.25f);
    ASSERT_FALSE(e->isActive());
    ASSERT_GT(e->getParticleCount(), 0u);
    e->resetSystem();
    EXPECT_TRUE(e->isActive());
    // At 50 per second a 0.05 s step yields 2 particles, 0.05 / 0.02 = 2.5 rounded down; a count
    // of exactly 2 shows none of the old ones remain.
    e->step(0.05f);
    // The old particles are gone; the new ones come at once.
    EXPECT_EQ(e->getParticleCount(), 2u);
    EXPECT_EQ(e->positions.size(), 2u);

    // Stopping leaves both particles, whose 2 s life is far from over, to live on.
    e->stopSystem();
    EXPECT_FALSE(e->isActive());
    e->step(0.05f);
    EXPECT_EQ(e->getParticleCount(), 2u) << "stopping ends emission only";
}

// Initialised again while particles live (directly, or through a smaller list), an
// emitter starts empty in its new array: updates never reach past it.
TEST_F(ParticleSimulationTest, InitialisingAgainDropsTheLiveParticles)
{
    // Both ways of re-initialising must discard live particles: about 50 are alive when only 4 new
    // slots are made.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "initWithTotalParticles" : "initWithFile");
        EmitterProbe* e = loadList(gravityList());
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 60; ++i)
            e->step(1.0f / 60);
        ASSERT_GE(e->getParticleCount(), 40u);
        if (way == 0) {
            ASSERT_TRUE(e->initWithTotalParticles(4));
        } else {
            writeList("small.plist", with(gravityList(), "maxParticles", "4"));
            ASSERT_TRUE(e->initWithFile("small.plist"));
        }
        EXPECT_EQ(e->getParticleCount(), 0u);
        // Two seconds of steps could emit far more than 4 at the list rate, so the count staying
        // within 4 shows the new slot count bounds it.
        for (int i = 0; i < 120; ++i)
            e->step(1.0f / 60);
        EXPECT_LE(e->getParticleCount(), 4u);
    }
}

TEST_F(ParticleSimulationTest, ParticleWithoutLifeDiesUnseen)
{
    EmitterProbe* e = loadList(with(with(gravityList(), "particleLifespan", "0"), "maxParticles", "5"));
    ASSERT_NE(e, nullptr);
    // Any particle born in this step has no life left, so none survives and none reaches the
    // drawing hook.
    e->step(0.1f);
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_TRUE(e->positions.empty());
}

TEST_F(ParticleSimulationTest, HiddenEmitterKeepsEmittingWithoutAgeingItsParticles)
{
    EmitterProbe* e = loadList(gravityList());
    ASSERT_NE(e, nullptr);
    // Hidden, the emitter still emits and still counts post-steps, but its live particles are
    // neither moved nor aged.
    e->setVisible(false);
    for (int i = 0; i < 10; ++i)
        e->step(0.1f);
    // Ten 0.1 s steps make one second, which at 50 per second gives 50 particles.
    EXPECT_EQ(e->getParticleCount(), 50u);
    EXPECT_TRUE(e->positions.empty());
    EXPECT_EQ(e->particle(0).timeToLive, 2.0f) << "never aged";
    EXPECT_EQ(e->postSteps, 10);
}

// On scheduler ticks, an emitter from a seeded rand() repeats itself exactly.
TEST_F(ParticleSimulationTest, SeededEmitterRepeatsItselfOnSchedulerTicks)
{
    // Nonzero variances let rand() feed into angle, speed, life, size, colour and position, so
    // different seeds lead to different particles.
    Entries list = gravityList();
    for (const char* key : {"angleVariance", "speedVariance", "particleLifespanVariance", "startParticleSizeVariance",
                            "startColorVarianceRed", "sourcePositionVariancex"})
        list = with(list, key, "0.5");
    writeList("seeded.plist", list);

    // Each run loads a fresh emitter from the same file, enters it so the director's scheduler
    // drives its updates, seeds rand() just before ticking, and copies the live particles out.
    auto run = [this](unsigned int seed) {
        EmitterProbe* e = load("seeded.plist");
        e->onEnter();
        srand(seed);
        CCScheduler* scheduler = director->getScheduler();
        // 150 ticks of 1/60 s make 2.5 s, longer than the 2 s life, so particles are both born and
        // dying during the run.
        for (int i = 0; i < 150; ++i)
            scheduler->update(1.0f / 60);
        e->onExit();
        std::vector<tCCParticle> state;
        for (unsigned int i = 0; i < e->getParticleCount(); ++i)
            state.push_back(e->particle(i));
        return state;
    };
    const std::vector<tCCParticle> first = run(7);
    const std::vector<tCCParticle> second = run(7);
    const std::vector<tCCParticle> other = run(8);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    // Whole particles are compared byte for byte, so any field that differs, even by one float
    // bit, breaks the match.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(tCCParticle)), 0);
    // Seed 8 must differ either in how many particles are alive or in their bytes.
    EXPECT_TRUE(other.size() != first.size() ||
                std::memcmp(first.data(), other.data(), first.size() * sizeof(tCCParticle)) != 0);
}

} // namespace
