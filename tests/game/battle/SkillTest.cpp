#include <gtest/gtest.h>

#include <cmath>

#include "Battle/FlameTrap.h"
#include "SkillTest.h"

using namespace cc;
using namespace battletest;

namespace {

CCRefPtr<Skill> skillOf(unsigned int kind)
{
    CCRefPtr<Skill> skill(Skill::create(kind));
    EXPECT_NE(skill->getSkillAttribute(), nullptr) << kind;
    return skill;
}

SkillDamage* onlyRecord(Character* unit)
{
    CCArray* records = unit->getAttachedStatuses();
    return records->count() == 1 ? static_cast<SkillDamage*>(records->objectAtIndex(0)) : nullptr;
}

// Reach is the attack range (plus the damage range for area attacks), the distance
// truncated; the cone's half angle compares in double precision; heals and the speed-up
// reach everything, but only when cooled down and idle. A fresh skill is ready.
TEST_F(SkillTest, ReachConeAndReadiness)
{
    const float quarter = float(M_PI / 4);
    struct Case {
        unsigned int kind;
        float distance, angle;
        bool in;
    };
    const Case cases[] = {
        {3, 120.9f, 0, true},  {3, 121.0f, 0, false},   // area: 100 + 20
        {8, 100.9f, 0, true},  {8, 101.0f, 0, false},   // attack type 3: 100
        {3, 50, std::nextafter(quarter, 0.0f), true},   // a cone of 90 up to pi / 4
        {3, 50, quarter, false},                        // the float just above it
        {1, 199, 3.1415925f, true},                     // a cone of 360
        {10, 5000, 3.1f, true},  {16, 5000, 3.1f, true}, {24, 5000, 3.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.distance << ", " << c.angle);
        CCRefPtr<Skill> skill = skillOf(c.kind);
        EXPECT_TRUE(skill->canPerform());
        EXPECT_EQ(skill->isTargetInRange(c.distance, c.angle), c.in);
        EXPECT_EQ(skill->canPerformAtTarget(c.distance, c.angle), c.in);
    }

    CCRefPtr<Skill> heal = skillOf(16);
    heal->setColdTimeLeft(0.5f);
    EXPECT_FALSE(heal->canPerformAtTarget(0, 0));
    Character* owner = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 100));
    Character* hurt = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 100), 100);
    setHealth(hurt, 40, 100);
    CCRefPtr<Skill> visual = skillOf(10);
    owner->addChild(visual.get());
    visual->addTarget(hurt, 0);
    visual->perform(owner->getPosition(), CCPoint(0, 1), 50, owner, 0);
    ASSERT_TRUE(visual->isPerforming());
    visual->setColdTimeLeft(0);
    EXPECT_FALSE(visual->canPerformAtTarget(0, 0));  // its visual still plays
}

// An area skill keeps the nearest target (the first of a tie) and the targets within its
// damage range of it; a damage range below 2 keeps the nearest alone; a nearest target
// beyond the attack range leaves nothing to strike.
TEST_F(SkillTest, AreaSkillsStrikeAroundTheNearestTarget)
{
    struct Offer {
        CCPoint at;
        float distance;
    };
    struct Case {
        const char* name;
        unsigned int kind;
        std::vector<Offer> offers;
        std::vector<float> ratios;  // per offer: 0 for not struck
    };
    const Case cases[] = {
        {"tie and neighbours", 3,
         {{CCPoint(100, 150), 50}, {CCPoint(150, 100), 50}, {CCPoint(110, 150), 50.9f}, {CCPoint(100, 175), 75}},
         {1.0f, 0, 0.5f, 0}},
        {"damage range 1", 4, {{CCPoint(100, 160), 60}, {CCPoint(100, 150), 50}, {CCPoint(101, 150), 50.01f}},
         {0, 1.0f, 0}},
        {"nearest beyond the reach", 3, {{CCPoint(100, 210), 110}, {CCPoint(100, 215), 115}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* owner = unitOn(normalOf(c.kind), CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
        Skill* skill = owner->getNormalSkill();
        std::vector<Character*> targets;
        for (const Offer& o : c.offers) {
            targets.push_back(unitOn(kPlain, CharacterAttribute::kCharacterHero, o.at));
            skill->addTarget(targets.back(), o.distance);
        }
        for (size_t i = 0; i < targets.size(); ++i)
            if (c.ratios[i] == 1.0f) {
                EXPECT_EQ(skill->getPrimaryTarget(), targets[i]);
            }
        skill->perform(owner->getPosition(), CCPoint(0, 1), 50, owner, 0);
        bool anyStruck = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            SkillDamage* record = onlyRecord(targets[i]);
            if (c.ratios[i] == 0) {
                EXPECT_EQ(targets[i]->getAttachedStatuses()->count(), 0u) << i;
                continue;
            }
            anyStruck = true;
            ASSERT_NE(record, nullptr) << i;
            EXPECT_FLOAT_EQ(record->m_Ratio, c.ratios[i]) << i;
        }
        EXPECT_EQ(skill->isPerformed(), anyStruck);
        EXPECT_EQ(skill->getTargets()->count(), 0u);
        EXPECT_EQ(skill->getPrimaryTarget(), nullptr);
    }
}

// The record a skill attaches, by kind: class, amount, ratio, delay, repeats and the
// status values of its row. Attack 50; projectile kinds wait distance / 300.
TEST_F(SkillTest, RecordsByKind)
{
    struct Case {
        unsigned int kind;
        int attack;
        bool primary;
        float distance;
        SkillDamage::Kind type;
        int amount;
        float ratio, delay;
        int repeats;
        float interval;
        bool periodic;
        float duration;
    };
    const Case cases[] = {
        {10, 200, false, 0, SkillDamage::kPlain, -100, 1.0f, 0.5f, 1, 0, false, 0},  // heal
        {1, 50, false, 0, SkillDamage::kPlain, 50, 0.8f, 0, 1, 0, false, 0},      // no primary: others' ratio
        {2, 50, false, 0, SkillDamage::kPlain, 50, 1.0f, 0, 1, 0, false, 0},
        {5, 50, true, 300, SkillDamage::kPlain, 50, 1.0f, 1.0f, 1, 0, false, 0},
        {7, 50, false, 300, SkillDamage::kPlain, 50, 1.0f, 1.0f, 1, 0, false, 0},
        {3, 50, true, 40, SkillDamage::kPlain, 50, 1.0f, 0.15f, 3, 0.5f, false, 0},
        {3, 50, false, 40, SkillDamage::kPlain, 50, 0.5f, 0.15f, 3, 0.5f, false, 0},
        {13, 50, true, 150, SkillDamage::kPlain, 50, 1.0f, 0.5f, 3, 1.0f, true, 0},
        {17, 50, true, 150, SkillDamage::kPlain, 50, 1.0f, 0.15f, 3, 1.0f, true, 0},
        {14, 50, false, 0, SkillDamage::kPlain, 60, 1.0f, 0.15f, 1, 0, false, 0},
        {18, 50, false, 60, SkillDamage::kIceArrow, 50, 1.0f, 0.2f, 1, 0, false, 2.0f},
        {19, 50, true, 60, SkillDamage::kFireArrow, 50, 1.0f, 0.2f, 3, 0.5f, false, 0},
        {20, 50, false, 0, SkillDamage::kLightningStrike, 50, 0.5f, 0, 1, 0, false, 0},
        {23, 50, true, 30, SkillDamage::kTwine, 50, 1.0f, 0.1f, 1, 1.0f, false, 3.0f},
        {24, 50, false, 0, SkillDamage::kAddSpeed, 50, 0, 0.15f, 1, 0, false, 4.0f},
        {26, 50, false, 30, SkillDamage::kPilizhan, 50, 0.5f, 0.1f, 1, 0, false, 0},
        {27, 50, false, 90, SkillDamage::kCuiduFeidao, 50, 1.0f, 0.3f, 1, 0, false, 2.0f},
        {8, 50, false, 90, SkillDamage::kPlain, 50, 0, 0.15f, 1, 0, false, 0},  // any other kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        CCRefPtr<Skill> skill = skillOf(c.kind);
        CCRefPtr<SkillDamage> record(skill->createDamage(c.attack, c.primary, c.distance));
        EXPECT_EQ(record->getKind(), c.type);
        EXPECT_EQ(record->m_Amount, c.amount);
        EXPECT_FLOAT_EQ(record->m_Ratio, c.ratio);
        EXPECT_NEAR(record->m_Delay, c.delay, 1e-6f);
        EXPECT_EQ(record->m_Repeats, c.repeats);
        EXPECT_FLOAT_EQ(record->m_Interval, c.interval);
        EXPECT_EQ(record->m_Periodic, c.periodic);
        EXPECT_FLOAT_EQ(record->m_Duration, c.duration);
        EXPECT_EQ(record->m_EffectId, skill->getSkillAttribute()->effect_id2);
        switch (c.kind) {
        case 18:
            EXPECT_FLOAT_EQ(static_cast<IceArrowSkillDamage*>(record.get())->m_ReduceSpeed, 0.5f);
            break;
        case 19:
            EXPECT_FLOAT_EQ(static_cast<FireArrowSkillDamage*>(record.get())->m_BurnRatio, 0.5f);
            EXPECT_EQ(static_cast<FireArrowSkillDamage*>(record.get())->m_BurnAttack, 50);
            break;
        case 20:
        case 26:
            EXPECT_FLOAT_EQ(record->m_OthersRatio, 0.5f);
            break;
        case 23:
            EXPECT_FLOAT_EQ(static_cast<TwineSkillDamage*>(record.get())->m_ReduceSpeed, 0.4f);
            break;
        case 24:
            EXPECT_FLOAT_EQ(static_cast<AddSpeedSkillDamage*>(record.get())->m_SpeedUp, 0.5f);
            break;
        case 27:
            EXPECT_FLOAT_EQ(static_cast<CuiduFeidaoSkillDamage*>(record.get())->m_ReduceDefense, 0.5f);
            break;
        default:
            break;
        }
    }
}

// A duel: an area skill offered its target every frame strikes it at 0.15, 0.65 and
// 1.15 s, then waits for its cooldown.
TEST_F(SkillTest, AreaStrikesLandOnTheirTimetable)
{
    Character* enemy = unitOn(normalOf(3), CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 150));
    const std::vector<int> hits = hitFrames(hero, 150, [&] {
        offer(enemy, hero);
        enemy->update(kFrame);
        hero->update(kFrame);
        director->getScheduler()->update(kFrame);
    });
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0], 9, 1);
    EXPECT_NEAR(hits[1], 39, 1);
    EXPECT_NEAR(hits[2], 69, 1);
    EXPECT_EQ(health(hero), 910u);
    EXPECT_NEAR(enemy->getNormalSkill()->getColdTimeLeft(), 3.0f - 150 * kFrame, 0.05f);
}

// A unit whose special skill is the passive life steal heals by the ratio of the damage
// its skills deal, at most its missing health, and not at full health.
TEST_F(SkillTest, LifeStealHealsUpToTheMissingHealth)
{
    struct Case {
        unsigned int health;
        unsigned int after;
    };
    const Case cases[] = {{500, 512}, {995, 1000}, {1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        Character* stealer = unitOn(kLifeStealer, CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
        setHealth(stealer, c.health, 1000);
        stealer->update(kFrame);
        ASSERT_FLOAT_EQ(stealer->getLifeStealRatio(), 0.2f);
        Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 150));
        hero->getCharacterAttribute()->m_CurrentDefense = 40;
        Skill* skill = stealer->getNormalSkill();
        skill->addTarget(hero, 50);
        skill->perform(stealer->getPosition(), CCPoint(0, 1), 100, stealer, stealer->getLifeStealRatio());
        EXPECT_EQ(health(stealer), c.after);
    }
}

// Cutting the cooldown scales what is left; ending the cut restores the full cooldown.
TEST_F(SkillTest, CooldownCuts)
{
    CCRefPtr<Skill> skill = skillOf(1);
    Character* owner = unitOn(kPlain, CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    for (float left : {8.0f, 2.5f}) {
        skill->setColdTimeLeft(left);
        skill->setColdTime(owner, 0.25f);
        EXPECT_FLOAT_EQ(skill->getColdTimeLeft(), left * 0.75f);
    }
    Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 150));
    skill->setColdTimeLeft(0);
    skill->addTarget(hero, 50);
    skill->perform(CCPoint(100, 100), CCPoint(0, 1), 50, owner, 0);
    EXPECT_FLOAT_EQ(skill->getColdTime(), 3.0f);
    skill->update(1.0f);
    skill->setColdTime(owner, 0.5f);
    EXPECT_FLOAT_EQ(skill->getColdTimeLeft(), 1.0f);
    skill->resetColdTime();
    EXPECT_FLOAT_EQ(skill->getColdTimeLeft(), 3.0f);
}

// A channelled skill strikes again each time it is offered a target once its interval
// has run while its visual plays, without restarting its cooldown.
TEST_F(SkillTest, ChannelStrikesAgainWhileItsVisualPlays)
{
    Character* enemy = unitOn(normalOf(2), CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 150));
    Skill* channel = enemy->getNormalSkill();
    int sets = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        channel->addTarget(hero, 50);  // as the unit's lock would not, to see the channel alone
        if (channel->canPerformAtTarget(50, 0) || frame == 1) {
            channel->perform(enemy->getPosition(), CCPoint(1, 0), 50, enemy, 0);
            ++sets;
        } else {
            channel->clearTargets();
        }
        channel->update(kFrame);
        director->getScheduler()->update(kFrame);
    }
    EXPECT_TRUE(channel->isPerforming());  // three swings of 0.8 s
    EXPECT_NEAR(sets, 10, 1);              // one each 0.1 s
    EXPECT_EQ(hero->getAttachedStatuses()->count(), unsigned(sets));
    EXPECT_NEAR(channel->getColdTimeLeft(), 3.0f - 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(channel->getRotation(), 90);  // turned with its unit's direction
}

// Projectile kinds fire one shot at the target over its distance at 300 a second; the
// record waits as long, so hit and damage arrive together.
TEST_F(SkillTest, ProjectileAndRecordArriveTogether)
{
    makeField();
    Character* enemy = unitOn(normalOf(5), CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 400));
    offer(enemy, hero);
    stepUnit(enemy, 1);
    ASSERT_EQ(field->getBullets()->count(), 1u);
    Bullet* shot = static_cast<Bullet*>(field->getBullets()->objectAtIndex(0));
    EXPECT_EQ(shot->m_BulletType, Bullet::kBulletPlain);
    EXPECT_FLOAT_EQ(shot->m_Range, 300);
    EXPECT_FLOAT_EQ(shot->getVelocity().y, 300);
    EXPECT_FLOAT_EQ(shot->getRotation(), 0);
    EXPECT_EQ(shot->m_EffectId, 7);
    EXPECT_EQ(shot->getBulletEffect()->getEffectType(), 5);
    EXPECT_EQ(shot->getParent(), field->getTileMap());
    EXPECT_FALSE(enemy->getNormalSkill()->isPerforming());

    CCRefPtr<Bullet> held(shot);
    int hitAt = 0, arrivedAt = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        field->updateBullets(kFrame);
        hero->update(kFrame);
        director->getScheduler()->update(kFrame);
        if (!hitAt && health(hero) < 1000)
            hitAt = frame;
        if (!arrivedAt && held->isHitPlaying())
            arrivedAt = frame;
    }
    EXPECT_NEAR(hitAt, 60, 1);
    EXPECT_NEAR(arrivedAt, 60, 1);
    EXPECT_NEAR(held->getPositionY(), 400, 6);
    EXPECT_EQ(field->getBullets()->count(), 0u);  // gone once its explosion played
    EXPECT_EQ(held->getParent(), nullptr);
}

// Spread shots go out three at a time, 60 degrees apart, with nothing in reach, but only
// when cooled down; a burst shot flies alone. A unit standing still gives its special
// skill no direction: its shots stay put and leave at once, never taking a NaN.
TEST_F(SkillTest, ShotsWithoutTargets)
{
    makeField();
    Character* spreader = unitOn(normalOf(15), CharacterAttribute::kCharacterEnemy, CCPoint(300, 600), 1000,
                                 QUV_DIRECT_DOWN);
    stepUnit(spreader, 1);
    ASSERT_EQ(field->getBullets()->count(), 3u);
    const float rotations[] = {-60, 0, 60};
    for (unsigned int i = 0; i < 3; ++i) {
        Bullet* shot = static_cast<Bullet*>(field->getBullets()->objectAtIndex(i));
        EXPECT_EQ(shot->m_BulletType, Bullet::kBulletSpread);
        EXPECT_EQ(shot->m_Amount, 60);
        EXPECT_FLOAT_EQ(shot->m_DamageRange, 16);
        EXPECT_FLOAT_EQ(shot->m_Speed, 100);
        EXPECT_FLOAT_EQ(shot->m_Range, 300);
        EXPECT_EQ(shot->m_EffectId, 0);
        // Turned clockwise by the angle the direction turned counter-clockwise.
        EXPECT_NEAR(std::fmod(shot->getRotation() + 360, 360), std::fmod(180 - rotations[i] + 360, 360), 1e-3) << i;
    }
    stepUnit(spreader, 178);
    EXPECT_EQ(field->getBullets()->count(), 3u);  // cooling down: nothing more
    stepUnit(spreader, 3);  // the 3 s run out in single precision a frame late at most
    EXPECT_EQ(field->getBullets()->count(), 6u);

    field->getBullets()->removeAllObjects();
    Character* burster = unitOn(normalOf(14), CharacterAttribute::kCharacterEnemy, CCPoint(300, 600));
    stepUnit(burster, 1);
    ASSERT_EQ(field->getBullets()->count(), 1u);
    Bullet* burst = static_cast<Bullet*>(field->getBullets()->objectAtIndex(0));
    EXPECT_EQ(burst->m_BulletType, Bullet::kBulletBurst);
    EXPECT_FLOAT_EQ(burst->getDamageRange(), 64);
    EXPECT_EQ(burst->m_Amount, 60);

    field->getBullets()->removeAllObjects();
    Character* still = unitOn(specialOf(15), CharacterAttribute::kCharacterEnemy, CCPoint(300, 600));
    stepUnit(still, 1);
    ASSERT_EQ(field->getBullets()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        Bullet* shot = static_cast<Bullet*>(field->getBullets()->objectAtIndex(i));
        EXPECT_TRUE(shot->getVelocity().equals(CCPoint(0, 0)));
        EXPECT_FLOAT_EQ(shot->m_Range, 0);
        EXPECT_TRUE(shot->getPosition().equals(still->getPosition()));
    }
    field->updateBullets(kFrame);
    EXPECT_EQ(field->getBullets()->count(), 0u);
}

// The flame skill lays a trap of its side where its unit stands when it has no
// target, once per cooldown.
TEST_F(SkillTest, FlameSkillLaysATrapWhenNothingIsInReach)
{
    makeField();
    Team* player = playerLine(1, CCPoint(200, 200), 1000, normalOf(21));
    Team* enemies = makeEnemyTeam(1, CCPoint(400, 600), 0, QUV_DIRECT_DOWN, 1, normalOf(21));
    step();
    ASSERT_NE(field->getFlameTraps(), nullptr);
    ASSERT_EQ(field->getFlameTraps()->count(), 2u);
    FlameTrap* mine = static_cast<FlameTrap*>(field->getFlameTraps()->objectAtIndex(0));
    FlameTrap* theirs = static_cast<FlameTrap*>(field->getFlameTraps()->objectAtIndex(1));
    EXPECT_TRUE(mine->m_OwnerIsPlayer);
    EXPECT_FALSE(theirs->m_OwnerIsPlayer);
    EXPECT_TRUE(mine->getPosition().equals(member(player, 0)->getPosition()));
    EXPECT_TRUE(theirs->getPosition().equals(member(enemies, 0)->getPosition()));
    EXPECT_FLOAT_EQ(mine->m_LifeTime, 3);
    EXPECT_FLOAT_EQ(mine->m_DamageRatio, 0.1f);
    EXPECT_FLOAT_EQ(mine->m_Interval, 1);
    EXPECT_EQ(mine->getParent(), field->getTileMap());
    EXPECT_EQ(mine->getZOrder(), 2);
    step(200);
    EXPECT_EQ(field->getFlameTraps()->count(), 2u);  // the field has not removed any: its step does
    step(110);
    EXPECT_EQ(field->getFlameTraps()->count(), 4u);  // the cooldown of 5 s has run
}

} // namespace
