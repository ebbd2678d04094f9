/*
 * Implements layers and their colour fills. CCLayer ties touch, accelerometer and keypad
 * registration to the running state: its setters change a flag and touch a dispatcher only while
 * m_bRunning, and onEnter and onExit register and unregister by flag. Its event callbacks forward
 * to the script engine when a script type is set. CCLayerRGBA keeps a real and a displayed colour
 * and opacity, combined with the parent's when cascading. CCLayerColor rebuilds four corner
 * colours through updateColor whenever colour, opacity or size change, and draws them as a
 * triangle strip; CCLayerGradient overrides updateColor to blend two colours per corner.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <cmath>

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCAccelerometer.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

namespace {

// May be null; every caller checks before use.
CCScriptEngineProtocol* scriptEngine() {
    return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

CCTouchDispatcher* touchDispatcher() {
    return CCDirector::sharedDirector()->getTouchDispatcher();
}

CCAccelerometer* accelerometer() {
    return CCDirector::sharedDirector()->getAccelerometer();
}

CCKeypadDispatcher* keypadDispatcher() {
    return CCDirector::sharedDirector()->getKeypadDispatcher();
}

} // namespace

// ---- CCLayer ----

CCLayer::CCLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_nTouchPriority(0),
      m_eTouchMode(kCCTouchesAllAtOnce) {
    // Position ignores the anchor point, so it places the lower-left corner even though the anchor
    // is the centre.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() {}

// The layer was never autoreleased, so a failed init deletes it directly.
CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    if (!layer->init()) {
        delete layer;
        return NULL;
    }
    layer->autorelease();
    return layer;
}

// The window size is read once here; the keypad flag is not reset.
bool CCLayer::init() {
    CCDirector* director = CCDirector::sharedDirector();
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = touchDispatcher();
    // A script handler entry overrides the touch mode and priority: a multi-touch entry gives a
    // standard delegate at 0, otherwise a targeted one with the entry's priority and swallow flag.
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches())
            dispatcher->addStandardDelegate(this, 0);
        else
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        return;
    }
    // For example, one-by-one mode at priority -128 gives a swallowing targeted delegate at -128.
    if (m_eTouchMode == kCCTouchesAllAtOnce)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
}

void CCLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority, bool swallowsTouches) {
    // Only swaps the entry; the dispatcher registration is unchanged until
    // registerWithTouchDispatcher runs again.
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry.reset(CCTouchScriptHandlerEntry::create(handler, isMultiTouches, priority, swallowsTouches));
}

void CCLayer::unregisterScriptTouchHandler() {
    m_pScriptTouchHandlerEntry = nullptr;
}

int CCLayer::executeScriptTouchHandler(int eventType, CCTouch* touch) {
    CCScriptEngineProtocol* engine = scriptEngine();
    // Without a script engine the answer is 0, which ccTouchBegan reads as not claiming the touch.
    return engine ? engine->executeLayerTouchEvent(this, eventType, touch) : 0;
}

int CCLayer::executeScriptTouchesHandler(int eventType, CCSet* touches) {
    CCScriptEngineProtocol* engine = scriptEngine();
    return engine ? engine->executeLayerTouchesEvent(this, eventType, touches) : 0;
}

bool CCLayer::isTouchEnabled() {
    return m_bTouchEnabled;
}

void CCLayer::setTouchEnabled(bool enabled) {
    // A repeated value is a no-op, so these setters never register the layer twice.
    if (m_bTouchEnabled == enabled)
        return;
    m_bTouchEnabled = enabled;
    // While stopped only the flag changes; onEnter does the registering.
    if (!m_bRunning)
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        touchDispatcher()->removeDelegate(this);
}

// Goes through setTouchEnabled, so a stopped layer only keeps the new mode or priority for its
// next onEnter.
void CCLayer::reregisterTouches() {
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode)
        return;
    m_eTouchMode = mode;
    // In all-at-once mode the priority is ignored (0 is used), yet a priority change still
    // re-registers.
    reregisterTouches();
}

int CCLayer::getTouchMode() {
    return m_eTouchMode;
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority)
        return;
    m_nTouchPriority = priority;
    reregisterTouches();
}

int CCLayer::getTouchPriority() {
    return m_nTouchPriority;
}

bool CCLayer::isAccelerometerEnabled() {
    return m_bAccelerometerEnabled;
}

// Only the layer that receives the samples gives the accelerometer up, so a layer
// leaving does not cut off another that took it since.
static void releaseAccelerometer(CCAccelerometerDelegate* layer) {
    CCAccelerometer* source = accelerometer();
    if (source->getDelegate() == layer)
        source->setDelegate(NULL);
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (m_bAccelerometerEnabled == enabled)
        return;
    m_bAccelerometerEnabled = enabled;
    if (!m_bRunning)
        return;
    if (enabled)
        accelerometer()->setDelegate(this);
    else
        releaseAccelerometer(this);
}

void CCLayer::setAccelerometerInterval(double interval) {
    // The interval is not stored: when called on a stopped or disabled layer it is dropped.
    if (m_bAccelerometerEnabled && m_bRunning)
        accelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

bool CCLayer::isKeypadEnabled() {
    return m_bKeypadEnabled;
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled)
        return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning)
        return;
    // Unlike the accelerometer, the keypad dispatcher takes delegates by adding and removing.
    if (enabled)
        keypadDispatcher()->addDelegate(this);
    else
        keypadDispatcher()->removeDelegate(this);
}

void CCLayer::onEnter() {
    // Before the children: a layer is asked for touches before the layers inside it.
    if (m_bTouchEnabled)
        registerWithTouchDispatcher();
    // CCNode::onEnter enters the children; accelerometer and keypad are claimed after them, so a
    // child's claim on the accelerometer is replaced by this layer's.
    CCNode::onEnter();
    if (m_bAccelerometerEnabled)
        accelerometer()->setDelegate(this);
    if (m_bKeypadEnabled)
        keypadDispatcher()->addDelegate(this);
}

void CCLayer::onEnterTransitionDidFinish() {
    // Claims the accelerometer again once the transition finishes, taking it back from any layer
    // set as delegate since onEnter.
    if (m_bAccelerometerEnabled)
        accelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
    // The flags stay set, so entering again restores every registration.
    if (m_bTouchEnabled)
        touchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled)
        releaseAccelerometer(this);
    if (m_bKeypadEnabled)
        keypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    // Without a script every touch is claimed, so as a swallowing targeted delegate the layer
    // keeps each touch that reaches it; with one, only when the script returns non-zero.
    if (m_eScriptType != kScriptTypeNone)
        return executeScriptTouchHandler(CCTOUCHBEGAN, touch) != 0;
    return true;
}

void CCLayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)event;
    // Moves, ends and cancels do nothing unless a script type is set.
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchHandler(CCTOUCHMOVED, touch);
}

void CCLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchHandler(CCTOUCHENDED, touch);
}

void CCLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchHandler(CCTOUCHCANCELLED, touch);
}

void CCLayer::ccTouchesBegan(CCSet* touches, CCEvent* event) {
    (void)event;
    // The set callbacks serve the standard (all-at-once) registration and ignore the script's
    // return value.
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchesHandler(CCTOUCHBEGAN, touches);
}

void CCLayer::ccTouchesMoved(CCSet* touches, CCEvent* event) {
    (void)event;
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchesHandler(CCTOUCHMOVED, touches);
}

void CCLayer::ccTouchesEnded(CCSet* touches, CCEvent* event) {
    (void)event;
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchesHandler(CCTOUCHENDED, touches);
}

void CCLayer::ccTouchesCancelled(CCSet* touches, CCEvent* event) {
    (void)event;
    if (m_eScriptType != kScriptTypeNone)
        executeScriptTouchesHandler(CCTOUCHCANCELLED, touches);
}

void CCLayer::didAccelerate(CCAcceleration* acceleration) {
    // Samples are ignored without a script type or a script engine.
    if (m_eScriptType == kScriptTypeNone)
        return;
    if (CCScriptEngineProtocol* engine = scriptEngine())
        engine->executeAccelerometerEvent(this, acceleration);
}

void CCLayer::keyBackClicked() {
    // The back key reaches the script engine when a keypad entry exists or the script type is
    // JavaScript; the menu key needs the entry.
    if (!m_pScriptKeypadHandlerEntry && m_eScriptType != kScriptTypeJavascript)
        return;
    if (CCScriptEngineProtocol* engine = scriptEngine())
        engine->executeLayerKeypadEvent(this, kTypeBackClicked);
}

void CCLayer::keyMenuClicked() {
    if (!m_pScriptKeypadHandlerEntry)
        return;
    if (CCScriptEngineProtocol* engine = scriptEngine())
        engine->executeLayerKeypadEvent(this, kTypeMenuClicked);
}

// ---- CCLayerRGBA ----

CCLayerRGBA::CCLayerRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeOpacityEnabled(false),
      _cascadeColorEnabled(false) {}

CCLayerRGBA::~CCLayerRGBA() {}

bool CCLayerRGBA::init() {
    if (!CCLayer::init())
        return false;
    // Back to opaque white with both cascades off.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

GLubyte CCLayerRGBA::getOpacity() {
    return _realOpacity;
}

GLubyte CCLayerRGBA::getDisplayedOpacity() {
    return _displayedOpacity;
}

void CCLayerRGBA::setOpacity(GLubyte opacity) {
    // Real and displayed become equal; only when cascading is the parent's displayed opacity mixed
    // in and the result pushed to the children.
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled)
        updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    // The parent's value is always combined here, but it reaches the children only when this layer
    // cascades.
    _displayedOpacity = ccCombineOpacity(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled)
        ccCascadeOpacityToChildren(this, _displayedOpacity);
}

bool CCLayerRGBA::isCascadeOpacityEnabled() {
    return _cascadeOpacityEnabled;
}

void CCLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ccColor3B& CCLayerRGBA::getColor() {
    return _realColor;
}

const ccColor3B& CCLayerRGBA::getDisplayedColor() {
    return _displayedColor;
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled)
        updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = ccCombineColor(_realColor, parentColor);
    if (_cascadeColorEnabled)
        ccCascadeColorToChildren(this, _displayedColor);
}

bool CCLayerRGBA::isCascadeColorEnabled() {
    return _cascadeColorEnabled;
}

void CCLayerRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) {
    _cascadeColorEnabled = cascadeColorEnabled;
}

// The value is ignored and isOpacityModifyRGB always answers false.
void CCLayerRGBA::setOpacityModifyRGB(bool value) {
    (void)value;
}

bool CCLayerRGBA::isOpacityModifyRGB() {
    return false;
}

// ---- CCLayerColor ----

CCLayerColor::CCLayerColor() : m_pSquareVertices(), m_pSquareColors(), m_tBlendFunc(kCCBlendFuncDefault) {}

CCLayerColor::~CCLayerColor() {}

CCLayerColor* CCLayerColor::create() {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->init()) {
        delete layer;
        return NULL;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return NULL;
    }
    layer->autorelease();
    return layer;
}

bool CCLayerColor::init() {
    // Transparent black over the whole window.
    return initWithColor(ccc4(0, 0, 0, 0));
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height) {
    // The cascade flags keep what the constructor gave them.
    if (!CCLayer::init())
        return false;
    // Standard alpha blending, replacing whatever the constructor stored.
    m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Assigned directly, so no cascade runs here; updateColor below builds the corner colours from
    // these.
    _displayedColor = _realColor = ccc3(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    // The corners start at the origin; setContentSize then fills the width and height entries.
    for (ccVertex2F& vertex : m_pSquareVertices)
        vertex = ccVertex2F{0, 0};
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

ccBlendFunc CCLayerColor::getBlendFunc() {
    return m_tBlendFunc;
}

void CCLayerColor::setBlendFunc(ccBlendFunc blendFunc) {
    m_tBlendFunc = blendFunc;
}

void CCLayerColor::setContentSize(const CCSize& size) {
    // For example, 480 x 320 gives (0, 0), (480, 0), (0, 320), (480, 320); the other coordinates
    // stay 0 from initWithColor.
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::updateColor() {
    // For example, colour (255, 128, 0) at opacity 128 gives (1, 0.502, 0, 0.502) at every corner;
    // the colour is not multiplied by the alpha.
    const ccColor4F color = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f,
                                  _displayedColor.b / 255.0f, _displayedOpacity / 255.0f);
    for (ccColor4F& corner : m_pSquareColors)
        corner = color;
}

void CCLayerColor::draw() {
    ccGLEnable(m_eGLServerState);
    // The shader is bound and its built-in uniforms set before the attributes are pointed at the
    // corner arrays.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // The corners come from client memory: no buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Four strip vertices make the two triangles that cover the rectangle.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_uNumberOfDraws++;
}

void CCLayerColor::setOpacity(GLubyte opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    updateColor();
}

// What a parent passes down changes what the layer draws too.
void CCLayerColor::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCLayerRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCLayerColor::updateDisplayedColor(const ccColor3B& parentColor) {
    CCLayerRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

// ---- CCLayerGradient ----

CCLayerGradient::CCLayerGradient()
    : m_endColor(ccc3(0, 0, 0)), m_cStartOpacity(0), m_cEndOpacity(0), m_bCompressedInterpolation(false) {}

CCLayerGradient::~CCLayerGradient() {}

CCLayerGradient* CCLayerGradient::create() {
    CCLayerGradient* layer = new CCLayerGradient();
    if (!layer->init()) {
        delete layer;
        return NULL;
    }
    layer->autorelease();
    return layer;
}

bool CCLayerGradient::init() {
    // Opaque black to opaque black.
    return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    // (0, -1) points downwards.
    return initWithColor(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    // These are stored before chaining to CCLayerColor::initWithColor, whose updateColor call
    // dispatches to the override below and reads them; every init turns compressed interpolation
    // on.
    m_endColor = ccc3(end.r, end.g, end.b);
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    // The start alpha lives in the start opacity; the layer itself stays opaque.
    return initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void CCLayerGradient::updateColor() {
    CCLayerColor::updateColor();

    // A zero vector leaves the flat fill from the base class: start colour at the layer's opacity,
    // ignoring both gradient opacities.
    const float h = std::sqrt(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
    if (h == 0)
        return;

    const float c = std::sqrt(2.0f);
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    // Scales u so |u.x| + |u.y| = √2. For example, (0, -1) becomes (0, -1.414): the lower weights
    // become 0 and the upper ones 1, so the top is the pure start and the bottom the pure end.
    // Uncompressed they are 0.146 and 0.854. A diagonal (0.707, 0.707) is left unchanged.
    if (m_bCompressedInterpolation)
        u = u * (c / (std::fabs(u.x) + std::fabs(u.y)));

    // The layer's opacity scales both alphas. For example, start 255, end 0 and opacity 128 give
    // S.a 0.502 and E.a 0.
    const float opacityFactor = _displayedOpacity / 255.0f;
    const ccColor4F S = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                              m_cStartOpacity * opacityFactor / 255.0f);
    // The end colour is used as stored; only the start colour reflects a parent's colour.
    const ccColor4F E = ccc4f(m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                              m_cEndOpacity * opacityFactor / 255.0f);
    const float weights[4] = {
        (c + u.x + u.y) / (2.0f * c),  // lower left
        (c - u.x + u.y) / (2.0f * c),  // lower right
        (c + u.x - u.y) / (2.0f * c),  // upper left
        (c - u.x - u.y) / (2.0f * c),  // upper right
    };
    for (int i = 0; i < 4; ++i) {
        const float t = weights[i];
        // The weight is the share of the start colour: 1 gives S and 0 gives E.
        m_pSquareColors[i] = ccc4f(E.r + (S.r - E.r) * t, E.g + (S.g - E.g) * t, E.b + (S.b - E.b) * t,
                                   E.a + (S.a - E.a) * t);
    }
}

const ccColor3B& CCLayerGradient::getStartColor() {
    return _realColor;
}

void CCLayerGradient::setStartColor(const ccColor3B& color) {
    // Goes through setColor, so the start colour cascades like the layer's own colour before the
    // corners are recomputed.
    setColor(color);
}

const ccColor3B& CCLayerGradient::getEndColor() {
    return m_endColor;
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    // The gradient setters store the value and recompute the corners at once.
    m_endColor = color;
    updateColor();
}

GLubyte CCLayerGradient::getStartOpacity() {
    return m_cStartOpacity;
}

void CCLayerGradient::setStartOpacity(GLubyte opacity) {
    m_cStartOpacity = opacity;
    updateColor();
}

GLubyte CCLayerGradient::getEndOpacity() {
    return m_cEndOpacity;
}

void CCLayerGradient::setEndOpacity(GLubyte opacity) {
    m_cEndOpacity = opacity;
    updateColor();
}

const CCPoint& CCLayerGradient::getVector() {
    return m_AlongVector;
}

void CCLayerGradient::setVector(const CCPoint& vector) {
    m_AlongVector = vector;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compressed) {
    m_bCompressedInterpolation = compressed;
    updateColor();
}

bool CCLayerGradient::isCompressedInterpolation() {
    return m_bCompressedInterpolation;
}

} // namespace cc
