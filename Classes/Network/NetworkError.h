#pragma once

#include <string>

#include "Network/NetworkErrorInfo.h"

// How an operation ended, for the screens' alerts.
class NetworkError {
public:
    enum Kind { kNoError = 0, kFailed = 2 };

    virtual ~NetworkError() {}

    // "NetworkError(" + code + ")", after a newline and what the player reads first: the
    // server's reason when the reply gave one, otherwise, for a request the server did not
    // answer, noAnswerWords, and for a version of the game the server no longer serves (410),
    // that it must be updated.
    std::string getError() const;
    // title, a newline, then getError().
    std::string getErrorWithTitle(const char* title) const;
    // "NetworkError(" + code + ")", kept for reports after the player's words.
    std::string codeText() const;

    // What the player reads of a request the server did not answer: it never left (-1),
    // or it went out and its answer was lost (-2), when what was asked only read (the
    // server did not answer in time) or may have changed something (it may have gone
    // through); null for any other code. A proxy's refusal (-3) carries its own words.
    static const char* noAnswerWords(int code, bool changesServerState);
    // What the player reads of a proxy that refused in the server's place (-3), with the
    // proxy's own words when it gave some; it begins with kProxyRefusedWords.
    static std::string proxyRefusalWords(const std::string& proxyWords);
    // What the player reads of a gateway's 5xx, the server not there to answer
    // (NetworkTask::isServersAnswer): the first words of a request that never left, without
    // their advice; null for any other code.
    static const char* unavailableWords(int code);
    static const char* const kProxyRefusedWords;

    // Of a request the server did not answer, which kind, weakest first: the words of a
    // stronger kind take over an alert of a weaker one. Known from the code and the
    // operation, never from words, which may come from the network.
    enum NoAnswer { kAnswered = 0, kNotSent, kProxyRefused, kReadLost, kActionLost };
    NoAnswer noAnswer() const;
    // What the player reads of it: noAnswerWords, or the proxy's refusal; empty when the
    // server answered.
    std::string noAnswerText() const;

    int kind = kNoError;
    int code = 0;  // the HTTP status of the outcome
    NetworkErrorInfo info;
    // What was asked may change the server's state (onlyReadsServerState of its operation
    // is false); taken so when the operation is not known.
    bool changesServerState = true;
};
