#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"

namespace actiontest {

using Log = std::vector<std::string>;

// Writes every start, update (with its time) and stop of an interval action.
class IntervalProbe : public cc::CCActionInterval {
public:
    static IntervalProbe* create(const char* name, float duration, Log* log) {
        IntervalProbe* probe = new IntervalProbe();
        probe->initWithDuration(duration);
        probe->m_name = name;
        probe->m_log = log;
        probe->autorelease();
        return probe;
    }
    void startWithTarget(cc::CCNode* target) override {
        CCActionInterval::startWithTarget(target);
        m_log->push_back(m_name + " start");
    }
    void update(float t) override {
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", t);
        m_log->push_back(m_name + text);
        last = t;
    }
    void stop() override {
        m_log->push_back(m_name + " stop");
        CCActionInterval::stop();
    }
    // A reverse that logs under the name with a "~".
    cc::CCActionInterval* reverse() override { return create((m_name + "~").c_str(), m_fDuration, m_log); }

    float last = -1;

private:
    std::string m_name;
    Log* m_log = nullptr;
};

// Writes "<name> run" each time it takes effect.
class InstantProbe : public cc::CCActionInstant {
public:
    static InstantProbe* create(const char* name, Log* log) {
        InstantProbe* probe = new InstantProbe();
        probe->m_name = name;
        probe->m_log = log;
        probe->autorelease();
        return probe;
    }
    void update(float) override { m_log->push_back(m_name + " run"); }

private:
    std::string m_name;
    Log* m_log = nullptr;
};

// Receiver of call actions.
class Counter : public cc::CCObject {
public:
    void hit() { ++calls; }
    void hitNode(cc::CCNode* node) { nodes.push_back(node); }
    int calls = 0;
    std::vector<cc::CCNode*> nodes;
};

// A node and its own action manager, stepped frame by frame.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager = cc::CCRefPtr<cc::CCActionManager>::adopt(new cc::CCActionManager());
        node = makeNode<cc::CCNodeRGBA>();
    }
    void TearDown() override {
        // Nodes hold the manager, which holds the nodes that still have actions.
        for (auto& n : nodes)
            manager->removeAllActionsFromTarget(n.get());
        nodes.clear();
        node = nullptr;
        manager = nullptr;
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    template <class T>
    cc::CCRefPtr<T> makeNode() {
        auto n = cc::CCRefPtr<T>::adopt(new T());
        n->init();
        n->setActionManager(manager.get());
        nodes.emplace_back(n.get());
        return n;
    }

    // Runs the action on the node as a running node would, and returns it retained.
    template <class A>
    cc::CCRefPtr<A> run(A* action, cc::CCNode* target = nullptr) {
        manager->addAction(action, target ? target : node.get(), false);
        return cc::CCRefPtr<A>(action);
    }

    void frame(float dt) { manager->update(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // True while the action is still in the node's list (it is given a tag of its own).
    bool running(cc::CCAction* action, cc::CCNode* target = nullptr) {
        static int lastTag = 4000;
        if (action->getTag() == cc::kCCActionTagInvalid)
            action->setTag(++lastTag);
        return manager->getActionByTag(action->getTag(), target ? target : node.get()) == action;
    }

    cc::CCRefPtr<cc::CCActionManager> manager;
    cc::CCRefPtr<cc::CCNodeRGBA> node;
    std::vector<cc::CCRefPtr<cc::CCNode>> nodes;
    Log log;
};

} // namespace actiontest
