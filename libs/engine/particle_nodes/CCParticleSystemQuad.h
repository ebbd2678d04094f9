#pragma once

#include <memory>

#include "particle_nodes/CCParticleSystem.h"

namespace cc {

// The emitter the program creates: each particle is a textured, coloured and rotated
// quad. On its own it keeps the quads in memory and in a vertex buffer and draws the
// live ones with one call; inside a CCParticleBatchNode its quads live in the batch
// node's atlas instead.
class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad();
    ~CCParticleSystemQuad() override;

    // From a particle list; null (with a log line) when the list is refused.
    static CCParticleSystemQuad* create(const char* plistFile);
    // 150 particles, everything else at its default.
    static CCParticleSystemQuad* create();

    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    // Every particle shows this rectangle (points) of the texture.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    // Texture coordinates of every quad, half a texel inside the rectangle so that
    // filtering never samples its neighbours.
    void initTexCoordsWithRect(const CCRect& pointRect);

    // Growing reallocates (live particles are lost; the texture rectangle stays);
    // shrinking keeps the memory. Both restart the emitter. A count beyond what 16-bit
    // indices reach, or a batched emitter growing past its reserved quads, is refused.
    void setTotalParticles(unsigned int totalParticles) override;
    void setBatchNode(CCParticleBatchNode* batchNode) override;

    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override;
    // Uploads the quads written by the last update.
    void postStep() override;
    // One draw call for the live particles; nothing without a texture or in a batch.
    void draw() override;

protected:
    // Room for the quads and indices of every particle slot; false when it cannot be had.
    bool allocMemory();
    void initIndices();
    void setupVBOandVAO();
    void releaseBuffers();

    std::unique_ptr<ccV3F_C4B_T2F_Quad[]> m_pQuads;
    std::unique_ptr<GLushort[]> m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];  // vertices, indices
    // The texture rectangle in use, in points.
    CCRect m_tTextureRect;

private:
    CCParticleSystemQuad(const CCParticleSystemQuad&) = delete;
    CCParticleSystemQuad& operator=(const CCParticleSystemQuad&) = delete;
};

} // namespace cc
