#pragma once

#include <string>
#include <vector>

// The broadcast lines the home menu scrolls.
struct SystemBroadcast {
    std::vector<std::string> lines;
    std::string currentLine;  // emptied whenever the lines are replaced
    float interval = 0.0f;    // a new random line every interval × 10 s when above 0
};
