/*
 * Keeps the quads of a tree of same-texture sprites in one texture atlas and draws them all with
 * one call. Sprites enter through addChild or appendChild: canBatch checks them, reserveQuads
 * grows the atlas, and appendSubtree numbers them depth first. m_pobDescendants is kept in the
 * same order as the atlas quads, so any step that moves a quad also moves the matching list entry.
 * On each visit the children are sorted when the reorder flag is set, and updateAtlasIndex and
 * swap renumber the atlas. Then draw lets the sprites rewrite their quads through updateTransform
 * before a single drawQuads. Removing a sprite closes the gap by lowering every later atlas index
 * by one.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include "cocoa/CCArray.h"
#include "math/kmGL.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace cc {

namespace {

// The sprite and every sprite below it.
unsigned int countSprites(CCSprite* sprite)
{
    // Counts the sprite itself, then adds each child's whole subtree. A sprite with two children,
    // one of which has a child, gives 1 + 1 + 2 = 4. Children are cast without a check; addChild
    // runs canBatch first.
    unsigned int count = 1;
    CCObject* object = NULL;
    CCARRAY_FOREACH(sprite->getChildren(), object)
    {
        count += countSprites(static_cast<CCSprite*>(object));
    }
    return count;
}

// A null texture reads as name 0, so a sprite without a texture matches a batch node without one.
GLuint nameOf(CCTexture2D* texture) { return texture ? texture->getName() : 0; }

// How many children ahead of the one being updated updateTransform prefetches.
constexpr unsigned int kPrefetchDistance = 2;

} // namespace

CCSpriteBatchNode::CCSpriteBatchNode() : m_blendFunc(kCCBlendFuncDefault) {}

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    // Sprites that outlive the batch node must not keep pointing at it or its atlas.
    CCObject* object = NULL;
    CCARRAY_FOREACH(m_pobDescendants.get(), object)
    {
        static_cast<CCSprite*>(object)->setBatchNode(NULL);
    }
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // A failed init is released here, so the caller gets null and holds nothing.
    CCSpriteBatchNode* batchNode = new CCSpriteBatchNode();
    if (batchNode->initWithTexture(texture, capacity)) {
        batchNode->autorelease();
        return batchNode;
    }
    batchNode->release();
    return NULL;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    // Loads or reuses the image through the texture cache, then builds the node on that texture.
    return createWithTexture(CCTextureCache::sharedTextureCache()->addImage(fileImage), capacity);
}

bool CCSpriteBatchNode::init()
{
    // An empty texture. Capacity 0 becomes kDefaultCapacity in initWithTexture.
    CCTexture2D* texture = new CCTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // A capacity of 0 asks for the default, so initWithTexture(t, 0) builds an atlas of 29 quads.
    // Only initWithAtlasOf itself can be given 0.
    return initWithAtlasOf(texture, capacity == 0 ? kDefaultCapacity : capacity);
}

bool CCSpriteBatchNode::initWithAtlasOf(CCTexture2D* texture, unsigned int capacity)
{
    // Reset first, so a second init starts from the default blend whatever an earlier setBlendFunc
    // chose.
    m_blendFunc = kCCBlendFuncDefault;
    m_pobTextureAtlas = CCRefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    // A batch node without its atlas could never take a sprite.
    if (!m_pobTextureAtlas->initWithTexture(texture, capacity))
        return false;
    // Without premultiplied alpha, or without any texture, the colours are blended as straight
    // alpha.
    if (!texture || !texture->hasPremultipliedAlpha())
        m_blendFunc = kCCBlendFuncStraightAlpha;
    // For capacity 0 the lists stay as they were, which is null on a fresh node. They are created
    // later by reserveSprites or appendSubtree.
    if (capacity > 0) {
        m_pChildren = CCRefPtr<CCArray>::adopt(new CCArray(capacity));
        m_pobDescendants = CCRefPtr<CCArray>::adopt(new CCArray(capacity));
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCSpriteBatchNode::canBatch(CCSprite* sprite)
{
    // Compares GL names, not pointers, so two texture objects with one GL name match. A child that
    // is not a sprite casts to null and fails here, which refuses the whole tree.
    if (!sprite || nameOf(sprite->getTexture()) != nameOf(m_pobTextureAtlas->getTexture()))
        return false;
    CCObject* object = NULL;
    CCARRAY_FOREACH(sprite->getChildren(), object)
    {
        if (!canBatch(dynamic_cast<CCSprite*>(object)))
            return false;
    }
    return true;
}

bool CCSpriteBatchNode::reserveQuads(unsigned int extra)
{
    CCTextureAtlas* atlas = m_pobTextureAtlas.get();
    const unsigned int total = atlas->getTotalQuads();
    // Tested as extra > kMaxQuads - total rather than total + extra > kMaxQuads, so a huge extra
    // cannot wrap the sum.
    if (extra > CCTextureAtlas::kMaxQuads - total) {
        CCLog("sprite batch node: %u more quads do not fit beside %u in one atlas", extra, total);
        return false;
    }
    const unsigned int needed = total + extra;
    unsigned int capacity = atlas->getCapacity();
    // There is room already, so the atlas is left as it is.
    if (needed <= capacity)
        return true;
    // Each step grows by about a third, plus one, until the need fits. For 30 quads, capacity 29
    // goes to (29 + 1) * 4 / 3 = 40. From 0 it goes 1, 2, 4, 6, 9.
    while (capacity < needed)
        capacity = (capacity + 1) * 4 / 3;
    // Growth may pass the ceiling, but needed is already known to fit under it.
    if (capacity > CCTextureAtlas::kMaxQuads)
        capacity = CCTextureAtlas::kMaxQuads;
    if (!atlas->resizeCapacity(capacity)) {
        CCLog("sprite batch node: the atlas cannot grow to %u quads", capacity);
        return false;
    }
    return true;
}

bool CCSpriteBatchNode::reserveSprites(unsigned int extra)
{
    CCTextureAtlas* atlas = m_pobTextureAtlas.get();
    // Exact sizing applies only to an atlas with no capacity: a capacity-0 node asking for 12
    // sprites gets exactly 12 quads. Otherwise the growth steps of reserveQuads apply. An extra
    // that is too large falls to reserveQuads, which refuses it with a log.
    const bool exact = atlas->getCapacity() == 0 && extra <= CCTextureAtlas::kMaxQuads;
    if (exact ? !atlas->resizeCapacity(extra) : !reserveQuads(extra))
        return false;
    // Both lists get room for extra more entries. A list left null by a capacity-0 init is created
    // at that size.
    for (CCRefPtr<CCArray>* list : {&m_pChildren, &m_pobDescendants}) {
        if (!*list)
            *list = CCRefPtr<CCArray>::adopt(new CCArray(extra));
        else
            ccArrayReserve((*list)->data, (*list)->count() + extra);
    }
    return true;
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    // A child that is not a sprite casts to null, and canBatch refuses it.
    if (!canBatch(sprite)) {
        CCLog("sprite batch node: child refused, only sprites of the batch node's texture can be batched");
        return;
    }
    // Room for the whole subtree is reserved before anything changes, so a refused child leaves
    // the node as it was.
    if (!reserveQuads(countSprites(sprite)))
        return;
    // Batched before it enters a running batch node: children its onEnter adds then take
    // the batched sprite's checked path instead of joining the counted subtree unchecked.
    appendSubtree(sprite);
    CCNode::addChild(child, zOrder, tag);
}

bool CCSpriteBatchNode::appendChild(CCSprite* sprite)
{
    // Unlike addChild, this checks no texture and does not make the sprite a child node. Only its
    // quads and atlas indices are added.
    if (!reserveQuads(countSprites(sprite)))
        return false;
    appendSubtree(sprite);
    return true;
}

void CCSpriteBatchNode::appendSubtree(CCSprite* sprite)
{
    // Set so the next visit sorts and renumbers the atlas, because the appended order is only
    // provisional.
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    // A capacity-0 node that never reserved space gets its list here.
    if (!m_pobDescendants)
        m_pobDescendants = CCRefPtr<CCArray>::adopt(new CCArray(1));
    m_pobDescendants->addObject(sprite);
    // The sprite is appended last, so its index is the list's last position. With 7 sprites
    // already batched, the new one gets index 7 and its quad goes to atlas slot 7.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);

    CCObject* object = NULL;
    CCARRAY_FOREACH(sprite->getChildren(), object)
    {
        // Children follow their parent in plain child order, whatever their z-order;
        // sortAllChildren reorders them later.
        appendSubtree(static_cast<CCSprite*>(object));
    }
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    // Only direct children of this node are removed; anything else is ignored.
    if (!child || child->getParent() != this)
        return;
    // Quads are removed first, while the sprite still knows its batch node and atlas index.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child))
        removeSpriteFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite)
{
    // This check also makes a second removal do nothing, because the batch node is cleared below.
    if (!sprite || sprite->getBatchNode() != this)
        return;
    m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(NULL);

    // Every sprite after the removed one moves down one list position, and its index follows.
    // Removing index 3 of 6 turns indices 4 and 5 into 3 and 4.
    const unsigned int position = m_pobDescendants->indexOfObject(sprite);
    if (position != CC_INVALID_INDEX) {
        m_pobDescendants->removeObjectAtIndex(position);
        ccArray* descendants = m_pobDescendants->data;
        for (unsigned int i = position; i < descendants->num; ++i) {
            CCSprite* follower = static_cast<CCSprite*>(descendants->arr[i]);
            follower->setAtlasIndex(follower->getAtlasIndex() - 1);
        }
    }

    CCObject* object = NULL;
    CCARRAY_FOREACH(sprite->getChildren(), object)
    {
        // Children that are not sprites are skipped. Each sprite child is taken out the same way,
        // which lowers the later indices again.
        if (CCSprite* child = dynamic_cast<CCSprite*>(object))
            removeSpriteFromAtlas(child);
    }
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    CCObject* object = NULL;
    // Descendants are detached before the base class lets the children go, so no sprite keeps
    // pointing at this node or its atlas.
    CCARRAY_FOREACH(m_pobDescendants.get(), object)
    {
        static_cast<CCSprite*>(object)->setBatchNode(NULL);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    // The list may be null on a capacity-0 node that never took a sprite.
    if (m_pobDescendants)
        m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder)
{
    // Same z-order, so the base reorder is not called.
    if (zOrder == child->getZOrder())
        return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::sortAllChildren()
{
    // Sorting and renumbering run only after something set the flag, such as appendSubtree or
    // reorderBatch(true).
    if (!m_bReorderChildDirty)
        return;
    CCNode::sortAllChildren();
    // Each child sorts its own children first, because the renumbering walks them in sorted order.
    if (m_pChildren && m_pChildren->count() > 0) {
        CCObject* object = NULL;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            static_cast<CCNode*>(object)->sortAllChildren();
        }
        // Renumbering starts at 0 and runs through each child's whole subtree in turn.
        unsigned int index = 0;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            updateAtlasIndex(static_cast<CCSprite*>(object), &index);
        }
    }
}

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int* curIndex)
{
    // Children of negative z-order come before their parent, the rest after it.
    auto place = [this, sprite, curIndex]() {
        const unsigned int oldIndex = sprite->getAtlasIndex();
        sprite->setAtlasIndex(*curIndex);
        sprite->setOrderOfArrival(0);
        if (oldIndex != *curIndex)
            swap(oldIndex, *curIndex);
        ++*curIndex;
    };

    CCArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        place();
        return;
    }
    // Example, starting from *curIndex 5 with children of z -1 and 2: the -1 child gets 5, the
    // sprite gets 6 and the z-2 child gets 7. If the first child is already non-negative, the
    // sprite is placed before all its children.
    bool needNewIndex = true;
    if (static_cast<CCNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        place();
        needNewIndex = false;
    }
    CCObject* object = NULL;
    CCARRAY_FOREACH(children, object)
    {
        CCSprite* child = static_cast<CCSprite*>(object);
        if (needNewIndex && child->getZOrder() >= 0) {
            place();
            needNewIndex = false;
        }
        updateAtlasIndex(child, curIndex);
    }
    // Every child was negative, so the sprite comes after all of them.
    if (needNewIndex)
        place();
}

void CCSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex)
{
    ccArray* descendants = m_pobDescendants->data;
    // Indices out of range change nothing.
    if (oldIndex >= descendants->num || newIndex >= descendants->num)
        return;
    CCObject** x = descendants->arr;
    ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();

    // Exchanges the list entries and the quads together, so entry i and quad i stay paired. Only
    // the displaced sprite's index is set here; place already set the moved one's.
    CCObject* tempItem = x[oldIndex];
    ccV3F_C4B_T2F_Quad tempQuad = quads[oldIndex];
    static_cast<CCSprite*>(x[newIndex])->setAtlasIndex(oldIndex);
    x[oldIndex] = x[newIndex];
    quads[oldIndex] = quads[newIndex];
    x[newIndex] = tempItem;
    quads[newIndex] = tempQuad;
}

void CCSpriteBatchNode::visit()
{
    // An invisible node skips sorting and drawing entirely.
    if (!m_bVisible)
        return;
    kmGLPushMatrix();
    CCGridBase* grid = beginGridDraw(true);
    // Sorting before draw means this same frame draws the quads in their renumbered order.
    sortAllChildren();
    transform();
    draw();
    endGridDraw(grid);
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

void CCSpriteBatchNode::draw()
{
    // With no quads, no GL state is touched.
    if (m_pobTextureAtlas->getTotalQuads() == 0)
        return;
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();

    // Quads are refreshed after the program is bound and before the blend function and drawQuads,
    // so the single call sees this frame's positions.
    updateTransform();
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

void CCSpriteBatchNode::updateTransform()
{
    // Sprites only write their own quads here, so the children are walked without holding
    // each one; the next children are asked for early, since a frame touches them all.
    if (!m_pChildren)
        return;
    ccArray* children = m_pChildren->data;
    CCObject** arr = children->arr;
    const unsigned int n = children->num;
    for (unsigned int i = 0; i < n; ++i) {
        // Prefetches the child two places ahead. With 5 children, i = 0, 1, 2 prefetch 2, 3, 4,
        // and the last two prefetch nothing.
        if (i + kPrefetchDistance < n)
            static_cast<const CCSprite*>(arr[i + kPrefetchDistance])->prefetchForUpdate();
        static_cast<CCNode*>(arr[i])->updateTransform();
    }
}

void CCSpriteBatchNode::insertQuadFromSprite(CCSprite* sprite, unsigned int index)
{
    if (!sprite)
        return;
    // index may equal the count in use, which appends; with 5 quads in use, 0 to 5 are allowed.
    if (index > m_pobTextureAtlas->getTotalQuads()) {
        CCLog("sprite batch node: quad refused at %u, only %u quads in use", index, m_pobTextureAtlas->getTotalQuads());
        return;
    }
    // Makes room for one more quad first; a full atlas refuses.
    if (!reserveQuads(1))
        return;
    // The sprite is tied to this node and index, but it is neither added to m_pobDescendants nor
    // made a child.
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_pobTextureAtlas->getTexture(); }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    m_pobTextureAtlas->setTexture(texture);
    // This only ever switches to straight alpha; a premultiplied texture keeps the current blend
    // function.
    if (!texture || !texture->hasPremultipliedAlpha())
        m_blendFunc = kCCBlendFuncStraightAlpha;
}

} // namespace cc
