#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One scripted answer of the loopback server.
struct HttpReply {
    enum class Mode {
        Answer,              // status, headers and body
        CloseWithoutAnswer,  // closes the connection after reading the request
        TruncateBody,        // announces the whole body, sends half of it, then closes
        Hold,                // answers only once releaseHeld() is called
        Raw,                 // writes body as it is, then closes
        Reset,               // resets the connection after reading the request
        Tunnel               // a CONNECT proxy's tunnel: 200, then relays to the target on 127.0.0.1
    };

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    Mode mode = Mode::Answer;
    // The server waits this long before answering (the test itself never waits).
    std::chrono::milliseconds delay{0};

    static HttpReply json(int status, std::string body);
    static HttpReply empty(int status);
    static HttpReply closeWithoutAnswer();
    static HttpReply truncated(int status, std::string body);
    static HttpReply held(int status, std::string body);
    static HttpReply raw(std::string bytes);
    static HttpReply reset();
    static HttpReply tunnel();
    HttpReply& header(std::string name, std::string value);
};

// A request exactly as it arrived.
struct RecordedRequest {
    std::string method;
    std::string target;  // the raw request target: path and query, as sent
    std::string path;    // the target before "?"
    std::string query;   // after "?"
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;    // the exact bytes

    bool hasHeader(const std::string& name) const;
    // The first value of the header (names compare case-insensitively); empty if absent.
    std::string header(const std::string& name) const;
};

// A certificate authority and a server certificate it signed, both made for one test.
struct TestCertificates {
    std::string caPem;
    std::string certificatePem;
    std::string keyPem;

    // The server certificate names the DNS names and, when asked, the address 127.0.0.1.
    static TestCertificates make(const std::vector<std::string>& dnsNames, bool loopbackAddress);
};

// A scripted HTTP/1.1 server on 127.0.0.1 with an ephemeral port, plain or TLS. One
// request per connection, each on its own thread. Replies come from a script per
// (method, path): the queued replies in order, the last one repeating; other requests
// get the fallback reply. As a proxy, a CONNECT's path is its authority
// ("127.0.0.1:<port>").
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    explicit LoopbackHttpServer(const TestCertificates& tls);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>/" (https for a TLS server).
    std::string baseUrl() const;

    // path: the raw path as it arrives, without the query.
    void on(const std::string& method, const std::string& path, HttpReply reply);
    // The answer to requests no script names (404 with an empty body unless set).
    void otherwise(HttpReply reply);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    // Blocks until count requests have arrived (or the server stops).
    void waitForRequests(size_t count) const;
    // The most requests that were being answered at once.
    int maxConcurrent() const;
    // TLS handshakes the client gave up on.
    int failedHandshakes() const;
    // Lets held replies go.
    void releaseHeld();

private:
    void start();

    struct State;
    std::unique_ptr<State> m_state;
};

// A port on 127.0.0.1 that is listened on and never served, as a server whose process
// stopped: the system completes each connection and takes the request into its buffers,
// and nothing ever answers. Full, its queue takes no connection at all: an attempt goes
// unanswered, as to a host that is not reached.
class SilentListener {
public:
    enum class Queue { Open, Full };
    // port 0 takes a free one.
    explicit SilentListener(int port = 0, Queue queue = Queue::Open);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/".
    std::string baseUrl() const;

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};

} // namespace testsupport
