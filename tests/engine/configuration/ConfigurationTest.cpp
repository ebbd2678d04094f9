/*
 * Checks the shared CCConfiguration on a live GL context. At first only the engine's own keys
 * exist. gatherGPUInfo then fills gl.* keys from glGetString and glGetIntegerv, along with the
 * matching typed accessors. The typed getters fall back to the caller's default when a stored
 * value is of another kind. Purging discards the instance, so the next sharedConfiguration call
 * starts again without GPU info. The peer class writes values straight into the configuration's
 * private dictionary so the getters can be tested on any value kind.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <cstring>

#include "CCConfiguration.h"
#include "GLTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"

namespace cc {

class CCConfigurationTestPeer {
public:
    // Writes into m_pValueDict directly, without going through any public setter.
    static void set(CCConfiguration* configuration, const char* key, CCObject* value) {
        configuration->m_pValueDict->setObject(value, key);
    }
};

} // namespace cc

using namespace cc;

namespace {

class ConfigurationTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        // The GL context is set up first, then purging makes sure each test gets a new
        // configuration instead of one gathered in an earlier test.
        testsupport::GLTest::SetUp();
        CCConfiguration::purgeConfiguration();
        configuration = CCConfiguration::sharedConfiguration();
    }
    void TearDown() override {
        CCConfiguration::purgeConfiguration();
        // Popping the pool releases the objects this test autoreleased.
        CCPoolManager::sharedPoolManager()->pop();
    }

    CCConfiguration* configuration = nullptr;
};

TEST_F(ConfigurationTest, EngineFactsAreThereFromTheStart) {
    EXPECT_EQ(CCConfiguration::sharedConfiguration(), configuration);
    EXPECT_NE(configuration->getCString("engine.version", NULL), nullptr);
    // The default of true is deliberately the opposite of the expected value, so a missing key
    // would fail the check.
    EXPECT_FALSE(configuration->getBool("engine.compiled_with_profiler", true));
    EXPECT_TRUE(configuration->getBool("engine.compiled_with_gl_state_cache", false));

    // The director's keys are never set: their defaults apply.
    EXPECT_EQ(configuration->getNumber("engine.fps", 60), 60.0);
    EXPECT_FALSE(configuration->getBool("engine.display_fps", false));
    EXPECT_STREQ(configuration->getCString("engine.gl.projection", "3d"), "3d");

    // Nothing of the GPU is known yet.
    EXPECT_FALSE(configuration->getBool("gl.supports_NPOT", false));
    // Until gatherGPUInfo runs, NPOT is false and the maximum texture size is 0.
    EXPECT_FALSE(configuration->supportsNPOT());
    EXPECT_EQ(configuration->getMaxTextureSize(), 0);
    // Even the prefix "GL_" is not found, because no extensions text is stored yet.
    EXPECT_FALSE(configuration->checkForGLExtension("GL_"));
}

TEST_F(ConfigurationTest, GatheredGPUInfoComesFromTheCurrentContext) {
    configuration->gatherGPUInfo();
    // Gathering must not leave a GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_STREQ(configuration->getCString("gl.renderer", ""), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_STREQ(configuration->getCString("gl.vendor", ""), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_STREQ(configuration->getCString("gl.version", ""), reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_GT(maxSize, 0);
    EXPECT_EQ(configuration->getMaxTextureSize(), maxSize);
    EXPECT_EQ(configuration->getNumber("gl.max_texture_size", 0), static_cast<double>(maxSize));
    // The size is stored as a number, so getCString returns the caller's default "x".
    EXPECT_STREQ(configuration->getCString("gl.max_texture_size", "x"), "x");
    EXPECT_GT(configuration->getNumber("gl.max_texture_units", 0), 0.0);
    EXPECT_EQ(configuration->getNumber("gl.max_samples_allowed", -1), configuration->getMaxSamplesAllowed());

    EXPECT_TRUE(configuration->supportsNPOT());
    EXPECT_TRUE(configuration->getBool("gl.supports_NPOT", false));

    // Each flag agrees with a search of the extensions text.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    const struct {
        const char* key;
        const char* extension;
    } flags[] = {
        {"gl.supports_PVRTC", "GL_IMG_texture_compression_pvrtc"},
        {"gl.supports_BGRA8888", "GL_IMG_texture_format_BGRA888"},
        {"gl.supports_discard_framebuffer", "GL_EXT_discard_framebuffer"},
        {"gl.supports_vertex_array_object", "vertex_array_object"},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.key);
        // strstr matches substrings, so the short name "vertex_array_object" matches any
        // vendor-prefixed extension.
        const bool present = std::strstr(extensions, flag.extension) != nullptr;
        // The default passed is the opposite of the expected value, so the check fails if the key
        // was never stored.
        EXPECT_EQ(configuration->getBool(flag.key, !present), present);
        EXPECT_EQ(configuration->checkForGLExtension(flag.extension), present);
    }
    EXPECT_EQ(configuration->supportsPVRTC(), configuration->getBool("gl.supports_PVRTC"));
    EXPECT_EQ(configuration->supportsBGRA8888(), configuration->getBool("gl.supports_BGRA8888"));
    // Mesa's ES context offers vertex array objects under a vendor-prefixed name.
    EXPECT_TRUE(configuration->supportsShareableVAO());
    EXPECT_FALSE(configuration->checkForGLExtension("GL_NO_SUCH_extension"));

    // Only checked for not failing; the output is not inspected.
    configuration->dumpInfo();
}

TEST_F(ConfigurationTest, TypedGettersReadOnlyTheirKinds) {
    CCConfigurationTestPeer::set(configuration, "t.text_true", CCString::create("true"));
    CCConfigurationTestPeer::set(configuration, "t.text_number", CCString::create("2.5"));
    CCConfigurationTestPeer::set(configuration, "t.double", CCDouble::create(0.25));
    CCConfigurationTestPeer::set(configuration, "t.int", CCInteger::create(-7));
    CCConfigurationTestPeer::set(configuration, "t.float", CCFloat::create(1.5f));
    CCConfigurationTestPeer::set(configuration, "t.bool", CCBool::create(true));

    EXPECT_TRUE(configuration->getBool("t.text_true", false));
    EXPECT_TRUE(configuration->getBool("t.bool", false));
    // getBool reads only CCString and CCBool values, so a CCInteger returns the default.
    EXPECT_TRUE(configuration->getBool("t.int", true));  // not a flag: the default
    EXPECT_EQ(configuration->getNumber("t.text_number", 0), 2.5);
    EXPECT_EQ(configuration->getNumber("t.double", 0), 0.25);
    EXPECT_EQ(configuration->getNumber("t.int", 0), -7.0);
    // getNumber reads CCString, CCDouble and CCInteger values; a CCFloat or CCBool returns the
    // default 9.
    EXPECT_EQ(configuration->getNumber("t.float", 9), 9.0);
    EXPECT_EQ(configuration->getNumber("t.bool", 9), 9.0);
    EXPECT_STREQ(configuration->getCString("t.text_number", "x"), "2.5");
    // getCString reads only CCString values, and a missing key returns null when no default is
    // given.
    EXPECT_STREQ(configuration->getCString("t.double", "x"), "x");
    EXPECT_EQ(configuration->getCString("missing"), nullptr);
}

TEST_F(ConfigurationTest, PurgeMakesTheNextOneNew) {
    configuration->gatherGPUInfo();
    EXPECT_TRUE(configuration->supportsNPOT());
    CCConfiguration::purgeConfiguration();
    CCConfiguration* fresh = CCConfiguration::sharedConfiguration();
    // The new instance has no GPU info until gatherGPUInfo runs again.
    EXPECT_FALSE(fresh->supportsNPOT());
    EXPECT_FALSE(fresh->getBool("gl.supports_NPOT", false));
}

} // namespace
