/*
 * Exercises the game's small data records on top of a table fixture. SetUp loads one hero (id 100,
 * data model 1, exclusive weapon 501), a sword (501) and a ring (503), so attributes built from id
 * 100 can be computed and equipped. The tests check stage keys and how server words are mapped,
 * and which side owns the rewards shared by a battle award and its settlement. They check that
 * copies of other players and of arena entries rebuild their heroes and point the copied equipment
 * at the copied heroes. Ladder and wave records are checked to reset, and to copy their values and
 * lists.
 */
#include <memory>

#include "Data/BattleAward.h"
#include "Data/CharacterAttribute.h"
#include "Data/GGZJChallengeInfo.h"
#include "Data/HumanPlayer.h"
#include "Data/JiesuanModel.h"
#include "Data/JWCPlayer.h"
#include "Data/Reward.h"
#include "Data/RushTable.h"
#include "Data/StageChallengeInfo.h"
#include "GameDataTest.h"

using datafixtures::EquipBaseRecord;
using datafixtures::NpcBaseRecord;
using datafixtures::objTable;
using datafixtures::recordBytes;

namespace {

class RecordsTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        NpcBaseRecord hero;
        hero.id = 100;
        hero.dataModel = 1;
        hero.weapon = 501;
        std::vector<EquipBaseRecord> items(2);
        // The fields follow the record's order: id, name, type, quality, value, growth, order,
        // extra and description. The ring's type 3 puts it in the ornament slot, as the copied
        // player's slot check shows.
        items[0] = {501, "Sword", 1, 3, 100, 0, 1, 0, ""};
        items[1] = {503, "Ring", 3, 1, 50, 0, 1, 0, ""};
        write("NpcBase.obj", objTable({hero.bytes()}, 323));
        // Id 1 with health 100, attack 200 and defence 50, and the growths left at their defaults.
        write("DataModel.obj", objTable({datafixtures::dataModelRecord(1, 100, 200, 50)}, 28));
        write("EquipBase.obj", objTable(recordBytes(items), 311));
        ASSERT_TRUE(tables()->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables()->loadDataModel("DataModel.obj"));
        ASSERT_TRUE(tables()->loadEquipBase("EquipBase.obj"));
    }
};

TEST_F(RecordsTest, StageKeysAndServerWords)
{
    EXPECT_EQ(StageChallengeInfo::keyForStage(12, 3, 0), "12.3");
    // A third argument of 1 appends "_1", and a chapter key uses stage 0 in its place.
    EXPECT_EQ(StageChallengeInfo::keyForStage(12, 3, 1), "12.3_1");
    EXPECT_EQ(StageChallengeInfo::keyForChapter(12, 1), "12.0_1");
    EXPECT_EQ(StageChallengeInfo::keyForChapter(3, 0), "3.0");

    struct Word {
        const char* text;
        int state;
    };
    // Matching is exact and case-sensitive. "open" and "miss" both give 1, while "Perfect", "skip"
    // and the empty text give 0.
    for (const Word& w : {Word{"open", 1}, Word{"miss", 1}, Word{"good", 3}, Word{"perfect", 4}, Word{"skip", 0},
                          Word{"", 0}, Word{"Perfect", 0}})
        EXPECT_EQ(StageChallengeInfo::convertStateFromServerString(w.text), w.state) << w.text;
    EXPECT_EQ(StageChallengeInfo::convertDifficultyFromServerString("hard"), 1);
    EXPECT_EQ(StageChallengeInfo::convertDifficultyFromServerString("normal"), 0);
    EXPECT_EQ(StageChallengeInfo::convertDifficultyFromServerString(""), 0);

    StageChallengeInfo info;
    for (int state = 0; state <= 4; ++state) {
        info.state = state;
        // States 3 and 4 count as passed, and only 4 counts as perfect.
        EXPECT_EQ(info.isPassed(), state >= 3) << state;
        EXPECT_EQ(info.isPerfectPassed(), state == 4) << state;
    }
}

TEST_F(RecordsTest, RewardsBelongToTheBattleAwardNotTheSettlement)
{
    struct Kind {
        Reward* reward;
        int kind;
    };
    const Kind kinds[] = {{new NPCReward(), 1},   {new NPCSoulReward(), 2}, {new EquipReward(), 3},
                          {new EquipPieceReward(), 4}, {new ChapterCompleteReward(), 5}, {new JJDReward(), 7}};
    auto award = std::make_unique<BattleAward>();
    award->m_Jiesuan = new JiesuanModel();
    for (const Kind& k : kinds) {
        EXPECT_EQ(k.reward->m_Kind, k.kind);
        // The award's list owns each reward, and the settlement is handed the same pointers.
        award->m_Rewards.push_back(k.reward);
        award->m_Jiesuan->addReward(k.reward);
    }
    EXPECT_EQ(static_cast<NPCSoulReward*>(kinds[1].reward)->m_UID, 0u);

    // A settlement refers to the rewards: deleting it leaves them alive.
    delete award->m_Jiesuan;
    award->m_Jiesuan = nullptr;
    // The value is written through the original pointer after the settlement is gone and read back
    // through the award's list, which shows one live object.
    static_cast<JJDReward*>(kinds[5].reward)->m_Count = 3;
    EXPECT_EQ(static_cast<JJDReward*>(award->m_Rewards[5])->m_Count, 3);
    award.reset();  // deletes every reward (the leak checker would see one left)
}

TEST_F(RecordsTest, OtherPlayersCopyIndependently)
{
    auto source = std::make_unique<HumanPlayer>();
    source->m_UID = 42;
    source->m_Name = "Castelle";
    source->m_IsFriend = true;
    // Without a best hero an item has nowhere to go.
    EXPECT_FALSE(source->addBestHeroEquip(1, 501, 1));
    EXPECT_TRUE(source->m_BestHeroEquips.empty());

    // The arguments as checked are uid 7, model 100, level 3 and quality 4.
    source->updateBestHero(7, 100, 3, 4, 0);
    ASSERT_NE(source->m_BestHero, nullptr);
    EXPECT_EQ(source->m_BestHero->m_CharacterType, CharacterAttribute::kCharacterOtherPlayer);
    EXPECT_EQ(source->m_BestHero->m_UID, 7u);
    EXPECT_EQ(source->m_BestHero->getCurrentQuality(), 4);
    EXPECT_EQ(source->m_BestHero->m_Level, 3u);
    EXPECT_TRUE(source->addBestHeroEquip(8, 501, 1));  // its exclusive weapon
    EXPECT_TRUE(source->addBestHeroEquip(9, 503, 1));
    EXPECT_FALSE(source->addBestHeroEquip(10, 777, 1));  // unknown model: refused
    EXPECT_EQ(source->m_BestHeroEquips.size(), 2u);
    // The copies below must reach the same attack, so the equipment bonuses have to carry over.
    EXPECT_EQ(source->m_BestHero->getCurrentAttack(), 320u);

    // A second update keeps the hero's model and level and changes uid and quality.
    source->updateBestHero(11, 999, 50, 5, 0);
    EXPECT_EQ(source->m_BestHero->m_ID, 100u);
    EXPECT_EQ(source->m_BestHero->m_Level, 3u);
    EXPECT_EQ(source->m_BestHero->m_UID, 11u);
    EXPECT_EQ(source->m_BestHero->getCurrentQuality(), 5);

    HumanPlayer copy(*source);
    // The source is destroyed before any check, so every pointer that is read must lead into the
    // copy.
    source.reset();
    EXPECT_EQ(copy.m_UID, 42u);
    EXPECT_EQ(copy.m_Name, "Castelle");
    EXPECT_TRUE(copy.m_IsFriend);
    ASSERT_NE(copy.m_BestHero, nullptr);
    ASSERT_EQ(copy.m_BestHeroEquips.size(), 2u);
    EXPECT_EQ(copy.m_BestHeroEquips[0]->m_UID, 8u);
    // The wearer and the slot host must be the copy's own hero, not the deleted source's.
    EXPECT_EQ(copy.m_BestHeroEquips[0]->m_Wearer, copy.m_BestHero);
    EXPECT_EQ(copy.m_BestHero->m_EquipSlot.m_HostHero, copy.m_BestHero);
    EXPECT_EQ(copy.m_BestHero->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeOrnament), copy.m_BestHeroEquips[1]);
    EXPECT_EQ(copy.m_BestHero->getCurrentAttack(), 320u);

    HumanPlayer empty;
    // Copying a player with no best hero leaves the copy without one.
    HumanPlayer emptyCopy(empty);
    EXPECT_EQ(emptyCopy.m_BestHero, nullptr);
}

TEST_F(RecordsTest, ArenaEntriesCopyTheirTeams)
{
    EXPECT_EQ(JWCPlayer::kindFromServerString("npc"), 0);
    EXPECT_EQ(JWCPlayer::kindFromServerString("player"), 1);
    // Only "npc" gives 0, and any other word, "boss" included, gives 1.
    EXPECT_EQ(JWCPlayer::kindFromServerString("boss"), 1);
    JWCPlayer fresh;
    EXPECT_EQ(fresh.m_Type, 1);
    EXPECT_EQ(fresh.m_RankType, JWCPlayer::kRankTop);

    auto source = std::make_unique<JWCPlayer>();
    // A value above 32 bits shows the id is not narrowed when copied.
    source->m_ChallengeID = 0x100000002ull;  // kept whole
    source->m_Rank = 3;
    auto* hero = new CharacterAttribute(CharacterAttribute::kCharacterEnemy, 100, 1);
    // The attribute takes its figures from hero 100 and data model 1.
    hero->loadFromObjFile(tables());
    source->m_Heroes.push_back(hero);
    source->m_Equips.push_back(EquipAttribute::create(501, 1));
    source->m_Equips.push_back(EquipAttribute::create(503, 1));  // carried, worn by nobody
    // Only the sword is put on the hero, and the ring is only carried.
    hero->m_EquipSlot.addEquip(source->m_Equips[0]);

    JWCPlayer copy(*source);
    source.reset();
    EXPECT_EQ(copy.m_ChallengeID, 0x100000002ull);
    ASSERT_EQ(copy.m_Heroes.size(), 1u);
    ASSERT_EQ(copy.m_Equips.size(), 2u);
    EXPECT_EQ(copy.m_Equips[0]->m_Wearer, copy.m_Heroes[0]);
    // The ring stays unworn in the copy too.
    EXPECT_EQ(copy.m_Equips[1]->m_Wearer, nullptr);
    EXPECT_EQ(copy.m_Heroes[0]->getCurrentAttack(), 320u);
}

TEST_F(RecordsTest, LadderProgressResets)
{
    GGZJChallengeInfo info;
    info.stage = 4;
    // 2^40 needs the 64-bit score field.
    info.score = 1LL << 40;
    info.rank = 9;
    info.tokens = 2;
    // The copy is taken before the reset and must keep the old values.
    GGZJChallengeInfo copy = info;
    info.reset();
    EXPECT_EQ(info.stage, 0);
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.rank, 0);
    EXPECT_EQ(info.tokens, 0);
    EXPECT_EQ(copy.score, 1LL << 40);
}

TEST_F(RecordsTest, WaveCopiesOwnTheirLists)
{
    cc::CCRefPtr<SuperEnemy> wave = cc::CCRefPtr<SuperEnemy>::adopt(new SuperEnemy());
    EXPECT_EQ(wave->m_Time, 0);
    EXPECT_EQ(wave->m_Speed, 0u);
    EXPECT_TRUE(wave->m_Npcs.empty());
    EXPECT_TRUE(wave->m_Route.empty());
    EXPECT_EQ(wave->mine_num, 0);
    wave->m_Time = 4;
    wave->m_Route.push_back(cc::CCPoint(1, 2));
    wave->m_Npcs.push_back({1, 100, 2, 1});
    wave->max = 3;
    wave->damage_home = 1.5f;

    // The RushTable built from the wave gets its own route list, so adding a point to the copy
    // leaves the wave with one.
    cc::CCRefPtr<RushTable> copy = cc::CCRefPtr<RushTable>::adopt(new RushTable(*wave));
    copy->m_Route.push_back(cc::CCPoint(3, 4));
    EXPECT_EQ(copy->m_Time, 4);
    EXPECT_EQ(copy->m_Npcs.size(), 1u);
    EXPECT_EQ(wave->m_Route.size(), 1u);
    // A count of 1 shows adopt took over the new object's first reference without adding another.
    EXPECT_EQ(copy->retainCount(), 1u);
    // Copying as SuperEnemy also keeps its own fields max and damage_home.
    SuperEnemy strong(*wave);
    EXPECT_EQ(strong.max, 3);
    EXPECT_FLOAT_EQ(strong.damage_home, 1.5f);

    // reset clears the time and empties the route.
    copy->reset();
    EXPECT_EQ(copy->m_Time, 0);
    EXPECT_TRUE(copy->m_Route.empty());
}

} // namespace
