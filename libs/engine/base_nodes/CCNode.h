#pragma once

#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/ccGLStateCache.h"

namespace cc {

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCComponent;
class CCComponentContainer;
class CCGLProgram;
class CCGridBase;
class CCScheduler;
class CCTouch;

// The tag of a node that has none.
enum { kCCNodeTagInvalid = -1 };

// Base of everything placed on the screen: a transform relative to the parent, children
// drawn by z-order and order of arrival, a running state that follows the scene the
// director shows, and shortcuts to the scheduler and action manager it took from the
// director. Angles are in degrees, lengths in points.
class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;

    // An autoreleased node, or null when init fails.
    static CCNode* create();
    virtual bool init();

    // Drawing order among siblings. setZOrder also asks the parent to re-sort;
    // _setZOrder only stores.
    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int z);
    virtual int getZOrder();

    // GL z written into the model-view matrix at each draw; not part of the cached transform.
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ();

    virtual void setScaleX(float scaleX);
    virtual float getScaleX();
    virtual void setScaleY(float scaleY);
    virtual float getScaleY();
    virtual void setScale(float scale);
    // Scale X.
    virtual float getScale();
    virtual void setScale(float scaleX, float scaleY);

    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition();
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();

    virtual void setSkewX(float skewX);
    virtual float getSkewX();
    virtual void setSkewY(float skewY);
    virtual float getSkewY();

    // Normalised: (0, 0) is the lower-left corner of the content, (1, 1) the upper-right.
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint();
    virtual const CCPoint& getAnchorPointInPoints();

    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const;

    virtual void setVisible(bool visible);
    virtual bool isVisible();

    // Sets rotation X and Y; positive angles turn clockwise on the screen.
    virtual void setRotation(float rotation);
    // Rotation X.
    virtual float getRotation();
    virtual void setRotationX(float rotationX);
    virtual float getRotationX();
    virtual void setRotationY(float rotationY);
    virtual float getRotationY();

    virtual void setOrderOfArrival(unsigned int orderOfArrival);
    virtual unsigned int getOrderOfArrival();

    virtual void setGLServerState(ccGLServerState glServerState);
    virtual ccGLServerState getGLServerState();

    // When set, the position names the lower-left corner instead of the anchor point.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    // The child must be non-null and have no parent.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // The first child in array order with the tag, or null.
    virtual CCNode* getChildByTag(int tag);
    // Null until the first child arrives.
    virtual CCArray* getChildren();
    virtual unsigned int getChildrenCount() const;

    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent();

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Removing a node that is not a child does nothing.
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // The child must be one of this node's children.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Sorts by z-order, then order of arrival, only after an add or re-order.
    virtual void sortAllChildren();

    // Effect grid (retained); while it is active the node is drawn through it.
    virtual CCGridBase* getGrid();
    virtual void setGrid(CCGridBase* grid);

    virtual int getTag() const;
    virtual void setTag(int tag);

    // Not owned.
    virtual void* getUserData();
    virtual void setUserData(void* userData);

    // Retained.
    virtual CCObject* getUserObject();
    virtual void setUserObject(CCObject* userObject);

    // Retained.
    virtual CCGLProgram* getShaderProgram();
    virtual void setShaderProgram(CCGLProgram* shaderProgram);

    // Created on the first call; owned by the node.
    virtual CCCamera* getCamera();

    // True between onEnter and onExit.
    virtual bool isRunning();

    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_nScriptHandler; }

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Drops every action and timer of this node and its subtree.
    virtual void cleanup();

    // Draws the node itself; nothing in the base class.
    virtual void draw();
    // Draws the node and its subtree: children below z-order 0 first, then the node,
    // then the rest.
    virtual void visit();

    // The content rectangle in the parent's space.
    virtual CCRect boundingBox();

    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler();

    // Asks every child to update its transform (batched sprites do the work).
    virtual void updateTransform();

    // Cached behind dirty flags: unchanged nodes cost nothing per frame. Defined here, and
    // the rebuild kept out of line, so that callers that find this version inline its
    // cached case.
    virtual CCAffineTransform nodeToParentTransform()
    {
        if (m_bTransformDirty)
            rebuildTransform();
        return m_sTransform;
    }
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    virtual bool addComponent(CCComponent* component);
    virtual bool removeComponent(const char* name);
    virtual bool removeComponent(CCComponent* component);
    virtual void removeAllComponents();
    CCComponent* getComponent(const char* name) const;

    // Runs the components' updates when the node is scheduled for updates.
    void update(float dt) override;

    // Multiplies this node's transform (and camera) into the current model-view matrix.
    void transform();
    // Leaves the model-view matrix in the parent's space, for nodes that draw outside
    // the normal visit.
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // The touch's location in GL coordinates, in this node's space.
    CCPoint convertTouchToNodeSpace(CCTouch* touch);

    // Actions, through the node's action manager. An action run on a node that is not
    // running waits, paused, for its onEnter.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);

    // Timers and per-frame updates, through the node's scheduler; paused until onEnter.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(ccScheduleSelector selector);
    void schedule(ccScheduleSelector selector, float interval);
    void scheduleOnce(ccScheduleSelector selector, float delay);
    void unschedule(ccScheduleSelector selector);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    ccScriptType getScriptType() const { return m_eScriptType; }

protected:
    // The visit of a node with a camera or a grid, which cannot fold its transform into
    // the push.
    [[gnu::noinline]] void visitThroughCameraOrGrid();
    // Sorts the children, visits those below z-order 0, draws the node, visits the rest.
    [[gnu::noinline]] void drawWithChildren();
    // With an active grid: its beforeDraw (then, when asked, the ancestors' transforms,
    // which the grid's projection dropped); returns the grid, or null without one.
    CCGridBase* beginGridDraw(bool withAncestors);
    // The grid's afterDraw, when beginGridDraw returned one.
    void endGridDraw(CCGridBase* grid);
    // Detaches one child: exit calls when running, cleanup when asked, parent cleared,
    // then the array's reference dropped.
    void detachChild(CCNode* child, unsigned int index, bool doCleanup);
    void insertChild(CCNode* child, int z);
    void setTransformDirty();
    // Recomputes the cached node-to-parent transform from the node's geometry.
    [[gnu::noinline]] void rebuildTransform();
    // The rare skewed case of the rebuild: skew first, then the anchor offset.
    [[gnu::noinline]] CCAffineTransform skewedTransform(const CCAffineTransform& rotatedAndScaled, bool hasAnchor) const;

    // What every visit reads comes first, so that an unchanged node costs one or two
    // cache lines.
    CCAffineTransform m_sTransform;
    float m_fVertexZ;
    int m_nZOrder;
    CCRefPtr<CCArray> m_pChildren;
    CCNode* m_pParent;
    unsigned int m_uOrderOfArrival;
    bool m_bVisible;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bReorderChildDirty;
    bool m_bRunning;
    bool m_bIgnoreAnchorPointForPosition;
    CCRefPtr<CCCamera> m_pCamera;
    CCRefPtr<CCGridBase> m_pGrid;
    // What the transform is computed from.
    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sInverse;
    int m_nTag;
    void* m_pUserData;
    CCRefPtr<CCObject> m_pUserObject;
    CCRefPtr<CCGLProgram> m_pShaderProgram;
    ccGLServerState m_eGLServerState;
    CCRefPtr<CCScheduler> m_pScheduler;
    CCRefPtr<CCActionManager> m_pActionManager;
    int m_nScriptHandler;
    ccScriptType m_eScriptType;
    CCComponentContainer* m_pComponentContainer;

private:
    CCNode(const CCNode&) = delete;
    CCNode& operator=(const CCNode&) = delete;
};

// A node with a colour and an opacity that can cascade down the tree.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    ~CCNodeRGBA() override;

    static CCNodeRGBA* create();
    bool init() override;

    GLubyte getOpacity() override;
    GLubyte getDisplayedOpacity() override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;

    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;

    // Sprites and labels give these a meaning; a plain node never modifies its RGB.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

protected:
    GLubyte _displayedOpacity;
    GLubyte _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;
};

// Cascade rules shared by every node kind with a colour protocol of its own.
// What a parent passes down: its displayed value when it cascades, else opaque white.
GLubyte ccParentDisplayedOpacity(CCNode* parent);
ccColor3B ccParentDisplayedColor(CCNode* parent);
// own x parent / 255, truncated, per channel.
GLubyte ccCombineOpacity(GLubyte own, GLubyte parent);
ccColor3B ccCombineColor(const ccColor3B& own, const ccColor3B& parent);
// Hands a displayed value to every child with a colour protocol, in child order.
void ccCascadeOpacityToChildren(CCNode* node, GLubyte opacity);
void ccCascadeColorToChildren(CCNode* node, const ccColor3B& color);

} // namespace cc
