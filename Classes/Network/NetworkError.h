#pragma once

#include <string>

#include "Network/NetworkErrorInfo.h"

// How an operation ended, for the screens' alerts.
class NetworkError {
public:
    enum Kind { kNoError = 0, kFailed = 2 };

    virtual ~NetworkError() {}

    // "NetworkError(" + code + ")", after the server's reason and a newline when the
    // reply gave one.
    std::string getError() const;
    // title, a newline, then getError().
    std::string getErrorWithTitle(const char* title) const;

    int kind = kNoError;
    int code = 0;  // the HTTP status of the outcome
    NetworkErrorInfo info;
};
