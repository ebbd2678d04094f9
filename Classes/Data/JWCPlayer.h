#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CharacterAttribute;
class EquipAttribute;

// An entry of the arena ranking lists and, once a challenge starts, the opponent with
// its team. Owns its heroes and items.
class JWCPlayer {
public:
    enum RankType { kRankTop = 0, kRankFront = 1, kRankSelf = 2, kRankBack = 3 };

    JWCPlayer() = default;
    // An independent copy: its own heroes and items, worn the same way.
    JWCPlayer(const JWCPlayer& other);
    JWCPlayer& operator=(const JWCPlayer&) = delete;
    virtual ~JWCPlayer();

    // 0 for "npc", 1 for "player" and anything else.
    static int kindFromServerString(const std::string& text);

    // "challenge_uid" of the start reply, kept whole so the finish names the same challenge.
    uint64_t m_ChallengeID = 0;
    uint64_t m_UID = 0;
    std::string m_Nickname;
    int m_CharacterModelID = 0;
    int m_Level = 0;
    int m_Rank = 0;
    int m_Score = 0;
    int m_Point = 0;
    uint64_t m_Force = 0;
    int m_Type = 1;
    std::vector<CharacterAttribute*> m_Heroes;
    std::vector<EquipAttribute*> m_Equips;
    RankType m_RankType = kRankTop;
};
