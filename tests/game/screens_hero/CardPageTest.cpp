// The hero card page over the loopback server: swipes that step through the fight team,
// the review panel's values and experience bar (drawn and read back), equipping through a
// slot and replacing the hero, with their replies, refusals and items gone meanwhile.
#include <algorithm>
#include <memory>

#include "HeroTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "UI/CardSmallControl.h"
#include "UI/SliderControl.h"

using namespace cc;
using namespace herotest;

namespace {

// The review panel sits at (320, 560) of the page, which covers the screen.
const CCPoint kPicture(320, 680);
const CCPoint kWeaponSlot(170, 500), kArmourSlot(320, 500);
const CCPoint kReplaceButton(170, 400), kUpgradeButton(320, 400), kEvolveButton(470, 400);

class CardPageTest : public CardPageTestBase {
protected:
    void swipe(float fromX, float toX, float y = 300)
    {
        CCRefPtr<CCTouch> finger = touchDown(fromX, y);
        touchMove(finger.get(), toX, y);
        touchUp(finger.get());
    }
    Json::Value equipBody() const
    {
        Json::Value body;
        QuvJson::parse(lastRequest("PUT", "characters/1001/equipments").body, body);
        return body;
    }
};

// Swipes of more than ten points step to the next (leftwards) or previous hero, none past
// either end; the strip follows and the review panel shows the hero.
TEST_F(CardPageTest, SwipesStepThroughTheTeam)
{
    HeroCardInfoControl* page = openPage(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getHero(), hero(kSecond));
    const struct {
        float dx;
        uint64_t shown;
    } swipes[] = {{-10.9f, kSecond}, {-11, kThird}, {-40, kThird}, {11, kSecond}, {60, kFirst}, {30, kFirst}};
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.dx);
        swipe(400, 400 + s.dx);
        EXPECT_EQ(page->getHero()->m_UID, s.shown);
        EXPECT_EQ(review->getHero()->m_UID, s.shown);
    }
    EXPECT_EQ(text("m_NameLabel"), "Warden + 2");
    EXPECT_EQ(page->getSwitchTeamControl()->getSelectedIndex(), 0);

    // The strip's third card shows the third hero.
    tap(320 - 240 + 240, 150);
    EXPECT_EQ(page->getHero(), hero(kThird));
    EXPECT_EQ(text("m_NameLabel"), "Bowyer");
    EXPECT_TRUE(screens.log.empty()) << "no swipe or strip tap reached another button";
}

// A swipe that starts and ends on the picture does not describe the hero; the next tap on
// the picture does. The option buttons open the upgrade and evolve screens.
TEST_F(CardPageTest, SwipeOverThePictureIsNoTap)
{
    HeroCardInfoControl* page = openPage(0);
    ASSERT_NE(page, nullptr);
    swipe(kPicture.x - 5, kPicture.x + 20, kPicture.y);
    EXPECT_EQ(page->getHero(), hero(kFirst)) << "no hero before the first";
    EXPECT_TRUE(screens.log.empty());
    tapAt(kPicture);
    tapAt(kUpgradeButton);
    tapAt(kEvolveButton);
    EXPECT_EQ(screens.log, std::vector<std::string>({"describe Warden", "upgrade Warden", "evolve Warden"}));
}

// Values, the experience share as the bar shows it (a hero at the cap needs nothing and
// shows full), and the slots: worn items as cards, an empty slot's placeholder.
TEST_F(CardPageTest, ShowsTheHerosValuesAndExperience)
{
    HeroCardInfoControl* page = openPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text("m_LevelLabel"), "5");
    EXPECT_EQ(text("m_EXPLabel"), "10/100");
    EXPECT_FLOAT_EQ(review->getExpSlider()->getValue(), 0.1f);
    EXPECT_EQ(dynamic_cast<CardSmallControl*>(review->item("m_WeaponMenuItem")->getNormalImage()), nullptr);
    EXPECT_NE(dynamic_cast<CardSmallControl*>(review->item("m_ArmorMenuItem")->getNormalImage()), nullptr);
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(400, 610), uitest::kGrey) << "the bar's empty part";
    EXPECT_EQ(readPixel(230, 610), kExpFill) << "the bar's first tenth";
    EXPECT_EQ(readPixel(int(kWeaponSlot.x), int(kWeaponSlot.y)), kSlotFace) << "the weapon placeholder";

    page->updateHeroCardInfo(hero(kThird));
    EXPECT_EQ(text("m_LevelLabel"), "7");
    EXPECT_EQ(text("m_EXPLabel"), "10/0");
    EXPECT_FLOAT_EQ(review->getExpSlider()->getValue(), 1.0f);
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(400, 610), kExpFill) << "full at the cap";
}

// An empty slot offers spare items; the pick sends the hero's whole equipment, the new
// item first; the reply puts it on. A worn item's slot shows its card; with no spare item
// a hint; a refusal, an answer that cannot be read and an item gone meanwhile change nothing.
TEST_F(CardPageTest, EquipsThroughAnEmptySlot)
{
    ASSERT_NE(openPage(0), nullptr);
    // The replies of three requests in turn.
    reply("PUT", "characters/1001/equipments", HttpReply::json(200, R"({"force": 999})"));
    reply("PUT", "characters/1001/equipments", HttpReply::json(200, R"({"force": 999})"));
    reply("PUT", "characters/1001/equipments", HttpReply::json(500, error(500, 1, "no")));
    reply("PUT", "characters/1001/equipments", HttpReply::json(200, R"({"force": )"));
    tapAt(kWeaponSlot);
    ASSERT_EQ(screens.log, std::vector<std::string>({"pick equip 1"}));
    screens.pickEquip(account()->getEquip(kSword));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    deliverAll();
    const Json::Value sent = equipBody()["equipments"];
    ASSERT_EQ(sent.size(), 3u);
    const struct {
        uint64_t uid;
        const char* type;
    } order[] = {{kSword, "arm"}, {kCoat, "armor"}, {kRing, "ornament"}};
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(QuvJson::toUInt64(sent[i]["uid"]), order[i].uid);
        EXPECT_EQ(QuvJson::stringOf(sent[i], "type"), order[i].type);
    }
    EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), account()->getEquip(kSword));
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 999u);
    EXPECT_NE(dynamic_cast<CardSmallControl*>(review->item("m_WeaponMenuItem")->getNormalImage()), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    tapAt(kArmourSlot);
    EXPECT_EQ(screens.log.back(), "equip card Coat");

    // The second sword, sold before the reply comes: nothing of the change is put on, and
    // the record is fetched again to say what the hero wears.
    const auto fetches = [this] {
        const std::vector<std::string> all = this->sent();
        return std::count(all.begin(), all.end(), std::string("GET players"));
    };
    const auto fetched = fetches();
    review->onEquipReplaceTableClickReplaceEquip(account()->getEquip(kSword2));
    account()->removeEquip(account()->getEquip(kSword2));
    deliverAll();
    EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), account()->getEquip(kSword));
    EXPECT_TRUE(logged("item 7004 is gone"));
    EXPECT_EQ(fetches(), fetched + 1);
    dismissAlerts();

    account()->getEquip(kSword)->m_Wearer = nullptr;
    hero(kFirst)->m_EquipSlot.removeEquip(account()->getEquip(kSword));
    review->updateHeroCardReview(hero(kFirst));
    screens.equipRows = 0;
    tapAt(kWeaponSlot);
    EXPECT_EQ(hint(), "没有可替换的装备");

    review->onEquipReplaceTableClickReplaceEquip(account()->getEquip(kSword));
    deliverAll();
    EXPECT_EQ(hint(), "替换装备失败\nno\nNetworkError(500)");
    EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
    // Taken, with an answer that cannot be read: the hint says so, and nothing is put on.
    review->onEquipReplaceTableClickReplaceEquip(account()->getEquip(kSword));
    deliverAll();
    EXPECT_EQ(hint(), std::string("替换装备失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)");
    EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // An item the account does not hold is not taken: nothing is sent.
    const std::unique_ptr<EquipAttribute> stranger(EquipAttribute::create(kSwordModel, 1));
    ASSERT_NE(stranger, nullptr);
    const size_t before = requestsSoFar();
    review->onEquipReplaceTableClickReplaceEquip(stranger.get());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    deliverAll();
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
}

// An equipment change answered without its combat power cannot be read; one whose item,
// or an item the hero keeps in the set sent, is gone before the answer comes is not taken.
// Either way nothing is put on, and the record is fetched again at once.
TEST_F(CardPageTest, AnEquipmentChangeNotTakenWholeChangesNothingAndFetchesTheRecord)
{
    ASSERT_NE(openPage(0), nullptr);
    const std::string readable = R"({"force": 999})";
    std::vector<replyparts::Without> cases = replyparts::eachPartMissing(readable);
    ASSERT_EQ(cases.size(), 1u);
    cases.push_back({"the sword put on", readable, kSword});
    cases.push_back({"the coat the hero keeps", readable, kCoat});
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        freshServer();
        HintControl::hideHint();
        reply("PUT", "characters/1001/equipments", HttpReply::json(200, c.body));
        review->onEquipReplaceTableClickReplaceEquip(account()->getEquip(kSword));
        if (c.gone)
            account()->removeEquip(account()->getEquip(c.gone));
        deliverAll();
        EXPECT_EQ(hint(), c.gone ? "" : "替换装备失败\n" + std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(200)");
        EXPECT_EQ(hero(kFirst)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 1234u);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        dismissAlerts();
        if (c.gone)
            data()->addEquip(c.gone, c.gone == kSword ? kSwordModel : kCoatModel, 1);
        if (c.gone == kCoat) {
            hero(kFirst)->m_EquipSlot.addEquip(account()->getEquip(kCoat));
            account()->setEquipHeroRelation(kCoat, kFirst);
        }
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The replace button offers heroes outside the team; the pick sends the team with this
// hero replaced; the reply's order is taken and the page shows the newcomer in its place.
TEST_F(CardPageTest, ReplacesTheHeroInTheTeam)
{
    HeroCardInfoControl* page = openPage(0);
    ASSERT_NE(page, nullptr);
    screens.heroRows = 0;
    tapAt(kReplaceButton);
    EXPECT_EQ(hint(), "没有可替换的武将");

    screens.heroRows = 2;
    reply("PUT", "characters/battle", HttpReply::json(200, fightReply({kPurpleHero, kSecond, kThird}, 777)));
    reply("PUT", "characters/battle", HttpReply::json(403, error(403, 2, "no")));
    reply("PUT", "characters/battle", HttpReply::json(200, R"({"force": 5, "characters": )"));
    tapAt(kReplaceButton);
    ASSERT_EQ(screens.log.back(), "pick hero");
    screens.pickHero(hero(kPurpleHero));
    EXPECT_EQ(review->getPendingHero(), hero(kPurpleHero));
    deliverAll();
    EXPECT_EQ(uploadedOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
    EXPECT_TRUE(hero(kPurpleHero)->isFighting());
    EXPECT_FALSE(hero(kFirst)->isFighting());
    EXPECT_EQ(hero(kPurpleHero)->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeArmour), account()->getEquip(kCoat))
        << "the newcomer, wearing nothing, takes over the replaced hero's items";
    EXPECT_EQ(page->getHero(), hero(kPurpleHero));
    EXPECT_EQ(review->getPendingHero(), nullptr);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 777u);

    tapAt(kReplaceButton);
    screens.pickHero(hero(kSpare));
    deliverAll();
    EXPECT_EQ(hint(), "替换武将失败\nno\nNetworkError(403)");
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));

    // Taken, with an answer that cannot be read: the hint says so, and nothing is applied.
    tapAt(kReplaceButton);
    screens.pickHero(hero(kSpare));
    deliverAll();
    EXPECT_EQ(hint(), std::string("替换武将失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)");
    EXPECT_EQ(fightOrder(), std::vector<uint64_t>({kPurpleHero, kSecond, kThird}));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
