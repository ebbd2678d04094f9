#pragma once

#include <string>

#include "host/Log.h"
#include "host/QuitSignals.h"

// The host settings of the program, read once at start-up: each from its command-line
// flag, else from its ORVANDEL_<NAME> environment variable, else its default.
struct Settings {
    enum class Outcome { Run, Help, Version, Error };

    std::string resources;  // empty: the host's default
    std::string data;
    std::string cache;
    int windowWidth = 0;   // 0 x 0: the design size scaled to fit the display's usable area
    int windowHeight = 0;
    bool pad = false;
    int keyboardHeight = 0;  // pixels; 0: 45% of the window height
    unsigned int frames = 0;  // stop after this many frames; 0: run until the window closes
    unsigned int cczKey[4] = {0, 0, 0, 0};  // key of scrambled CCZ resources
    bool debugDevice = false;               // sign in with the shared debug device identity
    std::string debugDeviceId;              // empty: the built-in debug identity
    std::string server;  // the game server's base URL; empty: the client's default
    std::string caFile;  // further trusted certificate authorities (PEM)
    unsigned int connectTimeout = 30;  // seconds
    unsigned int transferTimeout = 60;  // seconds
    host::Log::Level logLevel = host::Log::Level::Warning;  // the least level shown
    // Seconds the program may take to end after Ctrl-C or SIGTERM.
    unsigned int quitGrace = host::QuitSignals::kGraceMilliseconds / 1000;

    // The platform services' stand-ins: how each answers, and after how many frames.
    int gameCenter = 0;  // 0 off (no service), 1 accept, 2 cancel, 3 fail
    std::string gameCenterPlayer = "G:1000000001";
    int socialSignIn = 0;  // same values
    std::string socialUid = "1000000001";
    std::string socialUserName = "Player";
    unsigned int platformDelay = 1;  // frames
    int payments = 0;  // 0 off, 1 purchased, 2 failed, 3 cancelled, 4 restored
    std::string openUrlAllow = "https";
    // The social sign-in keys; empty: the built-in ones. Never printed.
    std::string appKey;
    std::string weiboAppKey;
    std::string weiboAppSecret;
    std::string weiboRedirectUri;
    std::string qzoneAppId;
    std::string qzoneAppKey;

    // Fills the settings from the environment, then from argv. On Error, `error` says why.
    Outcome parse(int argc, char** argv, std::string& error);
    // Hands the settings to the host layer and the game-server client.
    void apply() const;

    static const char* helpText();
};
