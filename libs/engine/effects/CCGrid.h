#pragma once

#include "CCDirector.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCGrabber;
class CCNode;
class CCTexture2D;

// A node's effect grid: while active, the node's visit draws into the grid's texture
// (beforeDraw), and the grid then draws that texture over its mesh (afterDraw).
// Nothing in the game makes one; subclasses give the mesh and its drawing.
class CCGridBase : public CCObject {
public:
    ~CCGridBase() override;

    // Grabs the texture: the node will be drawn into it. False when it cannot be.
    bool initWithTexture(CCTexture2D* texture);

    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    CCTexture2D* getTexture() const { return m_pTexture.get(); }

    // Saves the director's projection, draws in 2D into the texture.
    void beforeDraw();
    // Back to the screen and the saved projection; then, with the texture bound, the
    // grabbed picture is drawn over the mesh.
    void afterDraw(CCNode* target);
    // A 2D projection over the window in pixels.
    void set2DProjection();

    // Draws the grabbed texture over the grid's mesh.
    virtual void blit() = 0;

protected:
    CCGridBase();

    bool m_bActive;
    CCRefPtr<CCTexture2D> m_pTexture;
    CCRefPtr<CCGrabber> m_pGrabber;
    ccDirectorProjection m_directorProjection;

private:
    CCGridBase(const CCGridBase&) = delete;
    CCGridBase& operator=(const CCGridBase&) = delete;
};

} // namespace cc
