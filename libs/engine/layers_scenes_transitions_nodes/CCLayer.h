#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCAccelerometerDelegate.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

class CCScriptHandlerEntry;
class CCTouchScriptHandlerEntry;

// How a layer takes touches: all of them as sets (a standard delegate), or one at a
// time, claimed in ccTouchBegan (a targeted, swallowing delegate).
typedef enum {
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
} ccTouchesMode;

// A full-window node that can take touches, accelerometer samples and the back and
// menu keys. It is registered with the dispatchers only while it runs; the enabled
// flags are kept while it does not. Its position names its lower-left corner.
class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;

    // An autoreleased layer, or null when init fails.
    static CCLayer* create();
    // Takes the window size; false without a director.
    bool init() override;

    // Registers what is enabled: touches before the children enter, the rest after.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Claims every touch that reaches it.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;
    void didAccelerate(CCAcceleration* acceleration) override;

    // One by one: a swallowing targeted delegate at the touch priority; all at once:
    // a standard delegate at priority 0, whatever the touch priority.
    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches = false, int priority = 0,
                                            bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    // A change re-registers an enabled layer.
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();

    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    // Only reaches the accelerometer while the layer runs with it enabled; not kept.
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() const { return m_pScriptTouchHandlerEntry.get(); }
    CCScriptHandlerEntry* getScriptKeypadHandlerEntry() const { return m_pScriptKeypadHandlerEntry.get(); }
    CCScriptHandlerEntry* getScriptAccelerateHandlerEntry() const { return m_pScriptAccelerateHandlerEntry.get(); }

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    // Hands a touch event to the script engine; answers what it returned, or 0.
    int executeScriptTouchHandler(int eventType, CCTouch* touch);
    int executeScriptTouchesHandler(int eventType, CCSet* touches);
    // Removes and re-adds the touch registration so it takes a new mode or priority.
    void reregisterTouches();

    CCRefPtr<CCTouchScriptHandlerEntry> m_pScriptTouchHandlerEntry;
    CCRefPtr<CCScriptHandlerEntry> m_pScriptKeypadHandlerEntry;
    CCRefPtr<CCScriptHandlerEntry> m_pScriptAccelerateHandlerEntry;
    int m_nTouchPriority;
    ccTouchesMode m_eTouchMode;
};

// A layer with its own colour and opacity, which it can cascade to its children.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    ~CCLayerRGBA() override;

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

    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

protected:
    GLubyte _displayedOpacity;
    GLubyte _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeOpacityEnabled;
    bool _cascadeColorEnabled;
};

// A layer filled with one colour (dimming backgrounds). Its colour and opacity, its
// own or passed down by a parent, are what it draws.
class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    CCLayerColor();
    ~CCLayerColor() override;

    // Transparent black over the whole window.
    static CCLayerColor* create();
    // The colour over the whole window; null when the layer cannot be made.
    static CCLayerColor* create(const ccColor4B& color);

    bool init() override;
    // False when the base layer cannot be made (no director).
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
    virtual bool initWithColor(const ccColor4B& color);

    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;

    void setContentSize(const CCSize& size) override;
    void draw() override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;

    // The four corners in triangle-strip order: (0, 0), (w, 0), (0, h), (w, h).
    const ccVertex2F* getSquareVertices() const { return m_pSquareVertices; }
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    // Recomputes the corner colours from the displayed colour and opacity.
    virtual void updateColor();

    ccVertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];
    ccBlendFunc m_tBlendFunc;
};

// A layer filled with a gradient from its own colour (the start) to an end colour
// along a vector. Compressed interpolation stretches the gradient so the corners
// reach the pure start and end colours whatever the direction.
class CCLayerGradient : public CCLayerColor {
public:
    CCLayerGradient();
    ~CCLayerGradient() override;

    // Opaque black to opaque black, downwards.
    static CCLayerGradient* create();

    bool init() override;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    using CCLayerColor::initWithColor;

    virtual const ccColor3B& getStartColor();
    virtual void setStartColor(const ccColor3B& color);
    virtual const ccColor3B& getEndColor();
    virtual void setEndColor(const ccColor3B& color);
    virtual GLubyte getStartOpacity();
    virtual void setStartOpacity(GLubyte opacity);
    virtual GLubyte getEndOpacity();
    virtual void setEndOpacity(GLubyte opacity);
    virtual const CCPoint& getVector();
    virtual void setVector(const CCPoint& vector);
    virtual void setCompressedInterpolation(bool compressed);
    virtual bool isCompressedInterpolation();

protected:
    void updateColor() override;

    ccColor3B m_endColor;
    GLubyte m_cStartOpacity;
    GLubyte m_cEndOpacity;
    CCPoint m_AlongVector;
    bool m_bCompressedInterpolation;
};

} // namespace cc
