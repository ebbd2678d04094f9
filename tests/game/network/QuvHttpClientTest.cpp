#include <sys/stat.h>
#include <unistd.h>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Helper/QuvUtils.h"
#include "NetworkFixture.h"
#include "Network/QuvHttpClient.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "ScopedEnvironment.h"
#include "TempFolders.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

namespace {

constexpr int kNotSent = QuvHttpResponse::kNotSent;
constexpr int kAnswerLost = QuvHttpResponse::kAnswerLost;
constexpr int kProxyRefused = QuvHttpResponse::kProxyRefused;

struct Delivered {
    std::string tag;
    int status = 0;
    bool succeeded = false;
    std::string body;
    std::string headers;
    std::string error;
    std::string proxyWords;
};

// A port nothing listens on.
int closedPort()
{
    LoopbackHttpServer gone;
    return gone.port();
}

using testsupport::ScopedEnvironment;

// Receives responses like the API client does.
class Receiver : public CCObject {
public:
    void onResponse(QuvHttpClient*, QuvHttpResponse* response)
    {
        Delivered d;
        d.tag = response->getHttpRequest()->getTag();
        d.status = response->getResponseCode();
        d.succeeded = response->isSucceed();
        d.body.assign(response->getResponseBody().begin(), response->getResponseBody().end());
        d.headers.assign(response->getResponseHeader().begin(), response->getResponseHeader().end());
        d.error = response->getErrorBuffer();
        d.proxyWords = response->getProxyWords();
        delivered.push_back(d);
    }
    std::vector<Delivered> delivered;
};

class QuvHttpClientTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        receiver = CCRefPtr<Receiver>::adopt(new Receiver());
    }
    void TearDown() override
    {
        NetworkFixture::TearDown();
        receiver = nullptr;
    }

    void send(QuvHttpRequest::HttpRequestType method, const std::string& url, const std::string& body = "",
              const std::vector<std::string>& headers = {}, const std::string& tag = "t")
    {
        CCRefPtr<QuvHttpRequest> request = CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
        request->setRequestType(method);
        request->setUrl(url);
        request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        request->setTag(tag);
        request->setResponseCallback(receiver.get(), httpresponse_selector(Receiver::onResponse));
        QuvHttpClient::getInstance()->send(request.get());
    }

    Delivered fetch(QuvHttpRequest::HttpRequestType method, const std::string& path, const std::string& body = "")
    {
        receiver->delivered.clear();
        send(method, server->baseUrl() + path, body);
        deliverAll();
        EXPECT_EQ(receiver->delivered.size(), 1u);
        return receiver->delivered.empty() ? Delivered() : receiver->delivered[0];
    }

    CCRefPtr<Receiver> receiver;
};

TEST_F(QuvHttpClientTest, CarriesMethodPathHeadersAndExactBodyBytes)
{
    struct Case {
        QuvHttpRequest::HttpRequestType method;
        const char* name;
        std::string body;
        std::string bodyOnWire;
    };
    const std::string json = "{\n   \"a\" : 1\n}\n";
    const Case cases[] = {
        {QuvHttpRequest::kHttpGet, "GET", "\"{}\"\n", ""},  // GET carries no body
        {QuvHttpRequest::kHttpPost, "POST", json, json},
        {QuvHttpRequest::kHttpPost, "POST", "", ""},
        {QuvHttpRequest::kHttpPut, "PUT", json, json},
        {QuvHttpRequest::kHttpDelete, "DELETE", "{}\n", "{}\n"},
    };
    const std::vector<std::string> headers = {"Content-Type: application/json", "X-Orvandel-Version: 1.0",
                                              "X-Orvandel-Channel: "};
    for (const Case& c : cases) {
        server->on(c.name, "//1/a/b", HttpReply::json(200, "{}"));
        send(c.method, server->baseUrl() + "/1/a/b?force=true", c.body, headers);
    }
    deliverAll();

    const std::vector<testsupport::RecordedRequest> seen = server->requests();
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].method, cases[i].name);
        EXPECT_EQ(seen[i].target, "//1/a/b?force=true");
        EXPECT_EQ(seen[i].body, cases[i].bodyOnWire);
        EXPECT_EQ(seen[i].header("Content-Type"), "application/json");
        EXPECT_EQ(seen[i].header("X-Orvandel-Version"), "1.0");
        // A header with an empty value still goes out.
        EXPECT_TRUE(seen[i].hasHeader("X-Orvandel-Channel"));
        if (cases[i].method != QuvHttpRequest::kHttpGet) {
            EXPECT_EQ(seen[i].header("Content-Length"), std::to_string(cases[i].bodyOnWire.size()));
        }
    }
}

TEST_F(QuvHttpClientTest, TwoSendsOfOneFrameRunOneAfterTheOtherAndArriveInTwoFrames)
{
    server->on("GET", "/first", HttpReply::json(200, "1"));
    server->on("GET", "/second", HttpReply::json(200, "2"));
    QuvHttpClient* client = QuvHttpClient::getInstance();
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "first", "", {}, "first");
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "second", "", {}, "second");
    EXPECT_EQ(client->getPendingCount(), 2);

    ASSERT_EQ(client->waitForFinishedResponses(2), 2u);
    // A newly scheduled step starts counting on its first frame.
    for (int frame = 0; frame < 3 && receiver->delivered.empty(); ++frame)
        tick();
    ASSERT_EQ(receiver->delivered.size(), 1u);
    EXPECT_EQ(receiver->delivered[0].tag, "first");
    tick();
    ASSERT_EQ(receiver->delivered.size(), 2u);
    EXPECT_EQ(receiver->delivered[1].tag, "second");
    EXPECT_EQ(client->getPendingCount(), 0);
    EXPECT_EQ(server->maxConcurrent(), 1);

    // Idle, the step stays paused; a later send wakes it without help.
    tick();
    server->on("GET", "/third", HttpReply::json(200, "3"));
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "third", "", {}, "third");
    deliverAll();
    ASSERT_EQ(receiver->delivered.size(), 3u);
    EXPECT_EQ(receiver->delivered[2].body, "3");
}

TEST_F(QuvHttpClientTest, StatusesAndBrokenTransfers)
{
    std::string huge(QuvHttpClient::kMaxResponseBytes + 1, 'x');
    struct Case {
        const char* path;
        HttpReply reply;
        int status;
        bool succeeded;
        std::string body;
        bool broken;  // the transfer failed, with its error text
    };
    // An answer cut off after its status keeps the status, without a body and with the
    // transfer's error: the server answered, in words that cannot be read whole.
    const Case cases[] = {
        {"/ok-empty", HttpReply::empty(200), 200, true, "", false},
        {"/created", HttpReply::json(201, "{}"), 201, false, "{}", false},
        {"/no-content", HttpReply::empty(204), 204, false, "", false},
        {"/refused", HttpReply::json(403, "{\"error\":{}}"), 403, false, "{\"error\":{}}", false},
        {"/closed", HttpReply::closeWithoutAnswer(), kAnswerLost, false, "", true},
        {"/truncated", HttpReply::truncated(200, "{\"abcdefgh\":1}"), 200, false, "", true},
        {"/huge", HttpReply::json(200, huge), 200, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server->on("GET", c.path, c.reply);
        const Delivered d = fetch(QuvHttpRequest::kHttpGet, c.path + 1);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.succeeded, c.succeeded);
        EXPECT_EQ(d.body, c.body);
        EXPECT_EQ(!d.error.empty(), c.broken);
    }
}

// A status counts only as the final answer of the last hop. An interim one, or a
// redirect whose next hop took the request and broke off, or could not be reached at all
// (refused, its certificate not trusted), leaves the answer lost.
TEST_F(QuvHttpClientTest, OnlyTheLastHopsFinalStatusIsTheAnswer)
{
    auto redirectTo = [](int status, const std::string& url) {
        HttpReply reply = HttpReply::empty(status);
        reply.header("Location", url);
        return reply;
    };
    auto redirect = [this, redirectTo](int status, const char* to) { return redirectTo(status, server->baseUrl() + to); };
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    LoopbackHttpServer untrusted(testsupport::TestCertificates::make({"localhost"}, true));
    const std::string distrusted = untrusted.baseUrl() + "x";
    server->on("GET", "/reset", HttpReply::reset());
    server->on("DELETE", "/reset", HttpReply::reset());
    server->on("GET", "/landed", HttpReply::json(200, "here"));
    server->on("DELETE", "/landed", HttpReply::json(200, "here"));
    struct Case {
        const char* method;
        const char* path;
        HttpReply reply;
        int status;
        std::string body;
        size_t hops;  // requests the server saw
    };
    const Case cases[] = {
        {"GET", "/continue", HttpReply::raw("HTTP/1.1 100 Continue\r\n\r\n"), kAnswerLost, "", 1},
        {"POST", "/processing", HttpReply::raw("HTTP/1.1 102 Processing\r\n\r\n"), kAnswerLost, "", 1},
        {"GET", "/hints", HttpReply::raw("HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n"),
         kAnswerLost, "", 1},
        // A final status after an interim one is the answer, even cut short.
        {"POST", "/continue-then-cut",
         HttpReply::raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 500 Internal Server Error\r\nContent-Length: 9\r\n\r\n{\"a\""),
         500, "", 1},
        {"GET", "/temporary", redirect(307, "reset"), kAnswerLost, "", 2},
        {"DELETE", "/temporary", redirect(307, "reset"), kAnswerLost, "", 2},
        {"GET", "/moved", redirect(301, "reset"), kAnswerLost, "", 2},
        {"GET", "/found", redirect(302, "reset"), kAnswerLost, "", 2},
        {"GET", "/see-other", redirect(303, "reset"), kAnswerLost, "", 2},
        {"DELETE", "/permanent", redirect(308, "reset"), kAnswerLost, "", 2},
        {"DELETE", "/see-other", redirect(303, "reset"), kAnswerLost, "", 2},
        {"GET", "/to-landed", redirect(307, "landed"), 200, "here", 2},
        {"DELETE", "/to-landed", redirect(308, "landed"), 200, "here", 2},
        {"GET", "/found-nowhere", redirectTo(302, nowhere), kAnswerLost, "", 1},
        {"GET", "/temporary-nowhere", redirectTo(307, nowhere), kAnswerLost, "", 1},
        {"DELETE", "/permanent-nowhere", redirectTo(308, nowhere), kAnswerLost, "", 1},
        {"GET", "/to-distrusted", redirectTo(307, distrusted), kAnswerLost, "", 1},
    };
    const std::map<std::string, QuvHttpRequest::HttpRequestType> methods = {
        {"GET", QuvHttpRequest::kHttpGet}, {"POST", QuvHttpRequest::kHttpPost}, {"DELETE", QuvHttpRequest::kHttpDelete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        server->on(c.method, c.path, c.reply);
        const size_t before = server->requestCount();
        const Delivered d = fetch(methods.at(c.method), c.path + 1, "{}\n");
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.succeeded, c.status == 200);
        EXPECT_EQ(d.body, c.body);
        EXPECT_EQ(d.error.empty(), c.status == 200);
        EXPECT_EQ(server->requestCount() - before, c.hops) << "each hop read the request whole";
    }
}

// Behind a proxy from the environment, a tunnel the proxy refuses carried nothing of the
// request: it never reached the server, and the proxy's status is not the server's, but
// its refusal, with its words; one it closed unanswered sent nothing. Once the tunnel
// stands, the request is out and the server's answer counts.
TEST_F(QuvHttpClientTest, AProxyRefusingTheTunnelLeavesTheRequestUnsent)
{
    const testsupport::TestCertificates certificates = testsupport::TestCertificates::make({"localhost"}, true);
    const std::string caFile = folders->root() + "ca.pem";
    testsupport::writeFile(caFile, certificates.caPem);
    QuvHttpClient::setExtraCAFile(caFile);
    LoopbackHttpServer target(certificates);
    target.on("GET", "/drop", HttpReply::closeWithoutAnswer());
    target.on("GET", "/fine", HttpReply::json(200, "{}"));
    const std::string authority = "127.0.0.1:" + std::to_string(target.port());

    HttpReply authenticate = HttpReply::empty(407);
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    struct Case {
        const char* name;
        HttpReply connectReply;
        const char* path;
        int status;
        size_t targetRequests;
        const char* words;
    };
    const Case cases[] = {
        {"forbidden", HttpReply::empty(403), "drop", kProxyRefused, 0, "Forbidden"},
        {"authentication", authenticate, "drop", kProxyRefused, 0, "Proxy Authentication Required"},
        {"closed", HttpReply::closeWithoutAnswer(), "drop", kNotSent, 0, ""},
        {"tunnel, then the server drops", HttpReply::tunnel(), "drop", kAnswerLost, 1, ""},
        {"tunnel, then the server answers", HttpReply::tunnel(), "fine", 200, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer proxy;
        proxy.on("CONNECT", authority, c.connectReply);
        const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
        const size_t before = target.requestCount();
        {
            ScopedEnvironment environment(
                {{"https_proxy", proxyUrl.c_str()}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}});
            receiver->delivered.clear();
            send(QuvHttpRequest::kHttpGet, target.baseUrl() + c.path);
            deliverAll();
        }
        ASSERT_EQ(receiver->delivered.size(), 1u);
        const Delivered& d = receiver->delivered[0];
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.proxyWords, c.words);
        const std::vector<testsupport::RecordedRequest> toProxy = proxy.requests();
        ASSERT_EQ(toProxy.size(), 1u);
        EXPECT_EQ(toProxy[0].method + " " + toProxy[0].target, "CONNECT " + authority);
        EXPECT_EQ(target.requestCount() - before, c.targetRequests);
        // The proxy's own head is not handed over as the server's.
        EXPECT_EQ(d.headers.find("Connection established"), std::string::npos);
    }
    EXPECT_EQ(target.failedHandshakes(), 0);
}

// An http:// request behind a forward proxy from the environment goes whole to the proxy.
// The proxy's own 407 (a status only a proxy gives) is its refusal, with its words: the
// server saw nothing. Another status it gives may be the server's, relayed, and counts.
TEST_F(QuvHttpClientTest, AForwardProxysOwnRefusalIsNotTheServersAnswer)
{
    HttpReply authenticate = HttpReply::json(407, "<html>sign in to the proxy</html>");
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    const struct {
        const char* name;
        HttpReply reply;
        int status;
        const char* words;
    } cases[] = {
        {"wants credentials", authenticate, kProxyRefused, "Proxy Authentication Required"},
        {"relays a refusal", HttpReply::json(403, "{}"), 403, ""},
    };
    const std::string url = server->baseUrl() + "x";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer proxy;
        proxy.on("POST", url, c.reply);
        const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
        const size_t before = server->requestCount();
        {
            ScopedEnvironment environment({{"http_proxy", proxyUrl.c_str()}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}});
            receiver->delivered.clear();
            send(QuvHttpRequest::kHttpPost, url, "{}\n");
            deliverAll();
        }
        ASSERT_EQ(receiver->delivered.size(), 1u);
        const Delivered& d = receiver->delivered[0];
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.proxyWords, c.words);
        EXPECT_FALSE(d.succeeded);
        EXPECT_EQ(proxy.requestCount(), 1u);
        EXPECT_EQ(server->requestCount(), before) << "the server saw nothing";
    }
}

// A redirect's next hop refused by the proxy after the server answered the first: the
// server had the request and may have applied it, so its answer is lost (not the proxy's
// refusal of a request the server never saw), whether the proxy refuses the tunnel to an
// https Location or wants credentials for the next http hop.
TEST_F(QuvHttpClientTest, AProxysRefusalAfterTheServerAnsweredAHopLeavesTheAnswerLost)
{
    HttpReply authenticate = HttpReply::empty(407);
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    const std::string secureAuthority = "127.0.0.1:" + std::to_string(closedPort());
    const std::string plainNext = server->baseUrl() + "next";
    const struct {
        const char* name;
        std::string location;
        const char* nextMethod;
        std::string nextTarget;
        HttpReply refusal;
    } cases[] = {
        {"the tunnel to an https Location", "https://" + secureAuthority + "/next", "CONNECT", secureAuthority,
         HttpReply::empty(403)},
        {"credentials for the next http hop", plainNext, "GET", plainNext, authenticate},
    };
    const std::string url = server->baseUrl() + "x";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer proxy;
        // The proxy relays the DELETE, and the server's 303 comes back through it.
        HttpReply seeOther = HttpReply::empty(303);
        seeOther.header("Location", c.location);
        proxy.on("DELETE", url, seeOther);
        proxy.on(c.nextMethod, c.nextTarget, c.refusal);
        const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
        {
            ScopedEnvironment environment({{"http_proxy", proxyUrl.c_str()},
                                           {"https_proxy", proxyUrl.c_str()},
                                           {"no_proxy", nullptr},
                                           {"NO_PROXY", nullptr}});
            receiver->delivered.clear();
            send(QuvHttpRequest::kHttpDelete, url, "{}\n");
            deliverAll();
        }
        ASSERT_EQ(receiver->delivered.size(), 1u);
        const Delivered& d = receiver->delivered[0];
        EXPECT_EQ(d.status, kAnswerLost);
        EXPECT_EQ(d.proxyWords, "");
        EXPECT_FALSE(d.error.empty());
        const std::vector<testsupport::RecordedRequest> toProxy = proxy.requests();
        ASSERT_EQ(toProxy.size(), 2u);
        EXPECT_EQ(toProxy[1].method + " " + toProxy[1].target, std::string(c.nextMethod) + " " + c.nextTarget);
    }
}

// A server that takes the connection and never answers, or does not even take it, costs
// one wait: when the transfer in flight runs out of time, the requests queued behind it
// (never sent) end with it as not sent, delivered in order one a frame, and the server
// is not asked them one timeout after another. The next request tries the server again.
TEST_F(QuvHttpClientTest, ARequestThatRunsOutOfTimeEndsTheQueueBehindItUnsent)
{
    QuvHttpClient::setTimeouts(300, 600);
    server->otherwise(HttpReply::held(200, "{}"));
    server->on("GET", "/after", HttpReply::json(200, "back"));
    const testsupport::SilentListener unreached(0, testsupport::SilentListener::Queue::Full);
    const struct {
        const char* name;
        std::string base;
        int first;
        size_t serverSaw;
    } cases[] = {
        {"no answer in time", server->baseUrl(), kAnswerLost, 1},
        {"no connection in time", unreached.baseUrl(), kNotSent, 0},
    };
    QuvHttpClient* client = QuvHttpClient::getInstance();
    const std::vector<std::pair<QuvHttpRequest::HttpRequestType, const char*>> asked = {
        {QuvHttpRequest::kHttpGet, "counts"},
        {QuvHttpRequest::kHttpPost, "draw"},
        {QuvHttpRequest::kHttpDelete, "sale"},
        {QuvHttpRequest::kHttpGet, "awards"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receiver->delivered.clear();
        const size_t before = server->requestCount();
        for (const auto& request : asked)
            send(request.first, c.base + request.second, "{}\n", {}, request.second);
        EXPECT_EQ(client->waitForFinishedResponses(1), asked.size()) << "the first one's time ended them all";
        for (int frame = 0; frame < 3 && receiver->delivered.empty(); ++frame)
            tick();
        for (size_t i = 1; i < asked.size(); ++i) {
            EXPECT_EQ(receiver->delivered.size(), i) << "one a frame";
            tick();
        }
        ASSERT_EQ(receiver->delivered.size(), asked.size());
        EXPECT_EQ(client->getPendingCount(), 0);
        for (size_t i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE(asked[i].second);
            EXPECT_EQ(receiver->delivered[i].tag, asked[i].second);
            EXPECT_EQ(receiver->delivered[i].status, i == 0 ? c.first : kNotSent);
            EXPECT_FALSE(receiver->delivered[i].error.empty());
        }
        EXPECT_EQ(server->requestCount() - before, c.serverSaw);

        const Delivered after = fetch(QuvHttpRequest::kHttpGet, "after");
        EXPECT_EQ(after.status, 200);
        EXPECT_EQ(after.body, "back");
    }
    server->releaseHeld();
}

// Nothing reached the server: told apart from a request that went out unanswered.
TEST_F(QuvHttpClientTest, AnUnreachableServerAnswersNotSent)
{
    const int port = closedPort();
    send(QuvHttpRequest::kHttpPost, "http://127.0.0.1:" + std::to_string(port) + "/x", "{}\n");
    deliverAll();
    ASSERT_EQ(receiver->delivered.size(), 1u);
    EXPECT_EQ(receiver->delivered[0].status, kNotSent);
    EXPECT_FALSE(receiver->delivered[0].error.empty());
}

TEST_F(QuvHttpClientTest, ReplyThatNeverComesEndsAtTheTransferTimeout)
{
    QuvHttpClient::setTimeouts(30000, 200);
    server->on("GET", "/slow", HttpReply::held(200, "{}"));
    const Delivered d = fetch(QuvHttpRequest::kHttpGet, "slow");
    EXPECT_EQ(d.status, kAnswerLost) << "the server has the request";
    server->releaseHeld();
}

TEST_F(QuvHttpClientTest, StoppingCutsATransferShortAndDropsWhatWasQueued)
{
    server->on("GET", "/held", HttpReply::held(200, "{}"));
    server->on("GET", "/queued", HttpReply::json(200, "{}"));
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "held");
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "queued");
    server->waitForRequests(1);

    // Returns while the server still holds its answer: the transfer is aborted, not
    // waited for (a stop that waited would hang here).
    QuvHttpClient::destroyInstance();
    for (int frame = 0; frame < 3; ++frame)
        tick();
    EXPECT_TRUE(receiver->delivered.empty());
    EXPECT_EQ(server->requestCount(), 1u);
    server->releaseHeld();

    // The next client starts afresh.
    EXPECT_EQ(QuvHttpClient::getInstance()->getPendingCount(), 0);
    EXPECT_EQ(fetch(QuvHttpRequest::kHttpGet, "queued").status, 200);
}

// A redirect is followed only where nothing the server did not ask for is sent again: a GET
// follows every redirect as a GET; a DELETE follows a 303 as a GET (to see its outcome) and a
// 307 or 308 as the same DELETE with its body, and a 301 or 302 it leaves standing (the
// resource moved: the DELETE is not repeated there on its own, nor a GET of it told as the
// DELETE's outcome); POST and PUT follow none.
TEST_F(QuvHttpClientTest, RedirectsSendAgainOnlyWhatTheServerAskedFor)
{
    struct Case {
        QuvHttpRequest::HttpRequestType method;
        const char* name;
        int redirect;
        const char* then;  // the method of the next hop; null when it is not followed
        std::string thenBody;
    };
    const std::string body = "{\"id\": 7}\n";
    const Case cases[] = {
        {QuvHttpRequest::kHttpGet, "GET", 301, "GET", ""},
        {QuvHttpRequest::kHttpGet, "GET", 302, "GET", ""},
        {QuvHttpRequest::kHttpGet, "GET", 303, "GET", ""},
        {QuvHttpRequest::kHttpGet, "GET", 307, "GET", ""},
        {QuvHttpRequest::kHttpGet, "GET", 308, "GET", ""},
        {QuvHttpRequest::kHttpDelete, "DELETE", 303, "GET", ""},
        {QuvHttpRequest::kHttpDelete, "DELETE", 307, "DELETE", body},
        {QuvHttpRequest::kHttpDelete, "DELETE", 308, "DELETE", body},
        {QuvHttpRequest::kHttpDelete, "DELETE", 301, nullptr, ""},
        {QuvHttpRequest::kHttpDelete, "DELETE", 302, nullptr, ""},
        {QuvHttpRequest::kHttpPost, "POST", 302, nullptr, ""},
        {QuvHttpRequest::kHttpPost, "POST", 303, nullptr, ""},
        {QuvHttpRequest::kHttpPut, "PUT", 302, nullptr, ""},
        {QuvHttpRequest::kHttpPut, "PUT", 307, nullptr, ""},
    };
    for (const char* method : {"GET", "DELETE"})
        server->on(method, "/target", HttpReply::json(200, "here"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.redirect));
        const std::string path = "/moved-" + std::to_string(c.redirect);
        HttpReply moved = HttpReply::json(c.redirect, "{\"moved\": true}");
        moved.header("Location", server->baseUrl() + "target");
        server->on(c.name, path, moved);
        const size_t before = server->requestCount();
        const Delivered d = fetch(c.method, path.substr(1), body);
        const std::vector<testsupport::RecordedRequest> seen = server->requests();
        ASSERT_EQ(seen.size() - before, c.then ? 2u : 1u);
        if (c.then) {
            EXPECT_EQ(seen.back().method, c.then);
            EXPECT_EQ(seen.back().path, "/target");
            EXPECT_EQ(seen.back().body, c.thenBody);
            EXPECT_EQ(d.status, 200);
            EXPECT_EQ(d.body, "here");
        } else {
            EXPECT_EQ(d.status, c.redirect) << "the server's answer stands";
            EXPECT_EQ(d.body, "{\"moved\": true}");
        }
    }

    // A DELETE sent on by a 307 and then told to see the outcome elsewhere; a relative
    // Location is taken from the hop that gave it.
    HttpReply again = HttpReply::empty(307);
    again.header("Location", server->baseUrl() + "again");
    server->on("DELETE", "/chain", again);
    HttpReply seeOther = HttpReply::empty(303);
    seeOther.header("Location", "target?done=1");
    server->on("DELETE", "/again", seeOther);
    size_t before = server->requestCount();
    EXPECT_EQ(fetch(QuvHttpRequest::kHttpDelete, "chain", body).body, "here");
    std::vector<testsupport::RecordedRequest> seen = server->requests();
    ASSERT_EQ(seen.size() - before, 3u);
    EXPECT_EQ(seen[before + 1].method + " " + seen[before + 1].path + " " + seen[before + 1].body, "DELETE /again " + body);
    EXPECT_EQ(seen[before + 2].method + " " + seen[before + 2].target, "GET /target?done=1");

    // A loop is cut after a few hops, whichever way it is followed.
    HttpReply loop = HttpReply::empty(302);
    loop.header("Location", server->baseUrl() + "loop");
    server->on("GET", "/loop", loop);
    HttpReply deleteLoop = HttpReply::empty(307);
    deleteLoop.header("Location", server->baseUrl() + "delete-loop");
    server->on("DELETE", "/delete-loop", deleteLoop);
    HttpReply toLoop = HttpReply::empty(303);
    toLoop.header("Location", server->baseUrl() + "loop");
    server->on("DELETE", "/to-loop", toLoop);
    const struct {
        QuvHttpRequest::HttpRequestType method;
        const char* path;
        int status;
    } loops[] = {{QuvHttpRequest::kHttpGet, "loop", 302},
                 {QuvHttpRequest::kHttpDelete, "delete-loop", 307},
                 {QuvHttpRequest::kHttpDelete, "to-loop", 302}};
    for (const auto& l : loops) {
        SCOPED_TRACE(l.path);
        before = server->requestCount();
        EXPECT_EQ(fetch(l.method, l.path, body).status, l.status) << "the last answer, not followed";
        EXPECT_EQ(server->requestCount() - before, 1u + QuvHttpClient::kMaxRedirects);
    }

    // Only to http and https.
    HttpReply elsewhere = HttpReply::empty(302);
    elsewhere.header("Location", "file:///etc/hostname");
    server->on("GET", "/elsewhere", elsewhere);
    EXPECT_EQ(fetch(QuvHttpRequest::kHttpGet, "elsewhere").status, 302);
    HttpReply elsewhereAgain = HttpReply::empty(307);
    elsewhereAgain.header("Location", "file:///etc/hostname");
    server->on("DELETE", "/elsewhere", elsewhereAgain);
    EXPECT_EQ(fetch(QuvHttpRequest::kHttpDelete, "elsewhere", body).status, 307);
}

// A DELETE's hops, followed one by one, share one transfer's time: each hop in time, and
// the whole not, leaves the answer lost.
TEST_F(QuvHttpClientTest, ADeletesHopsShareOneTransfersTime)
{
    QuvHttpClient::setTimeouts(30000, 600);
    HttpReply slowRedirect = HttpReply::empty(307);
    slowRedirect.header("Location", server->baseUrl() + "slow-target");
    slowRedirect.delay = std::chrono::milliseconds(400);
    server->on("DELETE", "/slow", slowRedirect);
    HttpReply slowTarget = HttpReply::json(200, "{}");
    slowTarget.delay = std::chrono::milliseconds(400);
    server->on("DELETE", "/slow-target", slowTarget);
    const Delivered d = fetch(QuvHttpRequest::kHttpDelete, "slow", "{}\n");
    EXPECT_EQ(d.status, kAnswerLost);
    EXPECT_EQ(server->requestCount(), 2u);
}

TEST_F(QuvHttpClientTest, CookieSurvivesARestartAndNotALogout)
{
    HttpReply login = HttpReply::json(200, "{}");
    login.header("Set-Cookie", "session=s3cr3t-session-value; Path=/");
    server->on("POST", "/login", login);
    server->on("GET", "/me", HttpReply::json(200, "{}"));

    fetch(QuvHttpRequest::kHttpPost, "login", "{}\n");
    struct stat info;
    ASSERT_EQ(stat(strCookieFilename.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QuvHttpClient::destroyInstance();
    fetch(QuvHttpRequest::kHttpGet, "me");
    EXPECT_EQ(server->requests().back().header("Cookie"), "session=s3cr3t-session-value");

    // Logout empties the jar while a transfer is in flight: it stays empty.
    server->on("GET", "/held", HttpReply::held(200, "{}"));
    send(QuvHttpRequest::kHttpGet, server->baseUrl() + "held");
    server->waitForRequests(3);
    QuvUtils::clearCookie(strCookieFilename);
    server->releaseHeld();
    deliverAll();
    EXPECT_EQ(testsupport::readFile(strCookieFilename), "");

    fetch(QuvHttpRequest::kHttpGet, "me");
    EXPECT_FALSE(server->requests().back().hasHeader("Cookie"));
}

// The jar holds the session: one left open to others is used and made owner-only; a jar
// that is a link out of the folder is neither read nor emptied through, and a logout
// leaves an empty owner-only jar of its own in its place.
TEST_F(QuvHttpClientTest, CookieJarIsReadOnlyAsItsOwnOwnerOnlyFile)
{
    server->on("GET", "/me", HttpReply::json(200, "{}"));
    const std::string line = "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tleft-open\n";
    testsupport::writeFile(strCookieFilename, "# Netscape HTTP Cookie File\n" + line);
    ASSERT_EQ(chmod(strCookieFilename.c_str(), 0666), 0);
    fetch(QuvHttpRequest::kHttpGet, "me");
    EXPECT_EQ(server->requests().back().header("Cookie"), "session=left-open");
    struct stat info;
    ASSERT_EQ(lstat(strCookieFilename.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string outside = folders->root() + "elsewhere.txt";
    const std::string foreign = "# Netscape HTTP Cookie File\n" + line;
    testsupport::writeFile(outside, foreign);
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(unlink(strCookieFilename.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), strCookieFilename.c_str()), 0);
    QuvHttpClient::destroyInstance();
    fetch(QuvHttpRequest::kHttpGet, "me");
    EXPECT_FALSE(server->requests().back().hasHeader("Cookie"));
    QuvUtils::clearCookie(strCookieFilename);
    ASSERT_EQ(lstat(strCookieFilename.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(testsupport::readFile(strCookieFilename), "");
    ASSERT_EQ(stat(outside.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(testsupport::readFile(outside), foreign);
}

TEST_F(QuvHttpClientTest, TlsTrustsOnlyItsAuthoritiesForTheRightName)
{
    const testsupport::TestCertificates good = testsupport::TestCertificates::make({"localhost"}, true);
    const testsupport::TestCertificates otherName = testsupport::TestCertificates::make({"other.example"}, false);
    const std::string caFile = folders->root() + "ca.pem";
    testsupport::writeFile(caFile, good.caPem);

    LoopbackHttpServer secure(good);
    secure.on("GET", "/x", HttpReply::json(200, "secure"));
    // The system's authorities alone do not know the test CA.
    send(QuvHttpRequest::kHttpGet, secure.baseUrl() + "x");
    deliverAll();
    ASSERT_EQ(receiver->delivered.size(), 1u);
    EXPECT_EQ(receiver->delivered[0].status, kNotSent) << "refused before the request went out";

    QuvHttpClient::setExtraCAFile(caFile);
    send(QuvHttpRequest::kHttpGet, secure.baseUrl() + "x");
    deliverAll();
    ASSERT_EQ(receiver->delivered.size(), 2u);
    EXPECT_EQ(receiver->delivered[1].status, 200);
    EXPECT_EQ(receiver->delivered[1].body, "secure");

    // Signed by a trusted CA, but for another host name.
    testsupport::writeFile(caFile, otherName.caPem);
    LoopbackHttpServer impostor(otherName);
    impostor.on("GET", "/x", HttpReply::json(200, "impostor"));
    send(QuvHttpRequest::kHttpGet, impostor.baseUrl() + "x");
    deliverAll();
    ASSERT_EQ(receiver->delivered.size(), 3u);
    EXPECT_EQ(receiver->delivered[2].status, kNotSent);
    EXPECT_EQ(impostor.requestCount(), 0u);
}

// The extra authorities join those already in the context (the system's, which
// libcurl loaded first): both the old and the new ones verify their certificates.
TEST_F(QuvHttpClientTest, ExtraAuthoritiesAddToTheSystemsTrust)
{
    const testsupport::TestCertificates system = testsupport::TestCertificates::make({"localhost"}, false);
    const testsupport::TestCertificates extra = testsupport::TestCertificates::make({"localhost"}, false);
    auto certificate = [](const std::string& pem) {
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        X509* x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        return x509;
    };
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    ASSERT_NE(context, nullptr);
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    X509* systemCa = certificate(system.caPem);
    ASSERT_EQ(X509_STORE_add_cert(store, systemCa), 1);
    X509_free(systemCa);
    auto verifies = [&](const std::string& leafPem) {
        X509* leaf = certificate(leafPem);
        X509_STORE_CTX* check = X509_STORE_CTX_new();
        X509_STORE_CTX_init(check, store, leaf, nullptr);
        const bool ok = X509_verify_cert(check) == 1;
        X509_STORE_CTX_free(check);
        X509_free(leaf);
        return ok;
    };
    EXPECT_TRUE(verifies(system.certificatePem));
    EXPECT_FALSE(verifies(extra.certificatePem));

    const std::string notPem = folders->root() + "none.pem";
    testsupport::writeFile(notPem, "no certificate here");
    EXPECT_FALSE(QuvHttpClient::addTrustedAuthorities(context, notPem));
    EXPECT_FALSE(QuvHttpClient::addTrustedAuthorities(context, folders->root() + "missing.pem"));

    const std::string caFile = folders->root() + "extra.pem";
    testsupport::writeFile(caFile, extra.caPem);
    EXPECT_TRUE(QuvHttpClient::addTrustedAuthorities(context, caFile));
    EXPECT_TRUE(verifies(system.certificatePem));
    EXPECT_TRUE(verifies(extra.certificatePem));
    SSL_CTX_free(context);
}

} // namespace
