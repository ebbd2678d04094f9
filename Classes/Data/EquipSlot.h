#pragma once

#include <map>
#include <vector>

#include "Data/EquipAttribute.h"

class CharacterAttribute;

// The items one unit wears, at most one per type, and the values they add to it: the
// weapon to attack, the armour to defence, the ornament to the health limit. An item
// is in a slot set exactly when its wearer is the set's host.
class EquipSlot {
public:
    explicit EquipSlot(CharacterAttribute* host);
    // A copy keeps the host and the additions but wears nothing: the items stay with
    // their wearer.
    EquipSlot(const EquipSlot& other);
    EquipSlot& operator=(const EquipSlot&) = delete;
    // Clears the wearer of every item still worn; the items live on.
    virtual ~EquipSlot();

    // Replaces the host without touching the items.
    void setHostHero(CharacterAttribute* host) { m_HostHero = host; }

    // Puts the item on, taking off what the slot held and the item's other wearer.
    void addEquip(EquipAttribute* item);
    // Takes the item off (its wearer is cleared even when it is not worn here).
    void removeEquip(EquipAttribute* item);
    void removeAllEquips();
    // Recomputes the additions and the host's values.
    void updateValue();

    EquipAttribute* getEquip(EquipAttribute::EquipType type) const;
    // In ascending type order.
    std::vector<EquipAttribute*> getAllEquips() const;

    // Drops the item from the map without recomputing (the item is going away).
    void forgetEquip(EquipAttribute* item);

    std::map<EquipAttribute::EquipType, EquipAttribute*> m_Equips;
    CharacterAttribute* m_HostHero;
    unsigned int m_AttackAddition = 0;
    unsigned int m_DefenseAddition = 0;
    unsigned int m_HealthAddition = 0;
};
