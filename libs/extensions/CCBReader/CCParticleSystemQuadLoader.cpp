/*
 * Builds an empty particle quad and maps named layout properties onto its setters. Each handler
 * compares the property name, applies the value to the emitter on a match, and otherwise hands it
 * to the CCNodeLoader handler of the same kind. Value-and-variance float pairs are looked up in a
 * table of member-function pointers, while the colour pairs are matched by name. totalParticles is
 * first charged against the reader through chargeParticles and is applied only when that call
 * returns true.
 */
#include "CCBReader/CCParticleSystemQuadLoader.h"

#include <cstring>

#include "CCBReader/CCBReader.h"
#include "particle_nodes/CCParticleSystemQuad.h"

namespace cc {
namespace extension {

namespace {

// Every setter in the table below takes one float, so one pointer-to-member type covers both
// columns.
typedef void (CCParticleSystem::*FloatSetter)(float);

// A value and its variance, each with its own setter.
struct VariedProperty {
    const char* name;
    FloatSetter value;
    FloatSetter variance;
};

// Each row sends element 0 of a float pair to the value setter and element 1 to the variance
// setter. A new pair needs only a new row, and lookup is linear with the first matching name
// winning.
const VariedProperty kVariedProperties[] = {
    {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
    {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
    {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
    {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
    {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
    {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
    {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
    {"tangentialAccel", &CCParticleSystem::setTangentialAccel, &CCParticleSystem::setTangentialAccelVar},
    {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
    {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
    {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond, &CCParticleSystem::setRotatePerSecondVar},
};

// Unchecked downcast: this is valid only for nodes made by this loader's createCCNode.
CCParticleSystemQuad* emitterOf(CCNode* node)
{
    return static_cast<CCParticleSystemQuad*>(node);
}

} // namespace

CCNode* CCParticleSystemQuadLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // Both arguments go unused; the emitter starts empty and the property handlers fill it in
    // afterwards.
    return CCParticleSystemQuad::create();
}

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName, int pIntegerLabeled,
                                                                CCBReader* pCCBReader)
{
    // The labelled integer is passed to setEmitterMode unchanged, with no range check here.
    if (std::strcmp(pPropertyName, "emitterMode") == 0)
        emitterOf(pNode)->setEmitterMode(pIntegerLabeled);
    else
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCPoint pPoint, CCBReader* pCCBReader)
{
    // posVar and gravity arrive as points and go straight to their setters; any other point, such
    // as position, goes to the base loader.
    if (std::strcmp(pPropertyName, "posVar") == 0)
        emitterOf(pNode)->setPosVar(pPoint);
    else if (std::strcmp(pPropertyName, "gravity") == 0)
        emitterOf(pNode)->setGravity(pPoint);
    else
        CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloat, CCBReader* pCCBReader)
{
    // emissionRate and duration are plain floats without a variance, so they are handled here
    // instead of in the float-pair table.
    if (std::strcmp(pPropertyName, "emissionRate") == 0)
        emitterOf(pNode)->setEmissionRate(pFloat);
    else if (std::strcmp(pPropertyName, "duration") == 0)
        emitterOf(pNode)->setDuration(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         int pInteger, CCBReader* pCCBReader)
{
    // A negative count is charged as 0. For example, 500 is charged as 500 and, if the reader
    // accepts it, becomes the emitter's total. If the reader refuses, nothing is set and the
    // emitter keeps its current total.
    if (std::strcmp(pPropertyName, "totalParticles") == 0) {
        if (pCCBReader->chargeParticles(pInteger < 0 ? 0u : unsigned(pInteger)))
            emitterOf(pNode)->setTotalParticles(unsigned(pInteger));
    }
    else
        CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                          float* pFloatVar, CCBReader* pCCBReader)
{
    // For "speed" with {60, 10}, this calls setSpeed(60) and then setSpeedVar(10) and returns.
    for (const VariedProperty& property : kVariedProperties) {
        if (std::strcmp(pPropertyName, property.name) == 0) {
            (emitterOf(pNode)->*property.value)(pFloatVar[0]);
            (emitterOf(pNode)->*property.variance)(pFloatVar[1]);
            return;
        }
    }
    // Reached only when no row of the table matched the name.
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader)
{
    // Element 0 is the colour and element 1 its variance, set in that order for both the start and
    // end colours.
    if (std::strcmp(pPropertyName, "startColor") == 0) {
        emitterOf(pNode)->setStartColor(pCCColor4FVar[0]);
        emitterOf(pNode)->setStartColorVar(pCCColor4FVar[1]);
    } else if (std::strcmp(pPropertyName, "endColor") == 0) {
        emitterOf(pNode)->setEndColor(pCCColor4FVar[0]);
        emitterOf(pNode)->setEndColorVar(pCCColor4FVar[1]);
    } else {
        CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, pCCColor4FVar, pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    // Falls back to the base loader whenever applyBlendFunc returns false.
    if (!applyBlendFunc(emitterOf(pNode), pPropertyName, pCCBlendFunc))
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader)
{
    // Any name other than "texture" goes to the base loader. A null "texture" is ignored, so the
    // emitter keeps whatever texture it already has.
    if (std::strcmp(pPropertyName, "texture") != 0)
        CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
    else if (pCCTexture2D)
        emitterOf(pNode)->setTexture(pCCTexture2D);
}

} // namespace extension
} // namespace cc
