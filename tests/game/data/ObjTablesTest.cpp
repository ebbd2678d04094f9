/*
 * Checks the binary .obj tables by writing fixture records as files, loading them through the
 * shared parse engine's typed loaders or straight into a Table<LevelUp> with loadFromBytes, and
 * reading them back by ID. The cases cover the header rules: the record count, the declared block
 * length and the size limit. They also cover zero-filling of records that the block lacks and the
 * rule that a later record with the same id wins. They confirm that a refused load leaves the
 * earlier contents in place and that text fields stay within their field width. The last test
 * covers the index from exclusive item ids to the heroes that name them.
 */
#include <algorithm>
#include <cstring>

#include "GameDataTest.h"

using datafixtures::EquipBaseRecord;
using datafixtures::NpcBaseRecord;
using datafixtures::objTable;
using datafixtures::recordBytes;

namespace {

class ObjTablesTest : public DataTest {};

TEST_F(ObjTablesTest, FiveTablesLoadAndLookUpByID)
{
    NpcBaseRecord hero;
    hero.id = 1001;
    hero.name = "Brenmoor";
    hero.quality = 3;
    hero.profession = 6;
    hero.skill = 7;
    hero.secondSkill = 8;
    hero.texture = 55;
    hero.description = "A hero";
    hero.dataModel = 9;
    hero.weapon = 501;
    hero.armour = 502;
    hero.ornament = 503;
    EquipBaseRecord sword;
    sword.id = 501;
    sword.name = "Sword";
    sword.type = 1;
    sword.quality = -2;
    sword.value = 100;
    sword.growth = 250;
    sword.order = 4;
    sword.extra = 77;
    sword.description = "Sharp";
    // The second argument to objTable is the record width in bytes, used for every table here: 323
    // for heroes, 311 for equipment, 28 for data models, 8 for level rows and 12 for player level
    // rows.
    write("NpcBase.obj", objTable({hero.bytes()}, 323));
    // The arguments are id 9, then health, attack and defence, then their three growths, as the
    // checks below read them.
    write("DataModel.obj", objTable({datafixtures::dataModelRecord(9, 100, 20, 30, 150, 250, 350)}, 28));
    write("Levelup.obj", objTable({datafixtures::levelUpRecord(1, 40), datafixtures::levelUpRecord(2, 90)}, 8));
    write("PlayerLevelup.obj", objTable({datafixtures::playerLevelUpRecord(3, 700, 12)}, 12));
    write("EquipBase.obj", objTable({sword.bytes()}, 311));

    ObjParseEngine& t = *tables();
    ASSERT_TRUE(t.loadNpcBase("NpcBase.obj"));
    ASSERT_TRUE(t.loadDataModel("DataModel.obj"));
    ASSERT_TRUE(t.loadLevelUp("Levelup.obj"));
    ASSERT_TRUE(t.loadPlayerLevelUp("PlayerLevelup.obj"));
    ASSERT_TRUE(t.loadEquipBase("EquipBase.obj"));

    const NpcBase* npc = t.getNpcBaseByID(1001);
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->name, "Brenmoor");
    EXPECT_EQ(npc->defaultQuality, 3);
    EXPECT_EQ(npc->profession, 6);
    EXPECT_EQ(npc->skillId, 7u);
    EXPECT_EQ(npc->secondSkillId, 8u);
    EXPECT_EQ(npc->textureId, 55u);
    EXPECT_STREQ(npc->description, "A hero");
    EXPECT_EQ(npc->dataModelId, 9u);
    EXPECT_EQ(npc->exclusiveWeapon, 501u);
    EXPECT_EQ(npc->exclusiveArmour, 502u);
    EXPECT_EQ(npc->exclusiveOrnament, 503u);
    EXPECT_EQ(t.getNpcBaseByID(1002), nullptr);

    const DataModel* curve = t.getDataModelByID(9);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->health, 100u);
    EXPECT_EQ(curve->attack, 20u);
    EXPECT_EQ(curve->defence, 30u);
    EXPECT_EQ(curve->healthGrowth, 150u);
    EXPECT_EQ(curve->attackGrowth, 250u);
    EXPECT_EQ(curve->defenceGrowth, 350u);

    EXPECT_EQ(t.getExperienceByLevel(2), 90u);
    // Level 3 has no row, so the lookup falls back to 0 rather than failing.
    EXPECT_EQ(t.getExperienceByLevel(3), 0u);  // no row
    ASSERT_NE(t.getPlayerLevelUpByID(3), nullptr);
    EXPECT_EQ(t.getPlayerLevelUpByID(3)->experience, 700u);
    // The field named unused is still loaded and kept: 12 reaches it unchanged.
    EXPECT_EQ(t.getPlayerLevelUpByID(3)->unused, 12u);

    const EquipBase* equip = t.getEquipBaseByID(501);
    ASSERT_NE(equip, nullptr);
    EXPECT_STREQ(equip->name, "Sword");
    EXPECT_EQ(equip->type, 1);
    // Quality is signed, so -2 survives the load.
    EXPECT_EQ(equip->quality, -2);
    EXPECT_EQ(equip->value, 100u);
    EXPECT_EQ(equip->growth, 250u);
    EXPECT_EQ(equip->order, 4u);
    EXPECT_EQ(equip->extra, 77u);
    EXPECT_STREQ(equip->description, "Sharp");
}

TEST_F(ObjTablesTest, HeaderAndBlockEdgeCases)
{
    const std::string a = datafixtures::levelUpRecord(1, 10);
    const std::string b = datafixtures::levelUpRecord(2, 20);
    const std::string again = datafixtures::levelUpRecord(1, 11);
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        uint32_t count;
    };
    // The arguments after the width are the header's count and block length. A count of 3 with one
    // 8-byte record loads three records, two of them zero. A count of 2 with a 12-byte block keeps
    // a record and a half. A 15-byte file is shorter than the header. A 24-byte block over 16
    // bytes of file is refused. A 16-byte block for a count of 1 exceeds count × 8. A count of (64
    // MiB / 8) + 1 passes the size limit.
    const Case cases[] = {
        {"empty table", objTable({}, 8, 0, 0), true, 0},
        {"short block: missing records are zero", objTable({a}, 8, 3), true, 3},
        {"partial last record", objTable({a}, 8, 2, 12) + std::string(4, '\x07'), true, 2},
        {"duplicate id", objTable({a, b, again}, 8), true, 3},
        {"shorter than the header", std::string(15, '\0'), false, 0},
        {"block longer than the file", objTable({a, b}, 8, 2, 24), false, 0},
        {"block longer than the records", objTable({a, b}, 8, 1), false, 0},
        {"huge count, empty block", objTable({}, 8, 0xFFFFFFFF, 0), false, 0},
        {"count beyond the size limit", objTable({a}, 8, (64u << 20) / 8 + 1), false, 0},
        {"empty file", std::string(), false, 0},
    };
    for (const Case& c : cases) {
        Table<LevelUp> table;
        // Every case starts from a table that holds only id 99. A load that succeeds must remove
        // it, and a load that is refused must keep it.
        const std::string sentinel = datafixtures::levelUpRecord(99, 1);
        const std::string before = objTable({sentinel}, 8);
        ASSERT_TRUE(table.loadFromBytes(reinterpret_cast<const unsigned char*>(before.data()), before.size(), "t.obj"));
        m_Log.clear();
        EXPECT_EQ(table.loadFromBytes(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), "t.obj"),
                  c.loads)
            << c.what;
        if (c.loads) {
            EXPECT_EQ(table.m_Count, c.count) << c.what;
            EXPECT_EQ(table.m_Records.size(), c.count) << c.what;
            EXPECT_EQ(table.getDataByID(99), nullptr) << c.what;  // replaced
        } else {
            // A refused table is left as it was, and a refused file says why.
            EXPECT_NE(table.getDataByID(99), nullptr) << c.what;
            // An empty file is refused without a log line, and every other refusal writes exactly
            // one.
            EXPECT_EQ(m_Log.size(), c.bytes.empty() ? 0u : 1u) << c.what;
        }
    }
}

TEST_F(ObjTablesTest, IdsOfShortBlocksAndDuplicates)
{
    Table<LevelUp> table;
    const std::string bytes = objTable({datafixtures::levelUpRecord(5, 10)}, 8, 3);
    ASSERT_TRUE(table.loadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t"));
    // The zero-filled records all carry id 0; the last of them is found.
    EXPECT_EQ(table.getDataByID(0), &table.m_Records[2]);
    EXPECT_EQ(table.getDataByID(5)->experience, 10u);

    // Records handed out stay valid when the table is loaded again.
    const LevelUp* earlier = table.getDataByID(5);
    const std::string duplicates = objTable({datafixtures::levelUpRecord(1, 10), datafixtures::levelUpRecord(2, 20),
                                             datafixtures::levelUpRecord(1, 11)},
                                            8);
    ASSERT_TRUE(table.loadFromBytes(reinterpret_cast<const unsigned char*>(duplicates.data()), duplicates.size(), "t"));
    EXPECT_EQ(table.getDataByID(1)->experience, 11u);  // the later record wins
    EXPECT_EQ(table.m_Records.size(), 3u);             // both stay in the array
    // The array keeps all three records, while the map holds only the distinct ids 1 and 2.
    EXPECT_EQ(table.m_RecordMap.size(), 2u);
    EXPECT_EQ(earlier->id, 5u);
    EXPECT_EQ(earlier->experience, 10u);
    // Id 5 came from the earlier load and is gone once the table is replaced.
    EXPECT_EQ(table.getDataByID(5), nullptr);

    // A header may claim up to the size limit in a file of a few bytes: the records are
    // zero-filled, but the index grows with the block, not with the claimed count.
    const uint32_t most = static_cast<uint32_t>(Table<LevelUp>::kMaxBlockBytes / LevelUp::kSize);
    const std::string claimed = objTable({datafixtures::levelUpRecord(0, 3), datafixtures::levelUpRecord(4, 9)}, 8, most);
    ASSERT_TRUE(table.loadFromBytes(reinterpret_cast<const unsigned char*>(claimed.data()), claimed.size(), "t"));
    EXPECT_EQ(table.m_Records.size(), most);
    // Id 0 first comes from the block's record at index 0, then from every zero record up to index
    // most - 1, and the last of these wins.
    EXPECT_EQ(table.getDataByID(0), &table.m_Records[most - 1]);  // the last zero record beats the block's id 0
    EXPECT_EQ(table.getDataByID(4)->experience, 9u);
    EXPECT_EQ(table.m_RecordMap.size(), 2u);
    EXPECT_LE(table.m_RecordMap.capacity(), 3u);

    // A partial last record keeps the bytes it has.
    const std::string partial = objTable({datafixtures::levelUpRecord(1, 10)}, 8, 2, 12) + std::string("\x07\0\0\0", 4);
    ASSERT_TRUE(table.loadFromBytes(reinterpret_cast<const unsigned char*>(partial.data()), partial.size(), "t"));
    ASSERT_NE(table.getDataByID(7), nullptr);
    // The four bytes of the partial record supply id 7, and the experience bytes it lacks read as
    // 0.
    EXPECT_EQ(table.getDataByID(7)->experience, 0u);
}

TEST_F(ObjTablesTest, TextFieldsWithoutTerminatorStayInTheirField)
{
    NpcBaseRecord hero;
    hero.id = 1;
    // The 33 characters fill the name field. The check below reads exactly 33 characters, so the
    // loaded name is terminated instead of running on into the quality byte.
    hero.name = std::string(33, 'N');          // fills the field: no zero byte
    hero.description = std::string(256, 'D');
    hero.quality = 0x51;                       // the byte after the name
    EquipBaseRecord item;
    item.id = 2;
    // 40 characters are cut to the 33-byte name field, and the 300-character description to 256.
    item.name = std::string(40, 'E');          // cut to the field
    item.description = std::string(300, 'd');
    write("NpcBase.obj", objTable({hero.bytes()}, 323));
    write("EquipBase.obj", objTable({item.bytes()}, 311));
    ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
    ASSERT_TRUE(tables()->loadEquipBase("EquipBase.obj"));
    EXPECT_EQ(std::string(tables()->getNpcBaseByID(1)->name), std::string(33, 'N'));
    EXPECT_EQ(std::string(tables()->getNpcBaseByID(1)->description), std::string(256, 'D'));
    EXPECT_EQ(std::string(tables()->getEquipBaseByID(2)->name), std::string(33, 'E'));
    EXPECT_EQ(std::string(tables()->getEquipBaseByID(2)->description), std::string(256, 'd'));
}

TEST_F(ObjTablesTest, MissingFilesLeaveEmptyTables)
{
    // The level file exists but is empty, unlike the hero file, which does not exist at all.
    write("Levelup.obj", "");
    EXPECT_FALSE(tables()->loadNpcBase("NpcBase.obj"));
    EXPECT_FALSE(tables()->loadLevelUp("Levelup.obj"));
    EXPECT_EQ(tables()->getNpcBaseByID(0), nullptr);
    EXPECT_EQ(tables()->getExperienceByLevel(1), 0u);
    // An item that no hero names gives a null set, not an empty one.
    EXPECT_EQ(tables()->getEquipSpecialHeroIDs(1), nullptr);
    // File lookup reports the missing file in one line; the empty one is just not loaded.
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(m_Log[0].find("NpcBase.obj: not found"), std::string::npos) << m_Log[0];
}

TEST_F(ObjTablesTest, ExclusiveEquipmentIndex)
{
    std::vector<NpcBaseRecord> heroes(4);
    heroes[0].id = 30;
    heroes[0].weapon = 501;
    heroes[0].armour = 502;
    heroes[1].id = 10;
    heroes[1].weapon = 501;
    heroes[1].ornament = 503;
    heroes[2].id = 20;  // nothing exclusive
    // Hero 10 appears twice and only its later record counts. Its earlier weapon 501 and ornament
    // 503 drop out, so 501 maps to {30}, 504 to {10}, and 503 to nothing.
    heroes[3].id = 10;  // a later record of the same hero replaces the earlier
    heroes[3].ornament = 504;
    write("NpcBase.obj", objTable(recordBytes(heroes), 323));
    ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
    const std::set<unsigned int>* sword = tables()->getEquipSpecialHeroIDs(501);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(*sword, std::set<unsigned int>{30});
    ASSERT_NE(tables()->getEquipSpecialHeroIDs(504), nullptr);
    EXPECT_EQ(*tables()->getEquipSpecialHeroIDs(504), std::set<unsigned int>{10});
    EXPECT_EQ(tables()->getEquipSpecialHeroIDs(503), nullptr);
    EXPECT_EQ(tables()->getEquipSpecialHeroIDs(999), nullptr);

    // Now the later record of hero 10 also names 501, so both heroes appear under it.
    heroes[3].weapon = 501;  // two heroes name one item
    write("NpcBase.obj", objTable(recordBytes(heroes), 323));
    ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
    EXPECT_EQ(*tables()->getEquipSpecialHeroIDs(501), (std::set<unsigned int>{10, 30}));
    // Zero fields mean no exclusive item and add no entry under id 0.
    EXPECT_EQ(tables()->m_EquipSpecialHeroes.count(0), 0u);
}

} // namespace
