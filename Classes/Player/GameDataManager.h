#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "Data/FeatureType.h"
#include "Data/GameConfig.h"
#include "Data/GGZJChallengeInfo.h"
#include "Data/IGameDataContext.h"
#include "Data/StageChallengeInfo.h"
#include "Data/SystemBroadcast.h"
#include "Network/IHeldRecords.h"
#include "Network/QuvPlatform.h"
#include "Network/ReplyCheck.h"
#include "Player/GameAchievement.h"

class CharacterAttribute;
class EquipAttribute;
class IBackgroundMusicPlayer;
class IGameStateModel;
class IGuideModel;
class LoginData;
class NetworkTaskResponder;
class Reward;
struct MissionRushTable;

// The hub through which the game reaches its configuration, the battle state and the
// signed-in player's state, and which answers the unlock rules: chapters and stages,
// features by player level, the daily modes.
class GameDataManager : public IGameDataContext, public IHeldRecords {
public:
    // At most this many heroes and items are taken from one player-data reply.
    static constexpr size_t kMaxHeroesPerUpdate = ReplyCaps::kHeroes;
    static constexpr size_t kMaxEquipsPerUpdate = ReplyCaps::kItems;

    static GameDataManager* sharedManager();
    // The manager when one exists, else null (for clean-ups that must not make one).
    static GameDataManager* existingManager();
    // Deletes the one manager and everything it owns; the next use makes a fresh one.
    static void purgeSharedManager();

    ~GameDataManager() override;

    // What the data records read of the game (installed while the manager lives).
    const ScriptConfig& scriptConfig() const override;
    GroupBonuses groupBonuses() const override;
    void loadScriptConfig() override { m_GameConfig->m_ScriptConfig.loadConfig(); }

    // Account reset on log-out and account switch.
    void resetGameState();
    // The battle's per-frame win-or-loss test.
    void updateGameState();

    bool isChapterCompleteFinished(int chapter, int difficulty);
    bool canPlayChapter(int chapter, int difficulty);
    bool canPlayStage(int chapter, int stage, int difficulty);
    bool canUseFeature(FeatureType feature);
    // 0 when the feature-gate table has no row: open at every level.
    int getFeaturePlayerLevelLimit(FeatureType feature);
    // The lowest level at which one of the daily modes opens.
    int getDailyTaskLevelLimit();
    // Recounts every chapter record from its stage records.
    void updateChapterChallengeData();

    void setBackgroundMusicEnable(bool enable);
    void setGameSoundEffectEnable(bool enable);

    void clearChapterCompleteReward();
    bool hasChapterCompleteReward() const { return m_ChapterCompleteReward != nullptr; }
    Reward* getChapterCompleteReward() const { return m_ChapterCompleteReward; }

    // A new owned hero or item; null, with a log line, for a model the tables lack or a
    // uid that is 0 or held already (GameAchievement::takesNewHero, takesNewEquip).
    CharacterAttribute* addHero(unsigned long long uid, unsigned int modelId, int level, int quality, int qualityLevel);
    // The item's level as wide as the player record's: what a reply gives is kept whole.
    EquipAttribute* addEquip(unsigned long long uid, unsigned int modelId, unsigned int level);
    // A hero a reply gives (a draw, a recruitment, a gift, a dismantling's return): an
    // owned hero at its level (at least 1) with its model's default quality and the given
    // rating, then its experience. Null as addHero.
    CharacterAttribute* addGivenHero(unsigned long long uid, unsigned int modelId, unsigned int level,
                                     unsigned int rating, unsigned int exp);

    // The task shown during the battle.
    std::string getCurrentTaskDescription();

    void updateGGZJInfo(const GGZJChallengeInfo& info);
    // The ladder's wave group chosen in the user defaults; null without groups.
    const MissionRushTable* getGGZJRushTable();
    void setGGZJChallengeGroup(int index);
    std::string getRandomBroadcast();
    bool isPowerEnough(int cost);

    void createRecoverStageChallengeOrder(const StageChallengeInfo& stage, int value);
    // Sends the pending order (the task answers the responder), then drops it.
    void consumeRecoverStageChallengeOrder(NetworkTaskResponder* responder);
    void cancelRecoverStageChallengeOrder();
    // Caches the login identity with an empty nickname.
    void cacheLoginData(const std::pair<QUV_PLATFORM, std::string>& identity);

    // Deletes the owned heroes with these uids, taking their equipment off first.
    void deleteHeroes(const std::vector<unsigned long long>& uids);
    void getHeroesForUpgrade(CharacterAttribute* hero, std::vector<CharacterAttribute*>& heroes);
    int getReadyHeroCount();
    float getResourceLoadingProgress() const { return m_ResourceLoadingProgress; }
    // Stores the progress and posts "quvevent_game_resource_loading_progress".
    void setResourceLoadingProgress(float progress) override;
    // The account's heroes and items, for the reads of a new one's uid.
    bool holdsRecord(RecordKind kind, uint64_t uid) const override;
    void replaceFightHero(CharacterAttribute* old, CharacterAttribute* newcomer);
    void appendHeroToFightTeam(CharacterAttribute* hero);
    // Told by a unit whenever its derived values change.
    void heroValueDidChange(CharacterAttribute* hero) override;
    void setPlayerZhandouli(unsigned long long power);
    unsigned long long getCurrentPlayerZhandouli() const { return m_PlayerZhandouli; }

    // Fills the account state from the player JSON of the server, read whole first: a
    // reply that is no object, whose totals or lists are of the wrong kind, or one of
    // whose heroes or items cannot be read (no object, a field of the wrong kind, a uid
    // that is missing or 0) changes nothing and gives false (the caller tells the
    // player). A uid named twice keeps its last hero or item. Heroes and items of models
    // the tables lack, and souls, pieces and links that cannot be used, are skipped;
    // missing values read as 0. Observers are told as each part is filled (of heroes as
    // each new one is added, the old items still held; of items as each new one is), and
    // of heroes once more when all is in.
    bool updatePlayerData(const Json::Value* player);

    // The battle's state model and the tutorial's model (owned) and the scene's music
    // (not owned), installed by the subsystems that provide them.
    void setGameStateModel(IGameStateModel* model);
    void setGuideModel(IGuideModel* model);
    void setBackgroundMusicPlayer(IBackgroundMusicPlayer* player) { m_BackgroundMusicPlayer = player; }

    GameConfig* m_GameConfig;
    IGameStateModel* m_GameStateModel = nullptr;
    IGuideModel* m_GuideModel = nullptr;
    GameAchievement* m_GameAchievement;
    LoginData* m_LoginData;
    GGZJChallengeInfo* m_GGZJChallengeInfo;
    SystemBroadcast* m_SystemBroadcast;
    Reward* m_ChapterCompleteReward = nullptr;
    RecoverStageChallengeOrder* m_RecoverStageChallengeOrder = nullptr;
    float m_ResourceLoadingProgress = 0.0f;
    unsigned long long m_PlayerZhandouli = 0;

private:
    GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    CharacterAttribute* makeHero(unsigned long long uid, unsigned int modelId, unsigned int level, unsigned int quality,
                                 unsigned int qualityLevel);

    IBackgroundMusicPlayer* m_BackgroundMusicPlayer = nullptr;
};
