/*
 * Keeps one detail switch for all callers and formats each detail line into a 1024-byte buffer,
 * cutting longer lines short, before logging it.
 */
#include "Battle/BattleLog.h"

#include <cstdarg>
#include <cstdio>

#include "support/ccLog.h"

namespace {
bool s_detailEnabled = false;
}

void BattleLog::setDetailEnabled(bool enabled) { s_detailEnabled = enabled; }

bool BattleLog::isDetailEnabled() { return s_detailEnabled; }

void BattleLog::detail(const char* format, ...)
{
    if (!s_detailEnabled)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passing the text through %s keeps a percent sign in it from being read as a format again.
    cc::CCLog("%s", line);
}
