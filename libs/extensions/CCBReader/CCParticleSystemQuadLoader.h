/*
 * Declares the particle-quad loader, which creates the emitter and overrides eight property
 * handlers. Each handler takes only the names it knows and passes the rest to CCNodeLoader. The
 * handlers are protected, so only the base class's reading flow calls them.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Particle emitters: mode, variances, rates, colours, blending and texture.
class CCParticleSystemQuadLoader : public CCNodeLoader {
public:
    // Returns a new autoreleased loader; a library that registers it takes its own reference.
    static CCParticleSystemQuadLoader* loader() { return newAutoreleasedLoader<CCParticleSystemQuadLoader>(); }

protected:
    // Returns an empty emitter, whatever the parent and reader.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
    // totalParticles is applied only when the reader accepts its cost in particles.
    void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                 CCBReader* pCCBReader) override;
    // pFloatVar points to two floats: the value, then its variance.
    void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                  CCBReader* pCCBReader) override;
    void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                    ccColor4F* pCCColor4FVar, CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
