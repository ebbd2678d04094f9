#include "Network/QuvHttpClient.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "host/AtomicFile.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "platform/CCCommon.h"

using namespace cc;

std::string strCookieFilename;

QuvHttpClient* QuvHttpClient::s_instance = nullptr;
long QuvHttpClient::s_connectTimeoutMs = 30000;
long QuvHttpClient::s_transferTimeoutMs = 60000;
std::string QuvHttpClient::s_extraCAFile;

// What the worker needs of a request: plain data, copied on the main thread.
struct QuvHttpClient::Transfer {
    uint64_t id = 0;
    int method = QuvHttpRequest::kHttpUnknown;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::string cookieJar;
    std::string extraCAFile;
    long connectTimeoutMs = 0;
    long transferTimeoutMs = 0;
};

struct QuvHttpClient::TransferResult {
    uint64_t id = 0;
    int status = QuvHttpResponse::kNotSent;
    bool succeeded = false;
    std::vector<char> body;
    std::vector<char> headers;
    std::string errorText;
    std::string proxyWords;
    // The transfer ran out of time (to connect, or for the whole exchange).
    bool timedOut = false;
};

struct QuvHttpClient::Worker {
    std::mutex mutex;
    std::condition_variable wake;      // a request was queued, or quit
    std::condition_variable finishedCv; // a result was queued, or the worker went idle
    std::deque<Transfer> requests;
    std::deque<TransferResult> finished;
    size_t transferring = 0;
    std::atomic<bool> quit{false};
    std::thread thread;

    void run();
};

namespace {

constexpr size_t kMaxHeaderBytes = size_t(1) << 20;
constexpr size_t kMaxCookieJarBytes = size_t(1) << 20;

// Serialises the jar's read-compare-write against other writers in this process.
std::mutex& jarMutex()
{
    static std::mutex* s_mutex = new std::mutex();
    return *s_mutex;
}

struct Sink {
    std::vector<char>* bytes;
    size_t limit;
    bool overflowed;
};

size_t appendBytes(char* data, size_t size, size_t count, void* userdata)
{
    Sink* sink = static_cast<Sink*>(userdata);
    const size_t n = size * count;
    if (n > sink->limit - sink->bytes->size()) {
        sink->overflowed = true;
        return 0;  // stops the transfer with a write error
    }
    sink->bytes->insert(sink->bytes->end(), data, data + n);
    return n;
}

int abortWhenQuitting(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(clientp)->load() ? 1 : 0;
}

// The jar as it was when a transfer began, so that the transfer writes its cookies
// back only over that same file: a logout that empties the jar meanwhile wins.
struct JarState {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {0, 0};
    std::string bytes;

    bool sameFileAs(const JarState& other) const
    {
        return exists == other.exists &&
               (!exists || (inode == other.inode && size == other.size &&
                            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec));
    }
};

JarState statJar(const std::string& path)
{
    JarState state;
    struct stat info;
    // The jar itself: a link is no jar, and is replaced by the first save.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        state.exists = true;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.modified = info.st_mtim;
    }
    return state;
}

JarState readJar(const std::string& path)
{
    std::lock_guard<std::mutex> lock(jarMutex());
    JarState state = statJar(path);
    if (state.exists && !host::readPrivateFile(path, kMaxCookieJarBytes, state.bytes))
        state.bytes.clear();
    return state;
}

void loadCookies(CURL* handle, const std::string& jar)
{
    size_t start = 0;
    while (start < jar.size()) {
        size_t end = jar.find('\n', start);
        if (end == std::string::npos)
            end = jar.size();
        std::string line = jar.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && (line[0] != '#' || line.compare(0, 10, "#HttpOnly_") == 0))
            curl_easy_setopt(handle, CURLOPT_COOKIELIST, line.c_str());
        start = end + 1;
    }
}

void saveCookies(CURL* handle, const std::string& path, const JarState& before)
{
    struct curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return;
    std::string text = "# Netscape HTTP Cookie File\n";
    for (struct curl_slist* item = cookies; item; item = item->next)
        text.append(item->data).push_back('\n');
    curl_slist_free_all(cookies);

    std::lock_guard<std::mutex> lock(jarMutex());
    if (!statJar(path).sameFileAs(before) || text == before.bytes)
        return;
    // The jar holds the session: readable by its owner only.
    host::writeFileAtomically(path, text.data(), text.size(), 0600);
}

// libcurl drops a custom header with nothing after the colon; "Name;" sends it empty.
std::string headerForCurl(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.find_first_not_of(" \t", colon + 1) != std::string::npos)
        return line;
    return line.substr(0, colon) + ";";
}

class Transfer {
public:
    Transfer() : m_handle(curl_easy_init()), m_headers(nullptr) {}
    ~Transfer()
    {
        if (m_handle)
            curl_easy_cleanup(m_handle);
        curl_slist_free_all(m_headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* handle() const { return m_handle; }
    bool appendHeader(const std::string& line)
    {
        struct curl_slist* list = curl_slist_append(m_headers, line.c_str());
        if (!list)
            return false;
        m_headers = list;
        return true;
    }
    struct curl_slist* headers() const { return m_headers; }

private:
    CURL* m_handle;
    struct curl_slist* m_headers;
};

CURLcode addExtraAuthorities(CURL*, void* sslContext, void* pemFile)
{
    return QuvHttpClient::addTrustedAuthorities(sslContext, *static_cast<const std::string*>(pemFile))
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

// What of the request went out and what came back, hop by hop (redirects followed,
// proxy tunnels), read from the heads libcurl reports on the wire.
struct Exchange {
    bool requestSent = false;   // a head of the request itself went out on some hop
    bool onRequestHop = false;  // the last head out was the request's, not a proxy CONNECT
    bool toForwardProxy = false; // that head named the whole URL: it went to a forward proxy
    int finalStatus = 0;        // the last hop's final status; 0 while none came
    int answeredHops = 0;       // hops of the request that gave a final status
    int proxyRefusal = 0;       // the status of a proxy's own refusal on the last hop
    std::string proxyWords;     // and the words after it
};

bool startsWith(const char* data, size_t size, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// The printable words of a status line after its code, a few at most.
std::string statusWords(const char* from, const char* end)
{
    constexpr size_t kMostWords = 80;
    std::string words;
    for (; from != end && words.size() < kMostWords && *from != '\r' && *from != '\n'; ++from)
        if (*from >= 0x20 && *from < 0x7f && !(words.empty() && *from == ' '))
            words.push_back(*from);
    return words;
}

int traceExchange(CURL*, curl_infotype type, char* data, size_t size, void* userdata)
{
    Exchange* exchange = static_cast<Exchange*>(userdata);
    const char* const end = data + size;
    if (type == CURLINFO_HEADER_OUT) {
        // A new hop begins: whatever the previous one answered is not the answer.
        // A CONNECT reaches only the proxy; nothing of the request goes out with it.
        exchange->onRequestHop = !startsWith(data, size, "CONNECT ");
        exchange->requestSent = exchange->requestSent || exchange->onRequestHop;
        // "GET http://host/path HTTP/1.1": only a forward proxy is sent the whole URL.
        const char* target = std::find(static_cast<const char*>(data), end, ' ');
        exchange->toForwardProxy = exchange->onRequestHop && target != end &&
                                   (startsWith(target + 1, size_t(end - target - 1), "http://") ||
                                    startsWith(target + 1, size_t(end - target - 1), "https://"));
        exchange->finalStatus = 0;
        exchange->proxyRefusal = 0;
        exchange->proxyWords.clear();
    } else if (type == CURLINFO_HEADER_IN && startsWith(data, size, "HTTP/")) {
        // "HTTP/1.1 200 OK", "HTTP/2 200": the three digits after the first space.
        // Interim answers (1xx) say nothing of the outcome.
        const char* digit = std::find(static_cast<const char*>(data), end, ' ');
        int status = 0, digits = 0;
        if (digit != end)
            for (++digit; digit != end && digits < 3 && std::isdigit(static_cast<unsigned char>(*digit)); ++digit, ++digits)
                status = status * 10 + (*digit - '0');
        if (digits != 3 || status < 200)
            return 0;
        // A proxy's own refusal: of the tunnel, or a forward proxy wanting credentials
        // (a status only a proxy gives). The server saw nothing of the request.
        if (!exchange->onRequestHop ? status >= 300 : exchange->toForwardProxy && status == 407) {
            exchange->proxyRefusal = status;
            exchange->proxyWords = statusWords(digit, end);
        } else if (exchange->onRequestHop) {
            exchange->finalStatus = status;
            ++exchange->answeredHops;
        }
    }
    return 0;
}

template <typename T>
bool set(CURL* handle, CURLoption option, T value)
{
    return curl_easy_setopt(handle, option, value) == CURLE_OK;
}

// libcurl follows the redirects of a GET itself, as GETs.
bool followAsGet(CURL* handle, long redirects)
{
    return set(handle, CURLOPT_FOLLOWLOCATION, 1L) && set(handle, CURLOPT_MAXREDIRS, redirects);
}

bool followable(const char* url)
{
    return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

// A DELETE is sent again only where the server asks for it again (307, 308: method and
// body kept); a 303 sends the client to see the outcome elsewhere, with a GET; a 301 or 302
// stands as the server's answer, since a moved resource is no outcome of the DELETE and the
// DELETE itself is not repeated on its own. Every hop keeps to the redirect limit, and all of
// them together to the transfer's time. Returns the last perform's outcome and counts the
// hops followed here.
CURLcode followDeleteRedirects(CURL* handle, CURLcode code, const QuvHttpClient::Transfer& request, Sink& body,
                               std::chrono::steady_clock::time_point started, long& followed)
{
    while (code == CURLE_OK && followed < QuvHttpClient::kMaxRedirects) {
        long status = 0;
        char* location = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
            (status != 303 && status != 307 && status != 308) ||
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !followable(location))
            return code;
        const std::string next = location;  // the handle's own, until the next perform
        const long spent = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        bool ok = set(handle, CURLOPT_URL, next.c_str()) &&
                  set(handle, CURLOPT_TIMEOUT_MS, std::max(1L, request.transferTimeoutMs - spent));
        if (ok && status == 303)
            ok = set(handle, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr)) && set(handle, CURLOPT_HTTPGET, 1L) &&
                 followAsGet(handle, QuvHttpClient::kMaxRedirects - followed - 1);
        if (!ok)
            return code;
        ++followed;
        // A redirect's own body is not the answer.
        body.bytes->clear();
        code = curl_easy_perform(handle);
        if (status == 303)
            break;
    }
    return code;
}

// Options every transfer needs; false when one cannot be set.
bool configure(CURL* handle, const QuvHttpClient::Transfer& request, char* errorBuffer, Sink& body, Sink& headers,
               Exchange& exchange, std::atomic<bool>& quit)
{
    bool ok = set(handle, CURLOPT_ERRORBUFFER, errorBuffer) && set(handle, CURLOPT_TIMEOUT_MS, request.transferTimeoutMs) &&
              set(handle, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs) && set(handle, CURLOPT_NOSIGNAL, 1L) &&
              set(handle, CURLOPT_SSL_VERIFYPEER, 1L) && set(handle, CURLOPT_SSL_VERIFYHOST, 2L) &&
              set(handle, CURLOPT_PROTOCOLS_STR, "http,https") && set(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
              set(handle, CURLOPT_COOKIEFILE, "") && set(handle, CURLOPT_URL, request.url.c_str()) &&
              set(handle, CURLOPT_WRITEFUNCTION, appendBytes) && set(handle, CURLOPT_WRITEDATA, &body) &&
              set(handle, CURLOPT_HEADERFUNCTION, appendBytes) && set(handle, CURLOPT_HEADERDATA, &headers) &&
              set(handle, CURLOPT_XFERINFOFUNCTION, abortWhenQuitting) && set(handle, CURLOPT_XFERINFODATA, &quit) &&
              set(handle, CURLOPT_NOPROGRESS, 0L) && set(handle, CURLOPT_DEBUGFUNCTION, traceExchange) &&
              set(handle, CURLOPT_DEBUGDATA, &exchange) && set(handle, CURLOPT_VERBOSE, 1L) &&
              set(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Further authorities come on top of the system's: they are added to the context
    // libcurl has filled with its own, since naming them as the CA file would replace
    // the system's bundle. A libcurl without OpenSSL cannot add them and fails the request.
    if (ok && !request.extraCAFile.empty())
        ok = set(handle, CURLOPT_SSL_CTX_FUNCTION, addExtraAuthorities) &&
             set(handle, CURLOPT_SSL_CTX_DATA, const_cast<std::string*>(&request.extraCAFile));
    if (!ok)
        return false;

    // libcurl sends a custom method again on every hop it follows: a DELETE's redirects are
    // followed hop by hop instead (followDeleteRedirects).
    if (request.method == QuvHttpRequest::kHttpGet && !followAsGet(handle, QuvHttpClient::kMaxRedirects))
        return false;
    const curl_off_t size = static_cast<curl_off_t>(request.body.size());
    const char* data = request.body.empty() ? "" : request.body.data();
    switch (request.method) {
    case QuvHttpRequest::kHttpGet:
        return true;
    case QuvHttpRequest::kHttpPost:
        return set(handle, CURLOPT_POST, 1L) && set(handle, CURLOPT_POSTFIELDSIZE_LARGE, size) &&
               set(handle, CURLOPT_POSTFIELDS, data);
    case QuvHttpRequest::kHttpPut:
        return set(handle, CURLOPT_CUSTOMREQUEST, "PUT") && set(handle, CURLOPT_POSTFIELDSIZE_LARGE, size) &&
               set(handle, CURLOPT_POSTFIELDS, data);
    case QuvHttpRequest::kHttpDelete:
        return set(handle, CURLOPT_CUSTOMREQUEST, "DELETE") && set(handle, CURLOPT_POSTFIELDSIZE_LARGE, size) &&
               set(handle, CURLOPT_POSTFIELDS, data);
    default:
        return false;
    }
}

QuvHttpClient::TransferResult perform(const QuvHttpClient::Transfer& request, std::atomic<bool>& quit)
{
    QuvHttpClient::TransferResult result;
    result.id = request.id;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Sink body{&result.body, QuvHttpClient::kMaxResponseBytes, false};
    Sink headers{&result.headers, kMaxHeaderBytes, false};

    Transfer transfer;
    CURL* handle = transfer.handle();
    Exchange exchange;
    bool ok = handle && configure(handle, request, errorBuffer, body, headers, exchange, quit);
    for (size_t i = 0; ok && i < request.headers.size(); ++i)
        ok = transfer.appendHeader(headerForCurl(request.headers[i]));
    if (ok && transfer.headers())
        ok = set(handle, CURLOPT_HTTPHEADER, transfer.headers());
    if (!ok) {
        result.errorText = "the transfer could not be set up";
        return result;
    }

    JarState jar;
    if (!request.cookieJar.empty()) {
        jar = readJar(request.cookieJar);
        loadCookies(handle, jar.bytes);
    }

    const auto started = std::chrono::steady_clock::now();
    CURLcode code = curl_easy_perform(handle);
    long followedHere = 0;
    if (request.method == QuvHttpRequest::kHttpDelete)
        code = followDeleteRedirects(handle, code, request, body, started, followedHere);
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    long status = 0;
    if (exchange.proxyRefusal > 0 && exchange.answeredHops == 0) {
        // The proxy's answer, not the server's: nothing of the request reached it.
        result.status = QuvHttpResponse::kProxyRefused;
        result.proxyWords = exchange.proxyWords;
        result.errorText = "the proxy refused: " + std::to_string(exchange.proxyRefusal) + " " + exchange.proxyWords;
    } else if (exchange.proxyRefusal > 0) {
        // The server answered an earlier hop, and may have applied the request: the proxy
        // refused only the way to the answer.
        result.status = QuvHttpResponse::kAnswerLost;
        result.errorText =
            "the proxy refused a redirect's next hop: " + std::to_string(exchange.proxyRefusal) + " " + exchange.proxyWords;
    } else if (code == CURLE_OK && curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
        result.status = static_cast<int>(status);
        result.succeeded = status == 200;
    } else {
        result.errorText = body.overflowed ? "the response is larger than the limit"
                                           : errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // A redirect followed to a hop that gave no final status (it broke off, or could
        // not be reached at all): the 3xx was an earlier hop's. One to a scheme not taken
        // is not followed, and stands.
        long redirects = 0;
        const bool movedOn = code != CURLE_UNSUPPORTED_PROTOCOL &&
                             curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK &&
                             redirects + followedHere >= exchange.answeredHops;
        // A final status of the last hop, its body cut short, is the server's answer, which
        // cannot be read. Short of one (nothing came, an interim status, a redirect whose
        // next hop gave none), the request on the wire may have been taken; a proxy that
        // closed the tunnel carried none of it.
        if (exchange.finalStatus > 0 && !movedOn)
            result.status = exchange.finalStatus;
        else if (exchange.requestSent)
            result.status = QuvHttpResponse::kAnswerLost;
    }
    // A transfer that broke off leaves no body worth reading, whatever came of it.
    if (!result.errorText.empty())
        result.body.clear();

    if (!request.cookieJar.empty() && !quit.load())
        saveCookies(handle, request.cookieJar, jar);
    return result;
}

} // namespace

void QuvHttpClient::Worker::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit.load() || !requests.empty(); });
        if (quit.load())
            break;
        Transfer request = std::move(requests.front());
        requests.pop_front();
        ++transferring;
        lock.unlock();
        TransferResult result = perform(request, quit);
        lock.lock();
        --transferring;
        const bool timedOut = result.timedOut;
        finished.push_back(std::move(result));
        // The server gave no answer in time: the requests waiting behind this one end now,
        // unsent, rather than each spending its own timeout on the silence. A request sent
        // from here on tries the server again.
        if (timedOut && !quit.load()) {
            for (const Transfer& waiting : requests) {
                TransferResult unsent;
                unsent.id = waiting.id;
                unsent.errorText = "not sent: the server did not answer an earlier request in time";
                finished.push_back(std::move(unsent));
            }
            requests.clear();
        }
        finishedCv.notify_all();
    }
    finishedCv.notify_all();
}

QuvHttpClient* QuvHttpClient::getInstance()
{
    if (!s_instance)
        s_instance = new QuvHttpClient();
    return s_instance;
}

void QuvHttpClient::destroyInstance()
{
    QuvHttpClient* client = s_instance;
    if (!client)
        return;
    s_instance = nullptr;
    client->stopWorker();
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(client);
    client->release();
}

QuvHttpClient::QuvHttpClient() : m_nextTransferId(0), m_pendingCount(0)
{
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    scheduler->scheduleSelector(schedule_selector(QuvHttpClient::dispatchResponseCallbacks), this, 0, false);
    // Runs only while a response may be waiting.
    scheduler->pauseTarget(this);
}

QuvHttpClient::~QuvHttpClient()
{
    stopWorker();
    if (s_instance == this)
        s_instance = nullptr;
}

bool QuvHttpClient::addTrustedAuthorities(void* sslContext, const std::string& pemFile)
{
    X509_STORE* store = sslContext ? SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext)) : nullptr;
    BIO* file = store ? BIO_new_file(pemFile.c_str(), "r") : nullptr;
    if (!file)
        return false;
    int added = 0;
    while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
        added += X509_STORE_add_cert(store, certificate) == 1;
        X509_free(certificate);
    }
    BIO_free(file);
    // The read that ended the loop leaves an error behind; it must not meet the next call.
    ERR_clear_error();
    return added > 0;
}

bool QuvHttpClient::emptyCookieJar(const std::string& path)
{
    std::lock_guard<std::mutex> lock(jarMutex());
    // Replaced, not truncated: an old jar open to others, or a link, is not written through.
    return host::writeFileAtomically(path, "", 0, 0600);
}

void QuvHttpClient::setTimeouts(long connectMilliseconds, long transferMilliseconds)
{
    s_connectTimeoutMs = std::max(1L, connectMilliseconds);
    s_transferTimeoutMs = std::max(1L, transferMilliseconds);
}

bool QuvHttpClient::startWorker()
{
    if (m_worker)
        return true;
    static const CURLcode s_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (s_curlReady != CURLE_OK) {
        CCLog("HttpRequest: libcurl could not be initialised");
        return false;
    }
    std::unique_ptr<Worker> worker(new Worker());
    try {
        worker->thread = std::thread(&Worker::run, worker.get());
    } catch (const std::exception& error) {
        CCLog("HttpRequest: the worker thread could not start: %s", error.what());
        return false;
    }
    m_worker = std::move(worker);
    return true;
}

void QuvHttpClient::stopWorker()
{
    if (!m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->quit.store(true);
    }
    m_worker->wake.notify_all();
    m_worker->thread.join();
    m_worker.reset();
    // What was never delivered stays undelivered.
    m_inFlight.clear();
    m_pendingCount = 0;
}

void QuvHttpClient::send(QuvHttpRequest* request)
{
    if (!request)
        return;
    Transfer transfer;
    transfer.id = ++m_nextTransferId;
    transfer.method = request->getRequestType();
    transfer.url = request->getUrl();
    transfer.headers = request->getHeaders();
    transfer.body = request->getRequestData();
    transfer.cookieJar = strCookieFilename;
    transfer.extraCAFile = s_extraCAFile;
    transfer.connectTimeoutMs = s_connectTimeoutMs;
    transfer.transferTimeoutMs = s_transferTimeoutMs;

    m_inFlight[transfer.id] = CCRefPtr<QuvHttpRequest>(request);
    if (m_pendingCount++ == 0)
        CCDirector::sharedDirector()->getScheduler()->resumeTarget(this);

    if (!startWorker()) {
        // Answered as a failed transfer on a later frame, so whoever waits is told.
        TransferResult failed;
        failed.id = transfer.id;
        failed.errorText = "the transport could not start";
        m_unsent.push_back(std::move(failed));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->requests.push_back(std::move(transfer));
    }
    m_worker->wake.notify_one();
}

void QuvHttpClient::dispatchResponseCallbacks(float)
{
    TransferResult result;
    bool taken = false;
    if (!m_unsent.empty()) {
        result = std::move(m_unsent.front());
        m_unsent.erase(m_unsent.begin());
        taken = true;
    } else if (m_worker) {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        if (!m_worker->finished.empty()) {
            result = std::move(m_worker->finished.front());
            m_worker->finished.pop_front();
            taken = true;
        }
    }

    if (taken) {
        auto found = m_inFlight.find(result.id);
        CCRefPtr<QuvHttpRequest> request;
        if (found != m_inFlight.end()) {
            request = std::move(found->second);
            m_inFlight.erase(found);
        }
        --m_pendingCount;
        if (request) {
            if (!result.errorText.empty())
                CCLogRefusal("HttpRequest", "failed: %s", result.errorText.c_str());
            CCRefPtr<QuvHttpResponse> response = CCRefPtr<QuvHttpResponse>::adopt(new QuvHttpResponse(request.get()));
            response->setResponseCode(result.status);
            response->setSucceed(result.succeeded);
            response->setResponseData(std::move(result.body));
            response->setResponseHeader(std::move(result.headers));
            response->setErrorBuffer(result.errorText);
            response->setProxyWords(result.proxyWords);
            CCObject* target = request->getTarget();
            SEL_HttpResponse selector = request->getSelector();
            if (target && selector)
                (target->*selector)(this, response.get());
        }
    }

    if (m_pendingCount <= 0) {
        m_pendingCount = 0;
        CCDirector::sharedDirector()->getScheduler()->pauseTarget(this);
    }
}

size_t QuvHttpClient::waitForFinishedResponses(size_t count)
{
    if (!m_worker)
        return m_unsent.size();
    std::unique_lock<std::mutex> lock(m_worker->mutex);
    m_worker->finishedCv.wait(lock, [this, count] {
        const Worker& worker = *m_worker;
        return m_unsent.size() + worker.finished.size() >= count ||
               (worker.requests.empty() && worker.transferring == 0) || worker.quit.load();
    });
    return m_unsent.size() + m_worker->finished.size();
}
