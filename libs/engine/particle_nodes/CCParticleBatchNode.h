#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCTextureAtlas;
class CCTexture2D;

// Draws the particles of several emitters of one texture with one call: each child
// emitter writes its quads into a block of the batch node's atlas, reserved for every
// particle slot it has when it is added. The emitters are placed by their position
// only (not rotation or scale), and drawn in the order they were added.
class CCParticleBatchNode : public CCNode, public CCTextureProtocol {
public:
    // Autoreleased, or null when the atlas cannot be made.
    static CCParticleBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = 500);
    static CCParticleBatchNode* create(const char* fileImage, unsigned int capacity = 500);
    CCParticleBatchNode();
    ~CCParticleBatchNode() override;

    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    // Only particle emitters with the batch node's texture are taken; anything else is
    // refused with a log line, and so is an emitter whose quads do not fit.
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::addChild;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Collapses quad i of the atlas: a dead particle draws nothing.
    void disableParticle(unsigned int particleIndex);

    // The children are drawn through the atlas, not visited.
    void visit() override;
    void draw() override;

    CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas.get(); }
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

private:
    CCParticleBatchNode(const CCParticleBatchNode&) = delete;
    CCParticleBatchNode& operator=(const CCParticleBatchNode&) = delete;

    // Frees the child's block of quads and moves the later blocks down.
    void releaseBlock(CCNode* child);

    CCRefPtr<CCTextureAtlas> m_pTextureAtlas;
    ccBlendFunc m_tBlendFunc;
};

} // namespace cc
