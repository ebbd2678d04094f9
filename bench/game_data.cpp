// Game data costs: a skill record for a newly spawned unit (goal: under 20 µs once
// "skill.lua" has been read) and reading a design table of 10,000 records (goal:
// under 2 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "Data/LuaEngine.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/SkillAttribute.h"
#include "Helper/LuaStack.h"
#include "host/FileStamp.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"

namespace {

constexpr int kSkillRows = 200;
constexpr int kTableRecords = 10000;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A resource folder with a 200-row "skill.lua" and a 10,000-record "NpcBase.obj".
const std::string& resources()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/orvandel-bench-XXXXXX";
        std::string root = std::string(mkdtemp(pattern)) + "/";
        std::string skills = "Skill_Table = {\n";
        for (int id = 1; id <= kSkillRows; ++id) {
            skills += "  [" + std::to_string(id * 3) + "] = {skill_name = \"Skill " + std::to_string(id) +
                      "\", skill_des = \"A skill that strikes the nearest enemies\", skill_coldtime = 5, "
                      "attack_range = 120, attack_direction = 90, attack_type = 2, damage_range = 40, "
                      "damage_target = 1, damage_others = 3, effect_id1 = 11, sound_id1 = 2, add_attack = 10, "
                      "add_life = 0, damage_times = 2, damage_interval = 0.3, effect_id2 = 12, sound_id2 = 3, "
                      "bullet_speed = 300, bullet_clear = 20, bomb_range = 60, bomb_time = 1, bomb_damage = 1.5, "
                      "icon_pic = 4, reduce_speed = 30, damage_burn = 10, add_speed = 0, state_time = 3, "
                      "fire_time = 2, fire_damage = 20, fire_range = 50, damage_tolife = 0, reduce_defense = 15},\n";
        }
        writeFile(root + "skill.lua", skills + "}\n");

        std::string table(16, '\0');
        auto put32 = [](std::string& out, size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out[at + i] = static_cast<char>(v >> (8 * i));
        };
        put32(table, 8, kTableRecords);
        put32(table, 12, kTableRecords * NpcBase::kSize);
        for (int id = 1; id <= kTableRecords; ++id) {
            std::string record(NpcBase::kSize, '\0');
            put32(record, 0, id);
            record.replace(4, 10, "Hero name!");
            record.replace(51, 40, std::string(40, 'd'));
            put32(record, 307, id);
            put32(record, 311, id % 7 == 0 ? 500 + id % 50 : 0);
            table += record;
        }
        writeFile(root + "NpcBase.obj", table);
        // Shipped resources are old files: kept reads of them hold. Their change time
        // cannot be put back, so the stamps' clock is put ahead.
        host::FileStamp::setClockAhead(3600LL * 1000000000);
        host::Paths::setResourceRoot(root);
        cc::CCFileUtils::purgeFileUtils();
        return root;
    }();
    // The folder goes when the program ends.
    static const struct Remover {
        ~Remover()
        {
            std::remove((dir + "skill.lua").c_str());
            std::remove((dir + "NpcBase.obj").c_str());
            std::remove(dir.c_str());
        }
    } remover;
    return dir;
}

void BM_SkillRecordForNewUnit(benchmark::State& state)
{
    resources();
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
    SkillAttribute first(3);
    first.loadFromLuaEngine(engine);  // the script is read once
    unsigned int id = 0;
    for (auto _ : state) {
        SkillAttribute skill((id++ % kSkillRows + 1) * 3);
        benchmark::DoNotOptimize(skill.loadFromLuaEngine(engine));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkillRecordForNewUnit)->Unit(benchmark::kMicrosecond);

// For comparison: running the whole 200-row script, as a load without kept rows does.
void BM_SkillScriptRun(benchmark::State& state)
{
    resources();
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
    cc::CCPoolManager* pools = cc::CCPoolManager::sharedPoolManager();
    for (auto _ : state) {
        pools->push();
        LuaStack* stack = LuaStack::create();
        benchmark::DoNotOptimize(engine->executeScriptFile(stack, "skill.lua"));
        stack->closeLuaState();
        pools->pop();
    }
}
BENCHMARK(BM_SkillScriptRun)->Unit(benchmark::kMicrosecond);

void BM_ObjTableOf10000Records(benchmark::State& state)
{
    resources();
    for (auto _ : state) {
        ObjParseEngine tables;
        benchmark::DoNotOptimize(tables.loadNpcBase("NpcBase.obj"));
    }
    state.SetItemsProcessed(state.iterations() * kTableRecords);
}
BENCHMARK(BM_ObjTableOf10000Records)->Unit(benchmark::kMillisecond);

} // namespace
