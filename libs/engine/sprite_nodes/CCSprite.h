#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "ccTypes.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

// The sprite's atlas index while it is not in an atlas.
inline constexpr unsigned int CCSpriteIndexNotInitialized = 0xFFFFFFFF;

// An image node: one rectangle of a texture shown as a textured quad. Self-rendering,
// it holds its texture and draws its own quad; under a CCSpriteBatchNode its quad lives
// in the batch node's atlas and the sprite only keeps it up to date (dirty flags and
// updateTransform), while the batch node draws every quad in one call.
class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    // Each returns an autoreleased sprite, or null when its init fails.
    static CCSprite* create();
    static CCSprite* create(const char* file);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* spriteFrameName);

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    // The one real init; a null texture means the 2x2 white texture.
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    // False for a null frame.
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    // False for a name the sprite-frame cache does not know.
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool initWithFile(const char* filename);
    virtual bool initWithFile(const char* filename, const CCRect& rect);

    // Geometry setters mark a batched sprite (and its sprite children) dirty.
    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPosition(const CCPoint& pos) override;
    void setSkewX(float sx) override;
    void setSkewY(float sy) override;
    void setAnchorPoint(const CCPoint& anchor) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotationX) override;
    void setRotationY(float rotationY) override;
    void ignoreAnchorPointForPosition(bool value) override;
    // Moves the anchor in points, so a batched sprite's children need new quads too.
    void setContentSize(const CCSize& size) override;

    using CCNode::addChild;
    // While batched, only sprites of the batch node's texture are taken as children.
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;

    void draw() override;
    // Batched: recomputes the quad when dirty, writes it to the atlas, then does the same
    // for the children.
    void updateTransform() override;

    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;

    // Ignored while batched (the batch node's texture is drawn).
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    virtual CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    // Given by the batch node when the sprite enters or leaves its atlas.
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);

    // Rect in points, not rotated, untrimmed.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect) { m_obRect = rect; }

    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    // A new autoreleased frame describing what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    // Shows frame `index` of the named animation of the animation cache; a name or an
    // index that does not exist changes nothing.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    virtual bool isDirty() { return m_bDirty; }
    virtual void setDirty(bool dirty) { m_bDirty = dirty; }
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_bFlipY; }

    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }

    // Asks the memory early for what updateTransform reads: the node's transform fields
    // and the sprite's own up to its quad. For batch nodes walking many sprites.
    void prefetchForUpdate() const
    {
        const char* self = reinterpret_cast<const char*>(this);
        for (size_t offset = 0; offset < 192; offset += 64)
            __builtin_prefetch(self + offset);
        const char* own = reinterpret_cast<const char*>(&m_pobTextureAtlas);
        const char* end = reinterpret_cast<const char*>(&m_sQuad + 1);
        for (const char* p = own; p < end; p += 64)
            __builtin_prefetch(p);
        __builtin_prefetch(end - 1);
    }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }
    const CCRect& getTextureRect() const { return m_obRect; }
    CCTextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas) { m_pobTextureAtlas = atlas; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

protected:
    virtual void setTextureCoords(CCRect rect);
    virtual void updateBlendFunc();
    void updateColor();
    // Self-rendering vertex positions from the offset position and the rect.
    void setSelfRenderingVertices();
    // After a geometry change: a batched sprite and its sprite children need new quads.
    void markDirtyRecursively();
    // Flags the sprites above it, up to the batch node, so that the batch's sort reaches it.
    void flagAncestorsForReorder();

    // What updateTransform reads and writes comes first.
    CCTextureAtlas* m_pobTextureAtlas;
    unsigned int m_uAtlasIndex;
    bool m_bDirty;
    bool m_bRecursiveDirty;
    bool m_bHasChildren;
    bool m_bShouldBeHidden;
    CCSpriteBatchNode* m_pobBatchNode;
    CCRect m_obRect;
    CCPoint m_obOffsetPosition;
    CCAffineTransform m_transformToBatch;
    ccV3F_C4B_T2F_Quad m_sQuad;
    ccBlendFunc m_sBlendFunc;
    CCRefPtr<CCTexture2D> m_pobTexture;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    bool m_bRectRotated;
    bool m_bOpacityModifyRGB;
    bool m_bFlipX;
    bool m_bFlipY;
};

} // namespace cc
