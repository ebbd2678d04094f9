#include "Flow/ReplyReading.h"

#include "UI/AlertControl.h"
#include "UI/HintControl.h"

namespace ReplyReading {

const char* const kUnreadableWords = "服务器的回复无法读取";

std::string refusalWords(const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    if (!error.info.subDescription.empty())
        return error.info.subDescription;
    if (unreadableAnswer(result))
        return kUnreadableWords;
    if (statusOf(result) < 0)
        return AlertControl::unreachableText();
    return "请求失败\n" + error.getError();
}

void hintRefusal(const NetworkTaskResult* result) { HintControl::showHint(refusalWords(result).c_str()); }

std::string errorText(const char* title, const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    // The code stays last, for reports; the words come first, for the player.
    if (unreadableAnswer(result) && error.info.subDescription.empty())
        return std::string(title) + kUnreadableWords + "\n" + error.getError();
    return std::string(title) + error.getError();
}

} // namespace ReplyReading
