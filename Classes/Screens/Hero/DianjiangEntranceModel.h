#pragma once

#include <cstdint>
#include <string>

// The draw kinds: 1 "yong", 2 "hu", 3 one top-tier draw "shen1", 4 ten of them "shen10".
enum PointCharacterType { kPointYong = 1, kPointHu = 2, kPointShen1 = 3, kPointShen10 = 4 };

// What the last info reply said of one draw kind.
struct DianjiangItem {
    bool available = false;
    // Seconds until the next free draw, counted down by the entrance; 0: the next is free.
    uint64_t countdown = 0;
    // The price of one draw in its currency.
    uint64_t amount = 0;
    // The server's count towards the purple hero (read from the single top-tier draw).
    int32_t times = 0;
};

// The four kinds in the order "yong", "hu", "shen1", "shen10".
class DianjiangEntranceModel {
public:
    static const char* const kCategories[4];

    // The entry of the category; any other string gives the "shen1" entry.
    DianjiangItem& getItem(const std::string& category);
    const DianjiangItem& getItem(const std::string& category) const;
    // Whether the string names one of the four kinds.
    static bool isCategory(const std::string& category);

private:
    static int indexOf(const std::string& category);

    DianjiangItem m_Items[4];
};
