/*
 * Fills one stage-list row: it stores the keys, copies today's count and state from the player's
 * stage record, then resets and reloads the level script for the chapter and stage and copies the
 * name, picture and daily limit from it.
 */
#include "Screens/Campaign/LevelInfoModel.h"

#include "Data/ResourceManage.h"
#include "Player/GameDataManager.h"

void LevelInfoModel::updateModel(int chapter, int stage, int difficulty)
{
    m_Chapter = chapter;
    m_Stage = stage;
    m_Difficulty = difficulty;
    const StageChallengeInfo& record =
        GameDataManager::sharedManager()->m_GameAchievement->getStageChallengeInfo(chapter, stage, difficulty);
    m_Today = record.count;
    m_State = record.state;
    m_Level.reset(0);
    m_Level.loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), unsigned(chapter), unsigned(stage));
    m_Name = m_Level._chapter_name_var;
    m_Picture = m_Level._chapter_pic_var;
    m_DailyLimit = m_Level._chapter_challengetimes_var;
}
