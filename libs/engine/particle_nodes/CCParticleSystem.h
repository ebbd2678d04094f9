#pragma once

#include <memory>
#include <string>

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "ccTypes.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCDictionary;
class CCParticleBatchNode;
class CCTexture2D;

// Special values, compared exactly.
enum {
    // Emits for ever.
    kCCParticleDurationInfinity = -1,
    // The end size equals the start size.
    kCCParticleStartSizeEqualToEndSize = -1,
    // The end radius equals the start radius.
    kCCParticleStartRadiusEqualToEndRadius = -1,
};

// How particles move.
enum {
    // Speed, direction, gravity, radial and tangential acceleration.
    kCCParticleModeGravity,
    // Circling the emitter at a changing radius.
    kCCParticleModeRadius,
};

// How particles react when the emitter moves.
typedef enum {
    // They stay where they were emitted, in world space.
    kCCPositionTypeFree,
    // They follow the emitter's parent, not the emitter's own moves.
    kCCPositionTypeRelative,
    // They move with the emitter.
    kCCPositionTypeGrouped,
} tCCPositionType;

// The most particles one emitter holds: each is a quad whose four vertices 16-bit
// indices must reach.
inline constexpr unsigned int kCCParticleMaxParticles = 16384;

// One particle. Positions are relative to the emitter's origin.
typedef struct sCCParticle {
    CCPoint pos;
    // Reference point at birth: the emitter's origin in world space (free) or its
    // position in the parent (relative).
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;  // degrees
    float deltaRotation;
    float timeToLive;  // seconds
    unsigned int atlasIndex;  // quad inside a batch node

    // Gravity mode.
    struct {
        CCPoint dir;  // velocity, points per second
        float radialAccel;
        float tangentialAccel;
    } modeA;

    // Radius mode.
    struct {
        float angle;  // radians
        float degreesPerSecond;  // radians per second, despite the name
        float radius;
        float deltaRadius;
    } modeB;
} tCCParticle;

// The particle emitter: emits particles at a rate, moves them by gravity or around a
// radius, interpolates colour, size and spin over their life and retires them when it
// ends. Configured from a particle property list or through the setters. It only
// simulates; CCParticleSystemQuad draws. Variances draw from the process-wide rand().
class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CCParticleSystem();
    ~CCParticleSystem() override;

    // 150 particles, everything else at its default.
    bool init() override;
    // Reads a particle property list; the texture is looked for beside it. False,
    // with one log line naming the file, when the list is refused.
    bool initWithFile(const char* plistFile);
    // The same from a dictionary; the texture name is resolved against dirname.
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname);
    // Room for n particles (at most kCCParticleMaxParticles); starts the update.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    // False when the emitter is full.
    bool addParticle();
    // Random start values for a new particle.
    void initParticle(tCCParticle* particle);
    // Ends emission; live particles run out.
    void stopSystem();
    // Restarts emission; every live particle dies at the next update.
    void resetSystem();

    // One simulation step; scheduled every frame at priority 1.
    void update(float dt) override;
    virtual void updateWithNoTime();
    // Hooks for drawing subclasses: a live particle's quad, then the end of a step.
    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    virtual void postStep();

    virtual CCParticleBatchNode* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(CCParticleBatchNode* batchNode);
    // First quad of this emitter inside its batch node's atlas.
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }

    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    // Particle slots in memory (at least the total); a batch node reserves a quad for each.
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    // Centre of emission relative to the emitter's origin.
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& posVar) { m_tPosVar = posVar; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    // Gravity mode.
    virtual const CCPoint& getGravity() { return modeA.gravity; }
    virtual void setGravity(const CCPoint& gravity) { modeA.gravity = gravity; }
    virtual float getSpeed() { return modeA.speed; }
    virtual void setSpeed(float speed) { modeA.speed = speed; }
    virtual float getSpeedVar() { return modeA.speedVar; }
    virtual void setSpeedVar(float speedVar) { modeA.speedVar = speedVar; }
    virtual float getTangentialAccel() { return modeA.tangentialAccel; }
    virtual void setTangentialAccel(float t) { modeA.tangentialAccel = t; }
    virtual float getTangentialAccelVar() { return modeA.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float t) { modeA.tangentialAccelVar = t; }
    virtual float getRadialAccel() { return modeA.radialAccel; }
    virtual void setRadialAccel(float t) { modeA.radialAccel = t; }
    virtual float getRadialAccelVar() { return modeA.radialAccelVar; }
    virtual void setRadialAccelVar(float t) { modeA.radialAccelVar = t; }
    virtual bool getRotationIsDir() { return modeA.rotationIsDir; }
    virtual void setRotationIsDir(bool t) { modeA.rotationIsDir = t; }

    // Radius mode.
    virtual float getStartRadius() { return modeB.startRadius; }
    virtual void setStartRadius(float startRadius) { modeB.startRadius = startRadius; }
    virtual float getStartRadiusVar() { return modeB.startRadiusVar; }
    virtual void setStartRadiusVar(float startRadiusVar) { modeB.startRadiusVar = startRadiusVar; }
    virtual float getEndRadius() { return modeB.endRadius; }
    virtual void setEndRadius(float endRadius) { modeB.endRadius = endRadius; }
    virtual float getEndRadiusVar() { return modeB.endRadiusVar; }
    virtual void setEndRadiusVar(float endRadiusVar) { modeB.endRadiusVar = endRadiusVar; }
    virtual float getRotatePerSecond() { return modeB.rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { modeB.rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { modeB.rotatePerSecondVar = degrees; }

    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);

    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float startSize) { m_fStartSize = startSize; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float sizeVar) { m_fStartSizeVar = sizeVar; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float endSize) { m_fEndSize = endSize; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float sizeVar) { m_fEndSizeVar = sizeVar; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float spin) { m_fStartSpinVar = spin; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float spin) { m_fEndSpinVar = spin; }
    // Particles per second.
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    // The most particles alive at once. Here only stored; the quad emitter reallocates.
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    virtual void setTotalParticles(unsigned int totalParticles) { m_uTotalParticles = totalParticles; }

    CCTexture2D* getTexture() override { return m_pTexture.get(); }
    // Retains the texture and adapts the blend function to its alpha.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override;
    virtual bool getOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    virtual tCCPositionType getPositionType() { return m_ePositionType; }
    virtual void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    // When set, the emitter leaves its parent once its last particle has died.
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

protected:
    // Premultiplied textures keep the default blending and tint by opacity; others
    // blend by source alpha.
    virtual void updateBlendFunc();
    // The list's reader; `source` names the list in log lines.
    bool readList(CCDictionary* dictionary, const char* dirname, const char* source);
    // Loads or decodes the list's texture. False when the list is refused.
    bool initTexture(CCDictionary* dictionary, const std::string& dirname, const char* source);

    float m_fElapsed;

    struct {
        CCPoint gravity;
        float speed;
        float speedVar;
        float tangentialAccel;
        float tangentialAccelVar;
        float radialAccel;
        float radialAccelVar;
        bool rotationIsDir;
    } modeA;

    struct {
        float startRadius;
        float startRadiusVar;
        float endRadius;
        float endRadiusVar;
        float rotatePerSecond;  // degrees
        float rotatePerSecondVar;
    } modeB;

    // Live particles occupy slots 0 .. count - 1.
    std::unique_ptr<tCCParticle[]> m_pParticles;
    float m_fEmitCounter;
    // The particle being processed; after an update, the number of quads written.
    unsigned int m_uParticleIdx;
    // Not retained: the batch node holds the emitter.
    CCParticleBatchNode* m_pBatchNode;
    unsigned int m_uAtlasIndex;
    unsigned int m_uAllocatedParticles;
    bool m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    ccColor4F m_tStartColor;
    ccColor4F m_tStartColorVar;
    ccColor4F m_tEndColor;
    ccColor4F m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    CCRefPtr<CCTexture2D> m_pTexture;
    ccBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB;
    tCCPositionType m_ePositionType;
    bool m_bIsAutoRemoveOnFinish;
    int m_nEmitterMode;

private:
    CCParticleSystem(const CCParticleSystem&) = delete;
    CCParticleSystem& operator=(const CCParticleSystem&) = delete;
};

} // namespace cc
