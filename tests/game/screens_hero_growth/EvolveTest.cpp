/*
 * Tests the hero evolution screen against canned server replies: the preview it fetches when
 * shown, the evolve request sent on a press, and the state of the account, hero and screen after
 * accepted, refused, impossible or partial replies. EvolveTest's SetUp sets a fixed account (500
 * copper, 6 pills, 3 warrior souls) and adds hero 1 with heroes 2 and 3 as cards an evolution can
 * give up. Each test queues replies with reply() before the screen asks. It then presses the
 * evolve item and calls deliverAll so the queued answers arrive. Last it checks labels, account
 * fields, drawn pixels and the list of sent requests.
 */
#include "HeroGrowthTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"
#include "Player/GameAchievement.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroEvolveControl.h"

namespace growthtest {
namespace {

// Records each achievement kind the account reports to its observers, in order, so a test can
// check that a kind was announced at least once.
class KindRecorder : public GameAchievementObserver {
public:
    void gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType kind) override { kinds.push_back(kind); }
    std::vector<GameAchievement::AchievementType> kinds;
};

class EvolveTest : public HeroGrowthTest {
protected:
    // These amounts are the baseline the refusal tests expect to stay untouched: 500 copper, 6
    // pills, 3 souls and quality level 1 on hero 1.
    void SetUp() override
    {
        HeroGrowthTest::SetUp();
        account()->m_TongqianAmount = 500;
        account()->m_JJDAmount = 6;
        account()->m_NPCSouls[kWarrior] = 3;
        // Hero 1 is level 10, quality level 1, with 40 experience; heroes 2 and 3 exist only so a
        // reply's "deleted" list can name them.
        hero = addHero(1, kWarrior, 10, 1, 40);
        addHero(2, kWarrior);
        addHero(3, kWarrior);
    }

    // The next step's preview: the copper, pills and cards needed and held, and the hero
    // after it (step 2, attack 99).
    static HttpReply preview(int cost, int pillsHeld, int pillsNeeded, int cardsHeld, int cardsNeeded)
    {
        // The five numbers fill the %d places in order; the hero-after part is the same in every
        // preview, so the after panel's values can be checked whatever the case.
        return HttpReply::json(
            200, QuvUtils::format(R"({"price": {"amount": %d}, "stuffs": {"pills": {"holding": %d, "require": %d},
                "characters": {"holding": %d, "require": %d}}, "character": {"model": 100, "level": 10, "exp": 40,
                "rating": 2, "attack": 99, "defense": 50, "life": 700}})",
                                  cost, pillsHeld, pillsNeeded, cardsHeld, cardsNeeded));
    }

    // Shows the fixture hero and lets every queued reply arrive, so the preview has already been
    // applied when this returns; if the control cannot be built it returns null without
    // presenting.
    HeroEvolveControl* open()
    {
        HeroEvolveControl* screen = HeroEvolveControl::control();
        if (screen)
            screen->presentHero(hero);
        deliverAll();
        return screen;
    }

    // A label counts as red from its red and green channels only (r 255, g 0); this is how the
    // screen marks an amount that falls short.
    static bool red(cc::CCLabelTTF* label) { return label->getColor().r == 255 && label->getColor().g == 0; }

    CharacterAttribute* hero = nullptr;
};

TEST_F(EvolveTest, PreviewShowsNeedsAgainstHoldingsAndTheHeroAfter)
{
    // copperShort holds when cost exceeds the 500 held (600); pillsShort when held is below needed
    // (4 of 5). Cards are shown only when cardsNeeded is above 0. The pill group sits at x 320
    // alone and moves to 160 beside the card group. The last case follows a card case to check the
    // card group hides and the pills move back.
    const struct {
        int cost, pillsHeld, pillsNeeded, cardsHeld, cardsNeeded;
        bool copperShort, pillsShort, cardsShown, cardsShort;
        float pillX;
    } cases[] = {{400, 5, 5, 0, 0, false, false, false, false, 320},
                 {600, 4, 5, 1, 2, true, true, true, true, 160},
                 {100, 9, 5, 2, 2, false, false, true, false, 160},
                 {100, 9, 5, 0, 0, false, false, false, false, 320}};
    // All four previews are queued up front. Each deliverAll in the loop below delivers the next
    // one, because the updateHero call ending each pass leads to a new preview request.
    for (const auto& c : cases)
        reply("GET", "characters/1/rating/preview",
              preview(c.cost, c.pillsHeld, c.pillsNeeded, c.cardsHeld, c.cardsNeeded));
    // The screen is not made with open() here, since open would deliver the first preview before
    // the loop's own deliverAll.
    HeroEvolveControl* screen = HeroEvolveControl::control();
    ASSERT_NE(screen, nullptr);
    screen->presentHero(hero);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        deliverAll();
        EXPECT_EQ(textOf(screen->getCosumeTongqianLabel()), std::to_string(c.cost));
        // Owned copper comes from the account, so it reads 500 in every case; only the cost
        // follows the preview.
        EXPECT_EQ(textOf(screen->getOwnedTongqianLabel()), "500");
        EXPECT_EQ(red(screen->getOwnedTongqianLabel()), c.copperShort);
        // The held pills shown come from the preview, not the account: case two shows 4 though the
        // account holds 6.
        EXPECT_EQ(textOf(screen->getConsumeJJDHaveLabel()), std::to_string(c.pillsHeld));
        EXPECT_EQ(textOf(screen->getConsumeJJDNeedLabel()), "/" + std::to_string(c.pillsNeeded));
        EXPECT_EQ(red(screen->getConsumeJJDHaveLabel()), c.pillsShort);
        EXPECT_TRUE(screen->getConsumeJJDNode()->isVisible());
        EXPECT_EQ(screen->getConsumeCardNode()->isVisible(), c.cardsShown);
        EXPECT_EQ(red(screen->getConsumeCardHaveLabel()), c.cardsShort);
        EXPECT_FLOAT_EQ(screen->getConsumeJJDNode()->getPositionX(), c.pillX);
        HeroBasicInfoPanel* after = screen->getBasicInfoPanelAfterEvolve();
        EXPECT_EQ(textOf(after->getAttackLabel()), "99");
        EXPECT_EQ(textOf(after->getHPLabel()), "700");
        // The after panel's badge shows the preview's rating 2; the before panel's shows the
        // hero's quality level 1. Both read the tag 1 label under m_QualityLevel.
        EXPECT_EQ(textOf(after->getQualityLevel()->getChildByTag(1)), "2");
        EXPECT_EQ(textOf(screen->getBasicInfoPanelBeforeEvolve()->getQualityLevel()->getChildByTag(1)), "1");
        EXPECT_FALSE(screen->getBasicInfoPanelBeforeEvolve()->getTitleHeadersNode()->isVisible());
        // The card group shows the model's small card (a blue frame) only when cards are needed.
        const Pixel drawn = drawnAt(414, 324);
        // The card group's node is at (450, 300) and its small card at (-40, 20) from it, which
        // puts the card near the sampled point.
        EXPECT_EQ(nearPixel(drawn, kBlue), c.cardsShown) << drawn;
        screen->updateHero(hero);
    }
}

// The evolution as the reply says: copper, power, pills, souls, the cards given up, the
// hero's new step; the animation runs its second and the screen is ready again.
TEST_F(EvolveTest, EvolvingChangesTheAccountAsTheReplySays)
{
    // Two of two cards held and enough pills and copper, so the screen lets the evolution be sent.
    reply("GET", "characters/1/rating/preview", preview(100, 6, 5, 2, 2));
    HeroEvolveControl* screen = open();
    KindRecorder recorder;
    // Registered after open, so only notifications caused by the evolution are recorded.
    account()->addObserver(&recorder);
    reply("PUT", "characters/1/rating",
          HttpReply::json(200, R"({"coppers": 400, "force": 2222, "pills": 1, "souls": 0,
                                   "characters": {"deleted": [2, 3]}, "character": {"uid": 1, "rating": 2}})"));
    // The first press sends the request and marks the screen busy with the item dimmed (green
    // 166). The second press comes while busy and must not send again; the request count below
    // checks that.
    press(screen->getEvolveMenuItem());
    EXPECT_TRUE(screen->isBusy());
    EXPECT_EQ(screen->getEvolveMenuItem()->getColor().g, 166);
    press(screen->getEvolveMenuItem());
    deliverAll();
    // Each value is taken from the reply: coppers 400, force 2222 as combat power, pills 1, souls
    // 0.
    EXPECT_EQ(account()->m_TongqianAmount, 400u);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 2222u);
    EXPECT_EQ(account()->m_JJDAmount, 1u);
    EXPECT_EQ(account()->getNPCSoulAmount(kWarrior), 0);
    // A soul count of 0 removes the model's entry instead of storing a zero.
    EXPECT_EQ(account()->m_NPCSouls.count(kWarrior), 0u);
    EXPECT_EQ(account()->getHero(2), nullptr);
    EXPECT_EQ(account()->getHero(3), nullptr);
    EXPECT_EQ(hero->getCurrentQualityLevel(), 2u);
    EXPECT_NE(std::find(recorder.kinds.begin(), recorder.kinds.end(), GameAchievement::kHeroes), recorder.kinds.end());
    EXPECT_EQ(textOf(screen->getBasicInfoPanelBeforeEvolve()->getQualityLevel()->getChildByTag(1)), "2");
    // Previews count 2: one when the screen opened and one asked for after the evolution.
    int evolves = 0, previews = 0;
    for (const std::string& request : sent()) {
        evolves += request == "PUT characters/1/rating";
        previews += request == "GET characters/1/rating/preview";
    }
    EXPECT_EQ(evolves, 1);
    EXPECT_EQ(previews, 2);
    // During the animation the card's flash shows over the card and a press does nothing.
    EXPECT_TRUE(screen->getAnimationNode()->isVisible());
    // The evolve animation's frames last 0.1 s each, yellow then white, so at 0.15 s either colour
    // may be on the card sprite at (120, 760).
    tick(0.15f);
    const Pixel flash = drawnAt(120, 760);
    EXPECT_TRUE(nearPixel(flash, kYellow) || nearPixel(flash, kWhite)) << flash;
    press(screen->getEvolveMenuItem());
    // At 0.15 + 0.7 = 0.85 s the screen is still busy; at 1.05 s it is free again and the item
    // back to full colour.
    tick(0.7f);
    EXPECT_TRUE(screen->isBusy());
    tick(0.2f);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(screen->getEvolveMenuItem()->getColor().g, 255);
    deliverAll();
    int evolvesAfter = 0;
    for (const std::string& request : sent())
        evolvesAfter += request == "PUT characters/1/rating";
    EXPECT_EQ(evolvesAfter, 1);
}

TEST_F(EvolveTest, RefusalsLeaveTheAccountAndFreeTheButton)
{
    // The preview itself is refused with 423; the hint shown is chosen by status and code, since
    // the message "twice" is not what appears.
    reply("GET", "characters/1/rating/preview", HttpReply::json(423, error(423, 0, "twice")));
    HeroEvolveControl* screen = open();
    EXPECT_EQ(hint(), "同一武将只能进阶一张卡");
    const struct {
        int status, code;
        const char* shown;
    } refusals[] = {{423, 0, "同一武将只能进阶一张卡"}, {403, 4002, "进阶丹不足"}, {200, 0, ReplyReading::kUnreadableWords}};
    for (const auto& refusal : refusals)
        reply("PUT", "characters/1/rating",
              HttpReply::json(refusal.status, refusal.status == 200 ? R"({"coppers": 1, "character": )"
                                                                    : error(refusal.status, refusal.code, "进阶丹不足")));
    for (const auto& refusal : refusals) {
        // Clears the previous pass's hint so each check sees only this press's hint.
        HintControl::hideHint();
        // The item still works after the refused preview, so each press sends the next queued
        // refusal.
        press(screen->getEvolveMenuItem());
        deliverAll();
        EXPECT_EQ(hint(), refusal.shown);
        EXPECT_FALSE(screen->isBusy());
        EXPECT_EQ(screen->getEvolveMenuItem()->getColor().g, 255);
        EXPECT_EQ(hero->getCurrentQualityLevel(), 1u);
        EXPECT_EQ(account()->m_JJDAmount, 6u);
    }
}

// An evolution reply of a negative soul count or step is refused whole: the copper,
// pills, souls, the cards it would give up and the hero's step stay.
TEST_F(EvolveTest, AnEvolutionTheAccountCannotTakeChangesNothing)
{
    reply("GET", "characters/1/rating/preview", preview(100, 6, 5, 2, 2));
    HeroEvolveControl* screen = open();
    // Both bodies match the accepted reply except for one negative field: souls -3, then rating
    // -1.
    const char* const refused[] = {
        R"({"coppers": 400, "force": 2222, "pills": 1, "souls": -3, "characters": {"deleted": [2, 3]},
            "character": {"uid": 1, "rating": 2}})",
        R"({"coppers": 400, "force": 2222, "pills": 1, "souls": 0, "characters": {"deleted": [2, 3]},
            "character": {"uid": 1, "rating": -1}})",
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        reply("PUT", "characters/1/rating", HttpReply::json(200, body));
        press(screen->getEvolveMenuItem());
        deliverAll();
        EXPECT_FALSE(screen->isBusy());
        EXPECT_EQ(account()->m_TongqianAmount, 500u);
        EXPECT_EQ(account()->m_JJDAmount, 6u);
        EXPECT_EQ(account()->getNPCSoulAmount(kWarrior), 3);
        EXPECT_NE(account()->getHero(2), nullptr);
        EXPECT_NE(account()->getHero(3), nullptr);
        EXPECT_EQ(hero->getCurrentQualityLevel(), 1u);
    }
}

// An evolution answered without a part of its reply cannot be read; one whose hero, or a
// hero it gives up, is gone before the answer comes (or that names the hero among those it
// gives up, or another hero as evolved) is not taken. Either way nothing of it is taken, and the record is fetched
// again at once; the screen closes only when its hero has gone.
TEST_F(EvolveTest, AnEvolutionNotTakenWholeChangesNothingAndFetchesTheRecord)
{
    // A combat power of 7 makes it visible if the reply's 2222 is applied.
    data()->setPlayerZhandouli(7);
    const std::string readable = R"({"coppers": 400, "force": 2222, "pills": 1, "souls": 2,
                                     "characters": {"deleted": [2, 3]}, "character": {"uid": 1, "rating": 2}})";
    // One body for each part the helper can remove from the readable reply; the assert pins the
    // count at nine.
    std::vector<replyparts::Without> cases = replyparts::eachPartMissing(readable);
    ASSERT_EQ(cases.size(), 9u);
    // The evolving hero, uid 1, appears in its own "deleted" list.
    const std::string namesTheHero = R"({"coppers": 400, "force": 2222, "pills": 1, "souls": 2,
                                         "characters": {"deleted": [1, 3]}, "character": {"uid": 1, "rating": 2}})";
    // The reply names hero 3, not hero 1, as the evolved one.
    const std::string namesAnother = R"({"coppers": 400, "force": 2222, "pills": 1, "souls": 2,
                                         "characters": {"deleted": [2, 3]}, "character": {"uid": 3, "rating": 2}})";
    cases.push_back({"the hero among those given up", namesTheHero});
    cases.push_back({"another hero evolved", namesAnother});
    // The third field is the uid deleted after the press and before the reply arrives: 2 is a card
    // given up, 1 is the hero itself.
    cases.push_back({"a hero given up gone", readable, 2});
    cases.push_back({"the hero gone", readable, 1});
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        freshServer();
        HintControl::hideHint();
        reply("GET", "characters/1/rating/preview", preview(100, 6, 5, 2, 2));
        // Reuses the screen left open by the previous case and opens one only the first time or
        // after it closed.
        HeroEvolveControl* screen = onScreen<HeroEvolveControl>() ? onScreen<HeroEvolveControl>() : open();
        ASSERT_NE(screen, nullptr);
        reply("PUT", "characters/1/rating", HttpReply::json(200, c.body));
        press(screen->getEvolveMenuItem());
        // Deleting between the press and delivery makes the reply refer to a hero that is already
        // gone.
        if (c.gone)
            data()->deleteHeroes({c.gone});
        deliverAll();
        // Only the bodies with a missing part show the unreadable-reply words; the four not-taken
        // cases show no hint.
        const bool unreadable = !c.gone && c.body != namesTheHero && c.body != namesAnother;
        EXPECT_EQ(hint(), unreadable ? ReplyReading::kUnreadableWords : "");
        EXPECT_EQ(account()->m_TongqianAmount, 500u);
        EXPECT_EQ(account()->m_JJDAmount, 6u);
        EXPECT_EQ(account()->getNPCSoulAmount(kWarrior), 3);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 7u);
        // Hero 3 survives every case, though each body lists it as given up.
        EXPECT_EQ(account()->getHero(3) != nullptr, true);
        // The screen closes only when the hero being evolved is the one deleted.
        EXPECT_EQ(onScreen<HeroEvolveControl>() != nullptr, c.gone != 1);
        if (c.gone != 1) {
            EXPECT_FALSE(screen->isBusy());
            EXPECT_EQ(hero->getCurrentQualityLevel(), 1u);
        }
        // Each case refetches the player record exactly once, counted from the requests sent since
        // freshServer.
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        dismissAlerts();
        // Puts hero 2 back so the following case starts with all three heroes.
        if (c.gone == 2)
            addHero(2, kWarrior);
    }
}

} // namespace
} // namespace growthtest
