#include "Network/QuvReplyReader.h"

#include "Helper/QuvJson.h"

void QuvReplyReader::readErrorObject(const Json::Value& reply, NetworkErrorInfo& info)
{
    const Json::Value& error = QuvJson::member(reply, "error");
    if (!error.isObject())
        return;
    info.code = QuvJson::intOf(error, "code");
    info.description = QuvJson::stringOf(error, "desc");
    const Json::Value& sub = QuvJson::member(error, "sub_error");
    if (!sub.isObject())
        return;
    info.subCode = QuvJson::intOf(sub, "code");
    info.subDescription = QuvJson::stringOf(sub, "desc");
}

SettingsData QuvReplyReader::readSettings(const Json::Value& reply)
{
    SettingsData settings;
    settings.music = QuvJson::boolOf(reply, "music");
    settings.sound = QuvJson::boolOf(reply, "sound");
    // Both switches count as read, present or not.
    settings.mask = 3;
    return settings;
}

std::string QuvReplyReader::readPredefinedNickname(const Json::Value& reply)
{
    return QuvJson::stringOf(reply, "nickname");
}
