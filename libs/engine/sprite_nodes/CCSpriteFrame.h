#pragma once

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCTexture2D;

// One image inside a texture, usually an entry of a sprite sheet: where it lies, whether
// the packer stored it rotated by 90 degrees, and how it was trimmed (the offset of the
// trimmed image's centre from the untrimmed one's, and the untrimmed size). Geometry is
// kept in pixels and in points (pixels over the content scale factor at init time).
// The texture is held, or only named and fetched from the texture cache on demand.
class CCSpriteFrame : public CCObject {
public:
    CCSpriteFrame();
    ~CCSpriteFrame() override;

    // Autoreleased; rect in points.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    // Autoreleased; all geometry in pixels.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    // Rect in points; not rotated, untrimmed.
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    // All geometry in pixels.
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    // As above, with the texture named instead of held.
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    // The held texture; else the texture cache's texture of the file name (not kept);
    // else null.
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* texture);

    const CCRect& getRect() const { return m_obRect; }
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    bool isRotated() const { return m_bRotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

    // A new frame (one reference) with the same texture and geometry.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCSpriteFrame(const CCSpriteFrame&) = delete;
    CCSpriteFrame& operator=(const CCSpriteFrame&) = delete;

    // Stores the pixel geometry and its points form.
    void setGeometry(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize);

    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCRefPtr<CCTexture2D> m_pobTexture;
    std::string m_strTextureFilename;
};

} // namespace cc
