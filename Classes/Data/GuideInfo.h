#pragma once

#include <string>
#include <vector>

#include "Data/ObjectAttribute.h"

// One step of a tutorial phase.
struct PassItem {
    int type = 1;  // 1 shows nothing, 2 a tip, 3 a spotlight
    std::string text;
    int location = 0;  // the screen spot the step points at
};

// The tutorial texts of "guide.lua": sixteen phase lists.
class GuideInfo : public ObjectAttribute {
public:
    static constexpr int kListCount = 16;
    // The script tables of the lists, in list order.
    static const char* const kTableNames[kListCount];

    GuideInfo() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    std::vector<PassItem> m_Lists[kListCount];
};
