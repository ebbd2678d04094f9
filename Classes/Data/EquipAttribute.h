#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Data/ObjectAttribute.h"

class CharacterAttribute;
struct EquipBase;

// An equipment item: a weapon, an armour or an ornament made from an equipment model;
// its value grows with its strengthening level.
class EquipAttribute : public ObjectAttribute {
public:
    // Of int, as the table's signed type byte may hold other values: such an item sits
    // in a slot of its own type and adds to none of the three values.
    enum EquipType : int { kEquipTypeWeapon = 1, kEquipTypeArmour = 2, kEquipTypeOrnament = 3 };

    // An item of the model at the level (at least 1); null, with a log line, when the
    // equipment tables hold no such model.
    static EquipAttribute* create(unsigned int modelId, unsigned int level);

    EquipAttribute(const EquipBase& model, unsigned int level);
    // A copy is worn by nobody.
    EquipAttribute(const EquipAttribute& other);
    EquipAttribute& operator=(const EquipAttribute&) = delete;
    // Leaves its wearer's slots, so no slot keeps a freed item.
    ~EquipAttribute() override;

    std::string getClassName() override { return "EquipAttribute"; }

    // The level and value the server reports after a strengthening.
    void updateEquipValue(unsigned int level, unsigned int value);
    // The price the server pays for it, valued apart from its amount: a price of 0 is one.
    unsigned int getSellPrice() const { return m_SellPrice; }
    bool hasSellPrice() const { return m_SellPriceKnown; }
    void updateSellPrice(unsigned int price)
    {
        m_SellPrice = price;
        m_SellPriceKnown = true;
    }
    // Not valued (again): its value changed.
    void forgetSellPrice()
    {
        m_SellPrice = 0;
        m_SellPriceKnown = false;
    }

    // Sort predicates: worn first, then the stronger item.
    static bool compEquip(EquipAttribute* a, EquipAttribute* b);
    static bool compEquipReverse(EquipAttribute* a, EquipAttribute* b);
    // What both predicates compare, in order: worn, quality, level, base value, sell price,
    // the table's order value, then the address (a greater key comes first in compEquip);
    // packed two fields a word, so that words compared in turn order them as the fields
    // would one by one, with half the comparisons.
    struct OrderKey {
        uint64_t words[4];
        bool operator<(const OrderKey& other) const
        {
            for (int i = 0; i < 4; ++i)
                if (words[i] != other.words[i])
                    return words[i] < other.words[i];
            return false;
        }
        bool operator>(const OrderKey& other) const { return other < *this; }
    };
    OrderKey orderKey() const;
    // Sorts a list as compEquip (or compEquipReverse) would, each key read once: large
    // lists sort without walking the items at every comparison.
    static void sortEquips(std::vector<EquipAttribute*>& items, bool reverse);

    uint64_t m_UID = 0;
    EquipType m_EquipType;
    unsigned int m_ExtraValue;
    std::string m_Description;
    unsigned int m_Level;
    unsigned int m_BaseValue;
    unsigned int m_Value;
    unsigned int m_GrowthValue;  // per level, in hundredths
    unsigned int m_OrderValue;
    unsigned int m_SellPrice = 0;
    bool m_SellPriceKnown = false;
    int m_Quality;
    CharacterAttribute* m_Wearer = nullptr;  // not owned
};
