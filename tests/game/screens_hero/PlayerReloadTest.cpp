// The hero screens across a reload of the player record, which replaces every hero and
// item object of the account: each screen open at the time finds its heroes again by uid
// and shows them as the new record has them, and one whose hero is gone shows the hero now
// standing in its place. Under AddressSanitizer a screen that kept a replaced object fails
// here with a use after free.
#include "../screens_hero_growth/HeroGrowthTestSupport.h"
#include "HeroTestSupport.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "Screens/Hero/NPCInfoControl.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace herotest;

namespace {

// The review panel sits at (320, 560) of the page, which covers the screen.
const CCPoint kPicture(320, 680), kWeaponSlot(170, 500), kArmourSlot(320, 500), kReplaceButton(170, 400),
    kUpgradeButton(320, 400);
// The replace table's first row's pick button.
const CCPoint kFirstPick(180 + 240, 250 + 450 - 75 + 37);

// The record after the reload: the first hero grown to level 6 at step 1 and wearing the
// sword only, the purple hero at level 8, the spare hero, the ring and the second sword gone.
std::string grownRecord()
{
    return playerRecord({{kFirst, kWarden, 6, 3, 1},
                         {kSecond, kShade, 4, 2, 0},
                         {kThird, kBowyer, 7, 1, 0},
                         {kExpHero, kTome, 1, 2, 0},
                         {kPurpleHero, kSeer, 8, 4, 0}},
                        {{kSword, kSwordModel, kFirst}, {kCoat, kCoatModel, 0}}, {kFirst, kSecond, kThird}, 2222);
}

class PlayerReloadTest : public CardPageTestBase {
public:
    // A screen open on the account: opened, the record reloaded, then driven and checked.
    struct OpenScreen {
        const char* name;
        void (PlayerReloadTest::*open)();
        void (PlayerReloadTest::*driveAndCheck)();
    };
    static std::vector<OpenScreen> screensToReload()
    {
        return {{"CardPage", &PlayerReloadTest::openFirstPage, &PlayerReloadTest::checkCardPage},
                {"HeroReplaceTable", &PlayerReloadTest::openReplaceTable, &PlayerReloadTest::checkReplaceTable},
                {"Roster", &PlayerReloadTest::openRoster, &PlayerReloadTest::checkRoster},
                {"FightTeamPanel", &PlayerReloadTest::openNothing, &PlayerReloadTest::checkTeamPanel}};
    }

protected:
    void SetUp() override
    {
        CardPageTestBase::SetUp();
        if (HasFatalFailure())
            return;
        writeSheet("growth.plist", growthtest::growthFrames());
        write("QUV_UIControl_HeroReplaceTable.ccbi", layout(growthtest::replaceTableLayout()));
        write("QUV_UIControl_HeroReplaceCell.ccbi", layout(growthtest::replaceCellLayout()));
        // The game's own hero replace table; the other screens beside stay recording doubles.
        const HeroLinks doubles = HeroLinks::shared();
        installHeroScreens(FlowScreens::shared());
        const auto realPick = HeroLinks::shared().pickHero;
        HeroLinks::shared() = doubles;
        HeroLinks::shared().pickHero = realPick;
    }

    bool slotShowsACard(const char* member) const
    {
        return dynamic_cast<CardSmallControl*>(review->item(member)->getNormalImage()) != nullptr;
    }

    void openNothing() {}
    void openFirstPage() { ASSERT_NE(openPage(0), nullptr); }
    // Values, slots (the armour placeholder drawn) and buttons of the hero as reloaded.
    void checkCardPage()
    {
        HeroCardInfoControl* page = panelOnHome<HeroCardInfoControl>();
        ASSERT_NE(page->getHero(), nullptr);
        EXPECT_EQ(page->getHero()->m_Level, 6u);
        EXPECT_EQ(review->getHero(), hero(kFirst));
        EXPECT_EQ(text("m_NameLabel"), "Warden + 1");
        EXPECT_EQ(text("m_LevelLabel"), "6");
        EXPECT_TRUE(slotShowsACard("m_WeaponMenuItem"));
        EXPECT_FALSE(slotShowsACard("m_ArmorMenuItem")) << "the coat is worn by nobody now";
        render(SceneManager::sharedManager()->getMainScene());
        EXPECT_EQ(readPixel(int(kArmourSlot.x), int(kArmourSlot.y)), kSlotFace) << "the armour placeholder";
        tapAt(kPicture);
        tapAt(kWeaponSlot);
        tapAt(kArmourSlot);
        EXPECT_EQ(screens.log, std::vector<std::string>({"describe Warden", "equip card Sword", "pick equip 2"}));
    }

    void openReplaceTable()
    {
        ASSERT_NE(openPage(0), nullptr);
        tapAt(kReplaceButton);
        HeroReplaceTableControl* table = shown<HeroReplaceTableControl>();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->getNumOfHeroes(), 1u);
    }
    // The table stays open over the reloaded heroes; its pick sends the reloaded uid.
    void checkReplaceTable()
    {
        HeroReplaceTableControl* table = shown<HeroReplaceTableControl>();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->getNumOfHeroes(), 1u);
        EXPECT_EQ(table->getHeroes()[0], hero(kPurpleHero));
        auto* row = dynamic_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getHero(), hero(kPurpleHero));
        reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kPurpleHero, kSecond, kThird})));
        tapAt(kFirstPick);
        EXPECT_EQ(shown<HeroReplaceTableControl>(), nullptr) << "closed after the pick";
        deliverAll();
        EXPECT_EQ(uploadedOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
        EXPECT_EQ(text("m_LevelLabel"), "8");
    }

    void openRoster()
    {
        home->showAllHeroTable();
        settle();
        ASSERT_NE(panelOnHome<NPCAssetsTableControl>(), nullptr);
    }
    void checkRoster()
    {
        NPCAssetsTableControl* roster = panelOnHome<NPCAssetsTableControl>();
        ASSERT_EQ(roster->getHeroes().size(), 5u) << "the spare hero is gone";
        auto* row = dynamic_cast<NPCInfoControl*>(roster->getHeroTable()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getLevelLabel()->getString(), std::string("等级: 6"));
        row->onCheckItem(nullptr);
        row->onMenuItem(row->getUpgradeMenuItem());
        EXPECT_EQ(screens.log, std::vector<std::string>({"describe Warden", "upgrade Warden"}));
    }

    void checkTeamPanel()
    {
        HeroTeamControl* panel = panelOnHome<HeroTeamControl>();
        ASSERT_EQ(panel->getTeamHeroes().size(), 3u);
        EXPECT_EQ(panel->getTeamHeroes()[0], hero(kFirst));
        panel->onHeroItemCheck(panel->slotItem(0));
        settle();
        HeroCardInfoControl* page = panelOnHome<HeroCardInfoControl>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getHero(), hero(kFirst));
        EXPECT_EQ(page->getCardReview()->label("m_LevelLabel")->getString(), std::string("6"));
    }
};

class ScreenAcrossReload : public PlayerReloadTest,
                           public ::testing::WithParamInterface<PlayerReloadTest::OpenScreen> {};

TEST_P(ScreenAcrossReload, ShowsTheReloadedRecord)
{
    (this->*GetParam().open)();
    if (HasFatalFailure())
        return;
    reloadPlayer(grownRecord());
    ASSERT_EQ(hero(kFirst)->m_Level, 6u) << "the record was taken";
    (this->*GetParam().driveAndCheck)();
}

INSTANTIATE_TEST_SUITE_P(HeroScreens, ScreenAcrossReload, ::testing::ValuesIn(PlayerReloadTest::screensToReload()),
                         [](const ::testing::TestParamInfo<PlayerReloadTest::OpenScreen>& info) {
                             return std::string(info.param.name);
                         });

// The page's hero is gone from the new record: the page shows the hero now standing at the
// strip's chosen place, and its buttons act on that hero.
TEST_F(PlayerReloadTest, APageWhoseHeroIsGoneShowsTheHeroInItsPlace)
{
    HeroCardInfoControl* page = openPage(1);
    ASSERT_NE(page, nullptr);
    reloadPlayer(playerRecord({{kFirst, kWarden, 5, 3, 2}, {kThird, kBowyer, 7, 1, 0}, {kPurpleHero, kSeer, 8, 4, 0}},
                              {}, {kFirst, kPurpleHero, kThird}, 2222));
    ASSERT_EQ(hero(kSecond), nullptr);
    EXPECT_EQ(page->getHero(), hero(kPurpleHero));
    EXPECT_EQ(review->getHero(), hero(kPurpleHero));
    EXPECT_EQ(text("m_NameLabel"), "Seer");
    EXPECT_EQ(text("m_LevelLabel"), "8");
    tapAt(kUpgradeButton);
    EXPECT_EQ(screens.log, std::vector<std::string>({"upgrade Seer"}));
}

// A replacement out while the record is reloaded: the picked hero is the reloaded one, and
// the reply is applied to the heroes the reload made.
TEST_F(PlayerReloadTest, AReplacementOutDuringAReloadIsAppliedToTheNewHeroes)
{
    HeroCardInfoControl* page = openPage(0);
    ASSERT_NE(page, nullptr);
    reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kPurpleHero, kSecond, kThird}, 777)));
    review->onHeroReplaceTableClickReplaceHero(hero(kPurpleHero));
    const Json::Value record = [] {
        Json::Value parsed;
        QuvJson::parse(grownRecord(), parsed);
        return parsed;
    }();
    ASSERT_TRUE(data()->updatePlayerData(&record));
    ASSERT_NE(review->getPendingHero(), nullptr);
    EXPECT_EQ(review->getPendingHero()->m_Level, 8u);
    deliverAll();
    EXPECT_EQ(review->getPendingHero(), nullptr);
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
    EXPECT_TRUE(hero(kPurpleHero)->isFighting());
    EXPECT_EQ(page->getHero(), hero(kPurpleHero));
    EXPECT_EQ(text("m_LevelLabel"), "8");
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 777u);
}

// A request of the card page whose 200 answer cannot be read, built at test time: the
// server applied it, so the words say the answer could not be read, nothing of it is
// applied, the player record is fetched again, and its answer is what the page shows.
struct UnreadableAnswer {
    const char* name;
    bool equip;  // the equipment change, else the replacement
    std::string body;
};

class UnreadableAnswerTest : public PlayerReloadTest, public ::testing::WithParamInterface<UnreadableAnswer> {
protected:
    // Frames until the screen's answer is delivered (its refusal's hint is up), then until
    // the refetch it started has reached the server, which holds its answer; nothing waits
    // for a refetch that was not started.
    void deliverHoldingTheRefetch(size_t requestsBefore)
    {
        QuvHttpClient* client = QuvHttpClient::getInstance();
        for (int frame = 0; frame < 1000 && hint().empty(); ++frame) {
            if (client->getPendingCount() > 0)
                client->waitForFinishedResponses(1);
            tick(1.0f / 60);
        }
        tick(1.0f / 60);
        tick(1.0f / 60);
        if (client->getPendingCount() > 0)
            server->waitForRequests(requestsBefore + 2);
    }
    size_t playerRequests() const
    {
        size_t count = 0;
        for (const std::string& request : sent())
            count += request == "GET players";
        return count;
    }
};

TEST_P(UnreadableAnswerTest, FetchesTheAccountAgain)
{
    const UnreadableAnswer& c = GetParam();
    HeroCardInfoControl* page = openPage(0);
    ASSERT_NE(page, nullptr);
    // What the server holds after taking the request.
    const std::string held =
        c.equip ? playerRecord({{kFirst, kWarden, 5, 3, 2}, {kSecond, kShade, 3, 2, 0}, {kThird, kBowyer, 7, 1, 0}},
                               {{kSword, kSwordModel, kFirst}, {kCoat, kCoatModel, kFirst}}, {kFirst, kSecond, kThird}, 3333)
                : playerRecord({{kFirst, kWarden, 5, 3, 2}, {kSecond, kShade, 3, 2, 0}, {kThird, kBowyer, 7, 1, 0},
                                {kPurpleHero, kSeer, 2, 4, 0}},
                               {{kCoat, kCoatModel, kPurpleHero}}, {kPurpleHero, kSecond, kThird}, 3333);
    reply("GET", "players", HttpReply::held(200, held));
    deliverAll();
    ASSERT_EQ(hint(), "");
    // Nothing else in flight: the pick's request and the refetch are the next two.
    const size_t before = server->requestCount();
    if (c.equip) {
        reply("PUT", "characters/1001/equipments", HttpReply::json(200, c.body));
        review->onEquipReplaceTableClickReplaceEquip(account()->getEquip(kSword));
    } else {
        reply("PUT", "characters/battle", HttpReply::json(200, c.body));
        review->onHeroReplaceTableClickReplaceHero(hero(kPurpleHero));
    }
    deliverHoldingTheRefetch(before);

    EXPECT_EQ(hint(), std::string(c.equip ? "替换装备失败\n" : "替换武将失败\n") + ReplyReading::kUnreadableWords +
                          "\nNetworkError(200)");
    EXPECT_EQ(playerRequests(), 1u) << "the player record is fetched again";
    EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kSecond, kThird}));
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 1234u);
    EXPECT_EQ(page->getHero(), hero(kFirst));
    EXPECT_FALSE(slotShowsACard("m_WeaponMenuItem"));

    server->releaseHeld();
    deliverAll();
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 3333u);
    if (c.equip) {
        EXPECT_EQ(page->getHero(), hero(kFirst));
        EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), account()->getEquip(kSword));
        EXPECT_TRUE(slotShowsACard("m_WeaponMenuItem"));
        EXPECT_TRUE(slotShowsACard("m_ArmorMenuItem"));
        EXPECT_FALSE(slotShowsACard("m_DecorationMenuItem")) << "the ring is gone";
    } else {
        EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
        EXPECT_EQ(page->getHero(), hero(kPurpleHero)) << "the hero now standing in the page's place";
        EXPECT_EQ(text("m_NameLabel"), "Seer");
        EXPECT_TRUE(slotShowsACard("m_ArmorMenuItem"));
    }
}

INSTANTIATE_TEST_SUITE_P(CardPage, UnreadableAnswerTest,
                         ::testing::Values(UnreadableAnswer{"EquipTruncated", true, R"({"force": )"},
                                           UnreadableAnswer{"EquipForceOfTheWrongKind", true, R"({"force": "many"})"},
                                           UnreadableAnswer{"ReplaceTruncated", false, R"({"force": 5, "characters": [)"},
                                           UnreadableAnswer{"ReplaceCharactersOfTheWrongKind", false,
                                                            R"({"force": 5, "characters": 7})"}),
                         [](const ::testing::TestParamInfo<UnreadableAnswer>& info) { return std::string(info.param.name); });

} // namespace
