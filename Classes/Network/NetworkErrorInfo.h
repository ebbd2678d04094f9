#pragma once

#include <string>

// The HTTP status of a reply and the server's error object
// {"error": {"code", "desc", "sub_error": {"code", "desc"}}}.
struct NetworkErrorInfo {
    int status = 0;  // -1 when no HTTP exchange completed
    int code = 0;
    std::string description;
    int subCode = 0;
    std::string subDescription;
};
