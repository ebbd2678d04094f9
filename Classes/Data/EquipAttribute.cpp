#include "Data/EquipAttribute.h"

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

bool EquipAttribute::compEquip(EquipAttribute* a, EquipAttribute* b)
{
    if (a == b)
        return false;
    if ((a->m_Wearer != nullptr) != (b->m_Wearer != nullptr))
        return a->m_Wearer != nullptr;
    if (a->m_Quality != b->m_Quality)
        return a->m_Quality > b->m_Quality;
    if (a->m_Level != b->m_Level)
        return a->m_Level > b->m_Level;
    if (a->m_BaseValue != b->m_BaseValue)
        return a->m_BaseValue > b->m_BaseValue;
    if (a->m_SellPrice != b->m_SellPrice)
        return a->m_SellPrice > b->m_SellPrice;
    if (a->m_OrderValue != b->m_OrderValue)
        return a->m_OrderValue > b->m_OrderValue;
    return std::greater<const EquipAttribute*>()(a, b);
}

bool EquipAttribute::compEquipReverse(EquipAttribute* a, EquipAttribute* b)
{
    return compEquip(b, a);
}
