// Design-table (.obj) reader: any bytes load or are refused cleanly, for every record
// layout; what loads answers lookups of every record it holds, and every equipment
// record makes an item that a hero can wear.
#include <cstddef>
#include <cstdint>

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ObjParseEngine.h"

namespace {

void use(const NpcBase&) {}
void use(const DataModel&) {}
void use(const LevelUp&) {}
void use(const PlayerLevelUp&) {}

void use(const EquipBase& model)
{
    CharacterAttribute hero(CharacterAttribute::kCharacterHero, 1, 1);
    EquipAttribute item(model, 1);
    hero.m_EquipSlot.addEquip(&item);
    if (hero.m_EquipSlot.getEquip(item.m_EquipType) != &item)
        __builtin_trap();
}

template <class T>
void load(const uint8_t* data, size_t size)
{
    Table<T> table;
    if (!table.loadFromBytes(data, size, "fuzz.obj"))
        return;
    for (const T& record : table.m_Records) {
        if (!table.getDataByID(record.id))
            __builtin_trap();
        use(record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Counts from 4,096 up to the size limit load (zero-filled) but slowly under the
    // sanitizers; the tests cover them, the fuzzer spends its time elsewhere.
    if (size >= 12) {
        const uint32_t count = data[8] | data[9] << 8 | data[10] << 16 | static_cast<uint32_t>(data[11]) << 24;
        if (count > 4096 && count <= Table<LevelUp>::kMaxBlockBytes / LevelUp::kSize)
            return 0;
    }
    load<NpcBase>(data, size);
    load<DataModel>(data, size);
    load<LevelUp>(data, size);
    load<PlayerLevelUp>(data, size);
    load<EquipBase>(data, size);
    return 0;
}
