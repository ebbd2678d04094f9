#pragma once

// A battle world with one skill of every kind: "skill.lua" has a row under each kind's
// id, and models 2000 + kind carry it as their normal skill, 3000 + kind as their
// special skill. The art adds the frames and animations the skills, statuses and
// pick-ups show, as solid blocks of colour of our own.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Battle/Bullet.h"
#include "Battle/Item.h"
#include "Battle/Skill.h"
#include "Battle/SkillDamage.h"
#include "Battle/SkillEffect.h"
#include "BattleTest.h"
#include "Player/GameDataManager.h"
#include "support/CCPointExtension.h"

namespace battletest {

inline unsigned int normalOf(unsigned int kind) { return 2000 + kind; }
inline unsigned int specialOf(unsigned int kind) { return 3000 + kind; }

// A life stealer: normal skill 1, passive special 22.
const unsigned int kLifeStealer = 4001;

// One row per kind. Reaches are 200 in every direction unless the row is about reach;
// cooldowns are 3 s.
const char* const kEverySkillScript = R"(
Skill_Table = {
  [1] = {attack_range = 200, attack_direction = 360, damage_target = 100, damage_others = 80, effect_id1 = 1, skill_coldtime = 3},
  [2] = {attack_range = 200, attack_direction = 360, attack_type = 2, damage_others = 100, damage_interval = 0.1, effect_id1 = 2, skill_coldtime = 3},
  [3] = {attack_range = 100, attack_direction = 90, attack_type = 1, damage_range = 20, damage_times = 3, damage_interval = 0.5, damage_target = 100, damage_others = 50, effect_id1 = 0, skill_coldtime = 3},
  [4] = {attack_range = 100, attack_direction = 90, attack_type = 1, damage_range = 1, damage_target = 100, damage_others = 100, skill_coldtime = 3},
  [5] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_target = 100, damage_others = 100, effect_id1 = 5, effect_id2 = 7, skill_coldtime = 3},
  [6] = {attack_range = 300, attack_direction = 360, damage_others = 100, effect_id1 = 6, skill_coldtime = 3},
  [7] = {attack_range = 300, attack_direction = 360, damage_others = 100, effect_id1 = 7, skill_coldtime = 3},
  [8] = {attack_range = 100, attack_direction = 90, attack_type = 3, damage_range = 20, skill_coldtime = 3},
  [9] = {attack_range = 300, attack_direction = 360, damage_others = 100, effect_id1 = 9, skill_coldtime = 3},
  [10] = {attack_type = 5, add_life = 50, effect_id1 = 10, skill_coldtime = 3},
  [11] = {attack_range = 200, attack_direction = 360, damage_others = 100, effect_id1 = 1, sound_id1 = 1, skill_coldtime = 3},
  [12] = {attack_range = 300, attack_direction = 360, damage_others = 100, effect_id1 = 12, skill_coldtime = 3},
  [13] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_range = 0, damage_times = 3, damage_interval = 1, damage_target = 100, effect_id1 = 11, skill_coldtime = 9},
  [14] = {attack_range = 200, attack_direction = 360, add_attack = 10, damage_target = 100, damage_others = 100, bullet_speed = 100, bullet_clear = 300, effect_id1 = 12, skill_coldtime = 3},
  [15] = {attack_range = 200, attack_direction = 360, add_attack = 10, damage_range = 16, damage_target = 100, bullet_speed = 100, bullet_clear = 300, effect_id1 = 7, skill_coldtime = 3},
  [16] = {attack_type = 5, add_life = 50, effect_id1 = 10, skill_coldtime = 3},
  [17] = {attack_range = 200, attack_direction = 360, attack_type = 1, damage_range = 0, damage_times = 3, damage_interval = 1, damage_target = 100, skill_coldtime = 9},
  [18] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_range = 0, damage_target = 100, damage_others = 100, reduce_speed = 50, state_time = 2, effect_id1 = 14, skill_coldtime = 9},
  [19] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_range = 0, damage_times = 3, damage_interval = 0.5, damage_target = 100, damage_burn = 50, effect_id1 = 15, skill_coldtime = 9},
  [20] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_range = 0, damage_target = 100, damage_others = 50, effect_id1 = 16, skill_coldtime = 9},
  [21] = {attack_range = 100, attack_direction = 90, damage_others = 100, fire_time = 3, fire_damage = 10, damage_interval = 1, skill_coldtime = 5},
  [22] = {damage_tolife = 20},
  [23] = {attack_range = 200, attack_direction = 360, attack_type = 1, damage_range = 0, damage_target = 100, damage_interval = 1, state_time = 3, reduce_speed = 40, skill_coldtime = 9},
  [24] = {attack_type = 0, add_speed = 50, state_time = 4, effect_id1 = 18, effect_id2 = 113, skill_coldtime = 9},
  [25] = {attack_type = 0},
  [26] = {attack_range = 200, attack_direction = 360, attack_type = 1, damage_range = 0, damage_target = 100, damage_others = 50, effect_id1 = 19, skill_coldtime = 9},
  [27] = {attack_range = 300, attack_direction = 360, attack_type = 1, damage_range = 0, damage_target = 100, damage_others = 100, reduce_defense = 50, state_time = 2, effect_id1 = 20, skill_coldtime = 9},
}
)";

// The sheet of effects (64 x 64): fireball orange 8 x 8, sword white and grey 8 x 8,
// arrow cyan 2 x 8, flames red 32 x 32, pick-ups gold 16 x 16, sparkle white 4 x 4,
// indicators blue 8 x 8.
inline std::string effectSheetPlist()
{
    struct F {
        std::vector<const char*> names;
        int x, y, w, h;
    };
    const F frames[] = {
        {{"QUV_Attack_Fireball.png"}, 0, 0, 8, 8},
        {{"QUV_Attack_Sword_1.png"}, 8, 0, 8, 8},
        {{"QUV_Attack_Sword_2.png"}, 16, 0, 8, 8},
        {{"QUV_Attack_Arrow.png"}, 24, 0, 2, 8},
        {{"QUV_Attack_Flames_1.png", "QUV_Attack_Flames_Enemy_1.png"}, 32, 0, 32, 32},
        {{"QUV_Item_1_Silver_1.png", "QUV_Item_2_Gold_1.png", "QUV_Item_3_Blood.png", "QUV_Item_4_Sword.png",
          "QUV_Item_5_Shield.png", "QUV_Item_6_Bomb.png", "QUV_Item_7_Peach.png", "QUV_Item_8_Horse.png",
          "QUV_Item_9_Box.png"},
         0, 32, 16, 16},
        {{"QUV_Item_Star.png"}, 16, 32, 4, 4},
        {{"QUV_Attack_Frozen_1.png", "QUV_Attack__Winding_1.png", "QUV_Attack_Poisoning_1.png"}, 0, 48, 8, 8},
    };
    std::string out;
    for (const F& f : frames)
        for (const char* name : f.names) {
            const std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
            out += std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(f.x) + "," +
                   std::to_string(f.y) + "}," + size + "}</string><key>offset</key><string>{0,0}</string>"
                   "<key>sourceSize</key><string>" + size + "</string></dict>";
        }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + out +
           "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
           "<key>textureFileName</key><string>effects.png</string></dict></dict></plist>";
}

inline std::vector<uint8_t> effectSheetPixels()
{
    struct Area {
        int x, y, w, h;
        uint8_t r, g, b;
    };
    const Area areas[] = {{0, 0, 8, 8, 255, 128, 0},   {8, 0, 8, 8, 255, 255, 255},  {16, 0, 8, 8, 160, 160, 160},
                          {24, 0, 2, 8, 0, 255, 255},  {32, 0, 32, 32, 200, 0, 0},   {0, 32, 16, 16, 255, 215, 0},
                          {16, 32, 4, 4, 255, 255, 255}, {0, 48, 8, 8, 0, 128, 255}};
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    for (const Area& a : areas)
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
                p[0] = a.r, p[1] = a.g, p[2] = a.b, p[3] = 255;
            }
    return rgba;
}

class SkillTest : public BattleTest {
protected:
    // Kinds of the script, each a normal and a special skill of its models.
    static std::vector<unsigned int> kinds()
    {
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    }

    const char* skillScript() const override { return kEverySkillScript; }

    std::vector<ModelSkills> extraModels() const override
    {
        std::vector<ModelSkills> models;
        for (unsigned int kind : kinds()) {
            models.push_back({normalOf(kind), kind, 0});
            models.push_back({specialOf(kind), 0, kind});
        }
        models.push_back({kLifeStealer, 1, 22});
        return models;
    }

    void SetUp() override
    {
        BattleTest::SetUp();
        write("effects.png", fixtures::encodeRgbaPng(64, 64, effectSheetPixels()));
        write("effects.plist", effectSheetPlist());
        cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("effects.plist");
        // Sampled nearest, so that a picture drawn at twice its size has sharp edges.
        if (cc::CCTexture2D* sheet = cc::CCTextureCache::sharedTextureCache()->textureForKey("effects.png"))
            sheet->setAliasTexParameters();
        // Lengths the timelines rely on: a sword swing 0.2 s, an explosion 0.2 s.
        addAnimation("QUV_SkillEffect_Sword", {"QUV_Attack_Sword_1.png", "QUV_Attack_Sword_2.png"}, 0.1f);
        addAnimation("QUV_SkillEffect_Fireball_Explode", {"QUV_Attack_Fireball.png", "QUV_Attack_Sword_2.png"}, 0.1f);
        addAnimation("QUV_Item_1_Silver", {"QUV_Item_1_Silver_1.png"}, 0.1f);
        addAnimation("QUV_Item_2_Gold", {"QUV_Item_2_Gold_1.png"}, 0.1f);
        addAnimation("QUV_SkillEffect_Speedup_Release", {"QUV_Attack_Frozen_1.png"}, 0.3f);
    }

    // A unit of the model with a health of its own, on the root.
    Character* unitOn(unsigned int model, CharacterAttribute::CharacterType type, const cc::CCPoint& at,
                      unsigned int healthValue = 1000, QUV_DIRECT dir = QUV_DIRECT_UP)
    {
        Character* unit = makeUnit(model, type, dir);
        unit->setPosition(at);
        setHealth(unit, healthValue, healthValue);
        root->addChild(unit);
        return unit;
    }

    // The player's line of `count` heroes on the field, walking up from `at`.
    Team* playerLine(int count, const cc::CCPoint& at, unsigned int healthValue = 1000, unsigned int model = kPlain)
    {
        Team* team = makePlayerTeam(count, at, model);
        for (int i = 0; i < count; ++i)
            setHealth(member(team, unsigned(i)), healthValue, healthValue);
        return team;
    }

    // The field's offer of an enemy to a unit: their distance and the angle between the
    // unit's heading (its velocity while it moves, its facing while it stands) and the
    // way to the enemy.
    static void offer(Character* unit, Character* enemy)
    {
        const cc::CCPoint to = enemy->getPosition() - unit->getPosition();
        const cc::CCPoint heading = unit->getMoveState() == Character::kMoveStateRun
                                        ? unit->getVelocity()
                                        : QuvUtils::getVector(unit->getDirect());
        unit->autoSetAttackTarget(enemy, cc::ccpDistance(unit->getPosition(), enemy->getPosition()),
                                  cc::ccpAngle(heading, to));
    }

    // Steps a unit alone (not in a stepped team) and the scheduler, `frames` times.
    void stepUnit(Character* unit, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            unit->update(kFrame);
            director->getScheduler()->update(kFrame);
        }
    }

    // The frames (counted from 1) in which the unit's health fell, over `frames` frames
    // of `advance`.
    static std::vector<int> hitFrames(Character* unit, int frames, const std::function<void()>& advance)
    {
        std::vector<int> hits;
        unsigned int before = health(unit);
        for (int i = 1; i <= frames; ++i) {
            advance();
            if (health(unit) < before)
                hits.push_back(i);
            before = health(unit);
        }
        return hits;
    }

    // Sound-effect switch of the settings.
    static void setSoundEffects(bool on)
    {
        GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig.m_GameSoundEffectEnable = on;
    }

    static constexpr float kFrame = 1.0f / 60;
};

// The frame (counted from 1) in which `seconds` have passed at 60 frames a second.
inline int frameAt(float seconds) { return int(std::ceil(seconds * 60 - 1e-3f)); }

} // namespace battletest
