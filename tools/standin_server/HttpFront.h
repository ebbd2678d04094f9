#pragma once

// The stand-in server's HTTP(S) side, on cpp-httplib: hands every request to the game
// server and writes its reply back. Plain HTTP, or TLS with a certificate and key in PEM files.

#include <memory>
#include <string>

namespace standin {

class GameServer;

class HttpFront {
public:
    explicit HttpFront(GameServer& server);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // TLS with these files; call before bind.
    bool useTls(const std::string& certificateFile, const std::string& keyFile);
    // Binds the address; port 0 takes a free one. False with a reason.
    bool bind(const std::string& host, int port, std::string& error);
    int port() const;
    bool tls() const;
    // "http://host:port/" or "https://...".
    std::string baseUrl() const;
    // Serves until stop(); call after bind, from any thread.
    bool run();
    // Whether run() is accepting connections (so that stop() ends it).
    bool running() const;
    void stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace standin
