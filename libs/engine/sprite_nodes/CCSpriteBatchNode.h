#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

// Draws many sprites of one texture with one GL call. Its sprite children and their
// sprite descendants keep their quads in the node's texture atlas, in drawing order
// (z-order, depth first): descendants[i] is the sprite whose atlas index is i. At draw
// time every dirty sprite refreshes its quad, then all quads are drawn at once.
class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    static constexpr unsigned int kDefaultCapacity = 29;

    CCSpriteBatchNode();
    ~CCSpriteBatchNode() override;

    // Autoreleased, or null when the atlas cannot hold `capacity` quads (0 means the
    // default capacity).
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = kDefaultCapacity);
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultCapacity);

    // Over an empty texture.
    bool init() override;
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas.get(); }
    // Every batched sprite, by atlas index; null for a node made for no quads (a label
    // before its text) until it takes its first sprite.
    CCArray* getDescendants() { return m_pobDescendants.get(); }

    // True when the sprite and every node below it are sprites of this node's texture,
    // the only nodes it can draw.
    bool canBatch(CCSprite* sprite);

    using CCNode::addChild;
    // Takes only sprites that canBatch accepts and that fit in the atlas.
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    // Sorts children by z-order, then renumbers the atlas depth first.
    void sortAllChildren() override;
    void visit() override;
    // Refreshes the quads of dirty sprites, then draws every quad with one call.
    void draw() override;
    // Lets every child sprite refresh its quad (and its children's).
    void updateTransform() override;

    // Puts the sprite and its sprite children at the end of the atlas; false, with
    // nothing changed, when the atlas cannot grow to hold them.
    bool appendChild(CCSprite* sprite);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }
    // Takes the sprite and its sprite children out of the atlas; they draw themselves again.
    void removeSpriteFromAtlas(CCSprite* sprite);
    // Places a copy of the sprite's transformed quad at `index` (at most the quads in
    // use) without making it a child; for nodes that build their quads with one sprite.
    void insertQuadFromSprite(CCSprite* sprite, unsigned int index);

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }

protected:
    // An atlas of exactly `capacity` quads and lists of that size; for 0 neither quads nor
    // lists until reserveSprites: for a node that reserves its quads once it knows how many
    // sprites it will hold.
    bool initWithAtlasOf(CCTexture2D* texture, unsigned int capacity);
    // Grows the atlas, a third at a time, until `extra` more quads fit.
    bool reserveQuads(unsigned int extra);
    // Room for `extra` more sprites in the atlas and the lists at once; a node that holds
    // no quads yet gets exactly that many, made once instead of made empty and grown.
    bool reserveSprites(unsigned int extra);
    void appendSubtree(CCSprite* sprite);
    void updateAtlasIndex(CCSprite* sprite, unsigned int* curIndex);
    void swap(unsigned int oldIndex, unsigned int newIndex);

    CCRefPtr<CCTextureAtlas> m_pobTextureAtlas;
    ccBlendFunc m_blendFunc;
    CCRefPtr<CCArray> m_pobDescendants;
};

} // namespace cc
