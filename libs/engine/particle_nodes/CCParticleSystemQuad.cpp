/*
 * Turns each simulated particle into a textured, coloured quad and draws the quads.
 * initWithTotalParticles allocates one quad and six indices per particle slot, then builds a VAO
 * with a dynamic vertex buffer and a static index buffer. During an update the base class calls
 * updateQuadWithParticle for each live particle, and postStep then uploads the quads written. The
 * quads go either to this emitter's own array, packed from slot 0, or to its block in a batch
 * node's atlas. setBatchNode moves the quads between these two homes, and setTotalParticles
 * rebuilds memory and buffers when the emitter grows.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "CCDirector.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace cc {

namespace {

// π/180, so a spin of 90 degrees becomes about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// Value-initialises the elements, which zeroes plain structs. nothrow yields null instead of
// throwing, and every caller tests for that.
template <class T>
std::unique_ptr<T[]> zeroedArray(size_t n)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]());
}

} // namespace

// Zero means no GL objects yet. glDeleteBuffers ignores zero names, so releaseBuffers is harmless
// before setupVBOandVAO.
CCParticleSystemQuad::CCParticleSystemQuad() : m_uVAOname(0), m_pBuffersVBO{0, 0} {}

// A batched emitter gave up its buffers in setBatchNode, so only a standalone one releases them
// here.
CCParticleSystemQuad::~CCParticleSystemQuad()
{
    if (!m_pBatchNode)
        releaseBuffers();
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile)
{
    CCParticleSystemQuad* emitter = new CCParticleSystemQuad();
    if (emitter->initWithFile(plistFile)) {
        emitter->autorelease();
        return emitter;
    }
    // The scheduler may still hold it: released, not deleted.
    emitter->cleanup();
    emitter->release();
    return NULL;
}

CCParticleSystemQuad* CCParticleSystemQuad::create()
{
    CCParticleSystemQuad* emitter = new CCParticleSystemQuad();
    if (emitter->init()) {
        emitter->autorelease();
        return emitter;
    }
    // The scheduler may still hold it: released, not deleted.
    emitter->cleanup();
    emitter->release();
    return NULL;
}

// Order matters. The base sets m_uAllocatedParticles, which allocMemory sizes from. The indices
// must be filled before setupVBOandVAO uploads them.
bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    if (!allocMemory())
        return false;
    initIndices();
    setupVBOandVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// With 150 slots this is 150 quads and 900 indices. On a partial failure both arrays are reset, so
// no caller sees one without the other.
bool CCParticleSystemQuad::allocMemory()
{
    m_pQuads = zeroedArray<ccV3F_C4B_T2F_Quad>(m_uAllocatedParticles);
    m_pIndices = zeroedArray<GLushort>(size_t(m_uAllocatedParticles) * 6);
    if (!m_pQuads || !m_pIndices) {
        m_pQuads.reset();
        m_pIndices.reset();
        return false;
    }
    return true;
}

void CCParticleSystemQuad::initIndices()
{
    // Six indices per slot: the two triangles per quad that draw passes to glDrawElements.
    ccFillQuadIndices(m_pIndices.get(), m_uAllocatedParticles);
}

// Names are zeroed after deletion so a second call deletes nothing, and postStep's buffer test
// sees that none exist.
void CCParticleSystemQuad::releaseBuffers()
{
    glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    ccGLDeleteVertexArrays(1, &m_uVAOname);
    ccGLBindVAO(0);
    m_uVAOname = 0;
}

// Releasing first lets setTotalParticles rebuild the buffers without leaking the old ones.
void CCParticleSystemQuad::setupVBOandVAO()
{
    releaseBuffers();

    ccGLGenVertexArrays(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);

    const GLsizei quadBytes = sizeof(ccV3F_C4B_T2F_Quad);
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Uploads the whole zeroed array to size the buffer; postStep later overwrites only the prefix
    // that was written.
    glBufferData(GL_ARRAY_BUFFER, quadBytes * m_uAllocatedParticles, m_pQuads.get(), GL_DYNAMIC_DRAW);

    // Only x and y of the positions are fed: particles lie in the node's plane.
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * 6 * m_uAllocatedParticles, m_pIndices.get(),
                 GL_STATIC_DRAW);

    // The VAO is unbound before the element buffer. The element binding is part of the VAO's
    // state, so unbinding it while the VAO was bound would detach the indices.
    ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The rectangle is scaled to pixels and divided by the texture's pixel size. Example: a 64-pixel
// texture, rectangle origin 0, width 64, scale 1 gives left = 1/128 and right = 127/128, which is
// half a texel inside each edge.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect)
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                      pointRect.size.height * scale);

    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    // A zero size, such as a null texture with an empty rectangle, would divide by zero.
    if (wide <= 0 || high <= 0)
        return;

    const float left = (rect.origin.x * 2 + 1) / (wide * 2);
    const float top = (rect.origin.y * 2 + 1) / (high * 2);
    const float right = left + (rect.size.width * 2 - 2) / (wide * 2);
    const float bottom = top + (rect.size.height * 2 - 2) / (high * 2);

    ccV3F_C4B_T2F_Quad* quads = m_pQuads.get();
    unsigned int count = m_uAllocatedParticles;
    // When batched, the coordinates go into this emitter's block of the atlas, clamped to its
    // capacity. Example: capacity 100, atlas index 90 and 50 slots write 10 quads.
    if (m_pBatchNode) {
        CCTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
        if (m_uAtlasIndex >= atlas->getCapacity())
            return;
        quads = atlas->getQuads() + m_uAtlasIndex;
        count = std::min(count, atlas->getCapacity() - m_uAtlasIndex);
    }
    // There are no quads when allocation failed.
    if (!quads)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        quads[i].tl.texCoords = ccTex2F{left, top};
        quads[i].tr.texCoords = ccTex2F{right, top};
        quads[i].bl.texCoords = ccTex2F{left, bottom};
        quads[i].br.texCoords = ccTex2F{right, bottom};
    }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect)
{
    // The same GL texture again only changes the rectangle: blending stays as it is.
    if (!m_pTexture || !texture || texture->getName() != m_pTexture->getName())
        CCParticleSystem::setTexture(texture);
    // The rectangle is kept so that setTotalParticles and setBatchNode can apply it again to fresh
    // quads.
    m_tTextureRect = rect;
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    // A null texture gives an empty rectangle, for which initTexCoordsWithRect writes nothing.
    const CCSize size = texture ? texture->getContentSize() : CCSizeZero;
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

// A batched particle writes to the emitter's atlas index plus its own atlasIndex; out-of-range
// slots are skipped. A standalone one writes at m_uParticleIdx, which keeps the quads packed from
// 0, as postStep and draw need.
void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    ccV3F_C4B_T2F_Quad* quad;
    if (m_pBatchNode) {
        CCTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
        const unsigned int index = m_uAtlasIndex + particle->atlasIndex;
        if (index >= atlas->getCapacity())
            return;
        quad = atlas->getQuads() + index;
    } else {
        quad = &m_pQuads[m_uParticleIdx];
    }

    const ccColor4F& c = particle->color;
    // With opacity tinting, colour (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5) before conversion
    // to bytes.
    const ccColor4B color = m_bOpacityModifyRGB ? ccc4BFromccc4F(ccc4f(c.r * c.a, c.g * c.a, c.b * c.a, c.a))
                                                : ccc4BFromccc4F(c);
    quad->bl.colors = color;
    quad->br.colors = color;
    quad->tl.colors = color;
    quad->tr.colors = color;

    const float half = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // An unrotated particle skips the sine and cosine.
    if (particle->rotation != 0.0f) {
        // Positive spins turn clockwise on the screen.
        float sr, cr;
        // With a spin of 90 the angle is -π/2 (sr = -1, cr = 0), so the bottom-right corner (h,
        // -h) moves to (-h, -h).
        sincosf(-particle->rotation * kDegreesToRadians, &sr, &cr);
        auto corner = [&](float dx, float dy) { return ccVertex3F{dx * cr - dy * sr + x, dx * sr + dy * cr + y, 0}; };
        quad->bl.vertices = corner(-half, -half);
        quad->br.vertices = corner(half, -half);
        quad->tr.vertices = corner(half, half);
        quad->tl.vertices = corner(-half, half);
    } else {
        quad->bl.vertices = ccVertex3F{x - half, y - half, 0};
        quad->br.vertices = ccVertex3F{x + half, y - half, 0};
        quad->tl.vertices = ccVertex3F{x - half, y + half, 0};
        quad->tr.vertices = ccVertex3F{x + half, y + half, 0};
    }
}

void CCParticleSystemQuad::postStep()
{
    // Only the quads the next draw uses: the live particles, written from slot 0 up.
    if (m_uParticleIdx == 0 || !m_pBuffersVBO[0])
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(ccV3F_C4B_T2F_Quad) * m_uParticleIdx, m_pQuads.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw()
{
    // A batched emitter's quads are drawn by its batch node.
    if (!m_pTexture || m_pBatchNode)
        return;
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLBindVAO(m_uVAOname);
    // Six indices per live quad: 40 particles draw 240 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uParticleIdx * 6), GL_UNSIGNED_SHORT, 0);
    g_uNumberOfDraws++;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int totalParticles)
{
    // 16384 quads have 65536 vertices, all that 16-bit indices can address, so 20000 is refused.
    if (totalParticles > kCCParticleMaxParticles) {
        CCLog("Particle emitter: %u particles refused, 16-bit indices reach %u", totalParticles,
              kCCParticleMaxParticles);
        return;
    }
    if (totalParticles > m_uAllocatedParticles) {
        if (m_pBatchNode) {
            CCLog("Particle emitter: %u particles refused, its batch node reserved %u", totalParticles,
                  m_uAllocatedParticles);
            return;
        }
        // If any allocation fails, the arrays already made are freed and the emitter stays as it
        // was.
        std::unique_ptr<tCCParticle[]> particles = zeroedArray<tCCParticle>(totalParticles);
        std::unique_ptr<ccV3F_C4B_T2F_Quad[]> quads = zeroedArray<ccV3F_C4B_T2F_Quad>(totalParticles);
        std::unique_ptr<GLushort[]> indices = zeroedArray<GLushort>(size_t(totalParticles) * 6);
        if (!particles || !quads || !indices)
            return;
        // The live particles are lost with the old memory.
        m_pParticles = std::move(particles);
        m_pQuads = std::move(quads);
        m_pIndices = std::move(indices);
        m_uAllocatedParticles = totalParticles;
        m_uTotalParticles = totalParticles;
        initIndices();
        setupVBOandVAO();
        // The new quads keep showing the texture rectangle in use.
        if (m_pTexture)
            initTexCoordsWithRect(m_tTextureRect);
    } else {
        // Shrinking keeps the memory, so the allocated count can exceed the total and a batch's
        // reserved quads still match.
        m_uTotalParticles = totalParticles;
    }
    // Restarts emission with the new limit.
    resetSystem();
}

void CCParticleSystemQuad::setBatchNode(CCParticleBatchNode* batchNode)
{
    // Switching from one batch node to another changes only the base's pointer here.
    if (m_pBatchNode == batchNode)
        return;
    CCParticleBatchNode* oldBatch = m_pBatchNode;
    CCParticleSystem::setBatchNode(batchNode);

    // oldBatch is not null here: the early return rules out going from null to null.
    if (!batchNode) {
        // Drawing itself again: its own quads, buffers and texture coordinates.
        if (!allocMemory())
            return;
        initIndices();
        // The texture rectangle it showed in the batch stays.
        setTextureWithRect(oldBatch->getTexture(), m_tTextureRect);
        setupVBOandVAO();
    } else if (!oldBatch) {
        // The batch node's atlas takes over the quads, texture coordinates included.
        CCTextureAtlas* atlas = batchNode->getTextureAtlas();
        if (m_pQuads && m_uAtlasIndex < atlas->getCapacity()) {
            // The copy is clamped to the atlas capacity, as in initTexCoordsWithRect.
            const unsigned int count = std::min(m_uAllocatedParticles, atlas->getCapacity() - m_uAtlasIndex);
            std::memcpy(atlas->getQuads() + m_uAtlasIndex, m_pQuads.get(), sizeof(ccV3F_C4B_T2F_Quad) * count);
            // Past the quads of the last update lie those of particles since dead: the
            // batch draws its whole block, so they collapse like any dead particle's.
            for (unsigned int i = std::min(m_uParticleIdx, count); i < count; ++i)
                batchNode->disableParticle(m_uAtlasIndex + i);
        }
        // From now on postStep finds no buffer and draw returns early; the batch node draws
        // instead.
        m_pQuads.reset();
        m_pIndices.reset();
        releaseBuffers();
    }
}

} // namespace cc
