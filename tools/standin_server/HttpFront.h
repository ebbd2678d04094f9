#pragma once

// The stand-in server's HTTP(S) side: HTTP/1.1 with keep-alive, plain or TLS (a
// certificate and key in PEM files, OpenSSL), a thread for each connection. It hands every
// request to the game server and writes its reply back. A request head is bounded and
// must arrive within a deadline, a declared body over the bound is refused at once, idle
// connections are closed, so slow or idle clients cannot keep others from being served.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace standin {

class GameServer;
struct ServerRequest;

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
    // Connections being served now.
    size_t openConnections() const;
    // Serves until stop(); call after bind, from any thread.
    bool run();
    // Whether run() is accepting connections (so that stop() ends it).
    bool running() const;
    void stop();

    // For tests of answers that never come: while on, each request is read whole and kept
    // unapplied, and its connection closed without an answer, as a server that stalls past
    // the client's patience; takeHeldRequests() hands them over, to be applied later.
    void holdRequests(bool hold);
    std::vector<ServerRequest> takeHeldRequests();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace standin
