/*
 * Loads the game's shared sprite sheets, animations, tables and sounds over several frames, then
 * posts a completion notification. It also swaps menu and battle atlases around each battle.
 * startLoading schedules the first stage, and each stage is a scheduler callback that does a
 * bounded piece of work per call. When a stage's queue empties, moveToStage replaces it with the
 * next: sprite sheets, animation lists, data tables, then battle preparation. Progress goes to
 * IGameDataContext as finished steps over total steps. StagedLoad guards mark the spans of staged
 * work, which isLoadingStaged reports.
 */
#include "Data/GameResourceLoader.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/IGameDataContext.h"
#include "Data/ItemTable.h"
#include "Data/LuaEngine.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/SkillAttribute.h"
#include "SimpleAudioEngine.h"
#include "cocoa/CCDictionary.h"
#include "host/Memory.h"
#include "platform/CCFileUtils.h"
#include "support/ccLog.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "sprite_nodes/CCSpriteSheetLoad.h"
#include "support/CCNotificationCenter.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTextureCache.h"

using namespace cc;

namespace {

const char* const kLoadCompleteNotification = "quvevent_game_resource_load_complete";
const char* const kReadyAtlasPrefix = "QUV_Texture_Character_Ready_";

// Counts the StagedLoad guards alive, so nested guards simply raise it further.
int g_stagedLoads = 0;

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// Adds the frames of the atlas's ".plist" file.
void addSpriteFrames(const std::string& atlas)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((atlas + ".plist").c_str());
}

} // namespace

GameResourceLoader::StagedLoad::StagedLoad() { ++g_stagedLoads; }

GameResourceLoader::StagedLoad::~StagedLoad() { --g_stagedLoads; }

bool GameResourceLoader::isLoadingStaged() { return g_stagedLoads > 0; }

const std::vector<std::string>& GameResourceLoader::spriteFrameFiles()
{
    // Built once on the first call and shared by every loader.
    static const std::vector<std::string> files = {
        "QUV_Texture_Character_Ready_1.plist", "QUV_Texture_Character_Ready_2.plist",
        "QUV_Texture_Character_Ready_3.plist", "QUV_Texture_Character_Ready_4.plist",
        "QUV_Texture_Effect.plist",            "QUV_Texture_Item_1.plist",
        "QUV_Texture_Item_2.plist",            "QUV_Texture_UI.plist",
        "QUV_Texture_UI_2.plist",              "QUV_Texture_UI_3.plist",
        "QUV_Texture_UI_4.plist",              "QUV_Texture_UI_5.plist",
        "QUV_Texture_UI_GGZJ.plist",           "QUV_Texture_UI_JWC.plist",
        "QUV_Texture_UI_JXL.plist",            "QUV_Texture_Cards_1.plist",
        "QUV_Texture_Chaptermap_1.plist"};
    return files;
}

const std::vector<std::string>& GameResourceLoader::animationFiles()
{
    static const std::vector<std::string> files = {"Animations.plist"};
    return files;
}

const std::vector<std::string>& GameResourceLoader::menuAtlases()
{
    static const std::vector<std::string> atlases = {
        "QUV_Texture_Character_Ready_1", "QUV_Texture_Character_Ready_2", "QUV_Texture_Character_Ready_3",
        "QUV_Texture_Character_Ready_4", "QUV_Texture_UI_GGZJ",           "QUV_Texture_UI_JWC",
        "QUV_Texture_UI_JXL",            "QUV_Texture_Chaptermap_1"};
    return atlases;
}

const std::vector<std::string>& GameResourceLoader::battleAtlases()
{
    static const std::vector<std::string> atlases = {"QUV_Texture_Character_1", "QUV_Texture_Character_2",
                                                     "QUV_Texture_Character_3", "QUV_Texture_Character_4",
                                                     "QUV_Texture_Skill"};
    return atlases;
}

const std::vector<std::string>& GameResourceLoader::battleAnimationFiles()
{
    static const std::vector<std::string> files = {"CharacterAnimation.plist", "SkillAnimation.plist"};
    return files;
}

std::vector<std::string> GameResourceLoader::atlasTextures(const std::vector<std::string>& atlases)
{
    std::vector<std::string> files;
    // Maps "QUV_Texture_Skill" to "QUV_Texture_Skill.pvr.ccz", the same key releaseTextures looks
    // up.
    for (const std::string& atlas : atlases)
        files.push_back(atlas + ".pvr.ccz");
    return files;
}

GameResourceLoader::GameResourceLoader() { initFileNames(spriteFrameFiles(), animationFiles()); }

GameResourceLoader::GameResourceLoader(std::vector<std::string> spriteFrameFiles,
                                       std::vector<std::string> animationFiles)
{
    initFileNames(spriteFrameFiles, animationFiles);
}

// Unscheduling stops the scheduler from calling back into a destroyed loader.
GameResourceLoader::~GameResourceLoader() { scheduler()->unscheduleAllForTarget(this); }

void GameResourceLoader::initFileNames(const std::vector<std::string>& spriteFrameFiles,
                                       const std::vector<std::string>& animationFiles)
{
    // The lists are copied into member queues that the stages consume from the front.
    m_SpriteFrameFiles.assign(spriteFrameFiles.begin(), spriteFrameFiles.end());
    m_AnimationFiles.assign(animationFiles.begin(), animationFiles.end());
    // After the data, the battle's sounds and lists, in frames that count no step.
    m_BattleListsToRead.assign(battleAnimationFiles().begin(), battleAnimationFiles().end());
    for (const std::string& atlas : battleAtlases())
        m_BattleSheetsToRead.push_back(atlas + ".plist");
    // There is one step per sprite sheet and per animation list, plus one for the table stage:
    // with the defaults, 17 + 1 + 1 = 19. Battle preparation counts no step, so progress reaches 1
    // before that stage ends.
    m_TotalSteps = static_cast<int>(m_SpriteFrameFiles.size() + m_AnimationFiles.size()) + 1;
    m_FinishedSteps = 0;
}

void GameResourceLoader::reportProgress()
{
    // After 5 sheets the progress is 5 / 19, about 0.26.
    IGameDataContext::current().setResourceLoadingProgress(static_cast<float>(m_FinishedSteps) /
                                                           static_cast<float>(m_TotalSteps));
}

void GameResourceLoader::moveToStage(SEL_SCHEDULE stage)
{
    // Clearing first means only one stage callback is ever scheduled, and the new one runs with
    // interval 0 on every tick.
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->scheduleSelector(stage, this, 0, false);
}

void GameResourceLoader::startLoading()
{
    if (m_Loaded) {
        // An already loaded loader posts the notification synchronously, inside this call.
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kLoadCompleteNotification);
        return;
    }
    IGameDataContext::current().setResourceLoadingProgress(0);
    scheduler()->scheduleSelector(schedule_selector(GameResourceLoader::updateLoadSpriteFrames), this, 0, false);
}

void GameResourceLoader::loadNextFile(std::deque<std::string>& files,
                                      bool (GameResourceLoader::*loadSome)(const std::string&), SEL_SCHEDULE nextStage)
{
    if (files.empty()) {
        // An empty queue switches stages without counting a step.
        moveToStage(nextStage);
        return;
    }
    // A false result means the file is not done yet. It stays at the front and is resumed on the
    // next call.
    if (!(this->*loadSome)(files.front()))
        return;
    // The file is popped only once it is done, so each file counts exactly one step.
    files.pop_front();
    ++m_FinishedSteps;
    reportProgress();
}

bool GameResourceLoader::loadSheetSlice(const std::string& plist)
{
    StagedLoad staged;
    // m_SheetLoad lives across calls, so one sheet's parsing can span many frames; it is created
    // for the front file on that file's first slice.
    if (!m_SheetLoad)
        m_SheetLoad.reset(new CCSpriteSheetLoad(plist));
    // Each call works for at most kSheetSliceMicros, and false leaves the partial load in place.
    if (!m_SheetLoad->resume(CCWorkSlice::forMicros(kSheetSliceMicros)))
        return false;
    // Dropping the finished load makes the next file start a fresh one.
    m_SheetLoad.reset();
    return true;
}

bool GameResourceLoader::loadAnimationList(const std::string& plist)
{
    StagedLoad staged;
    // The whole list is added in one call, which always succeeds, so each call handles one file.
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile(plist.c_str());
    return true;
}

void GameResourceLoader::updateLoadSpriteFrames(float)
{
    // Once the sheets are done, the chain moves on to udpateLoadAnimations.
    loadNextFile(m_SpriteFrameFiles, &GameResourceLoader::loadSheetSlice,
                 schedule_selector(GameResourceLoader::udpateLoadAnimations));
}

void GameResourceLoader::udpateLoadAnimations(float)
{
    loadNextFile(m_AnimationFiles, &GameResourceLoader::loadAnimationList,
                 schedule_selector(GameResourceLoader::updateLoadConfigs));
}

void GameResourceLoader::updateLoadConfigs(float)
{
    // All five tables and the script config are read in this single call, which counts as one
    // step.
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    tables->loadNpcBase("NpcBase.obj");
    tables->loadDataModel("DataModel.obj");
    tables->loadLevelUp("Levelup.obj");
    tables->loadPlayerLevelUp("PlayerLevelup.obj");
    tables->loadEquipBase("EquipBase.obj");
    IGameDataContext::current().loadScriptConfig();
    ++m_FinishedSteps;
    reportProgress();
    moveToStage(schedule_selector(GameResourceLoader::updatePrepareBattle));
}

void GameResourceLoader::updatePrepareBattle(float)
{
    StagedLoad staged;
    // The flag is set first, so listing the sounds and reading the item script happen only on the
    // first call.
    if (!m_SkillSoundsListed) {
        m_SkillSoundsListed = true;
        LuaEngine* scripts = ResourceManage::sharedResourceMange()->getLuaEngine();
        // Without a Lua engine the list is empty and no sounds are preloaded.
        const std::vector<int> ids = scripts ? scripts->skillSoundIds(SkillAttribute::kScriptFile) : std::vector<int>();
        for (int id : ids) {
            const std::string name = ResourceManage::getSoundName(id);
            // Ids with no sound name are skipped.
            if (!name.empty())
                m_SkillSounds.push_back(name);
        }
        // Read once here, the item script is kept for the battles.
        ItemTable items;
        items.loadFromLuaEngine(scripts);
    }
    // Each call handles one item from the first non-empty queue: sounds, then battle lists, then
    // battle sheets.
    if (!m_SkillSounds.empty()) {
        ccaudio::SimpleAudioEngine::sharedEngine()->preloadEffect(m_SkillSounds.front().c_str());
        m_SkillSounds.pop_front();
    } else if (!m_BattleListsToRead.empty()) {
        // One that cannot be read is left to the battle's frame, which logs why.
        battleList(m_BattleListsToRead.front());
        m_BattleListsToRead.pop_front();
    } else if (!m_BattleSheetsToRead.empty()) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->readSpriteFramesAhead(m_BattleSheetsToRead.front().c_str());
        m_BattleSheetsToRead.pop_front();
    }
    // The check comes after the work, so the call that handles the last item also finishes. If
    // every queue is empty on the first call, that call finishes.
    if (!m_SkillSounds.empty() || !m_BattleListsToRead.empty() || !m_BattleSheetsToRead.empty())
        return;
    // m_Loaded is set before the notification, so any later startLoading posts at once.
    m_Loaded = true;
    scheduler()->unscheduleAllForTarget(this);
    // Once, on a later frame than this one.
    scheduler()->scheduleSelector(schedule_selector(GameResourceLoader::loadComplete), this, 0, 0, 0, false);
}

void GameResourceLoader::loadComplete(float)
{
    // Posted from its own callback, outside the stage that finished.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kLoadCompleteNotification);
}

void GameResourceLoader::releaseTextures(const std::vector<std::string>& atlasNames)
{
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // For each atlas the frames go first, then the texture found under its ".pvr.ccz" key.
    for (const std::string& atlas : atlasNames) {
        CCLog("release texture:%s", atlas.c_str());
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile((atlas + ".plist").c_str());
        textures->removeTexture(textures->textureForKey((atlas + ".pvr.ccz").c_str()));
    }
}

// The menu atlases are released before a battle so that battle atlases can take their place.
void GameResourceLoader::releaseResourceForBattle() { releaseTextures(menuAtlases()); }

void GameResourceLoader::loadResourceForBattle()
{
    StagedLoad staged;
    // The battle atlases are added synchronously, all inside one guard.
    for (const std::string& atlas : battleAtlases())
        addSpriteFrames(atlas);
    CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
    for (const std::string& list : battleAnimationFiles()) {
        // A dictionary read ahead during preparation is reused; when none can be read, the
        // animation cache reads the file by name instead.
        if (CCDictionary* read = battleList(list))
            animations->addAnimationsWithDictionary(read, list.c_str());
        else
            animations->addAnimationsWithFile(list.c_str());
    }
}

CCDictionary* GameResourceLoader::battleList(const std::string& list)
{
    // The file's stamp is taken so that a list changed since it was kept is read again.
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(list.c_str());
    const host::FileStamp stamp = host::FileStamp::of(path);
    auto kept = m_BattleLists.find(list);
    if (kept != m_BattleLists.end() && kept->second.stamp.unchangedAt(stamp))
        return kept->second.list.get();
    // A stale entry is dropped before reading, so a failed read leaves nothing kept and returns
    // null.
    m_BattleLists.erase(list);
    CCDictionary* read = CCDictionary::createWithContentsOfFile(path.c_str());
    if (read)
        m_BattleLists[list] = KeptList{CCRefPtr<CCDictionary>(read), stamp};
    return read;
}

void GameResourceLoader::releaseResourceAfterBattle()
{
    // The battle animations are removed, but the dictionaries kept in m_BattleLists stay for the
    // next battle.
    for (const std::string& list : battleAnimationFiles())
        ResourceManage::removeAnimationsOfFile(list.c_str());
    releaseTextures(battleAtlases());
    // The battle's textures and nodes are freed as this frame ends; the frame after gives
    // their heap back.
    scheduler()->scheduleSelector(schedule_selector(GameResourceLoader::giveBackFreedHeap), this, 0, 0, 0, false);
}

void GameResourceLoader::giveBackFreedHeap(float) { host::Memory::giveBackFreedHeap(); }

void GameResourceLoader::loadResourceAfterBattle()
{
    // The menu atlases come back after a battle inside one guard.
    StagedLoad staged;
    for (const std::string& atlas : menuAtlases())
        addSpriteFrames(atlas);
}

void GameResourceLoader::forceLoadCharacterReadyTexture()
{
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (int i = 1; i <= 4; ++i) {
        const std::string atlas = kReadyAtlasPrefix + std::to_string(i);
        // Only atlases whose texture is missing under the ".pvr.ccz" key are loaded: with atlas 2
        // cached, only 1, 3 and 4 get their frames added.
        if (!textures->textureForKey((atlas + ".pvr.ccz").c_str()))
            addSpriteFrames(atlas);
    }
}
