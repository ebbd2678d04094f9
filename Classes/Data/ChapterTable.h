#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "Data/ObjectAttribute.h"

// One campaign chapter.
struct ChapterStageInfo {
    void reset() { *this = ChapterStageInfo(); }

    int id = 0;  // 1-based row
    std::string name;
    cc::CCPoint pos;  // scaled, not flipped
    int pic = 0;
    int num = 0;  // stage count, cut to the stages whose level script exists
    uint64_t gold = 0;
    uint64_t copper = 0;
    std::string info;
};

// The campaign chapters, "Chapter.lua".
class ChapterTable : public ObjectAttribute {
public:
    ChapterTable() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    std::vector<ChapterStageInfo> m_Chapters;
};
