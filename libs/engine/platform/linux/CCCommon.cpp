/*
 * Formats a message into a stack buffer, prefixes "Engine: ", adds a newline and writes the line
 * in one call.
 */
#include "platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/Log.h"

namespace cc {

void CCLog(const char* format, ...)
{
    static constexpr size_t kLimit = 16 * 1024;
    char buffer[kLimit + 1] = {};
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, kLimit, format, args);
    va_end(args);
    // Oversized output is cut to kLimit - 1 characters; a formatting error logs just the prefix.
    size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), kLimit - 1);

    std::string line;
    line.reserve(length + 9);
    line.append("Engine: ").append(buffer, length).push_back('\n');
    host::Log::write(line);
}

} // namespace cc
