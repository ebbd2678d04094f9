/*
 * Implements the shared owner of the layout loader library, the data-script runner and the binary
 * tables. The instance is created on the first sharedResourceMange call and deleted by
 * purgeSharedResourceMange. Layouts are read through the default loader library with a fresh
 * reader for each call. Tile maps come from the current battle preload's read-ahead when it has
 * the file, and are otherwise parsed from the file. Model lookups go to the binary tables and turn
 * a missing record into a neutral value, and map, mask and sound file names are built from ids.
 */
#include "Data/ResourceManage.h"

#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "Data/BattlePreload.h"
#include "Data/LuaEngine.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "support/ccLog.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

namespace {

ResourceManage* s_SharedResourceManage = nullptr;

} // namespace

ResourceManage* ResourceManage::sharedResourceMange()
{
    // Created on the first call and reused until purged.
    if (!s_SharedResourceManage)
        s_SharedResourceManage = new ResourceManage();
    return s_SharedResourceManage;
}

void ResourceManage::purgeSharedResourceMange()
{
    // The destructor resets the shared pointer, so the next sharedResourceMange call builds a
    // fresh instance with new loaders.
    delete s_SharedResourceManage;
}

ResourceManage::ResourceManage()
    : m_DefaultLibrary(cc::extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()),
      m_LuaEngine(new LuaEngine()),
      m_ObjParseEngine(new ObjParseEngine())
{
}

ResourceManage::~ResourceManage()
{
    if (s_SharedResourceManage == this)
        s_SharedResourceManage = nullptr;
    // Both engines are owned here as raw pointers; engines taken from the getters, and records
    // looked up through them, do not outlive this instance.
    delete m_LuaEngine;
    delete m_ObjParseEngine;
}

std::string ResourceManage::fullPathForFilename(const std::string& name)
{
    return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

cc::CCNode* ResourceManage::readNodeGraphFromFile(const char* className, cc::extension::CCNodeLoader* loader,
                                                  const char* ccbiFile)
{
    // Unregistering first lets the new loader take the name even when another is already
    // registered under it.
    m_DefaultLibrary->unregisterCCNodeLoader(className);
    m_DefaultLibrary->registerCCNodeLoader(className, loader);
    // The smart pointer adopts the reader, so the reader is released when this method returns.
    cc::CCRefPtr<cc::extension::CCBReader> reader =
        cc::CCRefPtr<cc::extension::CCBReader>::adopt(new cc::extension::CCBReader(m_DefaultLibrary.get(), NULL, NULL, NULL));
    return reader->readNodeGraphFromFile(ccbiFile);
}

cc::CCDictionary* ResourceManage::animationsOfFile(const char* plist)
{
    const std::string fullPath = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!root) {
        cc::CCLogRefusal(plist, "cannot be read as an animation list");
        return nullptr;
    }
    // dynamic_cast yields null both for a missing entry and for one that is not a dictionary, and
    // both cases are logged.
    cc::CCDictionary* animations = dynamic_cast<cc::CCDictionary*>(root->objectForKey("animations"));
    if (!animations)
        cc::CCLogRefusal(plist, "has no animations");
    return animations;
}

void ResourceManage::removeAnimationsOfFile(const char* plist)
{
    cc::CCDictionary* animations = animationsOfFile(plist);
    // A list that cannot be read, has no animations or yields no key array leaves the cache
    // untouched.
    cc::CCArray* names = animations ? animations->allKeys() : nullptr;
    if (!names)
        return;
    cc::CCAnimationCache* cache = cc::CCAnimationCache::sharedAnimationCache();
    for (unsigned int i = 0; i < names->count(); ++i)
        cache->removeAnimationByName(static_cast<cc::CCString*>(names->objectAtIndex(i))->getCString());
}

cc::CCTMXTiledMap* ResourceManage::loadMap(const char* tmxFile)
{
    BattlePreload* ahead = BattlePreload::current();
    // A null file name or no current preload skips the read-ahead. Otherwise the map info that
    // takeMap returns, if any, builds the map, and without it create reads the file.
    if (cc::CCTMXMapInfo* read = ahead && tmxFile ? ahead->takeMap(tmxFile) : nullptr)
        return cc::CCTMXTiledMap::createWithMapInfo(read);
    return cc::CCTMXTiledMap::create(tmxFile);
}

// Example: id 3 gives "map_3.tmx".
std::string ResourceManage::mapFileName(int mapId) { return "map_" + std::to_string(mapId) + ".tmx"; }

std::string ResourceManage::maskFileName(int maskId) { return "QUV_Light_Mask_" + std::to_string(maskId) + ".jpg"; }

std::string ResourceManage::getSoundName(int id)
{
    static const char* const kNames[] = {
        "QUV_Sound_Attack_zhanshi1.wav", "QUV_Sound_Attack_cike1.wav",    "QUV_Sound_Attack_moushi1.mp3",
        "QUV_Sound_Attack_gongshou1.wav", "QUV_Sound_Attack_daoshi2.wav", "QUV_Sound_Attack_daoshi1.mp3",
        "QUV_Sound_Attack_paoche1.mp3",  "QUV_Sound_Attack_shushi1.mp3", "QUV_Sound_Login.mp3",
        "QUV_Sound_Main.mp3",            "QUV_Sound_Stage.mp3",          "QUV_Sound_Stage1.mp3",
        "QUV_Sound_Stage2.mp3",          "QUV_Sound_Win.mp3",            "QUV_Sound_Lose.mp3",
    };
    const int count = int(sizeof(kNames) / sizeof(kNames[0]));
    // Ids start at one: id 1 is the first name and 15 the last. The bound comes from the array
    // size, so appending a name extends the range.
    return id >= 1 && id <= count ? kNames[id - 1] : std::string();
}

std::string ResourceManage::getButtonSoundName() { return "QUV_Sound_Button.wav"; }

const NpcBase* ResourceManage::getNPCBaseDataForModel(unsigned long long modelId) const
{
    return m_ObjParseEngine->getNpcBaseByID(modelId);
}

const EquipBase* ResourceManage::getEquipBaseDataForModel(unsigned long long modelId) const
{
    return m_ObjParseEngine->getEquipBaseByID(modelId);
}

unsigned int ResourceManage::getTextureIDByCharacterID(const unsigned long long& modelId) const
{
    const NpcBase* record = getNPCBaseDataForModel(modelId);
    return record ? record->textureId : 0;
}

std::string ResourceManage::getNPCName(unsigned long long modelId) const
{
    const NpcBase* record = getNPCBaseDataForModel(modelId);
    return record ? record->name : std::string();
}

int ResourceManage::getDefaultNPCQuality(unsigned long long modelId) const
{
    const NpcBase* record = getNPCBaseDataForModel(modelId);
    return record ? record->defaultQuality : 1;
}

int ResourceManage::getDefaultEquipQuality(unsigned long long modelId) const
{
    const EquipBase* record = getEquipBaseDataForModel(modelId);
    // quality is a signed byte, so the result lies in -128 to 127.
    return record ? record->quality : 0;
}

const std::set<unsigned int>* ResourceManage::getSpecialHeroListForEquip(unsigned int equipModelId) const
{
    return m_ObjParseEngine->getEquipSpecialHeroIDs(equipModelId);
}
