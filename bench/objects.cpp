// Object model costs: the per-frame autorelease cycle and dictionary access.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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

// The life of a frame's temporary objects: create, retain, release and autorelease
// a million objects, then drain them as the director does after a frame.
void createRetainAutorelease()
{
    for (int i = 0; i < kObjects; ++i) {
        CCObject* o = new CCObject();
        o->retain();
        o->release();
        o->autorelease();
    }
}

// The same life with the standard library's shared ownership: create, copy (a second
// owner held to the end of the frame, as the pool holds), drop the first owner, then
// drop every held copy. The object carries what a CCObject carries besides its counts
// (which live in the shared control block here): a virtual destructor, an id, a
// script id and a weak-reference list.
struct SharedObject {
    virtual ~SharedObject() = default;
    unsigned int id = 0;
    int scriptId = 0;
    void* weakReferences = nullptr;
};

void createCopyDrop(std::vector<std::shared_ptr<SharedObject>>& held)
{
    for (int i = 0; i < kObjects; ++i) {
        std::shared_ptr<SharedObject> o = std::make_shared<SharedObject>();
        held.push_back(o);
    }
    held.clear();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both lives in every iteration, one after the other, so a busy machine slows both
// alike: objects_ms and shared_ptr_ms per frame, and their ratio (goal: at most 1).
void BM_ObjectsAgainstSharedPtr(benchmark::State& state)
{
    CCPoolManager::purgePoolManager();
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    std::vector<std::shared_ptr<SharedObject>> held;
    held.reserve(kObjects);
    // Two frames untimed, as a running game has had: the pool's storage (two arrays
    // that take turns) has grown to the frame's size, as the shared_ptr case reserves.
    for (int frame = 0; frame < 2; ++frame) {
        createRetainAutorelease();
        manager->pop();
        createCopyDrop(held);
    }
    double objectSeconds = 0, drainSeconds = 0, sharedSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        createRetainAutorelease();
        auto drain = std::chrono::steady_clock::now();
        manager->pop();
        drainSeconds += secondsSince(drain);
        objectSeconds += secondsSince(start);
        start = std::chrono::steady_clock::now();
        createCopyDrop(held);
        sharedSeconds += secondsSince(start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["objects_ms"] = objectSeconds * 1e3 / frames;
    state.counters["shared_ptr_ms"] = sharedSeconds * 1e3 / frames;
    state.counters["objects_to_shared_ptr"] = objectSeconds / sharedSeconds;
    state.counters["drain_ns_per_object"] = drainSeconds * 1e9 / (frames * kObjects);
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_ObjectsAgainstSharedPtr)->Unit(benchmark::kMillisecond);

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
