/*
 * Gives each data test its own temporary folders, fresh shared managers and a record of every log
 * message. SetUp creates the folders, purges the shared game data, resource, user default and file
 * utility objects, sets the resolution scale to 1 and installs the log sink. TearDown detaches the
 * sink before purging again, then pops the autorelease pool and removes the folders only after
 * that. The helpers reach the managers through their shared accessors each time they are called.
 */
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "DataFixtures.h"
#include "GameDataManager.h"
#include "Helper/QuvUtils.h"
#include "host/Log.h"
#include "LuaEngine.h"
#include "ResourceManage.h"
#include "TempFolders.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "support/user_default/CCUserDefault.h"

// A fresh game data world per test: temporary resource and data folders, new file
// utilities, game data manager and resource manager, resolution scale 1, and the log
// captured line by line.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folders.reset(new testsupport::TempFolders());
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        // Each message becomes one entry with a single trailing newline stripped, so size checks
        // and logged() count messages rather than fragments.
        host::Log::setSink([this](std::string_view text) {
            std::string line(text);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            m_Log.push_back(line);
        });
    }

    void TearDown() override
    {
        // The sink captures this, so clearing it first keeps any log calls made while purging from
        // reaching m_Log.
        host::Log::setSink({});
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        // Drains objects autoreleased during the test while the folders still exist.
        cc::CCPoolManager::sharedPoolManager()->pop();
        m_Folders.reset();
    }

    static void resetSingletons()
    {
        GameDataManager::purgeSharedManager();
        ResourceManage::purgeSharedResourceMange();
        cc::CCUserDefault::purgeSharedUserDefault();
        cc::CCFileUtils::purgeFileUtils();
    }

    void write(const std::string& name, const std::string& bytes) { m_Folders->writeResource(name, bytes); }

    // The script scale factor is resolutionScale / scriptScale.
    static void setScales(float resolutionScale, int scriptScale)
    {
        QuvUtils::m_ResolutionScale = resolutionScale;
        // For example, setScales(2.0f, 4) gives a script scale factor of 0.5.
        config().m_SysConfig.resolution_scale_var = scriptScale;
    }

    // Goes through sharedManager() on every call, so it reaches the manager in use after
    // resetSingletons().
    static ScriptConfig& config() { return GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig; }
    static LuaEngine* engine() { return ResourceManage::sharedResourceMange()->getLuaEngine(); }
    static ObjParseEngine* tables() { return ResourceManage::sharedResourceMange()->getObjParseEngine(); }

    // Log lines that contain the text.
    int logged(const std::string& text) const
    {
        int count = 0;
        // A line counts once, however often the text occurs in it.
        for (const std::string& line : m_Log)
            count += line.find(text) != std::string::npos;
        return count;
    }

    std::unique_ptr<testsupport::TempFolders> m_Folders;
    std::vector<std::string> m_Log;
};
