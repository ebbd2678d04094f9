#pragma once

#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "touch_dispatcher/CCTouchClip.h"

namespace cc {

namespace extension {

class CCScrollView;

typedef enum {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical,
    kCCScrollViewDirectionBoth
} CCScrollViewDirection;

// Told after every change of a scroll view's offset and after zooming.
class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() {}
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

// A window (the view size) onto a larger container node. One finger drags the
// container once it has moved a small physical distance; on release it keeps moving
// and slows down; content pulled past its edges springs back; two fingers zoom within
// the scale range. Drawing is clipped to the view. Touches are never swallowed.
class CCScrollView : public CCLayer, public CCTouchClip {
public:
    CCScrollView();
    ~CCScrollView() override;

    // A 200 x 200 view with its own container.
    static CCScrollView* create();
    // Without a container the view makes a layer for one.
    static CCScrollView* create(CCSize size, CCNode* container = NULL);

    bool init() override;
    virtual bool initWithViewSize(CCSize size, CCNode* container = NULL);

    // The offset is the container's position; the delegate hears of every change.
    void setContentOffset(CCPoint offset, bool animated = false);
    CCPoint getContentOffset();
    // Moves there over the time, telling the delegate every frame.
    void setContentOffsetInDuration(CCPoint offset, float duration);

    // Zooms around the pinch's midpoint (or the view's middle), within the scale range.
    void setZoomScale(float scale);
    float getZoomScale();

    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    // The view's rectangle in world space, whatever the scales of the view and its ancestors.
    CCRect getViewRect();
    // Clipping, the content shows only within the view: a row scrolled out of it takes no touch.
    bool showsChildrenAt(const CCPoint& worldPoint) override;
    // The bounce area: how far dragging and deceleration may carry the offset.
    void updateInset();

    // Brings content pulled past an edge back inside.
    void relocateContainer(bool animated);

    float getMinScale() const { return m_fMinScale; }
    void setMinScale(float scale) { m_fMinScale = scale; }
    float getMaxScale() const { return m_fMaxScale; }
    void setMaxScale(float scale) { m_fMaxScale = scale; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    CCSize getViewSize() const { return m_tViewSize; }
    // The visible window; also the scroll view's own node size.
    void setViewSize(CCSize size);
    CCNode* getContainer() const { return m_pContainer.get(); }
    // Replaces every child by the node.
    void setContainer(CCNode* container);
    CCScrollViewDirection getDirection() const { return m_eDirection; }
    virtual void setDirection(CCScrollViewDirection direction) { m_eDirection = direction; }
    CCScrollViewDelegate* getDelegate() const { return m_pDelegate; }
    // Not owned.
    void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    // The last drag step, then the deceleration speed per frame.
    CCPoint getScrollDistance() const { return m_tScrollDistance; }

    // The container's size; setting it recomputes the insets.
    void setContentSize(const CCSize& size) override;
    const CCSize& getContentSize() const override;

    // Children go into the container, anchored at their lower-left corner.
    void addChild(CCNode* child, int zOrder, int tag) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child) override;

    void visit() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // A targeted delegate at the touch priority that does not swallow.
    void registerWithTouchDispatcher() override;
    // Disabling also forgets the touches held.
    void setTouchEnabled(bool enabled) override;

protected:
    // The fling's step, every frame after a drag.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(CCNode* node);
    // Sets up and clears the clipping to the view.
    void beforeDraw();
    void afterDraw();

    CCScrollViewDelegate* m_pDelegate;
    CCScrollViewDirection m_eDirection;
    bool m_bDragging;
    CCRefPtr<CCNode> m_pContainer;
    bool m_bTouchMoved;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable;
    bool m_bClippingToBounds;
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    float m_fTouchLength;
    CCRefPtr<CCArray> m_pTouches;
    CCSize m_tViewSize;
    float m_fMinScale;
    float m_fMaxScale;
    CCRect m_tParentScissorRect;
    bool m_bScissorRestored;
};

} // namespace extension
} // namespace cc
