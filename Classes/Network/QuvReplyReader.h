#pragma once

#include <string>

#include <json/value.h>

#include "Network/APIDataRecords.h"
#include "Network/NetworkErrorInfo.h"

// Fills the reply records from a parsed reply. Every value's kind is tested before it
// is read: a value of the wrong kind leaves the field at its default (or is skipped,
// in lists), so no reply can make a reader throw.
class QuvReplyReader {
public:
    // {"error": {"code", "desc", "sub_error": {"code", "desc"}}} into the code fields of
    // info; the status is left as it is.
    static void readErrorObject(const Json::Value& reply, NetworkErrorInfo& info);

    static SettingsData readSettings(const Json::Value& reply);
    static std::string readPredefinedNickname(const Json::Value& reply);
};
