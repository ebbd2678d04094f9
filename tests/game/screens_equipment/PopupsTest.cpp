// The equipment popups against the loopback server: the large card, the strengthen popup,
// the info popup with its exclusive heroes and its replace flow, and the replace list.
#include "EquipmentTestSupport.h"
#include "Flow/ReplyReading.h"
#include "ReplyParts.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipCardLargeControl.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace equiptest;

namespace {

// Fixture helpers that build the equipment popups and queue the server replies they need before
// they are shown; each helper returns the popup so a test can read its labels and call its
// handlers directly.
class EquipmentPopupsTest : public EquipmentTest {
protected:
    // Registers the loader, then reads the layout named by file and adds the card to the main
    // scene. A failed read returns null without touching the scene, so callers assert on the
    // result before using it.
    EquipCardLargeControl* largeCard(const std::string& file = "QUV_UIControl_EquipCardLarge.ccbi")
    {
        // Registration comes first so the read can build this custom class from the layout.
        registerLayoutClass<EquipCardLargeControl, EquipCardLargeControlLoader>();
        EquipCardLargeControl* card =
            readScreenLayout<EquipCardLargeControl, EquipCardLargeControlLoader>(file.c_str(), "large card");
        if (card)
            SceneManager::sharedManager()->getMainScene()->addChild(card);
        return card;
    }

    // Counts the star sprites under the card's star control. A node that never had a child may
    // report a null child array, which counts as zero here.
    static int stars(EquipCardLargeControl* card)
    {
        cc::CCArray* children = card->getStarControl()->getChildren();
        return children ? int(children->count()) : 0;
    }

    // The strengthen popup for the item with its preview answered.
    EquipUpgradeControl* openUpgrade(EquipAttribute* equip, const std::string& preview)
    {
        // The reply must be queued before presentEquip, because presenting sends the preview
        // request; deliverAll then answers it. For m_UID 70 the path is
        // "equipments/70/level/preview".
        reply("PUT", "equipments/" + std::to_string(equip->m_UID) + "/level/preview", HttpReply::json(200, preview));
        EquipUpgradeControl* popup = EquipUpgradeControl::control();
        popup->presentEquip(equip);
        deliverAll();
        return popup;
    }

    // Builds a minimal preview body. For example, previewReply(300, 2, 110) gives {"price":
    // {"amount": 300}, "equipment": {"level": 2, "force": [{"amount": 110}]}}.
    static std::string previewReply(int price, int level, int value)
    {
        return "{\"price\": {\"amount\": " + std::to_string(price) + "}, \"equipment\": {\"level\": " +
               std::to_string(level) + ", \"force\": [{\"amount\": " + std::to_string(value) + "}]}}";
    }

    // Unlike openUpgrade, this queues no reply and delivers nothing. Presenting the info popup
    // alone is enough for these tests.
    EquipCardInfoControl* openInfo(EquipAttribute* equip)
    {
        EquipCardInfoControl* popup = EquipCardInfoControl::control();
        popup->presentEquip(equip);
        return popup;
    }
};

TEST_F(EquipmentPopupsTest, LargeCardShowsTheFrameAndStarsOfTheQualityAndThePicture)
{
    EquipCardLargeControl* card = largeCard();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getStarControl(), nullptr);
    EquipAttribute* equip = item(1, kArmour);
    const struct {
        int quality;
        const char* frame;  // null: the frame shown before stays
        int stars;
    } cases[] = {{1, "QUV_Card_White.png", 2}, {2, "QUV_Card_Green.png", 3}, {3, "QUV_Card_Blue.png", 4},
                 {4, "QUV_Card_Purple.png", 5}, {999, "QUV_Card_Yellow.png", 0}, {7, "QUV_Card_Yellow.png", 0}};
    for (const auto& each : cases) {
        equip->m_Quality = each.quality;
        card->updateEquip(equip);
        // Streaming the quality names the failing case when one of the six cases goes wrong.
        EXPECT_TRUE(card->getCardFrame()->isFrameDisplayed(frame(each.frame))) << each.quality;
        EXPECT_EQ(stars(card), each.stars) << each.quality;
    }
    // The avatar is checked once after the loop, because changing the quality does not change the
    // armour's picture.
    EXPECT_TRUE(card->getAvatar()->isFrameDisplayed(frame("QUV_Equip_602.png")));

    // Drawn: the yellow frame's border and the armour's picture in the middle.
    card->setPosition(cc::CCPoint(100, 100));
    // The card sits at (100, 100), so the offsets are measured from its origin: (105, 180) is
    // expected to hit the frame and (160, 190) the picture.
    EXPECT_EQ(drawnAt(100 + 5, 100 + 80), kYellowFrame);
    EXPECT_EQ(drawnAt(100 + 60, 100 + 90), kArmourColour);
}

TEST_F(EquipmentPopupsTest, LargeCardTakesTheLastNodeALayoutAssignsToAMember)
{
    // The extra sprite is declared after the card's own frame and is assigned to the same member,
    // m_CardFrame. The card must therefore end up holding this later sprite, which shows mark.png.
    write("twice.ccbi",
          layout(equipCardLargeLayout().withChild(at(lw::Node("CCSprite"), 10, 10)
                                                      .with(lw::spriteFrame("displayFrame", "equip.plist", "mark.png"))
                                                      .member(lw::kDocumentRoot, "m_CardFrame"))));
    EquipCardLargeControl* card = largeCard("twice.ccbi");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->getCardFrame()->isFrameDisplayed(frame("mark.png")));
}

TEST_F(EquipmentPopupsTest, StrengthenPopupShowsTheItemAndThePreviewThenStrengthensAndPlaysTheEffect)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    EquipAttribute* sword = item(70, kSword, 1, archer);
    // Replies to one path come in order (the last one repeating): both previews at once.
    reply("PUT", "equipments/70/level/preview", HttpReply::json(200, previewReply(300, 2, 110)));
    // This queues a second preview for the same path. The first delivery is 300/2/110; the
    // 400/3/120 reply is kept for the preview fetched after strengthening.
    EquipUpgradeControl* popup = openUpgrade(sword, previewReply(400, 3, 120));
    EXPECT_EQ(textOf(popup->getNameLabel()), "Sword");
    EXPECT_EQ(textOf(popup->getLevelLabel()), "等级: 1");
    EXPECT_EQ(textOf(popup->getValueLabel()), "攻击: 100");
    EXPECT_EQ(textOf(popup->getTongqianOwnedLabel()), "5000");
    // The cost of 300 comes from the first queued preview, not the second.
    EXPECT_EQ(textOf(popup->getTongqianWillCostLabel()), "300");
    // Children tagged 1 and 2 hold the level and the value, and tag 100 holds the kind text; the
    // preview node uses the same tags.
    EXPECT_EQ(childText(popup->getValueInfoCurrent(), 1), "1");
    EXPECT_EQ(childText(popup->getValueInfoCurrent(), 2), "100");
    EXPECT_EQ(childText(popup->getValueInfoCurrent(), 100), "攻击:");
    EXPECT_EQ(childText(popup->getValueInfoPreview(), 100), "攻击:");
    EXPECT_EQ(childText(popup->getValueInfoPreview(), 1), "2");
    EXPECT_EQ(childText(popup->getValueInfoPreview(), 2), "110");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    reply("PUT", "equipments/70/level",
          HttpReply::json(200, R"({"coppers": 4700, "force": 999, "equipment": {"uid": 70, "level": 2, "force": [{"amount": 110}]}})"));
    // A tap at (320, 200) is expected to reach the strengthen button. The reply for it is queued
    // just above.
    tap(320, 200);
    deliverAll();
    EXPECT_EQ(account()->m_TongqianAmount, 4700u);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 999u);
    EXPECT_EQ(sword->m_Level, 2u);
    EXPECT_EQ(sword->m_Value, 110u);
    EXPECT_EQ(textOf(popup->getLevelLabel()), "等级: 2");
    EXPECT_EQ(textOf(popup->getTongqianOwnedLabel()), "4700");
    // After strengthening, a fresh preview is fetched (count 2 below), so the preview now shows
    // level 3 and a cost of 400.
    EXPECT_EQ(childText(popup->getValueInfoPreview(), 1), "3");
    EXPECT_EQ(textOf(popup->getTongqianWillCostLabel()), "400");
    EXPECT_EQ(count("PUT", "equipments/70/level/preview"), 2u);

    // The button sleeps while the effect plays, and taps on it send nothing.
    EXPECT_FALSE(popup->getQianghuaMenuItem()->isEnabled());
    EXPECT_TRUE(popup->getLevelUpEffectSprite()->isVisible());
    tap(320, 200);
    deliverAll();
    EXPECT_EQ(count("PUT", "equipments/70/level"), 1u);
    // Once a quarter second has passed, the effect has ended and the button works again.
    tick(0.25f);
    EXPECT_TRUE(popup->getQianghuaMenuItem()->isEnabled());
    EXPECT_FALSE(popup->getLevelUpEffectSprite()->isVisible());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(EquipmentPopupsTest, StrengthenRefusalsShowTheirHintsAndChangeNothing)
{
    const struct {
        int code;
        const char* expected;
    } cases[] = {{3008, "当前已升至最高等级"}, {4072, "铜钱不足"}};
    for (const auto& each : cases) {
        // The uid 80 + code, 3088 or 4152, gives each case its own item and its own preview path.
        EquipAttribute* sword = item(80 + each.code, kSword, 5);
        reply("PUT", "equipments/" + std::to_string(sword->m_UID) + "/level/preview",
              HttpReply::json(403, error(403, each.code, "铜钱不足")));
        EquipUpgradeControl* popup = EquipUpgradeControl::control();
        popup->presentEquip(sword);
        deliverAll();
        EXPECT_EQ(hint(), each.expected);
        // A refused preview leaves "?" where the next level would be, and it does not disable the
        // button.
        EXPECT_EQ(childText(popup->getValueInfoPreview(), 1), "?");
        EXPECT_TRUE(popup->getQianghuaMenuItem()->isEnabled());
        // Closing the popup before the next case keeps the two popups apart.
        popup->onClose(nullptr);
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(EquipmentPopupsTest, AStrengthenReplyForAnotherItemUpdatesTheAccountButNotThePopup)
{
    EquipAttribute* sword = item(70, kSword);
    EquipAttribute* dagger = item(71, kDagger);
    EquipUpgradeControl* popup = openUpgrade(sword, previewReply(300, 2, 110));
    reply("PUT", "equipments/70/level",
          HttpReply::json(200, R"({"coppers": 4800, "force": 5, "equipment": {"uid": 71, "level": 4, "force": [{"amount": 26}]}})"));
    popup->onQiangHua(nullptr);
    deliverAll();
    EXPECT_EQ(dagger->m_Level, 4u);
    EXPECT_EQ(dagger->m_Value, 26u);
    EXPECT_EQ(textOf(popup->getLevelLabel()), "等级: 1");
    EXPECT_TRUE(popup->getQianghuaMenuItem()->isEnabled());
    EXPECT_EQ(count("PUT", "equipments/70/level/preview"), 1u);
}

// Every part a strengthening's reply carries is needed, and the item's new force list
// holds one at least: a reply without one cannot be read. Nothing of it is taken, the
// player reads so, and the record is fetched again at once.
TEST_F(EquipmentPopupsTest, AStrengtheningWithoutAPartOfItsReplyChangesNothingAndFetchesTheRecord)
{
    EquipAttribute* sword = item(70, kSword);
    // Setting a known combat power of 7 lets each case check that the unreadable reply left it
    // alone.
    data()->setPlayerZhandouli(7);
    EquipUpgradeControl* popup = openUpgrade(sword, previewReply(300, 2, 110));
    std::vector<replyparts::Without> cases = replyparts::eachPartMissing(
        R"({"coppers": 4700, "force": 999, "equipment": {"uid": 70, "level": 2, "force": [{"amount": 110}]}})");
    // eachPartMissing yields seven bodies, each lacking one part of the full reply. The empty
    // force list is added as an eighth case.
    ASSERT_EQ(cases.size(), 7u);
    cases.push_back({"an empty force list", R"({"coppers": 4700, "force": 999, "equipment": {"uid": 70, "level": 2, "force": []}})"});
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        // A fresh server per case resets the request counts, so exactly one GET of "players" is
        // expected each time.
        freshServer();
        // Hiding the hint first means each case reads only the hint its own reply raised.
        HintControl::hideHint();
        reply("PUT", "equipments/70/level", HttpReply::json(200, c.body));
        popup->onQiangHua(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        EXPECT_EQ(account()->m_TongqianAmount, 5000u);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 7u);
        EXPECT_EQ(sword->m_Level, 1u);
        EXPECT_EQ(sword->m_Value, 100u);
        EXPECT_EQ(count("GET", "players"), 1u);
        // The unreadable reply leaves alerts open; they are dismissed before the next case.
        dismissAlerts();
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// An item sold or taken by a reload before its strengthening's reply comes: nothing of the
// reply is taken, and the record fetched again says what the server holds.
TEST_F(EquipmentPopupsTest, AStrengthenedItemGoneMeanwhileIsLeftToTheRecordFetchedAgain)
{
    EquipAttribute* sword = item(70, kSword);
    EquipUpgradeControl* popup = openUpgrade(sword, previewReply(300, 2, 110));
    reply("PUT", "equipments/70/level",
          HttpReply::json(200, R"({"coppers": 4700, "force": 999, "equipment": {"uid": 70, "level": 2, "force": [{"amount": 110}]}})"));
    popup->onQiangHua(nullptr);
    // The item is removed after the request is sent but before its reply is delivered.
    account()->removeEquip(sword);
    deliverAll();
    EXPECT_EQ(account()->m_TongqianAmount, 5000u);
    // Only the reply's 999 is ruled out here. The value after the refetch is left to the record.
    EXPECT_NE(data()->getCurrentPlayerZhandouli(), 999u);
    EXPECT_TRUE(logged("strengthened item 70 is gone"));
    EXPECT_EQ(count("GET", "players"), 1u);
    dismissAlerts();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(EquipmentPopupsTest, InfoPopupNamesTheKindAndTheExclusiveHeroesInOrderAndColour)
{
    const struct {
        unsigned int model;
        const char* kind;
    } kinds[] = {{kSword, "攻击: "}, {kArmour, "防御: "}, {kCharm, "生命: "}, {kOdd, ""}};
    for (const auto& each : kinds) {
        // The uid 200 + model gives each kind its own item. The sword, armour and charm are
        // fetched again below through getEquip.
        EquipCardInfoControl* popup = openInfo(item(200 + each.model, each.model, 3));
        EXPECT_EQ(textOf(popup->getEffectTypeLabel()), each.kind) << each.model;
        EXPECT_EQ(textOf(popup->getLevelLabel()), "3");
        popup->onClose(nullptr);
    }

    EquipCardInfoControl* popup = openInfo(account()->getEquip(200 + kSword));
    EXPECT_EQ(textOf(popup->getDescriptionLabel()), "\t\tAbout Sword");
    const std::vector<cc::CCLabelTTF*>& names = popup->getHeroLabels();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_FALSE(popup->getZhuanshuHeroNameLabel()->isVisible());
    const char* expected[] = {"Archer", "Brute", "Cleric"};
    // The exclusive heroes are expected to be coloured by qualities 2, 3 and 4, in the same order
    // as their names.
    const int qualities[] = {2, 3, 4};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(std::string(names[i]->getString()), expected[i]);
        const cc::ccColor3B colour = names[i]->getColor();
        const cc::ccColor3B wanted = CustomSprites::getQualityColor(qualities[i]);
        EXPECT_TRUE(colour.r == wanted.r && colour.g == wanted.g && colour.b == wanted.b) << i;
        EXPECT_EQ(names[i]->getParent(), popup->getZhuanshuHeroNode());
    }
    // The first name starts at x 160. Each later name starts at the previous x plus four thirds of
    // the previous width, so a name 30 wide at 160 puts the next one at 200.
    EXPECT_FLOAT_EQ(names[0]->getPositionX(), 160);
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_FLOAT_EQ(names[i]->getPositionX(),
                        names[i - 1]->getPositionX() + names[i - 1]->getContentSize().width * 4 / 3);

    // Refilled with an item without exclusive heroes: the names go, the "none" text shows.
    popup->updateEquip(account()->getEquip(200 + kArmour));
    EXPECT_TRUE(popup->getHeroLabels().empty());
    // Once the hero labels are removed, only two children remain under the hero node.
    EXPECT_EQ(popup->getZhuanshuHeroNode()->getChildrenCount(), 2u);
    EXPECT_TRUE(popup->getZhuanshuHeroNameLabel()->isVisible());
    EXPECT_EQ(textOf(popup->getZhuanshuHeroNameLabel()), "此装备没有专属武将");
    EXPECT_FALSE(popup->getZhuanshuHeroTextLabel()->isVisible());
    // The node's height is recorded so that a second refill can be checked not to move it.
    const float nodeY = popup->getZhuanshuHeroNode()->getPositionY();
    popup->updateEquip(account()->getEquip(200 + kCharm));
    EXPECT_FLOAT_EQ(popup->getZhuanshuHeroNode()->getPositionY(), nodeY);
}

TEST_F(EquipmentPopupsTest, InfoPopupOffersReplaceOnlyForAWornItemAndClosesWhenItsItemIsGone)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    EquipAttribute* worn = item(10, kArmour, 1, archer);
    EquipAttribute* loose = item(11, kHelm);
    EquipCardInfoControl* popup = openInfo(worn);
    EXPECT_TRUE(popup->getTihuanMenuItem()->isVisible());
    popup->updateEquip(loose);
    EXPECT_FALSE(popup->getTihuanMenuItem()->isVisible());
    EXPECT_TRUE(popup->getQianghuaMenuItem()->isVisible());

    // Strengthening elsewhere refreshes the popup; a sale of its item closes it in the
    // frames after (an item of a reload is told of after the others before it).
    account()->updateEquip(11, 6, 90);
    EXPECT_EQ(textOf(popup->getLevelLabel()), "6");
    EXPECT_EQ(textOf(popup->getValueLabel()), "90");
    account()->removeEquips({11});
    // The popup drops its item in the same call, but it only leaves the scene after the two frames
    // ticked below.
    EXPECT_EQ(popup->getEquipment(), nullptr);
    tick(1.0f / 60);
    tick(1.0f / 60);
    EXPECT_EQ(shown<EquipCardInfoControl>(), nullptr);
}

TEST_F(EquipmentPopupsTest, ReplacingSendsTheHerosNewSetAndMovesTheChosenItemFromItsWearer)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    CharacterAttribute* brute = hero(2, kHeroB);
    EquipAttribute* sword = item(10, kSword, 1, archer);
    EquipAttribute* armour = item(11, kArmour, 1, archer);
    EquipAttribute* helm = item(12, kHelm, 3, brute);
    // A loose armour of level 2 is the third candidate in the list, worn by nobody.
    item(13, kArmour, 2);
    EquipCardInfoControl* popup = openInfo(armour);

    tap(220, 200);
    // The replace list is the newest child of the running scene, so it is taken as the last object
    // in the child array.
    EquipReplaceTableControl* table = dynamic_cast<EquipReplaceTableControl*>(
        cc::CCDirector::sharedDirector()->getRunningScene()->getChildren()->lastObject());
    ASSERT_NE(table, nullptr);
    // The worn armour first, then the helm another hero wears, then the loose armour.
    ASSERT_EQ(table->getNumOfEquip(), 3);
    EXPECT_EQ(table->getItems()[0], armour);
    EXPECT_EQ(table->getItems()[1], helm);
    auto* first = dynamic_cast<EquipReplaceCell*>(table->getTableView()->cellAtIndex(0));
    auto* second = dynamic_cast<EquipReplaceCell*>(table->getTableView()->cellAtIndex(1));
    ASSERT_TRUE(first && second);
    // The row for the item being replaced is disabled, while the helm worn by another hero can be
    // chosen.
    EXPECT_FALSE(first->getReplaceMenuItem()->isEnabled());
    EXPECT_TRUE(second->getReplaceMenuItem()->isEnabled());
    EXPECT_EQ(textOf(second->getEquipStateLabel()), "装备于Brute");
    EXPECT_EQ(textOf(second->getEffectValueLabel()), std::to_string(helm->m_Value));
    EXPECT_EQ(second->getCardAvatar()->getLevelLabel()->getString(), std::string("3"));

    reply("PUT", "characters/1/equipments", HttpReply::json(200, R"({"force": 4321})"));
    second->onReplace(nullptr);
    // The list closes as soon as a row is chosen, before the reply arrives.
    EXPECT_EQ(table->getParent(), nullptr);
    deliverAll();
    const Json::Value body = lastBody("PUT", "characters/1/equipments");
    // The body lists the hero's whole new set: the helm, sent with type "armor" and uid 12,
    // followed by the sword it kept, sent with type "arm" and uid 10.
    ASSERT_EQ(body["equipments"].size(), 2u);
    EXPECT_EQ(body["equipments"][0]["type"].asString(), "armor");
    EXPECT_EQ(body["equipments"][0]["uid"].asUInt64(), 12u);
    EXPECT_EQ(body["equipments"][1]["type"].asString(), "arm");
    EXPECT_EQ(body["equipments"][1]["uid"].asUInt64(), 10u);
    EXPECT_EQ(helm->m_Wearer, archer);
    EXPECT_EQ(armour->m_Wearer, nullptr);
    EXPECT_EQ(brute->m_EquipSlot.getAllEquips().size(), 0u);
    // The armour slot now holds the helm, and the brute, who wore it, is left with nothing.
    EXPECT_EQ(archer->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeArmour), helm);
    EXPECT_EQ(archer->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), sword);
    EXPECT_EQ(popup->getEquipment(), helm);
    EXPECT_EQ(textOf(popup->getNameLabel()), "Helm");
    // The relation table now maps item 12 to hero 1.
    EXPECT_EQ(account()->m_EquipHeroRelations[12], 1u);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 4321u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(EquipmentPopupsTest, ARefusedReplacementLeavesTheHeroAsItWas)
{
    CharacterAttribute* archer = hero(1, kHeroA);
    EquipAttribute* armour = item(11, kArmour, 1, archer);
    EquipAttribute* other = item(13, kArmour, 2);
    EquipCardInfoControl* popup = openInfo(armour);
    // The list is built by hand and answers to the popup, so the choice can be made without
    // tapping.
    EquipReplaceTableControl* table = EquipReplaceTableControl::control();
    table->setResponder(popup);
    table->addEquip(armour, EquipAttribute::kEquipTypeArmour);
    table->show();
    reply("PUT", "characters/1/equipments", HttpReply::json(403, error(403, 4074, "no")));
    popup->onEquipReplaceTableClickReplaceEquip(table, other);
    deliverAll();
    // The hint has three lines: the fixed failure text, the server's message, and the network
    // error with its status.
    EXPECT_EQ(hint(), "替换装备失败\nno\nNetworkError(403)");
    EXPECT_EQ(armour->m_Wearer, archer);
    EXPECT_EQ(other->m_Wearer, nullptr);
    EXPECT_EQ(popup->getEquipment(), armour);
}

// A replacement answered without its combat power cannot be read; one whose hero, chosen
// item or another item of the hero's new set is gone before the answer comes is not taken.
// Either way nothing of it is put on, the popup keeps its item, and the record is fetched
// again at once.
TEST_F(EquipmentPopupsTest, AReplacementNotTakenWholeChangesNothingAndFetchesTheRecord)
{
    data()->setPlayerZhandouli(7);
    const std::string readable = R"({"force": 4321})";
    std::vector<std::pair<std::string, std::string>> cases;  // what is gone or missing, the reply
    for (const replyparts::Without& each : replyparts::eachPartMissing(readable))
        cases.push_back({each.part, each.body});
    // Only "force" can go missing from this body, so one unreadable case comes first. The three
    // cases that follow use the readable body with something removed meanwhile.
    ASSERT_EQ(cases.size(), 1u);
    for (const char* gone : {"the hero", "the chosen item", "the sword the hero keeps"})
        cases.push_back({gone, readable});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        freshServer();
        HintControl::hideHint();
        CharacterAttribute* archer = hero(1, kHeroA);
        EquipAttribute* sword = item(10, kSword, 1, archer);
        EquipAttribute* armour = item(11, kArmour, 1, archer);
        EquipAttribute* other = item(13, kArmour, 2);
        EquipCardInfoControl* popup = openInfo(armour);
        reply("PUT", "characters/1/equipments", HttpReply::json(200, c.second));
        popup->onEquipReplaceTableClickReplaceEquip(nullptr, other);
        // A case counts as unreadable when its body differs from the full reply.
        const bool unreadable = c.second != readable;
        // Each removal happens after the request has been sent and before its reply is delivered.
        if (c.first == "the hero")
            data()->deleteHeroes({1});
        else if (c.first == "the chosen item")
            account()->removeEquip(other);
        else if (!unreadable)
            account()->removeEquip(sword);
        deliverAll();
        // Only an unreadable reply raises a hint. The cases where something is gone stay silent
        // and rely on the refetch.
        EXPECT_EQ(hint(), unreadable ? "替换装备失败\n" + std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(200)"
                                     : "");
        // Deleting the hero leaves the armour without a wearer. In every other case the archer
        // still wears it.
        EXPECT_EQ(armour->m_Wearer, c.first == "the hero" ? nullptr : archer);
        // When the chosen item has been removed, it is not inspected.
        if (c.first != "the chosen item") {
            EXPECT_EQ(other->m_Wearer, nullptr);
        }
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 7u);
        EXPECT_EQ(count("GET", "players"), 1u);
        dismissAlerts();
        // Each case recreates the hero and items under the same ids, so all of them are torn down
        // at the end of the case.
        popup->removeFromParentAndCleanup(true);
        data()->deleteHeroes({1});
        account()->clearAllEquips();
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(EquipmentPopupsTest, ReplaceListRowsByTypeAndItsBlankAreaCloses)
{
    CharacterAttribute* brute = hero(2, kHeroB);
    item(1, kSword);
    item(2, kDagger, 9);
    item(3, kArmour, 1, brute);
    item(4, kCharm);
    const struct {
        int type;
        bool withCurrent;
        std::vector<unsigned long long> uids;
    } cases[] = {{EquipAttribute::kEquipTypeOrnament, true, {4}},
                 {EquipAttribute::kEquipTypeWeapon, false, {1, 2}},
                 {0, true, {4, 3, 1, 2}},  // every type, worn first, then by quality
                 {5, false, {}}};
    for (const auto& each : cases) {
        EquipReplaceTableControl* table = EquipReplaceTableControl::control();
        // Item 4 is passed as the current item only where withCurrent is set; when it is, it leads
        // the rows of its case.
        table->addEquip(each.withCurrent ? account()->getEquip(4) : nullptr, each.type);
        std::vector<unsigned long long> uids;
        for (EquipAttribute* row : table->getItems())
            uids.push_back(row->m_UID);
        EXPECT_EQ(uids, each.uids) << each.type;
        EXPECT_EQ(table->getNumOfEquip(), int(each.uids.size()));
    }

    EquipReplaceTableControl* table = EquipReplaceTableControl::control();
    table->addEquip(nullptr, EquipAttribute::kEquipTypeWeapon);
    table->show();
    // A tap inside the list's frame keeps it open.
    tap(300, 500);  // on the list's frame: nothing
    EXPECT_NE(table->getParent(), nullptr);
    // A tap on the blank area at (40, 40) closes the list.
    tap(40, 40);
    EXPECT_EQ(table->getParent(), nullptr);
}

} // namespace
