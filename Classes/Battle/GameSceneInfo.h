#pragma once

#include <sstream>
#include <string>

// Which text of the battle's progress the display asks for.
enum GameSceneInfoType {
    kGameSceneInfoRemainingTime = 0,
    kGameSceneInfoProgress = 1,
    kGameSceneInfoElapsedTime = 2,
    kGameSceneInfoKillsNeeded = 3,
};

// The pass condition of the battle in progress and how far it has come; makes the texts
// the display shows.
class GameSceneInfo {
public:
    // Pass types: 0 count kills, 1 the second counter, 3 invasion, 4 hunt.
    GameSceneInfo() { reset(); }

    void reset();
    void updatePassConditionInfo(float timeLimit, int target1, int target2, int target3, int passType);
    std::string getDescriptionForInfo(GameSceneInfoType type);

    int m_PassType;
    float m_ElapsedTime;
    int m_Counter1;  // kills counted towards the target
    int m_Counter2;  // the second progress count
    float m_TimeLimit;
    int m_Target1;
    int m_Target2;
    int m_Target3;
    std::ostringstream m_TextBuilder;
    float m_HomeHealth;
};
