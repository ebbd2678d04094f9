/*
 * Implements a sprite that shows one rectangle of a texture as a four-corner quad, either drawing
 * it itself or handing it to a batch node's atlas. All creation paths end in
 * initWithTexture(texture, rect, rotated), which resets state and then calls setTexture,
 * setTextureRect and setBatchNode(NULL) in that order. setTextureRect derives the content size,
 * the vertex rect, the texture coordinates and the offset position. A self-rendering sprite then
 * writes its local corners at once; a batched one is only marked dirty. Geometry setters mark a
 * batched sprite and its sprite children dirty, and updateTransform, run from the batch side,
 * turns the dirty ones into batch-space corners written to the atlas at m_uAtlasIndex. Colour
 * changes and reorder flags follow the same split: immediate for a self-rendering sprite,
 * forwarded to the atlas or up the parent chain when batched.
 */
#include "sprite_nodes/CCSprite.h"

#include <cstring>
#include <utility>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace cc {

namespace {

// Runs the given init on a fresh sprite. On success the sprite is autoreleased, so the caller does
// not own it; on failure release drops the reference taken by new and NULL is returned.
template <class Init>
CCSprite* createSprite(Init init)
{
    CCSprite* sprite = new CCSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return NULL;
}

// Multiplies origin and size alike, e.g. rect (10, 20, 30, 40) with f = 2 gives (20, 40, 60, 80);
// it turns point rects into pixel rects.
CCRect scaled(const CCRect& r, float f) { return CCRect(r.origin.x * f, r.origin.y * f, r.size.width * f, r.size.height * f); }

} // namespace

// Only neutral values are set here; the sprite is usable only after one of the init methods has
// run.
CCSprite::CCSprite()
    : m_pobTextureAtlas(NULL),
      m_uAtlasIndex(CCSpriteIndexNotInitialized),
      m_bDirty(false),
      m_bRecursiveDirty(false),
      m_bHasChildren(false),
      m_bShouldBeHidden(false),
      m_pobBatchNode(NULL),
      m_obRect(CCRectZero),
      m_obOffsetPosition(CCPointZero),
      m_transformToBatch(CCAffineTransformIdentity),
      m_sQuad(),
      m_sBlendFunc(kCCBlendFuncDefault),
      m_obUnflippedOffsetPositionFromCenter(CCPointZero),
      m_bRectRotated(false),
      m_bOpacityModifyRGB(true),
      m_bFlipX(false),
      m_bFlipY(false)
{
}

CCSprite::~CCSprite() {}

// ---- creation ----

CCSprite* CCSprite::create()
{
    return createSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* file)
{
    return createSprite([file](CCSprite* s) { return s->initWithFile(file); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture)
{
    return createSprite([texture](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    // A null frame returns before anything is allocated.
    if (!spriteFrame)
        return NULL;
    return createSprite([spriteFrame](CCSprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* spriteFrameName)
{
    if (!spriteFrameName)
        return NULL;
    // An unknown name yields a null frame, which the check in createWithSpriteFrame turns into a
    // NULL result.
    return createWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName));
}

// A null texture becomes the white texture in setTexture, and the zero rect gives a sprite with no
// size.
bool CCSprite::init() { return initWithTexture(NULL, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture)
{
    // The rect spans the whole texture in points; with no texture it stays empty.
    CCRect rect = CCRectZero;
    if (texture)
        rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) { return initWithTexture(texture, rect, false); }

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    if (!CCNodeRGBA::init())
        return false;

    // The batch node is cleared first because setTexture below does nothing while it is set.
    m_pobBatchNode = NULL;
    m_bRecursiveDirty = false;
    setDirty(false);
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kCCBlendFuncDefault;
    m_bFlipX = m_bFlipY = false;

    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    m_bHasChildren = false;

    // The quad is zeroed and then coloured opaque white, so the texture shows unchanged until a
    // colour is set.
    std::memset(&m_sQuad, 0, sizeof m_sQuad);
    const ccColor4B white = {255, 255, 255, 255};
    m_sQuad.tl.colors = m_sQuad.bl.colors = m_sQuad.tr.colors = m_sQuad.br.colors = white;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

    // The texture must be in place before setTextureRect, because setTextureCoords reads its pixel
    // size; with no texture the coordinates would be left at zero.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // This sets the sentinel atlas index, clears the dirty flags and writes the first
    // self-rendering vertices.
    setBatchNode(NULL);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return false;
    // The frame's rect is applied unrotated first; setDisplayFrame then adds its offset, rotation
    // and original size. The init result is returned even though the frame is applied regardless.
    const bool result = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setDisplayFrame(spriteFrame);
    return result;
}

bool CCSprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    if (!spriteFrameName)
        return false;
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName));
}

bool CCSprite::initWithFile(const char* filename)
{
    // The texture cache loads the file or returns a texture it already holds; a load failure gives
    // null and the init fails.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, CCRect(0.0f, 0.0f, texture->getContentSize().width, texture->getContentSize().height));
}

bool CCSprite::initWithFile(const char* filename, const CCRect& rect)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

// ---- texture and blending ----

void CCSprite::setTexture(CCTexture2D* texture)
{
    // While batched, the atlas texture is what gets drawn, so the call is ignored.
    if (m_pobBatchNode)
        return;
    if (!texture)
        texture = CCTextureCache::sharedTextureCache()->whiteTexture();
    // Blending is only recomputed on a real change. That can flip opacity-modifies-RGB and
    // recolour the quad.
    if (texture != m_pobTexture.get()) {
        m_pobTexture.reset(texture);
        updateBlendFunc();
    }
}

CCTexture2D* CCSprite::getTexture() { return m_pobTexture.get(); }

void CCSprite::updateBlendFunc()
{
    // Premultiplied textures keep the default blend and have colours premultiplied in updateColor;
    // others get straight-alpha blending and unmodified colours.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kCCBlendFuncDefault;
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = kCCBlendFuncStraightAlpha;
        setOpacityModifyRGB(false);
    }
}

// ---- geometry ----

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

// The content size is set first, so the centring below uses the new size. Example: content 100x80,
// rect 60x40, offset (5, -3) with flipX gives relative offset (-5, -3) and offset position (-5 +
// 20, -3 + 20) = (15, 17).
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX)
        relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY)
        relativeOffset.y = -relativeOffset.y;
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    // A batched sprite's corners depend on its transform, so they wait for updateTransform; a
    // self-rendering one can take its local corners now.
    if (m_pobBatchNode)
        setDirty(true);
    else
        setSelfRenderingVertices();
}

// Local corners only, z = 0. With offset (15, 17) and a 60x40 rect, x runs 15..75 and y 17..57.
void CCSprite::setSelfRenderingVertices()
{
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = ccVertex3F{x1, y1, 0.0f};
    m_sQuad.br.vertices = ccVertex3F{x2, y1, 0.0f};
    m_sQuad.tl.vertices = ccVertex3F{x1, y2, 0.0f};
    m_sQuad.tr.vertices = ccVertex3F{x2, y2, 0.0f};
}

void CCSprite::setTextureCoords(CCRect rect)
{
    // The rect is in points while the texture is sized in pixels, so it is scaled by the content
    // scale factor first.
    rect = scaled(rect, CCDirector::sharedDirector()->getContentScaleFactor());
    CCTexture2D* texture = m_pobBatchNode ? m_pobTextureAtlas->getTexture() : m_pobTexture.get();
    // Without a texture the coordinates are left as they were.
    if (!texture)
        return;
    const float atlasWidth = static_cast<float>(texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(texture->getPixelsHigh());

    // Half a texel in from each edge, so that filtering never reaches a neighbour.
    float left = (2.0f * rect.origin.x + 1.0f) / (2.0f * atlasWidth);
    // Example: x = 10, width 20, atlas width 256 gives left = 21/512 and right = 21/512 + 38/512 =
    // 59/512, i.e. texel centres 10.5 to 29.5.
    float top = (2.0f * rect.origin.y + 1.0f) / (2.0f * atlasHeight);
    // A rotated rect lies turned in the texture, so height spans the u axis and width the v axis.
    // The corners are assigned crosswise, and each flip swaps the opposite axis from the unrotated
    // case.
    if (m_bRectRotated) {
        float right = left + (rect.size.height * 2.0f - 2.0f) / (2.0f * atlasWidth);
        float bottom = top + (rect.size.width * 2.0f - 2.0f) / (2.0f * atlasHeight);
        if (m_bFlipX)
            std::swap(top, bottom);
        if (m_bFlipY)
            std::swap(left, right);
        m_sQuad.bl.texCoords = ccTex2F{left, top};
        m_sQuad.br.texCoords = ccTex2F{left, bottom};
        m_sQuad.tl.texCoords = ccTex2F{right, top};
        m_sQuad.tr.texCoords = ccTex2F{right, bottom};
    } else {
        float right = left + (rect.size.width * 2.0f - 2.0f) / (2.0f * atlasWidth);
        float bottom = top + (rect.size.height * 2.0f - 2.0f) / (2.0f * atlasHeight);
        if (m_bFlipX)
            std::swap(left, right);
        if (m_bFlipY)
            std::swap(top, bottom);
        m_sQuad.bl.texCoords = ccTex2F{left, bottom};
        m_sQuad.br.texCoords = ccTex2F{right, bottom};
        m_sQuad.tl.texCoords = ccTex2F{left, top};
        m_sQuad.tr.texCoords = ccTex2F{right, top};
    }
}

void CCSprite::setFlipX(bool flipX)
{
    // Nothing happens unless the value changes. setTextureRect is re-run with the current rect,
    // rotation and size so that both the offset and the texture coordinates pick up the flip.
    if (m_bFlipX != flipX) {
        m_bFlipX = flipX;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

void CCSprite::setFlipY(bool flipY)
{
    if (m_bFlipY != flipY) {
        m_bFlipY = flipY;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

// ---- batch mode ----

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode)
{
    // The sprite leaves the atlas here. Its index and atlas are cleared, and its vertices are
    // rebuilt locally, because updateTransform had left batch-space corners in m_sQuad.
    m_pobBatchNode = batchNode;
    if (!batchNode) {
        m_uAtlasIndex = CCSpriteIndexNotInitialized;
        m_pobTextureAtlas = NULL;
        m_bRecursiveDirty = false;
        setDirty(false);
        setSelfRenderingVertices();
    } else {
        // The transform is reset and then rebuilt on the first updateTransform inside the batch.
        m_transformToBatch = CCAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
        // Children added while it drew itself are still unsorted: the batch's sort only
        // walks down through flagged sprites, so its ancestors must carry the flag too.
        if (m_bReorderChildDirty)
            flagAncestorsForReorder();
    }
}

void CCSprite::markDirtyRecursively()
{
    // The recursive flag stops the walk over children from repeating until updateTransform clears
    // it. A self-rendering sprite has nothing to mark.
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren)
            setDirtyRecursively(true);
    }
}

void CCSprite::setDirtyRecursively(bool value)
{
    // The sprite takes the given value, and each sprite child is set dirty. Children that are not
    // sprites are skipped and not descended into.
    m_bRecursiveDirty = value;
    setDirty(value);
    if (m_bHasChildren && m_pChildren) {
        CCObject* object = NULL;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            if (CCSprite* child = dynamic_cast<CCSprite*>(object))
                child->setDirtyRecursively(true);
        }
    }
}

void CCSprite::setVertexZ(float vertexZ)
{
    CCNode::setVertexZ(vertexZ);
    markDirtyRecursively();
}

void CCSprite::setScaleX(float scaleX)
{
    CCNode::setScaleX(scaleX);
    markDirtyRecursively();
}

void CCSprite::setScaleY(float scaleY)
{
    CCNode::setScaleY(scaleY);
    markDirtyRecursively();
}

void CCSprite::setScale(float scale)
{
    CCNode::setScale(scale);
    markDirtyRecursively();
}

void CCSprite::setScale(float scaleX, float scaleY)
{
    CCNode::setScale(scaleX, scaleY);
    markDirtyRecursively();
}

void CCSprite::setPosition(const CCPoint& pos)
{
    CCNode::setPosition(pos);
    markDirtyRecursively();
}

void CCSprite::setSkewX(float sx)
{
    CCNode::setSkewX(sx);
    markDirtyRecursively();
}

void CCSprite::setSkewY(float sy)
{
    CCNode::setSkewY(sy);
    markDirtyRecursively();
}

void CCSprite::setAnchorPoint(const CCPoint& anchor)
{
    CCNode::setAnchorPoint(anchor);
    markDirtyRecursively();
}

void CCSprite::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    markDirtyRecursively();
}

void CCSprite::setRotation(float rotation)
{
    CCNode::setRotation(rotation);
    markDirtyRecursively();
}

void CCSprite::setRotationX(float rotationX)
{
    CCNode::setRotationX(rotationX);
    markDirtyRecursively();
}

void CCSprite::setRotationY(float rotationY)
{
    CCNode::setRotationY(rotationY);
    markDirtyRecursively();
}

void CCSprite::ignoreAnchorPointForPosition(bool value)
{
    CCNode::ignoreAnchorPointForPosition(value);
    markDirtyRecursively();
}

void CCSprite::setContentSize(const CCSize& size)
{
    // An unchanged size returns early. setTextureRect calls this on every flip or frame change, so
    // those do not re-flag the children through this path.
    if (size.equals(m_obContentSize))
        return;
    CCNode::setContentSize(size);
    markDirtyRecursively();
}

void CCSprite::updateTransform()
{
    if (isDirty()) {
        CCSprite* parentSprite = NULL;
        // When the parent is the batch node itself, its transform is already the batch space, so
        // only a sprite parent below it contributes.
        if (m_pParent && m_pParent != m_pobBatchNode)
            parentSprite = dynamic_cast<CCSprite*>(m_pParent);

        ccVertex3F bl = {0.0f, 0.0f, 0.0f}, br = bl, tl = bl, tr = bl;
        // A hidden sprite, or one under a hidden sprite parent, gets all-zero corners, a
        // degenerate quad. Its flag tells its own children to hide too.
        if (!m_bVisible || (parentSprite && parentSprite->m_bShouldBeHidden)) {
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            m_transformToBatch = parentSprite ? CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch)
                                              : nodeToParentTransform();
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width;
            const float y2 = y1 + m_obRect.size.height;
            const float z = m_fVertexZ;
            // Each corner is the affine map x' = a*x + c*y + tx, y' = b*x + d*y + ty. With
            // identity scale, tx = 100, ty = 50, offset (15, 17) and a 60x40 rect, bl = (115, 67)
            // and tr = (175, 107).
            bl = ccVertex3F{t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z};
            br = ccVertex3F{t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z};
            tl = ccVertex3F{t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z};
            tr = ccVertex3F{t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z};
        }

        // The atlas gets the whole quad: colours and texture coordinates copied while the
        // sprite's quad still holds them unchanged, the new corners written to both, so
        // that no fresh store is read straight back.
        ccV3F_C4B_T2F_Quad* atlasQuad = m_pobTextureAtlas ? m_pobTextureAtlas->quadForWriting(m_uAtlasIndex) : NULL;
        if (atlasQuad)
            *atlasQuad = m_sQuad;
        m_sQuad.bl.vertices = bl;
        m_sQuad.br.vertices = br;
        m_sQuad.tl.vertices = tl;
        m_sQuad.tr.vertices = tr;
        if (atlasQuad) {
            atlasQuad->bl.vertices = bl;
            atlasQuad->br.vertices = br;
            atlasQuad->tl.vertices = tl;
            atlasQuad->tr.vertices = tr;
        }
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    // Children are walked even when this sprite was clean, since a child can be dirty on its own.
    if (m_bHasChildren)
        CCNode::updateTransform();
}

// ---- drawing ----

void CCSprite::draw()
{
    // A batched sprite's quad is drawn by its batch node.
    if (m_pobBatchNode)
        return;
    // The GL state goes through the state-cache helpers; a missing texture binds name 0.
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    // Positions, texture coordinates and colours are interleaved in each corner. All three
    // pointers start at tl and step by one corner, so the strip follows the corner order inside
    // the quad struct.
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &m_sQuad.tl.vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &m_sQuad.tl.texCoords);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &m_sQuad.tl.colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

// ---- children ----

void CCSprite::addChild(CCNode* child, int zOrder, int tag)
{
    // A null child is ignored.
    if (!child)
        return;
    if (m_pobBatchNode) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        // The batch node draws only sprites of its own texture.
        if (!m_pobBatchNode->canBatch(sprite)) {
            CCLog("sprite: child refused, a batched sprite takes only sprites of its batch node's texture");
            return;
        }
        // If the batch node will not take the sprite, it is not added as a child either.
        if (!m_pobBatchNode->appendChild(sprite))
            return;
        // Flagging this sprite and its sprite ancestors lets the batch's sort reach the new child.
        if (!m_bReorderChildDirty)
            setReorderChildDirtyRecursively();
    }
    CCNode::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void CCSprite::removeChild(CCNode* child, bool cleanup)
{
    // Only a child of this sprite gets its quad taken out of the atlas before the base removal.
    if (m_pobBatchNode && child && child->getParent() == this) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(child))
            m_pobBatchNode->removeSpriteFromAtlas(sprite);
    }
    CCNode::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every sprite child leaves the atlas before the base class detaches them.
    if (m_pobBatchNode && m_pChildren) {
        CCObject* object = NULL;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(object))
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int zOrder)
{
    // child is dereferenced, so it must not be null. An unchanged z-order does nothing.
    if (zOrder == child->getZOrder())
        return;
    // Only the first reorder in a batched subtree flags ancestors and asks the batch node to
    // reorder; later ones find the flag already set.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNode::reorderChild(child, zOrder);
}

void CCSprite::setReorderChildDirtyRecursively()
{
    // If the flag is already set, the ancestors were flagged then too, which bounds the upward
    // walk.
    if (m_bReorderChildDirty)
        return;
    m_bReorderChildDirty = true;
    flagAncestorsForReorder();
}

void CCSprite::flagAncestorsForReorder()
{
    // The walk stops at the batch node or at the first ancestor that is not a sprite.
    for (CCNode* node = m_pParent; node && node != m_pobBatchNode; node = node->getParent()) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(node);
        if (!sprite)
            break;
        sprite->setReorderChildDirtyRecursively();
    }
}

void CCSprite::sortAllChildren()
{
    // Unflagged sprites skip sorting entirely, which is why additions and reorders flag the chain
    // above them.
    if (!m_bReorderChildDirty)
        return;
    CCNode::sortAllChildren();
    // Inside a batch, sorting descends through the children here, so nested sprite children are
    // sorted too.
    if (m_pobBatchNode && m_pChildren) {
        CCObject* object = NULL;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            static_cast<CCNode*>(object)->sortAllChildren();
        }
    }
}

// ---- colour ----

void CCSprite::updateColor()
{
    ccColor4B color4 = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    if (m_bOpacityModifyRGB) {
        const float alpha = _displayedOpacity / 255.0f;
        // Premultiplying, e.g. r = 200 at opacity 128: alpha = 0.502, so r becomes 100 after
        // truncation.
        color4.r = static_cast<GLubyte>(color4.r * alpha);
        color4.g = static_cast<GLubyte>(color4.g * alpha);
        color4.b = static_cast<GLubyte>(color4.b * alpha);
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = color4;

    // A sprite with an atlas slot updates it at once. One without a slot is marked dirty instead,
    // and updateTransform later copies the whole quad, colours included.
    if (m_pobBatchNode) {
        if (m_uAtlasIndex != CCSpriteIndexNotInitialized)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        else
            setDirty(true);
    }
}

void CCSprite::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color)
{
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    // Only a real change recolours the quad.
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

bool CCSprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

// ---- frames ----

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    if (!frame)
        return;
    // The offset is kept unflipped; setTextureRect applies the flips each time.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* newTexture = frame->getTexture();
    if (newTexture != m_pobTexture.get())
        setTexture(newTexture);
    m_bRectRotated = frame->isRotated();
    // The original size becomes the content size, so a trimmed frame keeps its untrimmed bounds
    // and is placed inside them by the offset.
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame)
{
    if (!frame)
        return false;
    // Rect, GL texture name and offset are compared; rotation and original size are not. A missing
    // texture counts as name 0 on either side.
    CCTexture2D* frameTexture = frame->getTexture();
    const GLuint frameName = frameTexture ? frameTexture->getName() : 0;
    const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    return frame->getRect().equals(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame()
{
    // The sprite keeps points, so the rect, offset and content size are scaled by the content
    // scale factor, e.g. a factor of 2 turns a 60x40 rect into 120x80.
    const float f = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSpriteFrame::createWithTexture(
        m_pobTexture.get(), scaled(m_obRect, f), m_bRectRotated,
        CCPoint(m_obUnflippedOffsetPositionFromCenter.x * f, m_obUnflippedOffsetPositionFromCenter.y * f),
        CCSize(m_obContentSize.width * f, m_obContentSize.height * f));
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    CCAnimation* animation = animationName ? CCAnimationCache::sharedAnimationCache()->animationByName(animationName) : NULL;
    CCArray* frames = animation ? animation->getFrames() : NULL;
    // A missing name, a missing animation or an out-of-range index all log and return with the
    // display unchanged. The negative check comes before the unsigned cast so that -1 cannot wrap
    // into a large index.
    if (!frames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        CCLogRefusal("sprite", "no frame %d in animation \"%s\"", frameIndex, animationName ? animationName : "");
        return;
    }
    setDisplayFrame(static_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(frameIndex)))->getSpriteFrame());
}

} // namespace cc
