/*
 * Turns a finished task's error into words for the player and shows them. refusalWords and
 * readAgainText pick the first reason that applies, starting with the server's own subDescription.
 * errorText always ends with the error's text. tellNoAnswer sends a negative status to the
 * no-answer alert, and tellRefusal and alertFailure try it first before falling back to a hint or
 * a titled alert.
 */
#include "Flow/ReplyReading.h"

#include "Network/QuvHttpResponse.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"

namespace ReplyReading {

const char* const kUnreadableWords = "服务器的回复无法读取";
const char* const kReadAgainWords = "稍后会自动重新读取";

namespace {

// The server said it did what was asked, yet the handler refused the reply: it could not
// be read (or was not the 200 the operation answers with).
bool unreadable(const NetworkTaskResult* result) { return result->serverSaidDone(); }

} // namespace

std::string refusalWords(const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    // The server's own reason beats every reason derived here, even for a 2xx that could not be
    // read.
    if (!error.info.subDescription.empty())
        return error.info.subDescription;
    if (unreadable(result))
        return kUnreadableWords;
    // noAnswerWords may return null, and then the generic failure line with the error text is
    // used.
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
    if (unreadable(result) && error.info.subDescription.empty())
        return std::string(title) + kUnreadableWords + "\n" + error.getError();
    // Here the error text follows the title with no separator, so the title supplies its own line
    // break when one is wanted.
    return std::string(title) + error.getError();
}

std::string readAgainText(const char* title, const NetworkTaskResult* result)
{
    const NetworkError& error = result->getError();
    std::string why = error.info.subDescription;
    if (why.empty() && unreadable(result))
        why = kUnreadableWords;
    // The status alone chooses these words; unavailableWords is called twice, once to test and
    // once to take the value.
    if (why.empty() && NetworkError::unavailableWords(error.code))
        why = NetworkError::unavailableWords(error.code);
    // For example, a 2xx with no subDescription gives the title, the unreadable words, the
    // read-again words and codeText, each on its own line; an empty why adds no blank line.
    return std::string(title) + "\n" + (why.empty() ? "" : why + "\n") + kReadAgainWords + "\n" + error.codeText();
}

AlertControl* alertFailure(const char* title, const NetworkTaskResult* result, AlertControl::ControlType type,
                           cc::CCTextAlignment alignment)
{
    // Null is returned here, so callers must not assume an alert exists to configure.
    if (tellNoAnswer(result))
        return nullptr;
    return AlertControl::showAlert(errorText(title, result).c_str(), type, alignment);
}

} // namespace ReplyReading
