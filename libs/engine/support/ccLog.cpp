#include "support/ccLog.h"

#include <algorithm>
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
    size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), kLimit - 1);

    std::string line;
    line.reserve(length + 9);
    line.append("Engine: ").append(buffer, length).push_back('\n');
    host::Log::write(line);
}

void CCLogRefusal(const std::string& file, const std::string& reason)
{
    static constexpr size_t kLongestName = 512;
    std::string line = "Engine: ";
    for (size_t i = 0; i < file.size() && i < kLongestName; ++i) {
        const unsigned char c = static_cast<unsigned char>(file[i]);
        if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            line += "\\x";
            line += kHex[c >> 4];
            line += kHex[c & 0xF];
        } else {
            line += static_cast<char>(c);
        }
    }
    if (file.size() > kLongestName)
        line += "...";
    line.append(": ").append(reason).push_back('\n');
    host::Log::write(line);
}

} // namespace cc
