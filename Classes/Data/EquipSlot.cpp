/*
 * Keeps the items one character wears, at most one per type in a map keyed by type, and turns them
 * into attack, defence and health additions. addEquip and removeEquip keep each item's m_Wearer in
 * step with the map and end in updateValue. updateValue recomputes all three additions from the
 * worn items and the host's model, then asks the host to update its values. forgetEquip is the
 * quiet path a dying item takes, and the destructor detaches items still pointing at this host.
 */
#include "Data/EquipSlot.h"

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Helper/SaturatingCast.h"

EquipSlot::EquipSlot(CharacterAttribute* host) : m_HostHero(host) {}

// m_Equips is left out, so the copy starts with an empty map while the additions carry over.
EquipSlot::EquipSlot(const EquipSlot& other)
    : m_HostHero(other.m_HostHero),
      m_AttackAddition(other.m_AttackAddition),
      m_DefenseAddition(other.m_DefenseAddition),
      m_HealthAddition(other.m_HealthAddition)
{
}

EquipSlot::~EquipSlot()
{
    for (auto& entry : m_Equips) {
        // Only items still worn by this host are cleared, so an item that moved to another
        // character keeps its new wearer.
        if (entry.second->m_Wearer == m_HostHero)
            entry.second->m_Wearer = nullptr;
    }
}

void EquipSlot::addEquip(EquipAttribute* item)
{
    if (!item)
        return;
    EquipAttribute* current = getEquip(item->m_EquipType);
    // Re-adding the worn item returns at once, with no recomputation.
    if (current == item)
        return;
    // The current occupant is taken off first, which itself recomputes this host's values.
    if (current)
        removeEquip(current);
    if (item->m_Wearer && item->m_Wearer != m_HostHero)
        item->m_Wearer->m_EquipSlot.removeEquip(item);
    m_Equips[item->m_EquipType] = item;
    item->m_Wearer = m_HostHero;
    updateValue();
}

void EquipSlot::removeEquip(EquipAttribute* item)
{
    if (!item)
        return;
    // The entry is erased only when it holds this very item. Another item of the same type stays
    // worn.
    const auto found = m_Equips.find(item->m_EquipType);
    if (found != m_Equips.end() && found->second == item)
        m_Equips.erase(found);
    item->m_Wearer = nullptr;
    updateValue();
}

void EquipSlot::removeAllEquips()
{
    // The loop runs over a copy because removeEquip erases from m_Equips, which would invalidate
    // the loop's iterator. Each removal recomputes in turn.
    const auto equips = m_Equips;
    for (const auto& entry : equips)
        removeEquip(entry.second);
}

void EquipSlot::forgetEquip(EquipAttribute* item)
{
    // The wearer is not touched and nothing is recomputed.
    const auto found = m_Equips.find(item->m_EquipType);
    if (found != m_Equips.end() && found->second == item)
        m_Equips.erase(found);
}

void EquipSlot::updateValue()
{
    // Zeroing first makes an empty slot add 0.
    m_AttackAddition = 0;
    m_DefenseAddition = 0;
    m_HealthAddition = 0;
    // With no host there is no model, so every exclusive id is 0 and no item gets the bonus.
    const NpcBase* host =
        m_HostHero ? ResourceManage::sharedResourceMange()->getNPCBaseDataForModel(m_HostHero->m_ID) : nullptr;
    const struct {
        EquipAttribute::EquipType type;
        unsigned int* addition;
        uint32_t exclusive;
    } slots[] = {
        {EquipAttribute::kEquipTypeWeapon, &m_AttackAddition, host ? host->exclusiveWeapon : 0},
        {EquipAttribute::kEquipTypeArmour, &m_DefenseAddition, host ? host->exclusiveArmour : 0},
        {EquipAttribute::kEquipTypeOrnament, &m_HealthAddition, host ? host->exclusiveOrnament : 0},
    };
    for (const auto& slot : slots) {
        const EquipAttribute* item = getEquip(slot.type);
        if (!item)
            continue;
        *slot.addition = item->m_Value;
        // Exclusive equipment counts 1.2 times.
        if (slot.exclusive != 0 && item->m_ID == slot.exclusive)
            *slot.addition = saturatingCast<unsigned int>(static_cast<float>(item->m_Value) * 1.2f);
    }
    // The host is updated last, after all three additions are set.
    if (m_HostHero)
        m_HostHero->updateAllValue();
}

EquipAttribute* EquipSlot::getEquip(EquipAttribute::EquipType type) const
{
    const auto found = m_Equips.find(type);
    return found == m_Equips.end() ? nullptr : found->second;
}

std::vector<EquipAttribute*> EquipSlot::getAllEquips() const
{
    std::vector<EquipAttribute*> equips;
    // The map is ordered by key, which gives ascending type order.
    for (const auto& entry : m_Equips)
        equips.push_back(entry.second);
    return equips;
}
