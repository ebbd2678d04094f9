/*
 * Draws a texture region at any size as nine slices. Every creation path funnels through
 * initWithBatchNode into updateWithBatchNode. That builds a batch node, cuts the region into nine
 * part sprites by the cap insets and sets the content size. setCapInsets, setSpriteFrame and the
 * single-inset setters rebuild the parts the same way. setContentSize only marks positions dirty,
 * and visit lays the parts out through updatePositions before drawing. Colour, opacity and
 * opacity-modify-RGB are kept in fields, pushed to every part and re-applied after a rebuild.
 */
#include "GUI/CCControlExtension/CCScale9Sprite.h"

#include "cocoa/CCArray.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

namespace cc {
namespace extension {

namespace {

// Tags of the parts in the batch node.
enum {
    // Tags match the parts table in updateWithBatchNode, one per slice.
    kPartCentre = 0,
    kPartTop,
    kPartLeft,
    kPartRight,
    kPartBottom,
    kPartTopRight,
    kPartTopLeft,
    kPartBottomRight,
    kPartBottomLeft,
};

// One batch slot for each of the nine parts.
constexpr unsigned int kBatchCapacity = 9;

// How many times `length` fits the stretched span; 0 where the span is gone or the
// slice has no length, so a part never turns inside out or grows without bound.
float stretchScale(float span, float length) { return span > 0.0f && length > 0.0f ? span / length : 0.0f; }

// The sprite is autoreleased; the batch node child list and the part's slot both hold it.
CCSprite* partSprite(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    CCSprite* sprite = new CCSprite();
    sprite->initWithTexture(texture, rect, rotated);
    sprite->autorelease();
    return sprite;
}

} // namespace

// Starts white and opaque with no parts; parts exist only after an init with a batch node.
CCScale9Sprite::CCScale9Sprite()
    : m_insetLeft(0),
      m_insetTop(0),
      m_insetRight(0),
      m_insetBottom(0),
      m_spritesGenerated(false),
      m_spriteFrameRotated(false),
      m_positionsAreDirty(false),
      m_bOpacityModifyRGB(false),
      m_cOpacity(255),
      m_tColor(ccWHITE)
{
}

CCScale9Sprite::~CCScale9Sprite() {}

// Each factory returns an autoreleased sprite, or NULL after deleting it when its init fails.
CCScale9Sprite* CCScale9Sprite::create()
{
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return NULL;
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets)
{
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (sprite->initWithFile(file, rect, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return NULL;
}

// Zero rects mean the whole texture and centre-third insets.
CCScale9Sprite* CCScale9Sprite::create(const char* file) { return create(file, CCRectZero, CCRectZero); }

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets)
{
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (sprite->initWithSpriteFrame(spriteFrame, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return NULL;
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    return createWithSpriteFrame(spriteFrame, CCRectZero);
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName)
{
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (sprite->initWithSpriteFrameName(spriteFrameName)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return NULL;
}

// Succeeds with no image and no parts; setOpacity and setColor drop values until an image arrives.
bool CCScale9Sprite::init() { return initWithBatchNode(NULL, CCRectZero, CCRectZero); }

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, CCRect capInsets)
{
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, bool rotated, CCRect capInsets)
{
    // Without a batch node nothing is built, yet init still succeeds; the centred anchor is set
    // only when parts were built.
    if (batchNode) {
        if (!updateWithBatchNode(batchNode, rect, rotated, capInsets))
            return false;
        setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets)
{
    // A null file or a failed batch creation fails the init.
    CCSpriteBatchNode* batch = file ? CCSpriteBatchNode::create(file, kBatchCapacity) : NULL;
    return batch && initWithBatchNode(batch, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) { return initWithFile(file, rect, CCRectZero); }

// Insets come first in this overload; the whole texture is used.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file) { return initWithFile(file, CCRectZero, capInsets); }

bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, CCRectZero, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets)
{
    if (!spriteFrame || !spriteFrame->getTexture())
        return false;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), kBatchCapacity);
    // The frame's rect and rotation are carried over, so packed and rotated frames are cut
    // correctly.
    return batch && initWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame) { return initWithSpriteFrame(spriteFrame, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets)
{
    if (!spriteFrameName)
        return false;
    // An unknown name in the shared cache fails the init.
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    return frame && initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, bool rotated, CCRect capInsets)
{
    if (!batchNode || !batchNode->getTexture())
        return false;
    // Keeps the batch alive while this node's children are removed and m_scale9Image is
    // reassigned.
    CCRefPtr<CCSpriteBatchNode> batch(batchNode);  // it may be the one being replaced
    // Saved before the rebuild and re-applied to the new parts below, but only when parts were
    // built before.
    const GLubyte opacity = m_cOpacity;
    const ccColor3B color = m_tColor;

    m_spriteFrameRotated = rotated;
    // Old parts leave both this node and the batch, and every slot is emptied.
    removeAllChildrenWithCleanup(true);
    m_topLeft = m_top = m_topRight = m_left = m_centre = m_right = m_bottomLeft = m_bottom = m_bottomRight = nullptr;
    m_scale9Image = batch;
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    CCTexture2D* texture = m_scale9Image->getTexture();
    // A zero rect means the whole texture, from (0,0) to its content size.
    if (rect.equals(CCRectZero)) {
        const CCSize textureSize = texture->getContentSize();
        rect = CCRect(0, 0, textureSize.width, textureSize.height);
    }
    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;

    const float w = rect.size.width;
    const float h = rect.size.height;
    // Zero insets use the centre third: a 90x60 region gives (30,20,30,20), so each corner is
    // 30x20, rightWidth 30 and bottomHeight 20.
    m_capInsetsInternal = capInsets.equals(CCRectZero) ? CCRect(w / 3, h / 3, w / 3, h / 3) : capInsets;
    const float x = m_capInsetsInternal.origin.x;
    const float y = m_capInsetsInternal.origin.y;
    const float cw = m_capInsetsInternal.size.width;
    const float ch = m_capInsetsInternal.size.height;
    const float rightWidth = w - (x + cw);
    const float bottomHeight = h - (y + ch);

    struct Part {
        CCRefPtr<CCSprite>* slot;
        CCRect rect;  // region coordinates, origin top-left, y down
        int z;
        int tag;
    };
    // Region coordinates run y down, so the top row spans 0..y. The z order is centre 0, edges 1
    // and corners 2, so corners draw over edges and edges over the centre.
    const Part parts[] = {
        {&m_centre, CCRect(x, y, cw, ch), 0, kPartCentre},
        {&m_top, CCRect(x, 0, cw, y), 1, kPartTop},
        {&m_left, CCRect(0, y, x, ch), 1, kPartLeft},
        {&m_right, CCRect(x + cw, y, rightWidth, ch), 1, kPartRight},
        {&m_bottom, CCRect(x, y + ch, cw, bottomHeight), 1, kPartBottom},
        {&m_topRight, CCRect(x + cw, 0, rightWidth, y), 2, kPartTopRight},
        {&m_topLeft, CCRect(0, 0, x, y), 2, kPartTopLeft},
        {&m_bottomRight, CCRect(x + cw, y + ch, rightWidth, bottomHeight), 2, kPartBottomRight},
        {&m_bottomLeft, CCRect(0, y + ch, x, bottomHeight), 2, kPartBottomLeft},
    };
    for (const Part& part : parts) {
        CCRect inTexture;
        if (!rotated) {
            // With a region origin of (100,50), the top-left part (0,0,30,20) becomes
            // (100,50,30,20) in the texture.
            inTexture = CCRect(rect.origin.x + part.rect.origin.x, rect.origin.y + part.rect.origin.y,
                               part.rect.size.width, part.rect.size.height);
        } else {
            // The region lies turned a quarter in the texture: a translation by
            // (region height + x, y) after a quarter turn takes the part's corner there.
            inTexture = CCRect(rect.origin.x + h - part.rect.origin.y - part.rect.size.height,
                               rect.origin.y + part.rect.origin.x, part.rect.size.width, part.rect.size.height);
        }
        // Worked rotated example with h 60: the top-left part (0,0,30,20) goes to x origin + 60 -
        // 0 - 20 = origin + 40, y origin + 0, with a 30x20 size and the rotated flag.
        CCSprite* sprite = partSprite(texture, inTexture, rotated);
        part.slot->reset(sprite);
        m_scale9Image->addChild(sprite, part.z, part.tag);
    }

    // The content size becomes the region's size, which also marks positions dirty; the batch is
    // this node's child.
    setContentSize(rect.size);
    addChild(m_scale9Image.get());

    // Skipped on the first build, which leaves the parts at their sprite defaults.
    if (m_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    // A null frame or a frame without a texture leaves the sprite unchanged.
    if (!spriteFrame || !spriteFrame->getTexture())
        return;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), kBatchCapacity);
    // CCRectZero gives the default centre-third insets, matching the single insets zeroed next.
    updateWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), CCRectZero);
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets)
{
    // Without an image this is ignored.
    if (!m_scale9Image)
        return;
    // The rebuild resets the content size to the region's, so the current size is restored
    // afterwards.
    const CCSize size = m_obContentSize;
    updateWithBatchNode(m_scale9Image.get(), m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(size);
}

void CCScale9Sprite::updateCapInset()
{
    // All-zero insets fall back to the centre third.
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        setCapInsets(CCRectZero);
    } else if (m_spriteFrameRotated) {
        // A rotated frame takes the origin from the bottom and left insets: a 90x60 region with
        // left 10, top 5, right 20 and bottom 15 gives (15,10,60,40).
        setCapInsets(CCRect(m_insetBottom, m_insetLeft, m_spriteRect.size.width - m_insetRight - m_insetLeft,
                            m_spriteRect.size.height - m_insetTop - m_insetBottom));
    } else {
        // The same insets unrotated give (10,5,60,40): the origin is (left, top) and the size is
        // the region minus both insets on each axis.
        setCapInsets(CCRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                            m_spriteRect.size.height - m_insetTop - m_insetBottom));
    }
}

void CCScale9Sprite::setInsetLeft(float inset)
{
    // Each single-inset setter rebuilds all parts at once, using the other three insets' current
    // values.
    m_insetLeft = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetTop(float inset)
{
    m_insetTop = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetRight(float inset)
{
    m_insetRight = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float inset)
{
    m_insetBottom = inset;
    updateCapInset();
}

void CCScale9Sprite::setPreferredSize(CCSize size)
{
    // Sets the size before storing it, so positions are already marked dirty.
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setContentSize(const CCSize& size)
{
    // Positions are recomputed on the next visit, not here, so several size changes cost one
    // layout.
    CCNodeRGBA::setContentSize(size);
    m_positionsAreDirty = true;
}

void CCScale9Sprite::visit()
{
    if (m_positionsAreDirty) {
        // Lays out before the children are drawn, then clears the flag so later frames skip the
        // work.
        updatePositions();
        m_positionsAreDirty = false;
    }
    CCNodeRGBA::visit();
}

void CCScale9Sprite::updatePositions()
{
    // Returns while the parts are missing, such as after init() with no image.
    if (!(m_topLeft && m_topRight && m_bottomRight && m_bottomLeft && m_centre))
        return;
    const CCSize size = m_obContentSize;
    // Content 200x100 with 30x20 corners leaves 140 wide and 60 high to stretch. A 30x20 centre
    // then scales by about 4.67 and 3. Content narrower than both corners gives a scale of 0: the
    // centre and edges vanish and the corners sit side by side.
    const float sizableWidth = size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
    const float sizableHeight = size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
    const float horizontalScale = stretchScale(sizableWidth, m_centre->getContentSize().width);
    const float verticalScale = stretchScale(sizableHeight, m_centre->getContentSize().height);
    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    const float leftWidth = m_bottomLeft->getContentSize().width;
    const float bottomHeight = m_bottomLeft->getContentSize().height;
    const float rescaledWidth = m_centre->getContentSize().width * horizontalScale;
    const float rescaledHeight = m_centre->getContentSize().height * verticalScale;

    // A zero anchor makes each position a bottom-left corner, in node space with y up.
    forEachPart([](CCSprite* part) { part->setAnchorPoint(CCPointZero); });
    m_bottomLeft->setPosition(CCPoint(0, 0));
    // In the example, the right column starts at x 30 + 140 = 170 and the top row at y 20 + 60 =
    // 80, filling 200x100.
    m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_left->setPosition(CCPoint(0, bottomHeight));
    m_left->setScaleY(verticalScale);
    m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(verticalScale);
    m_bottom->setPosition(CCPoint(leftWidth, 0));
    m_bottom->setScaleX(horizontalScale);
    m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(horizontalScale);
    m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

template <class F>
void CCScale9Sprite::forEachPart(F apply)
{
    // Visits the batch's children, skipping any that are not sprites; with no batch it visits
    // nothing.
    CCArray* parts = m_scale9Image ? m_scale9Image->getChildren() : NULL;
    for (unsigned int i = 0; parts && i < parts->count(); ++i) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(parts->objectAtIndex(i)))
            apply(sprite);
    }
}

GLubyte CCScale9Sprite::getOpacity() { return m_cOpacity; }

void CCScale9Sprite::setOpacity(GLubyte opacity)
{
    // Without an image the value is not stored, so a rebuild would not restore it.
    if (!m_scale9Image)
        return;
    m_cOpacity = opacity;
    forEachPart([opacity](CCSprite* part) { part->setOpacity(opacity); });
}

void CCScale9Sprite::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parent's opacity becomes the stored value, and a later rebuild re-applies it.
    setOpacity(parentOpacity);
}

const ccColor3B& CCScale9Sprite::getColor() { return m_tColor; }

void CCScale9Sprite::setColor(const ccColor3B& color)
{
    // Stored and pushed to each part only once an image exists.
    if (!m_scale9Image)
        return;
    m_tColor = color;
    forEachPart([&color](CCSprite* part) { part->setColor(color); });
}

void CCScale9Sprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    // The parent's colour becomes the stored value.
    setColor(parentColor);
}

void CCScale9Sprite::setOpacityModifyRGB(bool value)
{
    // Stored and pushed to each part only once an image exists.
    if (!m_scale9Image)
        return;
    m_bOpacityModifyRGB = value;
    forEachPart([value](CCSprite* part) { part->setOpacityModifyRGB(value); });
}

bool CCScale9Sprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

} // namespace extension
} // namespace cc
