/*
 * Checks script-handler entries and the shared script engine manager. RecordingEngine fills the
 * engine interface with event calls that do nothing and appends each handler number passed to
 * removeScriptHandler to a vector the test owns. Entries come back autoreleased, so popping the
 * shared pool manager is the point where they are freed. With an engine installed, that pop is
 * also where the engine is asked to drop their handlers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "script_support/CCScriptSupport.h"

using namespace cc;

namespace {

class RecordingEngine : public CCScriptEngineProtocol {
public:
    explicit RecordingEngine(std::vector<int>* removed) : m_removed(removed) {}
    void removeScriptObjectByCCObject(CCObject*) override {}
    void removeScriptHandler(int handler) override { m_removed->push_back(handler); }
    int executeNodeEvent(CCNode*, int) override { return 0; }
    int executeMenuItemEvent(CCMenuItem*) override { return 0; }
    int executeNotificationEvent(CCNotificationCenter*, const char*) override { return 0; }
    int executeLayerTouchEvent(CCLayer*, int, CCTouch*) override { return 0; }
    int executeLayerTouchesEvent(CCLayer*, int, CCSet*) override { return 0; }
    int executeAccelerometerEvent(CCLayer*, CCAcceleration*) override { return 0; }
    int executeLayerKeypadEvent(CCLayer*, int) override { return 0; }

private:
    std::vector<int>* m_removed;
};

TEST(ScriptSupportTest, NoEngineIsInstalledByDefault) {
    CCScriptEngineManager* manager = CCScriptEngineManager::sharedManager();
    EXPECT_EQ(manager, CCScriptEngineManager::sharedManager());
    EXPECT_EQ(manager->getScriptEngine(), nullptr);

    // Without an engine a handler entry simply goes away.
    CCScriptHandlerEntry* entry = CCScriptHandlerEntry::create(7);
    // The retain keeps the entry alive through the pop, which only takes back the autorelease
    // reference; the release after it frees the entry with no engine to tell.
    entry->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(entry->getHandler(), 7);
    entry->release();
}

TEST(ScriptSupportTest, EntryIdsComeFromOneCounter) {
    CCScriptHandlerEntry* first = CCScriptHandlerEntry::create(1);
    CCTouchScriptHandlerEntry* second = CCTouchScriptHandlerEntry::create(2, true, -128, true);
    CCScriptHandlerEntry* third = CCScriptHandlerEntry::create(3);
    // Plain and touch entries draw ids from one counter, so three creations give consecutive ids;
    // the first may be above 1 since earlier tests also made entries.
    EXPECT_GE(first->getEntryId(), 1);
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(third->getEntryId(), first->getEntryId() + 2);

    EXPECT_EQ(second->getHandler(), 2);
    EXPECT_TRUE(second->isMultiTouches());
    EXPECT_EQ(second->getPriority(), -128);
    EXPECT_TRUE(second->getSwallowsTouches());
    EXPECT_EQ(second->retainCount(), 1u);
    // One reference, still owed to the pool, which the pop below releases.
    EXPECT_EQ(second->autoreleaseCount(), 1u);
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(ScriptSupportTest, InstalledEngineIsAskedToDropNonZeroHandlers) {
    std::vector<int> removed;
    CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingEngine(&removed));
    // getScriptType is not overridden, so this is the interface's own answer.
    EXPECT_EQ(CCScriptEngineManager::sharedManager()->getScriptEngine()->getScriptType(), kScriptTypeNone);

    CCScriptHandlerEntry::create(0);
    CCScriptHandlerEntry::create(42);
    CCTouchScriptHandlerEntry::create(43, false, 0, false);
    CCPoolManager::sharedPoolManager()->pop();
    // The entry with handler 0 is not reported, and the pool freed the entries in reverse order of
    // creation.
    EXPECT_EQ(removed, (std::vector<int>{43, 42}));

    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    EXPECT_EQ(CCScriptEngineManager::sharedManager()->getScriptEngine(), nullptr);
}

} // namespace
