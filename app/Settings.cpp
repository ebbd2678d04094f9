#include "Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "host/Device.h"
#include "host/Events.h"
#include "host/GameKit.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "host/PaymentQueue.h"
#include "host/QuitSignals.h"
#include "host/SocialClient.h"
#include "host/WebPage.h"
#include "Helper/QuvUtils.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Network/SocialShareManager.h"
#include "support/zip_support/ZipUtils.h"

namespace {

// Accepts only a whole decimal number from 0 to max: "42" gives 42, while "", "4a", "-1", a number
// above max or one too large for long are refused and leave out untouched.
bool parseCount(const std::string& text, long max, long& out)
{
    if (text.empty())
        return false;
    // strtol reports overflow only through errno, so it is cleared first.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > max)
        return false;
    out = value;
    return true;
}

// "800x600" or "800X600" gives 800 by 600; "800x", "x600", "0x600" and "1x2x3" are refused, the
// last because "2x3" is not a number. Each side is at most 16384, and width and height are written
// only on success.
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
    // Parsed into a local array, so the key is left untouched when any word is bad.
    unsigned int parsed[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The last word runs to the end of the text, so "1:2:3:4:5" fails: its last word "4:5"
        // holds a colon.
        const size_t end = i < 3 ? text.find(':', start) : text.size();
        if (end == std::string::npos)
            return false;
        const std::string word = text.substr(start, end - start);
        // At most eight hex digits keeps each word within 32 bits, so the value always fits the
        // unsigned int.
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

// One setting with its two spellings; the table below is the order in which parse applies the
// environment variables and tries the flags.
struct Option {
    const char* flag;
    const char* variable;
    // One of the sign-in keys or a key of the resources, never printed: a refused value
    // is not echoed either.
    bool secret = false;
};

const Option kResources{"--resources", "ORVANDEL_RESOURCES"};
const Option kData{"--data", "ORVANDEL_DATA"};
const Option kCache{"--cache", "ORVANDEL_CACHE"};
const Option kWindowSize{"--window-size", "ORVANDEL_WINDOW_SIZE"};
const Option kIdiom{"--idiom", "ORVANDEL_IDIOM"};
const Option kKeyboardHeight{"--keyboard-height", "ORVANDEL_KEYBOARD_HEIGHT"};
const Option kFrames{"--frames", "ORVANDEL_FRAMES"};
const Option kCczKey{"--ccz-key", "ORVANDEL_CCZ_KEY", true};
const Option kDebugDevice{"--debug-device", "ORVANDEL_DEBUG_DEVICE"};
const Option kDebugDeviceId{"--debug-device-id", "ORVANDEL_DEBUG_DEVICE_ID"};
const Option kServer{"--server", "ORVANDEL_SERVER"};
const Option kCaFile{"--ca-file", "ORVANDEL_CA_FILE"};
const Option kConnectTimeout{"--connect-timeout", "ORVANDEL_CONNECT_TIMEOUT"};
const Option kTransferTimeout{"--transfer-timeout", "ORVANDEL_TRANSFER_TIMEOUT"};
const Option kGameCenter{"--game-center", "ORVANDEL_GAME_CENTER"};
const Option kGameCenterPlayer{"--game-center-player", "ORVANDEL_GAME_CENTER_PLAYER"};
const Option kSocialSignIn{"--social-sign-in", "ORVANDEL_SOCIAL_SIGN_IN"};
const Option kSocialUser{"--social-user", "ORVANDEL_SOCIAL_USER"};
const Option kPlatformDelay{"--platform-delay", "ORVANDEL_PLATFORM_DELAY"};
const Option kPayments{"--payments", "ORVANDEL_PAYMENTS"};
const Option kOpenUrlAllow{"--open-url-allow", "ORVANDEL_OPEN_URL_ALLOW"};
const Option kAppKey{"--app-key", "ORVANDEL_APP_KEY", true};
const Option kWeiboAppKey{"--weibo-app-key", "ORVANDEL_WEIBO_APP_KEY", true};
const Option kWeiboAppSecret{"--weibo-app-secret", "ORVANDEL_WEIBO_APP_SECRET", true};
const Option kWeiboRedirectUri{"--weibo-redirect-uri", "ORVANDEL_WEIBO_REDIRECT_URI", true};
const Option kQzoneAppId{"--qzone-app-id", "ORVANDEL_QZONE_APP_ID", true};
const Option kQzoneAppKey{"--qzone-app-key", "ORVANDEL_QZONE_APP_KEY", true};
const Option kLogLevel{"--log-level", "ORVANDEL_LOG_LEVEL"};
const Option kQuitGrace{"--quit-grace", "ORVANDEL_QUIT_GRACE"};

// Matching in parse needs the exact flag or the flag followed by "=", so "--debug-device-id" never
// matches "--debug-device", and the order here does not decide which option a flag means.
const Option* const kOptions[] = {&kResources,     &kData,          &kCache,   &kWindowSize,
                                  &kIdiom,         &kKeyboardHeight, &kFrames,  &kCczKey,
                                  &kDebugDevice,   &kDebugDeviceId,  &kServer,  &kCaFile,
                                  &kConnectTimeout, &kTransferTimeout,
                                  // The platform services' stand-ins and keys.
                                  &kGameCenter, &kGameCenterPlayer, &kSocialSignIn, &kSocialUser, &kPlatformDelay,
                                  &kPayments, &kOpenUrlAllow, &kAppKey, &kWeiboAppKey, &kWeiboAppSecret,
                                  &kWeiboRedirectUri, &kQzoneAppId, &kQzoneAppKey,
                                  // The terminal.
                                  &kLogLevel, &kQuitGrace};

// The index of the word in the list, or -1.
int wordIndex(const std::string& word, std::initializer_list<const char*> words)
{
    // Used for the outcome words: the index is what set stores and apply later casts to the
    // service's enum, so each list's order gives the meaning of its words.
    int index = 0;
    for (const char* candidate : words) {
        if (word == candidate)
            return index;
        ++index;
    }
    return -1;
}

// A printable identity or key: no spaces or control characters, at most 128 bytes.
bool isToken(const std::string& text)
{
    // Bytes from 0x80 up pass, so UTF-8 text is accepted; space, the control bytes and DEL are
    // not.
    if (text.empty() || text.size() > 128)
        return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

// Applies one value; false when it is not valid for the option.
bool set(Settings& settings, const Option* option, const std::string& value)
{
    // Scratch value shared by the numeric options.
    long number = 0;
    if (option == &kResources) {
        // Paths are taken as given, not checked; an empty one, as from "--data=", makes apply skip
        // it and keep the host's own folder.
        settings.resources = value;
    } else if (option == &kData) {
        settings.data = value;
    } else if (option == &kCache) {
        settings.cache = value;
    } else if (option == &kWindowSize) {
        // Returns at once, since parseSize writes both fields only on success.
        return parseSize(value, settings.windowWidth, settings.windowHeight);
    } else if (option == &kIdiom) {
        if (value != "phone" && value != "pad")
            return false;
        // Only the two words are accepted, in lower case.
        settings.pad = value == "pad";
    } else if (option == &kKeyboardHeight) {
        if (!parseCount(value, 16384, number))
            return false;
        settings.keyboardHeight = static_cast<int>(number);
    } else if (option == &kFrames) {
        // Up to a thousand million frames; 0 is accepted and stored as is.
        if (!parseCount(value, 1000000000L, number))
            return false;
        settings.frames = static_cast<unsigned int>(number);
    } else if (option == &kCczKey) {
        // A secret option: on refusal badValue leaves the text out of the message.
        return parseKey(value, settings.cczKey);
    } else if (option == &kDebugDevice) {
        if (value != "on" && value != "off")
            return false;
        settings.debugDevice = value == "on";
    } else if (option == &kDebugDeviceId) {
        settings.debugDeviceId = value;
    } else if (option == &kLogLevel) {
        // The log's own parser decides which level words are valid.
        return host::Log::parseLevel(value, settings.logLevel);
    } else if (option == &kServer) {
        if (!isServerUrl(value))
            return false;
        settings.server = value;
    } else if (option == &kCaFile) {
        settings.caFile = value;
    } else if (option == &kQuitGrace) {
        // Zero is refused here, for the timeouts and for the platform delay: each must be at least
        // one second or, for the delay, one frame.
        if (!parseCount(value, 3600, number) || number == 0)
            return false;
        settings.quitGrace = static_cast<unsigned int>(number);
    } else if (option == &kConnectTimeout || option == &kTransferTimeout) {
        if (!parseCount(value, 3600, number) || number == 0)
            return false;
        (option == &kConnectTimeout ? settings.connectTimeout : settings.transferTimeout) =
            static_cast<unsigned int>(number);
    } else if (option == &kGameCenter || option == &kSocialSignIn) {
        // "off" stores 0, "accept" 1, "cancel" 2 and "fail" 3; any other word, a capitalised one
        // included, is refused.
        const int outcome = wordIndex(value, {"off", "accept", "cancel", "fail"});
        if (outcome < 0)
            return false;
        (option == &kGameCenter ? settings.gameCenter : settings.socialSignIn) = outcome;
    } else if (option == &kGameCenterPlayer) {
        if (!isToken(value))
            return false;
        settings.gameCenterPlayer = value;
    } else if (option == &kSocialUser) {
        const size_t colon = value.find(':');
        // The uid must be a token, the name only non-empty: "42:Some Name" gives uid "42" and name
        // "Some Name", while "42:" and ":name" are refused. Only the first colon splits, so the
        // name may hold spaces and colons.
        if (colon == std::string::npos || !isToken(value.substr(0, colon)) || colon + 1 >= value.size())
            return false;
        settings.socialUid = value.substr(0, colon);
        settings.socialUserName = value.substr(colon + 1);
    } else if (option == &kPlatformDelay) {
        // Up to 600 frames; at least 1 keeps every service answer at least a frame after its
        // request.
        if (!parseCount(value, 600, number) || number == 0)
            return false;
        settings.platformDelay = static_cast<unsigned int>(number);
    } else if (option == &kPayments) {
        const int outcome = wordIndex(value, {"off", "purchased", "failed", "cancelled", "restored"});
        if (outcome < 0)
            return false;
        settings.payments = outcome;
    } else if (option == &kOpenUrlAllow) {
        // The allow list's own validator decides; the text is stored unchanged.
        if (!host::isWebPageAllowListValid(value))
            return false;
        settings.openUrlAllow = value;
    } else if (option == &kWeiboRedirectUri) {
        if (!isServerUrl(value))
            return false;
        settings.weiboRedirectUri = value;
    } else if (option == &kAppKey || option == &kWeiboAppKey || option == &kWeiboAppSecret || option == &kQzoneAppId ||
               option == &kQzoneAppKey) {
        if (!isToken(value))
            return false;
        // Picks the field for the matched key; all five are secret options and share the token
        // check.
        std::string& key = option == &kAppKey         ? settings.appKey
                           : option == &kWeiboAppKey    ? settings.weiboAppKey
                           : option == &kWeiboAppSecret ? settings.weiboAppSecret
                           : option == &kQzoneAppId     ? settings.qzoneAppId
                                                        : settings.qzoneAppKey;
        key = value;
    }
    // Options with no check of their own (the paths, the debug device id and the CA file) reach
    // here and are always accepted.
    return true;
}

// Why the value given for the option (by name, its flag or variable) was refused: the
// value is quoted for a plain setting, escaped, and left out for a secret one.
std::string badValue(const Option* option, const char* name, const std::string& value)
{
    // The name is the variable for an environment value and the flag for a command-line one, so
    // the message shows where the bad value came from.
    std::string error = std::string("bad value of ") + name;
    if (!option->secret)
        error += ": " + host::Log::escaped(value);
    return error;
}

} // namespace

Settings::Outcome Settings::parse(int argc, char** argv, std::string& error)
{
    // Environment first: a bad variable ends parsing with an error even when --help or --version
    // follows on the command line.
    for (const Option* option : kOptions) {
        const char* value = std::getenv(option->variable);
        // An empty variable counts as unset, so "ORVANDEL_SERVER=" keeps the default instead of
        // being refused.
        if (value && *value && !set(*this, option, value)) {
            error = badValue(option, option->variable, value);
            return Outcome::Error;
        }
    }

    // Flags are applied in order, each overwriting what its variable or an earlier flag set;
    // --help and --version return as soon as they are met, so a bad flag before them is still an
    // error.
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
            // The name only: what follows an "=" may be a mistyped flag's secret.
            error = "unknown option " + host::Log::escaped(arg.substr(0, arg.find('=')));
            return Outcome::Error;
        }
        // A bare flag takes the next argument as its value even when it starts with "--", so
        // "--data --frames" sets the data folder to "--frames".
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return Outcome::Error;
            }
            value = argv[++i];
        }
        if (!set(*this, matched, value)) {
            error = badValue(matched, matched->flag, value);
            return Outcome::Error;
        }
    }
    // Run only when every variable and flag was accepted; on any other outcome the fields already
    // set stay in this object.
    return Outcome::Run;
}

// Fields never set keep their class defaults and are passed on like any other value; only empty
// paths and keys are skipped, and an empty debug device id is replaced by the default identity.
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
    // The key is handed to the zip support whether or not one was given.
    cc::ZipUtils::ccSetCCZScrambleKey(cczKey[0], cczKey[1], cczKey[2], cczKey[3]);
    QuvUtils::setDebugDevice(debugDevice,
                             debugDeviceId.empty() ? QuvUtils::defaultDebugDeviceIdentifier() : debugDeviceId);
    QuvAPIHelper::setBaseURL(server);
    QuvHttpClient::setExtraCAFile(caFile);
    // Seconds become milliseconds in long: 30 seconds gives 30000.
    QuvHttpClient::setTimeouts(static_cast<long>(connectTimeout) * 1000, static_cast<long>(transferTimeout) * 1000);

    host::GameKit::Config kit;
    kit.signIn = static_cast<host::GameKit::SignIn>(gameCenter);
    kit.playerId = gameCenterPlayer;
    kit.delayFrames = platformDelay;
    host::GameKit::shared().configure(kit);
    host::SocialClient::Config social;
    social.outcome = static_cast<host::SocialClient::Outcome>(socialSignIn);
    social.uid = socialUid;
    social.userName = socialUserName;
    social.delayFrames = platformDelay;
    host::SocialClient::shared().configure(social);
    host::PaymentQueue::Config payment;
    payment.outcome = static_cast<host::PaymentQueue::Outcome>(payments);
    payment.delayFrames = platformDelay;
    host::PaymentQueue::shared().configure(payment);
    host::setWebPageAllowList(openUrlAllow);

    // Starts from SocialSignInKeys' own values and overwrites only the keys given, so an empty
    // field keeps the built-in key.
    SocialSignInKeys keys;
    for (auto pair : {std::make_pair(&appKey, &keys.appKey), std::make_pair(&weiboAppKey, &keys.weiboAppKey),
                      std::make_pair(&weiboAppSecret, &keys.weiboAppSecret),
                      std::make_pair(&weiboRedirectUri, &keys.weiboRedirectUri),
                      std::make_pair(&qzoneAppId, &keys.qzoneAppId), std::make_pair(&qzoneAppKey, &keys.qzoneAppKey)})
        if (!pair.first->empty())
            *pair.second = *pair.first;
    SocialShareManager::setKeys(keys);
    host::Log::setLevel(logLevel);
    // At most 3600 seconds, so the milliseconds, 3600000 at most, fit in int.
    host::QuitSignals::setGrace(static_cast<int>(quitGrace) * 1000);
}

// The text is written out by hand, not built from kOptions, so a new option needs its own line
// here.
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
           "  --window-size WxH      ORVANDEL_WINDOW_SIZE      window size in pixels; the game is scaled into it\n"
           "                         whole, bordered (default: the largest that fits the display)\n"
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
           "  --transfer-timeout S   ORVANDEL_TRANSFER_TIMEOUT seconds for a whole request (default: 60)\n"
           "\n"
           "Platform services (the desktop stands in for the phone's):\n"
           "  --game-center off|accept|cancel|fail\n"
           "                         ORVANDEL_GAME_CENTER      how a Game Center sign-in ends (default: off,\n"
           "                         no service: it fails)\n"
           "  --game-center-player ID ORVANDEL_GAME_CENTER_PLAYER the signed-in player's id\n"
           "  --social-sign-in off|accept|cancel|fail\n"
           "                         ORVANDEL_SOCIAL_SIGN_IN   how a Weibo or QZone sign-in ends (default: off)\n"
           "  --social-user UID:NAME ORVANDEL_SOCIAL_USER      the signed-in social user\n"
           "  --platform-delay N     ORVANDEL_PLATFORM_DELAY   frames before a platform service answers\n"
           "                         (default: 1)\n"
           "  --payments off|purchased|failed|cancelled|restored\n"
           "                         ORVANDEL_PAYMENTS         how an in-app payment ends (default: off,\n"
           "                         payments disabled)\n"
           "  --open-url-allow LIST  ORVANDEL_OPEN_URL_ALLOW   what outside addresses may be opened: schemes\n"
           "                         or scheme://host, comma-separated (default: https)\n"
           "  --app-key KEY          ORVANDEL_APP_KEY          the social sign-in client's application key\n"
           "  --weibo-app-key KEY    ORVANDEL_WEIBO_APP_KEY    the Weibo application key\n"
           "  --weibo-app-secret S   ORVANDEL_WEIBO_APP_SECRET the Weibo application secret\n"
           "  --weibo-redirect-uri URL ORVANDEL_WEIBO_REDIRECT_URI the Weibo sign-in's redirect page\n"
           "  --qzone-app-id ID      ORVANDEL_QZONE_APP_ID     the QZone application id\n"
           "  --qzone-app-key KEY    ORVANDEL_QZONE_APP_KEY    the QZone application key\n"
           "                         (keys and secret default to the game's own; never printed)\n"
           "\n"
           "The terminal:\n"

           "  --log-level L          ORVANDEL_LOG_LEVEL        least level of the lines shown: debug, info,\n"
           "                         warning or error (default: warning)\n"
           "  --quit-grace S         ORVANDEL_QUIT_GRACE       seconds the program may take to end after\n"
           "                         Ctrl-C or SIGTERM before it leaves without waiting for what it\n"
           "                         waits on (default: 2; a second Ctrl-C ends it at once)\n";
}
