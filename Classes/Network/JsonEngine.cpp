/*
 * Loads the channel id from the bundled file. It reads the file's bytes, parses them as JSON and
 * stores the root object's "channelID" text in the AppInfoManager.
 */
#include "Network/JsonEngine.h"

#include <string>

#include "Helper/QuvJson.h"
#include "Network/AppInfoManager.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

using namespace cc;

bool JsonEngine::loadChannelFile()
{
    static const char* const kChannelFile = "channel.json";
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(kChannelFile, "r", &size);
    // A missing file has been reported by the lookup.
    if (!data)
        return false;
    // The string is built from the buffer with an explicit size, so the data need not be
    // null-terminated. It is built before delete[] frees the buffer.
    const std::string text(reinterpret_cast<const char*>(data), size);
    delete[] data;

    Json::Value root;
    if (!QuvJson::parse(text, root)) {
        CCLogRefusal(kChannelFile, "not JSON; the channel id is left as it was");
        return false;
    }
    if (root.isObject())
        AppInfoManager::getInstance()->setChannelID(QuvJson::stringOf(root, "channelID").c_str());
    return true;
}
