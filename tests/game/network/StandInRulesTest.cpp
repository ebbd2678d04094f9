// The stand-in server's recruiting and combining judged as the client's roster and piece tab
// judge them, from the sample game's counts: at every quality, and at one without a count,
// which takes none, so the first soul or piece held is enough.
#include "Data/GameConfig.h"
#include "Data/ScriptConfig.h"
#include "SampleRoster.h"
#include "Screens/Equipment/EquipPieceInfoModel.h"
#include "Screens/Hero/NPCSoulInfoModel.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

class StandInRulesTest : public StandInServerTest {};

TEST_F(StandInRulesTest, RecruitingAndCombiningAgreeWithTheClient)
{
    // A hero and an item of each quality; 5 has no count. The client counts as the sample
    // scripts tell it, which list only the qualities that have one.
    constexpr unsigned int kModels = 900;
    constexpr int kUncounted = 5;
    ScriptConfig& config = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig;
    std::vector<std::string> heroes, items;
    for (int quality = 1; quality <= kUncounted; ++quality) {
        datafixtures::NpcBaseRecord hero;
        hero.id = kModels + quality;
        hero.quality = uint8_t(quality);
        heroes.push_back(hero.bytes());
        datafixtures::EquipBaseRecord item;
        item.id = kModels + quality;
        item.quality = int8_t(quality);
        items.push_back(item.bytes());
        if (sample::soulsToRecruit(quality) > 0)
            config.m_ZhaomuNums[quality] = sample::soulsToRecruit(quality);
        if (sample::piecesToCombine(quality) > 0)
            config.m_HechengNums[quality] = sample::piecesToCombine(quality);
    }
    ASSERT_EQ(sample::soulsToRecruit(kUncounted), 0);
    ASSERT_EQ(sample::piecesToCombine(kUncounted), 0);
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    folders->writeResource("NpcBase.obj", datafixtures::objTable(heroes, 323));
    folders->writeResource("EquipBase.obj", datafixtures::objTable(items, 311));
    ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
    ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));

    for (int quality = 1; quality <= kUncounted; ++quality) {
        const unsigned int model = kModels + unsigned(quality);
        const int64_t souls = sample::soulsToRecruit(quality), pieces = sample::piecesToCombine(quality);
        for (int64_t held : {int64_t(1), souls - 1, souls, souls + 1}) {
            if (held < 1)
                continue;  // a row is listed only for what is held
            SCOPED_TRACE("quality " + std::to_string(quality) + ", " + std::to_string(held) + " held");
            EXPECT_EQ(NPCSoulInfoModel::forModel(model, uint64_t(held)).recruitable, sample::soulsRecruit(quality, held));
        }
        for (int64_t held : {int64_t(1), pieces - 1, pieces, pieces + 1}) {
            if (held < 1)
                continue;
            SCOPED_TRACE("quality " + std::to_string(quality) + ", " + std::to_string(held) + " held");
            EXPECT_EQ(EquipPieceInfoModel::make(model, uint64_t(held)).m_Combinable, sample::piecesCombine(quality, held));
        }
    }
    EXPECT_TRUE(sample::soulsRecruit(kUncounted, 1));
    EXPECT_TRUE(sample::piecesCombine(kUncounted, 1));
    EXPECT_FALSE(sample::soulsRecruit(1, sample::soulsToRecruit(1) - 1));
    EXPECT_FALSE(sample::piecesCombine(1, sample::piecesToCombine(1) - 1));
}

} // namespace
