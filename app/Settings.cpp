#include "Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/Device.h"
#include "host/Events.h"
#include "host/Paths.h"
#include "Helper/QuvUtils.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "support/zip_support/ZipUtils.h"

namespace {

bool parseCount(const std::string& text, long max, long& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > max)
        return false;
    out = value;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !parseCount(text.substr(0, x), 16384, w) ||
        !parseCount(text.substr(x + 1), 16384, h) || w == 0 || h == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Four 32-bit words in hexadecimal, separated by colons.
bool parseKey(const std::string& text, unsigned int (&key)[4])
{
    unsigned int parsed[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = i < 3 ? text.find(':', start) : text.size();
        if (end == std::string::npos)
            return false;
        const std::string word = text.substr(start, end - start);
        if (word.empty() || word.size() > 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        parsed[i] = static_cast<unsigned int>(std::strtoul(word.c_str(), nullptr, 16));
        start = end + 1;
    }
    std::copy(parsed, parsed + 4, key);
    return true;
}

// An absolute http or https URL with a host.
bool isServerUrl(const std::string& text)
{
    for (const char* scheme : {"http://", "https://"}) {
        const size_t length = std::strlen(scheme);
        if (text.compare(0, length, scheme) == 0)
            return text.size() > length && text[length] != '/' &&
                   text.find_first_of(" \t\r\n") == std::string::npos;
    }
    return false;
}

struct Option {
    const char* flag;
    const char* variable;
};

const Option kResources{"--resources", "ORVANDEL_RESOURCES"};
const Option kData{"--data", "ORVANDEL_DATA"};
const Option kCache{"--cache", "ORVANDEL_CACHE"};
const Option kWindowSize{"--window-size", "ORVANDEL_WINDOW_SIZE"};
const Option kIdiom{"--idiom", "ORVANDEL_IDIOM"};
const Option kKeyboardHeight{"--keyboard-height", "ORVANDEL_KEYBOARD_HEIGHT"};
const Option kFrames{"--frames", "ORVANDEL_FRAMES"};
const Option kCczKey{"--ccz-key", "ORVANDEL_CCZ_KEY"};
const Option kDebugDevice{"--debug-device", "ORVANDEL_DEBUG_DEVICE"};
const Option kDebugDeviceId{"--debug-device-id", "ORVANDEL_DEBUG_DEVICE_ID"};
const Option kServer{"--server", "ORVANDEL_SERVER"};
const Option kCaFile{"--ca-file", "ORVANDEL_CA_FILE"};
const Option kConnectTimeout{"--connect-timeout", "ORVANDEL_CONNECT_TIMEOUT"};
const Option kTransferTimeout{"--transfer-timeout", "ORVANDEL_TRANSFER_TIMEOUT"};

const Option* const kOptions[] = {&kResources,     &kData,          &kCache,   &kWindowSize,
                                  &kIdiom,         &kKeyboardHeight, &kFrames,  &kCczKey,
                                  &kDebugDevice,   &kDebugDeviceId,  &kServer,  &kCaFile,
                                  &kConnectTimeout, &kTransferTimeout};

// Applies one value; false when it is not valid for the option.
bool set(Settings& settings, const Option* option, const std::string& value)
{
    long number = 0;
    if (option == &kResources) {
        settings.resources = value;
    } else if (option == &kData) {
        settings.data = value;
    } else if (option == &kCache) {
        settings.cache = value;
    } else if (option == &kWindowSize) {
        return parseSize(value, settings.windowWidth, settings.windowHeight);
    } else if (option == &kIdiom) {
        if (value != "phone" && value != "pad")
            return false;
        settings.pad = value == "pad";
    } else if (option == &kKeyboardHeight) {
        if (!parseCount(value, 16384, number))
            return false;
        settings.keyboardHeight = static_cast<int>(number);
    } else if (option == &kFrames) {
        if (!parseCount(value, 1000000000L, number))
            return false;
        settings.frames = static_cast<unsigned int>(number);
    } else if (option == &kCczKey) {
        return parseKey(value, settings.cczKey);
    } else if (option == &kDebugDevice) {
        if (value != "on" && value != "off")
            return false;
        settings.debugDevice = value == "on";
    } else if (option == &kDebugDeviceId) {
        settings.debugDeviceId = value;
    } else if (option == &kServer) {
        if (!isServerUrl(value))
            return false;
        settings.server = value;
    } else if (option == &kCaFile) {
        settings.caFile = value;
    } else if (option == &kConnectTimeout || option == &kTransferTimeout) {
        if (!parseCount(value, 3600, number) || number == 0)
            return false;
        (option == &kConnectTimeout ? settings.connectTimeout : settings.transferTimeout) =
            static_cast<unsigned int>(number);
    }
    return true;
}

} // namespace

Settings::Outcome Settings::parse(int argc, char** argv, std::string& error)
{
    for (const Option* option : kOptions) {
        const char* value = std::getenv(option->variable);
        if (value && *value && !set(*this, option, value)) {
            error = std::string("bad value of ") + option->variable + ": " + value;
            return Outcome::Error;
        }
    }

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Outcome::Help;
        if (arg == "--version")
            return Outcome::Version;

        const Option* matched = nullptr;
        std::string value;
        bool hasValue = false;
        for (const Option* option : kOptions) {
            const size_t length = std::strlen(option->flag);
            if (arg == option->flag) {
                matched = option;
            } else if (arg.compare(0, length, option->flag) == 0 && arg.size() > length && arg[length] == '=') {
                matched = option;
                value = arg.substr(length + 1);
                hasValue = true;
            }
            if (matched)
                break;
        }
        if (!matched) {
            error = "unknown option " + arg;
            return Outcome::Error;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return Outcome::Error;
            }
            value = argv[++i];
        }
        if (!set(*this, matched, value)) {
            error = "bad value of " + arg + ": " + value;
            return Outcome::Error;
        }
    }
    return Outcome::Run;
}

void Settings::apply() const
{
    if (!resources.empty())
        host::Paths::setResourceRoot(resources);
    if (!data.empty())
        host::Paths::setDataDir(data);
    if (!cache.empty())
        host::Paths::setCacheDir(cache);
    host::Device::setIdiom(pad ? host::Device::Idiom::Pad : host::Device::Idiom::Phone);
    host::Events::shared().setKeyboardHeight(keyboardHeight);
    cc::ZipUtils::ccSetCCZScrambleKey(cczKey[0], cczKey[1], cczKey[2], cczKey[3]);
    QuvUtils::setDebugDevice(debugDevice,
                             debugDeviceId.empty() ? QuvUtils::defaultDebugDeviceIdentifier() : debugDeviceId);
    QuvAPIHelper::setBaseURL(server);
    QuvHttpClient::setExtraCAFile(caFile);
    QuvHttpClient::setTimeouts(static_cast<long>(connectTimeout) * 1000, static_cast<long>(transferTimeout) * 1000);
}

const char* Settings::helpText()
{
    return "usage: orvandel [options]\n"
           "\n"
           "  --help                 show this text and exit\n"
           "  --version              print the version and exit\n"
           "\n"
           "Settings (flag, or the environment variable; the flag wins):\n"
           "  --resources DIR        ORVANDEL_RESOURCES        game resources\n"
           "                         (default: Resources beside the executable)\n"
           "  --data DIR             ORVANDEL_DATA             saved data\n"
           "                         (default: $XDG_DATA_HOME/orvandel)\n"
           "  --cache DIR            ORVANDEL_CACHE            cached data\n"
           "                         (default: $XDG_CACHE_HOME/orvandel)\n"
           "  --window-size WxH      ORVANDEL_WINDOW_SIZE      window size in pixels (default: 640x960)\n"
           "  --idiom phone|pad      ORVANDEL_IDIOM            the device to be (default: phone)\n"
           "  --keyboard-height PX   ORVANDEL_KEYBOARD_HEIGHT  height of the on-screen keyboard\n"
           "                         (default: 0, 45% of the window height)\n"
           "  --frames N             ORVANDEL_FRAMES           quit after N frames (default: 0, run until\n"
           "                         the window is closed)\n"
           "  --ccz-key K:K:K:K      ORVANDEL_CCZ_KEY          key of scrambled CCZ resources, four\n"
           "                         hexadecimal 32-bit words (default: 0:0:0:0)\n"
           "  --debug-device on|off  ORVANDEL_DEBUG_DEVICE     sign in as the shared debug device instead of\n"
           "                         this device (default: off)\n"
           "  --debug-device-id ID   ORVANDEL_DEBUG_DEVICE_ID  identity of the debug device\n"
           "                         (default: PDYJC|BVWWICFL|849)\n"

           "  --server URL           ORVANDEL_SERVER           the game server's base URL, http or https\n"
           "                         (default: http://127.0.0.1:8080/)\n"
           "  --ca-file FILE         ORVANDEL_CA_FILE          further trusted certificate authorities\n"
           "                         (PEM), on top of the system's\n"
           "  --connect-timeout S    ORVANDEL_CONNECT_TIMEOUT  seconds to connect to the server (default: 30)\n"
           "  --transfer-timeout S   ORVANDEL_TRANSFER_TIMEOUT seconds for a whole request (default: 60)\n";
}
