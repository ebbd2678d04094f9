#include "host/Device.h"

#include <cctype>
#include <cstdlib>

namespace host {

namespace {
Device::Idiom g_idiom = Device::Idiom::Phone;
}

std::string Device::languageOfLocale(const std::string& locale)
{
    std::string code;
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
        if (value && *value)
            return languageOfLocale(value);
    }
    return std::string();
}

Device::Idiom Device::idiom() { return g_idiom; }

void Device::setIdiom(Idiom idiom) { g_idiom = idiom; }

} // namespace host
