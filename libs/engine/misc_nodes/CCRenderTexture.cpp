/*
 * Draws nodes into a texture through its own framebuffer and shows that texture through a child
 * sprite. Setup makes a texture sized in pixels, rounded up to powers of two when the GPU needs
 * it, plus an optional depth or stencil buffer, and fails if the framebuffer is incomplete. begin
 * saves the matrices and the bound framebuffer and points drawing at the texture; end must follow
 * to restore them. With auto draw on, visit draws the sprite and then renders the other children
 * into the texture, between begin and end.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <GLES2/gl2ext.h>

#include <cstdlib>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "math/kmGL.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUtils.h"

namespace cc {

namespace {

// True when the configuration reports a GL extension matching that name. This alone decides
// whether a spare copy texture is made to clear into.
bool hasTileMemory()
{
    return CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM");
}

} // namespace

// With zero clear flags, auto draw draws over what the texture already holds.
CCRenderTexture::CCRenderTexture()
    : m_uFBO(0),
      m_uDepthRenderBufffer(0),
      m_nOldFBO(0),
      m_pTexture(NULL),
      m_ePixelFormat(kCCTexture2DPixelFormat_RGBA8888),
      m_uClearFlags(0),
      m_sClearColor(ccc4f(0, 0, 0, 0)),
      m_fClearDepth(0.0f),
      m_nClearStencil(0),
      m_bAutoDraw(false)
{
}

CCRenderTexture::~CCRenderTexture()
{
    releaseGL();
}

// Handles are zeroed after deletion, so calling this again, as the destructor does after a failed
// init, does nothing. Textures are not freed here.
void CCRenderTexture::releaseGL()
{
    if (m_uFBO) {
        glDeleteFramebuffers(1, &m_uFBO);
        m_uFBO = 0;
    }
    if (m_uDepthRenderBufffer) {
        glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
        m_uDepthRenderBufffer = 0;
    }
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat format)
{
    return create(w, h, format, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat)
{
    CCRenderTexture* node = new CCRenderTexture();
    if (node->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

// Sizes are in points. Example: 100 x 60 at content scale 2 gives 200 x 120 pixels. Without NPOT
// support the storage becomes 256 x 128, and the content size stays 200 x 120.
bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat)
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    w = static_cast<int>(w * scale);
    h = static_cast<int>(h * scale);
    // Truncation can reach zero: 0.4 points at scale 2 gives 0 pixels, which is refused.
    if (w <= 0 || h <= 0)
        return false;

    // The current framebuffer binding is saved so it can be bound again at the end of setup,
    // whether it succeeds or fails.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

    unsigned int powW = static_cast<unsigned int>(w);
    unsigned int powH = static_cast<unsigned int>(h);
    if (!CCConfiguration::sharedConfiguration()->supportsNPOT()) {
        powW = static_cast<unsigned int>(ccNextPOT(powW));
        powH = static_cast<unsigned int>(ccNextPOT(powH));
    }
    // A zero rounded size is refused before any GL object is made.
    if (powW == 0 || powH == 0)
        return false;

    // The storage is made without pixels and cleared through the framebuffer below: a
    // zeroed screen-sized buffer on the processor cost more than the rest of the set-up.
    m_ePixelFormat = format;
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    texture->initWithData(nullptr, format, powW, powH, CCSize(float(w), float(h)));

    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    if (hasTileMemory()) {
        m_pTextureCopy = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        m_pTextureCopy->initWithData(nullptr, format, powW, powH, CCSize(float(w), float(h)));
    }

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);

    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(powW),
                              static_cast<GLsizei>(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // Only the packed depth-stencil format is also attached as the stencil buffer; other
        // formats give depth only.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
    }

    // A framebuffer the GPU cannot draw into is a failure, not a texture that stays empty.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new render texture starts transparent, whatever the driver's new storage holds.
        GLfloat oldClear[4] = {};
        // Clear colour, colour write mask and scissor are saved and put back, so making a render
        // texture mid-frame leaves the caller's GL state as it was.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
        GLboolean oldMask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, oldMask);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
        glColorMask(oldMask[0], oldMask[1], oldMask[2], oldMask[3]);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    // Both bindings go back to what they were on success and on failure alike.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Render texture %d x %d (format %d, depth/stencil 0x%X): framebuffer incomplete (0x%X)", w, h,
              int(format), depthStencilFormat, status);
        // The copy texture is dropped too, so a failed node holds no GL storage.
        releaseGL();
        m_pTextureCopy = nullptr;
        return false;
    }

    texture->setAliasTexParameters();
    m_pTexture = texture.get();
    setSprite(CCSprite::createWithTexture(m_pTexture));
    if (!m_pSprite) {
        releaseGL();
        return false;
    }
    // GL framebuffer rows run bottom-up; the texture holds premultiplied colour.
    m_pSprite->setScaleY(-1);
    m_pSprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    // Auto draw starts off, so visit only shows the texture until it is switched on.
    m_bAutoDraw = false;
    addChild(m_pSprite.get());
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite)
{
    m_pSprite.reset(sprite);
}

// Must be paired with end: it pushes both matrix stacks and binds this framebuffer, and end pops
// and unbinds them.
void CCRenderTexture::begin()
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->getProjection());

    // The window's projection, squeezed onto the texture: a point drawn at (x, y)
    // lands on texture pixel (x, y) x the content scale.
    const CCSize texSize = m_pTexture->getContentSizeInPixels();
    const CCSize winSize = director->getWinSizeInPixels();
    // The orthographic bounds of plus and minus 1 over the ratio scale clip coordinates by that
    // ratio. Example: window 960 px wide and texture 480 px wide give a ratio of 2, bounds of plus
    // and minus 0.5, and x doubled.
    const float widthRatio = winSize.width / texSize.width;
    const float heightRatio = winSize.height / texSize.height;
    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));
    kmMat4 orthoMatrix;
    kmMat4OrthographicProjection(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                 1.0f / heightRatio, -1, 1);
    kmGLMultMatrix(&orthoMatrix);

    // Saved at each begin, so a begin made while another framebuffer is bound returns to that one
    // at end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

    // Clears the tile memory without erasing what the texture holds.
    if (m_pTextureCopy) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue)
{
    // Clears colour and depth but not stencil.
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                     GLbitfield flags)
{
    begin();
    clearWith(ccc4f(r, g, b, a), depthValue, stencilValue, flags);
}

// Only the clear values for buffers named in flags are saved and restored. Example: with colour
// only, the depth and stencil clear values are never read or changed.
void CCRenderTexture::clearWith(const ccColor4F& color, float depth, int stencil, GLbitfield flags)
{
    GLfloat savedColor[4] = {0, 0, 0, 0};
    GLfloat savedDepth = 0;
    GLint savedStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, savedColor);
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &savedDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &savedStencil);
        glClearStencil(stencil);
    }

    glClear(flags);

    if (flags & GL_COLOR_BUFFER_BIT)
        glClearColor(savedColor[0], savedColor[1], savedColor[2], savedColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT)
        glClearDepthf(savedDepth);
    if (flags & GL_STENCIL_BUFFER_BIT)
        glClearStencil(savedStencil);
}

// Binds the framebuffer saved by the last begin and restores the director's viewport, then pops
// the projection and modelview matrices begin pushed.
void CCRenderTexture::end()
{
    CCDirector* director = CCDirector::sharedDirector();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    director->setViewport();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

// The sprite is visited before draw refreshes the texture, so the frame shows what was rendered on
// the previous visit. The other children appear only inside the texture.
void CCRenderTexture::visit()
{
    if (!m_bVisible)
        return;

    kmGLPushMatrix();
    CCGridBase* grid = beginGridDraw(true);
    transform();
    m_pSprite->visit();
    draw();
    endGridDraw(grid);
    kmGLPopMatrix();
    // Reset on every visit, as the base node's visit does.
    m_uOrderOfArrival = 0;
}

// Runs inside visit after transform(), so children are drawn into the texture under this node's
// transform.
void CCRenderTexture::draw()
{
    if (!m_bAutoDraw)
        return;

    begin();
    if (m_uClearFlags)
        clearWith(m_sClearColor, m_fClearDepth, m_nClearStencil, m_uClearFlags);

    sortAllChildren();
    CCArray* children = getChildren();
    const unsigned int count = children ? children->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (!child)
            break;
        // The sprite that shows the texture is skipped, so it is never drawn into its own texture.
        if (child != m_pSprite.get())
            child->visit();
    }
    end();
}

} // namespace cc
