#pragma once

#include <string>

// The HTTP status of a reply and the server's error object
// {"error": {"code", "desc", "sub_error": {"code", "desc"}}}.
struct NetworkErrorInfo {
    int status = 0;  // negative when no HTTP exchange completed (QuvHttpResponse's kNotSent, kAnswerLost)
    int code = 0;
    std::string description;
    int subCode = 0;
    std::string subDescription;
};
