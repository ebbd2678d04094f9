#pragma once

#include <string>

#include <json/value.h>

#include "Network/NetworkTaskResult.h"
#include "Network/ReplyCheck.h"
#include "Player/GameDataManager.h"

// What the flow controller's and the screens' reply handlers read of a finished task. A
// handler reads a reply whole (ReplyCheck) into a plain record before it applies any of it.
namespace ReplyReading {

// The HTTP status, whichever kind of reply the task had.
inline int statusOf(const NetworkTaskResult* result) { return result->getError().code; }

// The reply's JSON, or the null value.
inline const Json::Value& replyOf(const NetworkTaskResult* result)
{
    static const Json::Value none;
    const Json::Value* json = result->getJsonData();
    return json ? *json : none;
}

// The one total a reply must carry, read into out; false, with one line, when the reply
// cannot be read or lacks it.
template <class Number>
bool readTotal(const NetworkTaskResult* result, const char* what, const char* key, Number& out)
{
    ReplyCheck check(replyOf(result), what);
    check.need(replyOf(result), key, out);
    return check.ok();
}

// The rows a screen shows from the list under key: its first `cap` entries, with one line
// when it holds more; false, with one line, when the reply cannot be read or the list is
// of another kind.
inline bool readRows(const NetworkTaskResult* result, const char* what, const char* key, size_t cap, ReplyList& rows)
{
    ReplyCheck check(replyOf(result), what);
    rows = check.first(replyOf(result), key, cap);
    return check.ok();
}

// The action's title, then the error text.
inline std::string errorText(const char* title, const NetworkTaskResult* result)
{
    return std::string(title) + result->getError().getError();
}

inline GameDataManager* data() { return GameDataManager::sharedManager(); }
inline GameAchievement* account() { return data()->m_GameAchievement; }

} // namespace ReplyReading
