#pragma once

#include <set>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/ObjParseEngine.h"

namespace cc {
class CCDictionary;
class CCNode;
class CCTMXTiledMap;
namespace extension {
class CCNodeLoader;
class CCNodeLoaderLibrary;
}
}

class LuaEngine;

// Owner of the loaders the game shares: the layout loader library, the data-script
// runner and the binary tables; reads layouts, resolves resource names and looks models up.
class ResourceManage {
public:
    static ResourceManage* sharedResourceMange();
    // Deletes the one instance with its loaders; the next use makes a fresh one.
    static void purgeSharedResourceMange();

    virtual ~ResourceManage();

    // The full path of a resource through the search paths and resolution folders.
    static std::string fullPathForFilename(const std::string& name);

    // The engine's default layout loaders plus the game's shared classes.
    cc::extension::CCNodeLoaderLibrary* getDefaultLibrary() const { return m_DefaultLibrary.get(); }
    // Registers the loaders of the layout classes every screen may contain; once, at
    // start-up. Defined with those classes, in the UI kit.
    void registerCCBNodes();
    // Reads a layout whose root is of the class: the loader given replaces any held under
    // the class name, and a fresh reader reads the file with no owner. Null when the file
    // cannot be read.
    cc::CCNode* readNodeGraphFromFile(const char* className, cc::extension::CCNodeLoader* loader, const char* ccbiFile);

    LuaEngine* getLuaEngine() const { return m_LuaEngine; }
    ObjParseEngine* getObjParseEngine() const { return m_ObjParseEngine; }

    // The "animations" dictionary of an animation list, or null with the reason logged.
    static cc::CCDictionary* animationsOfFile(const char* plist);
    // Removes from the animation cache every animation the list names.
    static void removeAnimationsOfFile(const char* plist);

    // A tile map of the battle field, or null; built from the read ahead when the battle's
    // preload has that file.
    cc::CCTMXTiledMap* loadMap(const char* tmxFile);
    // A battle field's tile map "map_<id>.tmx" and light mask "QUV_Light_Mask_<id>.jpg".
    static std::string mapFileName(int mapId);
    static std::string maskFileName(int maskId);

    // Sound files by id: 1 to 8 attack sounds, 9 to 15 music; empty for any other id.
    static std::string getSoundName(int id);
    static std::string getButtonSoundName();

    // The model's records, or null.
    const NpcBase* getNPCBaseDataForModel(unsigned long long modelId) const;
    const EquipBase* getEquipBaseDataForModel(unsigned long long modelId) const;
    // Model lookups with neutral answers for a model without a record: texture id 0,
    // empty name, hero quality 1, equipment quality 0.
    unsigned int getTextureIDByCharacterID(const unsigned long long& modelId) const;
    std::string getNPCName(unsigned long long modelId) const;
    int getDefaultNPCQuality(unsigned long long modelId) const;
    int getDefaultEquipQuality(unsigned long long modelId) const;
    // The heroes an equipment model is made for, or null.
    const std::set<unsigned int>* getSpecialHeroListForEquip(unsigned int equipModelId) const;

private:
    ResourceManage();
    ResourceManage(const ResourceManage&) = delete;
    ResourceManage& operator=(const ResourceManage&) = delete;

    cc::CCRefPtr<cc::extension::CCNodeLoaderLibrary> m_DefaultLibrary;
    LuaEngine* m_LuaEngine;
    ObjParseEngine* m_ObjParseEngine;
};
