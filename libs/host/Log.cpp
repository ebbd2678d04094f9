#include "host/Log.h"

#include <atomic>
#include <cstdio>

namespace host {
namespace {
Log::Sink g_sink;
std::atomic<Log::Level> g_level{Log::Level::Warning};

// The length of the well-formed UTF-8 sequence at text[at] (its code point in point), or
// 0 when the byte there starts none: overlong forms, surrogates and points past U+10FFFF
// are not UTF-8.
size_t sequenceAt(std::string_view text, size_t at, char32_t& point)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    return length;
}

// What a terminal or a log reader could take for a line end, or that moves or hides
// the text around it.
bool isControl(char32_t point)
{
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029 ||
           (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

// Where the next bytes to escape from `from` on start (npos when none), and how many.
size_t nextToEscape(std::string_view text, size_t from, size_t& length)
{
    for (size_t at = from; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            ++at;
            continue;
        }
        char32_t point = 0;
        const size_t sequence = sequenceAt(text, at, point);
        // The backslash too, or a typed \x0a would read as an escaped line feed.
        if (sequence == 0 || isControl(point) || point == '\\') {
            length = sequence == 0 ? 1 : sequence;
            return at;
        }
        at += sequence;
    }
    return std::string_view::npos;
}

void appendHex(std::string& line, std::string_view bytes)
{
    static const char kHex[] = "0123456789abcdef";
    for (const char byte : bytes) {
        const unsigned char c = static_cast<unsigned char>(byte);
        line += "\\x";
        line += kHex[c >> 4];
        line += kHex[c & 0xF];
    }
}

} // namespace

void Log::appendEscaped(std::string& line, std::string_view text)
{
    size_t plain = 0;  // start of the run not yet appended
    size_t length = 0;
    for (size_t at = nextToEscape(text, 0, length); at != std::string_view::npos;
         at = nextToEscape(text, plain, length)) {
        line.append(text.substr(plain, at - plain));
        appendHex(line, text.substr(at, length));
        plain = at + length;
    }
    line.append(text.substr(plain));
}

std::string Log::escaped(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    appendEscaped(line, text);
    return line;
}

void Log::write(Level level, std::string_view text)
{
    if (!g_sink && level < g_level.load(std::memory_order_relaxed))
        return;
    // The caller's line end is the one kept.
    const bool ended = !text.empty() && text.back() == '\n';
    const std::string_view body = ended ? text.substr(0, text.size() - 1) : text;
    std::string line;
    size_t length = 0;
    if (nextToEscape(body, 0, length) != std::string_view::npos) {
        line.reserve(text.size() + 16);
        appendEscaped(line, body);
        if (ended)
            line.push_back('\n');
        text = line;
    }
    if (g_sink) {
        g_sink(text);
        return;
    }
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
