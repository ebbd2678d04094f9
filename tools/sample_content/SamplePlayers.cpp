#include "SamplePlayers.h"

namespace sample {

const std::vector<SamplePlayer>& samplePlayers()
{
    static const std::vector<SamplePlayer> kPlayers = {
        {"sample-player:1", "青岚", 12, 340, {{102, 12, 3, 1}, {104, 11, 3, 0}, {107, 10, 1, 0}}, 2, 1},
        {"sample-player:2", "孤舟客", 9, 210, {{101, 9, 3, 0}, {105, 8, 3, 0}}, 2, 0},
        {"sample-player:3", "Moss Lantern", 7, 120, {{103, 7, 2, 0}, {106, 6, 1, 0}, {107, 6, 1, 0}}, 1, 0},
        {"sample-player:4", "石敢当", 15, 520, {{102, 15, 4, 1}, {105, 14, 3, 2}, {104, 14, 3, 1}, {101, 13, 3, 0}}, 2, 2},
        {"sample-player:5", "流萤", 5, 60, {{104, 5, 3, 0}}, 1, 0},
        {"sample-player:6", "南山翁", 11, 300, {{106, 11, 2, 1}, {107, 11, 2, 1}, {103, 10, 2, 0}}, 2, 1},
        {"sample-player:7", "晚晴", 8, 150, {{101, 8, 3, 0}, {104, 7, 3, 0}}, 1, 0},
        {"sample-player:8", "Reed Warden", 13, 410, {{105, 13, 3, 1}, {102, 12, 3, 1}, {103, 12, 2, 0}}, 2, 1},
    };
    return kPlayers;
}

} // namespace sample
