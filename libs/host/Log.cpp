#include "host/Log.h"

#include <cstdio>

namespace host {
namespace {
Log::Sink g_sink;
}

void Log::write(std::string_view text)
{
    if (g_sink) {
        g_sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Log::setSink(Sink sink) { g_sink = std::move(sink); }

} // namespace host
