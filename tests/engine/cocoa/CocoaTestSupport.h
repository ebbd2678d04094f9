#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"

namespace cocoa_test {

// An object that writes its name to a shared log when destroyed, and what it saw then.
class Probe : public cc::CCObject {
public:
    explicit Probe(std::string name, std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log) {}
    ~Probe() override
    {
        if (m_log) m_log->push_back(m_name);
        if (watch && m_log) {
            m_log->push_back(m_name + " own " + std::to_string(autoreleaseCount()));
            m_log->push_back(m_name + " sees " + std::to_string(watch->autoreleaseCount()));
        }
    }

    std::string m_name;
    std::vector<std::string>* m_log;
    cc::CCObject* watch = nullptr;
};

// Every test starts and ends without a pool manager, so pools never leak between tests.
class CocoaTest : public ::testing::Test {
protected:
    void SetUp() override { cc::CCPoolManager::purgePoolManager(); }
    void TearDown() override { cc::CCPoolManager::purgePoolManager(); }

    // What the director does after every drawn frame.
    static void endFrame() { cc::CCPoolManager::sharedPoolManager()->pop(); }
};

} // namespace cocoa_test
