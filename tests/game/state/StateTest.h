/*
 * Base fixture for state tests: after the data setup it loads the model tables, and offers
 * shortcuts to the shared data manager, its achievement object and JSON parsing. KindLog records
 * the achievement kinds it is told.
 */
#pragma once

#include <json/reader.h>
#include <string>
#include <vector>

#include "Data/CharacterAttribute.h"
#include "GameDataTest.h"

// The model tables of loadModelTables, and JSON.
class StateTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        loadModelTables();
    }

    static GameDataManager* manager() { return GameDataManager::sharedManager(); }
    static GameAchievement& account() { return *GameDataManager::sharedManager()->m_GameAchievement; }

    static Json::Value json(const std::string& text)
    {
        Json::Value value;
        Json::Reader reader;
        // A parse failure is a non-fatal expectation that prints the text, and the value is still
        // returned.
        EXPECT_TRUE(reader.parse(text, value)) << text;
        return value;
    }
};

// Records the kinds it is told, in order.
class KindLog : public GameAchievementObserver {
public:
    void gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType kind) override
    {
        kinds.push_back(kind);
    }
    std::vector<int> kinds;
};
