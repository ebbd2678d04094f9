/*
 * Owns one framebuffer for its whole life and uses it to send drawing into a texture. grab
 * attaches the texture once, checks completeness and puts the caller's binding back. beforeRender
 * and afterRender must bracket each drawing: the first saves the current binding and clear colour
 * in members, and the second restores them, so the calls cannot nest. The texture argument of
 * these two is not used.
 */
#include "effects/CCGrabber.h"

#include "textures/CCTexture2D.h"

namespace cc {

CCGrabber::CCGrabber() : m_FBO(0), m_oldFBO(0), m_oldClearColor{0, 0, 0, 0}
{
    glGenFramebuffers(1, &m_FBO);
}

CCGrabber::~CCGrabber()
{
    glDeleteFramebuffers(1, &m_FBO);
}

bool CCGrabber::grab(CCTexture2D* texture)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void CCGrabber::beforeRender(CCTexture2D*)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glClearColor(0, 0, 0, 0);
    // Depth is cleared as well, so the grabbed picture starts from a blank depth buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D*)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

} // namespace cc
