/*
 * Formats engine log lines and passes them to the host log. Refusal lines go through a per-thread
 * count, and a CCRefusalCap opened around a read turns that count into a cap of kShownLines lines
 * plus one closing summary.
 */
#include "support/ccLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/Log.h"

namespace cc {
namespace {

// Text from outside, at most limit bytes of it. The log escapes what it holds.
void appendCut(std::string& line, std::string_view text, size_t limit)
{
    line.append(text.substr(0, limit));
    if (text.size() > limit)
        line += "...";
}

// The refusal lines of the read in progress on this thread.
struct RefusalCount {
    bool capped = false;
    unsigned long long logged = 0;
    unsigned long long held = 0;
};
thread_local RefusalCount t_refusals;

void writeRefusal(const std::string& file, std::string_view reason)
{
    static constexpr size_t kLongestName = 512;
    static constexpr size_t kLongestReason = 1024;
    std::string line = "Engine: ";
    appendCut(line, file, kLongestName);
    line += ": ";
    appendCut(line, reason, kLongestReason);
    line.push_back('\n');
    host::Log::write(host::Log::Level::Warning, line);
}

} // namespace

void CCLog(const char* format, ...)
{
    static constexpr size_t kLimit = 16 * 1024;
    char buffer[kLimit + 1] = {};
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, kLimit, format, args);
    va_end(args);
    // vsnprintf returns the untruncated length, so it is capped at the 16,383 characters the
    // buffer received. A negative return logs an empty message.
    size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), kLimit - 1);

    std::string line;
    line.reserve(length + 9);
    line.append("Engine: ").append(buffer, length).push_back('\n');
    host::Log::write(line);
}

void CCLogRefusal(const std::string& file, const char* reasonFormat, ...)
{
    RefusalCount& count = t_refusals;
    // With no cap open, every refusal is written. With one open, the 21st and later are only
    // counted.
    if (count.capped && count.logged >= CCRefusalCap::kShownLines) {
        ++count.held;
        return;
    }
    ++count.logged;
    // The buffer holds one byte more than the 1024 kept, so an over-long reason still reaches
    // appendCut longer than its limit and is shown cut, with "...".
    char reason[1024 + 2] = {};
    va_list args;
    va_start(args, reasonFormat);
    const int written = std::vsnprintf(reason, sizeof(reason), reasonFormat, args);
    va_end(args);
    const size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), sizeof(reason) - 1);
    writeRefusal(file, std::string_view(reason, length));
}

CCRefusalCap::CCRefusalCap(const std::string& source) : m_source(source), m_outermost(!t_refusals.capped)
{
    if (m_outermost)
        t_refusals = RefusalCount{true, 0, 0};
}

CCRefusalCap::~CCRefusalCap()
{
    if (!m_outermost)
        return;
    const unsigned long long held = t_refusals.held;
    // The count is reset before the summary is written, and the summary goes straight to
    // writeRefusal, so it is never counted or held itself. For example, 25 refusals give 20 lines
    // and "5 further refusal lines not shown".
    t_refusals = RefusalCount{};
    if (held != 0)
        writeRefusal(m_source, std::to_string(held) + " further refusal lines not shown");
}

} // namespace cc
