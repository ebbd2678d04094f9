#pragma once

#include <string>
#include <string_view>

#include "host/Log.h"

namespace testsupport {

// Collects what is logged while it lives, instead of printing it.
struct LogCapture {
    std::string text;
    LogCapture() { host::Log::setSink([this](std::string_view t) { text.append(t); }); }
    ~LogCapture() { host::Log::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

} // namespace testsupport
