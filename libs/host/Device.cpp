/*
 * Answers questions about the device from process-wide state and the environment. The language
 * comes from the locale variables, the idiom and a fixed density from setters, the display density
 * from SDL, and the system version from a default that a setter can override.
 */
#include "host/Device.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace host {

namespace {
Device::Idiom g_idiom = Device::Idiom::Phone;
int g_fixedDPI = 0;
}

std::string Device::languageOfLocale(const std::string& locale)
{
    std::string code;
    // Collects lower-cased letters up to the first '_', '-', '.' or '@'; any other character, such
    // as a digit, rejects the whole name. "zh_CN.UTF-8" gives "zh", while "C" is too short and
    // gives empty.
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::string();
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // "C" and "POSIX" name no language.
    if (code.size() < 2 || code == "posix")
        return std::string();
    return code;
}

std::string Device::preferredLanguage()
{
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string all(list);
        size_t start = 0;
        // Walks the ':'-separated entries of LANGUAGE and returns the first that names a language.
        // Once the last entry is read, start passes the size and the loop ends.
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string::npos)
                end = all.size();
            std::string code = languageOfLocale(all.substr(start, end - start));
            if (!code.empty())
                return code;
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and non-empty decides, even when it names no language:
        // LC_ALL=C gives empty without LANG being tried.
        if (value && *value)
            return languageOfLocale(value);
    }
    return std::string();
}

Device::Idiom Device::idiom() { return g_idiom; }

void Device::setIdiom(Idiom idiom) { g_idiom = idiom; }

int Device::displayDPI()
{
    float horizontal = 0.0f;
    float vertical = 0.0f;
    // No reading before SDL video is initialised or when SDL reports an error; display index 0 is
    // the main display.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayDPI(0, NULL, &horizontal, &vertical) != 0)
        return 0;
    const float mean = (horizontal + vertical) / 2;
    // The two axes are averaged and rounded: 95.5 and 96.5 give 96, and a mean of zero or less
    // gives 0.
    return mean > 0.0f ? static_cast<int>(std::lround(mean)) : 0;
}

int Device::fixedDisplayDPI() { return g_fixedDPI; }

// Zero or a negative value clears the override.
void Device::setDisplayDPI(int dpi) { g_fixedDPI = dpi > 0 ? dpi : 0; }

} // namespace host

namespace host {

namespace {
// A function-local static, so the string is built on first use.
std::string& fixedSystemVersion()
{
    static std::string version;
    return version;
}
} // namespace

// An empty stored version falls back to "6.0", so setSystemVersion("") restores the default
// answer.
std::string Device::systemVersion() { return fixedSystemVersion().empty() ? "6.0" : fixedSystemVersion(); }

void Device::setSystemVersion(const std::string& version) { fixedSystemVersion() = version; }

} // namespace host
