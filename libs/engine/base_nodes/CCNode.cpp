/*
 * A scene-graph node: it holds its local position, anchor, rotation, scale and skew, keeps
 * children ordered by z-order and arrival, runs the enter/exit/cleanup life cycle, and hands
 * actions and timers to the action manager and scheduler it shares with the director. Setters only
 * mark the cached transform dirty; rebuildTransform recomputes it from those fields. visit sorts
 * children lazily, draws those below z-order 0, then the node, then the rest, under a pushed
 * matrix. Every walk over children holds each child alive and re-reads the array, since callbacks
 * may change the tree. CCNodeRGBA adds real and displayed colour and opacity, which free functions
 * cascade down to children.
 */
#include "base_nodes/CCNode.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "effects/CCGrid.h"
#include "math/kmGL.h"
#include "misc_nodes/CCCamera.h"
#include "shaders/CCGLProgram.h"
#include "touch_dispatcher/CCTouch.h"
#include "support/component/CCComponentContainer.h"

namespace cc {

namespace {

// Degrees to radians, pi / 180 in single precision.
constexpr float kDegreesToRadians = 0.017453292f;

// Handed to every added or re-ordered child; never reset.
unsigned int s_globalOrderOfArrival = 1;

// Calls fn on each child present when the walk starts, in array order. The array is
// re-read at every step, so a callback that adds or removes children never makes the
// walk read a stale slot; it ends early at an empty slot.
template <class Fn>
void forEachChild(CCArray* children, Fn fn)
{
    // A node that never had children has no array; the walk then does nothing.
    if (!children)
        return;
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count && i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (!child)
            break;
        CCRefPtr<CCNode> alive(child);  // the call may remove it from its parent
        fn(child);
    }
}

// How many siblings ahead a visit asks the memory for: a child's visit reads its first
// two cache lines, and the rebuild of a changed transform the third (the geometry), so
// asking early hides their latency in large trees.
constexpr unsigned int kPrefetchDistance = 4;

// Inlined early: as a call GCC would judge it free of effects and drop it.
[[gnu::always_inline]] inline void prefetchChild(const ccArray* data, unsigned int index)
{
    // Indices past the end are ignored, so callers may ask for i + kPrefetchDistance without a
    // bound check.
    if (index < data->num) {
        // Each slot holds a node pointer; the three prefetches cover bytes 0, 64 and 128 of that
        // node.
        const char* node = reinterpret_cast<const char*>(data->arr[index]);
        __builtin_prefetch(node);
        __builtin_prefetch(node + 64);
        __builtin_prefetch(node + 128);
    }
}

// A new node takes the type of the engine installed at construction, or none.
int scriptTypeOfInstalledEngine()
{
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    return engine ? engine->getScriptType() : kScriptTypeNone;
}

void forwardScriptEvent(CCNode* node, int event)
{
    // A node whose script type is none forwards nothing, whatever engine is installed.
    if (node->getScriptType() == kScriptTypeNone)
        return;
    // The engine is looked up at each event; with none installed the event is dropped.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->executeNodeEvent(node, event);
}

} // namespace

CCNode::CCNode()
    : m_sTransform(CCAffineTransformIdentity),
      m_fVertexZ(0.0f),
      m_nZOrder(0),
      m_pParent(NULL),
      m_uOrderOfArrival(0),
      m_bVisible(true),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bReorderChildDirty(false),
      m_bRunning(false),
      m_bIgnoreAnchorPointForPosition(false),
      m_pGrid(nullptr),
      m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_obPosition(CCPointZero),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_obAnchorPointInPoints(CCPointZero),
      m_obAnchorPoint(CCPointZero),
      m_obContentSize(CCSizeZero),
      m_sInverse(CCAffineTransformIdentity),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(NULL),
      m_eGLServerState(ccGLServerState(0)),
      m_nScriptHandler(0),
      m_eScriptType(kScriptTypeNone),
      m_pComponentContainer(NULL)
{
    // Each node holds the director's shared action manager and scheduler until its destructor or a
    // setter lets them go.
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager.reset(director->getActionManager());
    m_pScheduler.reset(director->getScheduler());
    m_eScriptType = static_cast<ccScriptType>(scriptTypeOfInstalledEngine());
    // One container per node, deleted in the destructor after its components are removed.
    m_pComponentContainer = new CCComponentContainer(this);
}

CCNode::~CCNode()
{
    unregisterScriptHandler();
    // Components are detached first: detaching unschedules this node's update, which
    // needs the scheduler still held.
    if (m_pComponentContainer) {
        m_pComponentContainer->removeAll();
        delete m_pComponentContainer;
        m_pComponentContainer = NULL;
    }
    m_pActionManager = nullptr;
    m_pScheduler = nullptr;
    m_pCamera = nullptr;
    m_pGrid = nullptr;
    m_pShaderProgram = nullptr;
    m_pUserObject = nullptr;
    // Children are not destroyed here: each loses its parent pointer before the array is let go,
    // so no child keeps pointing at this node.
    if (m_pChildren) {
        CCObject* object = NULL;
        CCARRAY_FOREACH(m_pChildren.get(), object)
        {
            static_cast<CCNode*>(object)->setParent(NULL);
        }
    }
    m_pChildren = nullptr;
}

CCNode* CCNode::create()
{
    // When init fails the node is deleted rather than autoreleased and NULL is returned.
    CCNode* node = new CCNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool CCNode::init() { return true; }

void CCNode::setTransformDirty()
{
    // Both caches go stale together because the inverse is derived from the forward transform.
    m_bTransformDirty = true;
    m_bInverseDirty = true;
}

// ---- plain properties ----

void CCNode::setZOrder(int zOrder)
{
    // The parent is asked first, while the child still has its old z-order: parents that
    // skip an unchanged z-order (batch nodes, batched sprites) must see the change.
    if (m_pParent)
        m_pParent->reorderChild(this, zOrder);
    _setZOrder(zOrder);
}

// Stores only; the parent is neither told nor re-sorted, which suits callers that already handle
// the ordering.
void CCNode::_setZOrder(int z) { m_nZOrder = z; }
int CCNode::getZOrder() { return m_nZOrder; }

void CCNode::setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
float CCNode::getVertexZ() { return m_fVertexZ; }

void CCNode::setScaleX(float scaleX)
{
    m_fScaleX = scaleX;
    setTransformDirty();
}
float CCNode::getScaleX() { return m_fScaleX; }

void CCNode::setScaleY(float scaleY)
{
    m_fScaleY = scaleY;
    setTransformDirty();
}
float CCNode::getScaleY() { return m_fScaleY; }

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    setTransformDirty();
}
// Reports the X scale only, which stands for both after setScale(float).
float CCNode::getScale() { return m_fScaleX; }

void CCNode::setScale(float scaleX, float scaleY)
{
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
    setTransformDirty();
}

void CCNode::setPosition(const CCPoint& position)
{
    m_obPosition = position;
    setTransformDirty();
}
const CCPoint& CCNode::getPosition() { return m_obPosition; }
void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
void CCNode::getPosition(float* x, float* y)
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}
void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
float CCNode::getPositionX() { return m_obPosition.x; }
void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }
float CCNode::getPositionY() { return m_obPosition.y; }

void CCNode::setSkewX(float skewX)
{
    m_fSkewX = skewX;
    setTransformDirty();
}
float CCNode::getSkewX() { return m_fSkewX; }

void CCNode::setSkewY(float skewY)
{
    m_fSkewY = skewY;
    setTransformDirty();
}
float CCNode::getSkewY() { return m_fSkewY; }

void CCNode::setAnchorPoint(const CCPoint& anchorPoint)
{
    // An unchanged anchor keeps the cached transform.
    if (anchorPoint.equals(m_obAnchorPoint))
        return;
    m_obAnchorPoint = anchorPoint;
    // Example: content 100 x 50 with anchor (0.5, 0.5) gives (50, 25) in points.
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * m_obAnchorPoint.x,
                                      m_obContentSize.height * m_obAnchorPoint.y);
    setTransformDirty();
}
const CCPoint& CCNode::getAnchorPoint() { return m_obAnchorPoint; }
const CCPoint& CCNode::getAnchorPointInPoints() { return m_obAnchorPointInPoints; }

void CCNode::setContentSize(const CCSize& contentSize)
{
    // Same rule as setAnchorPoint: no change, no recompute.
    if (contentSize.equals(m_obContentSize))
        return;
    m_obContentSize = contentSize;
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * m_obAnchorPoint.x,
                                      m_obContentSize.height * m_obAnchorPoint.y);
    setTransformDirty();
}
const CCSize& CCNode::getContentSize() const { return m_obContentSize; }

// Not part of the transform: visit returns at once for a hidden node and skips its whole subtree.
void CCNode::setVisible(bool visible) { m_bVisible = visible; }
bool CCNode::isVisible() { return m_bVisible; }

void CCNode::setRotation(float rotation)
{
    // Setting both equal lets rebuildTransform compute the sine and cosine once.
    m_fRotationX = m_fRotationY = rotation;
    setTransformDirty();
}
// Reports the X rotation, which equals the Y rotation after setRotation.
float CCNode::getRotation() { return m_fRotationX; }

void CCNode::setRotationX(float rotationX)
{
    m_fRotationX = rotationX;
    setTransformDirty();
}
float CCNode::getRotationX() { return m_fRotationX; }

void CCNode::setRotationY(float rotationY)
{
    m_fRotationY = rotationY;
    setTransformDirty();
}
float CCNode::getRotationY() { return m_fRotationY; }

// The tie-breaker between children of equal z-order in sortAllChildren.
void CCNode::setOrderOfArrival(unsigned int orderOfArrival) { m_uOrderOfArrival = orderOfArrival; }
unsigned int CCNode::getOrderOfArrival() { return m_uOrderOfArrival; }

void CCNode::setGLServerState(ccGLServerState glServerState) { m_eGLServerState = glServerState; }
ccGLServerState CCNode::getGLServerState() { return m_eGLServerState; }

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    // Only a real change marks the transform dirty.
    if (ignore != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = ignore;
        setTransformDirty();
    }
}
bool CCNode::isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

CCGridBase* CCNode::getGrid() { return m_pGrid.get(); }

void CCNode::setGrid(CCGridBase* grid) { m_pGrid.reset(grid); }

int CCNode::getTag() const { return m_nTag; }
void CCNode::setTag(int tag) { m_nTag = tag; }

void* CCNode::getUserData() { return m_pUserData; }
void CCNode::setUserData(void* userData) { m_pUserData = userData; }

CCObject* CCNode::getUserObject() { return m_pUserObject.get(); }
void CCNode::setUserObject(CCObject* userObject) { m_pUserObject.reset(userObject); }

CCGLProgram* CCNode::getShaderProgram() { return m_pShaderProgram.get(); }
void CCNode::setShaderProgram(CCGLProgram* shaderProgram) { m_pShaderProgram.reset(shaderProgram); }

CCCamera* CCNode::getCamera()
{
    // Made on first request; once it exists, visit always takes the camera path.
    if (!m_pCamera)
        m_pCamera = CCRefPtr<CCCamera>::adopt(new CCCamera());
    return m_pCamera.get();
}

bool CCNode::isRunning() { return m_bRunning; }

void CCNode::setParent(CCNode* parent) { m_pParent = parent; }
CCNode* CCNode::getParent() { return m_pParent; }

CCArray* CCNode::getChildren() { return m_pChildren.get(); }
unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

// ---- children ----

void CCNode::addChild(CCNode* child) { addChild(child, child->m_nZOrder, child->m_nTag); }

// Keeps the tag the child already has.
void CCNode::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->m_nTag); }

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    // The array is created with the first child, with room for 4.
    if (!m_pChildren)
        m_pChildren = CCRefPtr<CCArray>::adopt(new CCArray(4));

    // Appended at the end; its place by z-order is set at the next sort.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    // A number above any earlier one, so among equal z-orders the newest child sorts, and draws,
    // last.
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // Only a running parent enters the child now; otherwise the child enters when onEnter walks
    // this node's children.
    if (m_bRunning) {
        CCRefPtr<CCNode> alive(child);  // the call may remove it from its parent
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z)
{
    // Tells the next sortAllChildren that the array needs ordering.
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

CCNode* CCNode::getChildByTag(int tag)
{
    CCObject* object = NULL;
    CCARRAY_FOREACH(m_pChildren.get(), object)
    {
        CCNode* child = static_cast<CCNode*>(object);
        // Tags may repeat; the first match in array order wins.
        if (child->m_nTag == tag)
            return child;
    }
    return NULL;
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent)
        m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!m_pChildren)
        return;
    // A child not in the array yields an index past the end and is ignored.
    const unsigned int index = m_pChildren->indexOfObject(child);
    if (index < m_pChildren->count())
        detachChild(child, index, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    // Only the first child with the tag is removed.
    if (CCNode* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0)
        return;
    // The first pass runs exit callbacks and cleanup while every child is still in the array.
    forEachChild(m_pChildren.get(), [this, cleanup](CCNode* child) {
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->setParent(NULL);
    });
    // Freed only once the array is empty: a child's destructor may remove another node
    // from this one.
    std::vector<CCRefPtr<CCNode>> leaving;
    leaving.reserve(m_pChildren->count());
    // Each remaining child gets one more reference here, so removeAllObjects frees none of them;
    // they are let go when leaving goes out of scope as the function ends.
    forEachChild(m_pChildren.get(), [&leaving](CCNode* child) { leaving.emplace_back(child); });
    m_pChildren->removeAllObjects();
}

void CCNode::detachChild(CCNode* child, unsigned int index, bool doCleanup)
{
    // Kept until the array is whole again: the exit callbacks, and the child's destructor
    // when the array lets it go, may remove other nodes from this one.
    CCRefPtr<CCNode> alive(child);
    // Exit callbacks only for a running parent, mirroring the enter in addChild.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup)
        child->cleanup();
    child->setParent(NULL);
    // The exit callbacks may have changed the array: remove the child where it is now.
    if (index >= m_pChildren->count() || m_pChildren->objectAtIndex(index) != child)
        index = m_pChildren->indexOfObject(child);
    // When the callbacks already removed the child, the index is past the end and nothing more is
    // removed.
    if (index < m_pChildren->count())
        m_pChildren->removeObjectAtIndex(index);
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    // Nothing moves now; the child takes its new place at the next sort.
    m_bReorderChildDirty = true;
    // A fresh arrival number places it after the siblings already at that z-order.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren()
{
    // A clean array is left as it is, so the common frame costs one test.
    if (!m_bReorderChildDirty)
        return;
    m_bReorderChildDirty = false;
    if (!m_pChildren)
        return;
    // The raw storage is sorted in place, without going through CCArray.
    const int length = static_cast<int>(m_pChildren->data->num);
    CCNode** x = reinterpret_cast<CCNode**>(m_pChildren->data->arr);
    // Insertion sort: stable, and linear on the almost sorted arrays it usually meets.
    for (int i = 1; i < length; ++i) {
        CCNode* tmp = x[i];
        int j = i - 1;
        // Ascending by z-order, then arrival. Example: (z 0, a 5), (z -1, a 7), (z 0, a 3) sorts
        // to (z -1, a 7), (z 0, a 3), (z 0, a 5).
        while (j >= 0 && (tmp->m_nZOrder < x[j]->m_nZOrder ||
                          (tmp->m_nZOrder == x[j]->m_nZOrder && tmp->m_uOrderOfArrival < x[j]->m_uOrderOfArrival))) {
            x[j + 1] = x[j];
            --j;
        }
        x[j + 1] = tmp;
    }
}

// ---- script handler ----

void CCNode::registerScriptHandler(int handler)
{
    // A previous handler is released with the engine before the new one is stored.
    unregisterScriptHandler();
    m_nScriptHandler = handler;
}

void CCNode::unregisterScriptHandler()
{
    if (m_nScriptHandler) {
        // With no engine installed the handler is only forgotten.
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
            engine->removeScriptHandler(m_nScriptHandler);
        m_nScriptHandler = 0;
    }
}

// ---- life cycle ----

void CCNode::onEnter()
{
    // Marked running before its children enter; children already running are not entered a second
    // time.
    m_bRunning = true;
    forwardScriptEvent(this, kCCNodeOnEnter);
    forEachChild(m_pChildren.get(), [](CCNode* child) {
        if (!child->isRunning())
            child->onEnter();
    });
    // Resumes last: actions and timers added while the node was not running were added paused.
    resumeSchedulerAndActions();
}

void CCNode::onEnterTransitionDidFinish()
{
    // Enter events reach the node before its children; exit events below go children first.
    forwardScriptEvent(this, kCCNodeOnEnterTransitionDidFinish);
    forEachChild(m_pChildren.get(), [](CCNode* child) { child->onEnterTransitionDidFinish(); });
}

void CCNode::onExitTransitionDidStart()
{
    forEachChild(m_pChildren.get(), [](CCNode* child) { child->onExitTransitionDidStart(); });
    forwardScriptEvent(this, kCCNodeOnExitTransitionDidStart);
}

void CCNode::onExit()
{
    // The node's own timers and actions are paused before its children exit.
    pauseSchedulerAndActions();
    m_bRunning = false;
    forEachChild(m_pChildren.get(), [](CCNode* child) { child->onExit(); });
    forwardScriptEvent(this, kCCNodeOnExit);
}

void CCNode::cleanup()
{
    // Stops actions and timers of the whole subtree without detaching any node.
    stopAllActions();
    unscheduleAllSelectors();
    forwardScriptEvent(this, kCCNodeOnCleanup);
    forEachChild(m_pChildren.get(), [](CCNode* child) { child->cleanup(); });
}

// ---- drawing ----

void CCNode::draw() {}

void CCNode::visit()
{
    // A hidden node also keeps its arrival number, as the reset further down is skipped.
    if (!m_bVisible)
        return;
    if (m_pCamera || m_pGrid) {
        visitThroughCameraOrGrid();
        return;
    }
    // Without a camera or a grid the push and the node's transform are one step.
    const CCAffineTransform t = nodeToParentTransform();
    kmGLPushMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, m_fVertexZ);
    if (m_pChildren && m_pChildren->count() > 0)
        drawWithChildren();
    else
        draw();
    // Drawn children compare equal on arrival at the next sort, so the stable sort keeps
    // their order and only nodes added or re-ordered since go behind their z-order peers.
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CCNode::visitThroughCameraOrGrid()
{
    kmGLPushMatrix();
    // False: the matrix stack already holds the ancestors' transforms during a visit.
    CCGridBase* grid = beginGridDraw(false);
    transform();
    if (m_pChildren && m_pChildren->count() > 0)
        drawWithChildren();
    else
        draw();
    m_uOrderOfArrival = 0;
    // Takes the grid returned by beginGridDraw; null when no grid was active, and then nothing
    // happens.
    endGridDraw(grid);
    kmGLPopMatrix();
}

void CCNode::drawWithChildren()
{
    sortAllChildren();
    ccArray* data = m_pChildren->data;
    unsigned int i = 0;
    // Children below z-order 0 are drawn before the node itself.
    for (unsigned int p = 0; p < kPrefetchDistance; ++p)
        prefetchChild(data, p);
    for (; i < data->num; ++i) {
        prefetchChild(data, i + kPrefetchDistance);
        CCNode* child = static_cast<CCNode*>(data->arr[i]);
        // The sort puts negative z-orders first, so the first other child ends this loop; i
        // carries on into the second loop.
        if (!child || child->m_nZOrder >= 0)
            break;
        CCRefPtr<CCNode> alive(child);  // the call may remove it from its parent
        child->visit();
    }
    // With no child below z-order 0 the node draws before all its children.
    draw();
    // The count and storage are read again after each visit: a visit may add children.
    for (; i < data->num; ++i) {
        prefetchChild(data, i + kPrefetchDistance);
        CCNode* child = static_cast<CCNode*>(data->arr[i]);
        if (child) {
            CCRefPtr<CCNode> alive(child);  // the call may remove it from its parent
            child->visit();
        }
    }
}

CCGridBase* CCNode::beginGridDraw(bool withAncestors)
{
    // No grid or an inactive one gives NULL, so endGridDraw then does nothing.
    if (!m_pGrid || !m_pGrid->isActive())
        return NULL;
    m_pGrid->beforeDraw();
    // For a stack that does not already hold them, the parents' transforms are multiplied in from
    // the root down.
    if (withAncestors)
        transformAncestors();
    return m_pGrid.get();
}

void CCNode::endGridDraw(CCGridBase* grid)
{
    if (grid)
        grid->afterDraw(this);
}

void CCNode::transform()
{
    const CCAffineTransform t = nodeToParentTransform();
    kmGLMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, m_fVertexZ);

    // While an active grid draws the node, the grid applies the camera to its mesh.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        // The camera is placed around the anchor point; both translations are skipped when the
        // anchor is at the origin.
        const bool translate = m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f;
        if (translate)
            kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0.0f);
        m_pCamera->locate();
        if (translate)
            kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0.0f);
    }
}

void CCNode::transformAncestors()
{
    if (m_pParent) {
        // Recurses first so the root's transform is applied before its descendants'.
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

void CCNode::updateTransform()
{
    // Does no work for this node itself; it only passes the call to each child.
    forEachChild(m_pChildren.get(), [](CCNode* child) { child->updateTransform(); });
}

void CCNode::rebuildTransform()
{
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // Adding the anchor offset here cancels the one subtracted below when there is no rotation and
    // unit scale, so the position then places the node's lower-left corner.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        // Degrees are negated, so a positive rotation turns clockwise; 90 gives sx = -1 and cx
        // about 0.
        sincosf(-m_fRotationX * kDegreesToRadians, &sx, &cx);
        // Equal X and Y rotations (a plain setRotation) need one evaluation.
        if (m_fRotationY == m_fRotationX) {
            sy = sx;
            cy = cx;
        } else {
            sincosf(-m_fRotationY * kDegreesToRadians, &sy, &cy);
        }
    }

    // As CCPoint::equals(CCPointZero) decides it, without the call.
    const bool hasAnchor =
        std::fabs(m_obAnchorPointInPoints.x) >= FLT_EPSILON || std::fabs(m_obAnchorPointInPoints.y) >= FLT_EPSILON;

    if (m_fSkewX != 0.0f || m_fSkewY != 0.0f) {
        // The rotation and scale matrix is a = cy * scaleX, b = sy * scaleX, c = -sx * scaleY, d =
        // cx * scaleY, with translation (x, y).
        m_sTransform = skewedTransform(CCAffineTransform{cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y},
                                       hasAnchor);
    } else {
        // Without skew the anchor offset folds into the translation directly.
        if (hasAnchor) {
            // The anchor offset goes through rotation and scale. Example: anchor (50, 25), scale
            // 2, no rotation gives x - 100 and y - 50.
            x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
            y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
        }
        m_sTransform = CCAffineTransform{cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y};
    }
    // Only the forward flag clears; the inverse stays stale until parentToNodeTransform recomputes
    // it.
    m_bTransformDirty = false;
}

CCAffineTransform CCNode::skewedTransform(const CCAffineTransform& rotatedAndScaled, bool hasAnchor) const
{
    // Skew angles in degrees become tangents: skewY fills b and skewX fills c.
    const CCAffineTransform skewMatrix = __CCAffineTransformMake(
        1.0f, tanf(m_fSkewY * kDegreesToRadians), tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
    const CCAffineTransform t = CCAffineTransformConcat(skewMatrix, rotatedAndScaled);
    // The anchor translation is applied in node space after the skew, so skewing happens around
    // the anchor.
    return hasAnchor ? CCAffineTransformTranslate(t, -m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y) : t;
}

CCAffineTransform CCNode::parentToNodeTransform()
{
    if (m_bInverseDirty) {
        // Inverted at most once per change; later calls return the cached inverse.
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    // Each call walks the whole parent chain, nearest parent first, with nothing cached.
    for (CCNode* p = m_pParent; p != NULL; p = p->getParent())
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Inverted afresh on every call.
CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return __CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return __CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch)
{
    return __CCPointApplyAffineTransform(touch->getLocation(), worldToNodeTransform());
}

CCRect CCNode::boundingBox()
{
    // The content rectangle in the node's own space, mapped into the parent's space.
    const CCRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ---- scheduler and actions ----

void CCNode::setActionManager(CCActionManager* actionManager)
{
    // Changing managers removes this node's actions from the old one; they are not carried over.
    if (actionManager != m_pActionManager.get()) {
        stopAllActions();
        m_pActionManager.reset(actionManager);
    }
}

CCActionManager* CCNode::getActionManager() { return m_pActionManager.get(); }

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler != m_pScheduler.get()) {
        unscheduleAllSelectors();
        m_pScheduler.reset(scheduler);
    }
}

CCScheduler* CCNode::getScheduler() { return m_pScheduler.get(); }

CCAction* CCNode::runAction(CCAction* action)
{
    // A node that is not running gets its action paused until onEnter resumes it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions()
{
    // A node without a manager has nothing to stop.
    if (m_pActionManager)
        m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

// The tag is cast to unsigned, so a negative tag such as -1 becomes 4294967295 with 32-bit ints.
void CCNode::stopActionByTag(int tag) { m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this); }

CCAction* CCNode::getActionByTag(int tag)
{
    return m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this);
}

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority)
{
    // Added paused while the node is not running; onEnter resumes it.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate()
{
    if (m_pScheduler)
        m_pScheduler->unscheduleUpdateForTarget(this);
}

void CCNode::schedule(ccScheduleSelector selector) { schedule(selector, 0.0f); }

void CCNode::schedule(ccScheduleSelector selector, float interval)
{
    // Repeats forever with no delay, paused while the node is not running.
    m_pScheduler->scheduleSelector(selector, this, interval, kCCRepeatForever, 0.0f, !m_bRunning);
}

void CCNode::scheduleOnce(ccScheduleSelector selector, float delay)
{
    // No repeats and the given delay; paused while the node is not running.
    m_pScheduler->scheduleSelector(selector, this, 0.0f, 0, delay, !m_bRunning);
}

void CCNode::unschedule(ccScheduleSelector selector)
{
    // A null selector is ignored instead of passed to the scheduler.
    if (selector == NULL)
        return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors()
{
    if (m_pScheduler)
        m_pScheduler->unscheduleAllForTarget(this);
}

void CCNode::pauseSchedulerAndActions()
{
    // Unlike unscheduleAllSelectors and stopAllActions, there is no null check: both members must
    // be set.
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

// ---- components ----

void CCNode::update(float dt)
{
    // Components get their per-frame step only through this; an override that skips it stops them.
    if (m_pComponentContainer && !m_pComponentContainer->isEmpty())
        m_pComponentContainer->visit(dt);
}

bool CCNode::addComponent(CCComponent* component) { return m_pComponentContainer->add(component); }

bool CCNode::removeComponent(const char* name) { return m_pComponentContainer->remove(name); }

bool CCNode::removeComponent(CCComponent* component) { return m_pComponentContainer->remove(component); }

void CCNode::removeAllComponents() { m_pComponentContainer->removeAll(); }

CCComponent* CCNode::getComponent(const char* name) const { return m_pComponentContainer->get(name); }

// ---- CCNodeRGBA ----

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false)
{
}

CCNodeRGBA::~CCNodeRGBA() {}

CCNodeRGBA* CCNodeRGBA::create()
{
    CCNodeRGBA* node = new CCNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    // As in CCNode::create, a failed init deletes the node and returns NULL.
    delete node;
    return NULL;
}

bool CCNodeRGBA::init()
{
    // Restores the constructor's values, so init leaves the same state after any earlier changes.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

GLubyte CCNodeRGBA::getOpacity() { return _realOpacity; }
GLubyte CCNodeRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCNodeRGBA::setOpacity(GLubyte opacity)
{
    // Without cascading the displayed value stays equal to the real one; with it, it is recombined
    // with the parent's.
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled)
        updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // Example: real opacity 200 under a parent showing 128 gives 200 * 128 / 255.0 = 100.39,
    // truncated to 100.
    _displayedOpacity = ccCombineOpacity(_realOpacity, parentOpacity);
    // Only a cascading node passes its displayed value on to its children.
    if (_cascadeOpacityEnabled)
        ccCascadeOpacityToChildren(this, _displayedOpacity);
}

bool CCNodeRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
void CCNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) { _cascadeOpacityEnabled = cascadeOpacityEnabled; }

const ccColor3B& CCNodeRGBA::getColor() { return _realColor; }
const ccColor3B& CCNodeRGBA::getDisplayedColor() { return _displayedColor; }

void CCNodeRGBA::setColor(const ccColor3B& color)
{
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled)
        updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    _displayedColor = ccCombineColor(_realColor, parentColor);
    if (_cascadeColorEnabled)
        ccCascadeColorToChildren(this, _displayedColor);
}

bool CCNodeRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) { _cascadeColorEnabled = cascadeColorEnabled; }

// The base class has no opacity-scaled colour: it ignores the flag and always reports false.
void CCNodeRGBA::setOpacityModifyRGB(bool) {}
bool CCNodeRGBA::isOpacityModifyRGB() { return false; }

// ---- cascade rules shared by every node with a colour protocol ----

GLubyte ccParentDisplayedOpacity(CCNode* parent)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    // A parent that is not an RGBA node, or does not cascade, counts as fully opaque, leaving the
    // child's own value.
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B ccParentDisplayedColor(CCNode* parent)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    // White is neutral in ccCombineColor, so the child's own colour is shown unchanged.
    return rgba && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : ccWHITE;
}

GLubyte ccCombineOpacity(GLubyte own, GLubyte parent)
{
    // Computed in double and truncated; a parent of 255 leaves the own value as it is, and 0 gives
    // 0.
    return static_cast<GLubyte>(own * parent / 255.0);
}

ccColor3B ccCombineColor(const ccColor3B& own, const ccColor3B& parent)
{
    return ccc3(ccCombineOpacity(own.r, parent.r), ccCombineOpacity(own.g, parent.g), ccCombineOpacity(own.b, parent.b));
}

void ccCascadeOpacityToChildren(CCNode* node, GLubyte opacity)
{
    forEachChild(node->getChildren(), [opacity](CCNode* child) {
        // Children without the colour protocol are skipped, and so their own children are not
        // reached.
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->updateDisplayedOpacity(opacity);
    });
}

void ccCascadeColorToChildren(CCNode* node, const ccColor3B& color)
{
    forEachChild(node->getChildren(), [&color](CCNode* child) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->updateDisplayedColor(color);
    });
}

} // namespace cc
