#include "Flow/ReplyReading.h"

#include "Network/QuvHttpResponse.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"

namespace ReplyReading {

const char* const kUnreadableWords = "服务器的回复无法读取";

namespace {

// The server answered 200, yet the handler refused the reply: it could not be read.
bool unreadable(const NetworkTaskResult* result) { return statusOf(result) == 200; }

} // namespace

bool mayHaveApplied(const NetworkTaskResult* result)
{
    if (unreadable(result))
        result->markUnreadable();
    return result->mayHaveApplied();
}

std::string refusalWords(const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    if (!error.info.subDescription.empty())
        return error.info.subDescription;
    if (unreadable(result)) {
        result->markUnreadable();
        return kUnreadableWords;
    }
    if (const char* noAnswer = NetworkError::noAnswerWords(error.code, error.changesServerState))
        return noAnswer;
    return "请求失败\n" + error.getError();
}

bool tellNoAnswer(const NetworkTaskResult* result)
{
    if (!gotNoAnswer(result))
        return false;
    AlertControl::showNoAnswer(result->getError());
    return true;
}

void tellRefusal(const NetworkTaskResult* result)
{
    if (!tellNoAnswer(result))
        HintControl::showHint(refusalWords(result).c_str());
}

std::string errorText(const char* title, const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    // The code stays last, for reports; the words come first, for the player.
    if (unreadable(result))
        result->markUnreadable();
    if (unreadable(result) && error.info.subDescription.empty())
        return std::string(title) + kUnreadableWords + "\n" + error.getError();
    return std::string(title) + error.getError();
}

AlertControl* alertFailure(const char* title, const NetworkTaskResult* result, AlertControl::ControlType type,
                           cc::CCTextAlignment alignment)
{
    if (tellNoAnswer(result))
        return nullptr;
    return AlertControl::showAlert(errorText(title, result).c_str(), type, alignment);
}

} // namespace ReplyReading
