#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "touch_dispatcher/CCTouchClip.h"

namespace cc {

// Draws its children only where its stencil node covers the screen, or, inverted,
// only where it does not, using one bit of the GL stencil buffer per nesting level.
// The stencil is not a child: it follows the node's enter and exit events and is
// drawn, into the stencil buffer only, by the node's visit. Without a stencil buffer,
// or nested deeper than its bits, the children are drawn unclipped.
class CCClippingNode : public CCNode, public CCTouchClip {
public:
    // Autoreleased, or null when init fails.
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* stencil);
    ~CCClippingNode() override;

    bool init() override;
    // Retains the stencil (null allowed); threshold 1 (no alpha test), not inverted.
    virtual bool init(CCNode* stencil);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;
    // Hidden where nothing is drawn: outside a stencil that draws alone within its own
    // box, or everywhere without a stencil. A stencil's shape within its box (a sprite
    // cut by alpha, a drawn polygon) and inverted holes are not told apart: the point counts
    // as shown there.
    bool showsChildrenAt(const CCPoint& worldPoint) override;

    // Set it before the node enters the stage: a new stencil gets no enter call.
    CCNode* getStencil() const { return m_pStencil.get(); }
    void setStencil(CCNode* stencil) { m_pStencil.reset(stencil); }

    // Below 1, only stencil pixels whose texture alpha exceeds it count; the stencil's
    // subtree keeps the alpha-test program after a visit.
    GLfloat getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(GLfloat alphaThreshold) { m_fAlphaThreshold = alphaThreshold; }

    bool isInverted() const { return m_bInverted; }
    void setInverted(bool inverted) { m_bInverted = inverted; }

protected:
    CCClippingNode();

    CCRefPtr<CCNode> m_pStencil;
    GLfloat m_fAlphaThreshold;
    bool m_bInverted;

private:
    CCClippingNode(const CCClippingNode&) = delete;
    CCClippingNode& operator=(const CCClippingNode&) = delete;
};

} // namespace cc
