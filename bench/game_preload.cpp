// Staged preloading of a resource set as large as the game's: sprite sheets of 1024 x 1024
// RGBA textures in .pvr.ccz with 128 frames each (the seventeen the game preloads, and
// forty for a set the size of the game's whole art), the animation list, the five design
// tables and every start-up data script (with a hundred level scripts to probe). Goal: no
// single preload step (one scheduler frame) longer than 8 ms, so the splash animates
// while it loads. Prints the longest step (wall and this thread's processor time), the
// steps over 8 ms, the total and the frames. Also a PVRTC sheet decoded in software (the
// GL here has no PVRTC), loaded in 4 ms slices against in one piece.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/game/data/ScriptFixtures.h"
#include "../tests/support/CompressFixtures.h"
#include "../tests/support/DataFixtures.h"
#include "../tests/support/TextureFixtures.h"
#include <GLES2/gl2.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/GameResourceLoader.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTexturePVR.h"

using namespace cc;

namespace {

const unsigned kSheetSide = 1024;
const int kFramesPerSheet = 128;  // 64 x 128 each: 16 columns, 8 rows
const int kChapters = 10;
const int kStagesPerChapter = 10;
const int kTableRecords = 500;
const int kLargestSet = 40;

// The game's seventeen sheets, then sheets of the benchmark's own up to the count.
std::vector<std::string> sheetFiles(int count)
{
    std::vector<std::string> files = GameResourceLoader::spriteFrameFiles();
    for (int i = int(files.size()); i < count; ++i)
        files.push_back("QUV_Texture_Bench_" + std::to_string(i) + ".plist");
    files.resize(size_t(count));
    return files;
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Smooth gradients with noise, about as compressible as painted art; each sheet its own.
std::string sheetTexels(unsigned seed)
{
    std::string rgba(size_t(kSheetSide) * kSheetSide * 4, '\0');
    for (unsigned y = 0; y < kSheetSide; ++y) {
        for (unsigned x = 0; x < kSheetSide; ++x) {
            seed = seed * 1103515245u + 12345u;
            const unsigned noise = (seed >> 16) & 15;
            char* p = &rgba[(size_t(y) * kSheetSide + x) * 4];
            p[0] = char((x / 8 + noise) & 255);
            p[1] = char((y / 8 + noise) & 255);
            p[2] = char(((x + y) / 16) & 255);
            p[3] = char((x % 64) < 4 ? 0 : 255);
        }
    }
    return rgba;
}

std::string sheetPlist(const std::string& atlas)
{
    std::string frames;
    for (int i = 0; i < kFramesPerSheet; ++i) {
        const int x = (i % 16) * 64, y = (i / 16) * 128;
        frames += "<key>" + atlas + "_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(x) + "," + std::to_string(y) +
                  "},{64,128}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{64,128}</string></dict>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                    "<key>textureFileName</key><string>" +
           atlas + ".pvr.ccz</string></dict></dict></plist>\n";
}

std::string animationList()
{
    std::string entries;
    for (int a = 0; a < 60; ++a) {
        entries += "<key>QUV_Effect_" + std::to_string(a) + "</key><dict><key>delay</key><real>0.1</real>"
                   "<key>frames</key><array>";
        for (int f = 0; f < 8; ++f)
            entries += "<string>QUV_Texture_Effect_" + std::to_string((a * 8 + f) % kFramesPerSheet) + ".png</string>";
        entries += "</array></dict>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>animations</key><dict>\n" +
           entries + "</dict></dict></plist>\n";
}

std::string tables(size_t recordSize)
{
    std::vector<std::string> records;
    for (int id = 1; id <= kTableRecords; ++id) {
        std::string record(recordSize, 'x');
        datafixtures::putLE32(record, 0, uint32_t(id));
        records.push_back(record);
    }
    return datafixtures::objTable(records, recordSize);
}

std::string chapters()
{
    std::string text = "Chapter_Table = {\n";
    for (int c = 1; c <= kChapters; ++c)
        text += "  {name = \"Chapter " + std::to_string(c) + "\", pos = {x = 100, y = 50}, pic = " + std::to_string(c) +
                ", num = " + std::to_string(kStagesPerChapter) + ", gold = 5, copper = 1000, info = \"A chapter\"},\n";
    return text + "}\n";
}

std::string aiTable()
{
    std::string text = "AI_Table = {\n";
    for (int row = 0; row < 200; ++row)
        text += "  {step1 = {life_percent = 50, add_speed = 0, add_attack = 20, last_time = 3}, "
                "step2 = {add_speed = 10, add_attack = 20}, step3 = {add_defense = 1, reduce_skillcd = 2}},\n";
    return text + "}\n";
}

std::string groupTable()
{
    std::string text = "Group_Table = {\n";
    for (int row = 0; row < 120; ++row)
        text += "  {name = \"Group " + std::to_string(row) + "\", npc = {" + std::to_string(row + 1) + ", " +
                std::to_string(row + 2) + ", " + std::to_string(row + 3) + "}, defense = 10, life = 20, attack = 30},\n";
    return text + "}\n";
}

// The folder beside the program's temporary files, made once.
const std::string& resources()
{
    static const std::string root = [] {
        char pattern[] = "/tmp/orvandel-bench-preload-XXXXXX";
        const std::string dir = std::string(mkdtemp(pattern)) + "/";
        unsigned seed = 1;
        for (const std::string& plist : sheetFiles(kLargestSet)) {
            const std::string atlas = plist.substr(0, plist.size() - 6);
            writeFile(dir + plist, sheetPlist(atlas));
            writeFile(dir + atlas + ".pvr.ccz",
                      fixtures::cczBytes(fixtures::pvrV3(kSheetSide, kSheetSide, fixtures::kV3RGBA8888, 1,
                                                         sheetTexels(seed++))));
        }
        writeFile(dir + "Animations.plist", animationList());
        writeFile(dir + "NpcBase.obj", tables(NpcBase::kSize));
        writeFile(dir + "DataModel.obj", tables(DataModel::kSize));
        writeFile(dir + "Levelup.obj", tables(LevelUp::kSize));
        writeFile(dir + "PlayerLevelup.obj", tables(PlayerLevelUp::kSize));
        writeFile(dir + "EquipBase.obj", tables(EquipBase::kSize));
        writeFile(dir + "SysConfig.lua", scripts::kSysConfig);
        writeFile(dir + "Ability.lua", scripts::kAbility);
        writeFile(dir + "Chapter.lua", chapters());
        writeFile(dir + "Ggzj.lua", scripts::kGgzj);
        writeFile(dir + "Jwc.lua", scripts::kJwc);
        writeFile(dir + "Nmrq.lua", scripts::kNmrq);
        writeFile(dir + "Xtdw.lua", scripts::kXtdw);
        writeFile(dir + "Wjzh.lua", groupTable());
        writeFile(dir + "AIconfig.lua", aiTable());
        writeFile(dir + "open.lua", scripts::kOpen);
        for (int c = 1; c <= kChapters; ++c)
            for (int s = 1; s <= kStagesPerChapter; ++s)
                writeFile(dir + "QUV_Level_" + std::to_string(c) + "_" + std::to_string(s) + ".lua", scripts::kLevel);
        host::Paths::setResourceRoot(dir);
        CCFileUtils::purgeFileUtils();
        return dir;
    }();
    // The folder goes when the program ends.
    static const struct Remover {
        ~Remover() { std::filesystem::remove_all(root); }
    } remover;
    return root;
}

// This thread's processor time: a step's wall time less the time other processes had
// the processor, which on a shared machine can be most of it.
double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Everything the preloading filled, emptied for the next run.
void forgetLoaded()
{
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    GameDataManager::purgeSharedManager();
    ResourceManage::purgeSharedResourceMange();
}

void BM_StagedPreload(benchmark::State& state)
{
    host::Window window;
    if (!bench::openOffscreenWindow(window)) {
        state.SkipWithError("no GL context");
        return;
    }
    resources();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    CCPoolManager* pools = CCPoolManager::sharedPoolManager();
    const std::vector<std::string> sheets = sheetFiles(int(state.range(0)));
    double longest = 0, longestCpu = 0, total = 0;
    int steps = 0, over = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetLoaded();
        GameDataManager::sharedManager();
        pools->push();
        state.ResumeTiming();
        GameResourceLoader* loader = new GameResourceLoader(sheets, GameResourceLoader::animationFiles());
        loader->startLoading();
        double run = 0;
        int frames = 0;
        while (!loader->isLoaded()) {
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = threadCpuMs();
            scheduler->update(1.0f / 60);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            longest = std::max(longest, ms);
            longestCpu = std::max(longestCpu, threadCpuMs() - cpuBegin);
            over += ms > 8;
            run += ms;
            ++frames;
        }
        loader->release();
        total += run;
        steps = frames;
        state.PauseTiming();
        pools->pop();
        state.ResumeTiming();
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_step_cpu_ms"] = longestCpu;
    state.counters["total_ms"] = total / double(state.iterations());
    state.counters["frames"] = steps;
    state.counters["steps_over_8ms"] = double(over) / double(state.iterations());
    forgetLoaded();
}
// The floor under the longest step: the GL driver making the storage of one sheet's
// 1024 x 1024 RGBA texture, which is one call that no slicing divides (llvmpipe zero-fills
// it, touching 4 MB of fresh memory), then the first band of rows into it.
void BM_SheetTextureStorage(benchmark::State& state)
{
    host::Window window;
    if (!bench::openOffscreenWindow(window)) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string band(size_t(kSheetSide) * 64 * 4, '\x7f');
    std::vector<GLuint> names;
    for (auto _ : state) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheetSide, kSheetSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSheetSide, 64, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        glFinish();
        names.push_back(name);  // kept, as the preloaded sheets are
    }
    glDeleteTextures(GLsizei(names.size()), names.data());
}
BENCHMARK(BM_SheetTextureStorage)->Unit(benchmark::kMillisecond)->Iterations(17);

BENCHMARK(BM_StagedPreload)->ArgName("sheets")->Arg(17)->Arg(kLargestSet)->Unit(benchmark::kMillisecond)->Iterations(5);

// A sheet of 1024 x 1024 PVRTC (4 bpp) in .pvr.ccz, which the GL here decodes in software
// to 4 MB of RGBA: loaded in slices of 4 ms (arg 1), a band of block rows a chunk, or in
// one piece (arg 0). Prints the longest step (wall and processor time) and the steps; the
// longest sliced step is the texture's storage (BM_SheetTextureStorage).
void BM_PvrtcSheetLoad(benchmark::State& state)
{
    host::Window window;
    if (!bench::openOffscreenWindow(window)) {
        state.SkipWithError("no GL context");
        return;
    }
    const unsigned side = kSheetSide;
    static const std::string path = [] {
        std::string blocks(size_t(side) * side / 2, '\0');
        unsigned seed = 7;
        for (char& c : blocks) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 16);
        }
        const std::string file = resources() + "QUV_Bench_Pvrtc.pvr.ccz";
        writeFile(file, fixtures::cczBytes(fixtures::pvrV3(side, side, fixtures::kV3PVRTC4RGBA, 1, blocks)));
        return file;
    }();
    const bool sliced = state.range(0) != 0;
    double longest = 0, longestCpu = 0;
    int steps = 0;
    for (auto _ : state) {
        CCTexturePVR* pvr = new CCTexturePVR();
        if (!pvr->beginLoading(path.c_str())) {
            state.SkipWithError("the sheet does not load");
            break;
        }
        CCTexturePVR::LoadStatus status = CCTexturePVR::kLoadMore;
        steps = 0;
        while (status == CCTexturePVR::kLoadMore) {
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = threadCpuMs();
            status = pvr->continueLoading(sliced ? CCWorkSlice::forMicros(4000) : CCWorkSlice::unlimited());
            glFinish();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                                  begin).count());
            longestCpu = std::max(longestCpu, threadCpuMs() - cpuBegin);
            ++steps;
        }
        pvr->release();
        if (status != CCTexturePVR::kLoadDone) {
            state.SkipWithError("the sheet failed to load");
            break;
        }
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_step_cpu_ms"] = longestCpu;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_PvrtcSheetLoad)->ArgName("sliced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
