#include "SamplePlayers.h"

namespace sample {

const std::vector<SamplePlayer>& samplePlayers()
{
    // Each entry gives the device, nickname, level, prestige, team, normal chapter and hard
    // chapter. Each hero gives its model, level, quality, evolution step and worn items, and each
    // item gives its model and strengthening level. The team's order is the fight order. The
    // device strings are these accounts' own identities, so they must stay distinct from one
    // another. The first player's first hero, for example, is model 102 at level 12, purple-free
    // quality 3, step 1, wearing items 511 and 512.
    static const std::vector<SamplePlayer> kPlayers = {
        {"sample-player:1", "青岚", 12, 340,
         {{102, 12, 3, 1, {{511, 6}, {512, 5}}}, {104, 11, 3, 0, {{513, 4}}}, {107, 10, 1, 0, {{501, 3}}}}, 2, 1},
        {"sample-player:2", "孤舟客", 9, 210, {{101, 9, 3, 0, {{501, 4}, {502, 3}}}, {105, 8, 3, 0, {{511, 2}}}}, 2, 0},
        {"sample-player:3", "Moss Lantern", 7, 120,
         {{103, 7, 2, 0, {{503, 2}}}, {106, 6, 1, 0, {}}, {107, 6, 1, 0, {{502, 1}}}}, 1, 0},
        {"sample-player:4", "石敢当", 15, 520,
         {{102, 15, 4, 1, {{521, 8}, {512, 7}, {513, 6}}},
          {105, 14, 3, 2, {{511, 7}, {502, 6}}},
          {104, 14, 3, 1, {{501, 6}, {513, 5}}},
          {101, 13, 3, 0, {{502, 5}}}},
         2, 2},
        // The stranger a newcomer's tutorial borrows from: the tutorial's battles are
        // balanced for her best hero as it is, wearing nothing; her second wears an item.
        {"sample-player:5", "流萤", 5, 60, {{104, 5, 3, 0, {}}, {101, 4, 3, 0, {{501, 1}}}}, 1, 0},
        {"sample-player:6", "南山翁", 11, 300,
         {{106, 11, 2, 1, {{501, 5}, {503, 4}}}, {107, 11, 2, 1, {{502, 4}}}, {103, 10, 2, 0, {{513, 3}}}}, 2, 1},
        {"sample-player:7", "晚晴", 8, 150, {{101, 8, 3, 0, {{513, 3}}}, {104, 7, 3, 0, {{501, 2}, {502, 2}}}}, 1, 0},
        {"sample-player:8", "Reed Warden", 13, 410,
         {{105, 13, 3, 1, {{511, 5}, {512, 4}}}, {102, 12, 3, 1, {{501, 5}}}, {103, 12, 2, 0, {{503, 4}}}}, 2, 1},
    };
    return kPlayers;
}

} // namespace sample
