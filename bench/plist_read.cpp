// Reading the property lists the before-battle loading view reads in its one frame, from
// the sample set: the eight menu atlases' lists (read to take their frames out), the five
// battle atlases' lists and the two battle animation lists.
// - BM_ParseXml: the host's XML reader over the lists held in memory (bytes per second
//   count the XML read).
// - BM_EngineDictionary: the engine's read of each file into a CCDictionary (file read,
//   the XML reader and the conversion into engine objects), as the sprite frame and
//   animation caches ask for it.
// The time of an iteration is one pass over all fifteen, as the frame makes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "host/PropertyList.h"
#include "SampleSetFolder.h"

namespace {

struct List {
    std::string path;
    std::string bytes;
};

std::vector<List> frameLists()
{
    std::vector<List> lists;
    const std::string root = bench::writeSampleSetFolder("plist");
    if (root.empty())
        return lists;
    const char* names[] = {"QUV_Texture_Character_Ready_1", "QUV_Texture_Character_Ready_2",
                           "QUV_Texture_Character_Ready_3", "QUV_Texture_Character_Ready_4",
                           "QUV_Texture_UI_GGZJ",           "QUV_Texture_UI_JWC",
                           "QUV_Texture_UI_JXL",            "QUV_Texture_Chaptermap_1",
                           "QUV_Texture_Character_1",       "QUV_Texture_Character_2",
                           "QUV_Texture_Character_3",       "QUV_Texture_Character_4",
                           "QUV_Texture_Skill",             "CharacterAnimation",
                           "SkillAnimation"};
    for (const char* name : names) {
        List list;
        list.path = root + name + ".plist";
        std::ifstream in(list.path, std::ios::binary);
        list.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (list.bytes.empty()) {
            std::fprintf(stderr, "%s missing from the sample set\n", list.path.c_str());
            return {};
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

const std::vector<List>& lists()
{
    static const std::vector<List>* shared = new std::vector<List>(frameLists());
    return *shared;
}

size_t totalBytes()
{
    size_t total = 0;
    for (const List& list : lists())
        total += list.bytes.size();
    return total;
}

void report(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes()));
    state.counters["files"] = double(lists().size());
}

void BM_ParseXml(benchmark::State& state)
{
    if (lists().empty()) {
        state.SkipWithError("no lists");
        return;
    }
    for (auto _ : state) {
        for (const List& list : lists()) {
            host::PlistValue value;
            if (!host::parsePropertyList(list.bytes.data(), list.bytes.size(), value)) {
                state.SkipWithError("refused");
                return;
            }
            benchmark::DoNotOptimize(value);
        }
    }
    report(state);
}
BENCHMARK(BM_ParseXml)->Unit(benchmark::kMicrosecond);

void BM_EngineDictionary(benchmark::State& state)
{
    if (lists().empty()) {
        state.SkipWithError("no lists");
        return;
    }
    for (auto _ : state) {
        for (const List& list : lists()) {
            cc::CCDictionary* dict = cc::CCDictionary::createWithContentsOfFileThreadSafe(list.path.c_str());
            if (!dict) {
                state.SkipWithError("refused");
                return;
            }
            dict->release();
        }
    }
    report(state);
}
BENCHMARK(BM_EngineDictionary)->Unit(benchmark::kMicrosecond);

} // namespace
