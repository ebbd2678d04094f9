#pragma once

#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ObjectAttribute.h"
#include "Data/RushTable.h"

// The condition for passing a stage.
struct PassConditionTable {
    int type = 0;
    std::vector<int> npc_id;
    std::vector<int> item_id;
    int num = 0;
    int time = 0;
    cc::CCPoint areaFrom;
    cc::CCPoint areaTo;
    std::string task_name;
};

// The award of one difficulty of a stage.
struct AwardTable {
    struct AwardData {
        int type = 0;  // 1 to 4; 0 for any other script value
        int id = 0;
        float rate = 0.0f;
        float rate1 = 0.0f;
    };
    int money = 0;
    std::vector<AwardData> drops;
};

// A fixed scene object of a stage.
struct SceneTable {
    int npc_id = 0;
    int level = 0;
    cc::CCPoint position;
    int direction = 0;  // script direction code
    float interval = 0.0f;
    int effect_type = 0;
    bool be_attacked = false;
    bool is_clear = false;
    float speed = 0.0f;
    int move_type = 0;
    std::vector<cc::CCPoint> route;
    float damage = 0.0f;
    cc::CCPoint rangeFrom;
    cc::CCPoint rangeTo;
    float new_speed = 0.0f;
    float lasttime = 0.0f;
    int last = 0;
    int m_RouteIndex = 0;  // next route point of a moving object

    // The next route point of a route-following object (move type 2), cycling; (0, 0)
    // otherwise.
    cc::CCPoint selectNextRoute(const cc::CCPoint& from);
};

// One campaign stage, read from its level script "QUV_Level_<chapter>_<stage>.lua".
class GameLevel : public ObjectAttribute {
public:
    explicit GameLevel(unsigned int id = 0);

    using ObjectAttribute::loadFromLuaEngine;
    using ObjectAttribute::reset;
    virtual bool loadFromLuaEngine(LuaEngine* engine, unsigned int chapter, unsigned int stage);
    // Scalars 0, lists empty, the pass condition emptied (its area kept), the id set.
    void reset(unsigned int id);

    int _chapter_value_var = 0;
    int _chapter_stage_var = 0;
    std::string _chapter_name_var;
    int _chapter_pic_var = 0;
    int _chapter_power_var = 0;  // stamina the stage costs
    int _chapter_challengetimes_var = 0;
    int m_MapId = 0;   // tile map "map_<id>.tmx"
    int m_MaskId = 0;  // light mask "QUV_Light_Mask_<id>.jpg"
    int _time_limit_var = 0;
    int _reward_exp_var = 0;
    int _reward_money_var = 0;
    int _music_var = 0;
    std::vector<cc::CCRefPtr<RushTable>> m_RushTables;  // waves, shared by copies
    PassConditionTable m_PassCondition;
    std::vector<SceneTable> m_SceneTables;
    AwardTable m_NormalAward;
    AwardTable m_HardAward;
};
