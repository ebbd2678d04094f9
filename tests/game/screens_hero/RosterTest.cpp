// The roster over the loopback server: the hero list (the fight team first, then the rest
// best first) with each row's values and buttons, the soul list in its order with owned,
// needed and missing souls, recruiting from a soul, and the tabs drawn and read back.
#include "HeroTestSupport.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "Screens/Hero/NPCSoulInfoControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace herotest;

namespace {

class RosterTest : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        recordScreens();
        installScreens();
        home = openHome();
        ASSERT_NE(home, nullptr);
    }

    NPCAssetsTableControl* openRoster()
    {
        home->showAllHeroTable();
        settle();
        return panelOnHome<NPCAssetsTableControl>();
    }
    static std::vector<uint64_t> uids(const std::vector<CharacterAttribute*>& heroes)
    {
        std::vector<uint64_t> out;
        for (CharacterAttribute* listed : heroes)
            out.push_back(listed->m_UID);
        return out;
    }
    static NPCInfoControl* heroRow(NPCAssetsTableControl* roster, unsigned int i)
    {
        return dynamic_cast<NPCInfoControl*>(roster->getHeroTable()->cellAtIndex(i));
    }
    static NPCSoulInfoControl* soulRow(NPCAssetsTableControl* roster, unsigned int i)
    {
        return dynamic_cast<NPCSoulInfoControl*>(roster->getSoulTable()->cellAtIndex(i));
    }

    MainMenu* home = nullptr;
};

// The fight team in its order before every other hero, even a better one; then the rest
// by quality, step, level and model. Each row shows its hero; the experience hero has no
// upgrade or evolve button and cannot fight; the buttons and the card open their screens.
TEST_F(RosterTest, ListsTheFightTeamFirstThenTheBest)
{
    NPCAssetsTableControl* roster = openRoster();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(uids(roster->getHeroes()), std::vector<uint64_t>({kFirst, kSecond, kThird, kPurpleHero, kExpHero, kSpare}));
    const struct {
        unsigned int row;
        const char* name;
        const char* level;
        bool fighting, experience, step;
    } rows[] = {{0, "Warden", "等级: 5", true, false, true},
                {2, "Bowyer", "等级: 7", true, false, false},
                {3, "Seer", "等级: 2", false, false, false},
                {4, "Tome", "等级: 1", false, true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        NPCInfoControl* row = heroRow(roster, r.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getNameLabel()->getString(), std::string(r.name));
        EXPECT_EQ(row->getLevelLabel()->getString(), std::string(r.level));
        EXPECT_EQ(row->getFightState()->isVisible(), r.fighting);
        EXPECT_EQ(row->getUpgradeMenuItem()->isVisible(), !r.experience);
        EXPECT_EQ(row->getEvolveMenuItem()->isVisible(), !r.experience);
        EXPECT_EQ(row->getCannotFightState()->isVisible(), r.experience);
        EXPECT_EQ(row->getQualityLevelNode()->isVisible(), r.step);
    }
    EXPECT_EQ(static_cast<CCLabelTTF*>(heroRow(roster, 0)->getQualityLevelNode()->getChildByTag(1))->getString(),
              std::string("2"));

    NPCInfoControl* first = heroRow(roster, 0);
    first->onMenuItem(first->getUpgradeMenuItem());
    first->onCheckItem(first->getAvatarMenuItem());
    account()->m_PlayerLevel = 1;
    OpenInfo::FunctionOpenInfo evolve;
    evolve.level = 20;
    evolve.functions = kFeatureHeroEvolve;
    data()->m_GameConfig->m_ScriptConfig.m_OpenInfo.m_Functions.push_back(evolve);
    first->onMenuItem(first->getEvolveMenuItem());
    EXPECT_EQ(hint(), "20级开启武将进阶");
    account()->m_PlayerLevel = 20;
    first->onMenuItem(first->getEvolveMenuItem());
    EXPECT_EQ(screens.log, std::vector<std::string>({"upgrade Warden", "describe Warden", "evolve Warden"}));

    // A new hero refreshes the list; a change of the fight order alone does not.
    data()->addHero(1010, kSeer, 9, 4, 0);
    EXPECT_EQ(roster->getHeroes()[3]->m_UID, 1010u);
    account()->setHeroFightOrder({kSecond});
    EXPECT_EQ(roster->getHeroes()[0]->m_UID, kFirst);
}

// Souls: recruitable first whatever the quality, then the higher quality, then more
// souls; a quality without a recruit count is recruitable from its first soul; the
// missing count.
TEST_F(RosterTest, ListsSoulsInTheirOrder)
{
    const struct {
        unsigned int model;
        int owned;
    } souls[] = {{kBowyer, 3}, {kShade, 3}, {kWarden, 30}, {kSeer, 50}, {kTome, 8}};
    for (const auto& soul : souls)
        account()->setNPCSoulAmount(soul.model, soul.owned);
    NPCAssetsTableControl* roster = openRoster();
    ASSERT_NE(roster, nullptr);
    const struct {
        unsigned int model;
        const char* name;
        const char* owned;
        bool recruitable;
        const char* missing;
    } expected[] = {{kSeer, "Seer将魂", "50/0", true, "0"},
                    {kWarden, "Warden将魂", "30/30", true, "0"},
                    {kTome, "Tome将魂", "8/20", false, "12"},
                    {kShade, "Shade将魂", "3/20", false, "17"},
                    {kBowyer, "Bowyer将魂", "3/10", false, "7"}};
    ASSERT_EQ(roster->getSouls().size(), 5u);
    roster->onTabSoul(roster->getTabSoul());
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roster->getSouls()[i].modelId, expected[i].model);
        NPCSoulInfoControl* row = soulRow(roster, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getNameLabel()->getString(), std::string(expected[i].name));
        EXPECT_EQ(row->getOwnedLabel()->getString(), std::string(expected[i].owned));
        EXPECT_EQ(row->getZhaomuMenuItem()->isVisible(), expected[i].recruitable);
        EXPECT_EQ(row->getHintNumLabel()->isVisible(), !expected[i].recruitable);
        if (!expected[i].recruitable) {
            EXPECT_EQ(row->getHintNumLabel()->getString(), std::string(expected[i].missing));
        }
        EXPECT_TRUE(row->getAvatar()->getSoulSprite()->isVisible());
    }
    // Souls beyond 32 bits count in full.
    account()->setNPCSoulAmount(kBowyer, 0);
    account()->m_NPCSouls[kBowyer] = (1ll << 32) + 2;
    roster->updateSoulTable();
    for (const NPCSoulInfoModel& soul : roster->getSouls())
        if (soul.modelId == kBowyer) {
            EXPECT_TRUE(soul.recruitable);
            EXPECT_EQ(soul.missing(), 0u);
        }

    // Seer, Warden and Bowyer recruitable, then Tome, Shade.
    ASSERT_EQ(roster->getSouls()[3].modelId, kTome);
    soulRow(roster, 3)->onCheckItem(nullptr);
    EXPECT_EQ(screens.log, std::vector<std::string>({"describe Tome (no dismantle)"}));
}

// The soul tab's recruit button asks the server; the reply's soul count and new hero go
// into the account, both lists follow and the recruit effect is shown.
TEST_F(RosterTest, RecruitsFromASoul)
{
    account()->setNPCSoulAmount(kWarden, 30);
    account()->setNPCSoulAmount(kBowyer, 4);
    reply("POST", "souls/11/character",
          HttpReply::json(200, R"({"soul": {"model": 11, "amount": 0},
                                   "character": {"uid": 1011, "model": 11, "level": 1, "rating": 0, "exp": 0}})"));
    NPCAssetsTableControl* roster = openRoster();
    ASSERT_NE(roster, nullptr);
    roster->onTabSoul(roster->getTabSoul());
    EXPECT_FALSE(roster->getHeroTable()->isVisible());
    EXPECT_TRUE(roster->getSoulTable()->isVisible());
    EXPECT_EQ(roster->getTitleBackground()->getScaleX(), -1.0f);

    // The first row's recruit button, at (480, 37) of the row at the top of the list.
    render(SceneManager::sharedManager()->getMainScene());
    tap(40 + 480, 680 - 75 + 37);
    deliverAll();
    EXPECT_EQ(lastRequest("POST", "souls/11/character").method, "POST");
    ASSERT_NE(hero(1011), nullptr);
    EXPECT_EQ(account()->getNPCSoulAmount(kWarden), 0);
    EXPECT_EQ(roster->getSouls().size(), 1u) << "the spent souls leave the list";
    EXPECT_EQ(roster->getHeroes().size(), 7u);
    EXPECT_EQ(opened.back(), "recruit 11");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    roster->onTabNPC(roster->getTabNPC());
    EXPECT_TRUE(roster->getHeroTable()->isVisible());
    EXPECT_EQ(roster->getTitleBackground()->getScaleX(), 1.0f);
}

} // namespace
