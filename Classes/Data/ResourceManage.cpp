#include "Data/ResourceManage.h"

#include "Data/LuaEngine.h"
#include "platform/CCFileUtils.h"

namespace {

ResourceManage* s_SharedResourceManage = nullptr;

} // namespace

ResourceManage* ResourceManage::sharedResourceMange()
{
    if (!s_SharedResourceManage)
        s_SharedResourceManage = new ResourceManage();
    return s_SharedResourceManage;
}

void ResourceManage::purgeSharedResourceMange()
{
    delete s_SharedResourceManage;
}

ResourceManage::ResourceManage() : m_LuaEngine(new LuaEngine()), m_ObjParseEngine(new ObjParseEngine()) {}

ResourceManage::~ResourceManage()
{
    if (s_SharedResourceManage == this)
        s_SharedResourceManage = nullptr;
    delete m_LuaEngine;
    delete m_ObjParseEngine;
}

std::string ResourceManage::fullPathForFilename(const std::string& name)
{
    return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

const NpcBase* ResourceManage::getNPCBaseDataForModel(unsigned long long modelId) const
{
    return m_ObjParseEngine->getNpcBaseByID(modelId);
}

const EquipBase* ResourceManage::getEquipBaseDataForModel(unsigned long long modelId) const
{
    return m_ObjParseEngine->getEquipBaseByID(modelId);
}
