#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Battle/GameMode.h"
#include "Network/FightDataSource.h"
#include "Network/NetworkTaskResponder.h"

class Character;
class Team;

// The battle record sent with a finished campaign battle: when each unit entered, its
// health after every change, a sample of its team's turns, the drops, the reinforcement
// and the outcome. One recorder for the program; each battle field starts it afresh.
class FightDataManager : public NetworkTaskResponder, public FightDataSource {
public:
    // The compressed record must fit this buffer, or the record is not sent.
    static constexpr size_t kMaxCompressedSize = 0x20000;
    static constexpr unsigned int kObstacleTeamID = 9999;

    struct changeInfo {
        int type = 0;  // 1 entered, 2 health changed, 3 turned
        float ocurTime = 0.0f;
        float posx = 0.0f;
        float posy = 0.0f;
        int direction = 0;  // recorded, not written
        unsigned int health = 0;
        unsigned int hitType = 0;
    };
    struct CharacterInfo {
        unsigned int index = 0;
        float born = 0.0f;
        unsigned int healthLimit = 0;
        unsigned int model = 0;
        unsigned int level = 0;
        std::vector<changeInfo> changeVec;
    };
    struct TeamInfo {
        unsigned int teamID = 0;
        std::vector<CharacterInfo> charVec;
    };
    struct ItemInfo {
        unsigned int teamID = 0;
        unsigned int index = 0;
        float ocurTime = 0.0f;
        unsigned int id = 0;
    };
    struct SkillInfo {
        float ocurTime = 0.0f;
        int id = 0;
        float cd = 0.0f;
    };

    // Created on the first call; it also becomes the finish request's record source.
    static FightDataManager* sharedDataManager();
    ~FightDataManager() override;

    // A new battle of the mode: everything recorded before is forgotten.
    void init(GameMode mode);
    void complete(bool passed, bool skipped);
    void addReinforcementInfo(uint64_t uid);
    // A unit entered a team.
    void addCharacterInfo(Team* team, Character* unit);
    // A team turned: its leader's turn, sampled by how much the leader has recorded.
    void addTurnDirectionInfo(Team* team);
    // A unit's health changed.
    void addHealthInfo(Character* unit, unsigned int hitType);
    // A dead unit (its team id and index) left a pick-up of the kind.
    void addItemInfo(unsigned int teamID, unsigned int index, int id);
    // A unit's skill cooldown was cut to `cd` whole seconds; kept only for units the
    // record has a skill list for.
    void addSkillCD(Character* unit, unsigned int cd);

    // The record as styled JSON, compressed and in Base64; null (with a log line) when
    // it does not fit the compression buffer.
    Json::Value toJson() override;
    // The record before compression.
    Json::Value toJsonObject() const;
    static void teamInfoToJson(Json::Value* out, const TeamInfo* team, bool isPlayer);
    // Standard Base64 with "=" padding, no line breaks.
    static std::string base64Encode(const unsigned char* bytes, size_t length);
    // Whether a turn is kept when the leader has `changes` entries and `roll` is 0 to 99.
    static bool keepsTurn(size_t changes, long roll);

    GameMode m_GameMode = kGameModeCampaign;
    bool m_IsPassed = false;
    bool m_IsSkipped = false;
    TeamInfo m_Player;
    uint64_t m_ReinforceUid = 0;  // kept whole: player ids are 64-bit
    std::vector<TeamInfo> m_NpcTeams;
    std::vector<ItemInfo> m_Items;
    std::map<uint32_t, std::vector<SkillInfo>> m_Skills;

private:
    FightDataManager();
    FightDataManager(const FightDataManager&) = delete;
    FightDataManager& operator=(const FightDataManager&) = delete;

    // The record of a team by its id: 0 the player's, 9999 none; null when unrecorded.
    TeamInfo* recordOfTeamID(unsigned int teamID);
    TeamInfo* recordOfTeam(Team* team, bool create);
    static CharacterInfo* unitRecord(TeamInfo* team, unsigned int index);
    static changeInfo change(int type, Character* unit, unsigned int hitType);
};
