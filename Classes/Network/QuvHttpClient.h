#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

class QuvHttpRequest;

// Full path of the cookie jar, set at start-up before the first request; empty keeps
// cookies only for the length of one transfer.
extern std::string strCookieFilename;

// The game server's transport: transfers run with libcurl on one worker thread, one
// after another; finished responses are handed back on the main thread by a
// scheduled step, at most one per frame, in the order of send. A transfer that runs out
// of time ends the requests queued behind it at once, as not sent: a server that does not
// answer costs one wait, not one for each request. Requests and responses cross between
// the threads as plain data; the worker never touches engine objects.
class QuvHttpClient : public cc::CCObject {
public:
    static QuvHttpClient* getInstance();
    // Stops the worker (cutting a transfer in flight short) and drops the client;
    // requests not yet delivered get no response. Not from inside a response callback.
    static void destroyInstance();

    // Queues the request (retained until its response has been delivered). Null is
    // ignored.
    void send(QuvHttpRequest* request);

    // The per-frame step: delivers the oldest finished response, if any, to the
    // request's target and selector. Runs only while something is pending.
    void dispatchResponseCallbacks(float delta);

    // Requests sent and not yet delivered.
    int getPendingCount() const { return m_pendingCount; }

    // For tools and tests: blocks until at least count finished responses wait for
    // delivery, or no more can arrive (nothing queued or in transfer). Returns how
    // many wait.
    size_t waitForFinishedResponses(size_t count);

    // Settings, applied to requests sent afterwards.
    static void setTimeouts(long connectMilliseconds, long transferMilliseconds);
    static long getConnectTimeout() { return s_connectTimeoutMs; }
    static long getTransferTimeout() { return s_transferTimeoutMs; }
    // A PEM file of further trusted certificate authorities, on top of the system's.
    static void setExtraCAFile(const std::string& path) { s_extraCAFile = path; }
    static const std::string& getExtraCAFile() { return s_extraCAFile; }
    // Adds the authorities of a PEM file to a TLS context's trust store (an OpenSSL
    // SSL_CTX that already holds the system's); false when the file gives none. Every
    // transfer with an extra CA file runs it on its context.
    static bool addTrustedAuthorities(void* sslContext, const std::string& pemFile);

    // Empties the cookie jar at path (logout). Ordered with the transfers' own writes of
    // the jar, so a transfer in flight cannot put the emptied cookies back.
    static bool emptyCookieJar(const std::string& path);

    // A larger response body fails the request.
    static constexpr size_t kMaxResponseBytes = size_t(16) << 20;
    // Redirects followed: a GET's, as GETs; a DELETE's 303 as a GET, its 307 and 308 as the
    // DELETE (a 301 or 302 stands); none of a POST or PUT.
    static constexpr int kMaxRedirects = 5;

    struct Transfer;
    struct TransferResult;
    struct Worker;

private:
    QuvHttpClient();
    ~QuvHttpClient() override;

    bool startWorker();
    void stopWorker();

    static QuvHttpClient* s_instance;
    static long s_connectTimeoutMs;
    static long s_transferTimeoutMs;
    static std::string s_extraCAFile;

    std::unique_ptr<Worker> m_worker;
    // Failures of requests that never reached a worker, delivered like any response.
    std::vector<TransferResult> m_unsent;
    // Requests whose transfers are queued or running, by transfer id (main thread).
    std::map<uint64_t, cc::CCRefPtr<QuvHttpRequest>> m_inFlight;
    uint64_t m_nextTransferId;
    int m_pendingCount;
};
