/*
 * Keeps one texture atlas whose quads are split into consecutive blocks, one per child emitter.
 * addChild grows the atlas when needed, zeroes a block at the end and gives the emitter its first
 * index; releaseBlock closes the gap a removed emitter leaves and shifts the later emitters'
 * indices down. Emitters write their quads through the index the batch node gave them and call
 * disableParticle for dead particles. draw then sends every quad in use with one drawQuads call.
 * The emitter keeps a plain pointer to the batch node, which is cleared whenever the link ends.
 */
#include "particle_nodes/CCParticleBatchNode.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "math/kmGL.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace cc {

CCParticleBatchNode::CCParticleBatchNode() : m_tBlendFunc(kCCBlendFuncDefault) {}

// Each emitter holds a plain pointer to this batch node, so every child still attached has it
// cleared before the node goes away.
CCParticleBatchNode::~CCParticleBatchNode()
{
    // Children that outlive the batch node draw themselves again.
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (CCParticleSystem* emitter = dynamic_cast<CCParticleSystem*>(children->objectAtIndex(i)))
                emitter->setBatchNode(NULL);
        }
    }
}

CCParticleBatchNode* CCParticleBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // The reference from new is released when init fails, so nothing leaks; it is autoreleased
    // otherwise.
    CCParticleBatchNode* node = new CCParticleBatchNode();
    if (node->initWithTexture(texture, capacity)) {
        node->autorelease();
        return node;
    }
    node->release();
    return NULL;
}

CCParticleBatchNode* CCParticleBatchNode::create(const char* fileImage, unsigned int capacity)
{
    // Loads through the shared texture cache; null when the image cannot be loaded.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileImage);
    return texture ? createWithTexture(texture, capacity) : NULL;
}

bool CCParticleBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    if (!texture || !CCNode::init())
        return false;
    // The atlas is kept only after its init succeeds, so a failed init leaves no half-made atlas
    // in the node.
    CCRefPtr<CCTextureAtlas> atlas = CCRefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    if (!atlas->initWithTexture(texture, capacity))
        return false;
    m_pTextureAtlas = atlas;
    m_tBlendFunc = kCCBlendFuncDefault;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCParticleBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCParticleSystem* emitter = dynamic_cast<CCParticleSystem*>(child);
    if (!emitter) {
        CCLog("Particle batch node: only particle emitters can be children");
        return;
    }
    // Compared by GL name, so two texture objects for one GL texture count as the same; an emitter
    // with no texture is refused.
    if (!emitter->getTexture() || emitter->getTexture()->getName() != getTexture()->getName()) {
        CCLog("Particle batch node: an emitter with another texture is refused");
        return;
    }
    // The block goes right after the quads in use and is sized for every slot the emitter
    // allocated, live or not.
    const unsigned int first = m_pTextureAtlas->getTotalQuads();
    const unsigned int quads = emitter->getAllocatedParticles();
    // Summed in 64 bits so a huge allocation cannot wrap past the capacity check.
    const unsigned long long needed = static_cast<unsigned long long>(first) + quads;
    if (needed > m_pTextureAtlas->getCapacity()) {
        // The capacity doubles, but never below what is needed, and it becomes exactly what is
        // needed when doubling would pass kMaxQuads. With 450 of 500 quads used and 100 more
        // asked, needed is 550 and the capacity becomes 1000, or 550 if 1000 is above the limit.
        unsigned long long grown = static_cast<unsigned long long>(m_pTextureAtlas->getCapacity()) * 2;
        if (grown < needed)
            grown = needed;
        if (grown > CCTextureAtlas::kMaxQuads)
            grown = needed;
        if (grown > CCTextureAtlas::kMaxQuads || !m_pTextureAtlas->resizeCapacity(static_cast<unsigned int>(grown))) {
            CCLog("Particle batch node: no room for %u more quads (%u in use)", quads, first);
            return;
        }
    }

    // The first emitter sets the blending of the batch.
    if (getChildrenCount() == 0)
        m_tBlendFunc = emitter->getBlendFunc();

    // The emitter's first index is the old quad total; its block is zeroed and counted, and only
    // then is the emitter linked to the batch.
    CCNode::addChild(child, zOrder, tag);
    emitter->setAtlasIndex(first);
    // Zeroed quads, filled by the emitter from here on.
    std::memset(static_cast<void*>(m_pTextureAtlas->getQuads() + first), 0, sizeof(ccV3F_C4B_T2F_Quad) * quads);
    m_pTextureAtlas->increaseTotalQuadsWith(quads);
    emitter->setBatchNode(this);
}

void CCParticleBatchNode::releaseBlock(CCNode* child)
{
    CCParticleSystem* emitter = static_cast<CCParticleSystem*>(child);
    const unsigned int first = emitter->getAtlasIndex();
    const unsigned int quads = emitter->getAllocatedParticles();
    const unsigned int total = m_pTextureAtlas->getTotalQuads();
    emitter->setBatchNode(NULL);
    if (first >= total)
        return;
    // The end is clamped to the total. With 300 quads in use and an emitter at 100 with 50 quads,
    // end is 150; quads 150..299 move to 100..249 and the total becomes 250.
    const unsigned int end = first + quads < total ? first + quads : total;
    ccV3F_C4B_T2F_Quad* all = m_pTextureAtlas->getQuads();
    std::memmove(static_cast<void*>(all + first), all + end, sizeof(ccV3F_C4B_T2F_Quad) * (total - end));
    // The atlas total is set by emptying it and adding back the count that remains.
    m_pTextureAtlas->removeAllQuads();
    m_pTextureAtlas->increaseTotalQuadsWith(total - (end - first));

    // Later blocks moved down.
    CCArray* children = getChildren();
    // This runs before the child leaves the children array, so the emitter itself is skipped by
    // pointer. Every block starting at or after the freed end moves down by its size, 50 in the
    // example.
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCParticleSystem* other = static_cast<CCParticleSystem*>(children->objectAtIndex(i));
        if (other != emitter && other->getAtlasIndex() >= end)
            other->setAtlasIndex(other->getAtlasIndex() - (end - first));
    }
}

void CCParticleBatchNode::removeChild(CCNode* child, bool cleanup)
{
    CCArray* children = getChildren();
    // A node that is not a child is ignored, so a block is never released twice.
    if (!child || !children || children->indexOfObject(child) >= children->count())
        return;
    // Kept alive while its block is released: the removal may drop the last reference.
    CCRefPtr<CCNode> keep(child);
    // The block is released first, while the emitter is still a child and still holds its index.
    releaseBlock(child);
    CCNode::removeChild(child, cleanup);
}

void CCParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every emitter is unlinked, then the atlas is emptied in one step, with no block moving.
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<CCParticleSystem*>(children->objectAtIndex(i))->setBatchNode(NULL);
    }
    m_pTextureAtlas->removeAllQuads();
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

void CCParticleBatchNode::disableParticle(unsigned int particleIndex)
{
    // An index past the capacity is ignored.
    if (particleIndex >= m_pTextureAtlas->getCapacity())
        return;
    ccV3F_C4B_T2F_Quad* quad = m_pTextureAtlas->getQuads() + particleIndex;
    // Only positions are zeroed: a quad with all four corners at the origin has no area, while its
    // colours and texture coordinates stay.
    quad->br.vertices.x = quad->br.vertices.y = 0;
    quad->tr.vertices.x = quad->tr.vertices.y = 0;
    quad->tl.vertices.x = quad->tl.vertices.y = 0;
    quad->bl.vertices.x = quad->bl.vertices.y = 0;
}

void CCParticleBatchNode::visit()
{
    if (!m_bVisible)
        return;
    // The matrix push and the grid begin are undone in reverse order after draw. The children are
    // never visited, since their quads are already in the atlas.
    kmGLPushMatrix();
    CCGridBase* grid = beginGridDraw(true);
    transform();
    draw();
    endGridDraw(grid);
    kmGLPopMatrix();
    m_uOrderOfArrival = 0;
}

void CCParticleBatchNode::draw()
{
    // An empty atlas issues no GL calls at all.
    if (m_pTextureAtlas->getTotalQuads() == 0)
        return;
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    // Set on every draw because the cached blend state is shared with every other node.
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pTextureAtlas->drawQuads();
}

CCTexture2D* CCParticleBatchNode::getTexture()
{
    return m_pTextureAtlas->getTexture();
}

void CCParticleBatchNode::setTexture(CCTexture2D* texture)
{
    m_pTextureAtlas->setTexture(texture);
    // Straight alpha blends by source alpha unless another blending was chosen.
    if (texture && !texture->hasPremultipliedAlpha() && m_tBlendFunc.src == GL_ONE &&
        m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA)
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

} // namespace cc
