/*
 * Loads a stage's battle resources ahead of time, one step per scheduler tick, from a deque of
 * steps. The level step pushes the map, the mask texture and the music to the front; the map step
 * then pushes its tileset pictures; the battle atlases queued by startStage come last. Textures
 * load in time slices through a CCTextureLoad kept across frames, and each finished one is held
 * with a flag saying whether this preload filed it in the cache, so drop removes only those. One
 * instance is reachable through current() and install, and the destructor clears that pointer when
 * it points here.
 */
#include "Data/BattlePreload.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/GameLevel.h"
#include "Data/GameResourceLoader.h"
#include "Data/ResourceManage.h"
#include "SimpleAudioEngine.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTextureLoad.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

using namespace cc;

namespace {

BattlePreload* s_current = nullptr;

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

} // namespace

BattlePreload::BattlePreload() = default;

BattlePreload::~BattlePreload()
{
    scheduler()->unscheduleAllForTarget(this);
    if (s_current == this)
        s_current = nullptr;
}

BattlePreload* BattlePreload::current() { return s_current; }

void BattlePreload::install(BattlePreload* preload) { s_current = preload; }

void BattlePreload::startStage(int chapter, int stage, bool withMusic)
{
    // The same stage is restarted once nothing is held or queued any more: after the level and map
    // are taken and the queue is empty, another call loads it all again.
    if (m_Chapter == chapter && m_Stage == stage && (m_Level || !m_Steps.empty() || m_Map || m_Load))
        return;
    drop();
    m_Chapter = chapter;
    m_Stage = stage;
    m_WithMusic = withMusic;
    // The level step goes in first; the atlases are appended behind it, and addTextures starts the
    // ticking.
    m_Steps.push_back({kLevel, std::string()});
    addTextures(GameResourceLoader::atlasTextures(GameResourceLoader::battleAtlases()));
}

void BattlePreload::commit(int chapter, int stage)
{
    // A commit for another stage drops everything and leaves it uncommitted.
    if (chapter != m_Chapter || stage != m_Stage)
        drop();
    else
        m_Committed = true;
}

void BattlePreload::addTextures(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        if (!hasTexture(file))
            m_Steps.push_back({kTexture, file});
    schedule();
}

void BattlePreload::pause() { scheduler()->unscheduleAllForTarget(this); }

void BattlePreload::drop()
{
    // Unscheduled first, so no tick runs while the state is being cleared.
    pause();
    m_Chapter = m_Stage = 0;
    m_Committed = false;
    m_Steps.clear();
    m_Level.reset();
    m_MapFile.clear();
    m_Map.reset();
    dropMusic();
    m_Load.reset();
    std::vector<Held> held;
    // Swapped into a local so the held list is already empty when the cache calls run.
    held.swap(m_Textures);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const Held& entry : held)
        if (entry.made)
            cache->removeTexture(entry.texture.get());
}

// The cache is not touched: the entries simply leave the list, so a later drop removes none of
// them.
void BattlePreload::handOverTextures() { m_Textures.clear(); }

void BattlePreload::dropMusic()
{
    // Taken by the battle's start, it is gone already.
    if (m_MusicAhead)
        ccaudio::SimpleAudioEngine::sharedEngine()->dropBackgroundMusicAhead();
    m_MusicAhead = false;
}

std::unique_ptr<GameLevel> BattlePreload::takeLevel(int chapter, int stage)
{
    if (chapter != m_Chapter || stage != m_Stage)
        return nullptr;
    // Moved out, so a second call for the same stage returns null.
    return std::move(m_Level);
}

CCTMXMapInfo* BattlePreload::takeMap(const std::string& tmxFile)
{
    if (!m_Map || tmxFile != m_MapFile)
        return nullptr;
    CCTMXMapInfo* map = m_Map.get();
    // Retained and autoreleased before the reset, so the map outlives the reset and reaches the
    // caller autoreleased.
    map->retain();
    map->autorelease();
    m_Map.reset();
    return map;
}

std::vector<std::string> BattlePreload::loadedTextures() const
{
    std::vector<std::string> names;
    for (const Held& entry : m_Textures)
        names.push_back(entry.name);
    return names;
}

void BattlePreload::schedule()
{
    // Scheduled again, it keeps its timer.
    scheduler()->scheduleSelector(schedule_selector(BattlePreload::update), this, 0, false);
}

bool BattlePreload::hasTexture(const std::string& name) const
{
    // A texture still loading is the front queued item, so the queue scan covers it too.
    for (const Item& queued : m_Steps)
        if (queued.step == kTexture && queued.file == name)
            return true;
    for (const Held& entry : m_Textures)
        if (entry.name == name)
            return true;
    return false;
}

void BattlePreload::queueTexture(const std::string& name)
{
    if (!name.empty() && !hasTexture(name))
        m_Steps.push_front({kTexture, name});
}

void BattlePreload::update(float)
{
    if (m_Steps.empty()) {
        pause();
        return;
    }
    GameResourceLoader::StagedLoad staged;
    // Copied because the front item is popped below while it is still read.
    const Item item = m_Steps.front();
    // False means the texture slice ran out of time; the item stays at the front for the next
    // frame.
    if (!work(item))
        return;
    m_Steps.pop_front();
    // What the level and the map name come before the atlases: the map, then its pictures.
    if (item.step == kLevel && m_Level) {
        const std::string music = ResourceManage::getSoundName(m_Level->_music_var);
        if (!music.empty() && m_WithMusic)
            m_Steps.push_front({kMusic, music});
        queueTexture(ResourceManage::maskFileName(m_Level->m_MaskId));
        m_MapFile = ResourceManage::mapFileName(m_Level->m_MapId);
        m_Steps.push_front({kMap, std::string()});
    } else if (item.step == kMap && m_Map) {
        CCObject* entry = nullptr;
        // Reverse order combined with push_front leaves the tilesets in map order: A then B pushes
        // B first, then A, giving A, B.
        CCARRAY_FOREACH_REVERSE(m_Map->getTilesets(), entry)
        {
            queueTexture(static_cast<CCTMXTilesetInfo*>(entry)->m_sSourceImage);
        }
    }
}

bool BattlePreload::work(const Item& item)
{
    switch (item.step) {
    case kLevel:
        // A failed read still counts as done, and update then queues no map.
        m_Level.reset(new GameLevel());
        // One that cannot be read is left to the battle's frame, which says why.
        if (!m_Level->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), unsigned(m_Chapter),
                                        unsigned(m_Stage)))
            m_Level.reset();
        return true;
    case kMap:
        m_Map.reset(CCTMXMapInfo::formatWithTMXFile(m_MapFile.c_str()));
        return true;
    case kMusic:
        ccaudio::SimpleAudioEngine::sharedEngine()->prepareBackgroundMusicAhead(item.file.c_str());
        m_MusicAhead = true;
        return true;
    case kTexture:
        break;
    }
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // Made on the first slice of this item and kept across frames until the load finishes.
    if (!m_Load)
        m_Load.reset(new CCTextureLoad(item.file));
    // Only the slice that finishes a load files its texture in the cache: one cached before
    // that slice is someone else's, cached before the load began or loaded in one go since.
    const bool cachedBefore = cache->textureForKey(item.file.c_str()) != nullptr;
    // resume gets one slice of kSheetSliceMicros; on false the partial load stays in m_Load.
    if (!m_Load->resume(CCWorkSlice::forMicros(GameResourceLoader::kSheetSliceMicros)))
        return false;
    // A load that yields no texture holds nothing but still counts as done.
    if (CCTexture2D* texture = m_Load->texture())
        m_Textures.push_back({item.file, CCRefPtr<CCTexture2D>(texture), !cachedBefore});
    m_Load.reset();
    return true;
}
