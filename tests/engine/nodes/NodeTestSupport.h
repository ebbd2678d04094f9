#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"

namespace nodetest {

// What the nodes under test did, in order.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

inline void note(const std::string& entry) { journal().push_back(entry); }

// A node that writes its draw and life-cycle calls to the journal under its name.
class JournalNode : public cc::CCNode {
public:
    static JournalNode* create(const std::string& name)
    {
        JournalNode* node = new JournalNode(name);
        node->init();
        node->autorelease();
        return node;
    }

    void draw() override { note(m_name); }
    void onEnter() override
    {
        note(m_name + ".enter");
        cc::CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note(m_name + ".enterDone");
        cc::CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note(m_name + ".exitStart");
        cc::CCNode::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note(m_name + ".exit");
        cc::CCNode::onExit();
    }
    void cleanup() override
    {
        note(m_name + ".cleanup");
        cc::CCNode::cleanup();
    }

    const std::string& name() const { return m_name; }
    bool transformDirty() const { return m_bTransformDirty; }
    bool reorderDirty() const { return m_bReorderChildDirty; }

protected:
    explicit JournalNode(const std::string& name) : m_name(name) {}

private:
    std::string m_name;
};

// Node tests run without GL: the director is made headless by the first node.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cc::CCDirector::sharedDirector();
        journal().clear();
    }
    void TearDown() override
    {
        // The frame's pool drain: every node the test made with create() goes here.
        cc::CCPoolManager::sharedPoolManager()->pop();
        journal().clear();
    }

    static void tick(float dt) { cc::CCDirector::sharedDirector()->getScheduler()->update(dt); }
};

} // namespace nodetest
