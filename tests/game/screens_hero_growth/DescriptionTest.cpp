#include "HeroGrowthTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroXiejiaControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"

namespace growthtest {
namespace {

class DescriptionTest : public HeroGrowthTest {
protected:
    HeroDescriptionControl* present(CharacterAttribute* hero)
    {
        HeroDescriptionControl* popup = HeroDescriptionControl::control();
        if (popup)
            popup->presentHero(hero);
        return popup;
    }

    static std::vector<std::string> exclusives(HeroDescriptionControl* popup)
    {
        std::vector<std::string> texts;
        for (cc::CCLabelTTF* label : popup->getExclusiveLabels())
            texts.push_back(label->getString());
        return texts;
    }

    // A preview of the hero's dismantling: 30 ingots, 4 pills and the cards given.
    void answerPreview(uint64_t uid, const std::string& cards)
    {
        reply("GET", "characters/" + std::to_string(uid) + "/recover/preview",
              HttpReply::json(200, R"({"price": {"amount": 30}, "stuffs": {"pills": 4, "characters": [)" + cards + "]}}"));
    }

    // The dismantling's confirmation of hero 7 shown by the popup, over its preview.
    HeroXiejiaControl* confirmDismantling(HeroDescriptionControl* popup, const std::string& cards)
    {
        answerPreview(7, cards);
        popup->onXiejia(nullptr);
        deliverAll();
        return findUnder<HeroXiejiaControl>(popup);
    }
};

TEST_F(DescriptionTest, ShowsSkillsTextAndExclusiveEquipment)
{
    const cc::ccColor3B green = CustomSprites::getQualityColor(2), blue = CustomSprites::getQualityColor(3),
                        purple = CustomSprites::getQualityColor(4);
    const struct {
        unsigned int model;
        const char* normal;
        const char* special;
        const char* specialText;
        bool icon;
        std::vector<std::string> exclusive;
    } cases[] = {{kWarrior, "Strike", "风雷", "A storm", true, {"剑", "", ""}},
                 {kPlain, "Strike", "无", "", false, {"无", "", ""}},
                 {kTriple, "", "泥弹", "Mud", false, {"剑", "甲胄", "玉佩"}}};
    uint64_t uid = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        HeroDescriptionControl* popup = present(addHero(uid++, c.model, 3));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(textOf(popup->getNormalSkillDescriptionLabel()), c.normal);
        EXPECT_EQ(textOf(popup->getSpecialSkillNameLabel()), c.special);
        EXPECT_EQ(textOf(popup->getSpecialSkillDescriptionLabel()), c.specialText);
        EXPECT_EQ(popup->getSpecialSkillIcon()->isVisible(), c.icon);
        EXPECT_EQ(textOf(popup->getHeroDescriptionLabel()), "About " + std::string(ResourceManage::sharedResourceMange()->getNPCName(c.model)));
        EXPECT_EQ(exclusives(popup), c.exclusive);
        EXPECT_EQ(textOf(popup->getBasicInfoPanel()->getLevelLabel()), "3");
        // The icon's place shows the skill's icon, or the screen behind it.
        EXPECT_TRUE(nearPixel(drawnAt(60, 460), c.icon ? kIcon : Pixel{0, 0, 0, 0})) << c.model;
        popup->onClose(nullptr);
    }
    HeroDescriptionControl* triple = present(addHero(uid++, kTriple));
    const auto& labels = triple->getExclusiveLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_TRUE(labels[0]->getColor().r == green.r && labels[0]->getColor().g == green.g);
    EXPECT_TRUE(labels[1]->getColor().b == blue.b && labels[1]->getColor().r == blue.r);
    EXPECT_TRUE(labels[2]->getColor().r == purple.r && labels[2]->getColor().b == purple.b);
}

TEST_F(DescriptionTest, DismantlingWaitsForTheFeatureLevelAndExplainsRefusals)
{
    write("open.lua", "Function_Open_Table = {{level = 20, functions = 8}}");
    data()->m_GameConfig->m_ScriptConfig.loadConfig();
    account()->m_PlayerLevel = 5;
    HeroDescriptionControl* popup = present(addHero(7, kWarrior, 40));
    popup->onXiejia(nullptr);
    EXPECT_EQ(hint(), "20级开启武将卸甲");
    deliverAll();
    EXPECT_TRUE(server->requests().empty());

    account()->m_PlayerLevel = 20;
    const struct {
        int code;
        const char* shown;
    } refusals[] = {{3010, "30级以上才能卸甲"}, {3099, "too poor"}, {0, ReplyReading::kUnreadableWords}};
    for (const auto& refusal : refusals)
        reply("GET", "characters/7/recover/preview",
              refusal.code ? HttpReply::json(403, error(403, refusal.code, "too poor"))
                           : HttpReply::json(200, R"({"price": {"amount": )"));
    for (const auto& refusal : refusals) {
        popup->onXiejia(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), refusal.shown);
        EXPECT_EQ(findUnder<HeroXiejiaControl>(popup), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// Preview, confirm, and the account as the reply says: ingots, pills, the hero reset and
// the heroes given back; the description redraws the hero.
TEST_F(DescriptionTest, DismantlingChangesTheAccountAsTheReplySays)
{
    account()->m_YuanbaoAmount = 100;
    account()->m_JJDAmount = 2;
    CharacterAttribute* hero = addHero(7, kWarrior, 40, 3, 20);
    HeroDescriptionControl* popup = present(hero);
    HeroXiejiaControl* confirm =
        confirmDismantling(popup, R"({"model": 103, "amount": 1}, {"model": 100, "amount": 3}, {"model": 102, "amount": 2},
                                     {"model": 101, "amount": 5})");
    ASSERT_NE(confirm, nullptr);
    // The three smallest model ids, in order.
    const char* names[] = {"甲:", "乙:", "丙:"};
    const char* counts[] = {"3", "5", "2"};
    ASSERT_EQ(confirm->getCardNodes().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textOf(confirm->getCardNodes()[i]->getChildByTag(2)), names[i]);
        EXPECT_EQ(textOf(confirm->getCardNodes()[i]->getChildByTag(3)), counts[i]);
    }
    EXPECT_EQ(textOf(confirm->getJJDLabel()), "4");
    EXPECT_EQ(textOf(confirm->getOwnedYuanbaoLabel()), "100");
    EXPECT_EQ(textOf(confirm->getCostYuanbaoLabel()), "30");
    // The first card shows the warrior's ready pose (red) inside its blue frame.
    EXPECT_TRUE(nearPixel(drawnAt(140, 660), kRed));
    EXPECT_TRUE(nearPixel(drawnAt(104, 604), kBlue));

    reply("PUT", "characters/7/recover",
          HttpReply::json(200, R"({"golds": 70, "pills": 9, "character": {"uid": 7, "exp": 0, "level": 1, "rating": 0},
              "stuffs": {"characters": [{"uid": 80, "model": 100, "exp": 5, "level": 1, "rating": 0},
                                        {"uid": 81, "model": 102, "exp": 0, "level": 2, "rating": 1}]}})"));
    press(confirm->getConfirmMenuItem());
    deliverAll();
    EXPECT_EQ(account()->m_YuanbaoAmount, 70u);
    EXPECT_EQ(account()->m_JJDAmount, 9u);
    EXPECT_EQ(hero->m_Level, 1u);
    EXPECT_EQ(hero->getCurrentQualityLevel(), 0u);
    EXPECT_EQ(hero->m_Exp, 0u);
    ASSERT_NE(account()->getHero(80), nullptr);
    EXPECT_EQ(account()->getHero(80)->m_Exp, 5u);
    ASSERT_NE(account()->getHero(81), nullptr);
    EXPECT_EQ(account()->getHero(81)->m_Level, 2u);
    EXPECT_EQ(account()->getHero(81)->getCurrentQualityLevel(), 1u);
    EXPECT_EQ(findUnder<HeroXiejiaControl>(popup), nullptr);
    EXPECT_EQ(textOf(popup->getBasicInfoPanel()->getLevelLabel()), "1");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(lastRequest("PUT", "characters/7/recover").method, "PUT");
}

// A refusal in words keeps the confirmation open; a 200 that cannot be read closes it (the
// server may have dismantled: its figures may be the server's no more), and the account
// is fetched again. Neither changes the account.
TEST_F(DescriptionTest, ARefusedDismantlingKeepsTheAccountAndThePopup)
{
    account()->m_YuanbaoAmount = 10;
    CharacterAttribute* hero = addHero(7, kWarrior, 40);
    HeroDescriptionControl* popup = present(hero);
    HeroXiejiaControl* confirm = confirmDismantling(popup, R"({"model": 100, "amount": 1})");
    ASSERT_NE(confirm, nullptr);
    // One returned model: the other two card nodes keep their laid-out text.
    EXPECT_EQ(textOf(confirm->getCardNodes()[1]->getChildByTag(2)), "name");
    const struct {
        HttpReply answer;
        std::string shown;
        bool stays;
    } refusals[] = {{HttpReply::json(403, error(403, 4001, "元宝不足")), "元宝不足", true},
                    {HttpReply::json(200, R"({"golds": 1, "pills": )"), ReplyReading::kUnreadableWords, false}};
    for (const auto& refusal : refusals)
        reply("PUT", "characters/7/recover", refusal.answer);
    for (const auto& refusal : refusals) {
        press(confirm->getConfirmMenuItem());
        deliverAll();
        EXPECT_EQ(hint(), refusal.shown);
        EXPECT_EQ(findUnder<HeroXiejiaControl>(popup), refusal.stays ? confirm : nullptr);
        EXPECT_EQ(lastRequest("GET", "players").method, refusal.stays ? "" : "GET");
        EXPECT_EQ(account()->m_YuanbaoAmount, 10u);
        EXPECT_EQ(hero->m_Level, 40u);
        dismissAlerts();  // the player data this test's server does not answer
    }
}

// A dismantling reply the account cannot take (a reset level or experience the player
// data would refuse; a hero given back whose uid is held, missing or named twice, or whose
// experience is negative) is refused whole: the ingots, pills, the hero and the account's
// heroes stay; the confirmation closes, and what the server holds is fetched.
TEST_F(DescriptionTest, ADismantlingTheAccountCannotTakeChangesNothing)
{
    const auto dismantled = [](const std::string& reset, const std::string& given) {
        return R"({"golds": 70, "pills": 9, "character": {"uid": 7, "rating": 0, )" + reset +
               R"(}, "stuffs": {"characters": [)" + given + "]}}";
    };
    const std::string refused[] = {
        dismantled(R"("level": -5, "exp": 0)", ""),
        dismantled(R"("level": 1, "exp": -1)", ""),
        dismantled(R"("level": 1)", R"({"uid": 8, "model": 100, "level": 1})"),
        dismantled(R"("level": 1)", R"({"uid": 7, "model": 100, "level": 1})"),
        dismantled(R"("level": 1)", R"({"model": 100, "level": 1})"),
        dismantled(R"("level": 1)", R"({"uid": 80, "model": 100}, {"uid": 80, "model": 102})"),
        dismantled(R"("level": 1)", R"({"uid": 80, "model": 100, "exp": -1})"),
    };
    account()->m_YuanbaoAmount = 100;
    account()->m_JJDAmount = 2;
    CharacterAttribute* hero = addHero(7, kWarrior, 40, 3, 20);
    addHero(8, kPlain);
    HeroDescriptionControl* popup = present(hero);
    for (const std::string& body : refused) {
        SCOPED_TRACE(body);
        HeroXiejiaControl* confirm = confirmDismantling(popup, R"({"model": 100, "amount": 1})");
        ASSERT_NE(confirm, nullptr);
        reply("PUT", "characters/7/recover", HttpReply::json(200, body));
        press(confirm->getConfirmMenuItem());
        deliverAll();
        dismissAlerts();  // the player data this test's server does not answer
        EXPECT_EQ(findUnder<HeroXiejiaControl>(popup), nullptr);
        EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
        EXPECT_EQ(account()->m_JJDAmount, 2u);
        EXPECT_EQ(hero->m_Level, 40u);
        EXPECT_EQ(hero->getCurrentQualityLevel(), 3u);
        EXPECT_EQ(account()->m_Heroes.size(), 2u);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// A hero gone from the account by the time the reply comes: nothing of the reply is taken,
// with a log line, the record is fetched again, and its description closes.
TEST_F(DescriptionTest, AHeroGoneBeforeTheReplyClosesItsDescription)
{
    account()->m_YuanbaoAmount = 100;
    HeroDescriptionControl* popup = present(addHero(7, kWarrior, 40));
    HeroXiejiaControl* confirm = confirmDismantling(popup, "");
    ASSERT_NE(confirm, nullptr);
    data()->deleteHeroes({7});
    reply("PUT", "characters/7/recover",
          HttpReply::json(200, R"({"golds": 0, "pills": 0, "character": {"uid": 7, "exp": 0, "level": 1, "rating": 0},
                                  "stuffs": {"characters": [{"uid": 80, "model": 100, "exp": 5, "level": 1, "rating": 0}]}})"));
    press(confirm->getConfirmMenuItem());
    deliverAll();
    EXPECT_EQ(onScreen<HeroDescriptionControl>(), nullptr);
    EXPECT_TRUE(logged("dismantled hero 7 is not among the player's heroes"));
    EXPECT_TRUE(logged("hero 7 is gone after its dismantling"));
    EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
    EXPECT_EQ(account()->getHero(80), nullptr);
    EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
}

// Every part a dismantling's reply carries is needed, down to each field of a hero it
// gives back: a reply without one cannot be read. Nothing of it is taken, the player reads
// so, the confirmation goes, and the record is fetched again at once.
TEST_F(DescriptionTest, ADismantlingWithoutAPartOfItsReplyChangesNothingAndFetchesTheRecord)
{
    account()->m_YuanbaoAmount = 100;
    account()->m_JJDAmount = 2;
    CharacterAttribute* hero = addHero(7, kWarrior, 40, 3, 20);
    HeroDescriptionControl* popup = present(hero);
    const std::vector<replyparts::Without> cases = replyparts::eachPartMissing(
        R"({"golds": 70, "pills": 9, "character": {"uid": 7, "exp": 0, "level": 1, "rating": 0},
            "stuffs": {"characters": [{"uid": 80, "model": 100, "exp": 5, "level": 1, "rating": 0}]}})");
    ASSERT_EQ(cases.size(), 14u);
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        freshServer();
        HintControl::hideHint();
        HeroXiejiaControl* confirm = confirmDismantling(popup, R"({"model": 100, "amount": 1})");
        ASSERT_NE(confirm, nullptr);
        reply("PUT", "characters/7/recover", HttpReply::json(200, c.body));
        press(confirm->getConfirmMenuItem());
        deliverAll();
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        EXPECT_EQ(findUnder<HeroXiejiaControl>(popup), nullptr);
        EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
        EXPECT_EQ(account()->m_JJDAmount, 2u);
        EXPECT_EQ(hero->m_Level, 40u);
        EXPECT_EQ(hero->getCurrentQualityLevel(), 3u);
        EXPECT_EQ(account()->getHero(80), nullptr);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        dismissAlerts();
    }
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(DescriptionTest, MenuPriorityAndHiddenDismantleButtonForModalOpeners)
{
    HeroDescriptionControl* popup = HeroDescriptionControl::control();
    popup->setXiejiaVisible(false);
    popup->setMenuHandlerPriority(-132);
    popup->presentHero(addHero(7, kWarrior));
    EXPECT_FALSE(popup->getXiejiaMenuItem()->isVisible());
    for (cc::CCMenu* menu : {popup->getBlankMenu(), popup->getXiejiaMenu(), popup->getCloseMenu()})
        EXPECT_EQ(menu->getTouchPriority(), -132);
    // Taps anywhere are taken by the popup; its close button removes it.
    tap(600, 900);
    EXPECT_EQ(onScreen<HeroDescriptionControl>(), nullptr);
}

} // namespace
} // namespace growthtest
