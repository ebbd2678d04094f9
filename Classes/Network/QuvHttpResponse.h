#pragma once

#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

class QuvHttpRequest;

// What came back for one request. Built on the main thread when the response is
// delivered; the callback must not keep it.
class QuvHttpResponse : public cc::CCObject {
public:
    // The statuses of a transfer without an HTTP answer of the server. Nothing of the
    // request reached the server (connection refused, name not resolved, TLS refused, a
    // proxy that closed the tunnel, or it waited behind a request whose answer did not come
    // in time and was never sent): it changed nothing.
    static constexpr int kNotSent = -1;
    // The request went out and no final answer came (timed out, connection closed after
    // an interim status or none, a redirect's next hop broke off, could not be reached or
    // was refused by a proxy): the server may have applied it. An answer cut off after the
    // final status of the last hop keeps that status, with no body and the transfer's error
    // text: the server's answer, which cannot be read.
    static constexpr int kAnswerLost = -2;
    // A proxy answered in the server's place and refused (the tunnel, or a forward proxy's
    // 407) before any hop of the request reached the server: the server saw nothing. Its
    // words are getProxyWords().
    static constexpr int kProxyRefused = -3;

    // Retains the request.
    explicit QuvHttpResponse(QuvHttpRequest* request);
    ~QuvHttpResponse() override;

    QuvHttpRequest* getHttpRequest() const { return m_request.get(); }

    // True only when the transfer completed with status 200.
    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool succeed) { m_succeed = succeed; }

    std::vector<char>* getResponseData() { return &m_body; }
    const std::vector<char>& getResponseBody() const { return m_body; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }

    const std::vector<char>& getResponseHeader() const { return m_headerBytes; }
    void setResponseHeader(std::vector<char> headers) { m_headerBytes = std::move(headers); }

    // kNotSent, kAnswerLost or kProxyRefused when no HTTP exchange with the server completed.
    int getResponseCode() const { return m_statusCode; }
    void setResponseCode(int code) { m_statusCode = code; }

    const std::string& getErrorBuffer() const { return m_errorText; }
    void setErrorBuffer(const std::string& text) { m_errorText = text; }

    // A refusing proxy's status line after its code ("Proxy Authentication Required"), as
    // it gave it, bounded and without control characters; empty when it gave none.
    const std::string& getProxyWords() const { return m_proxyWords; }
    void setProxyWords(const std::string& words) { m_proxyWords = words; }

private:
    cc::CCRefPtr<QuvHttpRequest> m_request;
    bool m_succeed;
    std::vector<char> m_body;
    std::vector<char> m_headerBytes;
    int m_statusCode;
    std::string m_errorText;
    std::string m_proxyWords;
};
