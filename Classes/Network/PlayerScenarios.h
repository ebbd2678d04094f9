#pragma once

#include <vector>

// The campaign progress of a player-scenarios reply (QuvAPIHelper::handlePlayerScenarios).
struct Section {
    int section_id = 0;
    int state = 0;
    int pass_times = 0;
};

struct ScenariosChaptersStruct {
    int chapter_id = 0;
    std::vector<Section> sections;
};

struct ScenarioStruct {
    int level = 0;
    std::vector<ScenariosChaptersStruct> chapters;
};
