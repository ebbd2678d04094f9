#pragma once

#include <vector>

#include "Data/ObjectAttribute.h"

// The player level at which each feature opens, "open.lua".
class OpenInfo : public ObjectAttribute {
public:
    struct FunctionOpenInfo {
        int level = 0;
        int functions = 0;  // feature id
    };

    OpenInfo() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    std::vector<FunctionOpenInfo> m_Functions;
};
