/*
 * Builds equipment items from table models and orders lists of them. create looks the model up
 * through the resource manager and refuses unknown ids, while the constructor derives the starting
 * value from base value, level and growth. orderKey packs the ranking fields into four 64-bit
 * words that end with the item's address. As a result, compEquip and sortEquips compare the same
 * thing, and sortEquips can rebuild a list from its sorted keys alone. The destructor shares the
 * wearer link with EquipSlot so that a freed item leaves its wearer's map.
 */
#include "Data/EquipAttribute.h"

#include <algorithm>
#include <functional>

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "platform/CCCommon.h"

EquipAttribute* EquipAttribute::create(unsigned int modelId, unsigned int level)
{
    const EquipBase* model = ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(modelId);
    if (!model) {
        cc::CCLog("EquipAttribute: no equipment model %u; item refused", modelId);
        return nullptr;
    }
    return new EquipAttribute(*model, level);
}

// The level is floored at 1, then value = base + (level - 1) * growth / 100 in integer arithmetic:
// base 50, growth 250, level 5 gives 50 + 4 * 250 / 100 = 60, and level 0 or 1 gives the base.
// This relies on m_Level and m_BaseValue being declared before m_Value, as they are.
EquipAttribute::EquipAttribute(const EquipBase& model, unsigned int level)
    : ObjectAttribute(model.id),
      m_EquipType(static_cast<EquipType>(model.type)),
      m_ExtraValue(model.extra),
      m_Description(model.description),
      m_Level(level > 0 ? level : 1),
      m_BaseValue(model.value),
      m_Value(m_BaseValue + ((m_Level - 1) * model.growth) / 100),
      m_GrowthValue(model.growth),
      m_OrderValue(model.order),
      m_Quality(model.quality)
{
    m_Name = model.name;
}

// m_Wearer is left out of the list, so its null default applies.
EquipAttribute::EquipAttribute(const EquipAttribute& other)
    : ObjectAttribute(other),
      m_UID(other.m_UID),
      m_EquipType(other.m_EquipType),
      m_ExtraValue(other.m_ExtraValue),
      m_Description(other.m_Description),
      m_Level(other.m_Level),
      m_BaseValue(other.m_BaseValue),
      m_Value(other.m_Value),
      m_GrowthValue(other.m_GrowthValue),
      m_OrderValue(other.m_OrderValue),
      m_SellPrice(other.m_SellPrice),
      m_SellPriceKnown(other.m_SellPriceKnown),
      m_Quality(other.m_Quality)
{
}

EquipAttribute::~EquipAttribute()
{
    // forgetEquip erases the map entry only if it still points at this item, and the wearer's
    // additions are not recomputed here.
    if (m_Wearer)
        m_Wearer->m_EquipSlot.forgetEquip(this);
}

// Both fields are set as given, without using the growth. The wearer's slot additions keep the old
// value until its EquipSlot::updateValue runs, and a known sell price is not dropped.
void EquipAttribute::updateEquipValue(unsigned int level, unsigned int value)
{
    m_Level = level;
    m_Value = value;
}

EquipAttribute::OrderKey EquipAttribute::orderKey() const
{
    // The quality is signed: flipping its sign bit orders it as an unsigned number.
    const uint32_t quality = uint32_t(m_Quality) ^ 0x80000000u;
    // Word 0 holds the worn flag above the quality, word 1 the level above the base value, and
    // word 2 the sell price above the order value. Flipping the sign bit maps quality -1 to
    // 0x7FFFFFFF and 0 to 0x80000000, so -1 still sorts below 0. The address in word 3 makes keys
    // of distinct items differ.
    return OrderKey{{uint64_t(m_Wearer != nullptr) << 32 | quality, uint64_t(m_Level) << 32 | m_BaseValue,
                     uint64_t(m_SellPrice) << 32 | m_OrderValue, uint64_t(reinterpret_cast<uintptr_t>(this))}};
}

bool EquipAttribute::compEquip(EquipAttribute* a, EquipAttribute* b)
{
    // A greater key comes first, so the sort is descending. An item never precedes itself, and two
    // distinct items never tie because their addresses differ.
    return a != b && a->orderKey() > b->orderKey();
}

bool EquipAttribute::compEquipReverse(EquipAttribute* a, EquipAttribute* b)
{
    // Swapping the arguments gives ascending key order.
    return compEquip(b, a);
}

void EquipAttribute::sortEquips(std::vector<EquipAttribute*>& items, bool reverse)
{
    // A key ends with its item's address: the keys alone are sorted, and give the items back.
    std::vector<OrderKey> keys;
    keys.reserve(items.size());
    for (EquipAttribute* item : items)
        keys.push_back(item->orderKey());
    if (reverse)
        std::sort(keys.begin(), keys.end());
    else
        std::sort(keys.begin(), keys.end(), std::greater<OrderKey>());
    for (size_t i = 0; i < keys.size(); ++i)
        items[i] = reinterpret_cast<EquipAttribute*>(uintptr_t(keys[i].words[3]));
}
