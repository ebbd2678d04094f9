#pragma once

#include <utility>
#include <vector>

#include "cocoa/CCObject.h"
#include "Network/APIDataRecords.h"

// One lane of an invasion wave as the server sends it: the kind (2 strong, else
// normal), the 1-based template row and the drops of the lane's units.
struct NanmanNpcInfo {
    int kind = 0;
    int row = 0;
    std::vector<std::pair<int, int>> drops;
};

// The invasion's waves, filled from the server's replies, and the statistics of the
// squads the battle recorded.
class NanmanNpcsInfo : public cc::CCObject {
public:
    static NanmanNpcsInfo* create();

    std::vector<std::vector<NanmanNpcInfo>> m_Waves;
    std::vector<NanmanNpcResult> m_Results;
};
