// Object model costs: the per-frame autorelease cycle and dictionary access.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCString.h"

using namespace cc;

namespace {

constexpr int kObjects = 1000000;
constexpr int kEntries = 100000;

// Create, retain, release and autorelease a million objects, then drain them as the
// director does after a frame.
void BM_ObjectsCreateRetainAutoreleaseDrain(benchmark::State& state)
{
    CCPoolManager::purgePoolManager();
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    double drainSeconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            CCObject* o = new CCObject();
            o->retain();
            o->release();
            o->autorelease();
        }
        auto start = std::chrono::steady_clock::now();
        manager->pop();
        drainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["drain_ns_per_object"] =
        benchmark::Counter(drainSeconds * 1e9 / (static_cast<double>(state.iterations()) * kObjects));
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_ObjectsCreateRetainAutoreleaseDrain)->Unit(benchmark::kMillisecond);

std::vector<std::string> makeKeys()
{
    std::vector<std::string> keys;
    keys.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) keys.push_back("entry_" + std::to_string(i));
    return keys;
}

void BM_DictionaryStringKeysAppend(benchmark::State& state)
{
    const std::vector<std::string> keys = makeKeys();
    CCObject* value = new CCObject();
    for (auto _ : state) {
        CCDictionary* dict = new CCDictionary();
        for (const std::string& key : keys) dict->setObject(value, key);
        benchmark::DoNotOptimize(dict->count());
        state.PauseTiming();
        dict->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    value->release();
}
BENCHMARK(BM_DictionaryStringKeysAppend)->Unit(benchmark::kMillisecond);

void BM_DictionaryStringKeysLookup(benchmark::State& state)
{
    const std::vector<std::string> keys = makeKeys();
    CCObject* value = new CCObject();
    CCDictionary* dict = new CCDictionary();
    for (const std::string& key : keys) dict->setObject(value, key);
    for (auto _ : state) {
        for (const std::string& key : keys) benchmark::DoNotOptimize(dict->objectForKey(key));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    dict->release();
    value->release();
}
BENCHMARK(BM_DictionaryStringKeysLookup)->Unit(benchmark::kMillisecond);

void BM_DictionaryIntegerKeysAppendAndLookup(benchmark::State& state)
{
    CCObject* value = new CCObject();
    for (auto _ : state) {
        CCDictionary* dict = new CCDictionary();
        for (long k = 0; k < kEntries; ++k) dict->setObject(value, k);
        for (long k = 0; k < kEntries; ++k) benchmark::DoNotOptimize(dict->objectForKey(k));
        state.PauseTiming();
        dict->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries * 2);
    value->release();
}
BENCHMARK(BM_DictionaryIntegerKeysAppendAndLookup)->Unit(benchmark::kMillisecond);

} // namespace
