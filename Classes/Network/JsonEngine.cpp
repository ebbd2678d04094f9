#include "Network/JsonEngine.h"

#include <string>

#include "Helper/QuvJson.h"
#include "Network/AppInfoManager.h"
#include "platform/CCFileUtils.h"

using namespace cc;

bool JsonEngine::loadChannelFile()
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData("channel.json", "r", &size);
    const std::string text = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    delete[] data;

    Json::Value root;
    if (!QuvJson::parse(text, root))
        return false;
    if (root.isObject())
        AppInfoManager::getInstance()->setChannelID(QuvJson::stringOf(root, "channelID").c_str());
    return true;
}
