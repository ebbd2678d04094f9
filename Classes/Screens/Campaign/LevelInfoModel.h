#pragma once

#include <string>

#include "Data/GameLevel.h"

// One row of a chapter's stage list: the stage's keys, what its level script says of it
// and the player's record of it today.
class LevelInfoModel {
public:
    virtual ~LevelInfoModel() {}

    // Stores the keys, reads today's count and the state from the player's stage record
    // (made empty when missing) and the name, picture and daily limit from the level
    // script.
    void updateModel(int chapter, int stage, int difficulty);
    // The award table of the row's difficulty.
    const AwardTable& awardTable() const { return m_Difficulty == 1 ? m_Level.m_HardAward : m_Level.m_NormalAward; }

    int m_Chapter = 0;
    int m_Stage = 0;
    int m_Difficulty = 0;
    std::string m_Name;
    int m_Picture = 0;
    int m_Today = 0;
    int m_DailyLimit = 0;  // 0: no limit
    int m_State = 0;
    GameLevel m_Level;
};
