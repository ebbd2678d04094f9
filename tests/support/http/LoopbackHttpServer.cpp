#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/pem.h>
#include <openssl/ssl.h>

#include "LoopbackCertificates.h"

namespace testsupport {
namespace {

// Once this many bytes have arrived without a blank line, the request read fails.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Unlisted codes still go out with their number, for example "HTTP/1.1 418 Status".
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool sendAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error rather than raise SIGPIPE.
        // Short sends loop until every byte is out, EINTR is retried, and a return of 0 counts as
        // failure.
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Copies bytes both ways until either end closes (or the server, stopping, shuts them).
void relay(int a, int b)
{
    // poll waits with no timeout, so only a peer closing or the server shutting the sockets ends
    // the relay.
    struct pollfd ends[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    char buffer[16384];
    for (;;) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].revents == 0)
                continue;
            // A hang-up or error also sets revents. recv then returns 0 or -1, and the relay stops
            // in both directions.
            const ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(ends[1 - i].fd, buffer, static_cast<size_t>(n)))
                return;
        }
    }
}

// A plain or TLS connection.
class Connection {
public:
    Connection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    // The Connection owns both the TLS session and the descriptor. It sends the TLS close before
    // freeing the session and closing the socket.
    ~Connection()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Bytes read, 0 at the end, -1 on an error.
    long read(char* buffer, size_t size)
    {
        if (m_ssl) {
            // SSL_read takes an int, so the size is capped at 1<<30. A clean TLS close maps to 0
            // and every other failure to -1.
            int n = SSL_read(m_ssl, buffer, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            return n > 0 ? n : (SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
        }
        for (;;) {
            ssize_t n = ::recv(m_fd, buffer, size, 0);
            if (n < 0 && errno == EINTR)
                continue;
            return n;
        }
    }

    bool write(const std::string& bytes)
    {
        if (!m_ssl)
            return sendAll(m_fd, bytes.data(), bytes.size());
        size_t done = 0;
        while (done < bytes.size()) {
            // Loops until every byte is written, and gives up on the first return of zero or less.
            const int n = SSL_write(m_ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // The close that follows resets the connection: no TLS close, no orderly end.
    void abortOnClose()
    {
        // A linger of {on, 0 seconds} makes close send a reset instead of an orderly end. The
        // session is freed without SSL_shutdown, so the destructor only closes the descriptor.
        struct linger abort = {1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }

    int fd() const { return m_fd; }

private:
    int m_fd;
    SSL* m_ssl;
};

// Reads one request; false when the connection ended before a whole one came.
bool readRequest(Connection& connection, RecordedRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    // Reads until the blank line. Body bytes that arrive in the same reads stay in data and are
    // kept as the start of the body.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes)
            return false;
        long n = connection.read(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }

    size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    // The target lies between the first and the last space. For example, "GET /x?y=1 HTTP/1.1"
    // gives method GET, path /x and query y=1.
    const size_t secondSpace = requestLine.rfind(' ');
    // A line with a single space finds it both times and is refused.
    if (firstSpace == std::string::npos || secondSpace == firstSpace)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);

    size_t position = lineEnd + 2;
    while (position < headerEnd) {
        size_t end = data.find("\r\n", position);
        const std::string line = data.substr(position, end - position);
        position = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // Only leading spaces and tabs are trimmed from the value.
        value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
        request.headers.emplace_back(line.substr(0, colon), value);
    }

    // Answers 100 Continue before reading the body, so a client that waits for it goes on to send
    // the body.
    if (lower(request.header("Expect")) == "100-continue" && !connection.write("HTTP/1.1 100 Continue\r\n\r\n"))
        return false;
    size_t length = 0;
    const std::string lengthText = request.header("Content-Length");
    // A missing Content-Length means no body, and unparsable text reads as 0. Chunked bodies are
    // not read.
    if (!lengthText.empty())
        length = static_cast<size_t>(std::strtoull(lengthText.c_str(), nullptr, 10));
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length) {
        long n = connection.read(buffer, std::min(sizeof buffer, length - request.body.size()));
        if (n <= 0)
            return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    // Drops any bytes beyond the stated length that came in with the header reads.
    request.body.resize(length);
    return true;
}

std::string responseText(const HttpReply& reply)
{
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    for (const auto& header : reply.headers)
        text += header.first + ": " + header.second + "\r\n";
    // Interim replies below 200 and 204 carry no length. A truncated reply still states the full
    // length while sending only the first half, so a 10-byte body sends 5 bytes and the client
    // sees a short body.
    if (reply.status != 204 && reply.status >= 200)
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // Each connection answers a single request and then closes.
    text += "Connection: close\r\n\r\n";
    if (reply.mode == HttpReply::Mode::TruncateBody)
        text += reply.body.substr(0, reply.body.size() / 2);
    else if (reply.status != 204)
        text += reply.body;
    return text;
}

} // namespace

HttpReply HttpReply::json(int status, std::string body)
{
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.emplace_back("Content-Type", "application/json");
    return reply;
}

HttpReply HttpReply::empty(int status)
{
    HttpReply reply;
    reply.status = status;
    return reply;
}

namespace {

HttpReply replyOfMode(HttpReply::Mode mode)
{
    HttpReply reply;
    reply.mode = mode;
    return reply;
}

} // namespace

HttpReply HttpReply::closeWithoutAnswer() { return replyOfMode(Mode::CloseWithoutAnswer); }

HttpReply HttpReply::truncated(int status, std::string body)
{
    HttpReply reply = json(status, std::move(body));
    reply.mode = Mode::TruncateBody;
    return reply;
}

HttpReply HttpReply::held(int status, std::string body)
{
    HttpReply reply = json(status, std::move(body));
    reply.mode = Mode::Hold;
    return reply;
}

HttpReply HttpReply::raw(std::string bytes)
{
    HttpReply reply = replyOfMode(Mode::Raw);
    reply.body = std::move(bytes);
    return reply;
}

HttpReply HttpReply::reset() { return replyOfMode(Mode::Reset); }

HttpReply HttpReply::tunnel() { return replyOfMode(Mode::Tunnel); }

HttpReply& HttpReply::header(std::string name, std::string value)
{
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    const std::string wanted = lower(name);
    for (const auto& header : headers)
        if (lower(header.first) == wanted)
            return true;
    return false;
}

std::string RecordedRequest::header(const std::string& name) const
{
    const std::string wanted = lower(name);
    for (const auto& header : headers)
        if (lower(header.first) == wanted)
            return header.second;
    return std::string();
}

TestCertificates TestCertificates::make(const std::vector<std::string>& dnsNames, bool loopbackAddress)
{
    const loopbacktls::Certificates made = loopbacktls::make(dnsNames, loopbackAddress);
    return TestCertificates{made.caPem, made.certificatePem, made.keyPem};
}

struct LoopbackHttpServer::State {
    int listener = -1;
    int port = 0;
    SSL_CTX* tls = nullptr;
    std::thread acceptor;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    std::condition_variable released;
    mutable std::condition_variable arrived;
    bool heldReleased = false;
    // Each (method, path) pair keeps its own queue of replies, in the order they were added by
    // on().
    std::map<std::pair<std::string, std::string>, std::deque<HttpReply>> script;
    HttpReply fallback = HttpReply::empty(404);
    std::vector<RecordedRequest> recorded;
    std::vector<std::thread> handlers;
    std::vector<int> openSockets;
    // answering counts handlers between taking a reply and sending it, and maxAnswering records
    // its peak.
    int answering = 0;
    int maxAnswering = 0;
    int failedHandshakes = 0;

    void acceptLoop();
    void handle(int fd);
    HttpReply nextReply(const RecordedRequest& request);
    void answer(Connection& connection, const HttpReply& reply, const RecordedRequest& request);
    void tunnel(Connection& client, const std::string& authority);
};

void LoopbackHttpServer::State::answer(Connection& connection, const HttpReply& reply, const RecordedRequest& request)
{
    switch (reply.mode) {
    case HttpReply::Mode::CloseWithoutAnswer:
        // The Connection's destructor then closes the socket with no bytes sent.
        return;
    case HttpReply::Mode::Raw:
        connection.write(reply.body);
        return;
    case HttpReply::Mode::Reset:
        connection.abortOnClose();
        return;
    case HttpReply::Mode::Tunnel:
        tunnel(connection, request.path);
        return;
    default:
        connection.write(responseText(reply));
    }
}

// Plain servers only: the tunnel relays the client's socket as it is.
void LoopbackHttpServer::State::tunnel(Connection& client, const std::string& authority)
{
    const size_t colon = authority.rfind(':');
    // The port is taken from the text after the last colon, and a missing or non-numeric port
    // becomes 0, which leads to a 502. The host part is ignored and the connection always goes to
    // 127.0.0.1.
    const int port = colon == std::string::npos ? 0 : std::atoi(authority.c_str() + colon + 1);
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Registered so that the destructor's shutdown also ends a relay that is blocked on this
        // socket.
        if (upstream >= 0)
            openSockets.push_back(upstream);
    }
    struct sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (upstream >= 0 && port > 0 && port < 65536 && !stopping.load() &&
        ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        client.write("HTTP/1.1 200 Connection established\r\n\r\n"))
        relay(client.fd(), upstream);
    else
        client.write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    if (upstream < 0)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), upstream), openSockets.end());
    ::close(upstream);
}

HttpReply LoopbackHttpServer::State::nextReply(const RecordedRequest& request)
{
    // The last reply in a queue is kept rather than popped, so on() with A then B answers A, then
    // B for every later request to that method and path.
    auto found = script.find({request.method, request.path});
    if (found == script.end() || found->second.empty())
        return fallback;
    HttpReply reply = found->second.front();
    if (found->second.size() > 1)
        found->second.pop_front();
    return reply;
}

void LoopbackHttpServer::State::acceptLoop()
{
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Shutting the listener down ends the wait.
            if (stopping.load() || errno != EINTR)
                break;
            continue;
        }
        // Holding the lock means the destructor either sees this fd in openSockets or this loop
        // sees stopping. Every handler thread is also registered before the destructor takes the
        // list.
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping.load()) {
            ::close(fd);
            break;
        }
        openSockets.push_back(fd);
        handlers.emplace_back(&State::handle, this, fd);
    }
}

void LoopbackHttpServer::State::handle(int fd)
{
    SSL* ssl = nullptr;
    if (tls) {
        ssl = SSL_new(tls);
        SSL_set_fd(ssl, fd);
        // The handshake runs on the handler thread, and a failed one is counted and its socket
        // dropped.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            std::lock_guard<std::mutex> lock(mutex);
            ++failedHandshakes;
            openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), fd), openSockets.end());
            ::close(fd);
            return;
        }
    }
    {
        Connection connection(fd, ssl);
        RecordedRequest request;
        if (readRequest(connection, request)) {
            HttpReply reply;
            {
                std::unique_lock<std::mutex> lock(mutex);
                recorded.push_back(request);
                arrived.notify_all();
                reply = nextReply(request);
                maxAnswering = std::max(maxAnswering, ++answering);
                if (reply.delay.count() > 0)
                    released.wait_for(lock, reply.delay, [this] { return stopping.load(); });
                if (reply.mode == HttpReply::Mode::Hold)
                    released.wait(lock, [this] { return heldReleased || stopping.load(); });
                // Counted down before the answer leaves, so that a client's next
                // request can never overlap this one in the count.
                --answering;
            }
            // Once stopping is set, nothing is answered.
            if (!stopping.load())
                answer(connection, reply, request);
        }
        // This lock is declared after connection, so it is released first and fd leaves
        // openSockets before Connection closes it. The destructor therefore never shuts a
        // descriptor number that has already been reused.
        std::lock_guard<std::mutex> lock(mutex);
        openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), fd), openSockets.end());
    }
}

LoopbackHttpServer::LoopbackHttpServer() : m_state(new State()) { start(); }

void LoopbackHttpServer::start()
{
    // TLS writes to a client that hung up would otherwise end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    State& state = *m_state;
    state.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(state.listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname reads the chosen one back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (state.listener < 0 || ::bind(state.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state.listener, 64) != 0 ||
        ::getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback server: no socket");
    state.port = ntohs(address.sin_port);
    // The acceptor starts only after the port is known.
    state.acceptor = std::thread(&State::acceptLoop, &state);
}

LoopbackHttpServer::LoopbackHttpServer(const TestCertificates& tls) : m_state(new State())
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certificateBio = BIO_new_mem_buf(tls.certificatePem.data(), static_cast<int>(tls.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(tls.keyPem.data(), static_cast<int>(tls.keyPem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey keep their own references, so the local
    // objects and BIOs are freed whether or not loading succeeded.
    const bool ok = context && certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);
    if (!ok) {
        SSL_CTX_free(context);
        throw std::runtime_error("loopback server: the certificate was refused");
    }
    // Set before start, so every handler sees the TLS context from its first connection onward.
    m_state->tls = context;
    start();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    State& state = *m_state;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Setting stopping and shutting the sockets under the lock orders this against acceptLoop
        // and handle registering sockets.
        state.stopping.store(true);
        for (int fd : state.openSockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    ::shutdown(state.listener, SHUT_RDWR);
    // Wakes handlers waiting out a delay or a hold, and any waitForRequests caller.
    state.released.notify_all();
    state.arrived.notify_all();
    // The acceptor is joined first so that no handler can be added after the swap. The handlers
    // are then joined outside the lock, because each one takes the mutex on its way out.
    state.acceptor.join();
    std::vector<std::thread> handlers;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        handlers.swap(state.handlers);
    }
    for (std::thread& handler : handlers)
        handler.join();
    ::close(state.listener);
    // The context is null for a plain server, which SSL_CTX_free accepts.
    SSL_CTX_free(state.tls);
}

int LoopbackHttpServer::port() const { return m_state->port; }

std::string LoopbackHttpServer::baseUrl() const
{
    // The host is the literal loopback address, so an https client that checks names needs
    // certificates made with the loopback address.
    return std::string(m_state->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_state->port) + "/";
}

void LoopbackHttpServer::on(const std::string& method, const std::string& path, HttpReply reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Appends to the queue for this pair, so replies are handed out in the order they were added.
    m_state->script[{method, path}].push_back(std::move(reply));
}

void LoopbackHttpServer::otherwise(HttpReply reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Also answers a scripted pair whose queue is empty.
    m_state->fallback = std::move(reply);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->recorded;
}

size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->recorded.size();
}

void LoopbackHttpServer::waitForRequests(size_t count) const
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // Returns once at least count requests have been recorded, or when the server is stopping,
    // whichever comes first.
    m_state->arrived.wait(lock, [this, count] { return m_state->recorded.size() >= count || m_state->stopping.load(); });
}

int LoopbackHttpServer::maxConcurrent() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->maxAnswering;
}

int LoopbackHttpServer::failedHandshakes() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->failedHandshakes;
}

void LoopbackHttpServer::releaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // The flag stays set, so every held reply that comes later passes without waiting.
        m_state->heldReleased = true;
    }
    m_state->released.notify_all();
}

SilentListener::SilentListener(int port, Queue queue)
{
    struct sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_listener >= 0)
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A backlog of none still queues one connection; the filler takes that place.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, queue == Queue::Full ? 0 : 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("silent listener: no socket on port " + std::to_string(port));
    }
    // Read back so that a request for port 0 reports the port actually bound.
    m_port = ntohs(address.sin_port);
    if (queue == Queue::Full) {
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The filler connects and is never accepted, so it keeps the queue's only place taken.
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (m_filler >= 0)
                ::close(m_filler);
            ::close(m_listener);
            throw std::runtime_error("silent listener: its queue could not be filled");
        }
    }
}

SilentListener::~SilentListener()
{
    // The filler is closed before the listener, and only when one was made.
    if (m_filler >= 0)
        ::close(m_filler);
    ::close(m_listener);
}

std::string SilentListener::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

} // namespace testsupport
