// The equipment page on the home menu against the loopback server: its six tables, tabs and
// swipes, the rows, combining a piece into a new item, and the sale page with its 64-bit
// total and its sale by uid.
#include <functional>

#include "EquipmentTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkError.h"
#include "Network/ReplyCheck.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipPieceInfoControl.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipInfoControl.h"
#include "Screens/Equipment/EquipPieceTableResponder.h"
#include "Screens/Equipment/EquipSellCell.h"
#include "Screens/Equipment/EquipSellTableControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/Equipment/HechengEffectControl.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/SunMoonStarControl.h"

using namespace equiptest;
using cc::extension::CCTableView;

namespace {

// Fixture for the equipment page. It builds on EquipmentTest with helpers that open the page from
// the home menu, report which of the six tables are visible, turn item lists into uid lists for
// order checks, and replay a drag gesture.
class EquipmentPageTest : public EquipmentTest {
protected:
    // The home menu with the equipment page entered, as its button opens it.
    EquipAssetsTableControl* openPage()
    {
        // openHome can yield null. Passing that on as nullptr lets each test stop at its ASSERT_NE
        // instead of dereferencing it.
        MainMenu* home = openHome();
        if (!home)
            return nullptr;
        // Enters the page the way its home-menu button does. settle() then lets the panel finish
        // building before panelOnHome looks it up.
        home->startWithEquipTable();
        settle();
        return panelOnHome<EquipAssetsTableControl>();
    }
    // The visible tables' indices (0-2 equipment, 3-5 pieces).
    static std::vector<int> visibleTables(EquipAssetsTableControl* page)
    {
        // The result holds indices into getTables(). Comparing it as a whole vector checks that
        // the expected table is shown and that no other one is.
        std::vector<int> shown;
        for (size_t i = 0; i < page->getTables().size(); ++i)
            if (page->getTables()[i]->isVisible())
                shown.push_back(int(i));
        return shown;
    }

    // Keeps the responder's order, so a sort order can be compared against a literal uid list.
    static std::vector<unsigned long long> uidsOf(const std::vector<EquipAttribute*>& items)
    {
        std::vector<unsigned long long> uids;
        for (EquipAttribute* each : items)
            uids.push_back(each->m_UID);
        return uids;
    }

    // A drag by (dx, dy) over the middle of the tables.
    void swipe(float dx, float dy)
    {
        // Touches down at (320, 480), moves halfway, then moves the full distance before lifting.
        // swipe(-40, 0), for example, moves to 300 and then to 280, so the page sees an
        // intermediate move as well as the end point.
        cc::CCRefPtr<cc::CCTouch> touch = touchDown(320, 480);
        touchMove(touch.get(), 320 + dx / 2, 480 + dy / 2);
        touchMove(touch.get(), 320 + dx, 480 + dy);
        touchUp(touch.get());
    }
};

// The weapon table lists the archer's worn dagger (uid 4) first. The loose rows follow: swords uid
// 3 (level 5) and uid 2 (level 1), then dagger uid 1 at level 9. The level-9 dagger comes after a
// level-1 sword, so level is not the first sort key. The star counts checked below are 5 for the
// sword and 2 for the dagger.
TEST_F(EquipmentPageTest, OpensOnTheWeaponItemsWornFirstThenStrongestAndTabsSwitchTheTables)
{
    // Hero 1 becomes the wearer passed to item(4, ...). The last argument of item() is the wearer,
    // and the third is the level.
    CharacterAttribute* archer = hero(1, kHeroA);
    item(1, kDagger, 9);
    item(2, kSword, 1);
    item(3, kSword, 5);
    item(4, kDagger, 1, archer);
    item(5, kArmour);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    // Three equipment tables (indices 0-2) and three piece tables (3-5), one per sub-tab.
    ASSERT_EQ(page->getTables().size(), 6u);
    EXPECT_EQ(page->getCurrentTab(), page->getEquipTabMenuItem());
    EXPECT_EQ(page->getCurrentSubTab(), page->getWeaponMenuItem());
    EXPECT_EQ(visibleTables(page), std::vector<int>{0});
    EXPECT_EQ(uidsOf(page->getCurrentEquipResponder()->getItems()), (std::vector<unsigned long long>{4, 3, 2, 1}));
    // Responder 3 is the accessory item list, and no accessory is held. Its table view has no
    // child cells at all, not even a placeholder row.
    EXPECT_TRUE(page->getEquipResponder(3)->getItems().empty());
    EXPECT_EQ(page->getEquipResponder(3)->getTableView()->getContainer()->getChildrenCount(), 0u);

    // The first row, worn by the archer.
    auto* row = dynamic_cast<EquipInfoControl*>(page->getTables()[0]->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(textOf(row->getNameLabel()), "Dagger");
    EXPECT_EQ(textOf(row->getLevelLabel()), "等级:1");
    EXPECT_EQ(textOf(row->getEquipStateLabel()), "装备于Archer");
    EXPECT_EQ(textOf(row->getValueLabel()), "20");
    EXPECT_TRUE(row->getEffectTypeIcon()->isFrameDisplayed(frame("QUV_UI_List_Icon_Attack.png")));
    EXPECT_EQ(row->getStarControl()->getChildrenCount(), 2u);
    // Row 1 is the loose level-5 sword. Its state label is empty because nobody wears it, and it
    // shows five stars.
    auto* loose = dynamic_cast<EquipInfoControl*>(page->getTables()[0]->cellAtIndex(1));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(textOf(loose->getEquipStateLabel()), "");
    EXPECT_EQ(loose->getStarControl()->getChildrenCount(), 5u);

    // Each step picks a tab and then a sub-tab, and names the one table that should then be
    // visible. titleScale is the title background's x scale: -1 (mirrored) on the piece tab and 1
    // on the equipment tab.
    const struct {
        const char* tab;
        cc::CCMenuItemImage* subTab;
        std::vector<int> visible;
        float titleScale;
    } steps[] = {{"piece", page->getWeaponMenuItem(), {3}, -1.0f},
                 {"piece", page->getAccessoryMenuItem(), {5}, -1.0f},
                 {"equip", page->getAccessoryMenuItem(), {2}, 1.0f},
                 {"equip", page->getArmorMenuItem(), {1}, 1.0f}};
    // The tab is set before the sub-tab, so the sub-tab picks the table within the newly chosen
    // tab. Step 3, for instance, goes from the piece accessories (table 5) to the equipment
    // accessories (table 2).
    for (const auto& step : steps) {
        if (std::string(step.tab) == "piece")
            page->onPieceTab(page->getPieceTabMenuItem());
        else
            page->onEquipTab(page->getEquipTabMenuItem());
        page->onSubTitleTab(step.subTab);
        EXPECT_EQ(visibleTables(page), step.visible) << step.tab;
        EXPECT_FLOAT_EQ(page->getTitleBackground()->getScaleX(), step.titleScale);
        // Exactly one of the two current responders is set, and it belongs to the tab in use.
        EXPECT_EQ(page->getCurrentEquipResponder() != nullptr, std::string(step.tab) == "equip");
        EXPECT_EQ(page->getCurrentPieceResponder() != nullptr, std::string(step.tab) == "piece");
        EXPECT_TRUE(page->getCurrentTab()->isSelected());
        EXPECT_TRUE(step.subTab->isSelected());
    }
    // After the loop the equipment tab and the armour sub-tab are the selected ones. The piece tab
    // and the weapon sub-tab read as unselected, so tabs within a group are exclusive.
    EXPECT_FALSE(page->getPieceTabMenuItem()->isSelected());
    EXPECT_FALSE(page->getWeaponMenuItem()->isSelected());

    // The armour table holds only item 5, which no earlier step had placed on view.
    page->onSubTitleTab(page->getArmorMenuItem());
    EXPECT_EQ(uidsOf(page->getCurrentEquipResponder()->getItems()), (std::vector<unsigned long long>{5}));
}

// A swipe moves the sub-tab only when its horizontal distance is above 20 and above 1.5 times its
// vertical distance. A negative dx steps right (weapon, armour, accessory) and a positive dx steps
// left. Each end of the row is a stop.
TEST_F(EquipmentPageTest, SwipesStepThroughTheSubTabsOnlyPastTheThresholds)
{
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    cc::CCMenuItemImage* weapon = page->getWeaponMenuItem();
    cc::CCMenuItemImage* armour = page->getArmorMenuItem();
    cc::CCMenuItemImage* accessory = page->getAccessoryMenuItem();
    const struct {
        float dx, dy;
        cc::CCMenuItemImage* before;
        cc::CCMenuItemImage* after;
    } cases[] = {
        {-25, 20, weapon, weapon},     // 25 is not more than 1.5 x 20
        {-25, 16, weapon, armour},     // it is more than 1.5 x 16
        {-20, 0, armour, armour},      // not more than 20
        {-21, 0, armour, accessory},
        {-60, 0, accessory, accessory},  // nothing right of the accessories
        {60, 10, accessory, armour},
        {60, -10, armour, weapon},
        {60, 0, weapon, weapon},       // nothing left of the weapons
    };
    // Each case states its starting sub-tab. The ASSERT catches a cascade if an earlier case left
    // a different selection.
    for (const auto& each : cases) {
        ASSERT_EQ(page->getCurrentSubTab(), each.before) << each.dx << "," << each.dy;
        swipe(each.dx, each.dy);
        EXPECT_EQ(page->getCurrentSubTab(), each.after) << each.dx << "," << each.dy;
        // Re-applies the expected sub-tab, so the next case starts from a known selection even if
        // the swipe check above failed.
        page->onSubTitleTab(each.after);
    }

    // On the piece tab a swipe changes the piece table and keeps the tab.
    page->onPieceTab(page->getPieceTabMenuItem());
    swipe(-40, 0);
    EXPECT_EQ(page->getCurrentTab(), page->getPieceTabMenuItem());
    EXPECT_EQ(page->getCurrentSubTab(), armour);
    EXPECT_EQ(visibleTables(page), std::vector<int>{4});
}

// A piece row is combinable when the owned count reaches its quality's count. The combinable rows
// sort first, and within those the purple sword comes before the dagger. Blue has no count, so the
// charm row is combinable even though one piece is held.
TEST_F(EquipmentPageTest, PieceRowsSortCombinableFirstAndAnUncountedQualityIsAlwaysCombinable)
{
    // Counts: white 5, green 10, purple 40; blue has none.
    account()->m_Equippieces = {{kSword, 40}, {kDagger, 7}, {kArmour, 3}, {kHelm, 50}, {kCharm, 1}};
    item(1, kSword);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    page->onPieceTab(page->getPieceTabMenuItem());
    const struct {
        int type;
        std::vector<unsigned int> models;
        std::vector<bool> combinable;
    } cases[] = {{1, {kSword, kDagger}, {true, true}},   // both combinable: purple first
                 {2, {kHelm, kArmour}, {true, false}},
                 {3, {kCharm}, {true}}};                   // blue: no count, always combinable
    // Piece responders are numbered 1-3 for weapon, armour and accessory, while their tables are
    // getTables()[3..5].
    for (const auto& each : cases) {
        const std::vector<EquipPieceInfoModel>& rows = page->getPieceResponder(each.type)->getRows();
        ASSERT_EQ(rows.size(), each.models.size()) << each.type;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].m_ModelId, each.models[i]) << each.type;
            EXPECT_EQ(rows[i].m_Combinable, each.combinable[i]) << each.type;
        }
    }
    // Table 5, row 0 is the charm. Its combine button shows, and its hint names a required count
    // of 0, since blue has none.
    auto* charm = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[5]->cellAtIndex(0));
    ASSERT_NE(charm, nullptr);
    EXPECT_TRUE(charm->getHechengMenuItem()->isVisible());
    EXPECT_EQ(textOf(charm->getHintLabel()), "收集0个可合成");
    // Table 3, row 0 is the sword. The owned label and the hint's count both read 40, and the hint
    // names the item the pieces make.
    auto* sword = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->getHechengMenuItem()->isVisible());
    EXPECT_EQ(textOf(sword->getNameLabel()), "Sword碎片");
    EXPECT_EQ(textOf(sword->getOwnedLabel()), "40");
    EXPECT_EQ(textOf(sword->getHintLabel()), "收集40个可合成");
    EXPECT_EQ(textOf(sword->getHintNameLabel()), "Sword");
    EXPECT_EQ(sword->getStarControl()->getChildrenCount(), 5u);

    // The piece card opens the level-1 item's info, without operations.
    sword->onEquipItem(nullptr);
    EquipCardInfoControl* preview = shown<EquipCardInfoControl>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(textOf(preview->getLevelLabel()), "1");
    EXPECT_FALSE(preview->getOperateMenu()->isVisible());
    // The preview is not bound to an item the account holds. An equipment notification neither
    // closes nor replaces it.
    account()->notifyObservers(GameAchievement::kEquips);  // a preview follows no account
    EXPECT_EQ(shown<EquipCardInfoControl>(), preview);
}

// Combining the 40 helm pieces yields a level-1 item with uid 77. It goes to the top of the armour
// list, ahead of armours at levels 3 and 1, even while the piece tab stays on screen.
TEST_F(EquipmentPageTest, APieceCombinesIntoAnItemThatAppearsSortedInItsTable)
{
    account()->m_Equippieces = {{kHelm, 40}, {kArmour, 12}};
    item(1, kArmour, 3);
    item(2, kArmour, 1);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    page->onPieceTab(page->getPieceTabMenuItem());
    page->onSubTitleTab(page->getArmorMenuItem());
    // Table 4, row 0 is the helm row, because it is combinable and sorts ahead of the armour
    // pieces.
    auto* helmRow = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[4]->cellAtIndex(0));
    ASSERT_NE(helmRow, nullptr);
    ASSERT_EQ(helmRow->getRow().m_ModelId, kHelm);

    // The reply is queued before the tap. The request path carries the piece's model id, which
    // matches the "model" fields of the reply. The reply's piece amount of 0 becomes the new
    // count.
    reply("POST", "pieces/605/equipment",
          HttpReply::json(200, R"({"equipment": {"uid": 77, "model": 605, "level": 1}, "piece": {"model": 605, "amount": 0}})"));
    helmRow->onHecheng(nullptr);
    deliverAll();
    // Only one POST goes out for a single tap.
    EXPECT_EQ(count("POST", "pieces/605/equipment"), 1u);
    // The purple helm heads the armour table, though the piece tab is shown.
    EXPECT_EQ(uidsOf(page->getEquipResponder(2)->getItems()), (std::vector<unsigned long long>{77, 1, 2}));
    // The last combination of a kind takes its row away.
    ASSERT_EQ(page->getPieceResponder(2)->getRows().size(), 1u);
    EXPECT_EQ(page->getPieceResponder(2)->getRows()[0].m_ModelId, kArmour);
    EXPECT_EQ(account()->getEquippieceAmount(kHelm), 0);

    // The effect shows the new item 0.63 s in and goes 0.7 s after its light (1 s) ends.
    HechengEffectControl* effect = shown<HechengEffectControl>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->getAvatar()->isFrameDisplayed(frame("QUV_Equip_605.png")));
    EXPECT_FALSE(effect->getAvatar()->isVisible());
    tick(0.6f);
    EXPECT_FALSE(effect->getAvatar()->isVisible());
    tick(0.1f);
    EXPECT_TRUE(effect->getAvatar()->isVisible());
    // The centre pixel is purple while the new item's avatar is on screen.
    EXPECT_EQ(drawnAt(320, 480), uitest::kPurple);
    tick(0.95f);
    EXPECT_NE(shown<HechengEffectControl>(), nullptr);
    tick(0.1f);
    EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
    // No network indicator is left behind once the request and the effect are done.
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// An animation list with one 0.2 s frame makes the light end before the 0.63 s avatar delay. The
// avatar still shows between 0.6 s and 0.65 s. At 0.95 s the effect is gone, past 0.2 s plus the
// 0.7 s fade, which is 0.9 s.
TEST_F(EquipmentPageTest, ACombineEffectShorterThanTheItemsDelayStillShowsTheItemAndEnds)
{
    write("HechengAnimation.plist", uitest::animationList({{"QUV_Hecheng", {"hecheng1.png"}, 0.2}}));
    HechengEffectControl* effect = HechengEffectControl::control();
    ASSERT_NE(effect, nullptr);
    effect->presentEquip(int(kHelm));
    tick(0.6f);
    EXPECT_FALSE(effect->getAvatar()->isVisible());
    tick(0.05f);
    EXPECT_TRUE(effect->getAvatar()->isVisible());
    tick(0.3f);  // the light's 0.2 s and the background's 0.7 s fade are over
    EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
}

// Three ways a combine request can fail. Two are 200 answers missing their parts, which show the
// unreadable-reply words. The third is a 403 whose error message becomes the hint. In each case
// the account keeps its nine dagger pieces and gains no item.
TEST_F(EquipmentPageTest, CombineRepliesWithoutTheirPartsOrRefusedChangeNothing)
{
    account()->m_Equippieces = {{kDagger, 9}};
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    const struct {
        int status;
        const char* body;
        const char* hint;
    } cases[] = {{200, R"({"equipment": {}, "piece": {}})", ReplyReading::kUnreadableWords},
                 {200, R"({"equipments": [], "pieces": []})", ReplyReading::kUnreadableWords},
                 {403, nullptr, "碎片数量不足"}};
    for (const auto& each : cases) {
        // Counts and queued replies start anew each round, so each case sees only its own request.
        freshServer();
        // Clears the hint left by the previous case, so hint() reads this case's hint alone.
        HintControl::hideHint();
        reply("POST", "pieces/604/equipment",
              HttpReply::json(each.status, each.body ? each.body : error(403, 4071, "碎片数量不足")));
        auto* row = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        row->onHecheng(nullptr);
        deliverAll();
        EXPECT_TRUE(account()->m_Equips.empty());
        EXPECT_EQ(account()->getEquippieceAmount(kDagger), 9);
        EXPECT_EQ(hint(), each.hint);
        EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A combination whose item takes a uid the account cannot take (held, or 0), whose
// pieces left are negative, or whose item's model the tables lack, changes nothing: the
// items and the pieces stay, no effect, and the record is fetched again.
TEST_F(EquipmentPageTest, ACombinationTheAccountCannotTakeChangesNothing)
{
    // The account holds sword uid 1, so uid 1 collides with it. Uid 0, an amount of -1 and model
    // 999 are the other three refusals. Each one leaves the single sword and the nine pieces
    // untouched.
    account()->m_Equippieces = {{kDagger, 9}};
    item(1, kSword, 2);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    const char* const refused[] = {
        R"({"equipment": {"uid": 1, "model": 604, "level": 1}, "piece": {"model": 604, "amount": 0}})",
        R"({"equipment": {"uid": 0, "model": 604, "level": 1}, "piece": {"model": 604, "amount": 0}})",
        R"({"equipment": {"uid": 78, "model": 604, "level": 1}, "piece": {"model": 604, "amount": -1}})",
        R"({"equipment": {"uid": 78, "model": 999, "level": 1}, "piece": {"model": 604, "amount": 4}})",
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        freshServer();
        reply("POST", "pieces/604/equipment", HttpReply::json(200, body));
        auto* row = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        row->onHecheng(nullptr);
        deliverAll();
        ASSERT_EQ(account()->m_Equips.size(), 1u);
        EXPECT_EQ(account()->m_Equips[0]->m_ID, kSword);
        EXPECT_EQ(account()->getEquippieceAmount(kDagger), 9);
        EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
        // Exactly one player fetch per round shows the record was asked for again after the
        // refusal.
        EXPECT_EQ(count("GET", "players"), 1u);
        // Closes whatever alert the refusal raised, so the next round starts with none.
        dismissAlerts();
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// Every part a combination's reply carries is needed: without the item made or the pieces
// left, or a part of either, the reply cannot be read. Nothing of it is taken, the player
// reads so, and the record is fetched again at once.
TEST_F(EquipmentPageTest, ACombinationWithoutAPartOfItsReplyChangesNothingAndFetchesTheRecord)
{
    account()->m_Equippieces = {{kDagger, 9}};
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    // The full reply has two objects with 3 and 2 fields. Dropping each of them, or each field
    // alone, gives 2 + 3 + 2 = 7 variants.
    const std::vector<replyparts::Without> cases = replyparts::eachPartMissing(
        R"({"equipment": {"uid": 77, "model": 604, "level": 1}, "piece": {"model": 604, "amount": 4}})");
    ASSERT_EQ(cases.size(), 7u);
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        freshServer();
        HintControl::hideHint();
        reply("POST", "pieces/604/equipment", HttpReply::json(200, c.body));
        auto* row = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        row->onHecheng(nullptr);
        deliverAll();
        // Every variant shows the unreadable words, takes neither item nor pieces, and triggers
        // one player fetch.
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        EXPECT_TRUE(account()->m_Equips.empty());
        EXPECT_EQ(account()->getEquippieceAmount(kDagger), 9);
        EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
        EXPECT_EQ(count("GET", "players"), 1u);
        dismissAlerts();
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The item row's card opens view-only info. Its strengthen button sends the level preview request
// for uid 1, and the upgrade popup opens for that same uid.
TEST_F(EquipmentPageTest, RowsOpenTheStrengthenPopupAndTheViewOnlyInfo)
{
    item(1, kSword, 2);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    auto* row = dynamic_cast<EquipInfoControl*>(page->getTables()[0]->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    row->onEquipItem(nullptr);
    EquipCardInfoControl* info = shown<EquipCardInfoControl>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->getOperateMenu()->isVisible());
    // Closes the info popup so that shown<EquipUpgradeControl>() later finds the popup opened by
    // the strengthen tap.
    info->onClose(nullptr);

    reply("PUT", "equipments/1/level/preview",
          HttpReply::json(200, R"({"price": {"amount": 10}, "equipment": {"level": 3, "force": [{"amount": 120}]}})"));
    row->onQianghua(nullptr);
    deliverAll();
    EquipUpgradeControl* popup = shown<EquipUpgradeControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getEquipUid(), 1u);
}

// Fixture for the sale page, which is opened from the equipment page's sell button.
class EquipmentSalePageTest : public EquipmentPageTest {
protected:
    EquipSellTableControl* openSalePage(EquipAssetsTableControl* page)
    {
        // deliverAll lets any valuation request the page sends be answered before settle() and the
        // lookup.
        page->onSellMenuItem(nullptr);
        deliverAll();
        settle();
        return panelOnHome<EquipSellTableControl>();
    }

    // Simulates a tap by calling the table's touch handler with the cell currently at that row.
    // Tapping a selected row deselects it.
    void select(EquipSellTableControl* sale, unsigned int row)
    {
        CCTableView* table = sale->getTableView();
        sale->tableCellTouched(table, table->cellAtIndex(row));
    }
};

// Only items 1, 3 and 4 lack a price, so only they are sent for valuation. Uid 4's reply price of
// 4000000000 exceeds an int and is dropped, leaving 0. Uid 99 in the reply is not held. The list
// puts unworn items weakest first and the worn sword last.
TEST_F(EquipmentSalePageTest, ValuesUnpricedItemsListsThemWeakestFirstAndTotalsTheSelectionIn64Bits)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    item(1, kSword, 5, archer);
    item(2, kDagger, 1)->updateSellPrice(4000000000u);
    item(3, kArmour, 1);
    item(4, kHelm, 2);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    reply("PUT", "equipments/valuation",
          HttpReply::json(200, R"({"equipments": [{"uid": 1, "price": {"amount": 500}}, {"uid": 3, "price": {"amount": 100}},
                                                  {"uid": 4, "price": {"amount": 4000000000}}, {"uid": 99, "price": {"amount": 7}}]})"));
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    // Only the unpriced items were asked for.
    const Json::Value asked = lastBody("PUT", "equipments/valuation");
    ASSERT_EQ(asked["equipments"].size(), 3u);
    EXPECT_EQ(asked["equipments"][0].asUInt64(), 1u);
    EXPECT_EQ(asked["equipments"][1].asUInt64(), 3u);
    EXPECT_EQ(asked["equipments"][2].asUInt64(), 4u);
    // A price beyond an int is not taken; unworn and weakest first, the worn sword last.
    EXPECT_EQ(account()->getEquip(4)->getSellPrice(), 0u);
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 3, 4, 1}));
    auto* last = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(3));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(textOf(last->getEquipStateLabel()), "装备于Archer");
    EXPECT_EQ(textOf(last->getPriceLabel()), "500");

    // Rows 0 and 1 are uids 2 and 3, each now priced 4000000000. Their total of 8000000000 is
    // above 2^32 (4294967296), so the label shows the sum only because it is kept in 64 bits.
    account()->getEquip(3)->updateSellPrice(4000000000u);
    select(sale, 0);
    select(sale, 1);
    EXPECT_EQ(textOf(sale->getSelectedCountLabel()), "2");
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "8000000000");
    // Tapping row 3 twice selects and then deselects it, which leaves the count at 2 and the total
    // unchanged.
    select(sale, 3);
    select(sale, 3);  // selecting and deselecting the same row changes nothing
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "8000000000");
    EXPECT_EQ(sale->getSelectedCount(), 2u);

    // Drawn: a selected row shows the chosen background.
    auto* first = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedStateIcon()->isVisible());
    // Converts a point inside the cell into world space, so the pixel check reads the cell's
    // background where it is actually drawn.
    const cc::CCPoint corner = first->convertToWorldSpace(cc::CCPoint(270, 70));
    EXPECT_EQ(drawnAt(corner.x, corner.y), kSelectedRow);
}

// Every item already has a price, so opening the page sends no valuation. The worn sword can be
// selected and sold along with the others.
TEST_F(EquipmentSalePageTest, ABulkSaleSendsTheSelectedUidsAndUpdatesTheCopper)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    for (unsigned long long uid : {1ull, 2ull, 3ull})
        item(uid, kDagger, int(uid))->updateSellPrice(unsigned(100 * uid));
    item(4, kSword, 1, archer)->updateSellPrice(900);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(count("PUT", "equipments/valuation"), 0u) << "every price is known";
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{1, 2, 3, 4}));

    // Selling with nothing selected only shows a hint. No confirmation alert is raised.
    sale->onSell(nullptr);
    EXPECT_EQ(hint(), "请选择要出售的装备");
    EXPECT_TRUE(alerts().empty());

    select(sale, 3);  // the worn sword sells too
    select(sale, 0);
    sale->onSell(nullptr);
    ASSERT_EQ(alerts(), std::vector<std::string>{"你确定要出售这些装备吗？"});
    reply("DELETE", "equipments",
          HttpReply::json(200, R"({"coppers": 6000, "price": {"money": "copper", "amount": 1000}})"));
    // Scans the running scene's children and keeps the last AlertControl found, which is the
    // confirmation just raised.
    AlertControl* alert = nullptr;
    cc::CCArray* children = cc::CCDirector::sharedDirector()->getRunningScene()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* found = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
            alert = found;
    ASSERT_NE(alert, nullptr);
    alert->onConfirm(nullptr);
    deliverAll();

    // The body lists uid 1 before uid 4, even though row 3 (uid 4) was tapped first.
    const Json::Value sold = lastBody("DELETE", "equipments");
    ASSERT_EQ(sold["equipments"].size(), 2u);
    EXPECT_EQ(sold["equipments"][0].asUInt64(), 1u);
    EXPECT_EQ(sold["equipments"][1].asUInt64(), 4u);
    // The copper balance comes from the reply's "coppers" total of 6000. The hint uses the price
    // amount of 1000.
    EXPECT_EQ(account()->m_TongqianAmount, 6000u);
    EXPECT_EQ(hint(), "出售装备共得铜钱1000");
    EXPECT_EQ(account()->getEquip(1), nullptr);
    EXPECT_EQ(account()->getEquip(4), nullptr);
    // Selling the worn sword also removes it from the archer's slots.
    EXPECT_EQ(archer->m_EquipSlot.getAllEquips().size(), 0u);
    // The page rebuilt itself with nothing selected; the equipment page follows too.
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 3}));
    EXPECT_TRUE(sale->getSelection().empty());
    EXPECT_EQ(textOf(sale->getSelectedCountLabel()), "0");
    // The equipment page under the sale page was rebuilt too. Its weapon list has dagger 3 (level
    // 3) before dagger 2.
    EXPECT_EQ(uidsOf(page->getEquipResponder(1)->getItems()), (std::vector<unsigned long long>{3, 2}));
}

// A valuation reply is read whole before any price is taken: past the cap, of the wrong kind
// or cut off, it prices nothing, and the rows are shown in order again.
TEST_F(EquipmentSalePageTest, AValuationReplyThatCannotBeReadPricesNothing)
{
    item(1, kSword, 1)->updateSellPrice(800);
    item(2, kDagger, 1);
    // Builds a valuation body with count entries, each priced 70. The first two uids are 2 and 3,
    // and later ones are 1000 plus the index.
    auto priced = [](size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i)
            list += (i ? "," : "") + std::string(R"({"price":{"amount":70},"uid":)") + std::to_string(i < 2 ? 2 + i : 1000 + i) + "}";
        return R"({"equipments":[)" + list + "]}";
    };
    reply("PUT", "equipments/valuation", HttpReply::json(200, priced(ReplyCaps::kItems + 1)));
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(count("PUT", "equipments/valuation"), 1u);
    EXPECT_TRUE(logged("\"equipments\" holds 3001 entries, more than 3000: treated as failed"));
    EXPECT_EQ(account()->getEquip(2)->getSellPrice(), 0u);
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 1}));

    // Three more unreadable bodies: priced(3) with its closing "]}" cut off, a list given as an
    // object, and a uid given as a string. Adding each new helm makes the page ask again.
    const std::string cut = priced(3);
    const std::string bodies[] = {cut.substr(0, cut.size() - 2), R"({"equipments": {"uid": 2}})",
                                  R"({"equipments": [{"uid": 2, "price": {"amount": 70}}, {"uid": "3", "price": {"amount": 70}}]})"};
    unsigned int uid = 3;
    for (const std::string& body : bodies) {
        // A new unpriced item asks again.
        reply("PUT", "equipments/valuation", HttpReply::json(200, body));
        item(uid, kHelm, 1);
        deliverAll();
        EXPECT_EQ(account()->getEquip(2)->getSellPrice(), 0u) << body;
        EXPECT_EQ(account()->getEquip(uid)->getSellPrice(), 0u) << body;
        // The new item takes uid 3, 4 and then 5, so the list holds as many rows as the newest
        // uid.
        EXPECT_EQ(sale->getItems().size(), size_t(uid)) << body;
        EXPECT_EQ(sale->getItems().back()->m_UID, 1u) << "the priced sword last: " << body;
        ++uid;
    }
    // One valuation on opening, plus one for each of the three items added.
    EXPECT_EQ(count("PUT", "equipments/valuation"), 4u);
}

// A sale the server made, with an answer that cannot be read: the hint says so, and the
// account is fetched again. Its items replace every item held, and the sale page and the
// equipment page under it list the new ones, priced again in one request (the reload tells
// of each item it adds), never the ones replaced, also when none is left.
TEST_F(EquipmentSalePageTest, ASaleThatCannotBeReadListsTheItemsFetchedAgain)
{
    for (unsigned long long uid : {1ull, 2ull, 3ull})
        item(uid, kDagger, int(uid))->updateSellPrice(unsigned(100 * uid));
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    const std::string dagger = ", \"model_id\": " + std::to_string(kDagger);
    const struct {
        const char* what;
        std::string items;
        std::vector<unsigned long long> listed, weapons;
    } cases[] = {
        {"two left", R"([{"uid": 2, "level": 2)" + dagger + R"(}, {"uid": 3, "level": 3)" + dagger + "}]", {2, 3}, {3, 2}},
        {"none left", "[]", {}, {}},
    };
    reply("PUT", "equipments/valuation",
          HttpReply::json(200, R"({"equipments": [{"uid": 2, "price": {"amount": 200}}, {"uid": 3, "price": {"amount": 300}}]})"));
    reply("DELETE", "equipments", HttpReply::json(200, R"({"coppers": 6000, "price": {"money": "copper", )"));
    for (const auto& c : cases)
        reply("GET", "players", HttpReply::json(200, R"({"golds": 5100, "equipments": )" + c.items + "}"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(sale, 0);
        HintControl::hideHint();
        const size_t valuations = count("PUT", "equipments/valuation");
        // Confirms the sale directly, skipping the alert, with row 0 selected.
        sale->onAlertControlConfirm(nullptr);
        deliverAll();
        EXPECT_EQ(count("PUT", "equipments/valuation"), valuations + (c.listed.empty() ? 0 : 1));

        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        // The copper comes from the refetched record's "golds" of 5100, not from the cut-off
        // answer's "coppers".
        EXPECT_EQ(account()->m_TongqianAmount, 5100u);
        EXPECT_EQ(account()->getEquip(1), nullptr);
        EXPECT_EQ(uidsOf(sale->getItems()), c.listed);
        EXPECT_TRUE(sale->getSelection().empty());
        EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "0");
        EXPECT_EQ(uidsOf(page->getEquipResponder(1)->getItems()), c.weapons);
        if (!c.listed.empty()) {
            // Row 1 is the refetched item 3, and its price of 300 comes from the valuation that
            // followed the reload.
            auto* row = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(1));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getEquipment(), account()->getEquip(3));
            EXPECT_EQ(textOf(row->getPriceLabel()), "300");
        }
        // Draws a frame so the rebuilt rows are rendered after the items they replaced are gone.
        drawnAt(320, 480);
    }
}

// Refused with a 200 whose answer cannot be read, each request of the equipment screens
// says so in its hint; those that change the account fetch the player record again.
TEST_F(EquipmentSalePageTest, RepliesThatCannotBeReadSaySo)
{
    item(1, kSword, 2)->updateSellPrice(100);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    cc::CCRefPtr<EquipUpgradeControl> upgrade(EquipUpgradeControl::control());
    cc::CCRefPtr<EquipCardInfoControl> info(EquipCardInfoControl::control());
    ASSERT_TRUE(upgrade && info);
    const std::string words = ReplyReading::kUnreadableWords;
    const struct {
        const char* what;
        NetworkTaskResponder* screen;
        int taskType;
        QuvMessageType asked;
        std::string hint;
        bool fetched;
    } cases[] = {
        {"combining pieces", page->getPieceResponder(1), 87, QUV_MSG_CREATE_EQUIPMENT_WITH_PIECE, words, true},
        {"the sale's prices", sale, 77, QUV_MSG_EVALUATE_EQUIPMENTS, words, false},
        {"the strengthening's preview", upgrade.get(), 75, QUV_MSG_PREVIEW_EQUIPMENT_LEVEL_UP, words, false},
        {"strengthening", upgrade.get(), 76, QUV_MSG_UPGRADE_EQUIPMENT_LEVEL, words, true},
        {"replacing a worn item", info.get(), 66, QUV_MSG_UPDATE_CHARACTER_EQUIPMENTS,
         "替换装备失败\n" + words + "\nNetworkError(200)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.screen, nullptr);
        HintControl::hideHint();
        const size_t fetches = count("GET", "players");
        answerUnreadable(c.screen, c.taskType, c.asked);
        EXPECT_EQ(hint(), c.hint);
        deliverAll();
        EXPECT_EQ(count("GET", "players"), fetches + (c.fetched ? 1 : 0));
        dismissAlerts();
    }
    // No strengthening answer was applied, so the sword stays at level 2.
    EXPECT_EQ(account()->getEquip(1)->m_Level, 2u);
}

// Item 3 arrives unpriced and its valuation fails with a 500. The server's message is shown, and
// the list is redrawn with the unpriced helm between the dagger and the sword. The sale then sends
// the uid of the row shown at the tapped position, uid 1 at 800.
TEST_F(EquipmentSalePageTest, AFailedValuationRedrawsTheRowsInOrderAndTheSaleSellsWhatIsShownSelected)
{
    item(1, kSword, 1)->updateSellPrice(800);
    item(2, kDagger, 1)->updateSellPrice(50);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 1}));

    // A new unpriced item re-reads the list in the account's order; its valuation fails, and
    // the rows are shown in order again.
    reply("PUT", "equipments/valuation", HttpReply::json(500, error(500, 5000, "服务器出错了")));
    item(3, kHelm, 1);
    deliverAll();
    EXPECT_EQ(hint(), "服务器出错了");
    EXPECT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 3, 1}));
    auto* middle = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(1));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getEquipment(), account()->getEquip(3));

    select(sale, 2);
    EXPECT_EQ(sale->getTotalPrice(), 800u);
    reply("DELETE", "equipments", HttpReply::json(200, R"({"coppers": 5800, "price": {"money": "copper", "amount": 800}})"));
    sale->onAlertControlConfirm(nullptr);
    deliverAll();
    const Json::Value sold = lastBody("DELETE", "equipments");
    ASSERT_EQ(sold["equipments"].size(), 1u);
    EXPECT_EQ(sold["equipments"][0].asUInt64(), 1u);
}

// A valuation that gets no answer leaves the prices not known: no row or total shows 0 for
// them, and no sale is offered at a total not known. A tap, on a row or on the sale, asks
// for the prices again; once the server answers, the page shows them and sells at them.
TEST_F(EquipmentSalePageTest, PricesNotKnownAreAskedForAgainOnATapAndNeverShownOrSoldAsNothing)
{
    item(1, kSword, 1);
    item(2, kDagger, 1)->updateSellPrice(50);
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    // The first three valuations find the server gone, the next finds it back.
    for (int lost = 0; lost < 3; ++lost)
        reply("PUT", "equipments/valuation", HttpReply::closeWithoutAnswer());
    reply("PUT", "equipments/valuation", HttpReply::json(200, R"({"equipments": [{"uid": 1, "price": {"amount": 800}}]})"));
    EquipSellTableControl* sale = openSalePage(page);
    ASSERT_NE(sale, nullptr);
    // Counts the raw "PUT equipments/valuation" entries in sent(), that is, requests that went out
    // whether or not they were answered.
    auto valuations = [this] {
        int count = 0;
        for (const std::string& request : sent())
            count += request == "PUT equipments/valuation";
        return count;
    };
    EXPECT_EQ(valuations(), 1);
    // The valuation only reads: nothing was sold.
    EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::noAnswerWords(-2, false)});
    dismissAlerts();
    ASSERT_EQ(uidsOf(sale->getItems()), (std::vector<unsigned long long>{2, 1}));
    auto* unpriced = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(1));
    ASSERT_NE(unpriced, nullptr);
    // An unknown price reads "--" rather than 0.
    EXPECT_EQ(textOf(unpriced->getPriceLabel()), "--");

    select(sale, 0);
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "50");
    EXPECT_EQ(valuations(), 1) << "every price of the selection is known";
    const std::vector<std::string> lostRead{NetworkError::noAnswerWords(-2, false)};
    // Selecting the unpriced row asks for prices again. While the answer is lost, the total reads
    // "--".
    select(sale, 1);
    deliverAll();
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "--");
    EXPECT_EQ(valuations(), 2) << "asked again on the row's tap";
    EXPECT_EQ(alerts(), lostRead);
    dismissAlerts();
    // With the total unknown, the sell tap only asks for prices. The alert shown is the lost-read
    // one, not the confirmation.
    sale->onSell(nullptr);
    deliverAll();
    EXPECT_EQ(alerts(), lostRead) << "no sale offered at a total not known";
    EXPECT_EQ(valuations(), 3) << "asked again on the sale's tap";
    dismissAlerts();

    // The server answers: the prices come with the next tap, then the sale is offered.
    sale->onSell(nullptr);
    deliverAll();
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "850");
    EXPECT_TRUE(alerts().empty());
    sale->onSell(nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{"你确定要出售这些装备吗？"});
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The equipment screens' requests the server applied, with a 200 answer that cannot be
// read: the hint says so, nothing of the answer is applied, the player record is fetched
// again, and the screens still open show its items, the ones they showed being freed by
// then. The record lists the armour before the sword, so the sword comes back only after
// the reload has told of another item.
class EquipmentReloadTest : public EquipmentPageTest {
protected:
    static void load(const std::string& record)
    {
        Json::Value json;
        // ASSERT in a void helper returns from load only. The caller goes on even when parsing
        // fails.
        ASSERT_TRUE(QuvJson::parse(record, json));
        ASSERT_TRUE(data()->updatePlayerData(&json));
    }
    // Hero 1 wearing the sword 10 (level 1), a loose armour 11, nine dagger pieces.
    static std::string before()
    {
        return R"({"golds": 5000, "characters": [{"uid": 1, "model_id": 11, "level": 10}],
                   "equipments": [{"uid": 10, "model_id": 601, "level": 1}, {"uid": 11, "model_id": 602, "level": 1}],
                   "equipments_map_characters": [{"character_uid": 1, "equipment_uid": 10}],
                   "pieces": [{"id": 604, "amount": 9}]})";
    }
    // As the server holds it after any of the requests: the sword at level 5, the armour
    // worn instead, a dagger combined from five pieces.
    static std::string after()
    {
        return R"({"golds": 4321, "characters": [{"uid": 1, "model_id": 11, "level": 10}],
                   "equipments": [{"uid": 11, "model_id": 602, "level": 3}, {"uid": 10, "model_id": 601, "level": 5},
                                  {"uid": 20, "model_id": 604, "level": 1}],
                   "equipments_map_characters": [{"character_uid": 1, "equipment_uid": 11}],
                   "pieces": [{"id": 604, "amount": 4}]})";
    }
    // Opens the card info for a held item. A null control is passed back as is.
    static EquipCardInfoControl* openInfo(unsigned long long uid)
    {
        EquipCardInfoControl* info = EquipCardInfoControl::control();
        if (info)
            info->presentEquip(account()->getEquip(uid));
        return info;
    }
};

// Each case arms a preview answer, the "after" record and a cut-off answer, then performs one
// action. It first checks the account at the moment the refetch is sent, when it is still
// "before". It then checks the screens once the "after" record is in.
TEST_F(EquipmentReloadTest, ARequestAppliedWithAnAnswerThatCannotBeReadShowsTheAccountFetchedAgain)
{
    load(before());
    EquipAssetsTableControl* page = openPage();
    ASSERT_NE(page, nullptr);
    const std::string words = ReplyReading::kUnreadableWords;
    const struct {
        const char* what;
        const char* method;
        std::string path, answer, hint;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        {"strengthening from the info popup", "PUT", "equipments/10/level", R"({"coppers": 1, "force": )", words,
         [this] {
             EquipCardInfoControl* info = openInfo(10);
             ASSERT_NE(info, nullptr);
             info->onMenuItem(info->getQianghuaMenuItem());
             deliverAll();
             EquipUpgradeControl* upgrade = shown<EquipUpgradeControl>();
             ASSERT_NE(upgrade, nullptr);
             upgrade->onQiangHua(nullptr);
         },
         [this] {
             EquipUpgradeControl* upgrade = shown<EquipUpgradeControl>();
             ASSERT_NE(upgrade, nullptr);
             EXPECT_EQ(textOf(upgrade->getLevelLabel()), "等级: 5");
             EXPECT_EQ(textOf(upgrade->getTongqianOwnedLabel()), "4321");
             // One preview request on opening and a second after the reload, which is why the
             // popup shows level 5 and 4321 copper.
             EXPECT_EQ(count("PUT", "equipments/10/level/preview"), 2u);
             EquipCardInfoControl* info = shown<EquipCardInfoControl>();
             ASSERT_NE(info, nullptr);
             EXPECT_EQ(info->getEquipment(), account()->getEquip(10));
             EXPECT_EQ(textOf(info->getLevelLabel()), "5");
         }},
        {"combining pieces", "POST", "pieces/604/equipment", R"({"equipment": {"uid": 20, "model": 604, "level": 1}, "piece": )",
         words,
         [page] {
             auto* row = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
             ASSERT_NE(row, nullptr);
             row->onHecheng(nullptr);
         },
         [this, page] {
             // The reloaded sword (level 5) lists before dagger 20. The remaining dagger pieces
             // read 4, taken from the record rather than from the unreadable answer.
             EXPECT_EQ(uidsOf(page->getEquipResponder(1)->getItems()), (std::vector<unsigned long long>{10, 20}));
             ASSERT_EQ(page->getPieceResponder(1)->getRows().size(), 1u);
             EXPECT_EQ(page->getPieceResponder(1)->getRows()[0].m_Owned, 4u);
             EXPECT_EQ(shown<HechengEffectControl>(), nullptr);
         }},
        {"replacing a worn item", "PUT", "characters/1/equipments", R"({"force": )",
         "替换装备失败\n" + words + "\nNetworkError(200)",
         [] {
             EquipCardInfoControl* info = openInfo(10);
             ASSERT_NE(info, nullptr);
             // Asks to replace the worn sword 10 with the loose armour 11.
             info->onEquipReplaceTableClickReplaceEquip(nullptr, account()->getEquip(11));
         },
         [this] {
             EquipCardInfoControl* info = shown<EquipCardInfoControl>();
             ASSERT_NE(info, nullptr);
             EXPECT_EQ(info->getEquipment(), account()->getEquip(10));
             EXPECT_EQ(textOf(info->getLevelLabel()), "5");
             EXPECT_FALSE(info->getTihuanMenuItem()->isVisible()) << "nobody wears it now";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts a new server with the same three queued answers, so every case meets
        // the same record.
        freshServer();
        reply("PUT", "equipments/10/level/preview",
              HttpReply::json(200, R"({"price": {"amount": 10}, "equipment": {"level": 2, "force": [{"amount": 110}]}})"));
        reply("GET", "players", HttpReply::json(200, after()));
        reply(c.method, c.path, HttpReply::json(200, c.answer));
        HintControl::hideHint();
        c.act();
        // Stops once the player fetch is sent. The checks below therefore see the account before
        // the record arrives, with the cut-off answer applied nowhere.
        deliverUntilSent("GET", "players");
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(account()->m_TongqianAmount, 5000u);
        EXPECT_EQ(account()->getEquip(10)->m_Level, 1u);
        EXPECT_EQ(account()->getEquip(10)->m_Wearer, account()->getHero(1));
        EXPECT_EQ(account()->getEquip(20), nullptr);
        EXPECT_EQ(account()->getEquippieceAmount(kDagger), 9);

        // Delivering the "after" record puts the armour on hero 1 and leaves the sword unworn.
        deliverAll();
        EXPECT_EQ(account()->getEquip(11)->m_Wearer, account()->getHero(1));
        c.check();
        drawnAt(320, 480);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

        // Closes every upgrade and info popup left open, and restores the "before" record, so the
        // next case starts from the same account.
        while (EquipUpgradeControl* upgrade = shown<EquipUpgradeControl>())
            upgrade->removeFromParent();
        while (EquipCardInfoControl* info = shown<EquipCardInfoControl>())
            info->removeFromParent();
        load(before());
    }
}

} // namespace
