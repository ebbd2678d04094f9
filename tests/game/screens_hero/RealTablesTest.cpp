// The card page's review panel with the hero and equipment replace tables that the game
// opens (not doubles), over their own test layouts: a tap on the replace button, a pick in
// the hero table, a tap on an empty slot and a pick in the equipment table reach the
// server and the account, and each table closes after its pick.
#include "../screens_equipment/EquipmentTestSupport.h"
#include "../screens_hero_growth/HeroGrowthTestSupport.h"
#include "HeroTestSupport.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroTeamControl.h"

using namespace cc;
using namespace herotest;

namespace {

class RealTablesTest : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        writeSheet("growth.plist", growthtest::growthFrames());
        writeSheet("equip.plist", equiptest::equipFrames());
        write("QUV_UIControl_HeroReplaceTable.ccbi", layout(growthtest::replaceTableLayout()));
        write("QUV_UIControl_HeroReplaceCell.ccbi", layout(growthtest::replaceCellLayout()));
        write("QUV_UIControl_EquipReplaceTable.ccbi", layout(equiptest::equipReplaceTableLayout()));
        write("QUV_UIControl_EquipReplaceCell.ccbi", layout(equiptest::equipReplaceCellLayout()));
        HeroLinks::reset();
        installHeroScreens(FlowScreens::shared());
        home = openHome();
        ASSERT_NE(home, nullptr);
        HeroTeamControl* team = panelOnHome<HeroTeamControl>();
        team->onHeroItemCheck(team->slotItem(0));
        settle();
        page = panelOnHome<HeroCardInfoControl>();
        ASSERT_NE(page, nullptr);
    }

    MainMenu* home = nullptr;
    HeroCardInfoControl* page = nullptr;
};

TEST_F(RealTablesTest, ReplaceAndEquipThroughTheTables)
{
    reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kPurpleHero, kSecond, kThird})));
    tap(170, 400);
    HeroReplaceTableControl* heroes = shown<HeroReplaceTableControl>();
    ASSERT_NE(heroes, nullptr);
    ASSERT_EQ(heroes->getNumOfHeroes(), 1u) << "the one model outside the team that can fight";
    EXPECT_EQ(heroes->getHeroes()[0], hero(kPurpleHero));
    // Row 0's pick button: (240, 37) of the top row of the list from (180, 250), 450 high.
    tap(180 + 240, 250 + 450 - 75 + 37);
    EXPECT_EQ(shown<HeroReplaceTableControl>(), nullptr) << "closed after the pick";
    deliverAll();
    EXPECT_EQ(uploadedOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
    EXPECT_EQ(page->getHero(), hero(kPurpleHero));

    // The newcomer took over the coat and the ring; the weapon slot is empty.
    reply("PUT", "characters/1005/equipments", HttpReply::json(200, R"({"force": 55})"));
    tap(170, 500);
    EquipReplaceTableControl* items = shown<EquipReplaceTableControl>();
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->getNumOfEquip(), 0);
    // Row 0's replace button: (240, 37) of the top row of the list from (180, 300), 375 high.
    tap(180 + 240, 300 + 375 - 75 + 37);
    EXPECT_EQ(shown<EquipReplaceTableControl>(), nullptr);
    deliverAll();
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("PUT", "characters/1005/equipments").body, body));
    ASSERT_EQ(body["equipments"].size(), 3u);
    EXPECT_EQ(QuvJson::stringOf(body["equipments"][0], "type"), "arm");
    EquipAttribute* weapon = hero(kPurpleHero)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(QuvJson::toUInt64(body["equipments"][0]["uid"]), weapon->m_UID);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 55u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
