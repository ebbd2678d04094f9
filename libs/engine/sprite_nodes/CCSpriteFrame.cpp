/*
 * Describes one image of a texture by its rect, rotation, trim offset and untrimmed size, stored
 * both in pixels and in points. Every init path ends in setGeometry, which takes pixels and
 * divides them by the director's content scale factor at that moment. Frames made under different
 * factors therefore disagree in points. The texture is either held through m_pobTexture or named
 * by m_strTextureFilename and fetched from the texture cache on each getTexture.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "CCDirector.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cc {

CCSpriteFrame::CCSpriteFrame() : m_bRotated(false) {}

CCSpriteFrame::~CCSpriteFrame() {}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    CCSpriteFrame* frame = new CCSpriteFrame();
    // initWithTexture always returns true, so its result is not checked.
    frame->initWithTexture(texture, rect);
    frame->autorelease();
    return frame;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    const float f = CCDirector::sharedDirector()->getContentScaleFactor();
    // Converts points to pixels. With factor 2, a rect (10, 10, 32, 32) becomes (20, 20, 64, 64),
    // which setGeometry turns back into points. The original size is the rect's own, so the frame
    // counts as untrimmed.
    const CCRect rectInPixels(rect.origin.x * f, rect.origin.y * f, rect.size.width * f, rect.size.height * f);
    return initWithTexture(texture, rectInPixels, false, CCPointZero, rectInPixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize)
{
    m_pobTexture.reset(texture);
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize)
{
    // Drops any held texture, so getTexture falls back to the named file.
    m_pobTexture = nullptr;
    // A null name is stored as empty, which getTexture treats as no file.
    m_strTextureFilename = filename ? filename : "";
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

void CCSpriteFrame::setGeometry(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize)
{
    // f must not be 0, because the points forms divide by it.
    const float f = CCDirector::sharedDirector()->getContentScaleFactor();
    m_obRectInPixels = rect;
    m_obRect = CCRect(rect.origin.x / f, rect.origin.y / f, rect.size.width / f, rect.size.height / f);
    m_obOffsetInPixels = offset;
    m_obOffset = CCPoint(offset.x / f, offset.y / f);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = CCSize(originalSize.width / f, originalSize.height / f);
    m_bRotated = rotated;
}

CCTexture2D* CCSpriteFrame::getTexture()
{
    if (m_pobTexture)
        return m_pobTexture.get();
    if (!m_strTextureFilename.empty())
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return NULL;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) { m_pobTexture.reset(texture); }

CCObject* CCSpriteFrame::copyWithZone(CCZone*)
{
    CCSpriteFrame* copy = new CCSpriteFrame();
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                  m_obOriginalSizeInPixels);
    // The held texture is set after init cleared it, so the copy holds the same texture. The copy
    // is not autoreleased.
    copy->setTexture(m_pobTexture.get());
    return copy;
}

} // namespace cc
