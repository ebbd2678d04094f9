#pragma once

#include <cstdint>
#include <vector>

#include "Battle/GameMode.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ItemLoots.h"
#include "Data/RushTable.h"
#include "Network/BattleResult.h"
#include "Network/FinishAnabasisSource.h"

class NanmanNpcsInfo;

// What the flow controller and the server agreed about one battle, and the results to
// report at its end.
class BattleInfo : public FinishAnabasisSource {
public:
    BattleInfo();
    ~BattleInfo() override;
    BattleInfo(const BattleInfo&) = delete;
    BattleInfo& operator=(const BattleInfo&) = delete;

    void clearNormalChapterItemLoots() { m_NormalChapterLoots.loots.clear(); }
    void addNormalChapterItemLoot(const ItemLoot& loot) { m_NormalChapterLoots.loots.push_back(loot); }
    // The campaign finish request's view: the battle id and the result.
    uint64_t getAnabasisID() const override { return m_BattleUID; }
    const BattleResult& getBattleResult() const override { return m_Result; }
    // The invasion waves, made empty on first use.
    NanmanNpcsInfo* getValidNMRQInfo();

    uint64_t m_BattleUID = 0;
    GameMode m_GameMode = kGameModeCampaign;
    int m_Chapter = 0;
    int m_Stage = 0;
    int m_Difficulty = 0;
    ItemLoots m_NormalChapterLoots;
    int m_LadderStage = 0;
    int m_LadderGroupID = 0;
    std::vector<cc::CCRefPtr<RushTable>> m_LadderWaves;
    float m_LadderElapsedTime = 0.0f;
    bool m_LadderPassed = false;
    int m_LadderProgressCount = 0;
    int m_ReleasedInvasionWaves = 0;
    ItemLoots m_HuntLoots;
    BattleResult m_Result;
    bool m_MoreWavesRequested = false;

private:
    cc::CCRefPtr<NanmanNpcsInfo> m_NanmanNpcsInfo;
};
