/*
 * Checks how Settings reads its command line and its ORVANDEL_ environment variables. Flags
 * override variables, which override defaults. Malformed values, unknown flags and refused keys
 * give Outcome::Error with an error text, while --help and --version give outcomes of their own.
 * The parse helper puts a program name first and passes pointers into its own copy of the strings,
 * which live for the whole call. Tests that set variables unset them right after parsing, and
 * apply() is checked for pushing the debug-device choice into QuvUtils.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Helper/QuvUtils.h"
#include "Network/SocialShareManager.h"
#include "Settings.h"

namespace {

// args is taken by value so that its strings can be handed out as writable char pointers; argv[0]
// is the program name.
Settings::Outcome parse(Settings& settings, std::vector<std::string> args, std::string& error)
{
    args.insert(args.begin(), "orvandel");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return settings.parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Settings, FlagsWinOverEnvironmentOverDefaults)
{
    // The variable sets 320x480 but the flag wins with 800x600. The idiom variable alone sets pad,
    // and keyboardHeight keeps its default of 0.
    setenv("ORVANDEL_WINDOW_SIZE", "320x480", 1);
    setenv("ORVANDEL_IDIOM", "pad", 1);
    Settings settings;
    std::string error;
    ASSERT_EQ(parse(settings, {"--window-size", "800x600", "--frames=12", "--data", "/tmp/d"}, error),
              Settings::Outcome::Run)
        << error;
    unsetenv("ORVANDEL_WINDOW_SIZE");
    unsetenv("ORVANDEL_IDIOM");
    EXPECT_EQ(settings.windowWidth, 800);
    EXPECT_EQ(settings.windowHeight, 600);
    EXPECT_TRUE(settings.pad);
    EXPECT_EQ(settings.frames, 12u);
    EXPECT_EQ(settings.data, "/tmp/d");
    EXPECT_EQ(settings.keyboardHeight, 0);
}

TEST(Settings, CczKeyIsFourHexWords)
{
    Settings settings;
    std::string error;
    // The key is four colon-separated hex words, without a prefix and in either case: "1" is 1,
    // "ff" is 255 and "DEADBEEF" is 0xDEADBEEF.
    ASSERT_EQ(parse(settings, {"--ccz-key", "1:ff:DEADBEEF:0"}, error), Settings::Outcome::Run) << error;
    EXPECT_EQ(settings.cczKey[0], 1u);
    EXPECT_EQ(settings.cczKey[1], 0xFFu);
    EXPECT_EQ(settings.cczKey[2], 0xDEADBEEFu);
    EXPECT_EQ(settings.cczKey[3], 0u);
}

TEST(Settings, DebugDeviceIdentityIsOffUnlessAsked)
{
    Settings defaults;
    std::string error;
    ASSERT_EQ(parse(defaults, {}, error), Settings::Outcome::Run) << error;
    // With no debug flags, apply() leaves the debug device off, and the identity string returned
    // then is compared as an exact value.
    defaults.apply();
    EXPECT_FALSE(QuvUtils::isDebugDeviceEnabled());
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(true).second, "PDYJC|BVWWICFL|849");

    // The variable supplies the id and the flag turns the debug device on, giving kind 0 with that
    // id. Applying the defaults again restores the off state for later tests.
    setenv("ORVANDEL_DEBUG_DEVICE_ID", "team-7", 1);
    Settings settings;
    ASSERT_EQ(parse(settings, {"--debug-device", "on"}, error), Settings::Outcome::Run) << error;
    unsetenv("ORVANDEL_DEBUG_DEVICE_ID");
    settings.apply();
    EXPECT_TRUE(QuvUtils::isDebugDeviceEnabled());
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(true), QuvDeviceIdentity(0, "team-7"));
    defaults.apply();
}

TEST(Settings, BadValuesAndUnknownFlagsAreErrors)
{
    // Every list fails on its own. The cases are a size without "x" or with a zero side, an
    // unknown idiom, and a negative or missing frame count. Then come a key of three words, one
    // with a nine-digit word and one with a non-hex word, and "yes" instead of "on". The rest are
    // a server that is not http or https with a host, zero or non-numeric timeouts, an unknown log
    // level, and a quit grace of 0 or 3601.
    const std::vector<std::vector<std::string>> bad = {
        {"--window-size", "800"},     {"--window-size", "0x600"}, {"--idiom", "watch"},
        {"--frames", "-1"},           {"--frames"},               {"--ccz-key", "1:2:3"},
        {"--ccz-key", "1:2:3:123456789"}, {"--ccz-key", "1:2:3:x"}, {"--no-such-flag"},
        {"--debug-device", "yes"},
        {"--server", "ftp://host/"},  {"--server", "http://"},  {"--server", "game.example"},
        {"--connect-timeout", "0"},   {"--transfer-timeout", "x"}, {"--log-level", "loud"},
        {"--quit-grace", "0"},        {"--quit-grace", "3601"},
    };
    for (const auto& args : bad) {
        Settings settings;
        std::string error;
        EXPECT_EQ(parse(settings, args, error), Settings::Outcome::Error) << args[0];
        EXPECT_FALSE(error.empty());
    }
    Settings settings;
    std::string error;
    // Help and version are outcomes of their own, not errors, and one Settings object is reused
    // for both.
    EXPECT_EQ(parse(settings, {"--help"}, error), Settings::Outcome::Help);
    EXPECT_EQ(parse(settings, {"--version"}, error), Settings::Outcome::Version);
}

// A refused key or secret is named, never echoed, whether it came as "--flag value",
// "--flag=value" or its variable, and so is a mistyped flag's value; a refused plain value
// is quoted, escaped, so that the error stays one line.
TEST(Settings, RefusedSecretsAreNamedNeverEchoed)
{
    // Each refused for its space; the marker must appear nowhere.
    const std::string marker = "S3CR3T";
    // The value holds a space, which every key refuses, followed by a newline and text shaped like
    // another error. An echoed value would therefore show up as a second, forged error line.
    const std::string secret = marker + " value\nbad value of --server: forged";
    const struct {
        const char* flag;
        const char* variable;
        std::string value;
    } keys[] = {
        {"--app-key", "ORVANDEL_APP_KEY", secret},
        {"--weibo-app-key", "ORVANDEL_WEIBO_APP_KEY", secret},
        {"--weibo-app-secret", "ORVANDEL_WEIBO_APP_SECRET", secret},
        {"--weibo-redirect-uri", "ORVANDEL_WEIBO_REDIRECT_URI", "https://" + marker + ".example/\tx"},
        {"--qzone-app-id", "ORVANDEL_QZONE_APP_ID", secret},
        {"--qzone-app-key", "ORVANDEL_QZONE_APP_KEY", secret},
        {"--ccz-key", "ORVANDEL_CCZ_KEY", "DEADBEEF:0:0:" + marker},
    };
    for (const auto& key : keys) {
        // Both flag spellings are tried, then the variable alone. Each must give exactly "bad
        // value of" plus the flag or variable name, with nothing after it.
        const std::vector<std::vector<std::string>> forms = {{key.flag, key.value},
                                                             {std::string(key.flag) + "=" + key.value}};
        for (const auto& args : forms) {
            Settings settings;
            std::string error;
            EXPECT_EQ(parse(settings, args, error), Settings::Outcome::Error) << key.flag;
            EXPECT_EQ(error, std::string("bad value of ") + key.flag);
        }
        // The variable is unset before the check so that a failing check does not leave it set for
        // later tests.
        setenv(key.variable, key.value.c_str(), 1);
        Settings settings;
        std::string error;
        EXPECT_EQ(parse(settings, {}, error), Settings::Outcome::Error) << key.variable;
        unsetenv(key.variable);
        EXPECT_EQ(error, std::string("bad value of ") + key.variable);
    }

    Settings settings;
    std::string error;
    // A misspelt flag is named without its "=value" part, so the value it carried is not printed.
    EXPECT_EQ(parse(settings, {"--weibo-app-secert=" + secret}, error), Settings::Outcome::Error);
    EXPECT_EQ(error, "unknown option --weibo-app-secert");
    // A plain value is quoted after a colon, with control characters written as \xNN escapes.
    // Carriage return and line feed become \x0d\x0a and the escape character becomes \x1b, which
    // keeps the error on one line.
    EXPECT_EQ(parse(settings, {"--server", "http://game.example/\r\nbad value of --x: y"}, error),
              Settings::Outcome::Error);
    EXPECT_EQ(error, "bad value of --server: http://game.example/\\x0d\\x0abad value of --x: y");
    EXPECT_EQ(parse(settings, {"--idiom=pad\x1b[2J"}, error), Settings::Outcome::Error);
    EXPECT_EQ(error, "bad value of --idiom: pad\\x1b[2J");
}

TEST(Settings, GameServerSettings)
{
    // The flag overrides the variable's server. The connect timeout keeps its default of 30 while
    // the transfer timeout takes 5.
    setenv("ORVANDEL_SERVER", "http://env.example/", 1);
    Settings settings;
    std::string error;
    ASSERT_EQ(parse(settings, {"--server", "https://game.example:8443/api", "--ca-file", "/tmp/ca.pem",
                               "--transfer-timeout", "5"},
                    error),
              Settings::Outcome::Run)
        << error;
    unsetenv("ORVANDEL_SERVER");
    EXPECT_EQ(settings.server, "https://game.example:8443/api");
    EXPECT_EQ(settings.caFile, "/tmp/ca.pem");
    EXPECT_EQ(settings.connectTimeout, 30u);
    EXPECT_EQ(settings.transferTimeout, 5u);
}

TEST(Settings, HelpListsEverySetting)
{
    // Every listed flag and variable must appear somewhere in the help text.
    const std::string help = Settings::helpText();
    for (const char* name : {"--resources", "--data", "--cache", "--window-size", "--idiom", "--keyboard-height",
                             "--frames", "--ccz-key", "ORVANDEL_CCZ_KEY", "--debug-device", "ORVANDEL_DEBUG_DEVICE",
                             "--debug-device-id", "ORVANDEL_DEBUG_DEVICE_ID", "--server", "ORVANDEL_SERVER",
                             "--ca-file", "--connect-timeout", "--transfer-timeout", "--game-center",
                             "--game-center-player", "--social-sign-in", "--social-user", "--platform-delay",
                             "--payments", "--open-url-allow", "--app-key", "--weibo-app-key", "--weibo-app-secret",
                             "ORVANDEL_WEIBO_APP_SECRET", "--weibo-redirect-uri", "--qzone-app-id", "--qzone-app-key",
                             "--log-level", "ORVANDEL_LOG_LEVEL", "--quit-grace", "ORVANDEL_QUIT_GRACE"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // The keys and the secret are the game's: never printed.
    const SocialSignInKeys builtIn;
    // A default-constructed SocialSignInKeys holds the built-in keys, and none of them may appear
    // in the help text.
    for (const std::string& secret : {builtIn.appKey, builtIn.weiboAppKey, builtIn.weiboAppSecret, builtIn.qzoneAppId,
                                      builtIn.qzoneAppKey})
        EXPECT_EQ(help.find(secret), std::string::npos) << secret;
}

// The platform services' stand-ins and keys: each value checked, the keys kept only
// when given.
TEST(Settings, PlatformServiceSettings)
{
    Settings settings;
    std::string error;
    // argv is built by hand here instead of through parse(), so the program name is written first.
    std::vector<std::string> args = {"orvandel", "--game-center", "accept", "--game-center-player", "G:42",
                                     "--social-sign-in=cancel", "--social-user", "u7:Lan Ying", "--platform-delay",
                                     "5", "--payments", "restored", "--open-url-allow", "https,http://news.example.test",
                                     "--weibo-app-secret", "other-secret"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    ASSERT_EQ(settings.parse(static_cast<int>(argv.size()), argv.data(), error), Settings::Outcome::Run) << error;
    // The choices map to numbers: accept is 1, cancel 2 and restored 4. The social user splits at
    // its colon into uid and name, and the name keeps its space. Only the given secret is stored,
    // so the Weibo key that was never given stays empty.
    EXPECT_EQ(settings.gameCenter, 1);
    EXPECT_EQ(settings.gameCenterPlayer, "G:42");
    EXPECT_EQ(settings.socialSignIn, 2);
    EXPECT_EQ(settings.socialUid, "u7");
    EXPECT_EQ(settings.socialUserName, "Lan Ying");
    EXPECT_EQ(settings.platformDelay, 5u);
    EXPECT_EQ(settings.payments, 4);
    EXPECT_EQ(settings.openUrlAllow, "https,http://news.example.test");
    EXPECT_EQ(settings.weiboAppSecret, "other-secret");
    EXPECT_TRUE(settings.weiboAppKey.empty());

    // Every list is rejected on its own: an unknown choice, a zero delay, a user without a colon,
    // a file address in the allow list, a key with a space, and a redirect that is not a web
    // address.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--game-center", "maybe"},
                                         {"--payments", "free"},
                                         {"--platform-delay", "0"},
                                         {"--social-user", "no-name"},
                                         {"--open-url-allow", "file:///"},
                                         {"--app-key", "with space"},
                                         {"--weibo-redirect-uri", "javascript:x"}}) {
        Settings other;
        bad.insert(bad.begin(), "orvandel");
        std::vector<char*> badArgv;
        for (std::string& arg : bad)
            badArgv.push_back(&arg[0]);
        EXPECT_EQ(other.parse(static_cast<int>(badArgv.size()), badArgv.data(), error), Settings::Outcome::Error)
            << bad[1];
    }
}

} // namespace
