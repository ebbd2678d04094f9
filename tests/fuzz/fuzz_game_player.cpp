// Player-data update: any JSON text, parsed and applied to the account twice (a second
// update replaces heroes that wear items), with an observer that walks every item's
// wearer on each notification; never a crash, an exception or a freed wearer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvJson.h"
#include "host/Paths.h"
#include "Player/GameDataManager.h"

namespace {

class WearerWalker : public GameAchievementObserver {
public:
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType) override
    {
        for (EquipAttribute* item : account->m_Equips)
            if (item->m_Wearer)
                levels += item->m_Wearer->m_Level;
    }
    unsigned long long levels = 0;
};

// Hero models 1 to 3 and equipment models 11 to 13 (one per slot type).
void loadModels()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // A reset deletes the account file of the data folder: keep that a folder of our own.
    host::Paths::setDataDir(fuzz::scratchFolder("player"));
    std::string heroes(16, '\0'), items(16, '\0');
    auto put32 = [](std::string& out, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>(v >> (8 * i));
    };
    put32(heroes, 8, 3);
    put32(heroes, 12, 3 * NpcBase::kSize);
    put32(items, 8, 3);
    put32(items, 12, 3 * EquipBase::kSize);
    for (uint32_t i = 1; i <= 3; ++i) {
        std::string hero(NpcBase::kSize, '\0');
        put32(hero, 0, i);
        put32(hero, 311, 11);  // exclusive weapon
        heroes += hero;
        std::string item(EquipBase::kSize, '\0');
        put32(item, 0, 10 + i);
        item[37] = static_cast<char>(i);
        put32(item, 39, 100 * i);
        items += item;
    }
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    tables->m_NpcBaseTable.loadFromBytes(reinterpret_cast<const unsigned char*>(heroes.data()), heroes.size(), "heroes");
    tables->m_EquipBaseTable.loadFromBytes(reinterpret_cast<const unsigned char*>(items.data()), items.size(), "items");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadModels();
    Json::Value player;
    if (!QuvJson::parse(std::string(reinterpret_cast<const char*>(data), size), player))
        return 0;
    GameDataManager* manager = GameDataManager::sharedManager();
    WearerWalker walker;
    manager->m_GameAchievement->addObserver(&walker);
    manager->updatePlayerData(&player);
    manager->updatePlayerData(&player);
    manager->m_GameAchievement->removeObserver(&walker);
    manager->resetGameState();
    return 0;
}
