#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Network/APIDataRecords.h"

// The volumes of the collection book.
enum JXLEntranceType { kJXLEntranceHMZL = 3, kJXLEntranceQXGJ = 4 };

// A member of a group and whether the player holds its model.
struct JXLMember {
    enum State { kNeverHeld = 1, kHeld = 2, kHeldBefore = 3 };
    uint32_t modelId = 0;
    int state = 0;
};

// One row of the collection book: a group of hero models, the bonus it gives, and whether
// it is ready (every member held now) or active.
class JXLGroup {
public:
    enum State { kNotReady = 0, kReady = 1, kActivated = 2 };
    enum EffectType { kEffectNone = 0, kEffectLife = 1, kEffectAttack = 2, kEffectDefence = 3 };

    explicit JXLGroup(const Group& group);

    void updateGroupEffectType(Group::ADDITION_TYPE type);
    // Members take their state from the map (never held when absent). The group is ready
    // exactly when it is not active and every member is held now, so a group whose last
    // missing member has come is raised to ready.
    void updateMemberState(const std::map<uint64_t, int>& ownership);

    uint64_t m_Id = 0;
    std::string m_Name;
    std::vector<JXLMember> m_Members;
    int m_Value = 0;
    int m_EffectType = kEffectNone;
    bool m_Activated = false;
    int m_State = kNotReady;
};
