/*
 * Simulates a pool of particles for one emitter. initWithTotalParticles allocates the pool, and
 * readList and initTexture fill the emitter's settings and texture from a property-list
 * dictionary. The scheduled update emits new particles at the emission rate, ages and moves the
 * live ones, and hands each one to updateQuadWithParticle. Live particles are packed at the front
 * of the array, and a dying one is replaced by the last, so a removal costs one copy. Each new
 * particle draws its start and end values once, from a base value and a variance, and stores
 * per-second deltas that bring it to the end values as its life runs out. When a batch node is
 * set, each slot owns a quad of that node's atlas through atlasIndex, offset by m_uAtlasIndex.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "cocoa/CCDictionary.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "support/CCPointExtension.h"
#include "support/base64.h"
#include "support/zip_support/ZipUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cc {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Uniform in [-1, 1], computed in float as the variances always have been.
inline float randomMinus1To1()
{
    // rand() is scaled by 2^-31, doubled and reduced by one: a draw of 1073741824 gives 0, and a
    // draw of 0 gives -1.
    return 2.0f * (static_cast<float>(rand()) * (1.0f / 2147483648.0f)) - 1.0f;
}

// One draw of value with its variance.
inline float vary(float value, float variance)
{
    // The result spans value ± variance: value 10, variance 2 and a random 0.5 give 11.
    return value + variance * randomMinus1To1();
}

inline ccColor4F varyColor(const ccColor4F& value, const ccColor4F& variance)
{
    // Each channel varies on its own draw and is clamped to 0..1.
    return ccColor4F{clampf(vary(value.r, variance.r), 0, 1), clampf(vary(value.g, variance.g), 0, 1),
                     clampf(vary(value.b, variance.b), 0, 1), clampf(vary(value.a, variance.a), 0, 1)};
}

inline bool sameBlend(const ccBlendFunc& a, GLenum src, GLenum dst)
{
    return a.src == src && a.dst == dst;
}

// Buffers of the embedded image, freed with delete[].
struct Bytes {
    // Owns a buffer returned by the decoders and frees it on every return path of initTexture.
    unsigned char* data = NULL;
    ~Bytes() { delete[] data; }
};

} // namespace

// Only the settings are zeroed here; the pool is allocated by initWithTotalParticles.
CCParticleSystem::CCParticleSystem()
    : m_fElapsed(0),
      modeA(),
      modeB(),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_pBatchNode(NULL),
      m_uAtlasIndex(0),
      m_uAllocatedParticles(0),
      m_bIsActive(true),
      m_uParticleCount(0),
      m_fDuration(0),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor(),
      m_tStartColorVar(),
      m_tEndColor(),
      m_tEndColorVar(),
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_tBlendFunc(kCCBlendFuncDefault),
      m_bOpacityModifyRGB(false),
      m_ePositionType(kCCPositionTypeFree),
      m_bIsAutoRemoveOnFinish(false),
      m_nEmitterMode(kCCParticleModeGravity)
{
}

CCParticleSystem::~CCParticleSystem() {}

bool CCParticleSystem::init()
{
    // A default pool of 150 particles.
    return initWithTotalParticles(150);
}

bool CCParticleSystem::initWithFile(const char* plistFile)
{
    if (!plistFile)
        return false;
    CCRefusalCap cap(plistFile);
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCRefPtr<CCDictionary> dictionary =
        CCRefPtr<CCDictionary>::adopt(CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str()));
    if (!dictionary) {
        CCLogRefusal(plistFile, "cannot be read as a property list");
        return false;
    }
    // The texture is looked for beside the list, in the form the caller named it.
    const std::string name(plistFile);
    // "fx/fire.plist" gives the folder "fx/", and a bare "fire.plist" gives an empty one.
    const size_t slash = name.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    return readList(dictionary.get(), dirname.c_str(), plistFile);
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname)
{
    // Refusals from a dictionary are logged under the fixed label "particle list".
    CCRefusalCap cap("particle list");
    return readList(dictionary, dirname, "particle list");
}

bool CCParticleSystem::readList(CCDictionary* dictionary, const char* dirname, const char* source)
{
    if (!dictionary)
        return false;
    auto number = [dictionary](const char* key) { return dictionary->valueForKey(key)->floatValue(); };
    auto integer = [dictionary](const char* key) { return dictionary->valueForKey(key)->intValue(); };

    // Refused before anything is allocated for it.
    const int maxParticles = integer("maxParticles");
    // Checked while still signed, so a negative count is refused rather than wrapped into a huge
    // unsigned one.
    if (maxParticles < 0 || unsigned(maxParticles) > kCCParticleMaxParticles) {
        CCLogRefusal(source, "maxParticles %d is outside 0..%u", maxParticles, kCCParticleMaxParticles);
        return false;
    }
    // initWithTotalParticles puts the blend function, position type, emitter mode and auto-remove
    // back to their defaults, so the list's values are read only after it.
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles)))
        return false;

    m_fAngle = number("angle");
    m_fAngleVar = number("angleVariance");
    m_fDuration = number("duration");
    // Taken as the list gives them; setTexture in initTexture may still change them through
    // updateBlendFunc.
    m_tBlendFunc.src = static_cast<GLenum>(integer("blendFuncSource"));
    m_tBlendFunc.dst = static_cast<GLenum>(integer("blendFuncDestination"));

    m_tStartColor = ccc4f(number("startColorRed"), number("startColorGreen"), number("startColorBlue"),
                          number("startColorAlpha"));
    m_tStartColorVar = ccc4f(number("startColorVarianceRed"), number("startColorVarianceGreen"),
                             number("startColorVarianceBlue"), number("startColorVarianceAlpha"));
    m_tEndColor = ccc4f(number("finishColorRed"), number("finishColorGreen"), number("finishColorBlue"),
                        number("finishColorAlpha"));
    m_tEndColorVar = ccc4f(number("finishColorVarianceRed"), number("finishColorVarianceGreen"),
                           number("finishColorVarianceBlue"), number("finishColorVarianceAlpha"));

    m_fStartSize = number("startParticleSize");
    m_fStartSizeVar = number("startParticleSizeVariance");
    m_fEndSize = number("finishParticleSize");
    m_fEndSizeVar = number("finishParticleSizeVariance");

    // The list's source position places the node itself.
    setPosition(CCPoint(number("sourcePositionx"), number("sourcePositiony")));
    // Particles start within this variance around m_tSourcePosition, which the list does not set.
    m_tPosVar = CCPoint(number("sourcePositionVariancex"), number("sourcePositionVariancey"));

    m_fStartSpin = number("rotationStart");
    m_fStartSpinVar = number("rotationStartVariance");
    m_fEndSpin = number("rotationEnd");
    m_fEndSpinVar = number("rotationEndVariance");

    // Any mode other than gravity or radius is refused, after the pool has already been allocated.
    m_nEmitterMode = integer("emitterType");
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity = CCPoint(number("gravityx"), number("gravityy"));
        modeA.speed = number("speed");
        modeA.speedVar = number("speedVariance");
        modeA.radialAccel = number("radialAcceleration");
        modeA.radialAccelVar = number("radialAccelVariance");
        modeA.tangentialAccel = number("tangentialAcceleration");
        modeA.tangentialAccelVar = number("tangentialAccelVariance");
        modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        // In radius mode particles start at maxRadius and head for minRadius, with no variance on
        // the end radius.
        modeB.startRadius = number("maxRadius");
        modeB.startRadiusVar = number("maxRadiusVariance");
        modeB.endRadius = number("minRadius");
        modeB.endRadiusVar = 0.0f;
        modeB.rotatePerSecond = number("rotatePerSecond");
        modeB.rotatePerSecondVar = number("rotatePerSecondVariance");
    } else {
        CCLogRefusal(source, "emitterType %d is neither gravity (0) nor radius (1)", m_nEmitterMode);
        return false;
    }

    m_fLife = number("particleLifespan");
    m_fLifeVar = number("particleLifespanVariance");
    // Emission keeps the pool full in steady state. 150 particles living 2 s give 75 a second, so
    // new ones arrive as the first ones die.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // An emitter in a batch node draws with the batch node's texture.
    if (!m_pBatchNode) {
        m_bOpacityModifyRGB = false;
        if (!initTexture(dictionary, dirname ? dirname : "", source))
            return false;
    }
    return true;
}

bool CCParticleSystem::initTexture(CCDictionary* dictionary, const std::string& dirname, const char* source)
{
    // The texture is looked for beside the list, unless its name already carries the
    // list's own folder.
    std::string name = dictionary->valueForKey("textureFileName")->getCString();
    // With the folder "fx/": "fx/spark.png" is kept, "art/spark.png" becomes "fx/spark.png", and
    // "spark.png" becomes "fx/spark.png".
    const size_t slash = name.rfind('/');
    std::string file = name;
    if (slash != std::string::npos) {
        file = name.substr(slash + 1);
        if (name.substr(0, slash + 1) != dirname)
            name = dirname + file;
    } else {
        name = dirname + name;
    }
    // Only the file part is checked, since by now the folder is always the list's own.
    if (!file.empty() && !CCFileUtils::isSafeResourceName(file)) {
        CCLogRefusal(source, "texture name \"%s\" leaves the list's folder", file.c_str());
        return false;
    }

    CCTexture2D* texture = NULL;
    if (!name.empty()) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        // Popup notification is turned off only for this lookup and restored after, so a missing
        // file can fall through to the embedded image data.
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
        files->setPopupNotify(notify);
    }
    if (texture) {
        setTexture(texture);
        return true;
    }

    const CCString* imageData = dictionary->valueForKey("textureImageData");
    if (imageData->length() == 0)
        return true;  // no texture at all: the emitter simulates but draws nothing

    Bytes decoded;
    // Decoded into a buffer owned by Bytes; a null buffer means the text did not decode.
    const unsigned int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(imageData->getCString()),
                                                    imageData->length(), &decoded.data);
    if (!decoded.data) {
        CCLogRefusal(source, "textureImageData is not Base64");
        return false;
    }
    Bytes inflated;
    const unsigned int inflatedLength = ZipUtils::ccInflateMemory(decoded.data, decodedLength, &inflated.data);
    if (!inflated.data) {
        CCLogRefusal(source, "textureImageData does not inflate");
        return false;
    }
    // The decoded pixels count against the budget of the inflation: the image may be
    // no larger a side than a square whose RGBA bytes fit what the inflation left.
    const uint64_t budgetLeft = ZipUtils::getMaxInflatedLength() - inflatedLength;
    // 4,000,000 bytes of budget left allow 1,000,000 pixels, so a side of 1000. The side is kept
    // at least 1, so an exhausted budget still gives the image a limit to fail against.
    const unsigned int side = static_cast<unsigned int>(std::sqrt(static_cast<double>(budgetLeft / 4)));
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    image->setMaxDecodedSide(std::max(side, 1u));
    if (!image->initWithImageData(inflated.data, static_cast<int>(inflatedLength), CCImage::kFmtUnKnown, 0, 0, 8)) {
        CCLogRefusal(source, "textureImageData is not a readable image of at most %u pixels a side", side);
        return false;
    }
    // Cached under the texture's name; a list that names no file gets a texture of
    // its own, so that two such lists never share one image.
    if (!file.empty()) {
        // A null return from the cache refuses the list.
        texture = CCTextureCache::sharedTextureCache()->addUIImage(image.get(), name.c_str());
        if (!texture)
            return false;
        setTexture(texture);
    } else {
        // The emitter's texture reference is what keeps this unnamed texture alive.
        CCRefPtr<CCTexture2D> own = CCRefPtr<CCTexture2D>::adopt(
            CCTextureCache::sharedTextureCache()->addUIImage(image.get(), NULL));
        if (!own)
            return false;
        setTexture(own.get());
    }
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    // The same cap as readList applies, for callers that come straight here.
    if (numberOfParticles > kCCParticleMaxParticles)
        return false;
    // The live particles went with the old array: none may be counted in the new one.
    m_pParticles.reset();
    // Counts are zeroed before the allocation, so a failed allocation leaves an emitter with no
    // slots and nothing live.
    m_uAllocatedParticles = 0;
    m_uParticleCount = 0;
    m_uParticleIdx = 0;
    // Value-initialised: every field starts at zero.
    m_pParticles.reset(new (std::nothrow) tCCParticle[numberOfParticles]());
    if (!m_pParticles)
        return false;
    m_uTotalParticles = numberOfParticles;
    m_uAllocatedParticles = numberOfParticles;

    if (m_pBatchNode) {
        // In a batch, slot i starts on quad i of the emitter's block.
        for (unsigned int i = 0; i < m_uAllocatedParticles; i++)
            m_pParticles[i].atlasIndex = i;
    }

    m_bIsActive = true;
    m_tBlendFunc = kCCBlendFuncDefault;
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;

    scheduleUpdateWithPriority(1);
    return true;
}

bool CCParticleSystem::addParticle()
{
    // The count never passes the slots actually allocated, whatever the total says.
    if (m_uParticleCount == m_uTotalParticles || m_uParticleCount >= m_uAllocatedParticles)
        return false;
    // Slots 0..count-1 hold the live particles, so the new one goes right after them.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle)
{
    // Life is clamped at zero.
    particle->timeToLive = std::max(0.0f, vary(m_fLife, m_fLifeVar));

    particle->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x);
    particle->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y);

    const ccColor4F start = varyColor(m_tStartColor, m_tStartColorVar);
    const ccColor4F end = varyColor(m_tEndColor, m_tEndColorVar);
    particle->color = start;
    const float ttl = particle->timeToLive;
    // A per-second change that reaches the end colour at death: alpha from 1 to 0 over 2 s gives
    // -0.5 a second.
    particle->deltaColor = ccColor4F{(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                                     (end.a - start.a) / ttl};

    const float startSize = std::max(0.0f, vary(m_fStartSize, m_fStartSizeVar));
    particle->size = startSize;
    // The sentinel end size keeps the size constant; otherwise an end size is drawn and the change
    // is spread over the life.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(m_fEndSize, m_fEndSizeVar));
        particle->deltaSize = (endSize - startSize) / ttl;
    }

    const float startSpin = vary(m_fStartSpin, m_fStartSpinVar);
    const float endSpin = vary(m_fEndSpin, m_fEndSpinVar);
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) / ttl;

    // Free records the emitter's world position at birth and relative records its parent-space
    // position. Any other type records nothing, and update then applies no offset.
    if (m_ePositionType == kCCPositionTypeFree)
        particle->startPos = convertToWorldSpace(CCPointZero);
    else if (m_ePositionType == kCCPositionTypeRelative)
        particle->startPos = m_obPosition;

    // The angle is drawn in degrees and turned into radians for cosf and sinf.
    const float angle = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = vary(modeA.speed, modeA.speedVar);
        // The start velocity is a unit vector at the angle times the speed: 90 degrees and speed
        // 50 give (0, 50).
        particle->modeA.dir = CCPoint(cosf(angle), sinf(angle)) * speed;
        particle->modeA.radialAccel = vary(modeA.radialAccel, modeA.radialAccelVar);
        particle->modeA.tangentialAccel = vary(modeA.tangentialAccel, modeA.tangentialAccelVar);
        if (modeA.rotationIsDir)
            particle->rotation = -(ccpToAngle(particle->modeA.dir) * kRadiansToDegrees);
    } else {
        const float startRadius = vary(modeB.startRadius, modeB.startRadiusVar);
        const float endRadius = vary(modeB.endRadius, modeB.endRadiusVar);
        particle->modeB.radius = startRadius;
        // The end-radius sentinel keeps the radius fixed.
        particle->modeB.deltaRadius =
            modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) / ttl;
        particle->modeB.angle = angle;
        // Stored multiplied by kDegreesToRadians, so update adds it to the angle in radians
        // directly.
        particle->modeB.degreesPerSecond = vary(modeB.rotatePerSecond, modeB.rotatePerSecondVar) * kDegreesToRadians;
    }
}

void CCParticleSystem::stopSystem()
{
    // Emission stops, but live particles keep ageing and are removed as they die. Elapsed is set
    // to the duration and the counter emptied, so nothing carries over.
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    // Live particles are left with no life, so the next update removes them all before drawing;
    // emission restarts from elapsed 0.
    for (m_uParticleIdx = 0; m_uParticleIdx < m_uParticleCount; ++m_uParticleIdx)
        m_pParticles[m_uParticleIdx].timeToLive = 0;
}

void CCParticleSystem::update(float dt)
{
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        // Seconds per particle. At 75 a second, that is one every 0.0133 s; a 0.05 s frame adds
        // three and leaves 0.01 s in the counter for the next frame.
        const float rate = 1.0f / m_fEmissionRate;
        // Time builds up only while the pool has room, so a full pool does not save up a burst for
        // later.
        if (m_uParticleCount < m_uTotalParticles)
            m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            if (!addParticle())
                break;
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // An infinite duration never stops.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed)
            stopSystem();
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition = CCPointZero;
    // Free uses world space and relative uses the parent's space; any other type keeps the origin,
    // so no offset applies.
    if (m_ePositionType == kCCPositionTypeFree)
        currentPosition = convertToWorldSpace(CCPointZero);
    else if (m_ePositionType == kCCPositionTypeRelative)
        currentPosition = m_obPosition;

    if (m_bVisible) {
        // Read once: the drawing hook is virtual, so the compiler cannot keep them.
        const bool gravityMode = m_nEmitterMode == kCCParticleModeGravity;
        const bool fromStart = m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative;
        const bool batched = m_pBatchNode != NULL;
        const CCPoint gravity = modeA.gravity;
        const CCPoint position = m_obPosition;
        while (m_uParticleIdx < m_uParticleCount) {
            tCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;

            if (p->timeToLive > 0) {
                // Plain float arithmetic: this loop runs for every particle every frame.
                if (gravityMode) {
                    float radialX = 0, radialY = 0;
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) {
                        // The radial direction is the unit vector of the particle's offset from
                        // the emitter; a particle at the origin gets none.
                        const float inverse = 1.0f / sqrtf(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
                        radialX = p->pos.x * inverse;
                        radialY = p->pos.y * inverse;
                    }
                    // The tangential direction is the radial one turned a quarter turn, (-y, x).
                    const float tangentialX = -radialY * p->modeA.tangentialAccel;
                    const float tangentialY = radialX * p->modeA.tangentialAccel;
                    radialX *= p->modeA.radialAccel;
                    radialY *= p->modeA.radialAccel;
                    p->modeA.dir.x += (radialX + tangentialX + gravity.x) * dt;
                    p->modeA.dir.y += (radialY + tangentialY + gravity.y) * dt;
                    p->pos.x += p->modeA.dir.x * dt;
                    p->pos.y += p->modeA.dir.y * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Radius mode sets the position outright from angle and radius, instead of
                    // integrating a velocity.
                    p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
                }

                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                // Size is clamped at zero.
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                CCPoint newPosition = p->pos;
                if (fromStart) {
                    // The emitter's movement since birth is taken back, so particles stay where
                    // they were born. Born with the emitter at (100, 0) and offset (5, 0), with
                    // the emitter now at (130, 0), the particle is placed at -25 in the emitter's
                    // space, which is still 105 outside it.
                    newPosition.x -= currentPosition.x - p->startPos.x;
                    newPosition.y -= currentPosition.y - p->startPos.y;
                }
                // A batch node draws in its own space: the emitter adds its position.
                if (batched) {
                    newPosition.x += position.x;
                    newPosition.y += position.y;
                }

                updateQuadWithParticle(p, newPosition);
                ++m_uParticleIdx;
            } else {
                // The last live particle takes the dead one's slot and is processed next.
                const unsigned int deadQuad = p->atlasIndex;
                // With five live particles, the death of slot 1 copies slot 4 into it and leaves
                // m_uParticleIdx at 1, so the moved particle is aged this same frame.
                if (m_uParticleIdx != m_uParticleCount - 1)
                    m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
                // In a batch the dead particle's quad is collapsed and handed to the slot
                // the moved particle left, so every live particle keeps its own quad.
                if (m_pBatchNode) {
                    m_pBatchNode->disableParticle(m_uAtlasIndex + deadQuad);
                    // In that example, slot 4 now carries the dead quad, which the next
                    // addParticle reuses; the copied particle keeps its own atlasIndex.
                    m_pParticles[m_uParticleCount - 1].atlasIndex = deadQuad;
                }
                --m_uParticleCount;

                // Auto-remove happens only when the last particle dies, and only while the emitter
                // is visible.
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    // Leaving the parent may be the emitter's end: nothing is touched after.
                    if (m_pParent)
                        m_pParent->removeChild(this, true);
                    return;
                }
            }
        }
    } else if (m_pBatchNode) {
        // The batch node draws every quad of its atlas: a hidden emitter's would show.
        for (unsigned int i = 0; i < m_uParticleCount; ++i)
            m_pBatchNode->disableParticle(m_uAtlasIndex + m_pParticles[i].atlasIndex);
    }

    // A batched emitter's quads are drawn by the batch node, so only an unbatched one gets
    // postStep.
    if (!m_pBatchNode)
        postStep();
}

void CCParticleSystem::updateWithNoTime()
{
    // Refreshes positions and quads without ageing; particles already at or below zero life are
    // still removed.
    update(0.0f);
}

// Empty here; it is called for each live particle with its position in drawing space.
void CCParticleSystem::updateQuadWithParticle(tCCParticle*, const CCPoint&) {}

void CCParticleSystem::postStep() {}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode)
{
    // Setting the same batch node again keeps the indices.
    if (m_pBatchNode == batchNode)
        return;
    m_pBatchNode = batchNode;
    if (batchNode) {
        // Joining a batch renumbers every slot, so slot i owns quad m_uAtlasIndex + i; leaving one
        // keeps the indices.
        for (unsigned int i = 0; i < m_uAllocatedParticles; i++)
            m_pParticles[i].atlasIndex = i;
    }
}

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    // The reference changes only when the texture does, and the blend function is then checked
    // against the new texture.
    if (m_pTexture.get() != texture) {
        m_pTexture.reset(texture);
        updateBlendFunc();
    }
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc)
{
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

void CCParticleSystem::updateBlendFunc()
{
    // Without a texture, the blend function is left as set.
    if (!m_pTexture)
        return;
    m_bOpacityModifyRGB = false;
    // Only the default pair is adjusted. A premultiplied texture keeps it and turns on opacity
    // modify RGB, while a straight-alpha one switches to source-alpha blending; any other pair is
    // kept, with opacity modify RGB off.
    if (sameBlend(m_tBlendFunc, GL_ONE, GL_ONE_MINUS_SRC_ALPHA)) {
        if (m_pTexture->hasPremultipliedAlpha())
            m_bOpacityModifyRGB = true;
        else
            m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

bool CCParticleSystem::isBlendAdditive()
{
    // Additive means source alpha added onto the destination.
    return sameBlend(m_tBlendFunc, GL_SRC_ALPHA, GL_ONE);
}

void CCParticleSystem::setBlendAdditive(bool additive)
{
    // Turning additive off picks the normal blending for the texture's alpha: source-alpha
    // blending for straight alpha, and the default pair for premultiplied alpha or no texture.
    if (additive) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = kCCBlendFuncDefault;
    }
}

} // namespace cc
