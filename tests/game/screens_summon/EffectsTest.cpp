// The draw and recruit effects: the flips' timetable, the purple card's lift and return,
// taps swallowed until the effect waits for one, and the end that lets draws start again.

#include "SummonTestSupport.h"

#include "Screens/Hero/DianjiangEffectControl.h"
#include "Screens/Hero/ZhaomuEffectControl.h"
#include "UI/CardLargeControl.h"
#include "UI/FlippableSmallCard.h"

namespace summontest {
namespace {

class EffectsTest : public SummonTest {
protected:
    // The draw sent through the flow and answered with the heroes; the effect it shows.
    template <class Effect>
    Effect* drawn(const std::vector<int>& models)
    {
        reply("POST", "shop/characters", HttpReply::json(200, drawReply(models)));
        flow()->dianjiang(4);
        deliverAll();
        return shown<Effect>();
    }

    // The centre of the draw effect's card area on the screen.
    static cc::CCPoint areaCentre(DianjiangEffectControl* effect)
    {
        cc::CCSprite* area = effect->getEffectContainer();
        return area->convertToWorldSpace(cc::CCPoint(area->getContentSize().width / 2, area->getContentSize().height / 2));
    }
};

TEST_F(EffectsTest, TenCardsFlipInTurnAndTheFirstTapAfterTheLastCloses)
{
    NotificationCount complete("quvevent_dianjiang_complete");
    Taps below;
    tappableItem(SceneManager::sharedManager()->getMainScene(), "QUV_Card_Back1.png", 320, 480, &below);
    std::vector<int> models(10, kBlue1);
    models[3] = kBlue2;
    DianjiangEffectControl* effect = drawn<DianjiangEffectControl>(models);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(account()->m_YuanbaoAmount, 70u);
    ASSERT_EQ(effect->getCards().size(), 10u);
    // Every card shows its back at its placeholder, the placeholders hidden until they open.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(effect->getCards()[i]->getBack()->isVisible()) << i;
        EXPECT_FALSE(effect->getCards()[i]->getFront()->isVisible()) << i;
        EXPECT_TRUE(effect->getCards()[i]->getPosition().equals(effect->getPlaceholders()[i]->getPosition()));
    }
    // 0.25 s apart: after 1.1 s the first three have passed their face change (0.5 s after
    // their start), the fourth not yet.
    tick(1.1f);
    EXPECT_TRUE(effect->getCards()[0]->getFront()->isVisible());
    EXPECT_TRUE(effect->getCards()[2]->getFront()->isVisible());
    EXPECT_FALSE(effect->getCards()[3]->getFront()->isVisible());
    // Taps during the flips end on the effect and change nothing.
    tap(320, 480);
    tick(2.05f);
    tap(320, 480);
    EXPECT_FALSE(effect->isFinished());
    EXPECT_EQ(shown<DianjiangEffectControl>(), effect);
    tick(0.15f);
    EXPECT_TRUE(effect->isFinished());
    for (FlippableSmallCard* card : effect->getCards())
        EXPECT_TRUE(card->getFront()->isVisible());
    EXPECT_EQ(complete.count, 0);
    tap(320, 480);
    EXPECT_EQ(shown<DianjiangEffectControl>(), nullptr);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(below.count, 0);
}

struct PurpleCase {
    const char* name;
    std::vector<int> models;
    // Seconds from the start, or from the tap before, until the effect waits for a tap.
    std::vector<float> waits;
};

std::ostream& operator<<(std::ostream& out, const PurpleCase& c) { return out << c.name; }

class PurpleCardsTest : public EffectsTest, public ::testing::WithParamInterface<PurpleCase> {};

TEST_P(PurpleCardsTest, AreLiftedToTheCentreAndReturnedOneTapEach)
{
    const PurpleCase& c = GetParam();
    NotificationCount complete("quvevent_dianjiang_complete");
    DianjiangEffectControl* effect = drawn<DianjiangEffectControl>(c.models);
    ASSERT_NE(effect, nullptr);
    for (size_t step = 0; step < c.waits.size(); ++step) {
        SCOPED_TRACE(step);
        // The frames that delivered the reply have moved the effect on a little.
        tick(c.waits[step] - 0.1f);
        EXPECT_FALSE(effect->isFinished());
        tap(320, 480);
        tick(0.15f);
        ASSERT_TRUE(effect->isFinished());
        const bool lifted = step + 1 < c.waits.size();
        EXPECT_EQ(effect->getCurrentIndex() < effect->getCards().size(), lifted);
        EXPECT_EQ(effect->getLight() != nullptr, lifted);
        EXPECT_EQ(effect->getParticles() != nullptr, lifted);
        if (lifted) {
            // The last bounce of its size ends 0.1 s after the effect waits.
            tick(0.1f);
            FlippableSmallCard* card = effect->getCards()[effect->getCurrentIndex()];
            EXPECT_TRUE(card->getFront()->isVisible());
            EXPECT_NEAR(card->getScale(), 1.0f, 1e-3);
            EXPECT_TRUE(card->getPosition().equals(
                cc::CCPoint(effect->getEffectContainer()->getContentSize().width / 2,
                            effect->getEffectContainer()->getContentSize().height / 2)));
        }
        tap(320, 480);
    }
    EXPECT_EQ(shown<DianjiangEffectControl>(), nullptr);
    EXPECT_EQ(complete.count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PurpleCardsTest,
    ::testing::Values(
        // The first card's lift starts at 0.75 s and rests at 1.75 s; after its return the
        // remaining eight flip 0.25 s apart until the last, whose lift starts 0.7 + 2.75 s
        // after the tap; after the last return the effect waits 0.7 + 0.75 s.
        PurpleCase{"first and last",
                   {kPurple1, kBlue1, kBlue1, kBlue1, kBlue1, kBlue1, kBlue1, kBlue1, kBlue1, kPurple2},
                   {1.75f, 0.7f + 2.75f + 1.0f, 1.45f}},
        // Neighbours: each lifted after its own flip, each returned by its own tap.
        PurpleCase{"neighbours", {kBlue1, kPurple1, kPurple2, kBlue2}, {0.25f + 0.75f + 1.0f, 0.7f + 0.75f + 1.0f, 0.7f + 1.0f}}),
    [](const ::testing::TestParamInfo<PurpleCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(EffectsTest, ALiftedPurpleCardIsDrawnLargeInTheCentreAndGoesBackSmall)
{
    DianjiangEffectControl* effect = drawn<DianjiangEffectControl>({kBlue1, kPurple1, kBlue2});
    ASSERT_NE(effect, nullptr);
    const cc::CCPoint centre = areaCentre(effect);
    // A point of the card's frame clear of its picture, star row and name: 55 points left
    // of the centre at full size, beyond the reach of a card at half size there.
    const cc::CCPoint probe(centre.x - 55, centre.y - 10);
    cc::CCScene* scene = SceneManager::sharedManager()->getMainScene();
    tick(0.5f);
    render(scene);
    EXPECT_FALSE(readPixel(probe.x, probe.y) == uitest::kPurple);
    tick(0.25f + 0.75f + 1.05f);
    ASSERT_TRUE(effect->isFinished());
    render(scene);
    EXPECT_EQ(readPixel(probe.x, probe.y), uitest::kPurple);
    // Back at its placeholder at half size, the centre shows the card area again.
    tap(320, 480);
    tick(0.8f);
    render(scene);
    EXPECT_FALSE(readPixel(probe.x, probe.y) == uitest::kPurple);
    const cc::CCPoint home = effect->getEffectContainer()->convertToWorldSpace(effect->getPlaceholders()[1]->getPosition());
    EXPECT_EQ(readPixel(home.x - 25, home.y - 5), uitest::kPurple);
}

TEST_F(EffectsTest, HeroesPastTheLastPlaceholderAreKeptButNotShown)
{
    write("QUV_UIControl_DianjiangEffect.ccbi", layout(dianjiangEffectLayout(3)));
    DianjiangEffectControl* effect = drawn<DianjiangEffectControl>({kBlue1, kBlue2, kBlue1, kBlue2, kBlue1});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getCards().size(), 3u);
    EXPECT_TRUE(logged("5 heroes drawn, 3 places; the last 2 are not shown"));
    // Every hero of the reply reached the account all the same.
    for (uint64_t uid = 900; uid < 905; ++uid)
        EXPECT_NE(account()->getHero(uid), nullptr) << uid;
    tick(0.5f + 1.05f);
    ASSERT_TRUE(effect->isFinished());
    tap(320, 480);
    EXPECT_EQ(shown<DianjiangEffectControl>(), nullptr);
}

TEST_F(EffectsTest, OneHeroIsPresentedByTheSingleEffectWhichATapEndsOnlyWhenDone)
{
    NotificationCount complete("quvevent_dianjiang_complete");
    ZhaomuEffectControl* effect = drawn<ZhaomuEffectControl>({kPurple1});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(shown<DianjiangEffectControl>(), nullptr);
    EXPECT_EQ(effect->getAvatarCard()->getNameLabel()->getString(), std::string("Hero 41"));
    EXPECT_FALSE(effect->getJuqiSprite()->isVisible());
    tick(0.3f);
    EXPECT_TRUE(effect->getJuqiSprite()->isVisible());
    // The card has flown to the light and grows there.
    EXPECT_TRUE(effect->getAvatarCard()->getPosition().equals(effect->getLightSprite()->getPosition()));
    tick(1.0f);
    EXPECT_TRUE(effect->getLightSprite()->isVisible());
    EXPECT_FLOAT_EQ(effect->getAvatarCard()->getScale(), 1.0f);
    tap(320, 480);
    EXPECT_EQ(shown<ZhaomuEffectControl>(), effect);
    // The appearing animation is one frame of 0.3 s; then the burst, and a tap ends it.
    tick(0.35f);
    ASSERT_TRUE(effect->isFinished());
    EXPECT_FALSE(effect->getLightSprite()->isVisible());
    EXPECT_GE(effect->getContainer()->getChildrenCount(), 2u);
    EXPECT_EQ(complete.count, 0);
    tap(320, 480);
    EXPECT_EQ(shown<ZhaomuEffectControl>(), nullptr);
    EXPECT_EQ(complete.count, 1);
}

TEST_F(EffectsTest, ARecruitFromSoulsIsPresentedByTheSingleEffect)
{
    NotificationCount complete("quvevent_dianjiang_complete");
    reply("POST", "souls/31/character",
          HttpReply::json(200, R"({"soul": {"model": 31, "amount": 0},
                                   "character": {"uid": 77, "model": 31, "level": 1, "rating": 0, "exp": 0}})"));
    flow()->zhaomuHero(kBlue1);
    deliverAll();
    ZhaomuEffectControl* effect = shown<ZhaomuEffectControl>();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(account()->getHero(77), nullptr);
    tick(1.23f + 0.35f);
    tap(320, 480);
    EXPECT_EQ(shown<ZhaomuEffectControl>(), nullptr);
    EXPECT_EQ(complete.count, 1);
}

} // namespace
} // namespace summontest
