/*
 * Holds the signed-in player's account and tells registered observers which kind of state changed.
 * Single values go through setValue, which notifies only on a real change, while the count maps
 * drop an entry set to zero. Heroes, equipment and unchecked rewards are raw pointers the account
 * owns and deletes. m_HeroFightOrder and m_BestHeroes point into the hero lists, so every removal
 * path clears those entries before the delete. Each observer keeps a back pointer, m_Subject,
 * which adding, removing and both destructors keep in step with m_Observers.
 */
#include "Player/GameAchievement.h"

#include <algorithm>
#include <cstdio>

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Helper/QuvUtils.h"
#include "platform/CCFileUtils.h"
#include "support/ccLog.h"

namespace {

// What the refusals of the account name.
const char* const kAccount = "account";

} // namespace

GameAchievementObserver::~GameAchievementObserver()
{
    // The observer leaves its account's set, so that account never calls a destroyed observer.
    if (m_Subject)
        m_Subject->removeObserver(this);
}

GameAchievement::GameAchievement() {}

GameAchievement::~GameAchievement()
{
    // Nulling each back pointer first means observers destroyed later do not call removeObserver
    // on this dead account.
    for (GameAchievementObserver* observer : m_Observers)
        observer->m_Subject = nullptr;
    // Heroes go before equipment, and destroyNPCModels also drops each hero's fight-team and
    // best-hero entries as it deletes it.
    destroyNPCModels(m_Mercenaries);
    destroyNPCModels(m_Heroes);
    clearAllEquips();
    clearUncheckedRewards();
}

void GameAchievement::addObserver(GameAchievementObserver* observer)
{
    if (!observer)
        return;
    observer->m_Subject = this;
    m_Observers.insert(observer);
}

void GameAchievement::removeObserver(GameAchievementObserver* observer)
{
    if (!observer)
        return;
    observer->m_Subject = nullptr;
    m_Observers.erase(observer);
}

void GameAchievement::notifyObservers(AchievementType kind)
{
    // Iterating a copy lets a callback add or remove observers without invalidating the loop. An
    // observer added during the round is not in the copy, so it is told only from the next call.
    const std::set<GameAchievementObserver*> snapshot = m_Observers;
    for (GameAchievementObserver* observer : snapshot) {
        // One removed (and maybe destroyed) by an earlier observer is not called.
        if (m_Observers.count(observer))
            observer->gameAchievementUpdated(this, kind);
    }
}

template <class T>
void GameAchievement::setValue(T& member, T value, AchievementType kind)
{
    // An unchanged value returns here without a notification, so observers hear only real changes.
    if (member == value)
        return;
    member = value;
    notifyObservers(kind);
}

void GameAchievement::setTongqianAmount(unsigned long long amount)
{
    setValue<uint64_t>(m_TongqianAmount, amount, kTongqian);
}

void GameAchievement::setYuanbaoAmount(unsigned long long amount)
{
    setValue<uint64_t>(m_YuanbaoAmount, amount, kYuanbao);
}

void GameAchievement::setJJDAmount(unsigned long long amount)
{
    setValue<uint64_t>(m_JJDAmount, amount, kJJD);
}

void GameAchievement::setPowerValue(unsigned int value)
{
    // T is named explicitly because the member is uint64_t while the argument is unsigned int, and
    // deduction from the two would conflict.
    setValue<uint64_t>(m_PowerValue, value, kPower);
}

void GameAchievement::setYouqingdian(unsigned long long amount)
{
    setValue<uint64_t>(m_Youqingdian, amount, kYouqingdian);
}

void GameAchievement::setTalvekMiling(unsigned long long amount)
{
    setValue<uint64_t>(m_TalvekMiling, amount, kTalvekMiling);
}

void GameAchievement::setPlayerLevel(unsigned long long level)
{
    // The flag is cleared on every call and is raised only when a known, non-zero level grows. For
    // example, 3 then 4 raises it, 0 then 5 does not, and 4 then 4 leaves it false and returns
    // without a notification.
    m_PlayerLevelUp = false;
    if (level == m_PlayerLevel)
        return;
    if (m_PlayerLevel != 0 && level > m_PlayerLevel)
        m_PlayerLevelUp = true;
    // The level is narrowed to 32 bits, so any bits above that are lost.
    m_PlayerLevel = static_cast<uint32_t>(level);
    notifyObservers(kPlayerLevel);
}

namespace {

long long countOf(const std::map<unsigned int, long long>& counts, unsigned int modelId)
{
    const auto found = counts.find(modelId);
    return found == counts.end() ? 0 : found->second;
}

void setCount(std::map<unsigned int, long long>& counts, unsigned int modelId, int amount)
{
    // Erasing on zero keeps the maps free of empty entries; countOf gives 0 for a missing model
    // anyway.
    if (amount == 0)
        counts.erase(modelId);
    else
        counts[modelId] = amount;
}

} // namespace

long long GameAchievement::getNPCSoulAmount(unsigned int modelId) const
{
    return countOf(m_NPCSouls, modelId);
}

long long GameAchievement::getEquippieceAmount(unsigned int modelId) const
{
    return countOf(m_Equippieces, modelId);
}

void GameAchievement::setNPCSoulAmount(unsigned int modelId, int amount)
{
    // Unlike setValue, this notifies even when the count is unchanged.
    setCount(m_NPCSouls, modelId, amount);
    notifyObservers(kNPCSoul);
}

void GameAchievement::setEquippieceAmount(unsigned int modelId, int amount)
{
    setCount(m_Equippieces, modelId, amount);
    notifyObservers(kEquippieces);
}

void GameAchievement::setEquipHeroRelation(unsigned long long equipUid, unsigned long long heroUid)
{
    // Overwrites any earlier link for the item and always notifies.
    m_EquipHeroRelations[equipUid] = heroUid;
    notifyObservers(kEquipHeroRelation);
}

void GameAchievement::addHero(CharacterAttribute* hero)
{
    if (!hero)
        return;
    m_Heroes.push_back(hero);
    // operator[] inserts a null entry for a model not seen before. The hero replaces the current
    // entry only when isBetterThanAnother says so.
    CharacterAttribute*& best = m_BestHeroes[hero->m_ID];
    if (hero->isBetterThanAnother(best))
        best = hero;
    notifyObservers(kHeroes);
}

CharacterAttribute* GameAchievement::getHero(unsigned long long uid) const
{
    for (CharacterAttribute* hero : m_Heroes) {
        if (hero->m_UID == uid)
            return hero;
    }
    return nullptr;
}

CharacterAttribute* GameAchievement::getBestHero(unsigned int modelId) const
{
    const auto found = m_BestHeroes.find(modelId);
    return found == m_BestHeroes.end() ? nullptr : found->second;
}

void GameAchievement::updateBestHeroes()
{
    // Rebuilds from scratch: the first hero of each model seeds its entry, and a later one
    // replaces it only when isBetterThanAnother prefers it. The inequality check keeps a hero
    // listed twice from being compared with itself.
    m_BestHeroes.clear();
    for (CharacterAttribute* hero : m_Heroes) {
        const auto found = m_BestHeroes.find(hero->m_ID);
        if (found == m_BestHeroes.end())
            m_BestHeroes[hero->m_ID] = hero;
        else if (found->second != hero && hero->isBetterThanAnother(found->second))
            found->second = hero;
    }
}

void GameAchievement::removeFromFightTeam(CharacterAttribute* hero)
{
    // Erase-remove drops every occurrence of the pointer, not just the first.
    m_HeroFightOrder.erase(std::remove(m_HeroFightOrder.begin(), m_HeroFightOrder.end(), hero),
                           m_HeroFightOrder.end());
}

void GameAchievement::deleteNPC(CharacterAttribute* hero)
{
    const auto owned = std::find(m_Heroes.begin(), m_Heroes.end(), hero);
    // Only heroes in m_Heroes are deleted here; a null pointer or any other pointer, such as a
    // mercenary, is ignored.
    if (!hero || owned == m_Heroes.end())
        return;
    removeFromFightTeam(hero);
    bool wasBest = false;
    const auto best = m_BestHeroes.find(hero->m_ID);
    if (best != m_BestHeroes.end() && best->second == hero) {
        // The best entry goes before the delete so the map never holds a dangling pointer.
        m_BestHeroes.erase(best);
        wasBest = true;
    }
    m_Heroes.erase(owned);
    delete hero;
    // The rebuild runs after the hero has left m_Heroes, so a new best for the model is chosen
    // only from the heroes that remain.
    if (wasBest)
        updateBestHeroes();
    notifyObservers(kHeroes);
}

void GameAchievement::destroyNPCModels(std::vector<CharacterAttribute*>& list)
{
    while (!list.empty()) {
        CharacterAttribute* hero = list.back();
        // Popping before the delete means the list never holds a freed pointer.
        list.pop_back();
        removeFromFightTeam(hero);
        // No best-hero entry may outlive its hero.
        const auto best = m_BestHeroes.find(hero->m_ID);
        if (best != m_BestHeroes.end() && best->second == hero)
            m_BestHeroes.erase(best);
        delete hero;
    }
}

void GameAchievement::setHeroFightOrderTable(const std::vector<CharacterAttribute*>& heroes)
{
    // Stored as given, with no fight-state flags changed and no server order kept.
    m_HeroFightOrder = heroes;
    notifyObservers(kFightTeam);
}

void GameAchievement::setHeroFightOrder(const std::vector<unsigned long long>& uids)
{
    // Uids with no held hero are skipped in the live order but stay in m_ServerFightOrder, so
    // restoreServerFightOrder places them once that hero exists.
    m_ServerFightOrder = uids;
    m_HeroFightOrder.clear();
    for (unsigned long long uid : uids) {
        if (CharacterAttribute* hero = getHero(uid))
            m_HeroFightOrder.push_back(hero);
    }
    notifyObservers(kFightTeam);
}

void GameAchievement::restoreServerFightOrder()
{
    m_HeroFightOrder.clear();
    for (unsigned long long uid : m_ServerFightOrder)
        if (CharacterAttribute* hero = getHero(uid))
            m_HeroFightOrder.push_back(hero);
    // Every held hero's fight flag is made to match its presence in the rebuilt order, and
    // setFightState is called only for heroes whose flag differs.
    for (CharacterAttribute* hero : m_Heroes) {
        const bool fighting =
            std::find(m_HeroFightOrder.begin(), m_HeroFightOrder.end(), hero) != m_HeroFightOrder.end();
        if (hero->isFighting() != fighting)
            hero->setFightState(fighting);
    }
    notifyObservers(kFightTeam);
}

void GameAchievement::appendFightHero(CharacterAttribute* hero)
{
    // A null hero or one already in the order is ignored, so no hero appears twice.
    if (!hero || std::find(m_HeroFightOrder.begin(), m_HeroFightOrder.end(), hero) != m_HeroFightOrder.end())
        return;
    m_HeroFightOrder.push_back(hero);
    hero->setFightState(true);
    notifyObservers(kFightTeam);
}

void GameAchievement::addEquip(EquipAttribute* item)
{
    if (!item)
        return;
    m_Equips.push_back(item);
    notifyObservers(kEquips);
}

EquipAttribute* GameAchievement::getEquip(unsigned long long uid) const
{
    for (EquipAttribute* item : m_Equips) {
        if (item->m_UID == uid)
            return item;
    }
    return nullptr;
}

void GameAchievement::updateEquip(unsigned long long uid, unsigned int level, int value)
{
    EquipAttribute* item = getEquip(uid);
    if (!item)
        return;
    // A negative value is clamped before the unsigned cast, so -5 becomes 0 rather than wrapping
    // to 4294967291.
    item->updateEquipValue(level, static_cast<unsigned int>(std::max(value, 0)));
    item->forgetSellPrice();
    // A worn item also makes its wearer's equip slot call updateValue.
    if (item->m_Wearer)
        item->m_Wearer->m_EquipSlot.updateValue();
    notifyObservers(kEquips);
}

void GameAchievement::removeEquip(EquipAttribute* item)
{
    if (!item)
        return;
    // The item is detached from its wearer before any delete, so no slot keeps a freed item.
    if (item->m_Wearer)
        item->m_Wearer->m_EquipSlot.removeEquip(item);
    const auto owned = std::find(m_Equips.begin(), m_Equips.end(), item);
    // Only an item in m_Equips is deleted. No notification is sent here; removeEquips sends one
    // for the whole batch.
    if (owned != m_Equips.end()) {
        m_Equips.erase(owned);
        delete item;
    }
}

void GameAchievement::removeEquips(const std::vector<unsigned long long>& uids)
{
    for (unsigned long long uid : uids) {
        // Uids with no held item are skipped, and kEquips is still told once at the end.
        if (EquipAttribute* item = getEquip(uid))
            removeEquip(item);
    }
    notifyObservers(kEquips);
}

void GameAchievement::clearAllEquips()
{
    // Deletes without detaching items from wearers or notifying; the destructor and reset call it.
    while (!m_Equips.empty()) {
        EquipAttribute* item = m_Equips.back();
        m_Equips.pop_back();
        delete item;
    }
}

bool GameAchievement::applyReward(Reward* reward)
{
    if (!reward)
        return false;
    switch (reward->m_Kind) {
    case Reward::kKindHero: {
        // The cast relies on m_Kind matching the reward's real type; the same holds for every
        // case.
        auto* won = static_cast<NPCReward*>(reward);
        // A uid of 0 or one already held is refused before anything is built, so one uid never
        // names two heroes.
        if (!takesNewHero(won->m_UID)) {
            cc::CCLogRefusal(kAccount, "a won hero's uid %llu is 0 or held already; it is not added",
                             static_cast<unsigned long long>(won->m_UID));
            return false;
        }
        auto* hero = new CharacterAttribute(CharacterAttribute::kCharacterHero, won->m_ModelID, 1);
        // A model the tables do not know is no hero.
        if (!hero->loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine())) {
            delete hero;
            return false;
        }
        hero->m_UID = won->m_UID;
        // addHero also updates the best hero for the model and notifies kHeroes.
        addHero(hero);
        break;
    }
    case Reward::kKindHeroSoul:
        // operator[] starts a new model at 0 before the increment. Unlike setNPCSoulAmount, no
        // observer is told.
        m_NPCSouls[static_cast<NPCReward*>(reward)->m_ModelID] += 1;
        break;
    case Reward::kKindEquip: {
        auto* won = static_cast<EquipReward*>(reward);
        if (!takesNewEquip(won->m_UID)) {
            cc::CCLogRefusal(kAccount, "a won item's uid %llu is 0 or held already; it is not added",
                             static_cast<unsigned long long>(won->m_UID));
            return false;
        }
        EquipAttribute* item = EquipAttribute::create(won->m_ModelID, 1);
        // A failed create returns false without a log line.
        if (!item)
            return false;
        item->m_UID = won->m_UID;
        // Pushed directly rather than through addEquip, with the single kEquips notification sent
        // just below.
        m_Equips.push_back(item);
        notifyObservers(kEquips);
        break;
    }
    case Reward::kKindEquipPiece:
        m_Equippieces[static_cast<EquipReward*>(reward)->m_ModelID] += 1;
        break;
    case Reward::kKindChapterComplete: {
        auto* bonus = static_cast<ChapterCompleteReward*>(reward);
        // The currencies are added directly, bypassing the setters, so no observer is told.
        m_TongqianAmount += static_cast<uint64_t>(bonus->m_Tongqian);
        m_YuanbaoAmount += static_cast<uint64_t>(bonus->m_Yuanbao);
        break;
    }
    // Unknown kinds change nothing but still count as taken.
    default:
        break;
    }
    return true;
}

void GameAchievement::removeReward(Reward* reward)
{
    const auto found = std::find(m_UncheckedRewards.begin(), m_UncheckedRewards.end(), reward);
    // Only a reward held in m_UncheckedRewards is deleted; any other pointer is left alone.
    if (found == m_UncheckedRewards.end())
        return;
    m_UncheckedRewards.erase(found);
    delete reward;
}

void GameAchievement::clearUncheckedRewards()
{
    for (Reward* reward : m_UncheckedRewards)
        delete reward;
    m_UncheckedRewards.clear();
}

bool GameAchievement::hasStageChallengeInfo(int chapter, int stage, int difficulty) const
{
    return m_ChallengeInfos.count(StageChallengeInfo::keyForStage(chapter, stage, difficulty)) != 0;
}

StageChallengeInfo& GameAchievement::getStageChallengeInfo(int chapter, int stage, int difficulty)
{
    const std::string key = StageChallengeInfo::keyForStage(chapter, stage, difficulty);
    auto found = m_ChallengeInfos.find(key);
    if (found == m_ChallengeInfos.end()) {
        StageChallengeInfo info;
        info.chapter = chapter;
        info.stage = stage;
        info.difficulty = difficulty;
        // The new record carries its chapter, stage and difficulty. References into a std::map
        // stay valid until the entry is erased, for example by reset.
        found = m_ChallengeInfos.emplace(key, info).first;
    }
    return found->second;
}

StageChallengeInfo& GameAchievement::getChapterChallengeInfo(int chapter, int difficulty)
{
    // operator[] creates an empty record on first use, and chapter and difficulty are rewritten on
    // every call.
    StageChallengeInfo& info = m_ChallengeInfos[StageChallengeInfo::keyForChapter(chapter, difficulty)];
    info.chapter = chapter;
    info.difficulty = difficulty;
    return info;
}

void GameAchievement::reset()
{
    m_PlayerName.clear();
    m_TongqianAmount = 0;
    m_YuanbaoAmount = 0;
    // These values match the member initializers, so a reset account starts like a new one.
    m_PowerValue = 30;
    m_JJDAmount = 0;
    m_PlayerLevel = 1;
    m_Prestige = 0;
    m_Youqingdian = 0;
    m_TalvekMiling = 0;
    m_GroupsAttack = m_GroupsDefense = m_GroupsLife = 0;
    m_GroupsAttackPercent = m_GroupsDefensePercent = m_GroupsLifePercent = 0.0f;

    m_BestHeroes.clear();
    // The best-hero map and the fight order are cleared before the heroes are deleted, so
    // destroyNPCModels finds no entries of theirs left.
    m_HeroFightOrder.clear();
    m_ServerFightOrder.clear();
    destroyNPCModels(m_Heroes);
    destroyNPCModels(m_Mercenaries);

    // The equipment links and the player id are kept, and no observer is told of the reset.
    m_ChallengeInfos.clear();
    clearUncheckedRewards();
    clearAllEquips();
    m_NPCSouls.clear();
    m_Equippieces.clear();

    // A fixed name in the writable folder: nothing outside it can be named here.
    const std::string accountFile = QuvUtils::getAccountDataFileFullPath();
    if (cc::CCFileUtils::sharedFileUtils()->isFileExist(accountFile))
        std::remove(accountFile.c_str());

    m_PlayerLevelUp = false;
}
