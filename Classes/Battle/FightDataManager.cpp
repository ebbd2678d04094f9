#include "Battle/FightDataManager.h"

FightDataManager* FightDataManager::sharedDataManager()
{
    static FightDataManager* recorder = new FightDataManager();  // for the program's life
    return recorder;
}

void FightDataManager::addCharacterInfo(Team*, Character*) {}

void FightDataManager::addTurnDirectionInfo(Team*) {}

void FightDataManager::addHealthInfo(Character*, unsigned int) {}

void FightDataManager::addSkillCD(Character*, unsigned int) {}

void FightDataManager::addItemInfo(unsigned int, unsigned int, int) {}

void FightDataManager::addReinforcementInfo(uint64_t) {}
