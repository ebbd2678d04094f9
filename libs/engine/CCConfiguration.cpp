/*
 * Holds one shared configuration. init() records engine facts in a dictionary. gatherGPUInfo()
 * later queries the current GL context and stores each capability both in a member, for the inline
 * getters, and in the dictionary under a gl.* key. The typed getters read the dictionary by key,
 * accept only compatible stored types, and otherwise answer the caller's default. The instance is
 * created lazily without a lock, so its first use belongs on one thread.
 */
#include "CCConfiguration.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstring>

#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCPrettyPrinter.h"
#include "cocoa/CCString.h"
#include "engineVersion.h"

namespace cc {

namespace {

CCConfiguration* s_pSharedConfiguration = NULL;

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString answers null when there is no context or on error; an empty string is stored
    // instead of null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

CCConfiguration::CCConfiguration()
    : m_nMaxTextureSize(0),
      m_nMaxModelviewStackDepth(0),
      m_bSupportsPVRTC(false),
      m_bSupportsNPOT(false),
      m_bSupportsBGRA8888(false),
      m_bSupportsDiscardFramebuffer(false),
      m_bSupportsShareableVAO(false),
      m_nMaxSamplesAllowed(0),
      m_nMaxTextureUnits(0),
      m_pGlExtensions(NULL) {}

CCConfiguration::~CCConfiguration() {}

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (!s_pSharedConfiguration) {
        s_pSharedConfiguration = new CCConfiguration();
        // The result of init() is not checked; init() always returns true here.
        s_pSharedConfiguration->init();
    }
    return s_pSharedConfiguration;
}

void CCConfiguration::purgeConfiguration() {
    if (s_pSharedConfiguration) {
        CCConfiguration* configuration = s_pSharedConfiguration;
        // Cleared before release() so that the static never points at a freed object, and the next
        // call builds a fresh one.
        s_pSharedConfiguration = NULL;
        configuration->release();
    }
}

bool CCConfiguration::init() {
    m_pValueDict.reset(CCDictionary::create());
    m_pValueDict->setObject(CCString::create(engineVersion()), "engine.version");
    m_pValueDict->setObject(CCBool::create(false), "engine.compiled_with_profiler");
    m_pValueDict->setObject(CCBool::create(true), "engine.compiled_with_gl_state_cache");
    return true;
}

void CCConfiguration::gatherGPUInfo() {
    m_pValueDict->setObject(CCString::create(glText(GL_VENDOR)), "gl.vendor");
    m_pValueDict->setObject(CCString::create(glText(GL_RENDERER)), "gl.renderer");
    m_pValueDict->setObject(CCString::create(glText(GL_VERSION)), "gl.version");

    // Keeps the driver's pointer itself. It is null without a context, which makes every
    // checkForGLExtension answer false.
    m_pGlExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_nMaxTextureSize = value;
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureSize), "gl.max_texture_size");

    // Reset before each query so that a failed query stores 0 instead of the previous result.
    value = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    m_nMaxTextureUnits = value;
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureUnits), "gl.max_texture_units");

    // Without the multisampling extension this query is invalid: it leaves 0 and an
    // error, which is drained so that no later GL check trips over it.
    value = 0;
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &value);
    while (glGetError() != GL_NO_ERROR) {
    }
    m_nMaxSamplesAllowed = value;
    m_pValueDict->setObject(CCInteger::create(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_pValueDict->setObject(CCBool::create(m_bSupportsPVRTC), "gl.supports_PVRTC");

    // Set without any query.
    m_bSupportsNPOT = true;
    m_pValueDict->setObject(CCBool::create(m_bSupportsNPOT), "gl.supports_NPOT");

    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_pValueDict->setObject(CCBool::create(m_bSupportsBGRA8888), "gl.supports_BGRA8888");

    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_pValueDict->setObject(CCBool::create(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");

    // A substring search, so it matches an extension such as GL_OES_vertex_array_object.
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_pValueDict->setObject(CCBool::create(m_bSupportsShareableVAO), "gl.supports_vertex_array_object");
}

bool CCConfiguration::checkForGLExtension(const std::string& searchName) const {
    // Also true when the name is part of a longer extension name, e.g. GL_EXT_foo matches
    // GL_EXT_foo_bar.
    return m_pGlExtensions && std::strstr(m_pGlExtensions, searchName.c_str()) != NULL;
}

CCObject* CCConfiguration::valueForKey(const char* key) const {
    // A null key, or a dictionary not yet made by init(), gives NULL, so every getter falls back
    // to its default.
    if (!m_pValueDict || !key) {
        return NULL;
    }
    return m_pValueDict->objectForKey(std::string(key));
}

const char* CCConfiguration::getCString(const char* key, const char* defaultValue) const {
    // A CCBool or CCInteger stored under the key gives the default; it is not converted to text.
    if (CCString* text = dynamic_cast<CCString*>(valueForKey(key))) {
        return text->getCString();
    }
    return defaultValue;
}

bool CCConfiguration::getBool(const char* key, bool defaultValue) const {
    CCObject* value = valueForKey(key);
    // Tries CCBool first, then the truth of a string. For example,
    // engine.compiled_with_gl_state_cache gives true, while a CCInteger value gives the default.
    if (CCBool* flag = dynamic_cast<CCBool*>(value)) {
        return flag->getValue();
    }
    if (CCString* text = dynamic_cast<CCString*>(value)) {
        return text->boolValue();
    }
    return defaultValue;
}

double CCConfiguration::getNumber(const char* key, double defaultValue) const {
    CCObject* value = valueForKey(key);
    // Tried in the order CCDouble, CCInteger, CCString: gl.max_texture_size stored as CCInteger
    // 4096 comes back as 4096.0.
    if (CCDouble* number = dynamic_cast<CCDouble*>(value)) {
        return number->getValue();
    }
    if (CCInteger* number = dynamic_cast<CCInteger*>(value)) {
        return number->getValue();
    }
    if (CCString* text = dynamic_cast<CCString*>(value)) {
        return text->doubleValue();
    }
    return defaultValue;
}

void CCConfiguration::dumpInfo() const {
    if (!m_pValueDict) {
        return;
    }
    CCPrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
    (void)visitor.getResult();
}

} // namespace cc
