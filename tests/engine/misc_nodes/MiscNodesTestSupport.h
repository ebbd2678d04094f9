#pragma once

// Nodes the clipping and render-texture tests draw with.

#include <GLES2/gl2.h>

#include <vector>

#include "DrawTest.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "draw_nodes/CCDrawNode.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace misctest {

using testsupport::Pixel;

const Pixel kRed{255, 0, 0, 255};
const Pixel kClear{0, 0, 0, 0};

// A draw node holding one filled rectangle.
inline cc::CCDrawNode* rectNode(float x0, float y0, float x1, float y1, cc::ccColor4F colour = cc::ccc4f(1, 0, 0, 1))
{
    cc::CCDrawNode* node = cc::CCDrawNode::create();
    cc::CCPoint corners[] = {cc::CCPoint(x0, y0), cc::CCPoint(x0, y1), cc::CCPoint(x1, y1), cc::CCPoint(x1, y0)};
    node->drawPolygon(corners, 4, colour, 0, colour);
    return node;
}

// Draws a texture over a rectangle with whatever program it was given (the clipping
// node gives its stencil the alpha-test program).
class TextureQuad : public cc::CCNode {
public:
    static TextureQuad* create(cc::CCTexture2D* texture, float x0, float y0, float x1, float y1)
    {
        TextureQuad* node = new TextureQuad();
        node->init();
        node->m_texture.reset(texture);
        node->m_positions = {x0, y0, x1, y0, x0, y1, x1, y1};
        node->setShaderProgram(cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
        node->autorelease();
        return node;
    }

    void draw() override
    {
        static const GLfloat coords[] = {0, 1, 1, 1, 0, 0, 1, 0};
        static const GLubyte colours[] = {255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255};
        cc::CCGLProgram* program = getShaderProgram();
        program->use();
        program->setUniformsForBuiltins();
        cc::ccGLBindTexture2D(m_texture->getName());
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_positions.data());
        glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

private:
    cc::CCRefPtr<cc::CCTexture2D> m_texture;
    std::vector<GLfloat> m_positions;
};

using testsupport::makeTexture;

// One integer of GL state.
inline GLint getInt(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// One texel of a texture, read through a framebuffer of its own; (0, 0) is the first
// row GL stored (the bottom row of what was rendered into it).
inline Pixel texturePixel(cc::CCTexture2D* texture, int x, int y)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const Pixel p = testsupport::readPixel(x, y);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return p;
}

} // namespace misctest
