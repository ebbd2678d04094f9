#include <gtest/gtest.h>

#include "SkillTest.h"

using namespace cc;
using namespace battletest;

namespace {

using StatusTest = SkillTest;

// Every unit of a test hits for 30 with attack 50 against defence 20 at ratio 1.
template <class Record>
Record* record(int amount = 50, float ratio = 1.0f)
{
    Record* r = new Record();
    r->autorelease();
    r->m_Amount = amount;
    r->m_Ratio = ratio;
    return r;
}

bool near(const testsupport::Pixel& p, uint8_t r, uint8_t g, uint8_t b)
{
    return testsupport::nearPixel(p, {r, g, b, 255});
}

// One frost on the head freezes and slows all five (the head also takes its hit); each
// thaws when its own copy runs out. A frost that comes after the thaw freezes the line
// again for its full time.
TEST_F(StatusTest, FrostOnTheHeadFreezesTheWholeLine)
{
    Team* line = playerLine(5, CCPoint(300, 600));
    auto* frost = record<IceArrowSkillDamage>();
    frost->m_ReduceSpeed = 0.5f;
    frost->m_Duration = 2.0f;
    member(line, 0)->attachDamage(frost);
    step();
    EXPECT_EQ(health(member(line, 0)), 970u);
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Character* unit = member(line, i);
        EXPECT_FLOAT_EQ(unit->getIceSlow(), 0.5f);
        EXPECT_NE(unit->getChildByTag(Character::kTagFrozen), nullptr);
        EXPECT_FLOAT_EQ(unit->getVelocityAddPercent(), 0.5f);
        if (i > 0) {
            EXPECT_EQ(health(unit), 1000u);
        }
        EXPECT_EQ(unit->getSpreadStatuses()->count(), 1u);
    }
    EXPECT_EQ(member(line, 0)->getAttachedStatuses()->count(), 0u);

    // The indicator is drawn over the body (the tail's: each unit's body covers the
    // unit ahead of it).
    auto drawnOnTail = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        const CCPoint at = member(line, 4)->getPosition();
        return testsupport::readPixel(int(at.x), int(at.y) + 3);
    };
    EXPECT_TRUE(near(drawnOnTail(), 0, 128, 255)) << drawnOnTail();

    step(118);  // 1.98 s after the hit
    EXPECT_NE(member(line, 3)->getChildByTag(Character::kTagFrozen), nullptr);
    step(2);
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(member(line, i)->getIceSlow(), 0.0f);
        EXPECT_EQ(member(line, i)->getChildByTag(Character::kTagFrozen), nullptr);
        EXPECT_EQ(member(line, i)->getSpreadStatuses()->count(), 0u);
    }
    const testsupport::Pixel figure = drawnOnTail();  // the walking-up figure again
    EXPECT_TRUE(figure.r == 0 && figure.g == 0 && figure.b >= 200) << int(figure.g);
    EXPECT_FLOAT_EQ(member(line, 4)->getVelocityAddPercent(), 1.0f);

    step(30);
    auto* again = record<IceArrowSkillDamage>();
    again->m_ReduceSpeed = 0.25f;
    again->m_Duration = 1.0f;
    member(line, 2)->attachDamage(again);
    step();  // the members before the struck one take their copies up in the next frame
    EXPECT_EQ(member(line, 0)->getIceSlow(), 0.0f);
    EXPECT_FLOAT_EQ(member(line, 4)->getIceSlow(), 0.25f);
    step();
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(member(line, i)->getIceSlow(), 0.25f);
    step(58);
    EXPECT_FLOAT_EQ(member(line, 0)->getIceSlow(), 0.25f);
    step(2);
    EXPECT_EQ(member(line, 0)->getIceSlow(), 0.0f);
}

// A second status of a class that arrives while the first runs waits: it takes over,
// value and indicator, in the frame the first ends.
TEST_F(StatusTest, SecondStatusOfAClassTakesOverWhenTheFirstEnds)
{
    Character* unit = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 100));
    auto frost = [](float slow, float seconds) {
        auto* status = record<IceArrowSkillDamage>();
        status->m_ReduceSpeed = slow;
        status->m_Duration = seconds;
        status->activate();
        return status;
    };
    unit->addSkillDamage(frost(0.5f, 1.0f), -1);
    stepUnit(unit, 1);
    unit->addSkillDamage(frost(0.2f, 2.0f), -1);
    stepUnit(unit, 1);
    EXPECT_FLOAT_EQ(unit->getIceSlow(), 0.5f);
    stepUnit(unit, 59);
    EXPECT_FLOAT_EQ(unit->getIceSlow(), 0.2f);
    EXPECT_NE(unit->getChildByTag(Character::kTagFrozen), nullptr);
    EXPECT_EQ(unit->getSpreadStatuses()->count(), 1u);
}

// Entangle with duration 3 and interval 1 gives every member a status that strikes at
// 0, 1 and 2 s and slows until 5 s. Without an interval it strikes once and slows for
// its duration.
TEST_F(StatusTest, EntangleStrikesEveryMemberOnItsTimetable)
{
    struct Case {
        float interval;
        std::vector<int> strikes;  // frames, the record's own frame being 1
        int slowEnds;              // first frame without the slow
    };
    const Case cases[] = {{1.0f, {1, 61, 121}, 301}, {0.0f, {1}, 181}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Team* line = playerLine(3, CCPoint(300, 600));
        auto* twine = record<TwineSkillDamage>();
        twine->m_ReduceSpeed = 0.4f;
        twine->m_Duration = 3.0f;
        twine->m_Interval = c.interval;
        member(line, 0)->attachDamage(twine);
        std::vector<std::vector<int>> strikes(3);
        std::vector<unsigned int> before = {1000, 1000, 1000};
        int slowEnds = 0;
        for (int frame = 1; frame <= 320; ++frame) {
            step();
            for (unsigned int i = 0; i < 3; ++i) {
                if (health(member(line, i)) < before[i])
                    strikes[i].push_back(frame);
                before[i] = health(member(line, i));
            }
            if (!slowEnds && member(line, 2)->getTwineSlow() == 0.0f)
                slowEnds = frame;
            if (frame == 1) {
                EXPECT_FLOAT_EQ(member(line, 1)->getTwineSlow(), 0.4f);
                EXPECT_NE(member(line, 1)->getChildByTag(Character::kTagWinding), nullptr);
            }
        }
        // The clocks count down in single precision: a wait of a second may end a frame
        // late, and the lateness adds up over the waits.
        for (unsigned int i = 0; i < 3; ++i) {
            ASSERT_EQ(strikes[i].size(), c.strikes.size()) << "member " << i;
            for (size_t s = 0; s < c.strikes.size(); ++s)
                EXPECT_NEAR(strikes[i][s], c.strikes[s], 1 + int(s));
        }
        EXPECT_EQ(health(member(line, 1)), 1000u - 30u * unsigned(c.strikes.size()));
        EXPECT_NEAR(slowEnds, c.slowEnds, 3);
        EXPECT_EQ(member(line, 2)->getChildByTag(Character::kTagWinding), nullptr);
        for (const CCRefPtr<Team>& team : steppedTeams)
            team->removeAllMembers();
        steppedTeams.clear();
    }
}

// A speed-up reaches every member at once, but raises the skill speed bonus only from
// 0.6 s after the cast until its time has run; the release plays once on the caster.
TEST_F(StatusTest, SpeedUpCopiesStartAfterSixTenths)
{
    Team* line = playerLine(3, CCPoint(300, 600));
    auto* speedUp = record<AddSpeedSkillDamage>();
    speedUp->m_SpeedUp = 0.5f;
    speedUp->m_Duration = 4.0f;
    speedUp->m_EffectId = 113;
    speedUp->m_Delay = 0.15f;  // not waited for
    member(line, 0)->attachDamage(speedUp);
    step();
    EXPECT_NE(member(line, 0)->getChildByTag(Character::kTagSpeedUpRelease), nullptr);
    EXPECT_EQ(member(line, 1)->getChildByTag(Character::kTagSpeedUpRelease), nullptr);
    EXPECT_EQ(member(line, 2)->getSpreadStatuses()->count(), 1u);
    step(34);
    EXPECT_EQ(member(line, 2)->getSkillSpeedBonus(), 0.0f);
    step(2);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(member(line, i)->getSkillSpeedBonus(), 0.5f);
        EXPECT_NE(member(line, i)->getChildByTag(Character::kTagSpeedUp), nullptr);
    }
    EXPECT_FLOAT_EQ(member(line, 2)->getVelocityAddPercent(), 1.5f);
    step(202);  // 3.98 s after the cast
    EXPECT_FLOAT_EQ(member(line, 1)->getSkillSpeedBonus(), 0.5f);
    step(2);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(member(line, i)->getSkillSpeedBonus(), 0.0f);
        EXPECT_EQ(member(line, i)->getChildByTag(Character::kTagSpeedUp), nullptr);
    }
}

// A poison shows its first tick only; from its second tick on the unit counts as
// poisoned, its hits tint it back to green, and once no poison that has fired is left
// it tints back to white over 0.5 s. A second poison that arrives while the first has
// fired shows nothing.
TEST_F(StatusTest, PoisonShowsItsFirstTickAndKeepsTheBodyGreen)
{
    Character* unit = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 100));
    auto poison = [] {
        SkillDamage* status = record<SkillDamage>();
        status->m_Periodic = true;
        status->m_Repeats = 3;
        status->m_Interval = 1.0f;
        return status;
    };
    unit->attachDamage(poison());
    stepUnit(unit, 1);
    EXPECT_EQ(health(unit), 970u);
    EXPECT_TRUE(unit->getHitSprite()->isVisible());
    EXPECT_FALSE(unit->isPoisoned());
    stepUnit(unit, 1);
    EXPECT_TRUE(unit->isPoisoned());
    ASSERT_NE(unit->getChildByTag(Character::kTagPoisoned), nullptr);
    EXPECT_TRUE(unit->getChildByTag(Character::kTagPoisoned)->isVisible());

    stepUnit(unit, 29);
    unit->attachDamage(poison());
    stepUnit(unit, 1);
    EXPECT_EQ(health(unit), 940u);
    EXPECT_FALSE(unit->getHitSprite()->isVisible());  // the second poison's first tick

    stepUnit(unit, 30);  // the first poison's second tick, 1 s after its first
    EXPECT_EQ(health(unit), 910u);
    EXPECT_FALSE(unit->getHitSprite()->isVisible());
    stepUnit(unit, 20);
    const ccColor3B& green = unit->getBody()->getColor();
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.b, 0);

    stepUnit(unit, 100);  // both have done all three ticks
    EXPECT_EQ(health(unit), 820u);
    EXPECT_EQ(unit->getAttachedStatuses()->count(), 0u);
    EXPECT_FALSE(unit->isPoisoned());
    EXPECT_FALSE(unit->getChildByTag(Character::kTagPoisoned)->isVisible());
    stepUnit(unit, 31);
    const ccColor3B& white = unit->getBody()->getColor();
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 255);
    EXPECT_EQ(white.b, 255);
}

// Lightning and thunder slash strike the holder at its ratio and every mate at the
// others' ratio; the thunder slash adds a hit picture per member to the holder's body.
TEST_F(StatusTest, TeamStrikesHitHolderAndMatesByTheirRatios)
{
    for (bool lightning : {true, false}) {
        SCOPED_TRACE(lightning ? "lightning" : "thunder slash");
        Team* line = playerLine(3, CCPoint(300, 600));
        SkillDamage* strike =
            lightning ? static_cast<SkillDamage*>(record<LightningStrikeSkillDamage>())
                      : static_cast<SkillDamage*>(record<PilizhanSkillDamage>());
        strike->m_OthersRatio = 0.5f;
        member(line, 1)->attachDamage(strike);
        const unsigned int bodyChildren = member(line, 1)->getBody()->getChildrenCount();
        line->update(kFrame);  // the pictures go once the scheduler plays them out
        EXPECT_EQ(health(member(line, 1)), 970u);
        EXPECT_EQ(health(member(line, 0)), 985u);
        EXPECT_EQ(health(member(line, 2)), 985u);
        EXPECT_EQ(member(line, 1)->getAttachedStatuses()->count(), 0u);
        if (lightning) {
            EXPECT_NE(member(line, 0)->getChildByTag(Character::kTagLightningStroke), nullptr);
        } else {
            EXPECT_EQ(member(line, 1)->getBody()->getChildrenCount(), bodyChildren + 3);
        }
        for (const CCRefPtr<Team>& team : steppedTeams)
            team->removeAllMembers();
        steppedTeams.clear();
    }
}

// A burn strikes with the record's values at first (shown), then with its burn values
// (not shown); the unit burns while the record is pending.
TEST_F(StatusTest, BurnStrikesWithItsBurnValuesAfterTheFirst)
{
    Character* unit = unitOn(kPlain, CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    auto* burn = record<FireArrowSkillDamage>();
    burn->m_Repeats = 3;
    burn->m_Interval = 0.5f;
    burn->m_BurnAttack = 50;
    burn->m_BurnRatio = 0.5f;
    unit->attachDamage(burn);
    const std::vector<int> hits = hitFrames(unit, 70, [&] { stepUnit(unit, 1); });
    EXPECT_EQ(hits, (std::vector<int>{1, 31, 61}));
    EXPECT_EQ(health(unit), 1000u - 30 - 15 - 15);
    EXPECT_EQ(unit->getChildByTag(Character::kTagBurning), nullptr);

    auto* again = record<FireArrowSkillDamage>();
    again->m_Repeats = 2;
    again->m_Interval = 0.5f;
    unit->attachDamage(again);
    stepUnit(unit, 1);
    EXPECT_NE(unit->getChildByTag(Character::kTagBurning), nullptr);
    stepUnit(unit, 30);
    EXPECT_EQ(unit->getChildByTag(Character::kTagBurning), nullptr);
}

// The poisoned knife lowers the holder's defence by half for its time and strikes once
// against the lowered defence.
TEST_F(StatusTest, PoisonedKnifeCutsDefenceForItsTime)
{
    Character* unit = unitOn(kPlain, CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    CharacterAttribute* attribute = unit->getCharacterAttribute();
    ASSERT_EQ(attribute->getCurrentDefense(), 20u);
    auto* knife = record<CuiduFeidaoSkillDamage>();
    knife->m_ReduceDefense = 0.5f;
    knife->m_Duration = 2.0f;
    unit->attachDamage(knife);
    stepUnit(unit, 1);
    EXPECT_EQ(attribute->getCurrentDefense(), 10u);
    EXPECT_EQ(health(unit), 1000u - 40u);
    EXPECT_NE(unit->getChildByTag(Character::kTagPoisonedKnife), nullptr);
    EXPECT_EQ(unit->getAttachedStatuses()->count(), 0u);
    stepUnit(unit, 118);
    EXPECT_EQ(attribute->getCurrentDefense(), 10u);
    stepUnit(unit, 2);
    EXPECT_EQ(attribute->getCurrentDefense(), 20u);
    EXPECT_EQ(unit->getChildByTag(Character::kTagPoisonedKnife), nullptr);
    EXPECT_EQ(health(unit), 960u);
}

// Statuses that leave either list in one frame make none of the others skip its turn or
// take two.
TEST_F(StatusTest, StatusesLeavingTheListsSkipNone)
{
    Character* unit = unitOn(kPlain, CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    SkillDamage* waiting = record<SkillDamage>();
    waiting->m_Delay = 1.0f;
    for (SkillDamage* status : {record<SkillDamage>(), record<SkillDamage>(), waiting, record<SkillDamage>()})
        unit->attachDamage(status);
    auto* ended = record<IceArrowSkillDamage>();
    auto* alsoEnded = record<TwineSkillDamage>();
    ended->m_Repeats = alsoEnded->m_Repeats = 0;
    auto* running = record<IceArrowSkillDamage>();
    running->m_ReduceSpeed = 0.3f;
    running->m_Duration = 1.0f;
    running->activate();
    for (SkillDamage* status : {static_cast<SkillDamage*>(ended), static_cast<SkillDamage*>(alsoEnded),
                                static_cast<SkillDamage*>(running)})
        unit->addSkillDamage(status, -1);

    stepUnit(unit, 1);
    EXPECT_EQ(health(unit), 1000u - 3 * 30u);
    EXPECT_EQ(floatingNumbers(unit).size(), 3u);
    ASSERT_EQ(unit->getAttachedStatuses()->count(), 1u);
    EXPECT_EQ(unit->getAttachedStatuses()->objectAtIndex(0), waiting);
    ASSERT_EQ(unit->getSpreadStatuses()->count(), 1u);
    EXPECT_EQ(unit->getSpreadStatuses()->objectAtIndex(0), running);
    EXPECT_FLOAT_EQ(unit->getIceSlow(), 0.3f);
}

} // namespace
