#include "misc_nodes/CCClippingNode.h"

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "math/kmGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"

namespace cc {

namespace {

// Shared by every clipping node: bits of the stencil buffer (read by the first init)
// and the bit used by the innermost clipping node being visited.
GLint s_stencilBits = -1;
GLint s_layer = -1;

// Gives the node and its whole subtree the program.
void setProgram(CCNode* node, CCGLProgram* program)
{
    node->setShaderProgram(program);
    CCArray* children = node->getChildren();
    if (!children)
        return;
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (!child)
            break;
        setProgram(child, program);
    }
}

// The stencil state a visit changes, to put back afterwards.
struct SavedStencilState {
    GLboolean enabled;
    GLint writeMask, func, ref, valueMask, fail, passDepthFail, passDepthPass;
    GLboolean depthWriteMask;

    SavedStencilState()
    {
        enabled = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &func);
        glGetIntegerv(GL_STENCIL_REF, &ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    }

    void restoreStencil() const
    {
        glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
        glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail),
                    static_cast<GLenum>(passDepthPass));
        glStencilMask(static_cast<GLuint>(writeMask));
        if (!enabled)
            glDisable(GL_STENCIL_TEST);
    }
};

// Every pixel of the viewport, whatever the matrices: a quad over clip space.
void drawFullViewportRect()
{
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    ccDrawSolidRect(CCPoint(-1, -1), CCPoint(1, 1), ccc4f(1, 1, 1, 1));
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

} // namespace

CCClippingNode::CCClippingNode() : m_fAlphaThreshold(0.0f), m_bInverted(false) {}

CCClippingNode::~CCClippingNode() {}

CCClippingNode* CCClippingNode::create()
{
    return create(NULL);
}

CCClippingNode* CCClippingNode::create(CCNode* stencil)
{
    CCClippingNode* node = new CCClippingNode();
    if (node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool CCClippingNode::init()
{
    return init(NULL);
}

bool CCClippingNode::init(CCNode* stencil)
{
    m_pStencil.reset(stencil);
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    if (s_stencilBits == -1)
        glGetIntegerv(GL_STENCIL_BITS, &s_stencilBits);
    return true;
}

// The stencil is not a child, so its events are passed on by hand (after the node's
// on the way in, before them on the way out).
void CCClippingNode::onEnter()
{
    CCNode::onEnter();
    if (m_pStencil)
        m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish()
{
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil)
        m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart()
{
    if (m_pStencil)
        m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit()
{
    if (m_pStencil)
        m_pStencil->onExit();
    CCNode::onExit();
}

bool CCClippingNode::showsChildrenAt(const CCPoint& worldPoint)
{
    if (s_stencilBits < 1)
        return true;
    CCNode* stencil = m_pStencil.get();
    if (!stencil || !stencil->isVisible())
        return m_bInverted;
    const CCSize& size = stencil->getContentSize();
    if (m_bInverted || stencil->getChildrenCount() > 0 || size.width <= 0 || size.height <= 0)
        return true;
    // The stencil is drawn in this node's space, as a child would be.
    const CCPoint local =
        __CCPointApplyAffineTransform(convertToNodeSpace(worldPoint), stencil->parentToNodeTransform());
    return CCRect(0, 0, size.width, size.height).containsPoint(local);
}

void CCClippingNode::visit()
{
    if (s_stencilBits < 1) {
        CCNode::visit();
        return;
    }
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted)
            CCNode::visit();
        return;
    }
    // Every bit is taken by the clipping nodes around this one.
    if (s_layer + 1 == s_stencilBits) {
        CCNode::visit();
        return;
    }

    s_layer++;
    const GLuint mask = 1u << s_layer;
    // This layer's bit and those of every clipping node around it.
    const GLuint maskLessEqual = mask | (mask - 1);

    const SavedStencilState saved;

    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDepthMask(GL_FALSE);

    // Every pixel fails, so only the stencil bit changes: 0 everywhere, 1 when inverted.
    glStencilFunc(GL_NEVER, mask, mask);
    glStencilOp(m_bInverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullViewportRect();

    // The stencil's pixels set the bit (clear it when inverted).
    glStencilFunc(GL_NEVER, mask, mask);
    glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    if (m_fAlphaThreshold < 1.0f) {
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        const GLint location = glGetUniformLocation(program->getProgram(), kCCUniformAlphaTestValue);
        program->use();
        program->setUniformLocationWith1f(location, m_fAlphaThreshold);
        setProgram(m_pStencil.get(), program);
    }
    kmGLPushMatrix();
    transform();
    m_pStencil->visit();
    kmGLPopMatrix();

    glDepthMask(saved.depthWriteMask);

    glStencilFunc(GL_EQUAL, maskLessEqual, maskLessEqual);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();

    saved.restoreStencil();
    s_layer--;
}

} // namespace cc
