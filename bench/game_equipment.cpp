// The equipment screens with 3,000 items, the most the player data holds: opening the
// equipment page (its six tables filled and sorted, the first screen of cells built; goal:
// under 16 ms) and the sale page's valuation reply, from its text as the server writes it,
// applied, the rows sorted and the total of 3,000 selected items taken (goal: under 1 ms).
// Over the sample set, on the offscreen GL context.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <json/json.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Player/GameAchievement.h"
#include "Network/ValuationReply.h"
#include "Player/GameDataManager.h"
#include "SampleEquipment.h"
#include "SampleSetWorld.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipSellTableControl.h"

using namespace cc;

namespace {

constexpr int kItems = 3000;

struct World : bench::SampleSetWorld {
    World() : SampleSetWorld("equip", {})
    {
        if (ok)
            fillAccount();
    }

    // 3,000 items of the sample models at random levels, a fifth worn by five heroes, and a
    // few kinds of pieces.
    static void fillAccount()
    {
        GameDataManager* data = GameDataManager::sharedManager();
        std::vector<CharacterAttribute*> heroes;
        for (unsigned uid = 1; uid <= 5; ++uid)
            heroes.push_back(data->addHero(uid, 101 + (uid - 1) % 7, 10, 2, 0));
        std::mt19937 random(7);
        const std::vector<sample::EquipmentModel>& models = sample::equipmentModels();
        for (int i = 0; i < kItems; ++i) {
            const sample::EquipmentModel& model = models[random() % models.size()];
            EquipAttribute* item = data->addEquip(100000 + unsigned(i), model.id, 1 + int(random() % 20));
            if (item && i % 5 == 0 && heroes[size_t(i / 5) % heroes.size()])
                heroes[size_t(i / 5) % heroes.size()]->m_EquipSlot.addEquip(item);
        }
        for (const sample::EquipmentModel& model : models)
            data->m_GameAchievement->m_Equippieces[model.id] = 3 + model.id % 50;
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_OpenEquipmentPage(benchmark::State& state)
{
    if (!world().ok) {
        state.SkipWithError("no world");
        return;
    }
    for (auto _ : state) {
        CCRefPtr<EquipAssetsTableControl> page(EquipAssetsTableControl::control());
        benchmark::DoNotOptimize(page.get());
        if (!page || page->getTables().size() != 6) {
            state.SkipWithError("the page did not open");
            return;
        }
        state.PauseTiming();
        // The page leaves the account's observers with its last reference.
        page.reset();
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["items"] = kItems;
}

void BM_SaleValuationAndTotal(benchmark::State& state)
{
    if (!world().ok) {
        state.SkipWithError("no world");
        return;
    }
    CCRefPtr<EquipSellTableControl> sale(EquipSellTableControl::control());
    if (!sale) {
        state.SkipWithError("the sale page did not open");
        return;
    }
    // The server's prices of all 3,000 items, and all of them selected.
    Json::Value reply(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (EquipAttribute* item : GameDataManager::sharedManager()->m_GameAchievement->m_Equips) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = Json::UInt64(item->m_UID);
        entry["price"]["amount"] = int(100 * item->m_Quality + 40 * item->m_Level);
        list.append(entry);
    }
    reply["equipments"] = list;
    // As the server writes it: compact, one line.
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string text = Json::writeString(writer, reply);
    std::vector<EquipmentPrice> prices;
    std::string why;
    if (!readValuationReply(text, prices, why) || prices.size() != size_t(kItems)) {
        state.SkipWithError("the reply was not read");
        return;
    }
    sale->readRows();
    sale->applyValuation(prices);
    sale->resortTable();
    for (unsigned int row = 0; row < unsigned(kItems); ++row)
        sale->toggleSelection(row);
    if (sale->getSelectedCount() != size_t(kItems)) {
        state.SkipWithError("not every item is selected");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        sale->readRows();  // the rows in the account's order, as a valuation finds them
        state.ResumeTiming();
        std::vector<EquipmentPrice> read;
        readValuationReply(text, read, why);
        sale->applyValuation(read);
        sale->resortTable();
        benchmark::DoNotOptimize(sale->getTotalPrice());
    }
    state.counters["total"] = double(sale->getTotalPrice());
}

} // namespace

BENCHMARK(BM_OpenEquipmentPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaleValuationAndTotal)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

