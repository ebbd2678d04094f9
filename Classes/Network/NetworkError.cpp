#include "Network/NetworkError.h"

namespace {

// That the server is not reached; a request that never left adds what to do about it.
const char* const kNoServerWords = "无法连接服务器";
const char* const kUnreachableWords = "无法连接服务器，请检查网络后再试";

// Asking again is safe: nothing was changed.
const char* const kReadLostWords = "服务器没有及时回应，请稍后再试";
// What was asked reached the server, which may have done it: asking again could do it twice.
const char* const kActionLostWords = "服务器没有及时回应，刚才的操作可能已经生效，请稍后查看结果";

// The server answered, and will answer nothing of this version: only a new one helps.
const char* const kVersionRefusedWords = "这个版本的游戏已不再支持，请更新到新版本";

} // namespace

const char* const NetworkError::kProxyRefusedWords = "代理服务器拒绝了请求";

std::string NetworkError::proxyRefusalWords(const std::string& proxyWords)
{
    return kProxyRefusedWords + (proxyWords.empty() ? std::string() : "（" + proxyWords + "）") + "，请检查网络的代理设置";
}

const char* NetworkError::noAnswerWords(int code, bool changesServerState)
{
    if (code == -1)
        return kUnreachableWords;
    if (code == -2)
        return changesServerState ? kActionLostWords : kReadLostWords;
    return nullptr;
}

const char* NetworkError::unavailableWords(int code) { return code >= 500 && code < 600 ? kNoServerWords : nullptr; }

NetworkError::NoAnswer NetworkError::noAnswer() const
{
    switch (code) {
    case -1:
        return kNotSent;
    case -2:
        return changesServerState ? kActionLost : kReadLost;
    case -3:
        return kProxyRefused;
    default:
        return kAnswered;
    }
}

std::string NetworkError::noAnswerText() const
{
    if (code == -3) {
        // The transport puts the proxy's refusal in these words; anything else stands for none.
        const std::string& words = info.subDescription;
        return words.rfind(kProxyRefusedWords, 0) == 0 ? words : proxyRefusalWords(std::string());
    }
    const char* words = noAnswerWords(code, changesServerState);
    return words ? words : std::string();
}

std::string NetworkError::codeText() const { return "NetworkError(" + std::to_string(code) + ")"; }

std::string NetworkError::getError() const
{
    const std::string error = codeText();
    // What the player can act on comes first; the code stays for reports.
    if (!info.subDescription.empty())
        return info.subDescription + "\n" + error;
    const char* words = noAnswerWords(code, changesServerState);
    if (!words && code == 410)
        words = kVersionRefusedWords;
    return words ? words + ("\n" + error) : error;
}

std::string NetworkError::getErrorWithTitle(const char* title) const
{
    return std::string(title ? title : "") + "\n" + getError();
}
