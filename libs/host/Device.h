#pragma once

#include <string>

namespace host {

// Fixed desktop answers about the device the program runs on.
class Device {
public:
    enum class Idiom { Phone, Pad };

    // The preferred language code in lower case ("zh", "en", "sv", ...), read from
    // LANGUAGE (its first entry), LC_ALL, LC_MESSAGES or LANG, the first that is set
    // and names a language: "zh_CN.UTF-8" gives "zh". Empty for "C", "POSIX" or
    // when none is set.
    static std::string preferredLanguage();
    // The language code of one locale name, by the same rule.
    static std::string languageOfLocale(const std::string& locale);

    // The system version the program answers as, as the platform writes it: the desktop
    // has every service of the newest system the game knows ("6.0").
    static std::string systemVersion();
    // A version that replaces it (tests try older systems); empty restores the answer.
    static void setSystemVersion(const std::string& version);

    // Phone unless a setting says pad.
    static Idiom idiom();
    static void setIdiom(Idiom idiom);

    // The main display's density in dots per inch as the window system reports it
    // (the mean of its two axes), or 0 when it does not know.
    static int displayDPI();
    // A density that replaces the display's (tests fix it); 0, the default, means none.
    static int fixedDisplayDPI();
    static void setDisplayDPI(int dpi);
};

} // namespace host
