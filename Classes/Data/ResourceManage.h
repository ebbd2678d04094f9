#pragma once

#include <string>

#include "Data/ObjParseEngine.h"

class LuaEngine;

// Owner of the loaders the game shares: the data-script runner and the binary tables;
// resolves resource names and looks models up.
class ResourceManage {
public:
    static ResourceManage* sharedResourceMange();
    // Deletes the one instance with its loaders; the next use makes a fresh one.
    static void purgeSharedResourceMange();

    virtual ~ResourceManage();

    // The full path of a resource through the search paths and resolution folders.
    static std::string fullPathForFilename(const std::string& name);

    LuaEngine* getLuaEngine() const { return m_LuaEngine; }
    ObjParseEngine* getObjParseEngine() const { return m_ObjParseEngine; }

    // The model's records, or null.
    const NpcBase* getNPCBaseDataForModel(unsigned long long modelId) const;
    const EquipBase* getEquipBaseDataForModel(unsigned long long modelId) const;

private:
    ResourceManage();
    ResourceManage(const ResourceManage&) = delete;
    ResourceManage& operator=(const ResourceManage&) = delete;

    LuaEngine* m_LuaEngine;
    ObjParseEngine* m_ObjParseEngine;
};
