/*
 * Base of node effect grids. initWithTexture keeps the texture only once a new grabber has
 * attached it. beforeDraw saves the director's projection, switches to a pixel orthographic
 * projection and redirects drawing into the texture. afterDraw goes back to the screen and the
 * saved projection, applies the target's camera when it is dirty, binds the texture and lets the
 * subclass blit. The two draw calls work as a pair, sharing the saved projection in a member.
 */
#include "effects/CCGrid.h"

#include "base_nodes/CCNode.h"
#include "effects/CCGrabber.h"
#include "math/kmGL.h"
#include "misc_nodes/CCCamera.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace cc {

CCGridBase::CCGridBase() : m_bActive(false), m_directorProjection(kCCDirectorProjectionDefault) {}

CCGridBase::~CCGridBase() {}

bool CCGridBase::initWithTexture(CCTexture2D* texture)
{
    if (!texture)
        return false;
    CCRefPtr<CCGrabber> grabber = CCRefPtr<CCGrabber>::adopt(new CCGrabber());
    if (!grabber->grab(texture))
        return false;
    m_pTexture.reset(texture);
    m_pGrabber = grabber;
    // A grid starts inactive even when it is being set up again.
    m_bActive = false;
    return true;
}

void CCGridBase::beforeDraw()
{
    CCDirector* director = CCDirector::sharedDirector();
    m_directorProjection = director->getProjection();
    set2DProjection();
    m_pGrabber->beforeRender(m_pTexture.get());
}

void CCGridBase::afterDraw(CCNode* target)
{
    m_pGrabber->afterRender(m_pTexture.get());
    CCDirector::sharedDirector()->setProjection(m_directorProjection);

    // The node skipped its camera while drawing into the grid; the mesh gets it.
    if (target->getCamera()->isDirty()) {
        // The camera is applied about the node's anchor: move there, locate, move back.
        const CCPoint offset = target->getAnchorPointInPoints();
        kmGLTranslatef(offset.x, offset.y, 0);
        target->getCamera()->locate();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }

    ccGLBindTexture2D(m_pTexture->getName());
    blit();
}

void CCGridBase::set2DProjection()
{
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 orthoMatrix;
    // Maps pixels one to one: a 960 by 640 window spans x from 0 to 960 and y from 0 to 640.
    kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&orthoMatrix);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    ccSetProjectionMatrixDirty();
}

} // namespace cc
