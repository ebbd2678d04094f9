#include <gtest/gtest.h>

#include "Battle/AIEffect.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"
#include "SkillTest.h"
#include "WavFixtures.h"

using namespace cc;
using namespace battletest;

namespace {

using EffectTest = SkillTest;

// Counts the completion callbacks of an effect.
class Completions : public CCObject {
public:
    void done() { ++calls; }
    int calls = 0;
};

CCRefPtr<SkillEffect> effectOn(CCNode* parent, int type, Completions& probe, const CCPoint& at = CCPoint())
{
    CCRefPtr<SkillEffect> effect(SkillEffect::create(type, 0));
    effect->setAnimationCompletedCallback(&probe, callfunc_selector(Completions::done));
    effect->setPosition(at);
    parent->addChild(effect.get());
    return effect;
}

// Each type's class, picture and action: types with an action call back when it has
// played, the others at once; type 0 has no child at all.
TEST_F(EffectTest, TypesChooseClassPictureAndAction)
{
    struct Case {
        int type;
        const char* className;  // "" for the base class
        bool picture, action;
        float anchorY, scale;
    };
    const Case cases[] = {
        {0, "", false, false, 0.5f, 1},          {1, "", true, true, 0.5f, 1},
        {2, "", true, true, 0.5f, 1},            {3, "", false, true, 0, 1},
        {5, "FireballEffect", true, false, 0.5f, 1}, {6, "FireballEffect", true, false, 0.5f, 2},
        {7, "", true, false, 0.5f, 1},           {8, "ArrowSpecialEffect", false, true, 0.5f, 1},
        {12, "BulletEffect", false, false, 0.5f, 1}, {16, "LightningStrikeEffect", false, false, 0.5f, 1},
        {17, "FlameTrapEffect", false, false, 0.5f, 1}, {18, "AddSpeedEffect", false, false, 0.5f, 1},
        {99, "", false, false, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Completions probe;
        CCRefPtr<SkillEffect> effect = effectOn(root.get(), c.type, probe);
        const std::string name = typeid(*effect).name();
        if (*c.className) {
            EXPECT_NE(name.find(c.className), std::string::npos) << name;
        } else {
            EXPECT_EQ(typeid(*effect), typeid(SkillEffect));
        }
        EXPECT_EQ(effect->getAction() != nullptr, c.action);
        const bool hasSprite = effect->getSprite()->getParent() == effect.get();
        EXPECT_EQ(hasSprite, c.type != 0 && c.type != 17 && c.type != 18);
        EXPECT_EQ(effect->getSprite()->getContentSize().width > 0, c.picture);
        EXPECT_FLOAT_EQ(effect->getSprite()->getAnchorPoint().y, c.anchorY);
        EXPECT_FLOAT_EQ(effect->getSprite()->getScale(), c.scale);
        effect->playEffect();
        if (!c.action && c.type != 5 && c.type != 6 && c.type != 12) {
            EXPECT_EQ(probe.calls, 1);  // nothing to play: done at once
        }
        for (int i = 0; i < 240 && probe.calls == 0; ++i)
            director->getScheduler()->update(kFrame);
        EXPECT_EQ(probe.calls, 1);
        effect->releaseAllEffect();
        effect->removeFromParent();
    }
}

// A fireball of type 6 is drawn twice the size of type 5.
TEST_F(EffectTest, BigFireballIsTwiceTheSize)
{
    Completions probe;
    effectOn(root.get(), 5, probe, CCPoint(100, 100));
    effectOn(root.get(), 6, probe, CCPoint(300, 100));
    glClear(GL_COLOR_BUFFER_BIT);
    root->visit();
    auto orange = [](int x0, int y0) {
        int count = 0;
        for (int y = y0 - 20; y < y0 + 20; ++y)
            for (int x = x0 - 20; x < x0 + 20; ++x)
                count += testsupport::nearPixel(testsupport::readPixel(x, y), {255, 128, 0, 255});
        return count;
    };
    EXPECT_EQ(orange(100, 100), 8 * 8);
    EXPECT_EQ(orange(300, 100), 16 * 16);
}

// Type 2 swings right and left three times, 0.2 s apart, before it calls back; the
// sprite ends at rest.
TEST_F(EffectTest, SwingsThreeTimesBeforeCallingBack)
{
    Completions probe;
    CCRefPtr<SkillEffect> effect = effectOn(root.get(), 2, probe);
    effect->playEffect();
    CCSprite* sprite = effect->getSprite();
    bool sawLeft = false, sawRight = false;
    int doneAt = 0;
    for (int frame = 1; frame <= 180 && !doneAt; ++frame) {
        director->getScheduler()->update(kFrame);
        if (sprite->isVisible()) {
            sawRight |= sprite->getRotation() == 50 && !sprite->isFlipX();
            sawLeft |= sprite->getRotation() == -50 && sprite->isFlipX();
        }
        if (probe.calls)
            doneAt = frame;
    }
    EXPECT_TRUE(sawLeft && sawRight);
    EXPECT_NEAR(doneAt, 144, 2);  // 3 x (0.2 + 0.2 + 0.2 + 0.2) s
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(sprite->getRotation(), 0);
    EXPECT_FALSE(sprite->isFlipX());
}

// The arrow volley calls back after 3.0 s and plays four volleys of 30 arrows 12
// degrees apart.
TEST_F(EffectTest, ArrowVolleyPlaysFourTimes)
{
    Completions probe;
    CCRefPtr<SkillEffect> effect = effectOn(root.get(), 8, probe);
    auto* volley = dynamic_cast<ArrowSpecialEffect*>(effect.get());
    ASSERT_NE(volley, nullptr);
    ASSERT_EQ(volley->getArrows()->count(), 30u);
    for (unsigned int i = 0; i < 30; ++i) {
        CCNode* arrow = static_cast<CCNode*>(volley->getArrows()->objectAtIndex(i));
        EXPECT_FLOAT_EQ(arrow->getParent()->getRotation(), 12.0f * i);
        EXPECT_FALSE(arrow->isVisible());
    }
    volley->playEffect();
    CCNode* last = static_cast<CCNode*>(volley->getArrows()->objectAtIndex(29));
    int shows = 0;
    bool wasVisible = false;
    int doneAt = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        director->getScheduler()->update(kFrame);
        if (last->isVisible() && !wasVisible)
            ++shows;
        wasVisible = last->isVisible();
        if (probe.calls && !doneAt)
            doneAt = frame;
    }
    EXPECT_NEAR(doneAt, 180, 2);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(shows, 4);
    EXPECT_EQ(volley->getVolleys(), 4);
}

// With the sound-effect switch off a skill's sound does not play, but creating its
// effect still preloads the file; with it on, acting plays it.
TEST_F(EffectTest, SoundFollowsTheSwitchAndIsPreloaded)
{
    fixtures::WavHeader header;
    write("QUV_Sound_Attack_zhanshi1.wav", fixtures::wavBytes(header, std::string(1600, '\x10')));
    const std::string file = m_Folders->resources() + "QUV_Sound_Attack_zhanshi1.wav";
    using PlatformAudio = ccaudio::platform::SimpleAudioEngine;
    struct AudioEnd {
        ~AudioEnd() { PlatformAudio::end(); }
    } audioEnd;
    auto loaded = [&] {
        return PlatformAudio::bufferManager()->bufferForFile(file, false) != ccaudio::platform::CDBufferManager::kCDNoBuffer;
    };
    Character* unit = unitOn(normalOf(11), CharacterAttribute::kCharacterEnemy, CCPoint(100, 100));
    Skill* skill = unit->getNormalSkill();
    EXPECT_EQ(skill->getEffect()->getSoundFile(), "QUV_Sound_Attack_zhanshi1.wav");
    EXPECT_TRUE(loaded());

    Character* hero = unitOn(kPlain, CharacterAttribute::kCharacterHero, CCPoint(100, 150));
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        PlatformAudio::sharedEngine()->unloadEffect(file);
        ASSERT_FALSE(loaded());
        setSoundEffects(on);
        skill->setColdTimeLeft(0);
        skill->addTarget(hero, 50);
        skill->perform(unit->getPosition(), CCPoint(0, 1), 50, unit, 0);
        ASSERT_TRUE(skill->isPerformed());
        EXPECT_EQ(loaded(), on);
        skill->skillAnimationDidFinished();
    }
}

// Projectiles face their direction and fly at their speed along it.
TEST_F(EffectTest, ShotsFaceTheirDirection)
{
    struct Case {
        CCPoint direction;
        float rotation;
        CCPoint velocity;
    };
    const Case cases[] = {{CCPoint(0, 1), 0, CCPoint(0, 300)},
                          {CCPoint(1, 0), 90, CCPoint(300, 0)},
                          {CCPoint(0, -5), 180, CCPoint(0, -300)},
                          {CCPoint(-3, 0), -90, CCPoint(-300, 0)}};
    for (const Case& c : cases) {
        Bullet* shot = Bullet::create();
        shot->m_Speed = 300;
        shot->setDirectionVelocity(c.direction);
        EXPECT_NEAR(std::fabs(shot->getRotation()), std::fabs(c.rotation), 1e-4);
        EXPECT_NEAR(shot->getVelocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(shot->getVelocity().y, c.velocity.y, 1e-3);
    }
}

// Enemy shots strike the player's line as it is: a spread shot the first member within
// its body width, a burst shot everyone within 64, and both are spent on entering the
// line's box even when they strike nobody.
TEST_F(EffectTest, EnemyShotsStrikeThePlayersLine)
{
    makeField();
    Team* line = playerLine(5, CCPoint(300, 600));
    auto fire = [&](Bullet::BulletType type, const CCPoint& at) {
        Bullet* shot = Bullet::create();
        shot->m_BulletType = type;
        shot->m_Amount = 50;
        shot->m_Ratio = 1.0f;
        shot->m_Range = 1000;
        shot->setBulletEffect(SkillEffect::create(7, 0));
        field->addBullet(shot, at);
        return CCRefPtr<Bullet>(shot);
    };
    auto struck = [&] {
        std::vector<int> members;
        for (unsigned int i = 0; i < 5; ++i)
            if (member(line, i)->getAttachedStatuses()->count() != 0) {
                members.push_back(int(i));
                member(line, i)->getAttachedStatuses()->removeAllObjects();
            }
        return members;
    };

    fire(Bullet::kBulletSpread, CCPoint(300, 520));  // in the box's lower half, 16 from members 2 and 3
    field->updateBullets(kFrame);
    EXPECT_EQ(struck(), (std::vector<int>{2}));
    EXPECT_EQ(field->getBullets()->count(), 0u);

    CCRefPtr<Bullet> burst = fire(Bullet::kBulletBurst, CCPoint(300, 530));
    EXPECT_FLOAT_EQ(burst->getDamageRange(), 64);
    field->updateBullets(kFrame);
    EXPECT_EQ(struck(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(burst->isInvalidated());

    CCRefPtr<Bullet> outside = fire(Bullet::kBulletSpread, CCPoint(300, 580));  // the box's upper half is not in it
    field->updateBullets(kFrame);
    EXPECT_FALSE(outside->isInvalidated());
    EXPECT_TRUE(struck().empty());
    field->getBullets()->removeAllObjects();

    // A leader drawn three times the size widens the box beyond every body.
    member(line, 0)->setScale(3);
    CCRefPtr<Bullet> spent = fire(Bullet::kBulletSpread, CCPoint(345, 460));
    field->updateBullets(kFrame);
    EXPECT_TRUE(spent->isInvalidated());
    EXPECT_TRUE(struck().empty());
}

// A bomb strikes, in its first step, every member of each enemy team whose team position
// is within its range, but no unit of character type 2 or 3; its records strike for a
// share of the health limit.
TEST_F(EffectTest, BombSparesTheStrongAndMeasuresToTheTeam)
{
    makeField();
    Team* near = makeEnemyTeam(3, CCPoint(200, 200), 0);  // members at y 200, 232 and 264
    Team* far = makeEnemyTeam(1, CCPoint(200, 320), 0, QUV_DIRECT_DOWN, 2);
    Team* mixed = makeEnemyTeam(3, CCPoint(150, 150), 0, QUV_DIRECT_DOWN, 3);
    member(mixed, 1)->getCharacterAttribute()->m_CharacterType = CharacterAttribute::kCharacterStrongEnemy;
    member(mixed, 2)->getCharacterAttribute()->m_CharacterType = CharacterAttribute::kCharacterEliteEnemy;
    for (Team* team : {near, far, mixed})
        TeamManager::sharedManager()->addNPCTeam(team);

    Bullet* bomb = Bullet::createBomb();
    bomb->m_Ratio = 0.25f;
    bomb->m_DamageRange = 100;
    field->addBullet(bomb, CCPoint(200, 130));  // 70 from the near team's leader, 134 from its tail
    field->updateBullets(kFrame);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(member(near, i)->getAttachedStatuses()->count(), 1u) << i;
        EXPECT_EQ(member(mixed, i)->getAttachedStatuses()->count(), i == 0 ? 1u : 0u) << i;
    }
    EXPECT_EQ(member(far, 0)->getAttachedStatuses()->count(), 0u);
    auto* record = static_cast<SkillDamage*>(member(near, 2)->getAttachedStatuses()->objectAtIndex(0));
    EXPECT_TRUE(record->m_Bomb);
    member(near, 2)->update(kFrame);
    EXPECT_EQ(health(member(near, 2)), 75u);
    EXPECT_TRUE(bomb->isHitPlaying());  // four bursts
}

// A shot that reaches a wall leaves the field without playing its hit.
TEST_F(EffectTest, WallsStopShotsWithoutTheirHit)
{
    makeField({{10, 10}});  // x 320 to 352, y 608 to 640
    Bullet* shot = Bullet::create();
    CCRefPtr<Bullet> held(shot);
    shot->m_Speed = 300;
    shot->m_Range = 1000;
    shot->setBulletEffect(SkillEffect::create(1, 0));
    shot->setDirectionVelocity(CCPoint(1, 0));
    field->addBullet(shot, CCPoint(300, 620));
    int frames = 0;
    while (field->getBullets()->count() != 0 && frames < 60) {
        field->updateBullets(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames, 4, 1);
    EXPECT_FALSE(held->isHitPlaying());
    EXPECT_EQ(held->getParent(), nullptr);
}

// An AI step ends in the frame in which its time is reached.
TEST_F(EffectTest, AIStepEndsWhenItsTimeIsReached)
{
    CCRefPtr<AIEffect> step(AIEffect::create());
    EXPECT_TRUE(step->m_Finished);
    step->m_Finished = false;
    step->m_LastTime = 5;
    for (int i = 0; i < 9; ++i)
        step->update(0.5f);
    EXPECT_FALSE(step->m_Finished);
    step->update(0.5f);
    EXPECT_TRUE(step->m_Finished);
    step->update(0.5f);
    EXPECT_FLOAT_EQ(step->m_Elapsed, 5);
}

} // namespace
