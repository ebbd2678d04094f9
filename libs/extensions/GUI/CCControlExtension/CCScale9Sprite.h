#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"

namespace cc {

class CCSpriteFrame;

namespace extension {

// One image region drawn at any size: cap insets cut it into nine parts; the corners
// keep their size, the edges stretch along their length, the centre both ways. The
// parts are sprites of one batch node, the only child, placed lazily before a draw.
class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    static CCScale9Sprite* create();
    static CCScale9Sprite* create(const char* file, CCRect rect, CCRect capInsets);
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);

    // An empty nine-slice sprite without parts.
    bool init() override;
    GLubyte getOpacity() override;
    // Without an image the value is dropped.
    void setOpacity(GLubyte opacity) override;
    // A cascading parent's value replaces the sprite's own.
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCSize getOriginalSize() const { return m_originalSize; }
    virtual CCSize getPreferredSize() const { return m_preferredSize; }
    // Sets the content size and remembers it.
    virtual void setPreferredSize(CCSize size);
    virtual CCRect getCapInsets() const { return m_capInsets; }
    // Rebuilds the parts from the same image with new insets, keeping the size.
    virtual void setCapInsets(CCRect capInsets);
    virtual float getInsetLeft() const { return m_insetLeft; }
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop() const { return m_insetTop; }
    virtual void setInsetTop(float inset);
    virtual float getInsetRight() const { return m_insetRight; }
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom() const { return m_insetBottom; }
    virtual void setInsetBottom(float inset);

    // A zero rect means the whole texture; zero insets the centre third.
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    // False when the sprite-frame cache has no such frame.
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);

    // Cuts the region into the nine parts; the content size becomes the region's.
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batchNode, CCRect rect, bool rotated, CCRect capInsets);
    // A new image; the single insets go back to 0.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);

    void setContentSize(const CCSize& size) override;
    void visit() override;

    // The insets in use: the centre slice in region coordinates, y from the top.
    CCRect getInternalCapInsets() const { return m_capInsetsInternal; }
    CCSpriteBatchNode* getBatchNode() const { return m_scale9Image.get(); }

protected:
    // Rebuilds the cap insets from the four single insets.
    void updateCapInset();
    // Places the parts for the content size.
    void updatePositions();

    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft;
    float m_insetTop;
    float m_insetRight;
    float m_insetBottom;
    bool m_spritesGenerated;
    CCRect m_spriteRect;
    bool m_spriteFrameRotated;
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty;
    CCRefPtr<CCSpriteBatchNode> m_scale9Image;
    CCRefPtr<CCSprite> m_topLeft;
    CCRefPtr<CCSprite> m_top;
    CCRefPtr<CCSprite> m_topRight;
    CCRefPtr<CCSprite> m_left;
    CCRefPtr<CCSprite> m_centre;
    CCRefPtr<CCSprite> m_right;
    CCRefPtr<CCSprite> m_bottomLeft;
    CCRefPtr<CCSprite> m_bottom;
    CCRefPtr<CCSprite> m_bottomRight;
    bool m_bOpacityModifyRGB;
    GLubyte m_cOpacity;
    ccColor3B m_tColor;

private:
    // Calls `apply` on every part in the batch node.
    template <class F>
    void forEachPart(F apply);
};

} // namespace extension
} // namespace cc
