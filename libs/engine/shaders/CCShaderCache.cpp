/*
 * Holds the engine's built-in GL programs in one process-wide dictionary, keyed by name. The table
 * kBuiltins pairs each program type, by its index, with a key, the addresses of its vertex and
 * fragment sources, and its attribute bindings. loadDefaultShaders stores one program per type,
 * and that program runs buildBuiltin only when it is first needed. loadDefaultShader instead runs
 * buildBuiltin at once, into a program the caller supplies. sharedShaderCache makes the cache on
 * first use and purgeSharedShaderCache drops it, so lookups after a purge get new, unbuilt
 * programs.
 */
#include "shaders/CCShaderCache.h"

#include "cocoa/CCDictionary.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccShaders.h"

namespace cc {

namespace {

// Owns the reference made by new in sharedShaderCache; it is null before the first call and after
// a purge.
CCShaderCache* s_sharedShaderCache = nullptr;

struct BuiltinProgram {
    const char* key;
    // These are the addresses of the source pointers, not their values. The pointers are globals
    // of another file and are read only when a program is built, so the table does not depend on
    // the order in which globals are initialised.
    const GLchar* const* vertex;
    const GLchar* const* fragment;
    // Attribute names bound, in this order, to position, colour, texture coordinates
    // or to the index given; a null name ends the list.
    struct {
        const char* name;
        GLuint index;
    } attributes[4];
};

// The table is indexed by the program type enum, so its rows must stay in the enum's order: row 2
// must be kCCShaderType_PositionColor. No row fills the fourth attribute slot, which stays
// zero-initialised, so every list ends with a null name.
const BuiltinProgram kBuiltins[kCCShaderType_MAX] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert, &ccPositionTextureColorAlphaTest_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}, {kCCAttributeNameColor, kCCVertexAttrib_Color}}},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}, {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}, {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}}},
    {kCCShader_PositionLengthTextureColor, &ccPositionColorLengthTexture_vert, &ccPositionColorLengthTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {"a_texcoord", kCCVertexAttrib_TexCoords},
      {kCCAttributeNameColor, kCCVertexAttrib_Color}}},
    {kCCShader_ControlSwitch, &ccPositionTextureColor_vert, &ccExSwitchMask_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}}},
};

// Compiles, adds attributes, links and updates uniforms, in that order. GL applies bound attribute
// locations at the next link, and uniform locations exist only after linking. Callers keep type
// within 0 to kCCShaderType_MAX - 1, because nothing here checks it.
void buildBuiltin(CCGLProgram* program, int type)
{
    const BuiltinProgram& builtin = kBuiltins[type];
    program->initWithVertexShaderByteArray(*builtin.vertex, *builtin.fragment);
    for (const auto& attribute : builtin.attributes) {
        if (!attribute.name)
            break;
        program->addAttribute(attribute.name, attribute.index);
    }
    program->link();
    program->updateUniforms();
}

} // namespace

CCShaderCache::~CCShaderCache() = default;

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    // The cache is made and initialised once. init compiles nothing; it only stores programs that
    // build themselves later.
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache()
{
    if (s_sharedShaderCache) {
        // The global is cleared before release, so it never points at a cache that release may
        // destroy.
        CCShaderCache* cache = s_sharedShaderCache;
        s_sharedShaderCache = nullptr;
        cache->release();
    }
}

bool CCShaderCache::init()
{
    m_pPrograms = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders()
{
    // Compiling the first program of a process costs the GL driver's compiler start-up,
    // far more than the program itself: a start whose first frame draws nothing, or
    // draws with few programs, should not wait for that or for the rest.
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        // This holds one reference from new. setObject gives the dictionary its own reference, and
        // release then drops the first, which leaves the dictionary as the only owner.
        CCGLProgram* program = new CCGLProgram();
        // buildBuiltin runs with this type later, when the program is first needed, not here.
        program->buildWhenFirstNeeded(buildBuiltin, type);
        m_pPrograms->setObject(program, kBuiltins[type].key);
        program->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type)
{
    // Types outside the table leave `program` untouched. With 9 types, both -1 and 9 return here.
    if (type < 0 || type >= kCCShaderType_MAX)
        return;
    buildBuiltin(program, type);
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    // A null key, or a cache whose init has not run, gives null without any lookup.
    if (!key || !m_pPrograms)
        return nullptr;
    // assign copies the key into storage kept from earlier lookups, and allocates only when a key
    // is longer than any seen before.
    m_lookupKey.assign(key);
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(m_lookupKey));
}

} // namespace cc
