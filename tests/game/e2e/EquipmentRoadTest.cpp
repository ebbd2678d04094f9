// After the start road: the equipment page with the new player's starting kit, the worn
// sword strengthened against the stand-in server, and the stronger sword kept after a
// restart. The tutorial's spotlight still waits on the home button and takes every other
// touch, so the equipment screens are driven through their buttons' handlers; each screen
// is drawn and read back.
#include "RoadFixture.h"
#include "SampleEquipment.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipInfoControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "Screens/Equipment/EquipmentScreens.h"

using namespace cc;
using namespace e2e;

namespace {

class EquipmentRoadTest : public RoadFixture {
protected:
    // The home menu's equipment page, opened as its button opens it (the screens' entry
    // filled as the program's start-up fills it).
    EquipAssetsTableControl* openEquipmentPage()
    {
        installEquipmentScreens(FlowScreens::shared());
        return openFromHome<EquipAssetsTableControl>(&MainMenu::startWithEquipTable);
    }

    static EquipInfoControl* firstWeaponRow(EquipAssetsTableControl* page)
    {
        return dynamic_cast<EquipInfoControl*>(page->getTables()[0]->cellAtIndex(0));
    }

    // Whether the page's rows are drawn: a point of the first row's ground, inside the
    // table, is not the clear colour.
    bool rowDrawn(EquipInfoControl* row)
    {
        render(currentMenu<MainMenu>());
        const CCPoint ground = row->convertToWorldSpace(CCPoint(300, 130));
        return uitest::readPixel(int(ground.x), int(ground.y)).a != 0;
    }
};

TEST_F(EquipmentRoadTest, TheStartingSwordIsStrengthenedAndKeptAfterARestart)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());

    EquipAssetsTableControl* page = openEquipmentPage();
    ASSERT_NE(page, nullptr);
    EquipInfoControl* row = firstWeaponRow(page);
    ASSERT_NE(row, nullptr);
    EquipAttribute* sword = row->getEquipment();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->m_ID, 501u);
    EXPECT_EQ(std::string(row->getEquipStateLabel()->getString()), "装备于铁砧");
    EXPECT_EQ(std::string(row->getLevelLabel()->getString()), "等级:1");
    EXPECT_TRUE(rowDrawn(row));
    const uint64_t swordUid = sword->m_UID;
    const uint64_t copper = GameDataManager::sharedManager()->m_GameAchievement->m_TongqianAmount;
    const int64_t price = sample::strengthenPrice(*sample::equipmentModel(501), 1);

    row->onQianghua(nullptr);
    deliverAll();
    EquipUpgradeControl* popup = shown<EquipUpgradeControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->getTongqianWillCostLabel()->getString()), std::to_string(price));
    popup->onQiangHua(nullptr);
    deliverAll();
    tick(0.5f);
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    ASSERT_NE(account->getEquip(swordUid), nullptr);
    EXPECT_EQ(account->getEquip(swordUid)->m_Level, 2u);
    EXPECT_EQ(account->m_TongqianAmount, copper - uint64_t(price));
    EXPECT_EQ(std::string(popup->getLevelLabel()->getString()), "等级: 2");
    EXPECT_TRUE(popup->getQianghuaMenuItem()->isEnabled()) << "the level-up effect has ended";
    // The page behind follows at once.
    EXPECT_EQ(std::string(firstWeaponRow(page)->getLevelLabel()->getString()), "等级:2");
    popup->onClose(nullptr);

    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    account = GameDataManager::sharedManager()->m_GameAchievement;
    ASSERT_NE(account->getEquip(swordUid), nullptr);
    EXPECT_EQ(account->getEquip(swordUid)->m_Level, 2u);
    EXPECT_EQ(account->getEquip(swordUid)->m_Value, unsigned(sample::equipmentValue(*sample::equipmentModel(501), 2)));
    EXPECT_EQ(account->m_TongqianAmount, copper - uint64_t(price));
    page = openEquipmentPage();
    ASSERT_NE(page, nullptr);
    row = firstWeaponRow(page);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(row->getLevelLabel()->getString()), "等级:2");
    EXPECT_TRUE(rowDrawn(row));
    expectNoMissingFiles();
}

} // namespace
