#pragma once

#include <GLES2/gl2.h>

#include "base_nodes/CCNode.h"
#include "ccTypes.h"
#include "cocoa/CCRefPtr.h"
#include "textures/CCTexture2D.h"

namespace cc {

class CCSprite;

// An off-screen framebuffer with a colour texture (and, when asked for, a depth and
// stencil buffer), shown through a sprite of its own. Between begin() and end() every
// drawing goes into the texture, which keeps its content until cleared or drawn over.
// begin() and end() pair up: each pushes and pops both matrix stacks.
class CCRenderTexture : public CCNode {
public:
    // w and h in points. Autoreleased, or null when the texture or the framebuffer
    // cannot be made.
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat format);
    // depthStencilFormat: 0 for none, GL_DEPTH_COMPONENT16 or GL_DEPTH24_STENCIL8_OES
    // (the latter also serves as the stencil buffer).
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat);
    ~CCRenderTexture() override;

    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat);

    // Redirects drawing into the texture.
    void begin();
    // begin() and a clear of colour and depth.
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    // begin() and a clear of the buffers in flags; the clear values are put back after.
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);
    // Back to the framebuffer and viewport of before begin().
    void end();

    // Draws only the sprite (its texture); the other children are drawn into the
    // texture by draw() when auto-draw is set.
    void visit() override;
    void draw() override;

    virtual CCSprite* getSprite() { return m_pSprite.get(); }
    // Retained.
    virtual void setSprite(CCSprite* sprite);

    // What the automatic draw clears, and with what.
    GLbitfield getClearFlags() const { return m_uClearFlags; }
    void setClearFlags(GLbitfield clearFlags) { m_uClearFlags = clearFlags; }
    const ccColor4F& getClearColor() const { return m_sClearColor; }
    void setClearColor(const ccColor4F& clearColor) { m_sClearColor = clearColor; }
    float getClearDepth() const { return m_fClearDepth; }
    void setClearDepth(float clearDepth) { m_fClearDepth = clearDepth; }
    int getClearStencil() const { return m_nClearStencil; }
    void setClearStencil(int clearStencil) { m_nClearStencil = clearStencil; }
    bool isAutoDraw() const { return m_bAutoDraw; }
    void setAutoDraw(bool autoDraw) { m_bAutoDraw = autoDraw; }

protected:
    CCRenderTexture();
    // Clears the buffers in flags with the values, then puts GL's clear values back.
    void clearWith(const ccColor4F& color, float depth, int stencil, GLbitfield flags);
    void releaseGL();

    CCRefPtr<CCSprite> m_pSprite;
    GLuint m_uFBO;
    GLuint m_uDepthRenderBufffer;
    GLint m_nOldFBO;
    // Owned through the sprite.
    CCTexture2D* m_pTexture;
    // Only on GPUs with retained tile memory to clear ("GL_QCOM").
    CCRefPtr<CCTexture2D> m_pTextureCopy;
    CCTexture2DPixelFormat m_ePixelFormat;
    GLbitfield m_uClearFlags;
    ccColor4F m_sClearColor;
    float m_fClearDepth;
    int m_nClearStencil;
    bool m_bAutoDraw;

private:
    CCRenderTexture(const CCRenderTexture&) = delete;
    CCRenderTexture& operator=(const CCRenderTexture&) = delete;
};

} // namespace cc
