// The equipment screens across a reload of the player record, which replaces every hero and
// item object of the account: each screen open at the time finds its items again by uid and
// shows them as the new record has them, or closes when what it acts on is gone. Under
// AddressSanitizer a screen that kept a replaced object fails here with a use after free.
#include "EquipmentTestSupport.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipInfoControl.h"
#include "Screens/Equipment/EquipPieceInfoControl.h"
#include "Screens/Equipment/EquipPieceTableResponder.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/HeroScreens.h"
#include "UI/CardSmallControl.h"

using namespace equiptest;

namespace {

// A player record: heroes (uid, model), items worn by the hero of `wearer` (none for 0), pieces.
struct Held {
    uint64_t uid;
    unsigned int model, level;
    uint64_t wearer;
};
std::string record(const std::vector<std::pair<uint64_t, unsigned int>>& heroes, const std::vector<Held>& items,
                   const std::vector<std::pair<unsigned int, int>>& pieces)
{
    Json::Value json(Json::objectValue);
    json["characters"] = Json::Value(Json::arrayValue);
    for (const auto& hero : heroes) {
        Json::Value entry;
        entry["uid"] = Json::UInt64(hero.first);
        entry["model_id"] = hero.second;
        entry["level"] = 10;
        json["characters"].append(entry);
    }
    json["equipments"] = Json::Value(Json::arrayValue);
    json["equipments_map_characters"] = Json::Value(Json::arrayValue);
    for (const Held& item : items) {
        Json::Value entry;
        entry["uid"] = Json::UInt64(item.uid);
        entry["model_id"] = item.model;
        entry["level"] = item.level;
        json["equipments"].append(entry);
        if (!item.wearer)
            continue;
        Json::Value link;
        link["character_uid"] = Json::UInt64(item.wearer);
        link["equipment_uid"] = Json::UInt64(item.uid);
        json["equipments_map_characters"].append(link);
    }
    json["pieces"] = Json::Value(Json::arrayValue);
    for (const auto& piece : pieces) {
        Json::Value entry;
        entry["id"] = piece.first;
        entry["amount"] = piece.second;
        json["pieces"].append(entry);
    }
    return json.toStyledString();
}

// Loose daggers of the uids, each a level above the one before.
std::vector<Held> daggers(uint64_t first, uint64_t last, unsigned int firstLevel)
{
    std::vector<Held> made;
    for (uint64_t uid = first; uid <= last; ++uid)
        made.push_back({uid, kDagger, unsigned(firstLevel + (uid - first)), 0});
    return made;
}
// Heroes 1 (wearing the sword 10 and the armour 11), 2 (wearing the dagger 20) and 3, a loose
// helm 12, loose daggers 21 to 26 at levels 2 to 7, nine dagger pieces.
std::string before()
{
    std::vector<Held> items = {{10, kSword, 1, 1}, {11, kArmour, 1, 1}, {12, kHelm, 1, 0}, {20, kDagger, 1, 2}};
    for (const Held& dagger : daggers(21, 26, 2))
        items.push_back(dagger);
    return record({{1, kHeroA}, {2, kHeroB}, {3, kHeroC}}, items, {{kDagger, 9}});
}
// As the server holds it later: hero 2 and its dagger gone, the sword at level 5, the armour
// on hero 3, the loose daggers 21 to 27 at levels 12 to 18 (the strongest, 27, new), seven
// pieces. The items come loose ones first, so the sword is back only after the reload has
// told of others.
std::string after()
{
    std::vector<Held> items = daggers(21, 27, 12);
    items.push_back({11, kArmour, 3, 3});
    items.push_back({12, kHelm, 1, 0});
    items.push_back({10, kSword, 5, 1});
    return record({{1, kHeroA}, {3, kHeroC}}, items, {{kDagger, 7}});
}

const cc::CCPoint kTihuan(220, 200), kQianghua(420, 200), kInfoClose(600, 900), kBeside(40, 40), kStrengthen(320, 200);
// The replace rows' card and button, in the row's points.
const cc::CCPoint kRowCard(30, 37), kRowReplace(240, 37);

class EquipmentReloadScreensTest : public EquipmentTest {
public:
    // A screen open on the account: opened, the record reloaded, then driven and checked.
    struct OpenScreen {
        const char* name;
        void (EquipmentReloadScreensTest::*open)();
        void (EquipmentReloadScreensTest::*driveAndCheck)();
    };
    static std::vector<OpenScreen> screensToReload()
    {
        using T = EquipmentReloadScreensTest;
        return {{"ReplaceListTapReplace", &T::openSwordsReplaceList, &T::tapReplaceOnTheSecondRow},
                {"ReplaceListTapCard", &T::openSwordsReplaceList, &T::tapTheSecondRowsCard},
                {"ReplaceListScroll", &T::openSwordsReplaceList, &T::scrollToTheLastRow},
                {"ReplaceListFromAnEmptySlot", &T::openReplaceListForAnEmptySlot, &T::pickFromTheEmptySlotsList},
                {"ReplaceListOfAnItemGone", &T::openReplaceListOfTheGoneDagger, &T::checkListAndInfoClosed},
                {"ReplaceListForAHeroGone", &T::openReplaceListForTheGoneHero, &T::checkListAndInfoClosed},
                {"ReplaceListOfAnItemMoved", &T::openArmoursReplaceList, &T::checkListClosedOverTheInfo},
                {"InfoPopup", &T::openSwordsInfo, &T::strengthenFromTheInfo},
                {"StrengthenPopup", &T::openSwordsStrengthening, &T::strengthenTheSword},
                {"EquipmentPage", &T::openPage, &T::useTheWeaponRows},
                {"PieceTab", &T::openPieceTab, &T::combineTheDaggerPieces}};
    }

protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        if (HasFatalFailure())
            return;
        // The hero screens' own links to the replace list, as a hero card's empty slot opens it.
        installHeroScreens(FlowScreens::shared());
        reply("PUT", "equipments/10/level/preview",
              HttpReply::json(200, R"({"price": {"amount": 10}, "equipment": {"level": 6, "force": [{"amount": 110}]}})"));
        load(before());
    }
    void TearDown() override
    {
        HeroLinks::reset();
        EquipmentTest::TearDown();
    }

    static void load(const std::string& text)
    {
        Json::Value json;
        ASSERT_TRUE(QuvJson::parse(text, json));
        ASSERT_TRUE(data()->updatePlayerData(&json));
    }
    // Through the flow, as a refetch lands: the answer taken, then a frame.
    void reload(const std::string& text)
    {
        reply("GET", "players", HttpReply::json(200, text));
        flow()->downloadGameAchievement();
        deliverAll();
    }

    // The last node of the class over the main scene, or null.
    template <class T>
    static T* top()
    {
        cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
        T* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* node = dynamic_cast<T*>(children->objectAtIndex(i)))
                found = node;
        return found;
    }
    static std::vector<uint64_t> uidsOf(const std::vector<EquipAttribute*>& items)
    {
        std::vector<uint64_t> uids;
        for (EquipAttribute* item : items)
            uids.push_back(item->m_UID);
        return uids;
    }
    // A tap on the point of the node, in the node's own points.
    void tapIn(cc::CCNode* node, const cc::CCPoint& at)
    {
        const cc::CCPoint world = node->convertToWorldSpace(at);
        tap(world.x, world.y);
    }
    void tapOn(cc::CCNode* node)
    {
        const cc::CCSize& size = node->getContentSize();
        tapIn(node, cc::CCPoint(size.width / 2, size.height / 2));
    }
    EquipReplaceCell* replaceRow(unsigned int index)
    {
        EquipReplaceTableControl* list = top<EquipReplaceTableControl>();
        return list ? dynamic_cast<EquipReplaceCell*>(list->getTableView()->cellAtIndex(index)) : nullptr;
    }

    void openInfo(uint64_t uid)
    {
        EquipCardInfoControl* info = EquipCardInfoControl::control();
        ASSERT_NE(info, nullptr);
        info->presentEquip(account()->getEquip(uid));
    }
    void openInfoAndItsReplaceList(uint64_t uid)
    {
        openInfo(uid);
        tap(kTihuan.x, kTihuan.y);
        ASSERT_NE(top<EquipReplaceTableControl>(), nullptr);
    }

    // The list of the sword hero 1 wears: the sword, the dagger hero 2 wears, the loose ones.
    void openSwordsReplaceList()
    {
        openInfoAndItsReplaceList(10);
        ASSERT_EQ(uidsOf(top<EquipReplaceTableControl>()->getItems()),
                  (std::vector<uint64_t>{10, 20, 26, 25, 24, 23, 22, 21}));
    }
    // The row's choice sends the reloaded item's uid.
    void tapReplaceOnTheSecondRow()
    {
        EquipReplaceCell* row = replaceRow(1);
        ASSERT_NE(row, nullptr);
        reply("PUT", "characters/1/equipments", HttpReply::json(200, R"({"force": 4321})"));
        tapIn(row, kRowReplace);
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr) << "closed on the choice";
        deliverAll();
        const Json::Value body = lastBody("PUT", "characters/1/equipments");
        EXPECT_EQ(body["equipments"][0]["uid"].asUInt64(), 27u);
        EXPECT_EQ(account()->getHero(1)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), account()->getEquip(27));
        EXPECT_EQ(textOf(top<EquipCardInfoControl>()->getLevelLabel()), "18");
    }
    // The row's card opens the reloaded item's info over the list; both close as tapped.
    void tapTheSecondRowsCard()
    {
        EquipReplaceCell* row = replaceRow(1);
        ASSERT_NE(row, nullptr);
        tapIn(row, kRowCard);
        EquipCardInfoControl* info = top<EquipCardInfoControl>();
        ASSERT_NE(info->getEquipment(), nullptr);
        EXPECT_EQ(info->getEquipment()->m_UID, 27u);
        EXPECT_EQ(textOf(info->getLevelLabel()), "18");
        tap(kInfoClose.x, kInfoClose.y);
        ASSERT_NE(top<EquipCardInfoControl>(), nullptr);
        EXPECT_EQ(top<EquipCardInfoControl>()->getEquipment()->m_UID, 10u) << "the sword's info, under the list";
        tap(kBeside.x, kBeside.y);
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
    }
    // Rows scrolled into view show the reloaded items; the worn one's button stays off; a tap
    // beside closes the list.
    void scrollToTheLastRow()
    {
        EXPECT_FALSE(replaceRow(0)->getReplaceMenuItem()->isEnabled());
        cc::CCRefPtr<cc::CCTouch> finger = touchDown(320, 350);
        for (float y = 400; y <= 650; y += 50)
            touchMove(finger.get(), 320, y);
        touchUp(finger.get());
        tick(1.0f);
        EquipReplaceCell* last = replaceRow(7);
        ASSERT_NE(last, nullptr);
        ASSERT_NE(last->getEquipment(), nullptr);
        EXPECT_EQ(last->getEquipment()->m_UID, 21u);
        EXPECT_EQ(last->getCardAvatar()->getLevelLabel()->getString(), std::string("12"));
        EXPECT_EQ(uidsOf(top<EquipReplaceTableControl>()->getItems()),
                  (std::vector<uint64_t>{10, 27, 26, 25, 24, 23, 22, 21}));
        tap(kBeside.x, kBeside.y);
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
    }

    struct Picked {
        uint64_t uid = 0;
        unsigned int level = 0;
    } picked;
    // The list of a hero card's empty weapon slot, through the hero screens' link.
    void openReplaceListForAnEmptySlot()
    {
        const unsigned rows = HeroLinks::shared().openPickEquip(EquipAttribute::kEquipTypeWeapon, [this](EquipAttribute* item) {
            picked = {item->m_UID, unsigned(item->m_Level)};
        });
        ASSERT_EQ(rows, 8u);
    }
    void pickFromTheEmptySlotsList()
    {
        EquipReplaceCell* row = replaceRow(1);
        ASSERT_NE(row, nullptr);
        tapIn(row, kRowReplace);
        EXPECT_EQ(picked.uid, 27u);
        EXPECT_EQ(picked.level, 18u);
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
    }

    // Opened for what the reload takes away: both are closed, and taps there open nothing.
    void openReplaceListOfTheGoneDagger() { openInfoAndItsReplaceList(20); }
    void openReplaceListForTheGoneHero()
    {
        EquipReplaceTableControl* list = EquipReplaceTableControl::control();
        ASSERT_NE(list, nullptr);
        list->setWearer(account()->getHero(2));
        list->addEquip(nullptr, EquipAttribute::kEquipTypeArmour);
        list->show();
    }
    void checkListAndInfoClosed()
    {
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
        EXPECT_EQ(top<EquipCardInfoControl>(), nullptr);
        tap(kTihuan.x, kTihuan.y);
        tap(kBeside.x, kBeside.y);
        EXPECT_EQ(top<EquipCardInfoControl>(), nullptr);
    }

    // Opened for the armour on hero 1, which the reload puts on hero 3: the list closes; the
    // info stays, showing the armour as reloaded.
    void openArmoursReplaceList() { openInfoAndItsReplaceList(11); }
    void checkListClosedOverTheInfo()
    {
        EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
        EquipCardInfoControl* info = top<EquipCardInfoControl>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(textOf(info->getLevelLabel()), "3");
        tap(kInfoClose.x, kInfoClose.y);
        EXPECT_EQ(top<EquipCardInfoControl>(), nullptr);
    }

    void openSwordsInfo() { openInfo(10); }
    void strengthenFromTheInfo()
    {
        EquipCardInfoControl* info = top<EquipCardInfoControl>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(textOf(info->getLevelLabel()), "5");
        tap(kQianghua.x, kQianghua.y);
        deliverAll();
        EquipUpgradeControl* upgrade = top<EquipUpgradeControl>();
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->getEquipUid(), 10u);
        EXPECT_EQ(textOf(upgrade->getLevelLabel()), "等级: 5");
    }

    void openSwordsStrengthening()
    {
        EquipUpgradeControl* upgrade = EquipUpgradeControl::control();
        ASSERT_NE(upgrade, nullptr);
        upgrade->presentEquip(account()->getEquip(10));
        deliverAll();
    }
    void strengthenTheSword()
    {
        EquipUpgradeControl* upgrade = top<EquipUpgradeControl>();
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(textOf(upgrade->getLevelLabel()), "等级: 5");
        reply("PUT", "equipments/10/level",
              HttpReply::json(200, R"({"coppers": 100, "force": 9, "equipment": {"uid": 10, "level": 6, "force": [{"amount": 150}]}})"));
        tap(kStrengthen.x, kStrengthen.y);
        deliverAll();
        EXPECT_EQ(account()->getEquip(10)->m_Level, 6u);
        EXPECT_EQ(textOf(upgrade->getLevelLabel()), "等级: 6");
    }

    EquipAssetsTableControl* page() { return panelOnHome<EquipAssetsTableControl>(); }
    void openPage()
    {
        MainMenu* home = openHome();
        ASSERT_NE(home, nullptr);
        home->startWithEquipTable();
        settle();
        ASSERT_NE(page(), nullptr);
    }
    // The weapon rows as reloaded; a row's card and strengthen button open the reloaded item.
    void useTheWeaponRows()
    {
        EquipTableResponder* weapons = page()->getEquipResponder(EquipAttribute::kEquipTypeWeapon);
        EXPECT_EQ(uidsOf(weapons->getItems()), (std::vector<uint64_t>{10, 27, 26, 25, 24, 23, 22, 21}));
        auto* row = dynamic_cast<EquipInfoControl*>(weapons->getTableView()->cellAtIndex(1));
        ASSERT_NE(row, nullptr);
        tapIn(row, kRowCard);
        EquipCardInfoControl* info = top<EquipCardInfoControl>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(textOf(info->getNameLabel()), "Dagger");
        EXPECT_EQ(textOf(info->getLevelLabel()), "18");
        tap(kInfoClose.x, kInfoClose.y);
        EXPECT_EQ(top<EquipCardInfoControl>(), nullptr);
        auto* first = dynamic_cast<EquipInfoControl*>(weapons->getTableView()->cellAtIndex(0));
        ASSERT_NE(first, nullptr);
        tapOn(first->getQianghuaMenuItem());
        deliverAll();
        EquipUpgradeControl* upgrade = top<EquipUpgradeControl>();
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(textOf(upgrade->getLevelLabel()), "等级: 5");
    }

    void openPieceTab()
    {
        openPage();
        if (!HasFatalFailure())
            page()->onPieceTab(page()->getPieceTabMenuItem());
    }
    void combineTheDaggerPieces()
    {
        EquipPieceTableResponder* pieces = page()->getPieceResponder(EquipAttribute::kEquipTypeWeapon);
        ASSERT_EQ(pieces->getRows().size(), 1u);
        auto* row = dynamic_cast<EquipPieceInfoControl*>(pieces->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(textOf(row->getOwnedLabel()), "7");
        reply("POST", "pieces/604/equipment",
              HttpReply::json(200, R"({"equipment": {"uid": 30, "model": 604, "level": 1}, "piece": {"model": 604, "amount": 2}})"));
        tapOn(row->getHechengMenuItem());
        deliverAll();
        EXPECT_NE(account()->getEquip(30), nullptr);
        row = dynamic_cast<EquipPieceInfoControl*>(pieces->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(textOf(row->getOwnedLabel()), "2");
    }
};

class EquipmentScreenAcrossReload : public EquipmentReloadScreensTest,
                                    public ::testing::WithParamInterface<EquipmentReloadScreensTest::OpenScreen> {};

TEST_P(EquipmentScreenAcrossReload, FollowsTheReloadedRecord)
{
    (this->*GetParam().open)();
    if (HasFatalFailure())
        return;
    reload(after());
    ASSERT_EQ(account()->getEquip(10)->m_Level, 5u) << "the record was taken";
    drawnAt(320, 480);
    (this->*GetParam().driveAndCheck)();
    drawnAt(320, 480);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The reload lands and the rows are tapped before the next frame: the list, whose armour is
// now hero 3's, chooses nothing for hero 3; the helm's card shows the helm as reloaded; the
// list closes on that frame.
TEST_F(EquipmentReloadScreensTest, TapsBeforeTheFrameAfterAReloadReadNoFreedItem)
{
    openArmoursReplaceList();
    ASSERT_FALSE(HasFatalFailure());
    load(after());
    EquipReplaceCell* helm = replaceRow(1);
    ASSERT_NE(helm, nullptr);
    tapIn(helm, kRowReplace);
    tapIn(helm, kRowCard);
    EquipCardInfoControl* info = top<EquipCardInfoControl>();
    ASSERT_NE(info->getEquipment(), nullptr);
    EXPECT_EQ(info->getEquipment()->m_UID, 12u);
    deliverAll();
    EXPECT_EQ(count("PUT", "characters/3/equipments"), 0u);
    EXPECT_EQ(top<EquipReplaceTableControl>(), nullptr);
}

// The same on the equipment page: the card of the dagger the reload took opens nothing; the
// next one's opens it as reloaded, the sword's strengthen button the sword as reloaded; the
// rows are the reloaded ones on the frame after.
TEST_F(EquipmentReloadScreensTest, PageRowsTappedBeforeTheFrameAfterAReloadOpenTheReloadedItems)
{
    openPage();
    ASSERT_FALSE(HasFatalFailure());
    EquipTableResponder* weapons = page()->getEquipResponder(EquipAttribute::kEquipTypeWeapon);
    load(after());
    const auto row = [weapons](unsigned int index) {
        return dynamic_cast<EquipInfoControl*>(weapons->getTableView()->cellAtIndex(index));
    };
    ASSERT_TRUE(row(0) && row(1) && row(2));
    tapIn(row(1), kRowCard);
    EXPECT_EQ(top<EquipCardInfoControl>(), nullptr) << "dagger 20 is gone";
    tapIn(row(2), kRowCard);
    ASSERT_NE(top<EquipCardInfoControl>(), nullptr);
    EXPECT_EQ(textOf(top<EquipCardInfoControl>()->getLevelLabel()), "17");
    tap(kInfoClose.x, kInfoClose.y);
    tapOn(row(0)->getQianghuaMenuItem());
    deliverAll();
    ASSERT_NE(top<EquipUpgradeControl>(), nullptr);
    EXPECT_EQ(textOf(top<EquipUpgradeControl>()->getLevelLabel()), "等级: 5");
    EXPECT_EQ(uidsOf(weapons->getItems()), (std::vector<uint64_t>{10, 27, 26, 25, 24, 23, 22, 21}));
}

INSTANTIATE_TEST_SUITE_P(EquipmentScreens, EquipmentScreenAcrossReload,
                         ::testing::ValuesIn(EquipmentReloadScreensTest::screensToReload()),
                         [](const ::testing::TestParamInfo<EquipmentReloadScreensTest::OpenScreen>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
