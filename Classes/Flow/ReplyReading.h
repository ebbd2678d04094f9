#pragma once

#include <string>

#include <json/value.h>

#include "Network/NetworkTaskResult.h"
#include "Network/ReplyCheck.h"
#include "Player/GameDataManager.h"
#include "UI/AlertControl.h"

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

// What the player reads when the server said it did what was asked (2xx) but its answer
// could not be read.
extern const char* const kUnreadableWords;
// That what failed to be read is read again without the player's asking.
extern const char* const kReadAgainWords;

// What of the server's state a request may have changed, to be fetched again: the player
// record, the stage records, or the account a sign-up may have made (fetched by signing
// in with the identity it sent).
enum ServerState : unsigned { kPlayerRecord = 1, kStageRecords = 2, kAccount = 4 };

// No word of the server came: the request never left (-1), its answer was lost (-2), or a
// proxy refused it in the server's place (-3).
inline bool gotNoAnswer(const NetworkTaskResult* result) { return statusOf(result) < 0; }

// The words of a refusal, never empty: the server's reason when it gave one; for a 2xx
// that could not be read, kUnreadableWords; for a request that got no answer, what is
// known of it (NetworkError::noAnswerWords, or the proxy's refusal); otherwise that the
// request failed, with its code.
std::string refusalWords(const NetworkTaskResult* result);

// A request that got no answer (gotNoAnswer) told in the one alert of no answer, which
// stays until dismissed (AlertControl::showNoAnswer); true then. False, telling nothing, for
// a reply of the server, which the caller tells in its own words.
bool tellNoAnswer(const NetworkTaskResult* result);

// A refusal told: one that got no answer in the one alert (tellNoAnswer), any other in a
// hint with its words.
void tellRefusal(const NetworkTaskResult* result);

// The action's title, then the error text; a 2xx that could not be read says so before
// the code.
std::string errorText(const char* title, const NetworkTaskResult* result);

// What the player reads when a fetch of what a lost request left stale failed short of the
// server's own refusal, and is made again by itself: the title, why (the server's words, that
// its answer could not be read, or that the server is not there), that it is read again, then
// the code.
std::string readAgainText(const char* title, const NetworkTaskResult* result);

// A refusal told in an alert: one that got no answer in the one alert of no answer
// (tellNoAnswer, null then), any other with errorText.
AlertControl* alertFailure(const char* title, const NetworkTaskResult* result,
                           AlertControl::ControlType type = AlertControl::ControlTypeConfirm,
                           cc::CCTextAlignment alignment = cc::kCCTextAlignmentCenter);

inline GameDataManager* data() { return GameDataManager::sharedManager(); }
inline GameAchievement* account() { return data()->m_GameAchievement; }

} // namespace ReplyReading
