/*
 * Keeps one lazily made manager that holds, and deletes, whichever script engine is installed, and
 * numbers script handler entries from one shared counter. Entries are handed out autoreleased.
 * When an entry is destroyed, a non-zero handler id goes to the engine installed at that moment
 * for removal. Touch entries also carry the multi-touch, priority and swallow settings given to
 * create.
 */
#include "script_support/CCScriptSupport.h"

namespace cc {

namespace {

// Made by the first sharedManager() call; after purgeSharedManager the next call makes a fresh
// manager with no engine.
CCScriptEngineManager* s_pSharedScriptEngineManager = NULL;
// Pre-incremented and never reset, even by a purge, so entry ids run 1, 2, 3 and so on for the
// whole program.
int s_nNextEntryId = 0;

} // namespace

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    if (!s_pSharedScriptEngineManager) {
        s_pSharedScriptEngineManager = new CCScriptEngineManager();
    }
    return s_pSharedScriptEngineManager;
}

void CCScriptEngineManager::purgeSharedManager() {
    delete s_pSharedScriptEngineManager;
    s_pSharedScriptEngineManager = NULL;
}

CCScriptEngineManager::~CCScriptEngineManager() {
    removeScriptEngine();
}

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* scriptEngine) {
    // Without this check, setting the engine already held would delete it in removeScriptEngine
    // and then store the freed pointer.
    if (scriptEngine == m_pScriptEngine) {
        return;
    }
    removeScriptEngine();
    m_pScriptEngine = scriptEngine;
}

void CCScriptEngineManager::removeScriptEngine() {
    // Cleared before the delete, so the engine's destructor sees an empty slot.
    CCScriptEngineProtocol* engine = m_pScriptEngine;
    m_pScriptEngine = NULL;
    delete engine;
}

CCScriptHandlerEntry::CCScriptHandlerEntry(int handler) : m_nHandler(handler) {
    m_nEntryId = ++s_nNextEntryId;
}

// Returned autoreleased, so a caller that keeps the entry beyond the current pool must retain it.
CCScriptHandlerEntry* CCScriptHandlerEntry::create(int handler) {
    CCScriptHandlerEntry* entry = new CCScriptHandlerEntry(handler);
    entry->autorelease();
    return entry;
}

CCScriptHandlerEntry::~CCScriptHandlerEntry() {
    if (m_nHandler != 0) {
        // sharedManager() makes a new manager if the old one was purged, so destroying an entry
        // after a purge finds no engine and removes nothing.
        CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
        if (engine) {
            engine->removeScriptHandler(m_nHandler);
        }
        m_nHandler = 0;
    }
}

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int handler)
    : CCScriptHandlerEntry(handler), m_bIsMultiTouches(false), m_nPriority(0), m_bSwallowsTouches(false) {}

bool CCTouchScriptHandlerEntry::init(bool multiTouches, int priority, bool swallowsTouches) {
    m_bIsMultiTouches = multiTouches;
    m_nPriority = priority;
    m_bSwallowsTouches = swallowsTouches;
    return true;
}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int handler, bool multiTouches, int priority,
                                                             bool swallowsTouches) {
    CCTouchScriptHandlerEntry* entry = new CCTouchScriptHandlerEntry(handler);
    if (!entry->init(multiTouches, priority, swallowsTouches)) {
        entry->release();
        return NULL;
    }
    entry->autorelease();
    return entry;
}

} // namespace cc
