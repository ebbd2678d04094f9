/*
 * Checks two kinds of lookup on ResourceManage. The first is the static table that turns a sound
 * id into a file name, giving empty text for ids outside it. The second is the model lookups the
 * shared instance answers once loadModelTables has filled its records: known ids give the record's
 * values and unknown ones give neutral defaults.
 */
#include <gtest/gtest.h>

#include "GameDataTest.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

namespace {

using ResourceManageTest = DataTest;

TEST_F(ResourceManageTest, SoundNamesById)
{
    const struct {
        int id;
        const char* name;
    } cases[] = {{0, ""},
                 {1, "QUV_Sound_Attack_zhanshi1.wav"},
                 {3, "QUV_Sound_Attack_moushi1.mp3"},
                 {8, "QUV_Sound_Attack_shushi1.mp3"},
                 {9, "QUV_Sound_Login.mp3"},
                 {10, "QUV_Sound_Main.mp3"},
                 {13, "QUV_Sound_Stage2.mp3"},
                 {15, "QUV_Sound_Lose.mp3"},
                 {16, ""},
                 {-1, ""}};
    // Each case streams its id on failure, so a wrong name points straight at the id; 0, 16 and -1
    // all fall outside the table and expect empty text.
    for (const auto& c : cases)
        EXPECT_EQ(ResourceManage::getSoundName(c.id), c.name) << c.id;
    EXPECT_EQ(ResourceManage::getButtonSoundName(), "QUV_Sound_Button.wav");
}

// Models without a record answer neutral values: texture 0, no name, hero quality 1,
// equipment quality 0.
TEST_F(ResourceManageTest, ModelLookups)
{
    loadModelTables();
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    EXPECT_EQ(resources->getTextureIDByCharacterID(100), 5u);
    EXPECT_EQ(resources->getNPCName(100), "Brenmoor");
    EXPECT_EQ(resources->getDefaultNPCQuality(100), 2);
    EXPECT_EQ(resources->getDefaultEquipQuality(501), 3);
    EXPECT_EQ(resources->getDefaultEquipQuality(503), 1);
    ASSERT_NE(resources->getSpecialHeroListForEquip(501), nullptr);
    EXPECT_EQ(*resources->getSpecialHeroListForEquip(501), std::set<unsigned int>{100});

    // Ids 999 and 504 have no record in the loaded tables, and a map file that does not exist
    // loads as null.
    EXPECT_EQ(resources->getTextureIDByCharacterID(999), 0u);
    EXPECT_EQ(resources->getNPCName(999), "");
    EXPECT_EQ(resources->getDefaultNPCQuality(999), 1);
    EXPECT_EQ(resources->getDefaultEquipQuality(999), 0);
    EXPECT_EQ(resources->getSpecialHeroListForEquip(504), nullptr);
    EXPECT_EQ(resources->loadMap("missing.tmx"), nullptr);
}

} // namespace
