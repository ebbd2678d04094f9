/*
 * Keeps one lazily created manager that owns the game configuration, the account's achievement
 * record, the login cache, the ladder challenge state and the broadcast lines, and installs itself
 * as the IGameDataContext and IHeldRecords the data classes call back into. The unlock rules for
 * chapters, stages and features are derived from the script configuration and the stage and
 * chapter records in GameAchievement. New heroes and items pass a uid check before they are built
 * and handed to the account, which then owns them. A server player reply is first read whole into
 * a local PlayerRecord under a ReplyCheck, and only a fully accepted read is applied to the
 * account, heroes, items and fight order being replaced together.
 */
#include "Player/GameDataManager.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/GameLevel.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvRandom.h"
#include "Network/LoginData.h"
#include "Network/NetworkManager.h"
#include "Network/ReplyCheck.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "Player/IBackgroundMusicPlayer.h"
#include "Player/IGameStateModel.h"
#include "Player/IGuideModel.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"

using cc::CCLogRefusal;

namespace {

// The single manager: created on the first sharedManager call and reset to null by
// purgeSharedManager.
GameDataManager* s_SharedManager = nullptr;

// User-default key holding the chosen ladder wave group index; written by setGGZJChallengeGroup
// and read, then corrected when out of range, by getGGZJRushTable.
const char* const kGGZJGroupKey = "QUV_GGZJ_NPC_RUSH_INDEX";

// What the refusals of a new hero or item name.
const char* const kAccount = "account";

// The values taken by every int difficulty parameter below.
enum Difficulty { kNormal = 0, kHard = 1 };

// Builds the stage script name from the two numbers, for example chapter 3 stage 2 gives
// "QUV_Level_3_2.lua", and reports whether the resolved full path exists. The unsigned casts match
// the %u conversions.
bool levelScriptExists(int chapter, int stage)
{
    char name[64];
    std::snprintf(name, sizeof(name), "QUV_Level_%u_%u.lua", static_cast<unsigned int>(chapter),
                  static_cast<unsigned int>(stage));
    return cc::CCFileUtils::sharedFileUtils()->isFileExist(ResourceManage::fullPathForFilename(name));
}

} // namespace

// The first call builds the manager and the constructor installs it; later calls return that same
// instance until it is purged.
GameDataManager* GameDataManager::sharedManager()
{
    if (!s_SharedManager)
        s_SharedManager = new GameDataManager();
    return s_SharedManager;
}

// Never creates a manager, so clean-up code can test for one without making a new one.
GameDataManager* GameDataManager::existingManager() { return s_SharedManager; }

// The destructor uninstalls the interfaces and frees every owned part, and nulling the pointer
// lets the next sharedManager call build a fresh one.
void GameDataManager::purgeSharedManager()
{
    delete s_SharedManager;
    s_SharedManager = nullptr;
}

// Every owned part is allocated before the interfaces are installed, so a call arriving through
// them finds the members already built.
GameDataManager::GameDataManager()
    : m_GameConfig(new GameConfig()),
      m_GameAchievement(new GameAchievement()),
      m_LoginData(new LoginData()),
      m_GGZJChallengeInfo(new GGZJChallengeInfo()),
      m_SystemBroadcast(new SystemBroadcast())
{
    IGameDataContext::install(this);
    IHeldRecords::install(this);
}

GameDataManager::~GameDataManager()
{
    // The interfaces are uninstalled before any owned part is deleted, the reverse of the
    // construction order.
    IHeldRecords::install(nullptr);
    IGameDataContext::install(nullptr);
    // Members that were never set are null, and deleting null does nothing.
    delete m_RecoverStageChallengeOrder;
    delete m_ChapterCompleteReward;
    delete m_SystemBroadcast;
    delete m_GGZJChallengeInfo;
    delete m_LoginData;
    delete m_GameAchievement;
    delete m_GuideModel;
    delete m_GameStateModel;
    delete m_GameConfig;
}

namespace {

// Takes the new owned model in place of the held one.
template <class Model>
void replaceOwned(Model*& held, Model* model)
{
    // Without this guard, handing back the model already held would delete it and leave the freed
    // pointer held.
    if (model == held)
        return;
    delete held;
    held = model;
}

} // namespace

// The manager takes ownership: the previous model is deleted, and passing null only deletes it.
void GameDataManager::setGameStateModel(IGameStateModel* model) { replaceOwned(m_GameStateModel, model); }

void GameDataManager::setGuideModel(IGuideModel* model) { replaceOwned(m_GuideModel, model); }

// Clears per-account state only; configuration, login data and broadcast lines are kept. The two
// models are optional and are reset only when installed.
void GameDataManager::resetGameState()
{
    if (m_GameStateModel)
        m_GameStateModel->reset();
    if (m_GuideModel)
        m_GuideModel->reset();
    m_GameAchievement->reset();
    m_GGZJChallengeInfo->reset();
    m_ResourceLoadingProgress = 0.0f;
    m_PlayerZhandouli = 0;
}

void GameDataManager::updateGameState()
{
    if (m_GameStateModel)
        m_GameStateModel->updateState();
}

// An unknown chapter, or one with no stages (num 0), never counts as finished, even though
// updateChapterChallengeData marks such a chapter's record as passed.
bool GameDataManager::isChapterCompleteFinished(int chapter, int difficulty)
{
    const ChapterStageInfo* info = m_GameConfig->m_ScriptConfig.getChapterStageInfo(chapter);
    if (!info)
        return false;
    const StageChallengeInfo& record = m_GameAchievement->getChapterChallengeInfo(chapter, difficulty);
    return info->num != 0 && record.isPassed();
}

// Chapter 1 normal is always open, and any chapter whose record has left kStateNone stays open.
// Otherwise hard chapter 3 needs hard chapter 2 and normal chapter 3 finished, hard chapter 1
// needs only normal chapter 1, and normal chapter 2 needs normal chapter 1.
bool GameDataManager::canPlayChapter(int chapter, int difficulty)
{
    if (chapter == 1 && difficulty == kNormal)
        return true;
    if (m_GameAchievement->getChapterChallengeInfo(chapter, difficulty).state != StageChallengeInfo::kStateNone)
        return true;
    if (difficulty == kHard) {
        if (chapter >= 2 && !isChapterCompleteFinished(chapter - 1, kHard))
            return false;
        return isChapterCompleteFinished(chapter, kNormal);
    }
    return isChapterCompleteFinished(chapter - 1, kNormal);
}

// Stage 1 is always open; stage 4, for example, needs its script to exist and stage 3 of the same
// chapter and difficulty passed.
bool GameDataManager::canPlayStage(int chapter, int stage, int difficulty)
{
    if (stage == 1)
        return true;
    if (!levelScriptExists(chapter, stage))
        return false;
    return m_GameAchievement->getStageChallengeInfo(chapter, stage - 1, difficulty).isPassed();
}

bool GameDataManager::canUseFeature(FeatureType feature)
{
    // Unsigned, as the level is: a negative limit in the table keeps the feature closed.
    return m_GameAchievement->m_PlayerLevel >= static_cast<uint32_t>(getFeaturePlayerLevelLimit(feature));
}

int GameDataManager::getFeaturePlayerLevelLimit(FeatureType feature)
{
    return m_GameConfig->m_ScriptConfig.getFeaturePlayerLevelLimit(feature);
}

// Taking the smallest of the three limits: limits 10, 15 and 20 give 10.
int GameDataManager::getDailyTaskLevelLimit()
{
    return std::min({getFeaturePlayerLevelLimit(kFeatureNMRQ), getFeaturePlayerLevelLimit(kFeatureXTDW),
                     getFeaturePlayerLevelLimit(kFeatureGGZJ)});
}

// Rebuilds each chapter record for both difficulties: count and state are cleared, every passed
// stage adds one, and any open stage marks the chapter open. Stages without a record are skipped.
// With num 5, five passed stages make the chapter passed, while three passed and one open leave
// count 3 and state open.
void GameDataManager::updateChapterChallengeData()
{
    for (const ChapterStageInfo& chapter : m_GameConfig->m_ScriptConfig.m_ChapterTable.m_Chapters) {
        for (int difficulty : {kNormal, kHard}) {
            StageChallengeInfo& record = m_GameAchievement->getChapterChallengeInfo(chapter.id, difficulty);
            record.count = 0;
            record.state = StageChallengeInfo::kStateNone;
            for (int stage = 1; stage <= chapter.num; ++stage) {
                if (!m_GameAchievement->hasStageChallengeInfo(chapter.id, stage, difficulty))
                    continue;
                const StageChallengeInfo& info = m_GameAchievement->getStageChallengeInfo(chapter.id, stage, difficulty);
                if (info.isPassed())
                    ++record.count;
                else if (info.state == StageChallengeInfo::kStateOpen)
                    record.state = StageChallengeInfo::kStateOpen;
            }
            // A chapter with num 0 passes here with count 0.
            if (record.count >= chapter.num)
                record.state = StageChallengeInfo::kStatePassed;
        }
    }
}

// The flag is stored whether or not a music player is installed. Enabling resumes music only when
// an ID other than 0 has been recorded, and the configuration is stored in both cases.
void GameDataManager::setBackgroundMusicEnable(bool enable)
{
    SystemConfig& settings = m_GameConfig->m_SystemConfig;
    settings.m_BackgroundMusicEnable = enable;
    if (m_BackgroundMusicPlayer) {
        if (!enable)
            m_BackgroundMusicPlayer->stopBackgroundMusic();
        else if (settings.m_BackgroundMusicID != 0)
            m_BackgroundMusicPlayer->playBackgroundMusic(settings.m_BackgroundMusicID, true);
    }
    m_GameConfig->store();
}

void GameDataManager::setGameSoundEffectEnable(bool enable)
{
    m_GameConfig->m_SystemConfig.m_GameSoundEffectEnable = enable;
    m_GameConfig->store();
}

// Deleting and nulling the owned reward makes hasChapterCompleteReward false.
void GameDataManager::clearChapterCompleteReward()
{
    delete m_ChapterCompleteReward;
    m_ChapterCompleteReward = nullptr;
}

// Shared by addHero and addGivenHero. A uid that GameAchievement refuses is logged and gives null
// before anything is built. The level is raised to at least 1, and a hero whose table load fails
// is deleted. Quality and uid are set before the hero is handed to the account, which then owns
// it.
CharacterAttribute* GameDataManager::makeHero(unsigned long long uid, unsigned int modelId, unsigned int level,
                                              unsigned int quality, unsigned int qualityLevel)
{
    if (!m_GameAchievement->takesNewHero(uid)) {
        CCLogRefusal(kAccount, "a new hero's uid %llu is 0 or held already; it is not added", uid);
        return nullptr;
    }
    auto* hero = new CharacterAttribute(CharacterAttribute::kCharacterHero, modelId, std::max(level, 1u));
    if (!hero->loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine())) {
        delete hero;
        return nullptr;
    }
    hero->updateQuality(quality, qualityLevel);
    hero->m_UID = uid;
    m_GameAchievement->addHero(hero);
    return hero;
}

// Negative inputs are clamped before the unsigned casts, so level -3 becomes 1 and quality -1
// becomes 0 rather than wrapping to huge values.
CharacterAttribute* GameDataManager::addHero(unsigned long long uid, unsigned int modelId, int level, int quality,
                                             int qualityLevel)
{
    return makeHero(uid, modelId, static_cast<unsigned int>(std::max(level, 1)),
                    static_cast<unsigned int>(std::max(quality, 0)), static_cast<unsigned int>(std::max(qualityLevel, 0)));
}

// The model's default quality is clamped at 0 and the rating is passed as the quality level. The
// level is raised to 1 inside makeHero, and experience is set only on a hero that was made.
CharacterAttribute* GameDataManager::addGivenHero(unsigned long long uid, unsigned int modelId, unsigned int level,
                                                  unsigned int rating, unsigned int exp)
{
    const int quality = ResourceManage::sharedResourceMange()->getDefaultNPCQuality(modelId);
    CharacterAttribute* hero = makeHero(uid, modelId, level, static_cast<unsigned int>(std::max(quality, 0)), rating);
    if (hero)
        hero->setExp(exp);
    return hero;
}

// Same uid rule as makeHero. A model EquipAttribute::create cannot build gives null with no log
// line here. The uid is set before the item is handed to the account.
EquipAttribute* GameDataManager::addEquip(unsigned long long uid, unsigned int modelId, unsigned int level)
{
    if (!m_GameAchievement->takesNewEquip(uid)) {
        CCLogRefusal(kAccount, "a new item's uid %llu is 0 or held already; it is not added", uid);
        return nullptr;
    }
    EquipAttribute* item = EquipAttribute::create(modelId, level);
    if (!item)
        return nullptr;
    item->m_UID = uid;
    m_GameAchievement->addEquip(item);
    return item;
}

// RecordKind::kHero looks among the heroes; every other kind looks among the items.
bool GameDataManager::holdsRecord(RecordKind kind, uint64_t uid) const
{
    return kind == RecordKind::kHero ? m_GameAchievement->getHero(uid) != nullptr
                                     : m_GameAchievement->getEquip(uid) != nullptr;
}

// Without a state model the mode reads as -1 and the default gives an empty string. Mode 0 uses
// the current level's pass-condition task name, mode 1 builds a one-based stage label (stored
// stage 5 shows as 6), and modes 2 to 4 give fixed labels.
std::string GameDataManager::getCurrentTaskDescription()
{
    switch (m_GameStateModel ? m_GameStateModel->getGameMode() : -1) {
    case 0: {
        const GameLevel* level = m_GameStateModel->getLevel();
        return level ? level->m_PassCondition.task_name : std::string();
    }
    case 1:
        // Widened: the stage comes from a server reply and may be the largest int.
        return "第" + std::to_string(static_cast<long long>(m_GGZJChallengeInfo->stage) + 1) + "关";
    case 2:
        return "校武场";
    case 3:
        return "南蛮入侵";
    case 4:
        return "许田打围";
    default:
        return std::string();
    }
}

// The whole challenge state is replaced by a copy.
void GameDataManager::updateGGZJInfo(const GGZJChallengeInfo& info)
{
    *m_GGZJChallengeInfo = info;
}

// A missing key reads as -1 and is clamped to 0. An index past the groups is written back as 0 so
// later reads agree: a stored 7 with 3 groups returns group 0. With no groups at all the result is
// null.
const MissionRushTable* GameDataManager::getGGZJRushTable()
{
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    const std::vector<MissionRushTable>& groups = m_GameConfig->m_ScriptConfig.m_GgzjMission.m_Groups;
    const int index = std::max(defaults->getIntegerForKey(kGGZJGroupKey, -1), 0);
    if (static_cast<size_t>(index) < groups.size())
        return &groups[index];
    defaults->setIntegerForKey(kGGZJGroupKey, 0);
    return groups.empty() ? nullptr : &groups[0];
}

// The index is stored unchecked and flushed right away; getGGZJRushTable corrects one out of range
// when it is next read.
void GameDataManager::setGGZJChallengeGroup(int index)
{
    cc::CCUserDefault::sharedUserDefault()->setIntegerForKey(kGGZJGroupKey, index);
    cc::CCUserDefault::sharedUserDefault()->flush();
}

// An empty list gives an empty string; otherwise the random value modulo the count picks a line.
std::string GameDataManager::getRandomBroadcast()
{
    const std::vector<std::string>& lines = m_SystemBroadcast->lines;
    if (lines.empty())
        return std::string();
    return lines[static_cast<unsigned long>(QuvRandom::random()) % lines.size()];
}

// The cost is sign-extended and then made unsigned, so a negative cost such as -1 becomes 2^64-1
// and compares as not enough.
bool GameDataManager::isPowerEnough(int cost)
{
    return m_GameAchievement->m_PowerValue >= static_cast<uint64_t>(static_cast<int64_t>(cost));
}

// Only one order is pending; a new one replaces and frees the previous one.
void GameDataManager::createRecoverStageChallengeOrder(const StageChallengeInfo& stage, int value)
{
    delete m_RecoverStageChallengeOrder;
    m_RecoverStageChallengeOrder = new RecoverStageChallengeOrder{stage, value};
}

// Nothing is sent without a pending order. The stage reference points into the order, so the order
// may be cancelled, which frees it, only after the request has taken chapter, stage and
// difficulty.
void GameDataManager::consumeRecoverStageChallengeOrder(NetworkTaskResponder* responder)
{
    if (!m_RecoverStageChallengeOrder)
        return;
    const StageChallengeInfo& stage = m_RecoverStageChallengeOrder->stageInfo;
    NetworkManager::sharedManager()->resetAnabasisChallengeTimes(responder, stage.chapter, stage.stage,
                                                                 stage.difficulty);
    cancelRecoverStageChallengeOrder();
}

// Passes the platform and identity string with an empty nickname.
void GameDataManager::cacheLoginData(const std::pair<QUV_PLATFORM, std::string>& identity)
{
    m_LoginData->cacheData(identity.first, identity.second.c_str(), "");
}

void GameDataManager::cancelRecoverStageChallengeOrder()
{
    delete m_RecoverStageChallengeOrder;
    m_RecoverStageChallengeOrder = nullptr;
}

// Unknown uids are skipped. Equipment is taken off before deleteNPC so no item is left in the
// deleted hero's slot.
void GameDataManager::deleteHeroes(const std::vector<unsigned long long>& uids)
{
    for (unsigned long long uid : uids) {
        CharacterAttribute* hero = m_GameAchievement->getHero(uid);
        if (!hero)
            continue;
        hero->m_EquipSlot.removeAllEquips();
        m_GameAchievement->deleteNPC(hero);
    }
}

// Appends to the caller's vector without clearing it: every owned hero other than the target that
// sholdConsumeForUpgrade accepts.
void GameDataManager::getHeroesForUpgrade(CharacterAttribute* hero, std::vector<CharacterAttribute*>& heroes)
{
    for (CharacterAttribute* owned : m_GameAchievement->m_Heroes) {
        if (owned != hero && owned->sholdConsumeForUpgrade())
            heroes.push_back(owned);
    }
}

// Counts the non-null best-hero entries that are not fighting; each bool adds 1 or 0.
int GameDataManager::getReadyHeroCount()
{
    int count = 0;
    for (const auto& entry : m_GameAchievement->m_BestHeroes)
        count += entry.second && !entry.second->isFighting();
    return count;
}

// The value is stored before posting, so listeners that read getResourceLoadingProgress see the
// new progress.
void GameDataManager::setResourceLoadingProgress(float progress)
{
    m_ResourceLoadingProgress = progress;
    cc::CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_game_resource_loading_progress");
}

// Works on a copy of the fight order and replaces only the first place holding old; fight states
// change only when old was found. A newcomer that wears nothing takes old's weapon, armour and
// ornament even when old was not in the order. The copy is written back in every case.
void GameDataManager::replaceFightHero(CharacterAttribute* old, CharacterAttribute* newcomer)
{
    std::vector<CharacterAttribute*> order = m_GameAchievement->m_HeroFightOrder;
    const auto found = std::find(order.begin(), order.end(), old);
    if (found != order.end()) {
        *found = newcomer;
        if (old)
            old->setFightState(false);
        if (newcomer)
            newcomer->setFightState(true);
    }
    if (old && newcomer && newcomer->m_EquipSlot.getAllEquips().empty()) {
        for (EquipAttribute::EquipType type :
             {EquipAttribute::kEquipTypeWeapon, EquipAttribute::kEquipTypeArmour, EquipAttribute::kEquipTypeOrnament}) {
            if (EquipAttribute* item = old->m_EquipSlot.getEquip(type))
                newcomer->m_EquipSlot.addEquip(item);
        }
    }
    m_GameAchievement->setHeroFightOrderTable(order);
}

void GameDataManager::appendHeroToFightTeam(CharacterAttribute* hero)
{
    m_GameAchievement->appendFightHero(hero);
}

// Nothing here reacts to a hero's changed values.
void GameDataManager::heroValueDidChange(CharacterAttribute*) {}

const ScriptConfig& GameDataManager::scriptConfig() const
{
    return m_GameConfig->m_ScriptConfig;
}

// Copies the six group bonuses of the account, flat and percent, into the value the data records
// read.
GroupBonuses GameDataManager::groupBonuses() const
{
    const GameAchievement& a = *m_GameAchievement;
    GroupBonuses bonuses;
    bonuses.attack = a.m_GroupsAttack;
    bonuses.defense = a.m_GroupsDefense;
    bonuses.life = a.m_GroupsLife;
    bonuses.attackPercent = a.m_GroupsAttackPercent;
    bonuses.defensePercent = a.m_GroupsDefensePercent;
    bonuses.lifePercent = a.m_GroupsLifePercent;
    return bonuses;
}

// Assigns only when the value differs.
void GameDataManager::setPlayerZhandouli(unsigned long long power)
{
    if (power != m_PlayerZhandouli)
        m_PlayerZhandouli = power;
}

namespace {

// What the refusals of a player data reply name: it comes from the server, not a file.
const char* const kPlayerData = "player data";

// Shorthand for QuvJson::member, used by the reply readers below.
const Json::Value& member(const Json::Value& object, const char* key)
{
    return QuvJson::member(object, key);
}

// A model is a hero model when the tables hold base NPC data for it; used to filter souls and
// heroes.
bool isHeroModel(uint32_t id)
{
    return ResourceManage::sharedResourceMange()->getNPCBaseDataForModel(id) != nullptr;
}

// A model is an item model when the tables hold base equipment data for it; used to filter pieces
// and items.
bool isEquipModel(uint32_t id)
{
    return ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(id) != nullptr;
}

// The player data read whole, before any of it is applied. Totals missing from the reply
// read as 0; one of the wrong kind, or a list that is no list, refuses the reply. Entries
// that cannot be used are skipped with a line each (under the read's refusal cap).
struct PlayerRecord {
    // Totals as read; reply keys differ from these names, for example copper comes from "golds"
    // and ingots from "silvers".
    uint64_t copper = 0, ingots = 0, pills = 0, friendship = 0, talvek = 0, force = 0;
    uint32_t stamina = 0;
    // Indexed attack, defense, life, matching kGroupFlats and the account fields set in
    // updatePlayerData.
    uint32_t groupFlats[3] = {};
    // Held as fractions after readTotals scales them, so 15 in the reply becomes 0.15.
    float groupPercents[3] = {};
    int level = 0, prestige = 0;
    std::vector<std::pair<uint32_t, int>> souls, pieces;
    // Made, not yet the account's: they replace its heroes and items only once all is read.
    std::vector<std::unique_ptr<CharacterAttribute>> heroes;
    std::vector<std::unique_ptr<EquipAttribute>> items;
    // Raw pointers to heroes owned by the heroes vector above; they stay valid after release hands
    // those heroes to the account.
    std::vector<CharacterAttribute*> fightTeam;
};

// Same attack, defense, life order as the arrays of PlayerRecord.
const char* const kGroupFlats[] = {"groups_attack", "groups_defense", "groups_life"};
const char* const kGroupPercents[] = {"groups_attack_percent", "groups_defense_percent", "groups_life_percent"};

// Each total is optional and reads as 0 when missing, but a value of the wrong kind refuses the
// reply through the check.
void readTotals(ReplyCheck& check, const Json::Value& p, PlayerRecord& record)
{
    // 32-bit fields take 32-bit reads: a larger number is refused, never wrapped.
    check.may(p, "golds", record.copper);
    check.may(p, "silvers", record.ingots);
    check.may(p, "powers", record.stamina);
    check.may(p, "pills", record.pills);
    check.may(p, "friend", record.friendship);
    check.may(p, "talvek", record.talvek);
    for (int i = 0; i < 3; ++i) {
        check.may(p, kGroupFlats[i], record.groupFlats[i]);
        if (!QuvJson::readFloat(member(p, kGroupPercents[i]), record.groupPercents[i]))
            check.refuse("\"%s\" is not a number", kGroupPercents[i]);
        // Percent to fraction: 20 becomes 0.2.
        record.groupPercents[i] *= 0.01f;
    }
    check.mayCount(p, "level", record.level);
    check.may(p, "prestige", record.prestige);
    check.may(p, "force", record.force);
}

// The souls or the pieces. Counts of models the tables lack are skipped: nothing could
// show or use them, and the maps stay bounded by the tables.
void readCounts(ReplyCheck& check, const Json::Value& p, const char* key, const char* what,
                bool (*isKnown)(uint32_t), std::vector<std::pair<uint32_t, int>>& counts)
{
    // At most ReplyCaps::kItems entries are taken. Entries that are no object, lack a readable id
    // or amount, or have a negative amount are skipped silently; unknown models are logged.
    for (const Json::Value& entry : check.first(p, key, ReplyCaps::kItems)) {
        uint32_t id = 0;
        int amount = 0;
        if (!entry.isObject() || !QuvJson::readUInt32(member(entry, "id"), id) ||
            !QuvJson::readInt(member(entry, "amount"), amount) || amount < 0)
            continue;
        if (!isKnown(id)) {
            CCLogRefusal(kPlayerData, "%s of unknown model %u skipped", what, id);
            continue;
        }
        counts.emplace_back(id, amount);
    }
}

// An entry's uid: one that names none (missing or 0) leaves the entry unreadable.
void readEntryUid(ReplyCheck& check, const Json::Value& entry, const char* what, unsigned int index, uint64_t& uid)
{
    // The uid is required: a missing or malformed one refuses the reply through the check.
    check.need(entry, "uid", uid);
    if (check.ok() && uid == 0)
        check.refuse("%s %u's \"uid\" is 0, which names none", what, index);
}

// Whether the entry at index is the last of its uid: a repeated uid keeps the last record,
// so the account holds one record a uid.
bool lastOfItsUid(const std::map<uint64_t, size_t>& last, uint64_t uid, size_t index, const char* what)
{
    // last holds the index of each uid's final entry. With uid 9 at entries 0 and 3, last[9] is 3,
    // so entry 0 is logged and skipped and entry 3 is kept.
    if (last.at(uid) == index)
        return true;
    CCLogRefusal(kPlayerData, "%s uid %llu comes again later; the later one is kept", what, static_cast<unsigned long long>(uid));
    return false;
}

// A hero or item entry that cannot be read refuses the whole reply: skipping it alone
// would take the account for one without it. One of a model the tables lack is read and
// skipped, as the tables may be older than the server.
void readHeroes(ReplyCheck& check, const Json::Value& p, PlayerRecord& record,
                std::map<uint64_t, CharacterAttribute*>& byUid)
{
    // Two passes: every entry is validated first, so a refusal anywhere returns before a single
    // hero has been built.
    struct Entry {
        uint32_t model = 0, level = 0, experience = 0, quality = 0, qualityLevel = 0;
        uint64_t uid = 0;
    };
    std::vector<Entry> entries;
    std::map<uint64_t, size_t> last;
    for (const Json::Value& json : check.first(p, "characters", GameDataManager::kMaxHeroesPerUpdate)) {
        const unsigned int i = unsigned(entries.size());
        Entry entry;
        // The field reads still run after this refusal; the ok test below returns.
        if (!json.isObject())
            check.refuse("hero %u is not an object", i);
        check.may(json, "model_id", entry.model);
        check.may(json, "level", entry.level);
        readEntryUid(check, json, "hero", i, entry.uid);
        check.may(json, "experience", entry.experience);
        check.may(json, "quality", entry.quality);
        check.may(json, "quality_level", entry.qualityLevel);
        if (!check.ok())
            return;
        // A later entry with the same uid overwrites the earlier index, which is what lastOfItsUid
        // tests.
        last[entry.uid] = entries.size();
        entries.push_back(entry);
    }
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!lastOfItsUid(last, entry.uid, i, "hero"))
            continue;
        if (!isHeroModel(entry.model)) {
            CCLogRefusal(kPlayerData, "hero %zu skipped: unknown model %u", i, entry.model);
            continue;
        }
        auto hero = std::make_unique<CharacterAttribute>(CharacterAttribute::kCharacterHero, entry.model, entry.level);
        // A hero whose table load fails is dropped without a log line.
        if (!hero->loadFromObjFile(tables))
            continue;
        hero->m_UID = entry.uid;
        hero->setExp(entry.experience);
        hero->updateQuality(entry.quality, entry.qualityLevel);
        // The map borrows the pointer while record.heroes keeps ownership; readItems and
        // readFightTeam look heroes up through it.
        byUid[entry.uid] = hero.get();
        record.heroes.push_back(std::move(hero));
    }
}

void readItems(ReplyCheck& check, const Json::Value& p, PlayerRecord& record,
               const std::map<uint64_t, CharacterAttribute*>& heroes)
{
    // Maps item uid to wearer uid. Malformed links are skipped, and a later link for the same item
    // replaces an earlier one.
    std::map<uint64_t, uint64_t> wearers;
    for (const Json::Value& link : check.first(p, "equipments_map_characters", GameDataManager::kMaxEquipsPerUpdate)) {
        uint64_t heroUid = 0, equipUid = 0;
        if (link.isObject() && QuvJson::readUInt64(member(link, "character_uid"), heroUid) &&
            QuvJson::readUInt64(member(link, "equipment_uid"), equipUid))
            wearers[equipUid] = heroUid;
    }
    struct Entry {
        uint32_t model = 0, level = 0;
        uint64_t uid = 0;
    };
    std::vector<Entry> entries;
    std::map<uint64_t, size_t> last;
    // Items share the hero readers' two-pass shape: all entries validated, then built.
    for (const Json::Value& json : check.first(p, "equipments", GameDataManager::kMaxEquipsPerUpdate)) {
        const unsigned int i = unsigned(entries.size());
        Entry entry;
        if (!json.isObject())
            check.refuse("item %u is not an object", i);
        check.may(json, "model_id", entry.model);
        check.may(json, "level", entry.level);
        readEntryUid(check, json, "item", i, entry.uid);
        if (!check.ok())
            return;
        last[entry.uid] = entries.size();
        entries.push_back(entry);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!lastOfItsUid(last, entry.uid, i, "item"))
            continue;
        if (!isEquipModel(entry.model)) {
            CCLogRefusal(kPlayerData, "item %zu skipped: unknown model %u", i, entry.model);
            continue;
        }
        std::unique_ptr<EquipAttribute> item(EquipAttribute::create(entry.model, entry.level));
        if (!item)
            continue;
        item->m_UID = entry.uid;
        const auto wearer = wearers.find(entry.uid);
        // The item is put into a slot only when its wearer is one of this reply's heroes;
        // record.items still owns it.
        if (wearer != wearers.end()) {
            const auto hero = heroes.find(wearer->second);
            if (hero != heroes.end())
                hero->second->m_EquipSlot.addEquip(item.get());
        }
        record.items.push_back(std::move(item));
    }
}

// The fight team: the named heroes of this reply, each once, in as many places as it has.
void readFightTeam(ReplyCheck& check, const Json::Value& p, PlayerRecord& record,
                   const std::map<uint64_t, CharacterAttribute*>& heroes)
{
    // Non-uid values, heroes not in this reply and repeats are skipped. With kFightPlaces of 5,
    // the sixth distinct hero logs once and ends the read.
    for (const Json::Value& uidValue : check.first(p, "characters_sequence", GameDataManager::kMaxHeroesPerUpdate)) {
        uint64_t uid = 0;
        if (!QuvJson::readUInt64(uidValue, uid))
            continue;
        const auto hero = heroes.find(uid);
        if (hero == heroes.end() ||
            std::find(record.fightTeam.begin(), record.fightTeam.end(), hero->second) != record.fightTeam.end())
            continue;
        if (record.fightTeam.size() == GameAchievement::kFightPlaces) {
            CCLogRefusal(kPlayerData, "the fight team has %zu places; the heroes after them are left out",
                         GameAchievement::kFightPlaces);
            break;
        }
        record.fightTeam.push_back(hero->second);
    }
}

// A null reply is checked as the null value, which is no object, so the check fails and player is
// never dereferenced below.
bool readPlayerRecord(const Json::Value* player, PlayerRecord& record)
{
    ReplyCheck check(player ? *player : Json::Value::nullSingleton(), kPlayerData);
    if (!check.ok())
        return false;
    const Json::Value& p = *player;
    readTotals(check, p, record);
    readCounts(check, p, "souls", "soul", isHeroModel, record.souls);
    readCounts(check, p, "pieces", "piece", isEquipModel, record.pieces);
    // Totals and counts are settled before any hero or item is built.
    if (!check.ok())
        return false;
    std::map<uint64_t, CharacterAttribute*> heroes;
    readHeroes(check, p, record, heroes);
    if (check.ok())
        readItems(check, p, record, heroes);
    if (check.ok())
        readFightTeam(check, p, record, heroes);
    return check.ok();
}

} // namespace

bool GameDataManager::updatePlayerData(const Json::Value* player)
{
    // Caps the refusal log lines for this one read.
    cc::CCRefusalCap cap(kPlayerData);
    PlayerRecord record;
    if (!readPlayerRecord(player, record))
        return false;

    // Reached only after a fully accepted read; from here every part of the account is
    // overwritten.
    GameAchievement& account = *m_GameAchievement;
    account.setTongqianAmount(record.copper);
    account.setYuanbaoAmount(record.ingots);
    account.setPowerValue(record.stamina);
    account.setJJDAmount(record.pills);
    account.setYouqingdian(record.friendship);
    account.setTalvekMiling(record.talvek);
    account.m_GroupsAttack = record.groupFlats[0];
    account.m_GroupsDefense = record.groupFlats[1];
    account.m_GroupsLife = record.groupFlats[2];
    account.m_GroupsAttackPercent = record.groupPercents[0];
    account.m_GroupsDefensePercent = record.groupPercents[1];
    account.m_GroupsLifePercent = record.groupPercents[2];
    account.m_PlayerLevel = static_cast<uint32_t>(record.level);
    account.m_Prestige = record.prestige;
    setPlayerZhandouli(record.force);
    for (const auto& soul : record.souls)
        account.setNPCSoulAmount(soul.first, soul.second);
    for (const auto& piece : record.pieces)
        account.setEquippieceAmount(piece.first, piece.second);

    // The old heroes go (their slots let go of the items they wore, so no observer
    // meets an item whose wearer is freed).
    account.destroyNPCModels(account.m_Heroes);
    // The best-hero table pointed at the destroyed heroes; updateBestHeroes rebuilds it at the
    // end.
    account.m_BestHeroes.clear();
    // release hands each hero to the account, leaving the unique_ptr empty so the record's
    // destruction does not free it.
    for (std::unique_ptr<CharacterAttribute>& hero : record.heroes)
        account.addHero(hero.release());
    // The new items were already placed into the new heroes' slots during readItems.
    account.clearAllEquips();
    for (std::unique_ptr<EquipAttribute>& item : record.items)
        account.addEquip(item.release());

    // Both orders are rebuilt from the read team; the server order keeps uids, the fight order the
    // hero pointers.
    account.m_HeroFightOrder.clear();
    account.m_ServerFightOrder.clear();
    for (CharacterAttribute* hero : record.fightTeam) {
        account.appendFightHero(hero);
        account.m_ServerFightOrder.push_back(hero->m_UID);
    }

    // Best heroes are recomputed before the final heroes notification, so observers see the full
    // new state.
    account.updateBestHeroes();
    account.notifyObservers(GameAchievement::kHeroes);
    return true;
}
