#pragma once

#include <cstdint>
#include <string>

namespace Json {
class Value;
}

// One player row of the friend list and the friend search.
struct FriendInfoCellModel {
    uint64_t uid = 0;
    std::string nickname;
    int characterModelId = 0;
    int level = 0;
    // Battle power as the server counts it: shown whole.
    uint64_t force = 0;
    // The friend sent the player stamina today, the player collected it, the player sent
    // the friend stamina today.
    bool sentMePower = false;
    bool powerReceived = false;
    bool powerSent = false;

    // A row of a reply's "friends" array; the flags clear.
    static FriendInfoCellModel fromReply(const Json::Value& player);
};
