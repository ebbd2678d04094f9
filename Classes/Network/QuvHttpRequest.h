#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

class QuvHttpClient;
class QuvHttpResponse;
class TargetBase;

typedef void (cc::CCObject::*SEL_HttpResponse)(QuvHttpClient* client, QuvHttpResponse* response);
#define httpresponse_selector(_SELECTOR) static_cast<SEL_HttpResponse>(&_SELECTOR)

// One request to the game server, filled by a request builder and carried by the
// transport. Reference counted; the transport keeps it until its response is delivered.
class QuvHttpRequest : public cc::CCObject {
public:
    enum HttpRequestType { kHttpGet = 0, kHttpPost = 1, kHttpPut = 2, kHttpDelete = 3, kHttpUnknown = 4 };

    QuvHttpRequest();
    ~QuvHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_requestType = type; }
    HttpRequestType getRequestType() const { return m_requestType; }

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }

    void setRequestData(const char* data, size_t size) { m_body.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return m_body; }

    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // The target is retained until the request is destroyed.
    void setResponseCallback(cc::CCObject* target, SEL_HttpResponse selector);
    cc::CCObject* getTarget() const { return m_target.get(); }
    SEL_HttpResponse getSelector() const { return m_selector; }

    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // The one observer the reply is for, with the message type it registered under.
    // Only the address and serial are kept: the dispatcher finds the target again
    // through the registry, so a target gone by then is never touched.
    void setObserver(TargetBase* observer, int messageType);
    TargetBase* getObserver() const { return m_observer; }
    uint64_t getObserverSerial() const { return m_observerSerial; }
    int getMessageType() const { return m_messageType; }

private:
    HttpRequestType m_requestType;
    std::string m_url;
    std::vector<char> m_body;
    std::string m_tag;
    cc::CCRefPtr<cc::CCObject> m_target;
    SEL_HttpResponse m_selector;
    void* m_userData;
    std::vector<std::string> m_headers;
    TargetBase* m_observer;
    uint64_t m_observerSerial;
    int m_messageType;
};
