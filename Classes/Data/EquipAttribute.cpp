#include "Data/EquipAttribute.h"

#include <algorithm>
#include <utility>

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
      m_Quality(other.m_Quality)
{
}

EquipAttribute::~EquipAttribute()
{
    if (m_Wearer)
        m_Wearer->m_EquipSlot.forgetEquip(this);
}

void EquipAttribute::updateEquipValue(unsigned int level, unsigned int value)
{
    m_Level = level;
    m_Value = value;
}

EquipAttribute::OrderKey EquipAttribute::orderKey() const
{
    return OrderKey(m_Wearer != nullptr, m_Quality, m_Level, m_BaseValue, m_SellPrice, m_OrderValue,
                    reinterpret_cast<uintptr_t>(this));
}

bool EquipAttribute::compEquip(EquipAttribute* a, EquipAttribute* b)
{
    return a != b && a->orderKey() > b->orderKey();
}

bool EquipAttribute::compEquipReverse(EquipAttribute* a, EquipAttribute* b)
{
    return compEquip(b, a);
}

void EquipAttribute::sortEquips(std::vector<EquipAttribute*>& items, bool reverse)
{
    std::vector<std::pair<OrderKey, EquipAttribute*>> keyed;
    keyed.reserve(items.size());
    for (EquipAttribute* item : items)
        keyed.emplace_back(item->orderKey(), item);
    if (reverse)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].second;
}
