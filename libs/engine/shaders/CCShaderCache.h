#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCDictionary;
class CCGLProgram;

// The built-in program types, in the order they are built.
enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_PositionLengthTextureColor,
    kCCShaderType_ControlSwitch,
    kCCShaderType_MAX,
};

// The process-wide store of the built-in programs, by key. Each program is compiled
// and linked when it is first needed; a source that does not compile stops the process
// there, with its log line.
class CCShaderCache : public CCObject {
public:
    CCShaderCache() = default;
    virtual ~CCShaderCache();

    // Made, with every built-in program, on the first call.
    static CCShaderCache* sharedShaderCache();
    // Drops the cache; the next sharedShaderCache makes every program anew.
    static void purgeSharedShaderCache();

    bool init();
    // Stores a new program under every built-in key, each to be built when first needed.
    void loadDefaultShaders();
    // Builds program `type` of the built-in table into `program` now; other types do nothing.
    void loadDefaultShader(CCGLProgram* program, int type);

    // The program under the key, or null; no reference is added.
    CCGLProgram* programForKey(const char* key);

private:
    CCShaderCache(const CCShaderCache&) = delete;
    CCShaderCache& operator=(const CCShaderCache&) = delete;

    CCRefPtr<CCDictionary> m_pPrograms;
    // The key of the last lookup, kept so that its storage is reused: every sprite made
    // asks for its program by a name too long for a string's inline buffer.
    std::string m_lookupKey;
};

} // namespace cc
