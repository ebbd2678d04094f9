#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Data/StageChallengeInfo.h"

class CharacterAttribute;
class EquipAttribute;
class GameAchievement;
class GameAchievementObserver;
class Reward;

// The signed-in player's account as the server last reported it: currencies, stamina,
// level, group bonuses, the heroes and equipment it owns with their links, souls,
// pieces, the fight team and the campaign records.
class GameAchievement {
public:
    enum AchievementType {
        kTongqian = 0,         // copper coins
        kYuanbao = 1,          // ingots
        kJJD = 2,              // evolution pills
        kPower = 3,            // stamina
        kYouqingdian = 4,      // friendship points
        kPlayerLevel = 5,
        kTalvekMiling = 6,     // talvek orders
        kNPCSoul = 7,
        kFightTeam = 8,
        kHeroes = 9,           // heroes, or the whole account after a player-data update
        kEquips = 10,
        kEquippieces = 11,
        kEquipHeroRelation = 12,
    };

    // The places of the fight team.
    static constexpr size_t kFightPlaces = 5;

    GameAchievement();
    ~GameAchievement();
    GameAchievement(const GameAchievement&) = delete;
    GameAchievement& operator=(const GameAchievement&) = delete;

    // Observers; null is ignored.
    void addObserver(GameAchievementObserver* observer);
    void removeObserver(GameAchievementObserver* observer);
    // Tells every registered observer, on a snapshot of the set; one that leaves the set
    // before its turn is not told.
    void notifyObservers(AchievementType kind);

    // Single values: each tells its kind only when the value changes.
    void setTongqianAmount(unsigned long long amount);
    void setYuanbaoAmount(unsigned long long amount);
    void setJJDAmount(unsigned long long amount);
    void setPowerValue(unsigned int value);
    void setYouqingdian(unsigned long long amount);
    void setTalvekMiling(unsigned long long amount);
    // Raises the level-up flag when a non-zero level grows.
    void setPlayerLevel(unsigned long long level);

    // Counts by model: 0 without an entry; setting 0 removes the entry. Tell on every call.
    long long getNPCSoulAmount(unsigned int modelId) const;
    long long getEquippieceAmount(unsigned int modelId) const;
    void setNPCSoulAmount(unsigned int modelId, int amount);
    void setEquippieceAmount(unsigned int modelId, int amount);
    void setEquipHeroRelation(unsigned long long equipUid, unsigned long long heroUid);

    // Heroes (owned).
    void addHero(CharacterAttribute* hero);
    CharacterAttribute* getHero(unsigned long long uid) const;
    // Whether a new hero may take uid: not 0, which names none, and held by no hero of
    // the account, so that one uid names one record. takesNewEquip: the same of items.
    bool takesNewHero(unsigned long long uid) const { return uid != 0 && !getHero(uid); }
    bool takesNewEquip(unsigned long long uid) const { return uid != 0 && !getEquip(uid); }
    CharacterAttribute* getBestHero(unsigned int modelId) const;
    bool hasCharacter() const { return !m_Heroes.empty(); }
    void updateBestHeroes();
    void deleteNPC(CharacterAttribute* hero);
    // Deletes every hero of the list, last first, and empties it; no notification.
    void destroyNPCModels(std::vector<CharacterAttribute*>& list);
    void clearMercenaries() { destroyNPCModels(m_Mercenaries); }

    // The fight team.
    void setHeroFightOrderTable(const std::vector<CharacterAttribute*>& heroes);
    // The order as the server holds it (a reply or the player data): kept, so that a
    // local change the server refused can be undone.
    void setHeroFightOrder(const std::vector<unsigned long long>& uids);
    void appendFightHero(CharacterAttribute* hero);
    // Puts back the order the server last reported, fight flags with it.
    void restoreServerFightOrder();

    // Equipment (owned).
    void addEquip(EquipAttribute* item);
    EquipAttribute* getEquip(unsigned long long uid) const;
    void updateEquip(unsigned long long uid, unsigned int level, int value);
    void removeEquip(EquipAttribute* item);
    void removeEquips(const std::vector<unsigned long long>& uids);
    void clearAllEquips();

    // Rewards. False when the account could not take it (a won hero or item whose uid is
    // 0 or held, or whose model the tables lack).
    bool applyReward(Reward* reward);
    void removeReward(Reward* reward);
    void clearUncheckedRewards();

    // Campaign records, created empty on first lookup.
    bool hasStageChallengeInfo(int chapter, int stage, int difficulty) const;
    StageChallengeInfo& getStageChallengeInfo(int chapter, int stage, int difficulty);
    StageChallengeInfo& getChapterChallengeInfo(int chapter, int difficulty);

    // Log-out: everything but the player id, the equipment links and the observers.
    void reset();

    uint64_t m_PlayerId = 0;
    std::string m_PlayerName;
    uint64_t m_TongqianAmount = 0;
    uint64_t m_YuanbaoAmount = 0;
    uint64_t m_PowerValue = 30;
    uint64_t m_JJDAmount = 0;
    uint32_t m_PlayerLevel = 1;
    int m_Prestige = 0;
    uint64_t m_Youqingdian = 0;
    uint64_t m_TalvekMiling = 0;
    // Group bonuses: flat values and fractions (0.05 is 5 %), applied to fighting heroes.
    uint32_t m_GroupsAttack = 0;
    uint32_t m_GroupsDefense = 0;
    uint32_t m_GroupsLife = 0;
    float m_GroupsAttackPercent = 0.0f;
    float m_GroupsDefensePercent = 0.0f;
    float m_GroupsLifePercent = 0.0f;
    std::vector<CharacterAttribute*> m_Heroes;
    std::vector<CharacterAttribute*> m_Mercenaries;
    std::vector<EquipAttribute*> m_Equips;
    std::vector<CharacterAttribute*> m_HeroFightOrder;  // into m_Heroes
    std::vector<unsigned long long> m_ServerFightOrder;  // uids, as last reported
    std::map<unsigned int, CharacterAttribute*> m_BestHeroes;
    std::map<std::string, StageChallengeInfo> m_ChallengeInfos;
    std::vector<Reward*> m_UncheckedRewards;
    std::map<unsigned int, long long> m_NPCSouls;
    std::map<unsigned int, long long> m_Equippieces;
    std::map<unsigned long long, unsigned long long> m_EquipHeroRelations;
    bool m_PlayerLevelUp = false;
    std::set<GameAchievementObserver*> m_Observers;

private:
    template <class T>
    void setValue(T& member, T value, AchievementType kind);
    void removeFromFightTeam(CharacterAttribute* hero);
};

// Told when a kind of account state changes; leaves its account when destroyed.
class GameAchievementObserver {
public:
    virtual ~GameAchievementObserver();
    virtual void gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType) {}

    // The account this observer is registered with, or null.
    GameAchievement* m_Subject = nullptr;
};
