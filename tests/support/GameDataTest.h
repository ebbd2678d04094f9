#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "DataFixtures.h"
#include "Helper/QuvUtils.h"
#include "host/Log.h"
#include "platform/CCFileUtils.h"
#include "Player/GameDataManager.h"
#include "support/user_default/CCUserDefault.h"
#include "TempFolders.h"

// For the game suites (it needs the game library). A fresh game data world per test:
// temporary resource and data folders, new file utilities, game data manager and
// resource manager, resolution scale 1, and the log captured line by line.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folders.reset(new testsupport::TempFolders());
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        host::Log::setSink([this](std::string_view text) {
            std::string line(text);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            m_Log.push_back(line);
        });
    }

    void TearDown() override
    {
        host::Log::setSink({});
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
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

    // Hero model 100 "Brenmoor" (quality 2, skills 7 and 8, curve 1 growing per level,
    // exclusive weapon 501 and armour 502), model 200 (an experience hero, curve 2),
    // model 300 (no curve); weapons 501 (growth 250) and 504, armour 502, ornament 503;
    // hero level 1 needs 40 experience.
    void loadModelTables()
    {
        using namespace datafixtures;
        std::vector<NpcBaseRecord> heroes(3);
        heroes[0].id = 100;
        heroes[0].name = "Brenmoor";
        heroes[0].quality = 2;
        heroes[0].skill = 7;
        heroes[0].secondSkill = 8;
        heroes[0].texture = 5;
        heroes[0].description = "first";
        heroes[0].dataModel = 1;
        heroes[0].weapon = 501;
        heroes[0].armour = 502;
        heroes[1].id = 200;
        heroes[1].dataModel = 2;
        heroes[1].profession = 6;
        heroes[2].id = 300;
        heroes[2].dataModel = 3;
        std::vector<EquipBaseRecord> items(4);
        items[0] = {501, "Sword", 1, 3, 100, 250, 1, 0, ""};
        items[1] = {502, "Mail", 2, 3, 7, 0, 1, 0, ""};
        items[2] = {503, "Ring", 3, 1, 50, 0, 1, 0, ""};
        items[3] = {504, "Axe", 1, 5, 60, 0, 1, 0, ""};
        write("NpcBase.obj", objTable(recordBytes(heroes), 323));
        write("DataModel.obj",
              objTable({dataModelRecord(1, 100, 200, 50, 1000, 500, 250), dataModelRecord(2, 80, 150, 40)}, 28));
        write("Levelup.obj", objTable({levelUpRecord(1, 40)}, 8));
        write("EquipBase.obj", objTable(recordBytes(items), 311));
        ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables()->loadDataModel("DataModel.obj"));
        ASSERT_TRUE(tables()->loadLevelUp("Levelup.obj"));
        ASSERT_TRUE(tables()->loadEquipBase("EquipBase.obj"));
    }

    // The script scale factor is resolutionScale / scriptScale.
    static void setScales(float resolutionScale, int scriptScale)
    {
        QuvUtils::m_ResolutionScale = resolutionScale;
        config().m_SysConfig.resolution_scale_var = scriptScale;
    }

    static ScriptConfig& config() { return GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig; }
    static LuaEngine* engine() { return ResourceManage::sharedResourceMange()->getLuaEngine(); }
    static ObjParseEngine* tables() { return ResourceManage::sharedResourceMange()->getObjParseEngine(); }

    // Log lines that contain the text.
    int logged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_Log)
            count += line.find(text) != std::string::npos;
        return count;
    }

    std::unique_ptr<testsupport::TempFolders> m_Folders;
    std::vector<std::string> m_Log;
};
