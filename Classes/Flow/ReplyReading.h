#pragma once

#include <string>

#include <json/value.h>

#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"

// What the flow controller's reply handlers read of a finished task.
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

// The action's title, then the error text.
inline std::string errorText(const char* title, const NetworkTaskResult* result)
{
    return std::string(title) + result->getError().getError();
}

inline GameDataManager* data() { return GameDataManager::sharedManager(); }
inline GameAchievement* account() { return data()->m_GameAchievement; }

} // namespace ReplyReading
