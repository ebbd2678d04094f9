#include "host/Log.h"

#include <atomic>
#include <cstdio>

namespace host {
namespace {
Log::Sink g_sink;
std::atomic<Log::Level> g_level{Log::Level::Warning};
}

void Log::write(Level level, std::string_view text)
{
    if (g_sink) {
        g_sink(text);
        return;
    }
    if (level < g_level.load(std::memory_order_relaxed))
        return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Log::setSink(Sink sink) { g_sink = std::move(sink); }

void Log::setLevel(Level level) { g_level.store(level, std::memory_order_relaxed); }

Log::Level Log::level() { return g_level.load(std::memory_order_relaxed); }

bool Log::parseLevel(const std::string& name, Level& level)
{
    static const struct {
        const char* name;
        Level level;
    } kLevels[] = {{"debug", Level::Debug}, {"info", Level::Info}, {"warning", Level::Warning}, {"error", Level::Error}};
    for (const auto& known : kLevels)
        if (name == known.name) {
            level = known.level;
            return true;
        }
    return false;
}

} // namespace host
