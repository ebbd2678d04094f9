// The hero screens across a reload of the player record, which replaces every hero and
// item object of the account: each screen open at the time finds its heroes again by uid
// and shows them as the new record has them, and one whose hero is gone shows the hero now
// standing in its place. Under AddressSanitizer a screen that kept a replaced object fails
// here with a use after free.
#include <algorithm>
#include <functional>

#include "../screens_equipment/EquipmentTestSupport.h"
#include "../screens_hero_growth/HeroGrowthTestSupport.h"
#include "HeroTestSupport.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroEvolveControl.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/HeroXiejiaControl.h"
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
    Json::Value record;
    QuvJson::parse(playerRecord({{kFirst, kWarden, 6, 3, 1},
                                 {kSecond, kShade, 4, 2, 0},
                                 {kThird, kBowyer, 7, 1, 0},
                                 {kExpHero, kTome, 1, 2, 0},
                                 {kPurpleHero, kSeer, 8, 4, 0}},
                                {{kSword, kSwordModel, kFirst}, {kCoat, kCoatModel, 0}}, {kFirst, kSecond, kThird}, 2222),
                   record);
    // Past the levels that open dismantling and evolving.
    record["level"] = 30;
    return record.toStyledString();
}

// The growth screens' places: the description's dismantle button and the close button
// every growth screen has; the upgrade screen's first material slot; the evolve button; the
// dismantle confirmation's button; the material list's first row's select button.
const CCPoint kDescriptionXiejia(200, 100), kCloseGrowth(600, 900), kFirstMaterialSlot(100, 300), kEvolve(320, 150),
    kConfirmXiejia(320, 200), kFirstConsume(170 + 250, 250 + 450 - 75 + 37);
// The card page's evolve button.
const CCPoint kEvolveButton(470, 400);
// The equipment replace list's first row: its card and its replace button.
const CCPoint kFirstItemCard(180 + 30, 300 + 375 - 75 + 37), kFirstItemReplace(180 + 240, 300 + 375 - 75 + 37);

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
                {"FightTeamPanel", &PlayerReloadTest::openNothing, &PlayerReloadTest::checkTeamPanel},
                {"Description", &PlayerReloadTest::openDescription, &PlayerReloadTest::checkDescription},
                {"DismantleConfirmation", &PlayerReloadTest::openDismantle, &PlayerReloadTest::checkDismantle},
                {"Upgrade", &PlayerReloadTest::openUpgrade, &PlayerReloadTest::checkUpgrade},
                {"MaterialTable", &PlayerReloadTest::openMaterialTable, &PlayerReloadTest::checkMaterialTable},
                {"Evolve", &PlayerReloadTest::openEvolve, &PlayerReloadTest::checkEvolve},
                {"EquipmentList", &PlayerReloadTest::openEquipmentList, &PlayerReloadTest::checkEquipmentList}};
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
        game = HeroLinks::shared();
        HeroLinks::shared() = doubles;
        HeroLinks::shared().pickHero = game.pickHero;
        writeGrowthScreens();
        writeEquipmentList();
        account()->m_PlayerLevel = 30;
        for (const growthtest::CannedReply& preview : growthtest::growthPreviews(kFirst, kWarden, 6))
            reply("GET", preview.path, HttpReply::json(200, preview.body));
    }

    // The layouts of the description, dismantling, upgrade, material list and evolve screens.
    void writeGrowthScreens()
    {
        using namespace growthtest;
        write("QUV_UIControl_CardLarge.ccbi", layout(uitest::largeCardLayout()));
        write("QUV_UIControl_HeroBasicInfo.ccbi", layout(basicInfoLayout()));
        write("QUV_UIControl_HeroDescription.ccbi", layout(descriptionLayout()));
        write("QUV_UIControl_HeroXiejia.ccbi", layout(xiejiaLayout()));
        write("QUV_UIControl_HeroUpgrade.ccbi", layout(upgradeLayout()));
        write("QUV_UIControl_HeroConsumeTable.ccbi", layout(consumeTableLayout()));
        write("QUV_UIControl_HeroConsumeCell.ccbi", layout(consumeCellLayout()));
        write("QUV_UIControl_HeroEvolve.ccbi", layout(evolveLayout()));
        writeEffects(*m_Folders);
        for (const char* face : {"QUV_Sprite_ButtonXiejia.ccbi", "QUV_Sprite_NormalButtonConfirm.ccbi",
                                 "QUV_Sprite_NormalButtonXuanZe.ccbi", "QUV_Sprite_FilterCardButton.ccbi",
                                 "QUV_Sprite_HeroUpgradeButton.ccbi", "QUV_Sprite_HeroEvolveButton.ccbi"})
            write(face, layout(piece("button.png", 0, 0)));
    }

    // The equipment replace list and the item card its rows open.
    void writeEquipmentList()
    {
        using namespace equiptest;
        writeSheet("equip.plist", equipFrames());
        write("QUV_UIControl_EquipReplaceTable.ccbi", layout(equipReplaceTableLayout()));
        write("QUV_UIControl_EquipReplaceCell.ccbi", layout(equipReplaceCellLayout()));
        write("QUV_UIControl_EquipCardInfo.ccbi", layout(equipCardInfoLayout()));
        write("QUV_UIControl_EquipCardLarge.ccbi", layout(equipCardLargeLayout()));
        for (const char* face : {"QUV_Sprite_ReplaceButton.ccbi", "QUV_Sprite_QianghuaButton.ccbi"})
            write(face, layout(equipSprite("face.png", 0, 0)));
    }

    // The game's own screen behind one of the card page's buttons, in place of its double.
    template <class Link>
    void useGameScreen(Link HeroLinks::*link)
    {
        HeroLinks::shared().*link = game.*link;
    }
    // The dismantle confirmation over the description, or null.
    static HeroXiejiaControl* dismantleConfirmation()
    {
        HeroDescriptionControl* description = shown<HeroDescriptionControl>();
        cc::CCArray* children = description ? description->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* popup = dynamic_cast<HeroXiejiaControl*>(children->objectAtIndex(i)))
                return popup;
        return nullptr;
    }

    // A tap that sends the request, answered; then the scene drawn.
    void tapSends(const CCPoint& point, const std::string& request)
    {
        const size_t before = requestsSoFar();
        tapAt(point);
        deliverAll();
        const std::vector<std::string> made = sentSince(before);
        EXPECT_NE(std::find(made.begin(), made.end(), request), made.end()) << request;
        render(SceneManager::sharedManager()->getMainScene());
    }
    void closeGrowthScreen()
    {
        tapAt(kCloseGrowth);
        settle();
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

    // A growth screen of the first hero, opened by a button of the card page.
    template <class Screen, class Link>
    void openFromPage(Link HeroLinks::*link, const CCPoint& button)
    {
        ASSERT_NE(openPage(0), nullptr);
        useGameScreen(link);
        tapAt(button);
        deliverAll();
        ASSERT_NE(shown<Screen>(), nullptr);
    }

    // The level the description shows; "closed" without one.
    static std::string descriptionLevel()
    {
        HeroDescriptionControl* description = shown<HeroDescriptionControl>();
        return description ? description->getBasicInfoPanel()->getLevelLabel()->getString() : "closed";
    }

    void openDescription() { openFromPage<HeroDescriptionControl>(&HeroLinks::describeHero, kPicture); }
    void checkDescription()
    {
        EXPECT_EQ(descriptionLevel(), "6");
        tapSends(kDescriptionXiejia, "GET characters/1001/recover/preview");
        ASSERT_NE(dismantleConfirmation(), nullptr);
        closeGrowthScreen();
        EXPECT_EQ(dismantleConfirmation(), nullptr);
        closeGrowthScreen();
        EXPECT_EQ(descriptionLevel(), "closed");
    }

    // The dismantle confirmation over the description.
    void openDismantle()
    {
        openDescription();
        if (HasFatalFailure())
            return;
        tapAt(kDescriptionXiejia);
        deliverAll();
        ASSERT_NE(dismantleConfirmation(), nullptr);
    }
    void checkDismantle()
    {
        reply("PUT", "characters/1001/recover",
              HttpReply::json(200, R"({"golds": 70, "pills": 9, "character": {"uid": 1001, "exp": 0, "level": 1,
                                       "rating": 0}, "stuffs": {"characters": []}})"));
        tapSends(kConfirmXiejia, "PUT characters/1001/recover");
        EXPECT_EQ(hero(kFirst)->m_Level, 1u);
        EXPECT_EQ(descriptionLevel(), "1");
        closeGrowthScreen();
        EXPECT_EQ(descriptionLevel(), "closed");
    }

    void openUpgrade() { openFromPage<HeroUpgradeControl>(&HeroLinks::upgradeHero, kUpgradeButton); }
    // Shown as reloaded; the material list lists the heroes of the new record.
    void checkUpgrade()
    {
        HeroUpgradeControl* upgrade = shown<HeroUpgradeControl>();
        ASSERT_NE(upgrade, nullptr);
        deliverAll();
        EXPECT_EQ(upgrade->getBasicInfoPanel()->getLevelLabel()->getString(), std::string("6"));
        checkMaterialTable();
    }

    void openMaterialTable()
    {
        openUpgrade();
        if (HasFatalFailure())
            return;
        tapAt(kFirstMaterialSlot);
        ASSERT_NE(shown<HeroConsumeTableControl>(), nullptr);
    }
    // The list drawn from the old heroes is gone; the next slot tap lists the new ones, and
    // the one picked fills the slot.
    void checkMaterialTable()
    {
        EXPECT_EQ(shown<HeroConsumeTableControl>(), nullptr);
        HeroUpgradeControl* upgrade = shown<HeroUpgradeControl>();
        ASSERT_NE(upgrade, nullptr);
        tapAt(kFirstMaterialSlot);
        HeroConsumeTableControl* table = shown<HeroConsumeTableControl>();
        ASSERT_NE(table, nullptr);
        ASSERT_FALSE(table->getHeroes().empty());
        for (CharacterAttribute* candidate : table->getHeroes())
            EXPECT_NE(candidate->m_UID, kSpare) << "the spare hero is gone";
        const uint64_t first = table->getHeroes()[0]->m_UID;
        render(SceneManager::sharedManager()->getMainScene());
        tapAt(kFirstConsume);
        deliverAll();
        EXPECT_EQ(shown<HeroConsumeTableControl>(), nullptr);
        EXPECT_EQ(upgrade->getMaterialUids(), std::vector<uint64_t>({first}));
        closeGrowthScreen();
        EXPECT_EQ(shown<HeroUpgradeControl>(), nullptr);
    }

    void openEvolve() { openFromPage<HeroEvolveControl>(&HeroLinks::evolveHero, kEvolveButton); }
    void checkEvolve()
    {
        // The screen finds its hero again on the next frame.
        tick(1.0f / 60);
        HeroEvolveControl* evolve = shown<HeroEvolveControl>();
        ASSERT_NE(evolve, nullptr);
        deliverAll();
        EXPECT_EQ(evolve->getBasicInfoPanelBeforeEvolve()->getLevelLabel()->getString(), std::string("6"));
        tapSends(kEvolve, "PUT characters/1001/rating");
        closeGrowthScreen();
        EXPECT_EQ(shown<HeroEvolveControl>(), nullptr);
    }

    // The list of weapons for the first hero's empty slot: both swords.
    void openEquipmentList() { openFromPage<EquipReplaceTableControl>(&HeroLinks::pickEquip, kWeaponSlot); }
    // The list holds the sword as reloaded (the second sword is gone) through a scroll and a
    // look at its card; its replace puts it on the first hero.
    void checkEquipmentList()
    {
        tick(1.0f / 60);
        EquipReplaceTableControl* list = shown<EquipReplaceTableControl>();
        ASSERT_NE(list, nullptr) << "the hero is still held";
        std::vector<uint64_t> listed;
        for (EquipAttribute* item : list->getItems())
            listed.push_back(item->m_UID);
        ASSERT_EQ(listed, std::vector<uint64_t>({kSword}));
        list->getTableView()->setContentOffset(CCPoint(0, -40));
        render(SceneManager::sharedManager()->getMainScene());
        list->getTableView()->setContentOffset(list->getTableView()->minContainerOffset());
        tapAt(kFirstItemCard);
        ASSERT_NE(shown<EquipCardInfoControl>(), nullptr);
        closeGrowthScreen();
        ASSERT_EQ(shown<EquipCardInfoControl>(), nullptr);
        reply("PUT", "characters/1001/equipments", HttpReply::json(200, R"({"force": 999})"));
        tapSends(kFirstItemReplace, "PUT characters/1001/equipments");
        EXPECT_EQ(shown<EquipReplaceTableControl>(), nullptr);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 999u);
        EXPECT_TRUE(slotShowsACard("m_WeaponMenuItem"));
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

    // The game's own screens behind the card page's buttons, as installed.
    HeroLinks game;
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
// strip's chosen place, and its buttons act on that hero. The lists opened for the hero
// gone, still up, pick nothing for the newcomer.
TEST_F(PlayerReloadTest, APageWhoseHeroIsGoneShowsTheHeroInItsPlace)
{
    HeroCardInfoControl* page = openPage(1);
    ASSERT_NE(page, nullptr);
    tapAt(kWeaponSlot);
    ASSERT_EQ(screens.log, std::vector<std::string>({"pick equip 1"}));
    screens.log.clear();
    tapAt(kReplaceButton);
    ASSERT_NE(shown<HeroReplaceTableControl>(), nullptr);
    reloadPlayer(playerRecord({{kFirst, kWarden, 5, 3, 2},
                               {kThird, kBowyer, 7, 1, 0},
                               {kPurpleHero, kSeer, 8, 4, 0},
                               {kSpare, kShade, 1, 2, 0}},
                              {{kSword, kSwordModel, 0}}, {kFirst, kPurpleHero, kThird}, 2222));
    ASSERT_EQ(hero(kSecond), nullptr);
    EXPECT_EQ(page->getHero(), hero(kPurpleHero));
    EXPECT_EQ(review->getHero(), hero(kPurpleHero));
    EXPECT_EQ(text("m_NameLabel"), "Seer");
    EXPECT_EQ(text("m_LevelLabel"), "8");

    HeroReplaceTableControl* table = shown<HeroReplaceTableControl>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getHeroes(), std::vector<CharacterAttribute*>({hero(kSpare)}));
    const size_t before = requestsSoFar();
    tapAt(kFirstPick);
    EXPECT_EQ(shown<HeroReplaceTableControl>(), nullptr);
    screens.pickEquip(account()->getEquip(kSword));
    deliverAll();
    EXPECT_EQ(sentSince(before), std::vector<std::string>()) << "nothing sent for the Seer";
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kFirst, kPurpleHero, kThird}));

    tapAt(kUpgradeButton);
    EXPECT_EQ(screens.log, std::vector<std::string>({"upgrade Seer"}));
}

// The equipment list of an empty slot, open when a reload takes the page's hero away, closes
// the frame after, having sent nothing.
TEST_F(PlayerReloadTest, TheEquipmentListOfAHeroGoneCloses)
{
    ASSERT_NE(openPage(1), nullptr);
    useGameScreen(&HeroLinks::pickEquip);
    tapAt(kWeaponSlot);
    ASSERT_NE(shown<EquipReplaceTableControl>(), nullptr);
    const size_t before = requestsSoFar();
    reloadPlayer(playerRecord({{kFirst, kWarden, 5, 3, 2}, {kThird, kBowyer, 7, 1, 0}, {kPurpleHero, kSeer, 8, 4, 0}},
                              {{kSword, kSwordModel, 0}}, {kFirst, kPurpleHero, kThird}, 2222));
    tick(1.0f / 60);
    EXPECT_EQ(shown<EquipReplaceTableControl>(), nullptr);
    EXPECT_EQ(sentSince(before), std::vector<std::string>({"GET players"})) << "the record's fetch alone";
    EXPECT_EQ(review->getHero(), hero(kPurpleHero));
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
