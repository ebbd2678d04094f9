/*
 * Serves HTTP/1.1, plain or over TLS, in front of GameServer. bind() opens the listening socket;
 * run() then blocks on the calling thread, accepts connections and starts one thread per
 * connection. Each connection thread can perform a TLS handshake, reads requests within head, body
 * and time bounds, passes each one to GameServer::handle and writes back the JSON reply, looping
 * while keep-alive holds. State is shared between the accepting thread and the connection threads:
 * the stop and hold flags are atomics, while the open count, the finished threads and the held
 * requests are guarded by one mutex. stop() makes run() return once every connection has ended,
 * and while holding is set, requests are queued for takeHeldRequests() instead of being answered.
 */
#include "HttpFront.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "GameServer.h"

namespace standin {

namespace {

using Clock = std::chrono::steady_clock;

// What one connection may send and how long it may take: a request head is at most
// 16 KiB and must arrive whole within 10 s of its first byte (a client trickling a byte
// a second is cut off), an idle connection is closed after 5 s, and at most 512
// connections are served at once, each on its own thread, so idle or slow clients never
// hold up a prompt one.
constexpr size_t kMaxHeadBytes = 16 * 1024;
// Measured from the first byte of a head. The body is read against the same deadline, so the whole
// request shares the 10 s.
constexpr auto kRequestDeadline = std::chrono::seconds(10);
constexpr auto kIdleTimeout = std::chrono::seconds(5);
// The whole reply must be written within this time from the start of writeAll.
constexpr auto kWriteDeadline = std::chrono::seconds(10);
constexpr size_t kMaxConnections = 512;
// Every wait is cut into polls of this length, so the stop flag and the deadlines are checked
// again at least this often.
constexpr int kPollSliceMs = 200;

// Any status not listed here is sent with the reason "Status".
const char* reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The cast to unsigned char is needed because tolower on a negative char value is undefined.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips only spaces and tabs; a string made of nothing but those becomes empty.
std::string trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// One accepted connection, plain or TLS, read and written with deadlines.
class Connection {
public:
    // Owns both the socket and the TLS object from here on. The destructor sends a TLS shutdown,
    // frees the TLS object and closes the socket.
    Connection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    ~Connection()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        close(m_fd);
    }

    // Waits for bytes until the deadline or the stop flag; false when none can come.
    bool readSome(std::string& into, Clock::time_point deadline, const std::atomic<bool>& stopping)
    {
        char buffer[4096];
        while (!stopping) {
            // Bytes already decrypted inside OpenSSL would not wake poll on the socket, so they
            // are taken first.
            if (m_ssl && SSL_pending(m_ssl) > 0) {
                const int n = SSL_read(m_ssl, buffer, sizeof buffer);
                if (n <= 0)
                    return false;
                into.append(buffer, static_cast<size_t>(n));
                return true;
            }
            if (Clock::now() >= deadline)
                return false;
            pollfd waiting{m_fd, POLLIN, 0};
            const int ready = poll(&waiting, 1, kPollSliceMs);
            // EINTR counts like an empty slice, and the loop checks the deadline again.
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            if (m_ssl) {
                const int n = SSL_read(m_ssl, buffer, sizeof buffer);
                if (n > 0) {
                    into.append(buffer, static_cast<size_t>(n));
                    return true;
                }
                const int error = SSL_get_error(m_ssl, n);
                // Only part of a TLS record has arrived, or OpenSSL wants to write first; the loop
                // polls again.
                if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                    continue;
                return false;
            }
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                into.append(buffer, static_cast<size_t>(n));
                return true;
            }
            // EAGAIN is expected because accepted sockets are non-blocking. A return of 0 means
            // the peer closed, which is reported as false.
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return false;
        }
        return false;
    }

    // Keeps writing partial chunks until all bytes are sent. It returns false on error, on stop or
    // at the write deadline. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
    bool writeAll(const std::string& bytes, const std::atomic<bool>& stopping)
    {
        const Clock::time_point deadline = Clock::now() + kWriteDeadline;
        size_t done = 0;
        while (done < bytes.size() && !stopping && Clock::now() < deadline) {
            if (m_ssl) {
                const int n = SSL_write(m_ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
                if (n > 0) {
                    done += static_cast<size_t>(n);
                    continue;
                }
                const int error = SSL_get_error(m_ssl, n);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                    return false;
            } else {
                const ssize_t n = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (n > 0) {
                    done += static_cast<size_t>(n);
                    continue;
                }
                if (n < 0 && errno != EINTR && errno != EAGAIN)
                    return false;
            }
            // After a would-block it waits up to one slice for the socket to become writable. The
            // poll result is ignored because the loop condition checks the deadline.
            pollfd waiting{m_fd, POLLOUT, 0};
            poll(&waiting, 1, kPollSliceMs);
        }
        return done == bytes.size();
    }

    // After a refusal: the reply is sent, then what the client still sends is read and
    // dropped for a moment, so that closing does not reset the connection before the
    // client has read the reply.
    void lingerAfterRefusal()
    {
        // Only a plain socket is half-closed here. A TLS connection gets its shutdown in the
        // destructor.
        if (!m_ssl)
            shutdown(m_fd, SHUT_WR);
        char buffer[4096];
        size_t drained = 0;
        // Waits at most five slices, about one second, and drains at most 256 KiB. It reads raw
        // bytes with recv even under TLS, and stops early when the peer closes or an error occurs.
        for (int slice = 0; slice < 5 && drained < 256 * 1024; ++slice) {
            pollfd waiting{m_fd, POLLIN, 0};
            if (poll(&waiting, 1, kPollSliceMs) <= 0)
                continue;
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            drained += static_cast<size_t>(n);
        }
    }

private:
    int m_fd;
    SSL* m_ssl;
};

struct Request {
    std::string method;
    std::string target;
    std::string cookie;
    std::string body;
    // Overwritten from the request version; a Connection header can then change it in either
    // direction.
    bool keepAlive = true;
};

} // namespace

// One State is shared by the accepting thread and every connection thread. stopping is set by
// stop(), accepting is read by running(), and holding is set by holdRequests(). open, finished and
// held change only under mutex, and changed is signalled each time a connection thread ends.
struct HttpFront::State {
    explicit State(GameServer& game) : game(game) {}

    GameServer& game;
    SSL_CTX* tlsContext = nullptr;
    int listener = -1;
    std::string host;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> accepting{false};
    std::atomic<bool> holding{false};
    std::vector<ServerRequest> held;  // under the mutex

    std::mutex mutex;
    std::condition_variable changed;
    size_t open = 0;
    std::list<std::thread> finished;  // threads that ended, to be joined

    void serve(int fd);
    // Reads one request; 0 with `request` filled, an HTTP status to refuse it with, or -1
    // when the connection is to be closed without a reply.
    int readRequest(Connection& connection, std::string& pending, Request& request);
    std::string render(const ServerReply& reply, bool keepAlive) const;
};

// A 204 reply gets Content-Length 0 and no type or body; every other status is sent as JSON. The
// Set-Cookie header is added only when the reply carries one.
std::string HttpFront::State::render(const ServerReply& reply, bool keepAlive) const
{
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    if (!reply.setCookie.empty())
        out += "Set-Cookie: " + reply.setCookie + "\r\n";
    const bool withBody = reply.status != 204;
    if (withBody)
        out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + std::to_string(withBody ? reply.body.size() : 0) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (withBody)
        out += reply.body;
    return out;
}

// pending lives for the whole connection, so bytes that arrive after one request begin the next.
// When pending is not empty, the head has already started and the 10 s deadline applies at once.
int HttpFront::State::readRequest(Connection& connection, std::string& pending, Request& request)
{
    // The head: idle until its first byte, then whole within the request deadline.
    Clock::time_point deadline = Clock::now() + kIdleTimeout;
    bool started = !pending.empty();
    if (started)
        deadline = Clock::now() + kRequestDeadline;
    size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        // The size is checked before each read, so the buffer can grow one read past the bound
        // before being refused. The check after the loop catches a terminator found beyond the
        // bound.
        if (pending.size() > kMaxHeadBytes)
            return 431;
        if (!connection.readSome(pending, deadline, stopping))
            return -1;
        if (!started) {
            started = true;
            deadline = Clock::now() + kRequestDeadline;
        }
    }
    if (headEnd > kMaxHeadBytes)
        return 431;
    const std::string head = pending.substr(0, headEnd);
    // The extra four drop the blank line that ends the head, leaving any body at the front of
    // pending.
    pending.erase(0, headEnd + 4);

    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t space1 = requestLine.find(' ');
    // The method runs up to the first space and the version follows the last space; the target is
    // everything in between. A line with a single space gives equal positions and a 400.
    const size_t space2 = requestLine.rfind(' ');
    if (space1 == std::string::npos || space2 == space1)
        return 400;
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    const std::string version = requestLine.substr(space2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return 400;
    // HTTP/1.0 closes by default; HTTP/1.1 keeps the connection open.
    request.keepAlive = version == "HTTP/1.1";

    unsigned long long length = 0;
    bool hasLength = false;
    // Walks the header lines after the request line; any line without a colon refuses the whole
    // request.
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            return 400;
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "content-length") {
            // At most 19 digits keeps stoull from overflowing, since 19 nines is below 2^64. A
            // second Content-Length header, empty or not, is a 400.
            if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string::npos ||
                hasLength)
                return 400;
            length = std::stoull(value);
            hasLength = true;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding header is refused, because bodies are read only by
            // Content-Length.
            return 501;
        } else if (name == "cookie") {
            // Several Cookie headers are joined with "; " into one string.
            request.cookie = request.cookie.empty() ? value : request.cookie + "; " + value;
        } else if (name == "connection") {
            const std::string token = lower(value);
            if (token == "close")
                request.keepAlive = false;
            else if (token == "keep-alive")
                request.keepAlive = true;
        }
    }
    // A body over the bound is refused as soon as it is declared.
    if (length > GameServer::kMaxBodyBytes)
        return 413;
    // The body is read against the deadline started at the head's first byte.
    while (pending.size() < length)
        if (!connection.readSome(pending, deadline, stopping))
            return -1;
    // Bytes beyond the declared length stay in pending for the next request.
    request.body = pending.substr(0, static_cast<size_t>(length));
    pending.erase(0, static_cast<size_t>(length));
    return 0;
}

void HttpFront::State::serve(int fd)
{
    // Runs on the connection's own thread, which owns fd from the start.
    SSL* ssl = nullptr;
    if (tlsContext) {
        ssl = SSL_new(tlsContext);
        if (!ssl) {
            close(fd);
            return;
        }
        SSL_set_fd(ssl, fd);
        // The handshake has the same deadline as a request head.
        const Clock::time_point deadline = Clock::now() + kRequestDeadline;
        // The handshake runs on the non-blocking socket: each SSL_accept that would block waits
        // one slice for the direction OpenSSL asks for.
        for (;;) {
            const int done = SSL_accept(ssl);
            if (done == 1)
                break;
            const int error = SSL_get_error(ssl, done);
            pollfd waiting{fd, static_cast<short>(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
            if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || stopping ||
                Clock::now() >= deadline) {
                // No Connection exists yet, so the TLS object and the socket are released here.
                SSL_free(ssl);
                close(fd);
                return;
            }
            poll(&waiting, 1, kPollSliceMs);
        }
    }
    // From here on, every return closes the connection through the Connection destructor.
    Connection connection(fd, ssl);
    std::string pending;
    while (!stopping) {
        Request request;
        const int refused = readRequest(connection, pending, request);
        if (refused < 0)
            return;
        if (refused > 0) {
            // A 413 gets sub-code 4002 and every other refused status gets 4000. Either way the
            // reply says close and the connection ends.
            const ServerReply reply = refused == 413 ? GameServer::refusal(413, 4002, "请求过大")
                                                     : GameServer::refusal(refused, 4000, "请求无效");
            if (connection.writeAll(render(reply, false), stopping))
                connection.lingerAfterRefusal();
            return;
        }
        ServerRequest call;
        call.method = request.method;
        call.target = request.target;
        call.body = request.body;
        call.cookie = request.cookie;
        // A held request gets no reply. It is queued under the mutex and the connection is closed
        // on return.
        if (holding) {
            std::lock_guard<std::mutex> lock(mutex);
            held.push_back(std::move(call));
            return;
        }
        const ServerReply reply = game.handle(call);
        // The loop ends after a failed write, or after any reply to a request that did not keep
        // the connection alive.
        if (!connection.writeAll(render(reply, request.keepAlive), stopping) || !request.keepAlive)
            return;
    }
}

HttpFront::HttpFront(GameServer& server) : m_state(new State(server)) {}

// Only sets the stop flag. It does not wait for run(), then closes the listener if run() has not
// already done so.
HttpFront::~HttpFront()
{
    stop();
    if (m_state->listener >= 0)
        close(m_state->listener);
    if (m_state->tlsContext)
        SSL_CTX_free(m_state->tlsContext);
}

// Builds a new context that requires at least TLS 1.2 and loads the certificate chain and the PEM
// key, checking that they match. On any failure the OpenSSL error queue is cleared and the earlier
// context is kept. serve() reads tlsContext for each connection, so only connections accepted
// after a successful call use the new one.
bool HttpFront::useTls(const std::string& certificateFile, const std::string& keyFile)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context)
        return false;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        ERR_clear_error();
        SSL_CTX_free(context);
        return false;
    }
    if (m_state->tlsContext)
        SSL_CTX_free(m_state->tlsContext);
    m_state->tlsContext = context;
    return true;
}

// Resolves the host as a passive address with a numeric service and uses the first address that
// both binds and listens, with a backlog of 128. Port 0 lets the system choose; the chosen port is
// read back from getsockname, so port() reports it. stopping is cleared so that a front stopped
// earlier can run again.
bool HttpFront::bind(const std::string& host, int port, std::string& error)
{
    State& state = *m_state;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + host;
        return false;
    }
    int listener = -1;
    for (addrinfo* at = found; at && listener < 0; at = at->ai_next) {
        listener = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (listener < 0)
            continue;
        const int yes = 1;
        // Lets the port be bound again while old connections on it are still in TIME_WAIT.
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listener, at->ai_addr, at->ai_addrlen) != 0 || listen(listener, 128) != 0) {
            close(listener);
            listener = -1;
        }
    }
    freeaddrinfo(found);
    if (listener < 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    // The port field is read from the IPv6 or IPv4 address layout, depending on the family
    // actually bound.
    state.port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                   : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    state.listener = listener;
    state.host = host;
    state.stopping = false;
    return true;
}

int HttpFront::port() const { return m_state->port; }

size_t HttpFront::openConnections() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->open;
}
bool HttpFront::tls() const { return m_state->tlsContext != nullptr; }

std::string HttpFront::baseUrl() const
{
    return std::string(tls() ? "https" : "http") + "://" + m_state->host + ":" + std::to_string(m_state->port) + "/";
}

// Returns false at once when bind() has not succeeded. Otherwise it blocks until stop() and
// returns true only after every connection thread has ended.
bool HttpFront::run()
{
    State& state = *m_state;
    if (state.listener < 0)
        return false;
    std::list<std::thread> running;
    state.accepting = true;
    while (!state.stopping) {
        pollfd waiting{state.listener, POLLIN, 0};
        if (poll(&waiting, 1, kPollSliceMs) <= 0)
            continue;
        // Non-blocking, so that no TLS handshake, read or write can wait past its deadline.
        const int fd = accept4(state.listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        const int yes = 1;
        // Turns off Nagle's algorithm, so small replies are sent at once instead of waiting to be
        // merged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::unique_lock<std::mutex> lock(state.mutex);
        // Threads that ended are joined here, on the accepting thread.
        for (std::thread& done : state.finished)
            done.join();
        state.finished.clear();
        // Over the cap, the new connection is closed without any reply.
        if (state.open >= kMaxConnections) {
            lock.unlock();
            close(fd);
            continue;
        }
        ++state.open;
        // The list node exists before the thread starts, so the thread can hold an iterator to it.
        // The lock above is still held while the thread object is stored into the node, so the
        // thread's splice, which needs the same mutex, cannot move the node before it holds the
        // thread.
        running.emplace_back();
        auto self = std::prev(running.end());
        *self = std::thread([&state, fd, self, &running] {
            state.serve(fd);
            std::lock_guard<std::mutex> guard(state.mutex);
            // splice moves the node, and with it this thread's own std::thread object, into
            // finished without copying. The accepting thread joins it later, once the guard here
            // has been released.
            state.finished.splice(state.finished.end(), running, self);
            --state.open;
            state.changed.notify_all();
        });
    }
    // Each connection thread notices stopping within a slice. run() then waits for the open count
    // to reach zero and joins them all. The listener is set to -1, so bind() must be called again
    // before another run().
    state.accepting = false;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait(lock, [&state] { return state.open == 0; });
    for (std::thread& done : state.finished)
        done.join();
    state.finished.clear();
    close(state.listener);
    state.listener = -1;
    return true;
}

bool HttpFront::running() const { return m_state->accepting; }

// Only sets the flag; run() and each connection loop see it within a poll slice.
void HttpFront::stop() { m_state->stopping = true; }

// Applies to requests read after the change; a request already handed to the game is answered as
// usual.
void HttpFront::holdRequests(bool hold) { m_state->holding = hold; }

std::vector<ServerRequest> HttpFront::takeHeldRequests()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::vector<ServerRequest> taken;
    // Swapping empties the queue, so each held request is handed out only once.
    taken.swap(m_state->held);
    return taken;
}

} // namespace standin
