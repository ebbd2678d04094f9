#pragma once

#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouchKinds.h"

namespace cc {

class CCNode;
class CCMenuItem;
class CCNotificationCenter;
class CCLayer;
class CCTouch;
class CCSet;
struct CCAcceleration;

enum ccScriptType {
    kScriptTypeNone = 0,
    kScriptTypeLua,
    kScriptTypeJavascript
};

// Node events a script engine would receive.
enum {
    kCCNodeOnEnter = 0,
    kCCNodeOnExit = 1,
    kCCNodeOnEnterTransitionDidFinish = 2,
    kCCNodeOnExitTransitionDidStart = 3,
    kCCNodeOnCleanup = 4
};


// Keypad event kinds handed to a script engine.
enum {
    kTypeBackClicked = 1,
    kTypeMenuClicked = 2
};

// A script engine, if one were installed: it owns script-side objects and handlers.
class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() {}

    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    virtual void removeScriptObjectByCCObject(CCObject* object) = 0;
    virtual void removeScriptHandler(int handler) = 0;
    virtual int executeNodeEvent(CCNode* node, int action) = 0;
    virtual int executeMenuItemEvent(CCMenuItem* item) = 0;
    virtual int executeNotificationEvent(CCNotificationCenter* center, const char* name) = 0;
    virtual int executeLayerTouchEvent(CCLayer* layer, int eventType, CCTouch* touch) = 0;
    virtual int executeLayerTouchesEvent(CCLayer* layer, int eventType, CCSet* touches) = 0;
    virtual int executeAccelerometerEvent(CCLayer* layer, CCAcceleration* acceleration) = 0;
    virtual int executeLayerKeypadEvent(CCLayer* layer, int eventType) = 0;
};

// The slot for the one script engine; empty in this system.
class CCScriptEngineManager {
public:
    static CCScriptEngineManager* sharedManager();
    static void purgeSharedManager();

    CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
    // The manager owns the engine: a replaced or removed engine is deleted.
    void setScriptEngine(CCScriptEngineProtocol* scriptEngine);
    void removeScriptEngine();

    ~CCScriptEngineManager();

private:
    CCScriptEngineManager() : m_pScriptEngine(NULL) {}
    CCScriptEngineManager(const CCScriptEngineManager&) = delete;
    CCScriptEngineManager& operator=(const CCScriptEngineManager&) = delete;

    CCScriptEngineProtocol* m_pScriptEngine;
};

// A script handler id with an entry id from a program-wide counter (the first is 1).
class CCScriptHandlerEntry : public CCObject {
public:
    static CCScriptHandlerEntry* create(int handler);
    // Hands a non-zero handler to the installed engine, if any, for removal.
    ~CCScriptHandlerEntry() override;

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int handler);

    int m_nHandler;
    int m_nEntryId;
};

// A layer's script touch registration.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    static CCTouchScriptHandlerEntry* create(int handler, bool multiTouches, int priority,
                                             bool swallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    explicit CCTouchScriptHandlerEntry(int handler);
    bool init(bool multiTouches, int priority, bool swallowsTouches);

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

} // namespace cc
