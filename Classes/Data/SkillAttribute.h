/*
 * Declares the skill record read from skill.lua through the Lua engine, keyed by the id handed to
 * the base record. Only the Lua loader does any work; the object-file loader always returns false.
 * The fields keep their zero or empty defaults until a load fills them.
 */
#pragma once

#include <string>

#include "Data/ObjectAttribute.h"

// A skill's parameters, the row of "skill.lua" under the skill id (the record's id);
// lengths and speeds are already scaled to the design resolution.
class SkillAttribute : public ObjectAttribute {
public:
    static constexpr const char* kScriptFile = "skill.lua";

    // The default id 0 builds an empty record that a later load fills.
    explicit SkillAttribute(unsigned int skillId = 0) : ObjectAttribute(skillId) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;
    // Reports failure without reading anything, whatever engine is passed.
    bool loadFromObjFile(ObjParseEngine*) override { return false; }

    unsigned int attack_range = 0;
    int attack_direction = 0;
    int attack_type = 0;
    unsigned int damage_range = 0;
    int damage_target = 0;
    int damage_others = 0;
    int add_attack = 0;
    int damage_times = 0;
    float damage_interval = 0.0f;
    int effect_id1 = 0;
    int effect_id2 = 0;
    int sound_id1 = 0;
    int sound_id2 = 0;
    int skill_coldtime = 0;
    int add_life = 0;
    float bullet_speed = 0.0f;
    float bullet_clear = 0.0f;
    float bomb_range = 0.0f;
    float bomb_time = 0.0f;
    float bomb_damage = 0.0f;
    unsigned int icon_pic = 0;
    std::string skill_des;
    float reduce_speed = 0.0f;
    float damage_burn = 0.0f;
    float state_time = 0.0f;
    float fire_time = 0.0f;
    float fire_damage = 0.0f;
    int fire_range = 0;
    float damage_tolife = 0.0f;
    float add_speed = 0.0f;
    float reduce_defense = 0.0f;
};
